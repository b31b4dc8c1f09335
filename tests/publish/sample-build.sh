#!/usr/bin/env bash
# Builds the sample magazine exactly as the README shows, then checks the APK with the
# Android tools. Usage: sample-build.sh PROGRAM_DIR SOURCE_DIR
set -euo pipefail
program=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work/tmp" XDG_CACHE_HOME="$work/cache"
mkdir -p "$TMPDIR"
bash "$source/samples/magazine/make-sample.sh" "$work/sample" >/dev/null
"$program/quirell-cli" keystore "$work/sample/sample.key" --password pass:sample-secret --cn "Sample Maker" >/dev/null
"$program/quirell-cli" build "$work/sample/magazine.xml" --out "$work/sample/sample.apk" \
  --keystore "$work/sample/sample.key" --storepass pass:sample-secret
apksigner verify "$work/sample/sample.apk"
aapt dump badging "$work/sample/sample.apk" | grep "package: name='org.quirell.sample'" >/dev/null
# The brochure's first page links to its third page, which the magazine shows as page index 4.
unzip -p "$work/sample/sample.apk" assets/images.xml | grep '<!\[CDATA\[4\]\]></embedded>' >/dev/null
unzip -p "$work/sample/sample.apk" assets/search.xml | grep "Price list" >/dev/null
echo "sample magazine built and verified"
