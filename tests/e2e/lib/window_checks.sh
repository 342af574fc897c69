# Shared by the end-to-end tests of the window (sourced, not run): a work
# folder, virtual X servers and other helpers started in the background and
# ended on exit, the program's window found, and its end awaited; the
# pointer placed on a screen pixel, and the window's title awaited.
# Set `test_name` before sourcing; `fail` keeps the run's pictures.

work=$(mktemp -d)
keep_dir="$PWD/${test_name}_failure"  # where a failed run leaves its pictures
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
  echo "$test_name: $*" >&2
  for log in "$work"/*.log; do [[ -s $log ]] && { echo "--- $log" >&2; tail -n 20 "$log" >&2; }; done
  mkdir -p "$keep_dir" && cp "$work"/*.png "$keep_dir"/ 2>/dev/null && echo "$test_name: pictures kept in $keep_dir" >&2
  exit 1
}

need_tools() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$test_name: $tool is not installed" >&2; exit 1; }
  done
}

# A virtual X server of that size (WIDTHxHEIGHT); Xvfb takes a free display
# number itself and writes it once it is ready. Sets x_display. It must not
# reset when its last client goes: the tests' own short connections
# (xdotool looking for the window) come and go while the program is still
# connecting, and a server resetting then turns the program away.
start_xvfb() {
  local size=$1 number_file="$work/display-$1"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$number_file" 2>"$work/xvfb-$size.log" &
  pids+=($!)
  for _ in $(seq 100); do
    [[ -s $number_file ]] && break
    kill -0 "${pids[-1]}" 2>/dev/null || fail "Xvfb $size did not start"
    sleep 0.1
  done
  [[ -s $number_file ]] || fail "Xvfb $size gave no display number"
  x_display=":$(tr -d '[:space:]' <"$number_file")"
}

# Waits for the program's window on DISPLAY; sets window.
find_window() {
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^bodeplot$' 2>/dev/null | head -n 1 || true)
    [[ -n $window ]] && return 0
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended before its window showed"
    sleep 0.1
  done
  fail "no window appeared"
}

# After the key that ends it: the program ends, with status 0.
expect_end() {
  local what=$1 status=0
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "q did not end the program ($what)"
  wait "$app_pid" || status=$?
  app_pid=
  [[ $status -eq 0 ]] || fail "the program ended with status $status ($what)"
}

# The pointer on the middle of a screen pixel: the picture is the screen
# with every row twice, scaled by the largest whole step that fits the
# window and centred in it.
pointAt() {  # SCREEN_X SCREEN_Y
  local width height scale
  read -r width height < <(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: \([0-9]*\)x\([0-9]*\)/\1 \2/p')
  scale=$((width / 640 < height / 400 ? width / 640 : height / 400))
  xdotool mousemove --window "$window" $(((width - 640 * scale) / 2 + ($1 * 2 + 1) * scale / 2)) \
    $(((height - 400 * scale) / 2 + ($2 * 4 + 2) * scale / 2))
}
name=
titleIs() {  # PATTERN: waits until the window's title matches
  for _ in $(seq 50); do
    name=$(xdotool getwindowname "$window")
    # shellcheck disable=SC2053
    [[ $name == $1 ]] && return 0
    sleep 0.1
  done
  fail "the window's title is '$name', not '$1'"
}
