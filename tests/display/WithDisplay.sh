#!/usr/bin/env bash
# Runs a display test program under a virtual X display of its own (Debian's xvfb) when there is no display.
set -u
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || ! command -v Xvfb >/dev/null 2>&1; then
  exec "$@"
fi
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/display" 2>/dev/null &
xpid=$!
trap 'kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 200); do
  [ -s "$dir/display" ] && break
  kill -0 "$xpid" 2>/dev/null || break
  sleep 0.05
done
n=$(head -n1 "$dir/display" 2>/dev/null)
if [ -z "$n" ]; then
  echo "WithDisplay: the virtual display did not start; running without one" >&2
  "$@"
  exit $?
fi
# The server takes connections once its socket is there.
for _ in $(seq 200); do
  [ -S "/tmp/.X11-unix/X$n" ] && break
  sleep 0.05
done
export XDG_RUNTIME_DIR="$dir"
DISPLAY=":$n" "$@"
exit $?
