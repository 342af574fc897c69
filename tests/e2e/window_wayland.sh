#!/usr/bin/env bash
# The window on Wayland, where only WAYLAND_DISPLAY names the desktop.
# - A compositor with a seat (weston, drawing into a virtual X server that
#   gives it a keyboard): the window opens there, takes the typed keys, and
#   "q" ends the program with status 0.
# - A Wayland socket that is not there: the automatic choice falls back on
#   the terminal with one line on standard error; --display=window fails.
# - weston's headless back end, where SDL's Wayland driver has been seen to
#   crash while starting: the program is not taken down with it.
#   window_wayland.sh BODEPLOT_EXE SOURCE_DIR
set -euo pipefail

exe=$1
source_dir=$2
keys_typed='examples/example.dat'

test_name=window_wayland
source "$(dirname "$0")/lib/window_checks.sh"
need_tools Xvfb xdotool weston

# The compositors' sockets go into a runtime folder of this run's own.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY SDL_VIDEODRIVER BODEPLOT_DISPLAY
export SDL_AUDIODRIVER=dummy
cd "$source_dir"

# Starts weston with the options given, on the socket named first.
start_weston() {
  local socket=$1
  shift
  weston --socket="$socket" --no-config --idle-time=0 --log="$work/weston-$socket.log" "$@" 2>>"$work/weston-$socket.log" &
  pids+=($!)
  for _ in $(seq 100); do
    [[ -S $XDG_RUNTIME_DIR/$socket ]] && return 0
    kill -0 "${pids[-1]}" 2>/dev/null || fail "weston ($*) did not start"
    sleep 0.1
  done
  fail "weston ($*) made no socket"
}

# A run of the automatic choice with no terminal: it must fall back on the
# terminal display, which reads the file's name from standard input.
expect_fallback() {
  local what=$1 status=0
  "$exe" </dev/null >"$work/out" 2>"$work/err" || status=$?
  [[ $status -eq 0 ]] || fail "$what: the program ended with status $status: $(cat "$work/err")"
  [[ $(wc -l <"$work/err") -eq 1 ]] || fail "$what: not one line on standard error: $(cat "$work/err")"
  grep -qE '^bodeplot: no window: .*; using the terminal$' "$work/err" || fail "$what: no note: $(cat "$work/err")"
  grep -qF 'Name of input file' "$work/out" || fail "$what: the terminal display did not run"
  echo "window_wayland: $what: $(cat "$work/err")"
}

# No compositor behind the socket.
export WAYLAND_DISPLAY=bodeplot-no-such-socket
expect_fallback "no compositor"
status=0
"$exe" --display=window </dev/null 2>"$work/err" || status=$?
[[ $status -eq 1 ]] || fail "--display=window without a compositor ended with status $status"
grep -q '^bodeplot: no window: ' "$work/err" || fail "--display=window without a compositor: $(cat "$work/err")"

# weston's headless back end: no seat, and SDL 2.26's driver crashes there.
# Whatever SDL does, the program is not taken down: it falls back on the
# terminal, or (an SDL that starts there) its window waits for keys.
start_weston headless --backend=headless-backend.so --width=1280 --height=1024
export WAYLAND_DISPLAY=headless
status=0
timeout 5 "$exe" --display=window </dev/null 2>"$work/err" || status=$?
if [[ $status -ne 124 ]]; then
  expect_fallback "weston's headless back end"
else
  echo "window_wayland: weston's headless back end: the window opened"
fi

# weston with a seat: its X11 back end, on a virtual X server. Full screen,
# its output of 1600 x 1000 shows the picture at step 2, centred: at 160, 100.
# (weston's pointer lies somewhere on the output: only the picture is compared.)
need_tools import convert compare
"$exe" --display=headless --keys="$keys_typed\\r" --screenshot="$work/headless.png"
convert "$work/headless.png" -sample '1280x800!' "$work/full-expected.png"
start_xvfb 1920x1080
DISPLAY=$x_display start_weston seat --backend=x11-backend.so --width=1600 --height=1000
export WAYLAND_DISPLAY=seat
"$exe" --display=window </dev/null 2>"$work/app.log" &
app_pid=$!
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "the window did not open on weston: $(cat "$work/app.log")"
grep -q '^bodeplot:' "$work/app.log" && fail "the program complained: $(cat "$work/app.log")"
# The keyboard of the X server is weston's seat; the new window has its focus.
# (weston's own window lies at the X screen's top left corner; the pointer
# goes to the output's corner, out of the picture's way.)
DISPLAY=$x_display xdotool mousemove 1599 999
DISPLAY=$x_display xdotool type --delay 20 "$keys_typed"
DISPLAY=$x_display xdotool key Return
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "the program ended before q"
# Full screen: not there before Alt+Enter, there after it.
picture_differs() {
  DISPLAY=$x_display import -window root -crop 1280x800+160+100 +repage "$work/full.png"
  differing=$(compare -metric AE "$work/full.png" "$work/full-expected.png" null: 2>&1 || true)
}
picture_differs
[[ $differing != 0 ]] || fail "the window showed the full screen picture before Alt+Enter"
DISPLAY=$x_display xdotool key alt+Return
for _ in $(seq 50); do
  picture_differs
  [[ $differing == 0 ]] && break
  sleep 0.1
done
[[ $differing == 0 ]] || fail "full screen on weston: the picture is not the headless screen ($differing pixels differ)"
DISPLAY=$x_display xdotool key alt+Return
DISPLAY=$x_display xdotool key q
expect_end "on weston"
echo "window_wayland: the window opened on weston, showed the headless screen full screen, and q ended it with status 0"
