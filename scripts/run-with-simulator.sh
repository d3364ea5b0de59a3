#!/bin/sh
# Starts a simulated panel, then the program with the panel's port chosen, even
# when other simulators run; the panel stops when the program ends.
#   run-with-simulator.sh BUILD_DIR [simulator options...]
set -eu
build=$1
shift

out=$(mktemp)
"$build/sim/kev-panel-sim" "$@" >"$out" &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null; rm -f "$out"' EXIT INT TERM

# The simulator prints its port once it is served and announced.
tries=0
while [ ! -s "$out" ]; do
  tries=$((tries + 1))
  if [ $tries -gt 100 ] || ! kill -0 $sim 2>/dev/null; then
    echo "kev-panel-sim did not start" >&2
    exit 1
  fi
  sleep 0.05
done
port=$(head -n1 "$out")
echo "Simulated panel on port $port (address 1)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  xvfb-run -a "$build/app/kev-config" --port "$port"
else
  "$build/app/kev-config" --port "$port"
fi
