#!/usr/bin/env bash
# Writes the headless screenshot and text dump of every example, every fuzz
# seed and a set of typed entries (errors and editing included) into OUT_DIR,
# so that two builds can be compared byte for byte:
#   scripts/snapshots.sh BODEPLOT_EXE OUT_DIR
#   diff -r OUT_A OUT_B
set -euo pipefail
exe=$(realpath "$1")
out=$(realpath -m "$2")
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

snap() {  # NAME KEYS, run from $work
  (cd "$work" && "$exe" --display=headless --keys="$2" --screenshot="$out/$1.png" --text-dump="$out/$1.txt" \
     >"$out/$1.stdout" 2>"$out/$1.stderr"; echo "status $?" >>"$out/$1.stdout")
}

for f in "$root"/examples/*.dat "$root"/tests/fuzz/seeds/*; do
  name=$(basename "$f")
  cp "$f" "$work/$name"
  snap "file-${name%.*}" "$name"'\r'
done
printf '0\r\n' >"$work/zero.dat"
printf '3\r\n1,2,3\r\n' >"$work/short.dat"
printf -- '-2\r\n0,1,2\r\n10,1,2\r\n' >"$work/logzero.dat"
printf '2\r\n1,1e39,3\r\n2,2,2\r\n' >"$work/big.dat"
printf '2\r\n5,1,3\r\n5,2,2\r\n' >"$work/span.dat"
for f in zero short logzero big span; do snap "case-$f" "$f.dat"'\r'; done
snap missing 'nosuch.dat\r'
snap badname 'a*b.dat\r'
snap redo 'a,b\r'
snap break 'abc\{Break}'
snap editing 'abcdef\{Left}\{Left}\{Ins}XY\{Home}\{Del}\{End}\b\t!\{CtrlLeft}\e'
snap quoted '"exam,ple.dat"\r'
snap prompt ''
