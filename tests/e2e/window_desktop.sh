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

for tool in Xvfb xdotool openbox import convert compare; do
  command -v "$tool" >/dev/null || { echo "window_desktop: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
keep_dir="$PWD/window_desktop_failure"  # where a failed run leaves its pictures
pids=()
app_pid=
cleanup() {
  if [[ -n $app_pid ]]; then kill "$app_pid" 2>/dev/null || true; fi
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "window_desktop: $*" >&2
  mkdir -p "$keep_dir" && cp "$work"/*.png "$keep_dir"/ 2>/dev/null && echo "window_desktop: pictures kept in $keep_dir" >&2
  exit 1
}

# A virtual X server of that size; Xvfb takes a free display number itself.
start_xvfb() {
  local size=$1 number_file="$work/display-$1"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$number_file" 2>"$work/xvfb-$size.log" &
  pids+=($!)
  for _ in $(seq 100); do
    [[ -s $number_file ]] && break
    sleep 0.1
  done
  [[ -s $number_file ]] || fail "Xvfb $size gave no display number"
  export DISPLAY=":$(tr -d '[:space:]' <"$number_file")"
}

start_app() {
  "$exe" --display=window &
  app_pid=$!
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^bodeplot$' 2>/dev/null | head -n 1 || true)
    [[ -n $window ]] && return 0
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended before its window showed"
    sleep 0.1
  done
  fail "no window appeared"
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
  start_app
  expect_geometry "${case##*:}" "first size on a $screen screen"
  kill "$app_pid"
  wait "$app_pid" || true
  app_pid=
  kill "${pids[-1]}"
  wait "${pids[-1]}" || true
  unset 'pids[-1]'
done

# Full screen, under a window manager that does what the desktop asks of it.
"$exe" --display=headless --keys="$keys_typed\\r" --screenshot="$work/headless.png"
convert "$work/headless.png" -sample '1280x800!' -background black -gravity center -extent 1920x1080 \
  "$work/full-expected.png"
start_xvfb 1920x1080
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
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "q did not end the program"
status=0
wait "$app_pid" || status=$?
app_pid=
[[ $status -eq 0 ]] || fail "the program ended with status $status"
echo "window_desktop: first sizes right; Alt+Enter and F11 gave the full screen and took it back; q ended with status 0"
