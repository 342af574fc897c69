#!/usr/bin/env bash
# Job control in a real terminal: the program runs as a foreground job of an
# interactive shell in a tmux pane (a private tmux server, killed at the
# end). A stop (kill -TSTP to the job, Ctrl+Z) gives the terminal back as
# the shell had it; `fg` takes it again and draws the screen as it stood,
# at the prompt with the typed text and in the picture; the same, round
# after round, where a shell in the job waits for the program. Also: a group
# no shell can continue ignores Ctrl+Z and SIGTSTP, and TERM unset runs.
#   terminal_suspend.sh BODEPLOT_EXE [SOURCE_DIR]
set -euo pipefail

socket=bodeplot-suspend-$$
source "$(dirname "${BASH_SOURCE[0]}")/lib/pane.sh"

pictureShows() {
  ! rowIs 4 "$stars" && ! paneHas '$ ' && [[ -n "$(pane | tr -d ' \n')" ]] && [[ "$(modes)" == "1 0 0" ]]
}

# An interactive shell with job control; its screen and modes as the
# program must find them again.
screenCleared() { [[ "$(pane | tr -d ' \n')" == '$' ]]; }
tty=""
shellModes=""
shellTty=""
startShell() {  # name columns rows
  newShellSession "$1" "$2" "$3" -i
  tty=$(tm display -p -t "$session" '#{pane_tty}')
  tm send-keys -t "$session" 'clear' Enter
  waitFor "the cleared screen" screenCleared
  shellModes=$(modes)
  shellTty=$(ttyModes)
}

run=0
launch() {  # [prefix of the command, such as "env -u TERM"]
  run=$((run + 1))
  rm -f "$work/pid"
  tm send-keys -t "$session" "${1:-} bash -c 'echo \$\$ >$work/pid; exec $exe --display=terminal'" Enter
  waitFor "run $run to start" test -s "$work/pid"
  pid=$(cat "$work/pid")
}

processState() { [[ "$(awk '{print $3}' "/proc/$pid/stat")" == "$1" ]]; }
processGone() { [[ ! -e "/proc/$pid" ]]; }
stopped=0
# The job stopped: the shell says so, and the terminal is the shell's again.
expectStopped() {  # how
  stopped=$((stopped + 1))
  waitFor "the stop ($1)" paneHas 'Stopped'
  waitFor "the stopped state ($1)" processState T
  [[ "$(modes)" == "$shellModes" ]] || fail "stopped ($1): modes '$(modes)', the shell had '$shellModes'"
  [[ "$(ttyModes)" == "$shellTty" ]] || fail "stopped ($1): stty settings differ from the shell's"
  [[ "$(mouseFlag)" == 0 ]] || fail "stopped ($1): mouse reporting is still on"
  rowIs 4 "$stars" && fail "stopped ($1): the program's screen is still shown"
  return 0
}

# `fg`: the program's modes and its screen again.
programModesBack() { [[ "$(ttyModes)" == "$programTty" ]]; }
resume() {
  tm send-keys -t "$session" 'clear; fg' Enter
  within 10 programModesBack || {
    diff <(echo "$programTty" | tr ' ' '\n') <(ttyModes | tr ' ' '\n') || true
    fail "the program's modes after fg"
  }
}

# --- at the prompt: kill -TSTP, Ctrl+Z, a resize while stopped ------------
startShell main 80 25
launch
waitFor "the prompt" lineIs "" 41
programTty=$(ttyModes)
[[ "$programTty" != "$shellTty" ]] || fail "the program should set modes of its own"
tm send-keys -t "$session" -l abc
expectLine abc 44

kill -TSTP -- "-$pid"
expectStopped "kill -TSTP at the prompt"
resume
expectLine abc 44
rowIs 4 "$stars" || fail "row 4 should be drawn again after fg"
tm send-keys -t "$session" -l d
expectLine abcd 45
expectIdle "at the prompt after fg"

tm send-keys -t "$session" C-z
expectStopped "Ctrl+Z at the prompt"
tm resize-window -t "$session" -x 90 -y 30
resume
expectLine abcd 45
rowIs 7 "$(printf '%29s' '')Screen Plot Routine" || fail "row 7 should be drawn again after a resize while stopped"
tm resize-window -t "$session" -x 80 -y 25

# --- in the picture ---------------------------------------------------------
tm send-keys -t "$session" BSpace BSpace BSpace BSpace
tm send-keys -t "$session" -l resp.dat
tm send-keys -t "$session" Enter
waitFor "the picture" pictureShows
# Drawn in full once two looks a moment apart agree.
pictureSettled() { local first; first=$(pane); sleep 0.2; [[ "$(pane)" == "$first" ]] && pictureShows; }
waitFor "the whole picture" pictureSettled
picture=$(pane)
samePicture() { [[ "$(pane)" == "$picture" ]]; }
waitFor "mouse reporting with the picture" mouseReporting
kill -TSTP -- "-$pid"
expectStopped "kill -TSTP in the picture"
resume
waitFor "the picture after fg" pictureShows
waitFor "the same picture drawn again" samePicture
waitFor "mouse reporting again after fg" mouseReporting
expectIdle "with the picture after fg"
tm send-keys -t "$session" C-z
expectStopped "Ctrl+Z in the picture"
resume
waitFor "the picture after fg" pictureShows
tm send-keys -t "$session" q
waitFor "the shell after q" paneHas '$ '
tm send-keys -t "$session" "echo status-$run=\$?" Enter
waitFor "the status of run $run" paneHas "status-$run=0"
[[ "$(modes)" == "$shellModes" ]] || fail "after the end: modes '$(modes)', the shell had '$shellModes'"

# --- TERM unset -------------------------------------------------------------
tm send-keys -t "$session" clear Enter
launch "env -u TERM"
waitFor "the prompt with TERM unset" lineIs "" 41
rowIs 4 "$stars" || fail "TERM unset: row 4 should be 80 asterisks"
tm send-keys -t "$session" -l resp.dat
tm send-keys -t "$session" Enter
waitFor "the picture with TERM unset" pictureShows
tm send-keys -t "$session" q
waitFor "the shell after q" paneHas '$ '
tm send-keys -t "$session" "echo status-$run=\$?" Enter
waitFor "the status of run $run" paneHas "status-$run=0"
tm kill-session -t "$session"

# --- a shell in the job that waits for the program ---------------------------
# `sh -c '...; :'` stays to wait for the program, and a stop sent to the job
# stops it at once: the interactive shell then takes the terminal while the
# program may still be giving it back. Every round (SIGTSTP to the job's
# group, every third Ctrl+Z) the program must stop with the terminal given
# back (modes and screen the shell's; the modes are left alone where the
# shell has set its own already) and come back on `fg` with its screen. The
# shells and the program share one processor, so the stopped shell runs
# first and the interactive shell takes the terminal before the program
# gives it back: the race every time there is one. (So the shell's
# "Stopped" line is not checked: written while the program's screen still
# shows, it goes with that screen.)
wrappedRounds=12
shellRunner="taskset -c $(taskset -pc $$ | sed -E 's/.*: *//; s/[-,].*//')"
startShell wrapped 80 25
shellRunner=""
rm -f "$work/pid"
tm send-keys -t "$session" "sh -c 'echo \$\$ >$work/pid; $exe --display=terminal; :'" Enter
waitFor "the wrapped program's prompt" lineIs "" 41
shellPid=$(cat "$work/pid")
pid=$(tr -d ' ' <"/proc/$shellPid/task/$shellPid/children")
[[ -n "$pid" ]] || fail "no program under the wrapping shell"
programTty=$(ttyModes)
jobStopped() { processState T && [[ "$(awk '{print $3}' "/proc/$shellPid/stat")" == T ]]; }
for ((round = 1; round <= wrappedRounds; round++)); do
  tm send-keys -t "$session" -l x
  expectLine x 42
  # SIGTSTP to the job's group, and every third round Ctrl+Z.
  if ((round % 3 == 0)); then tm send-keys -t "$session" C-z; else kill -TSTP -- "-$shellPid"; fi
  waitFor "the wrapped job to stop (round $round)" jobStopped
  waitFor "the shell's modes (round $round)" test "$(modes)" == "$shellModes"
  waitFor "the shell's stty settings (round $round)" test "$(ttyModes)" == "$shellTty"
  resume
  waitFor "the prompt again after fg (round $round)" lineIs x 42
  rowIs 4 "$stars" || fail "round $round: row 4 should be drawn again after fg"
  tm send-keys -t "$session" BSpace
  expectLine "" 41
  stopped=$((stopped + 1))
done
tm send-keys -t "$session" C-c
waitFor "the key wait" paneHas "Hit any key to return to system"
# The key wait drops keys typed before it starts: a key until the end.
keyUntilGone() { processGone || { tm send-keys -t "$session" C-u; sleep 0.2; processGone; }; }
waitFor "the end of the wrapped run" keyUntilGone
tm kill-session -t "$session"

# --- no shell to continue the program: Ctrl+Z and SIGTSTP are ignored -------
# The pane's own process group, whose parent (the tmux server) is in another
# session, is orphaned.
session=orphan
tm new-session -d -s "$session" -x 80 -y 25 -c "$work" \
  "echo \$\$ >$work/pid; exec env TERM=screen $exe --display=terminal"
waitFor "the orphan's prompt" lineIs "" 41
pid=$(cat "$work/pid")
tm send-keys -t "$session" -l ab
expectLine ab 43
tm send-keys -t "$session" C-z
kill -TSTP "$pid"
sleep 0.5
processState S || processState R || fail "an orphaned group should not stop"
[[ "$(modes)" == "1 1 0" ]] || fail "an orphaned group should keep the program's screen (modes $(modes))"
tm send-keys -t "$session" -l c
expectLine abc 44
tm kill-session -t "$session"

echo "job control in tmux: all checks passed ($stopped stops)"
