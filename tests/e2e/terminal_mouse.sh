#!/usr/bin/env bash
# The readout in a real terminal (a private tmux server): mouse reporting is
# off at the prompt and on while the plot shows; SGR motion reports written
# to the pane put the point under the pointer in the pane's title and on the
# row below the picture, and never reach the line editor or the key loop;
# the picture stays as it was; after "q" reporting is off and the title is
# the shell's again.
#   terminal_mouse.sh BODEPLOT_EXE [SOURCE_DIR]
set -euo pipefail

exe=$(realpath "$1")
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

work=$(mktemp -d)
socket=bodeplot-mouse-$$
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tm kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

pane() { tm capture-pane -p -t mouse; }
row() { pane | sed -n "${1}p"; }
flag() { tm display -p -t mouse '#{mouse_any_flag}'; }
title() { tm display -p -t mouse '#{pane_title}'; }
fail() {
  echo "FAIL: $*"
  echo "--- pane (title '$(title)', mouse_any_flag $(flag)):"
  pane | cat -n
  exit 1
}
waitFor() {  # what command...
  local what=$1
  shift
  for ((i = 0; i < 200; i++)); do
    "$@" && return 0
    sleep 0.05
  done
  fail "timed out waiting for $what"
}
is() { [[ "$($1)" == "$2" ]]; }
rowIs() { [[ "$(row "$1")" == "$2" ]]; }
paneHas() { pane | grep -qF -- "$1"; }
# A motion report with no button pressed at a cell (column, row from 1).
motion() { tm send-keys -t mouse -l $'\e'"[<35;$1;$2M"; }

printf -- '-4\r\n10, 0, -5\r\n100, -3, -45\r\n1000, -20, -90\r\n10000 -40 -135\r\n' >"$work/resp.dat"

# 80 x 30: the picture takes rows 1 to 25 (16 to 10 in cells of 1 to 2),
# row 26 is free for the readout.
tm new-session -d -s mouse -x 80 -y 30 -c "$work" \
  "env -i HOME='$work' PATH='$PATH' TERM=screen LANG=C.UTF-8 bash --norc --noprofile"
waitFor "the shell" paneHas 'bash'
tm send-keys -t mouse "printf '\\e]2;the shell\\e\\\\'; clear; $exe; echo status=\$?" Enter

prompt='Name of input file (D:\Path\Name.ext) ?'
waitFor "the prompt" rowIs 18 "$prompt"
is flag 0 || fail "mouse reporting is on at the prompt"
# A report at the prompt types nothing.
motion 52 13
tm send-keys -t mouse -l resp.dat
waitFor "the name typed" rowIs 18 "$prompt resp.dat"
is title 'the shell' || fail "the title changed at the prompt"
tm send-keys -t mouse Enter

waitFor "mouse reporting with the plot" is flag 1
sleep 0.3
pane | sed -n 1,25p >"$work/picture"
grep -q '[^ ]' "$work/picture" || fail "no picture"

# Column 52 of 80 covers pixels 408 to 415, row 13 of 25 pixel rows 96 to
# 103: the third point (column 408, rows 97 and 142).
motion 52 13
waitFor "the third point in the title" is title 'bodeplot - point 3 of 4: f 1000  A -20 dB  P -90 deg'
waitFor "the readout row" rowIs 26 'point 3 of 4: f 1000  A -20 dB  P -90 deg'
# Column 74 covers pixels 584 to 591, row 24 pixel rows 184 to 191, of
# which 186 is the plot's last: the fourth point (column 588, row 186).
motion 74 24
waitFor "the fourth point in the title" is title 'bodeplot - point 4 of 4: f 10000  A -40 dB  P -135 deg'
waitFor "the readout row" rowIs 26 'point 4 of 4: f 10000  A -40 dB  P -135 deg'
# Off the plot rectangle (the caption at the left), and below the picture.
motion 2 13
waitFor "the name alone in the title" is title 'bodeplot'
waitFor "the readout row cleared" rowIs 26 ''
motion 52 13
waitFor "the third point again" is title 'bodeplot - point 3 of 4: f 1000  A -20 dB  P -90 deg'
motion 40 28
waitFor "the name alone below the picture" is title 'bodeplot'
waitFor "the readout row cleared" rowIs 26 ''

# Neither the reports nor anything else redrew the picture, and no report
# ended the run as a key.
diff <(pane | sed -n 1,25p) "$work/picture" >/dev/null || fail "the picture changed"
paneHas 'status=' && fail "the run ended on a mouse report"

tm send-keys -t mouse q
waitFor "the end of the run" paneHas 'status=0'
is flag 0 || fail "mouse reporting is still on after q"
waitFor "the shell's title back" is title 'the shell'
echo "terminal_mouse: the readout followed the reports; reporting off at the prompt and after q"
