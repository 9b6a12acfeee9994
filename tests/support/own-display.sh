#!/bin/bash
# Runs one test program on an X display of its own: its clipboard, pointer
# and keyboard focus are then nobody else's. On a display shared by tests
# that run at once, a window of one test asks the clipboard's owner (another
# test) for its formats and waits up to five seconds for an answer that a
# busy owner gives late.
# Usage: own-display.sh program [arguments...]
# KV7_TEST_SCREEN gives the screen's size (default 1920x1200x24).
set -u

work=$(mktemp -d)
xvfb=
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# The server picks a free display number itself and writes it to fd 3 once
# it takes connections, so tests started together never race for one.
mkfifo "$work/display"
# -terminate: the server also ends with its last client, should this script
# be killed before it can stop it.
Xvfb -displayfd 3 -screen 0 "${KV7_TEST_SCREEN:-1920x1200x24}" -nolisten tcp -terminate 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
display=
read -r -t 60 display <"$work/display"
if [ -z "$display" ]; then
  echo "own-display: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi

DISPLAY=":$display" "$@"
rc=$?
exit "$rc"
