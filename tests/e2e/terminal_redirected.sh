#!/usr/bin/env bash
# The terminal display with standard input and output not a terminal: keys
# come from standard input byte by byte, nothing waits, its end ends the run,
# and the text screen comes out as plain text.
#   terminal_redirected.sh BODEPLOT_EXE [SOURCE_DIR]
set -euo pipefail

exe=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  [[ -f "$work/out.txt" ]] && { echo "--- output:"; cat -n "$work/out.txt"; }
  exit 1
}

# Runs the program on the given input (printf %b escapes); its output goes
# to out.txt. A run that waited for a key would hang: the timeout catches it.
runWith() {
  local status=0
  printf '%b' "$1" | timeout 20 "$exe" >"$work/out.txt" 2>"$work/err.txt" || status=$?
  [[ $status -eq 0 ]] || fail "input '$1': exit status $status ($(cat "$work/err.txt"))"
  [[ ! -s "$work/err.txt" ]] || fail "input '$1': wrote to standard error: $(cat "$work/err.txt")"
  ! grep -q $'\x1b' "$work/out.txt" || fail "input '$1': escape sequences in the plain output"
}
row() { sed -n "${1}p" "$work/out.txt"; }
expectRow() {  # row text
  [[ "$(row "$1")" == "$2" ]] || fail "row $1 should be '$2', is '$(row "$1")'"
}

prompt='Name of input file (D:\Path\Name.ext) ?'
stars=$(printf '%*s' 80 '' | tr ' ' '*')

# The end of input at the prompt ends the run: banner and prompt as text,
# trailing blanks and the empty rows after the prompt dropped.
runWith ''
expectRow 4 "$stars"
expectRow 7 "$(printf '%29s' '')Screen Plot Routine"
expectRow 11 "$stars"
expectRow 18 "$prompt"
[[ $(wc -l <"$work/out.txt") -eq 18 ]] || fail "the output should end with the prompt's row"

# A carriage return and a line feed are one Enter, as a line feed alone is:
# the second entry is "c", not an empty line.
for ending in '\r\n' '\n' '\r'; do
  runWith "a,b${ending}c${ending}"
  expectRow 18 "$prompt a,b"
  expectRow 19 ""
  expectRow 20 "Redo from start"
  expectRow 21 "$prompt c"
done

# A missing file: the report does not wait for a key when nothing can be
# typed. (Without the data file reader the run ends at the end of input.)
runWith 'nosuch.dat\r\n'
expectRow 18 "$prompt nosuch.dat"
if grep -q "File not found" "$work/out.txt"; then
  expectRow 19 ""
  expectRow 20 "File not found in module KAVRIN   at address 0000:0000"
  ! grep -q "Hit any key" "$work/out.txt" || fail "a redirected run's report must not wait for a key"
fi

# Ctrl+C in the input is the break key at the prompt.
runWith 'abc\003'
expectRow 18 "$prompt abc*Break*"
! grep -q "Hit any key" "$work/out.txt" || fail "a redirected run's break must not wait for a key"

echo "redirected terminal display: all checks passed"
