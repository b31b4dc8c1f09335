#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan, UBSan) and runs each for a set time, starting
# from the seed corpus in fuzz/corpus/<target>. New inputs go to a work corpus, never into the
# tree; a crash leaves its input in the artifacts folder and makes the script fail.
# Usage: run-fuzz.sh SECONDS_PER_TARGET [BUILD_DIR] [TARGET...]
#   e.g. bench/fuzz/run-fuzz.sh 3600 build-fuzz          (an hour each)
set -euo pipefail
seconds=${1:?seconds per target}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${2:-$source_dir/build-fuzz}
shift $(( $# >= 2 ? 2 : $# ))
targets=("$@")
((${#targets[@]})) || targets=(projectfile package settings texts exchange reader)

if [ ! -f "$build_dir/build.ninja" ]; then
  launcher=(); command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$source_dir/fuzz" -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build_dir.configure.log" 2>&1 \
    || { cat "$build_dir.configure.log"; exit 1; }
fi
cmake --build "$build_dir" >"$build_dir.build.log" 2>&1 || { tail -50 "$build_dir.build.log"; exit 1; }

export ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=0
for target in "${targets[@]}"; do
  if [ "$target" = reader ]; then
    # The reader's XML parsers run in headless Chromium, fed by a Node harness.
    if node "$source_dir/fuzz/reader/fuzz-reader.mjs" "$seconds" "$build_dir/artifacts/reader" >"$build_dir/reader.log" 2>&1; then
      echo "fuzz_reader: ok, $(tail -1 "$build_dir/reader.log")"
    else
      failed=1
      echo "fuzz_reader: FAILED"; tail -20 "$build_dir/reader.log"
    fi
    continue
  fi
  work="$build_dir/work/$target"
  artifacts="$build_dir/artifacts/$target/"
  mkdir -p "$work" "$artifacts"
  log="$build_dir/$target.log"
  start=$(date +%s)
  if "$build_dir/fuzz_$target" "$work" "$source_dir/fuzz/corpus/$target" -max_total_time="$seconds" \
       -timeout=20 -rss_limit_mb=4096 -max_len=65536 -artifact_prefix="$artifacts" -print_final_stats=1 \
       >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "fuzz_$target: ok, ${runs:-?} inputs in $(( $(date +%s) - start )) s, corpus $(ls "$work" | wc -l)"
  else
    failed=1
    echo "fuzz_$target: FAILED (input in $artifacts)"
    grep -m1 -A30 'ERROR: \|runtime error\|deadly signal\|timeout' "$log" || tail -30 "$log"
  fi
done
exit $failed
