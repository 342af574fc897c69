#!/usr/bin/env bash
# The ways a terminal run fails: a terminal that hangs up under a program
# that ignores SIGHUP, writes to the terminal failing with EIO (injected
# with a preload, as no terminal fails on cue), the screen written to a full
# disk, and a display module that is not there. Each ends the run with a
# message and status 1 instead of hanging or reporting success.
#   terminal_failures.sh BODEPLOT_EXE [SOURCE_DIR [BINARY_DIR]]
set -euo pipefail

socket=bodeplot-failures-$$
source "$(dirname "${BASH_SOURCE[0]}")/lib/pane.sh"

failWrites=${3:-$(dirname "$exe")}/tests/bodeplot_fail_writes.so
[[ -f "$failWrites" ]] || { echo "the write failure preload is not built: $failWrites"; exit 1; }

# One run of the program as a tmux pane of its own; its standard error and
# status go to $work/NAME.err and $work/NAME.status.
runInPane() {  # name command-prefix
  session=$1
  tm new-session -d -s "$session" -x 80 -y 25 -c "$work" \
    "$2 env TERM=screen $exe --display=terminal 2>$work/$1.err; echo \$? >$work/$1.status"
  waitFor "the prompt ($1)" lineIs "" 41
}

expectFailure() {  # name message
  waitFor "the end ($1)" test -s "$work/$1.status"
  [[ "$(cat "$work/$1.status")" == 1 ]] || fail "$1: status $(cat "$work/$1.status"), not 1"
  [[ -z "$2" ]] || grep -qxF "bodeplot: $2" "$work/$1.err" || fail "$1: message '$(cat "$work/$1.err")'"
}

# --- the terminal hangs up, SIGHUP ignored -----------------------------------
runInPane hangup "trap '' HUP;"
tm kill-session -t hangup
session=""
# Its standard error was the terminal: no message to see.
expectFailure hangup ""

# --- writes to the terminal fail with EIO ------------------------------------
runInPane eio "BODEPLOT_TEST_FAIL_WRITES=$work/fail-now LD_PRELOAD=$failWrites"
touch "$work/fail-now"
tm send-keys -t eio -l a
expectFailure eio "cannot write to the terminal: Input/output error"
tm kill-session -t eio 2>/dev/null || true
session=""

# --- the screen written to a full disk ---------------------------------------
status=0
printf 'nosuch.dat\n' | "$exe" --display=terminal >/dev/full 2>"$work/full.err" || status=$?
echo "$status" >"$work/full.status"
expectFailure full "cannot write the screen: No space left on device"

# --- no display module beside the executable ---------------------------------
mkdir "$work/alone"
cp "$exe" "$work/alone/bodeplot"
status=0
"$work/alone/bodeplot" --display=terminal </dev/null >/dev/null 2>"$work/alone.err" || status=$?
echo "$status" >"$work/alone.status"
expectFailure alone ""
grep -qF "bodeplot: the terminal display cannot be loaded: " "$work/alone.err" ||
  fail "no module: message '$(cat "$work/alone.err")'"

echo "terminal failures: all checks passed"
