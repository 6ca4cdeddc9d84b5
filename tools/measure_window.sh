#!/usr/bin/env bash
# Measures the game in a real window under Xvfb, on the release build, with the renderer the game picks:
# CPU and RSS of the menu at rest, of the reception at rest (its lamp swings and the cash machine's arrow
# pulses for ever), with the grid open and while a guest is dragged about, the peak RSS of tools/tour.txt,
# the first frame's time, and the CPU of a hidden window. Prints the figures.
#   tools/measure_window.sh [DISPLAY_NUMBER]      (default 77; a display already served there is used)
# HOTEL_JOBS caps the build's parallel jobs, as for the hotel script.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
display=":${1:-77}"
seconds=10  # each CPU figure is taken over this much wall time

{ cmake --preset release && cmake --build --preset release -j "${HOTEL_JOBS:-$(nproc)}"; } >build/measure-release.log 2>&1 ||
  { cat build/measure-release.log >&2; exit 1; }
bin="$root/build/release/hotel"

work="$(mktemp -d)"
xvfb=""
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if ! xwininfo -root -display "$display" >/dev/null 2>&1; then
  # -noreset: the server would reset as each run's game quits, and refuse the next one meanwhile.
  Xvfb "$display" -screen 0 1600x900x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do xwininfo -root -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
fi
export DISPLAY="$display" SDL_VIDEODRIVER=x11
# No sound device under Xvfb: the mixer still runs, into nothing.
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
status_mb() { awk -v f="$2:" '$1 == f {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }

# A fresh data folder for every run: the consent form of a first run comes first, and the scripts answer it.
start() {
  local name="$1"; shift
  XDG_DATA_HOME="$work/data-$name" "$bin" play "$@" >"$work/$name.log" 2>&1 &
  game=$!
}
stop() { kill "$game" 2>/dev/null || true; wait "$game" 2>/dev/null || true; game=""; }

# Percent of one core over $seconds of wall time.
cpu_percent() {
  local before after
  before=$(cpu_ticks "$game"); sleep "$seconds"; after=$(cpu_ticks "$game")
  awk -v d=$((after - before)) -v t="$ticks" -v s="$seconds" 'BEGIN {printf "%.1f", 100 * d / t / s}'
}

write_script() { local name="$1"; shift; printf '%s\n' "$@" >"$work/$name.txt"; }
write_script menu "wait 0.5" "tap 940 500" "wait 600"
enter=("wait 0.5" "tap 940 500" "wait 3" "tap playButton" "wait 3" "tap closedoor" "wait 1.5" "tap enterButton")
write_script reception "${enter[@]}" "wait 600"
write_script grid "${enter[@]}" "wait 4" "tap characterButton" "wait 600"
# A guest carried slowly across the reception and back, for longer than the figure is taken.
write_script drag "${enter[@]}" "wait 4" "tap characterButton" "wait 1.5" "drag boy1 -> 1100 560 14" \
  "drag boy1 -> 300 560 14" "wait 600"

start menu --input "$work/menu.txt"
sleep 6  # the loading bar, the ads' first answers
echo "$(grep -m1 -o "renderer: .*" "$work/menu.log" || echo "renderer: the accelerated one")"
echo "menu at rest:                 $(cpu_percent) % of a core, RSS $(status_mb "$game" VmRSS) MB"
stop

start reception --input "$work/reception.txt"
sleep 16
echo "reception at rest:             $(cpu_percent) % of a core, RSS $(status_mb "$game" VmRSS) MB"

# Hidden: the window unmapped from outside through the X library, then mapped again (no window manager
# runs under Xvfb, so there is nobody to minimise it).
x_window() {
  python3 - "$@" <<'PY'
import ctypes, ctypes.util, sys
x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
d = x.XOpenDisplay(None)
if not d:
    sys.exit(1)
call = x.XUnmapWindow if sys.argv[1] == "unmap" else x.XMapWindow
call(ctypes.c_void_p(d), ctypes.c_ulong(int(sys.argv[2], 16)))
x.XCloseDisplay(ctypes.c_void_p(d))
PY
}
map_state() { xwininfo -id "$1" | awk -F': *' '/Map State/ {print $2}'; }
window=$(xwininfo -root -tree | awk '/"Hotel"/ {print $1; exit}')
if [ -n "$window" ] && x_window unmap "$window"; then
  sleep 1
  echo "reception, window hidden:      $(cpu_percent) % of a core ($(map_state "$window"))"
  x_window map "$window"
  sleep 1
  echo "reception, shown again:        $(cpu_percent) % of a core ($(map_state "$window"))"
else
  echo "reception, window hidden:      not measured (the window could not be unmapped from outside)"
fi
stop

start grid --input "$work/grid.txt"
sleep 20
echo "reception, grid open:          $(cpu_percent) % of a core, RSS $(status_mb "$game" VmRSS) MB"
stop

start drag --input "$work/drag.txt"
sleep 16  # the guest is on its way from 14 s on
echo "reception, a guest dragged:    $(cpu_percent) % of a core, RSS $(status_mb "$game" VmRSS) MB"
stop

start tour --input tools/tour.txt
peak=0
while kill -0 "$game" 2>/dev/null; do
  kb=$(awk '$1 == "VmHWM:" {print $2}' "/proc/$game/status" 2>/dev/null || echo 0)
  [ "${kb:-0}" -gt "$peak" ] && peak=$kb
  [ "${kb:-0}" -gt 0 ] && cp "/proc/$game/smaps_rollup" "$work/tour-smaps" 2>/dev/null || true
  sleep 0.5
done
wait "$game" && status=0 || status=$?
game=""
echo "tour (tools/tour.txt):         peak RSS $(awk -v k="$peak" 'BEGIN {printf "%.1f", k / 1024}') MB, exit $status"
[ -f "$work/tour-smaps" ] && awk '/^(Rss|Anonymous|Pss_File|Pss_Anon):/ {printf "  at its end: %s %.1f MB\n", $1, $2 / 1024}' "$work/tour-smaps"

times=()
walls=()
for _ in 1 2 3 4 5; do
  began=$(date +%s%N)
  XDG_DATA_HOME="$work/data-first" "$bin" play --first-frame >"$work/first.log" 2>&1
  walls+=("$((($(date +%s%N) - began) / 1000000))")
  times+=("$(grep -m1 -o 'first frame shown [0-9]* ms' "$work/first.log" | grep -o '[0-9]*')")
done
echo "first frame:                   ${times[*]} ms after start (the log; five starts)"
echo "  launch to exit:              ${walls[*]} ms"
