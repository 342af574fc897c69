#!/usr/bin/env bash
# The window display on a virtual X server: the example file's name typed
# into the window gives the very screen, pixel for pixel and every pixel row
# twice, that the headless run of the same keys writes; the pointer on the
# third point puts its values in the window's title, off the plot the title
# is "bodeplot" again, and the pixels stay the same; then "q" ends the
# program with status 0. With two files the title names the file shown and
# where it stands, the readout after it, and "n" steps to the next.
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


# The pointer where the third point will be: no readout at the prompt.
pointAt 408 97
xdotool windowfocus --sync "$window"
xdotool type --delay 20 "$keys_typed"
sleep 0.2
titleIs 'bodeplot'
xdotool key Return

# The cursor blinks, and the program needs a moment for the keys: look until
# the window shows the headless screen (with the cursor dark, in text mode).
showsHeadless() {
  import -window "$window" "$work/window.png"
  convert "$work/window.png" -sample '640x200!' "$work/window-halved.png"
  halved=$(compare -metric AE "$work/window-halved.png" "$work/headless.png" null: 2>&1 || true)
  whole=$(compare -metric AE "$work/window.png" "$work/headless-doubled.png" null: 2>&1 || true)
  [[ $halved == 0 && $whole == 0 ]]
}
matched=no
for _ in $(seq 100); do
  if showsHeadless; then
    matched=yes
    break
  fi
  sleep 0.1
done
[[ $matched == yes ]] || fail "the window never showed the headless screen (pixels differing: halved $halved, whole $whole)"

# The readout: the point under the pointer as soon as the plot shows, then
# as the pointer moves; none off the plot rectangle or off the window.
titleIs 'bodeplot - point 3 of 4: *'
pointAt 300 50
pointAt 408 97
titleIs 'bodeplot - point 3 of 4: f 1000  A -20 dB  P -90 deg'
for part in 'f 1000' 'A -20 dB' 'P -90 deg'; do
  [[ $name == *"$part"* ]] || fail "the title '$name' lacks '$part'"
done
showsHeadless || fail "with the readout the window differs from the headless screen (halved $halved, whole $whole)"
pointAt 20 100
titleIs 'bodeplot'
pointAt 588 186
titleIs 'bodeplot - point 4 of 4: f 10000  A -40 dB  P -135 deg'
xdotool mousemove 1279 1023
titleIs 'bodeplot'
# Grown to twice the size and letterboxed, the window reads the same points.
xdotool windowmove "$window" 0 0  # all of it on the X screen, for the pointer
xdotool windowsize "$window" 1400 900
for _ in $(seq 50); do
  [[ $(xdotool getwindowgeometry "$window") == *1400x900* ]] && break
  sleep 0.1
done
sleep 0.3
pointAt 408 97
titleIs 'bodeplot - point 3 of 4: f 1000  A -20 dB  P -90 deg'
pointAt 228 21
titleIs 'bodeplot - point 2 of 4: f 100  A -3 dB  P -45 deg'
# Just off the plot rectangle, where a mapping blind to the letterbox and
# the whole-step scale would still find the plot.
pointAt 40 100
titleIs 'bodeplot'
pointAt 300 191
titleIs 'bodeplot'
pointAt 588 186
titleIs 'bodeplot - point 4 of 4: *'
xdotool mousemove --window "$window" 20 20  # on the letterbox
titleIs 'bodeplot'

xdotool key q
expect_end "after the plot"

"$exe" --display=window examples/example.dat examples/lowpass1.dat &
app_pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^bodeplot - ' 2>/dev/null | head -n 1 || true)
  [[ -n $window ]] && break
  kill -0 "$app_pid" 2>/dev/null || fail "the program of two files ended before its window showed"
  sleep 0.1
done
[[ -n $window ]] || fail "no window of two files"
titleIs 'bodeplot - example.dat (1 of 2)*'
pointAt 408 97
titleIs 'bodeplot - example.dat (1 of 2) - point 3 of 4: f 1000  A -20 dB  P -90 deg'
xdotool windowfocus --sync "$window"
xdotool key n
titleIs 'bodeplot - lowpass1.dat (2 of 2)*'
xdotool key q
expect_end "after the plot of the second file"
echo "window_xvfb: the window showed the headless screen, the title the readout and the file among several; q ended the program with status 0"
