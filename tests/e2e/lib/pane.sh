# Shared by the terminal tests: a private tmux server (killed at the end)
# with a work directory, and the pane read back with capture-pane.
# Source after setting `socket`; the first argument of the test is the
# program.
exe=$(realpath "$1")
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

work=$(mktemp -d)
session=""
tm() { tmux -L "$socket" -f /dev/null "$@"; }
# A test with more to undo at the end defines cleanupMore.
cleanup() {
  tm kill-server 2>/dev/null || true
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
  if declare -F cleanupMore >/dev/null; then cleanupMore; fi
  rm -rf "$work"
}
trap cleanup EXIT
# A session that lives to the end, so that the server does not exit (and
# start again under the next session) each time a test's session is killed.
tm new-session -d -s keep -x 80 -y 25 "sleep 3600"

pane() { tm capture-pane -p -t "$session"; }
row() { pane | sed -n "${1}p"; }
cursorAt() { tm display -p -t "$session" '#{cursor_x},#{cursor_y}'; }
modes() { tm display -p -t "$session" '#{alternate_on} #{cursor_flag} #{wrap_flag}'; }
paneHas() { pane | grep -qF -- "$1"; }
# Whether the program in the pane asked for every mouse motion: 1 or 0.
mouseFlag() { tm display -p -t "$session" '#{mouse_any_flag}'; }
mouseReporting() { [[ $(mouseFlag) == 1 ]]; }
rowIs() { [[ "$(row "$1")" == "$2" ]]; }
# The terminal's settings without its size.
ttyModes() { stty -a -F "$tty" | sed -E 's/rows [0-9]+; columns [0-9]+;//' | tr -s ' \n' '  ' | sed -E 's/^ +| +$//g'; }

fail() {
  echo "FAIL: $*"
  if [[ -n "$session" ]]; then
    echo "--- pane $session (cursor $(cursorAt), modes $(modes)):"
    pane | cat -n
  fi
  exit 1
}

# Polls until the command succeeds; fails after about 10 s.
waitFor() {
  local what=$1
  shift
  for ((i = 0; i < 200; i++)); do
    "$@" && return 0
    sleep 0.05
  done
  fail "timed out waiting for $what"
}

# True when the command succeeds within about `seconds`.
within() {
  local seconds=$1
  shift
  for ((i = 0; i < seconds * 20; i++)); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

prompt='Name of input file (D:\Path\Name.ext) ?'
stars=$(printf '%*s' 80 '' | tr ' ' '*')
lineIs() {  # text cursor-column (from 1)
  rowIs 18 "$prompt${1:+ $1}" && [[ "$(cursorAt)" == "$(($2 - 1)),17" ]]
}
expectLine() { waitFor "row 18 '$prompt $1' with the cursor on column $2" lineIs "$1" "$2"; }

cpuTicks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Idle means asleep in poll(): a spinning key loop would use most of a CPU.
expectIdle() {  # what
  local before after
  before=$(cpuTicks "$pid")
  sleep 2
  after=$(cpuTicks "$pid")
  echo "idle CPU $1: $((after - before)) ticks in 2 s"
  ((after - before < 50)) || fail "the program is busy while waiting ($1): $((after - before)) ticks in 2 s"
}

# A shell in a new session `name` of columns x rows, in the work directory,
# with a plain environment; more arguments go to bash (-i: job control).
# `shellRunner`, when set, is a command the shell runs under (such as
# `taskset -c 0`).
shellRunner=""
newShellSession() {  # name columns rows [bash arguments...]
  session=$1
  tm new-session -d -s "$session" -x "$2" -y "$3" -c "$work" \
    "exec $shellRunner env -i HOME='$work' HISTFILE=/dev/null PATH='$PATH' TERM=screen TMUX=\"\$TMUX\" LANG=C.UTF-8 PS1='$ ' bash --norc --noprofile ${*:4}"
  waitFor "the shell in $session" paneHas '$'
}

# A response the plotter can draw, for the picture.
printf -- '-4\r\n10, 0, -5\r\n100, -3, -45\r\n1000, -20, -90\r\n10000 -40 -135\r\n' >"$work/resp.dat"
