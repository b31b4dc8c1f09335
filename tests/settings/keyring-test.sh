#!/usr/bin/env bash
# Runs the keyring checks inside a private session bus with an unlocked keyring daemon, as a
# desktop session would offer them. Usage: keyring-test.sh TEST_PROGRAM
set -euo pipefail
program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- bash -c '
  eval "$(printf "\n" | gnome-keyring-daemon --unlock --components=secrets)"
  "$0"; status=$?
  kill "$GNOME_KEYRING_PID" 2>/dev/null || true
  exit $status' "$program"
