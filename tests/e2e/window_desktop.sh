#!/usr/bin/env bash
# The window on desktops of several sizes (virtual X servers): it first opens
# at the largest whole step within about four fifths of the screen. Under a
# window manager, Alt+Enter and F11 give the desktop's full screen, where
# the window covers the screen with the picture at the largest whole step,
# centred on black, pixel for pixel the headless screen; they take it back
# again, and "q" still ends the program with status 0.
#   window_desktop.sh BODEPLOT_EXE SOURCE_DIR
set -euo pipefail

exe=$1
source_dir=$2
keys_typed='examples/example.dat'

test_name=window_desktop
source "$(dirname "$0")/lib/window_checks.sh"
need_tools Xvfb xdotool openbox import convert compare

start_app() {
  "$exe" --display=window &
  app_pid=$!
  find_window
}

geometry() { xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p'; }

# Waits until the window's geometry is the one given.
expect_geometry() {
  local want=$1 what=$2 got=
  for _ in $(seq 50); do
    got=$(geometry)
    [[ $got == "$want" ]] && return 0
    sleep 0.1
  done
  fail "$what: the window is $got, not $want"
}

# Waits until the root window shows the picture given, exactly.
expect_screen() {
  local want=$1 what=$2 differing=
  for _ in $(seq 50); do
    import -window root "$work/screen.png"
    differing=$(compare -metric AE "$work/screen.png" "$want" null: 2>&1 || true)
    [[ $differing == 0 ]] && return 0
    sleep 0.1
  done
  fail "$what: the screen never showed the headless screen ($differing pixels differ)"
}

unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
cd "$source_dir"

# The first size, with no window manager: the screen is all usable.
for case in 1600x1000:1280x800 1920x1080:1280x800 3840x2160:2560x1600 800x600:640x400; do
  screen=${case%%:*}
  start_xvfb "$screen"
  export DISPLAY=$x_display
  start_app
  expect_geometry "${case##*:}" "first size on a $screen screen"
  kill "$app_pid"
  wait "$app_pid" || true
  app_pid=
done

# Full screen, under a window manager that does what the desktop asks of it.
"$exe" --display=headless --keys="$keys_typed\\r" --screenshot="$work/headless.png"
convert "$work/headless.png" -sample '1280x800!' -background black -gravity center -extent 1920x1080 \
  "$work/full-expected.png"
start_xvfb 1920x1080
export DISPLAY=$x_display
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 0.5
start_app
expect_geometry 1280x800 "first size under the window manager"
xdotool windowfocus --sync "$window"
xdotool type --delay 20 "$keys_typed"
xdotool key Return
for keys in alt+Return F11; do
  xdotool key "$keys"
  expect_geometry 1920x1080 "$keys"
  expect_screen "$work/full-expected.png" "$keys"
  xdotool key "$keys"
  expect_geometry 1280x800 "$keys again"
done
xdotool key q
expect_end "after full screen"
echo "window_desktop: first sizes right; Alt+Enter and F11 gave the full screen and took it back; q ended with status 0"
