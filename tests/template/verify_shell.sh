#!/usr/bin/env bash
# Turns the reader shell's classes.dex back into Java classes (enjarify) and has the JVM verify,
# link and initialize each one against stubs of the framework API with the real signatures, and
# resolve every member they use. A register or type slip in the hand-written smali fails here.
# Then runs the shell's request handling on the JVM (ShellServerCheck).
# Usage: verify_shell.sh CLASSES.DEX CLASSPATH WORK_DIR
#   CLASSPATH holds the framework stubs and the VerifyClasses driver.
set -euo pipefail
dex=$1
classpath=$2
work=$3
rm -rf "$work" && mkdir -p "$work"
# enjarify runs the first python3 on PATH unless told otherwise.
PYTHON=${PYTHON:-/usr/bin/python3} enjarify -f -o "$work/shell.jar" "$dex" >"$work/enjarify.log" 2>&1 \
  || { cat "$work/enjarify.log"; exit 1; }
grep -q ", 0 classes had errors" "$work/enjarify.log" || { cat "$work/enjarify.log"; exit 1; }
java -Xverify:all -cp "$classpath" VerifyClasses "$work/shell.jar"
timeout 60 java -Xverify:all -cp "$classpath:$work/shell.jar" ShellServerCheck "$work"
java -Xverify:all -cp "$classpath:$work/shell.jar" BackKeyCheck
