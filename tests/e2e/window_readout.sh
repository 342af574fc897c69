#!/usr/bin/env bash
# The readout in the window on a virtual X server: with the example plotted,
# the pointer on the third point (pixel 408 across, amplitude row 97) puts
# that point's values in the window's title, and off the plot the title is
# "bodeplot" again; the window's pixels stay those of the headless run.
#   window_readout.sh BODEPLOT_EXE SOURCE_DIR
set -euo pipefail

exe=$1
source_dir=$2
keys_typed='examples/example.dat'

for tool in Xvfb xdotool import convert compare; do
  command -v "$tool" >/dev/null || { echo "window_readout: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  if [[ -n $app_pid ]]; then kill "$app_pid" 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "window_readout: $*" >&2; exit 1; }

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
  sleep 0.1
done
[[ -s $work/display ]] || fail "Xvfb gave no display number"
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
cd "$source_dir"

"$exe" --display=headless --keys="$keys_typed\\r" --screenshot="$work/headless.png"

"$exe" --display=window &
app_pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^bodeplot' 2>/dev/null | head -n 1 || true)
  [[ -n $window ]] && break
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended before its window showed"
  sleep 0.1
done
[[ -n $window ]] || fail "no window appeared"

# The window's scale: the picture's size over the screen's 640 x 200.
read -r width height < <(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: \([0-9]*\)x\([0-9]*\)/\1 \2/p')
at() {  # SCREEN_X SCREEN_Y: the window point at the middle of that screen pixel
  echo $(( ($1 * 2 + 1) * width / 1280 )) $(( ($2 * 2 + 1) * height / 400 ))
}

# Waits until the title is the one given (a pattern), or fails.
title_is() {
  local name=
  for _ in $(seq 50); do
    name=$(xdotool getwindowname "$window")
    # shellcheck disable=SC2053
    [[ $name == $1 ]] && return 0
    sleep 0.1
  done
  fail "the title is '$name', not '$1'"
}

# The pointer where the plot will be reads nothing at the prompt, and the
# point under it as soon as the plot shows.
xdotool mousemove --window "$window" $(at 408 97)
xdotool windowfocus --sync "$window"
xdotool type --delay 20 "$keys_typed"
sleep 0.2
title_is 'bodeplot'
xdotool key Return
title_is 'bodeplot - point 3 of 4: *'

# Once the plot shows, moving onto the third point reads it.
shows_headless() {
  import -window "$window" "$work/window.png"
  convert "$work/window.png" -sample '640x200!' "$work/shown.png"
  differing=$(compare -metric AE "$work/shown.png" "$work/headless.png" null: 2>&1 || true)
  [[ $differing == 0 ]]
}
for _ in $(seq 100); do
  shows_headless && break
  sleep 0.1
done
[[ $differing == 0 ]] || fail "the plot never showed (pixels differing: $differing)"
xdotool mousemove --window "$window" $(at 300 50)
xdotool mousemove --window "$window" $(at 408 97)
title_is 'bodeplot - point 3 of 4: f 1000  A -20 dB  P -90 deg'
name=$(xdotool getwindowname "$window")
for part in 'f 1000' 'A -20 dB' 'P -90 deg'; do
  [[ $name == *"$part"* ]] || fail "the title '$name' lacks '$part'"
done

# Nothing of the picture changed.
shows_headless || fail "with the readout the window differs from the headless screen in $differing pixels"

# Off the plot (on the frame's caption), and off the window.
xdotool mousemove --window "$window" $(at 20 100)
title_is 'bodeplot'
xdotool mousemove --window "$window" $(at 588 186)
title_is 'bodeplot - point 4 of 4: *'
xdotool mousemove 1200 1000
title_is 'bodeplot'

xdotool key q
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "q did not end the program"
status=0
wait "$app_pid" || status=$?
app_pid=
[[ $status -eq 0 ]] || fail "the program ended with status $status"
echo "window_readout: the title followed the pointer; the pixels stayed the headless run's"
