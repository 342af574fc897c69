#!/usr/bin/env bash
# The terminal display at the sizes terminals open at, in tmux (a private
# server, killed at the end), read back with capture-pane. At every size
# from 80 x 22 up (tmux in a default xterm gives a pane of 80 x 23): the
# banner, the prompt, what is typed and the report of a missing file all
# show; and the plot in symbols shows every caption and number as text, the
# side captions down their columns.
#   terminal_tmux_sizes.sh BODEPLOT_EXE [SOURCE_DIR]
set -euo pipefail

socket=bodeplot-sizes-$$
source "$(dirname "${BASH_SOURCE[0]}")/lib/pane.sh"
# The pane's text is UTF-8: characters, not bytes, are counted.
export LC_ALL=C.UTF-8

# columns rows LANG
sizes=(
  "80 22 C.UTF-8"
  "80 23 C.UTF-8"
  "80 23 C"
  "80 24 C.UTF-8"
  "80 25 C.UTF-8"
  "80 25 C"
  "100 30 C.UTF-8"
  "120 40 C.UTF-8"
  "200 50 C.UTF-8"
)

run=0
startProgram() {  # columns rows lang
  run=$((run + 1))
  session=run$run
  tm new-session -d -s "$session" -x "$1" -y "$2" -c "$work" \
    "env -i HOME='$work' PATH='$PATH' TERM=screen LANG=$3 '$exe' --display=terminal; sleep 30"
}

# The characters of one column (from 0) of the pane, top to bottom; a row
# too short gives a blank.
columnOf() {
  local line text=""
  while IFS= read -r line; do
    text+="${line:$1:1}"
    [[ ${#line} -gt $1 ]] || text+=" "
  done <<<"$screen"
  printf '%s' "$text"
}

for size in "${sizes[@]}"; do
  read -r columns rows lang <<<"$size"
  at="$columns x $rows, $lang"

  # --- the text screen: banner, prompt, typing, a report -------------------
  startProgram "$columns" "$rows" "$lang"
  waitFor "the prompt ($at)" lineIs "" 41
  rowIs 4 "$stars" || fail "row 4 should be 80 asterisks ($at)"
  rowIs 7 "$(printf '%29s' '')Screen Plot Routine" || fail "row 7 should hold the title ($at)"
  rowIs 11 "$stars" || fail "row 11 should be 80 asterisks ($at)"
  tm send-keys -t "$session" -l nosuch.dat
  expectLine nosuch.dat 51
  tm send-keys -t "$session" Enter
  waitFor "the report ($at)" rowIs 20 "File not found in module KAVRIN   at address 0000:0000"
  waitFor "the key wait ($at)" rowIs 22 "Hit any key to return to system"
  rowIs 18 "$prompt nosuch.dat" || fail "row 18 should keep the name ($at)"
  tm kill-session -t "$session"

  # --- the plot in symbols --------------------------------------------------
  startProgram "$columns" "$rows" "$lang"
  waitFor "the prompt ($at)" lineIs "" 41
  tm send-keys -t "$session" -l resp.dat
  tm send-keys -t "$session" Enter
  waitFor "the picture ($at)" paneHas "Press Q/ q to exit"
  sleep 0.3
  screen=$(pane)
  has() { grep -qE -- "$1" <<<"$screen" || fail "no row matches '$1' ($at)"; }
  has 'Amplitude \(Solid\) & Phase \(Dashed\) vs Frequency'
  has '(^| )10 .*Frequency .* 10000( |$)'
  has '(^| )0 .* \+180( |$)'
  has '(^| )-40 .* -180( |$)'
  has 'Press Q/ q to exit'
  # The whole scale that fits, centred: the screen's columns 3 and 77.
  scale=$((columns / 80 < rows / 25 ? columns / 80 : rows / 25))
  ((scale >= 1)) || scale=1
  left=$(((columns - 80 * scale) / 2))
  inCell=$(((scale - 1) / 2))
  amplitude=$(columnOf $((left + 2 * scale + inCell)))
  phase=$(columnOf $((left + 76 * scale + inCell)))
  [[ "$amplitude" == *MAGNITUDE*dB.* ]] || fail "the amplitude caption should read down its column: '$amplitude' ($at)"
  [[ "$phase" == *PHASE*\|*DEG.* ]] || fail "the phase caption should read down its column: '$phase' ($at)"
  tm send-keys -t "$session" q
  tm kill-session -t "$session"
  echo "$at: prompt, report and captions as text"
done
echo "terminal sizes in tmux: all checks passed"
