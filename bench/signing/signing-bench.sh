#!/usr/bin/env bash
# Times the signing tools on a magazine-sized archive: our KeyTool.jar and JarSigner.jar with
# and without the start-up option the program uses, the JDK's jarsigner on the same archive,
# and zipalign. Usage: bench/signing/signing-bench.sh [BUILD_DIR] [PAGES] [ROUNDS]
set -euo pipefail
BUILD=${1:-build}
PAGES=${2:-200}
ROUNDS=${3:-5}
TOOLS=$(cd "$BUILD/Tools" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export BENCH_PASS=bench-secret-1
FAST="-XX:TieredStopAtLevel=1 -XX:+UseSerialGC -XX:-UsePerfData"

# Median wall time and median processor time (user + system) in seconds of ROUNDS runs;
# processor time stays meaningful when other work shares the machine.
median() {
  local walls=() cpus=()
  for ((i = 0; i < ROUNDS; i++)); do
    [[ -n ${BEFORE:-} ]] && eval "$BEFORE"
    /usr/bin/time -f '%e %U %S' -o "$WORK/time" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    read -r wall user sys <"$WORK/time"
    walls+=("$wall")
    cpus+=("$(echo "$user + $sys" | bc)")
  done
  local mid=$(((ROUNDS + 1) / 2))
  printf 'wall %s s, cpu %s s' "$(printf '%s\n' "${walls[@]}" | sort -n | sed -n "${mid}p")" \
    "$(printf '%s\n' "${cpus[@]}" | sort -n | sed -n "${mid}p")"
}

java $FAST -jar "$TOOLS/KeyTool.jar" -genkey -keystore "$WORK/bench.key" -alias bench \
  -storepass:env BENCH_PASS -dname "CN = Bench OU =  O =  L =  ST =  C =  " >/dev/null

mkdir -p "$WORK/tree/assets" "$WORK/tree/res"
for ((p = 1; p <= PAGES; p++)); do
  head -c 300000 /dev/urandom >"$WORK/tree/assets/image$p.jpg"
done
echo '<manifest/>' >"$WORK/tree/AndroidManifest.xml"
(cd "$WORK/tree" && zip -q -r -0 "$WORK/plain.apk" .)
echo "archive: $PAGES pages, $(du -m "$WORK/plain.apk" | cut -f1) MB, $ROUNDS rounds, medians"

for opts in "" "$FAST"; do
  label=${opts:+quick start}; label=${label:-plain}
  echo "KeyTool -list ($label): $(median java $opts -jar "$TOOLS/KeyTool.jar" -list -keystore "$WORK/bench.key" -storepass:env BENCH_PASS)"
  echo "KeyTool -keypasswd ($label): $(median java $opts -jar "$TOOLS/KeyTool.jar" -keypasswd -alias bench -keypass:env BENCH_PASS -new:env BENCH_PASS -storepass:env BENCH_PASS -keystore "$WORK/bench.key")"
  BEFORE='cp "$WORK/plain.apk" "$WORK/s.apk"'
  echo "JarSigner.jar ($label): $(median java $opts -jar "$TOOLS/JarSigner.jar" -keystore "$WORK/bench.key" -storepass:env BENCH_PASS "$WORK/s.apk" bench)"
  unset BEFORE
done
BEFORE='cp "$WORK/plain.apk" "$WORK/s.apk"'
echo "JDK jarsigner: $(median jarsigner -keystore "$WORK/bench.key" -storepass:env BENCH_PASS "$WORK/s.apk" bench)"
unset BEFORE
echo "zipalign -f 4: $(median zipalign -f 4 "$WORK/s.apk" "$WORK/aligned.apk")"
