#!/usr/bin/env bash
# Times quirell-cli build on a generated magazine of PAGES pictures of about 300 KB each
# (thumbnails on) against the least the standard tools need for the same APK: zip -0 of the
# built tree, the JDK's jarsigner and zipalign -f 4 (with SCHEMES v1,v2,v3: zip -0, zipalign and
# apksigner). Also prints when each build step started. Builds keep page thumbnails in the
# user's cache folder (here one of the benchmark's own): "cold" builds start with it empty, as a
# first build does; "warm" builds find every thumbnail there, as a rebuild of unchanged pages does.
# Usage: bench/build/build-bench.sh [BUILD_DIR] [PAGES] [ROUNDS] [SCHEMES]
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
PAGES=${2:-200}
ROUNDS=${3:-3}
SCHEMES=${4:-v1}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export BENCH_PASS=bench-secret-1 TMPDIR="$WORK/tmp" XDG_CACHE_HOME="$WORK/cache"
mkdir -p "$TMPDIR" "$WORK/mag"

# Four distinct noisy pictures (noise keeps JPEG near 300 KB), used in turn by the pages.
cat > "$WORK/noise.ps" <<'PS'
%!PS
<< /PageSize [600 800] >> setpagedevice
1 1 4 { /seed exch def seed srand
  0 8 792 { /y exch def 0 8 592 { /x exch def
    rand 256 mod 255 div rand 256 mod 255 div rand 256 mod 255 div setrgbcolor
    x y 8 8 rectfill } for } for
  /Helvetica findfont 60 scalefont setfont 0 setgray 100 400 moveto (Page) show showpage } for
PS
gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=jpeg -dJPEGQ=85 -r110 -sOutputFile="$WORK/mag/noise%d.jpg" "$WORK/noise.ps"
echo "pictures: $(du -k "$WORK"/mag/noise*.jpg | awk '{s+=$1} END {printf "%d KB average", s/NR}')"

{
  printf '<?xml version="1.0" encoding="utf-8"?>\n<project><config>'
  printf '<ApplicationName><![CDATA[Bench]]></ApplicationName><VersionCode><![CDATA[1]]></VersionCode>'
  printf '<VersionName><![CDATA[1.0]]></VersionName><packageName><![CDATA[bench]]></packageName>'
  printf '<PackagePrefix><![CDATA[org.quirell]]></PackagePrefix><CreateThumbnail><![CDATA[0]]></CreateThumbnail>'
  printf '</config><cover>'
  for flag in addCover showAuthor showBlog showContact lockOrientation; do printf '<%s><![CDATA[False]]></%s>' $flag $flag; done
  printf '<needAudio><![CDATA[false]]></needAudio><orientationType><![CDATA[0]]></orientationType><custom/></cover><images>'
  for ((i = 1; i <= PAGES; i++)); do
    n=$(( (i - 1) % 4 + 1 ))
    cp "$WORK/mag/noise$n.jpg" "$WORK/mag/page$i.jpg"
    printf '<image imageShow="page%d.jpg" imageType="0" imageSource="page%d.jpg" imageIndex="0" imageAudio="">' $i $i
    printf '<searchText><![CDATA[page %d]]></searchText><embeddeds/></image>' $i
  done
  printf '</images></project>\n'
} > "$WORK/mag/bench.xml"

"$BUILD/quirell-cli" keystore "$WORK/bench.key" --password env:BENCH_PASS --cn Bench >/dev/null

# Other work on the machine changes both timings unequally; say how busy it was.
load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "load average before: $(load)"

median() { sort -n | awk '{a[NR]=$1} END {printf "%.2f", a[int((NR+1)/2)]}'; }
now() { date +%s.%N; }
# CPU = processor seconds (user + system) of this shell's finished children so far: unlike wall
# time, it hardly changes with what else the machine runs. Called as a plain command, never in
# $(...): `times` must run in this shell to see its children.
childcpu() {
  times > "$WORK/times"
  CPU=$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%.3f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$WORK/times")
}

# One build; its wall time and processor time are added to the arrays named kind (cold/warm).
build() {
  local kind=$1 r=$2
  childcpu; local cpu=$CPU
  local start=$(now)
  "$BUILD/quirell-cli" build "$WORK/mag/bench.xml" --out "$WORK/out/bench.apk" --keystore "$WORK/bench.key" \
    --storepass env:BENCH_PASS --schemes "$SCHEMES" 2> >(while IFS= read -r line; do echo "$(now) $line"; done > "$WORK/steps-$kind$r.log") >/dev/null
  eval "${kind}+=(\"$(echo "$(now) - $start" | bc)\")"
  childcpu; eval "${kind}Cpu+=(\"$(echo "$CPU - $cpu" | bc)\")"
  sleep 0.2
  [[ $r -eq 0 ]] && { echo "steps of the first $kind build (seconds from start):"
    awk -v s="$start" '{t=$1; $1=""; printf "  %6.2f %s\n", t - s, $0}' "$WORK/steps-$kind$r.log"; }
  return 0
}
cold=() coldCpu=() warm=() warmCpu=()
for ((r = 0; r < ROUNDS; r++)); do
  rm -rf "$XDG_CACHE_HOME"
  build cold $r
done
for ((r = 0; r < ROUNDS; r++)); do
  build warm $r
done

# The same tree the build packed: the APK's entries without the signature.
mkdir -p "$WORK/tree"
(cd "$WORK/tree" && unzip -q "$WORK/out/bench.apk" && rm -rf META-INF)
chain=()
chainCpu=()
for ((r = 0; r < ROUNDS; r++)); do
  rm -f "$WORK/plain.apk" "$WORK/aligned.apk"
  childcpu; cpu=$CPU
  start=$(now)
  (cd "$WORK/tree" && zip -q -0 -r "$WORK/plain.apk" .)
  if [[ $SCHEMES == v1 ]]; then
    jarsigner -keystore "$WORK/bench.key" -storepass:env BENCH_PASS "$WORK/plain.apk" bench >/dev/null
    zipalign -f 4 "$WORK/plain.apk" "$WORK/aligned.apk"
  else
    zipalign -f 4 "$WORK/plain.apk" "$WORK/aligned.apk"
    apksigner sign --ks "$WORK/bench.key" --ks-pass env:BENCH_PASS --ks-key-alias bench --v1-signing-enabled true \
      --v2-signing-enabled "$([[ $SCHEMES == *v2* ]] && echo true || echo false)" \
      --v3-signing-enabled "$([[ $SCHEMES == *v3* ]] && echo true || echo false)" --v4-signing-enabled false "$WORK/aligned.apk"
  fi
  chain+=("$(echo "$(now) - $start" | bc)")
  childcpu; chainCpu+=("$(echo "$CPU - $cpu" | bc)")
done

c=$(printf '%s\n' "${chain[@]}" | median)
cc=$(printf '%s\n' "${chainCpu[@]}" | median)
echo "APK: $(du -k "$WORK/out/bench.apk" | cut -f1) KB, $PAGES pages"
chainName="zip -0 + jarsigner + zipalign"; [[ $SCHEMES == v1 ]] || chainName="zip -0 + zipalign + apksigner ($SCHEMES)"
echo "$chainName (median of $ROUNDS): $c s"
for kind in cold warm; do
  eval "o=\$(printf '%s\\n' \"\${${kind}[@]}\" | median)"
  eval "oc=\$(printf '%s\\n' \"\${${kind}Cpu[@]}\" | median)"
  echo "quirell-cli build, $kind thumbnail cache (median of $ROUNDS): $o s, ratio $(echo "scale=2; $o / $c" | bc) (goal: at most 1.0)"
  echo "  processor time (median, user + system): $oc s, the chain $cc s, ratio $(echo "scale=2; $oc / $cc" | bc)"
done
echo "load average after: $(load)"
