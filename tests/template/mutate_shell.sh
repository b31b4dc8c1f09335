#!/usr/bin/env bash
# Proves the shell check has teeth: assembles the shell with the registers of the
# WebResourceResponse constructor call swapped (which smali and dexdump accept) and runs
# verify_shell.sh on it, which must report a VerifyError.
# Usage: mutate_shell.sh SMALI_DIR SMALI_JAR CLASSPATH WORK_DIR
set -euo pipefail
smali_dir=$1
smali_jar=$2
classpath=$3
work=$4
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work"
cp -r "$smali_dir" "$work/smali"
client="$work/smali/net/quirell/reader/ReaderClient.smali"
grep -q '^    move v7, v10$' "$client"
sed -i 's/^    move v7, v10$/    move-object v7, v11/; s/^    move-object v8, v11$/    move v8, v10/' "$client"
java -cp "$smali_jar" org.jf.smali.Main assemble --api 21 -o "$work/classes.dex" "$work/smali"
dexdump "$work/classes.dex" >/dev/null
if "$here/verify_shell.sh" "$work/classes.dex" "$classpath" "$work/verify" >"$work/verify.log" 2>&1; then
  echo "the shell check accepted a swapped register"; exit 1
fi
grep -q 'VerifyError' "$work/verify.log" || { cat "$work/verify.log"; exit 1; }
echo "swapped register caught"
