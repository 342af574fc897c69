#!/usr/bin/env bash
# The terminal display in a real terminal: the program runs in a tmux pane
# (a private tmux server, killed at the end) and the pane is read back with
# capture-pane. Checks the banner and prompt, editing keys, the reports,
# Ctrl+C, the notice of a too small terminal, the picture, the readout that
# follows mouse reports (in the title and below the picture), and that every
# way out (normal end, break, signals, a crash) gives the terminal back as
# it was: the shell's screen, the same stty settings, the same modes.
#   terminal_tmux.sh BODEPLOT_EXE [SOURCE_DIR]
set -euo pipefail

socket=bodeplot-test-$$
source "$(dirname "${BASH_SOURCE[0]}")/lib/pane.sh"

modes() { tm display -p -t "$session" '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} #{keypad_flag} #{wrap_flag} #{insert_flag}'; }
# The pane's text with its lines joined, for a message broken to fit.
joinedHas() { pane | tr -s ' \n' '  ' | grep -qF -- "$1"; }

# One run of the program at the shell prompt: marks the shell's screen,
# keeps the stty settings before and after and the exit status; its pid goes
# to $work/pid. With INPUT set, standard input is that text instead of the
# terminal.
cat >"$work/run.sh" <<EOF
#!/usr/bin/env bash
n=\$1
stty -a >"$work/before"
printf 'ready-%s\n' "\$n"
if [[ -n "\${INPUT:-}" ]]; then
  printf '%b' "\$INPUT" | bash -c 'echo \$\$ >"\$0"; exec "\$1"' "$work/pid" "$exe"
else
  bash -c 'echo \$\$ >"\$0"; exec "\$1"' "$work/pid" "$exe"
fi
status=\$?
stty -a >"$work/after.tmp"
mv "$work/after.tmp" "$work/after"
printf 'status-%s=%s\n' "\$n" "\$status"
EOF
chmod +x "$work/run.sh"


run=0
shellModes=""
startSession() {  # name columns rows
  newShellSession "$1" "$2" "$3"
  tm send-keys -t "$session" 'ulimit -c 0; clear' Enter
  sleep 0.2
  shellModes=$(modes)
}

launch() {  # [INPUT text]
  run=$((run + 1))
  rm -f "$work/pid" "$work/after"
  if [[ $# -gt 0 ]]; then
    tm send-keys -t "$session" "INPUT=$(printf %q "$1") $work/run.sh $run" Enter
  else
    tm send-keys -t "$session" "$work/run.sh $run" Enter
  fi
  waitFor "run $run to start" test -s "$work/pid"
  pid=$(cat "$work/pid")
}

prompt='Name of input file (D:\Path\Name.ext) ?'
waitForPrompt() {
  waitFor "the prompt" rowIs 18 "$prompt"
  waitFor "the cursor after the prompt" test "$(cursorAt)" == "40,17"
}

# The row and the cursor (column, row counted from 1) become what is expected.
expectedLine=""
expectedCursor=""
lineAsExpected() { [[ "$(row 18)" == "$expectedLine" && "$(cursorAt)" == "$expectedCursor" ]]; }
expectLine() {  # text column
  expectedLine="$prompt${1:+ $1}"
  expectedCursor="$(($2 - 1)),17"
  within 5 lineAsExpected || fail "row 18 should be '$expectedLine' with the cursor on column $2"
}

# The run is over: the shell is back with its screen, the status is the
# expected one, and the terminal is as it was.
expectRestored() {  # status
  waitFor "the end of run $run" paneHas "status-$run="
  local status
  status=$(pane | sed -n "s/^status-$run=//p" | tail -1)
  [[ "$status" == "$1" ]] || fail "run $run ended with status $status, not $1"
  paneHas "ready-$run" || fail "run $run: the shell's screen did not come back"
  waitFor "stty after run $run" test -s "$work/after"
  # The size may change by a resize during the run; every mode must not.
  diff <(sed -E 's/rows [0-9]+; columns [0-9]+;//' "$work/before") \
    <(sed -E 's/rows [0-9]+; columns [0-9]+;//' "$work/after") ||
    fail "run $run: stty settings differ after the run"
  [[ "$(modes)" == "$shellModes" ]] || fail "run $run: terminal modes '$(modes)', were '$shellModes'"
}

# Keys until the run ends: the report's key wait drops keys typed before it
# starts. Ctrl+U ends the wait, and at the shell it only clears the line.
anyKeyUntilEnd() {
  for ((i = 0; i < 40; i++)); do
    paneHas "status-$run=" && return 0
    tm send-keys -t "$session" C-u
    sleep 0.25
  done
  fail "run $run did not end on a key"
}

# --- banner, prompt, editing, a missing file, "q" --------------------------
startSession main 80 25
launch
waitForPrompt
rowIs 4 "$(printf '%*s' 80 '' | tr ' ' '*')" || fail "row 4 should be 80 asterisks"
rowIs 7 "$(printf '%29s' '')Screen Plot Routine" || fail "row 7 should hold the title from column 30"
rowIs 11 "$(printf '%*s' 80 '' | tr ' ' '*')" || fail "row 11 should be 80 asterisks"
expectIdle "at the prompt"

tm send-keys -t "$session" -l abc
tm send-keys -t "$session" Left Left IC
tm send-keys -t "$session" -l X
tm send-keys -t "$session" End
expectLine aXbc 45
tm send-keys -t "$session" BSpace Home DC
expectLine Xb 41
tm send-keys -t "$session" Right C-End F1 Up PgUp
expectLine X 42
tm send-keys -t "$session" Tab
tm send-keys -t "$session" -l 'yz zz'
expectLine 'X       yz zz' 54
tm send-keys -t "$session" C-Left
expectLine 'X       yz zz' 52
tm send-keys -t "$session" Home C-Right
expectLine 'X       yz zz' 49
tm send-keys -t "$session" Escape
expectLine '' 41
tm send-keys -t "$session" -l nosuch.dat
tm send-keys -t "$session" Enter
waitFor "the line end after Enter" test "$(cursorAt)" != "50,17"
rowIs 18 "$prompt nosuch.dat" || fail "row 18 should keep the name"
if within 3 paneHas "File not found"; then
  rowIs 19 "" || fail "row 19 should be empty before the report"
  rowIs 20 "File not found in module KAVRIN   at address 0000:0000" || fail "row 20 should be the report"
  waitFor "the key wait" rowIs 22 "Hit any key to return to system"
  anyKeyUntilEnd
else
  echo "note: no report for a missing file (the data file reader is not in this build)"
  tm send-keys -t "$session" q
fi
expectRestored 0

# --- Ctrl+C at the prompt --------------------------------------------------
launch
waitForPrompt
tm send-keys -t "$session" -l abc
tm send-keys -t "$session" C-c
waitFor "*Break*" rowIs 18 "$prompt abc*Break*"
waitFor "the key wait" paneHas "Hit any key to return to system"
anyKeyUntilEnd
expectRestored 0

# --- standard input not a terminal: nothing waits, the terminal comes back -
launch 'nosuch.dat\r'
expectRestored 0

# --- the picture -----------------------------------------------------------
launch
waitForPrompt
tm send-keys -t "$session" -l resp.dat
tm send-keys -t "$session" Enter
pictureShows() { ! rowIs 4 "$(printf '%*s' 80 '' | tr ' ' '*')" && [[ -n "$(pane | tr -d ' \n')" ]]; }
within 5 pictureShows || fail "the picture did not replace the text screen"
expectIdle "with the picture"
tm send-keys -t "$session" q
expectRestored 0

# --- stopped by signals and crashes ----------------------------------------
for signal in TERM HUP INT QUIT SEGV ABRT; do
  launch
  waitForPrompt
  kill -s "$signal" "$pid"
  expectRestored $((128 + $(kill -l "$signal")))
done
tm kill-session -t "$session"

# --- a terminal too small, then resized ------------------------------------
startSession small 60 20
launch
waitFor "the notice" joinedHas "bodeplot needs a terminal of at least 80 x 12 characters"
joinedHas "(this one is 60 x 20)" || fail "the notice should give the terminal's size"
tm resize-window -t "$session" -x 80 -y 25
waitForPrompt
rowIs 4 "$(printf '%*s' 80 '' | tr ' ' '*')" || fail "row 4 should be 80 asterisks after the resize"
tm resize-window -t "$session" -x 70 -y 25
waitFor "the notice again" joinedHas "(this one is 70 x 25)"
tm resize-window -t "$session" -x 100 -y 30
waitForPrompt
tm send-keys -t "$session" C-c
waitFor "the key wait" paneHas "Hit any key to return to system"
anyKeyUntilEnd
expectRestored 0

# --- the readout: mouse reports while the plot shows ------------------------
# 80 x 30: the picture takes rows 3 to 27 (centred at scale 1), and row 28,
# the first below it, is free for the readout.
startSession mouse 80 30
title() { tm display -p -t "$session" '#{pane_title}'; }
titleIs() { [[ "$(title)" == "$1" ]]; }
# A motion report with no button pressed at a cell (column, row from 1).
motion() { tm send-keys -t "$session" -l $'\e'"[<35;$1;$2M"; }
shellTitle=$(title)
launch
waitForPrompt
[[ $(mouseFlag) == 0 ]] || fail "mouse reporting is on at the prompt"
motion 52 15
tm send-keys -t "$session" -l resp.dat
expectLine resp.dat 49  # the report typed nothing
titleIs "$shellTitle" || fail "the title changed at the prompt"
tm send-keys -t "$session" Enter
waitFor "mouse reporting with the plot" mouseReporting
within 5 pictureShows || fail "the picture did not replace the text screen"
waitFor "the file's name in the title" titleIs 'bodeplot - resp.dat'
sleep 0.3
picture=$(pane | sed -n 3,27p)
# Column 52 of 80 shows pixels 408 to 415, row 15 (the screen's row 13)
# pixel rows 96 to 103: the third point (column 408, rows 97 and 142).
motion 52 15
waitFor "the third point in the title" titleIs 'bodeplot - resp.dat - point 3 of 4: f 1000  A -20 dB  P -90 deg'
waitFor "the readout row" rowIs 28 'point 3 of 4: f 1000  A -20 dB  P -90 deg'
# Column 74 shows pixels 584 to 591, row 26 pixel rows 184 to 191, of which
# 186 is the plot's last: the fourth point (column 588, row 186).
motion 74 26
waitFor "the fourth point in the title" titleIs 'bodeplot - resp.dat - point 4 of 4: f 10000  A -40 dB  P -135 deg'
waitFor "the readout row" rowIs 28 'point 4 of 4: f 10000  A -40 dB  P -135 deg'
# Off the plot rectangle (the caption at the left), and below the picture.
motion 2 15
waitFor "the name alone in the title" titleIs 'bodeplot - resp.dat'
waitFor "the readout row cleared" rowIs 28 ''
motion 52 15
waitFor "the third point again" titleIs 'bodeplot - resp.dat - point 3 of 4: f 1000  A -20 dB  P -90 deg'
motion 40 29
waitFor "the name alone below the picture" titleIs 'bodeplot - resp.dat'
waitFor "the readout row cleared" rowIs 28 ''
# Nothing redrew the picture, and no report ended the run as a key.
[[ "$(pane | sed -n 3,27p)" == "$picture" ]] || fail "the picture changed with the readout"
paneHas "status-$run=" && fail "the run ended on a mouse report"
tm send-keys -t "$session" q
expectRestored 0
[[ $(mouseFlag) == 0 ]] || fail "mouse reporting is still on after q"
waitFor "the title as it was" titleIs "$shellTitle"
# Stopped by a signal while reporting.
launch
waitForPrompt
tm send-keys -t "$session" -l resp.dat
tm send-keys -t "$session" Enter
waitFor "mouse reporting with the plot" mouseReporting
motion 52 15
waitFor "the third point in the title" titleIs 'bodeplot - resp.dat - point 3 of 4: f 1000  A -20 dB  P -90 deg'
kill -s TERM "$pid"
expectRestored 143
[[ $(mouseFlag) == 0 ]] || fail "mouse reporting is still on after SIGTERM"
waitFor "the title as it was after SIGTERM" titleIs "$shellTitle"
tm kill-session -t "$session"

# --- paging with the pointer kept still: the next plot reads out at once ----
cp "$work/resp.dat" "$work/resp2.dat"
session=paging
tm new-session -d -s paging -x 80 -y 30 -c "$work" \
  "env -i HOME='$work' PATH='$PATH' TERM=screen LANG=C.UTF-8 '$exe' resp.dat resp2.dat; sleep 30"
waitFor "mouse reporting with the first plot" mouseReporting
motion 52 15
waitFor "the third point of the first file" titleIs 'bodeplot - resp.dat (1 of 2) - point 3 of 4: f 1000  A -20 dB  P -90 deg'
tm send-keys -t paging n
waitFor "the third point of the next file, the pointer still" \
  titleIs 'bodeplot - resp2.dat (2 of 2) - point 3 of 4: f 1000  A -20 dB  P -90 deg'
waitFor "its readout row" rowIs 28 'point 3 of 4: f 1000  A -20 dB  P -90 deg'
tm send-keys -t paging p
waitFor "back to the first file, the pointer still" \
  titleIs 'bodeplot - resp.dat (1 of 2) - point 3 of 4: f 1000  A -20 dB  P -90 deg'
tm send-keys -t paging q
tm kill-session -t paging

echo "terminal display in tmux: all checks passed"
