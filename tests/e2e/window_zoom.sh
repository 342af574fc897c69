#!/usr/bin/env bash
# Zooming in the window on a virtual X server, by the mouse as xdotool moves
# it: a drag with the left button, a wheel step and a pan, the next file in
# the same band, and a right-click back to the whole file. After each, the
# window's title names the band of the points shown, and the window shows,
# pixel for pixel, the export (-o) of that band; a double-click goes back
# too. "q" ends the program with status 0.
#   window_zoom.sh BODEPLOT_EXE SOURCE_DIR
set -euo pipefail

exe=$1
source_dir=$2

test_name=window_zoom
source "$(dirname "$0")/lib/window_checks.sh"
need_tools Xvfb xdotool import compare
start_xvfb 1280x1024
export DISPLAY=$x_display
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

cd "$source_dir"
first=examples/bandpass.dat
second=examples/lowpass2.dat

"$exe" --display=window "$first" "$second" &
app_pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^bodeplot - ' 2>/dev/null | head -n 1 || true)
  [[ -n $window ]] && break
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended before its window showed"
  sleep 0.1
done
[[ -n $window ]] || fail "no window appeared"
xdotool windowmove "$window" 0 0
sleep 0.3

# The window shows the export of FILE with the options given, pixel for
# pixel (the export is the screen with every row twice, as the window).
showsExport() {  # WHAT FILE [OPTION]
  local what=$1 file=$2 differing=
  shift 2
  "$exe" -o "$work/export.png" "$@" "$file" || fail "no export of $file $*"
  for _ in $(seq 50); do
    import -window "$window" "$work/window.png"
    differing=$(compare -metric AE "$work/window.png" "$work/export.png" null: 2>&1 || true)
    [[ $differing == 0 ]] && return 0
    sleep 0.1
  done
  fail "$what: the window differs from the export of $file $* in $differing pixels"
}
# The band the title names, as --band takes it.
titleBand() {
  sed -n 's/.*\[\([^]]*\) to \([^]]*\)\].*/\1:\2/p' <<<"$name"
}

titleIs "bodeplot - bandpass.dat (1 of 2)*"
showsExport "the whole file" "$first"

# A drag: the columns between press and release.
pointAt 150 100
xdotool mousedown 1
pointAt 220 100
pointAt 300 100
xdotool mouseup 1
titleIs "bodeplot - bandpass.dat (1 of 2) \[* to *\]*"
dragged=$(titleBand)
showsExport "after the drag" "$first" --band="$dragged"

# A wheel step in about the pointer, then a pan with Shift+wheel.
pointAt 400 100
xdotool click 4
for _ in $(seq 50); do [[ $(xdotool getwindowname "$window") != *"[$dragged"* ]] && break; sleep 0.1; done
titleIs "bodeplot - bandpass.dat (1 of 2) \[* to *\]*"
wheeled=$(titleBand)
[[ $wheeled != "${dragged/:/ to }" ]] || fail "the wheel changed nothing"
showsExport "after a wheel step" "$first" --band="$wheeled"
xdotool keydown shift click 5 keyup shift
for _ in $(seq 50); do [[ $(xdotool getwindowname "$window") != *"[${wheeled/:/ to }]"* ]] && break; sleep 0.1; done
titleIs "bodeplot - bandpass.dat (1 of 2) \[* to *\]*"
panned=$(titleBand)
[[ $panned != "$wheeled" ]] || fail "Shift+wheel did not pan"
showsExport "after a pan" "$first" --band="$panned"

# The next file in the same band.
xdotool windowfocus --sync "$window"
xdotool key n
titleIs "bodeplot - lowpass2.dat (2 of 2) \[* to *\]*"
showsExport "the next file in the band" "$second" --band="$(titleBand)"

# A right-click: the whole file again; a double-click after a drag too.
xdotool click 3
titleIs "bodeplot - lowpass2.dat (2 of 2) - point *"
showsExport "after a right-click" "$second"
pointAt 100 100
xdotool mousedown 1
pointAt 400 100
xdotool mouseup 1
titleIs "bodeplot - lowpass2.dat (2 of 2) \[* to *\]*"
xdotool click --repeat 2 --delay 50 1
titleIs "bodeplot - lowpass2.dat (2 of 2) - point *"
showsExport "after a double-click" "$second"

xdotool key q
expect_end "after zooming"
echo "window_zoom: a drag, a wheel step, a pan, paging in a band and the way back showed the exports of the bands the title named; q ended the program with status 0"
