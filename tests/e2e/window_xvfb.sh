#!/usr/bin/env bash
# The window display on a virtual X server: the example file's name typed
# into the window gives the very screen, pixel for pixel and every pixel row
# twice, that the headless run of the same keys writes; then "q" ends the
# program with status 0.
#   window_xvfb.sh BODEPLOT_EXE SOURCE_DIR
set -euo pipefail

exe=$1
source_dir=$2
keys_typed='examples/example.dat'

test_name=window_xvfb
source "$(dirname "$0")/lib/window_checks.sh"
need_tools Xvfb xdotool import convert compare identify
start_xvfb 1280x1024
export DISPLAY=$x_display
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

cd "$source_dir"

# The same keys, headless: the screen the window must end up showing.
"$exe" --display=headless --keys="$keys_typed\\r" --screenshot="$work/headless.png"
convert "$work/headless.png" -sample '640x400!' "$work/headless-doubled.png"

"$exe" --display=window &
app_pid=$!

find_window

size=$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')
[[ $size == 640x400 ]] || fail "the window is $size, not 640x400"

xdotool windowfocus --sync "$window"
xdotool type --delay 20 "$keys_typed"
xdotool key Return

# The cursor blinks, and the program needs a moment for the keys: look until
# the window shows the headless screen (with the cursor dark, in text mode).
matched=no
for _ in $(seq 100); do
  import -window "$window" "$work/window.png"
  convert "$work/window.png" -sample '640x200!' "$work/window-halved.png"
  halved=$(compare -metric AE "$work/window-halved.png" "$work/headless.png" null: 2>&1 || true)
  whole=$(compare -metric AE "$work/window.png" "$work/headless-doubled.png" null: 2>&1 || true)
  if [[ $halved == 0 && $whole == 0 ]]; then
    matched=yes
    break
  fi
  sleep 0.1
done
[[ $matched == yes ]] || fail "the window never showed the headless screen (pixels differing: halved $halved, whole $whole)"

xdotool key q
expect_end "after the plot"
echo "window_xvfb: the window showed the headless screen; q ended the program with status 0"
