#!/usr/bin/env bash
# Builds the Debian package from the build tree, checks its contents and control fields, unpacks
# it into a folder as a fresh install would lay it out, and runs the programs from there.
# Usage: deb-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/quirell_*_amd64.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no quirell_<version>_amd64.deb written"

contents=$(dpkg-deb -c "$deb")
for path in ./usr/lib/quirell/quirell ./usr/lib/quirell/quirell-cli ./usr/bin/quirell ./usr/bin/quirell-cli \
            ./usr/lib/quirell/Language/English.lng ./usr/lib/quirell/Tools/KeyTool.jar \
            ./usr/lib/quirell/Tools/JarSigner.jar ./usr/lib/quirell/Tools/Manifest.jar \
            ./usr/lib/quirell/Resources/Tessaly/ ./usr/lib/quirell/Resources/TessalyAdMob/ \
            ./usr/lib/quirell/default_cover.png ./usr/share/applications/quirell.desktop \
            ./usr/share/mime/packages/quirell.xml ./usr/share/pixmaps/quirell.png; do
  grep -qF " $path" <<<"$contents" || fail "package lacks $path"
done
if grep -q '/tests/\|CMakeFiles\|\.o$' <<<"$contents"; then fail "package carries build debris"; fi

control=$(dpkg-deb -I "$deb")
depends=$(sed -n 's/^ Depends: //p' <<<"$control")
for need in ghostscript zipalign adb default-jre-headless qt6-qpa-plugins libqt6widgets6 libzip4 libpoppler-qt6; do
  grep -q "$need" <<<"$depends" || fail "Depends lacks $need: $depends"
done
grep -q '^ Architecture: amd64' <<<"$control" || fail "not an amd64 package"

# A fresh install's layout: the programs run from the unpacked tree and find their data there.
root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/quirell.desktop" || fail "desktop file"
"$root/usr/bin/quirell-cli" --help >"$work/help.txt" 2>&1 || { cat "$work/help.txt"; fail "quirell-cli --help"; }
grep -q 'keystore' "$work/help.txt" || fail "--help lists no commands"
env -u QUIRELL_PROGRAM_DIR "$root/usr/bin/quirell-cli" keystore "$work/test.key" --password pass:package-test \
    --cn "Package Test" >"$work/key.log" 2>&1 || { cat "$work/key.log"; fail "keystore from the unpacked tree"; }
[ -s "$work/test.key" ] || fail "no keystore written"
echo "ok: $(basename "$deb")"
