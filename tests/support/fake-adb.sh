#!/bin/sh
# Stand-in for the Android debug bridge (no phone here). Placed as Tools/adb of a test's
# program folder, it answers each command with the files of ../scenario, which the tests
# fill with what a real bridge prints, and logs every call, one per line.
scenario="$(dirname "$0")/../scenario"
printf '%s\n' "$*" >> "$scenario/calls.log"

answer() { # file [exit code file]
    [ -f "$scenario/$1" ] && cat "$scenario/$1"
    code=0
    [ -f "$scenario/$1.rc" ] && code=$(cat "$scenario/$1.rc")
    exit "$code"
}

case "$1" in
devices) answer devices.txt ;;
version) answer version.txt ;;
pair) answer pair.txt ;;
mdns) answer mdns.txt ;;
connect)
    # A phone connected over Wi-Fi is listed by later listings.
    [ -f "$scenario/connect.adds" ] && cat "$scenario/connect.adds" >> "$scenario/devices.txt"
    answer connect.txt ;;
-s)
    serial=$2
    shift 2
    case "$1 $2" in
    "shell getprop") answer "getprop-$serial.txt" ;;
    "install -r")
        cp "$3" "$scenario/installed.apk"
        if [ -f "$scenario/install.hang" ]; then
            echo $$ > "$scenario/install.pid"
            echo "Performing Streamed Install"
            exec sleep 60
        fi
        answer install.txt ;;
    esac ;;
esac
echo "adb: unknown command $1" >&2
exit 1
