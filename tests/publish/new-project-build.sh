#!/usr/bin/env bash
# A new user's road on the command line, as the README shows it: a folder of page pictures
# becomes a project, a new keystore signs, and the project builds with no hand edits. The APK
# is checked with the Android tools, and a second build of the same project must give the same
# entries (apart from the signature). Usage: new-project-build.sh PROGRAM_DIR
set -euo pipefail
program=$1
cli="$program/quirell-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work/tmp" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$TMPDIR" "$HOME/Documents" "$work/scans" "$work/magazine"
for n in 1 2 3 10 11; do cp "$program/default_cover.png" "$work/scans/page$n.png"; done

"$cli" images "$work/scans" --project "$work/magazine/magazine.xml"
"$cli" keystore "$work/magazine/my.key" --password pass:my-secret --cn "My Name" >/dev/null
"$cli" build "$work/magazine/magazine.xml" --out "$work/magazine/magazine.apk" \
  --keystore "$work/magazine/my.key" --storepass pass:my-secret 2>"$work/build.log" || { cat "$work/build.log"; exit 1; }

apk="$work/magazine/magazine.apk"
apksigner verify "$apk"
badging=$(aapt dump badging "$apk")
grep -q "application-label:'New magazine'" <<<"$badging" || { echo "$badging"; exit 1; }
grep -Eq "package: name='com\.varnu\.magazine\.[A-Za-z]+' versionCode='1' versionName='1\.0'" <<<"$badging" \
  || { echo "$badging"; exit 1; }
# Nothing of the reader may look like native code: stores filter apps by processor with it.
if grep -q "native-code" <<<"$badging"; then echo "$badging"; exit 1; fi
# grep reads the whole listing: with -q it could stop early and fail the pipe under pipefail.
unzip -l "$apk" | grep " assets/cover.png$" >/dev/null
# The pages come in the order of their numbers, and the app keeps the template's own icons.
order=$(grep -o 'imageShow="[^"]*"' "$work/magazine/magazine.xml" | sed 's#.*/##; s#"##' | tr '\n' ' ')
[ "$order" = "page1.png page2.png page3.png page10.png page11.png " ] || { echo "page order: $order"; exit 1; }
cmp <(unzip -p "$apk" res/drawable/icon.png) "$program/Resources/Tessaly/res/drawable/icon.png"

"$cli" build "$work/magazine/magazine.xml" --out "$work/magazine/again.apk" \
  --keystore "$work/magazine/my.key" --storepass pass:my-secret 2>/dev/null
python3 - "$apk" "$work/magazine/again.apk" <<'PY'
import sys, zipfile
def entries(path):
    with zipfile.ZipFile(path) as apk:
        return {i.filename: apk.read(i) for i in apk.infolist() if not i.filename.startswith("META-INF/")}
first, second = (entries(p) for p in sys.argv[1:3])
differ = sorted(n for n in first.keys() | second.keys() if first.get(n) != second.get(n))
if differ:
    sys.exit("two builds of one project differ in: " + ", ".join(differ))
PY
echo "new project built from the command line and verified"
