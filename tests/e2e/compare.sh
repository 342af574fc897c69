#!/usr/bin/env bash
# Measurements compared from outside: a golden unit against a batch
# (--minus with -o DIR, --info=json and --csv), each difference plotted as
# the file of its points is, the overlay (--compare) in an export, paging
# with the reference kept, the terminal's title, and every report and
# status of the two options.
#   compare.sh BODEPLOT_EXE [SOURCE_DIR]
set -euo pipefail

exe=$(realpath "$1")
command -v python3 >/dev/null || { echo "python3 is not installed"; exit 1; }
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

work=$(mktemp -d)
socket=bodeplot-compare-$$
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tm kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
cd "$work"
mkdir units

# The golden unit and the units on its frequencies, so that each difference
# is exact: a the same, b off by a bump of 4 dB and 10 deg at 1000, c
# measured elsewhere, d cut short.
printf -- '-5\r\n10,0,-5\r\n100,-1,-20\r\n1000,-6,-60\r\n10000,-20,-90\r\n100000,-40,-100\r\n' >golden.dat
cp golden.dat units/a.dat
printf -- '-5\r\n10,0,-5\r\n100,0,-15\r\n1000,-2,-50\r\n10000,-20,-90\r\n100000,-40,-100\r\n' >units/b.dat
printf -- '-2\r\n1,0,0\r\n2,0,0\r\n' >units/c.dat
printf -- '-5\r\n10,0,-5\r\n' >units/d.dat
# b minus golden as a file of its own.
printf -- '-5\r\n10,0,0\r\n100,1,5\r\n1000,4,10\r\n10000,0,0\r\n100000,0,0\r\n' >b-minus-golden.dat
reports="bodeplot: units/c.dat: fewer than 2 points within golden.dat's frequencies
bodeplot: units/d.dat: Input past end of file"

# -- the batch: one difference plot per unit ---------------------------------------
mkdir diffs
status=0
"$exe" -o diffs/ --minus=golden.dat units/ 2>stderr.txt || status=$?
[[ $status == 1 ]] || fail "-o diffs/ --minus: status $status, expected 1 for the two units that fail"
[[ "$(cat stderr.txt)" == "$reports" ]] || fail "-o diffs/ --minus reported: $(cat stderr.txt)"
[[ "$(ls diffs)" == "$(printf 'a.png\nb.png')" ]] || fail "diffs/ holds: $(ls diffs)"
"$exe" -o b-expected.png b-minus-golden.dat
cmp -s diffs/b.png b-expected.png || fail "b's difference is not the plot of its points"
pngcheck -q diffs/a.png >/dev/null || fail "a's difference (identical units) is no picture"

# -- the figures of deviation ---------------------------------------------------------
status=0
"$exe" --info=json --minus=golden.dat units/ >info.jsonl 2>stderr.txt || status=$?
[[ $status == 1 ]] || fail "--info=json --minus: status $status"
[[ "$(cat stderr.txt)" == "$reports" ]] || fail "--info=json --minus reported: $(cat stderr.txt)"
python3 - info.jsonl <<'EOF' || fail "the deviation figures are not as expected"
import json, math, sys

a, b = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
assert a["file"] == "units/a.dat" and b["file"] == "units/b.dat", (a["file"], b["file"])
assert a["points"] == 5 and a["axis"] == "log"
assert a["deviation"]["minus"] == "golden.dat"
assert a["deviation"]["peak"] == {"amplitude": 0, "frequency": 10, "point": 1}, a["deviation"]
assert all(c["frequencies"] == [] for c in a["deviation"]["crossings"])
d = b["deviation"]
assert d["peak"] == {"amplitude": 4, "frequency": 1000, "point": 3}, d
assert d["phase_peak"] == {"phase": 10, "frequency": 1000, "point": 3}, d
# The figures' own rule: linear in log10 f between the points.
def at(f1, f2, a1, a2, level):
    x = math.log10(f1) + (level - a1) / (a2 - a1) * (math.log10(f2) - math.log10(f1))
    return 10 ** x
# +1 dB: the curve reaches 1 at 100 and goes on above it, so it passes there.
expected = {1: [100, at(1000, 10000, 4, 0, 1)], -1: [], 3: [at(100, 1000, 1, 4, 3), at(1000, 10000, 4, 0, 3)], -3: []}
got = {c["level"]: c["frequencies"] for c in d["crossings"]}
assert list(got) == [1, -1, 3, -3], got
for level, places in expected.items():
    assert len(got[level]) == len(places), (level, got[level])
    for g, e in zip(got[level], places):
        assert math.isclose(g, e, rel_tol=1e-12), (level, g, e)
# The figures of the difference itself, as of any file: the peak is b's bump.
assert b["peak"]["amplitude"] == 4 and b["peak"]["frequency"] == 1000
EOF
"$exe" --info --minus=golden.dat units/b.dat >info.txt
grep -qxF '  peak deviation      4 dB at 1000' info.txt || fail "--info --minus: $(cat info.txt)"
grep -qxF '  -1 dB crossed       none from 10 to 100000' info.txt || fail "--info --minus: $(cat info.txt)"

# -- CSV of a difference ------------------------------------------------------------
"$exe" --csv --minus=golden.dat units/b.dat >b.csv
[[ "$(cat b.csv)" == "$(printf 'frequency,amplitude_db,phase_deg\n10,0,0\n100,1,5\n1000,4,10\n10000,0,0\n1e+05,0,0')" ]] ||
  fail "--csv --minus: $(cat b.csv)"

# -- REF from standard input ----------------------------------------------------------
"$exe" -o b-stdin.png --minus=- units/b.dat <golden.dat || fail "--minus=-: status $?"
cmp -s b-stdin.png b-expected.png || fail "--minus=- is not the difference to what standard input held"

# -- the overlay ----------------------------------------------------------------------------
"$exe" -o plain.png units/b.dat
"$exe" -o over.png --compare=golden.dat units/b.dat || fail "--compare: status $?"
cmp -s plain.png over.png && fail "--compare drew nothing over the plot"

# -- paging keeps the reference --------------------------------------------------------
"$exe" --display=headless --keys='' --screenshot=one.png --compare=golden.dat units/b.dat
"$exe" --display=headless --keys='n' --screenshot=paged.png --compare=golden.dat units/a.dat units/b.dat
cmp -s one.png paged.png || fail "paging to b did not show it with the reference"
"$exe" --display=headless --keys='np' --screenshot=back.png --compare=golden.dat units/a.dat units/b.dat
"$exe" --display=headless --keys='' --screenshot=a.png --compare=golden.dat units/a.dat
cmp -s back.png a.png || fail "paging back to a did not show it with the reference"

# -- bands: the difference banded as a file, REF's points in the band ---------------
printf -- '-3\r\n100,1,5\r\n1000,4,10\r\n10000,0,0\r\n' >b-minus-golden-band.dat
printf -- '-3\r\n100,-1,-20\r\n1000,-6,-60\r\n10000,-20,-90\r\n' >golden-band.dat
printf -- '-3\r\n100,0,-15\r\n1000,-2,-50\r\n10000,-20,-90\r\n' >b-band.dat
"$exe" -o band-minus.png --band=100:10000 --minus=golden.dat units/b.dat || fail "--band --minus: status $?"
"$exe" -o band-minus-expected.png b-minus-golden-band.dat
cmp -s band-minus.png band-minus-expected.png || fail "--band --minus is not the plot of the difference's points in the band"
"$exe" -o band-compare.png --band=100:10000 --compare=golden.dat units/b.dat || fail "--band --compare: status $?"
"$exe" -o band-compare-expected.png --compare=golden-band.dat b-band.dat
cmp -s band-compare.png band-compare-expected.png || fail "--band --compare is not the overlay of the points in the band"
"$exe" --display=headless --keys='' --screenshot=band-shown.png --band=100:10000 --compare=golden.dat units/b.dat
"$exe" --display=headless --keys='' --screenshot=band-expected.png --compare=golden-band.dat b-band.dat
cmp -s band-shown.png band-expected.png || fail "a display's band does not take REF's points in it"
"$exe" --display=headless --keys='\{Whole}' --screenshot=whole.png --band=100:10000 --compare=golden.dat units/b.dat
cmp -s whole.png one.png || fail "back to the whole file, REF is not whole again"

# -- the terminal's title ----------------------------------------------------------------
tm new-session -d -s compare -x 80 -y 25 \
  "'$exe' --display=terminal --compare=golden.dat units/a.dat units/b.dat; echo \$? >'$work/status'; sleep 3600"
title() { tm display -p -t compare '#{pane_title}'; }
waitTitle() {
  for ((i = 0; i < 200; i++)); do
    [[ "$(title)" == "$1" ]] && return 0
    sleep 0.05
  done
  fail "the title is '$(title)', expected '$1'"
}
waitTitle 'bodeplot - a.dat vs golden.dat (1 of 2)'
tm send-keys -t compare n
waitTitle 'bodeplot - b.dat vs golden.dat (2 of 2)'
tm send-keys -t compare q
for ((i = 0; i < 200; i++)); do [[ -s status ]] && break; sleep 0.05; done
[[ "$(cat status 2>/dev/null)" == 0 ]] || fail "the terminal run ended with status '$(cat status 2>/dev/null)'"

# -- reports and statuses ----------------------------------------------------------------
usage() {  # expected-message arguments...
  local expected=$1
  shift
  local status=0
  "$exe" "$@" >out.txt 2>err.txt || status=$?
  [[ $status == 2 ]] || fail "$*: status $status, expected 2"
  [[ "$(head -n 1 err.txt)" == "bodeplot: $expected" ]] || fail "$*: $(head -n 1 err.txt)"
  [[ ! -s out.txt ]] || fail "$*: wrote to standard output"
}
usage "--compare and --minus do not go together" --compare=golden.dat --minus=golden.dat units/a.dat
usage "--compare and --minus do not go together" -o x.png --minus=golden.dat --compare=golden.dat units/a.dat
usage "--compare draws REF on the plot: it goes with pictures, not with --info or --csv" --info --compare=golden.dat units/a.dat
usage "--compare draws REF on the plot: it goes with pictures, not with --info or --csv" --csv --compare=golden.dat units/a.dat
usage "--compare draws REF on the plot: it goes with pictures, not with CSV" -o x.csv --compare=golden.dat units/a.dat
usage "--minus needs a REF file" --minus= units/a.dat
usage "option '--compare' needs a REF file" units/a.dat --compare
usage "standard input (-) can be read only once" --minus=- -
# A REF that cannot be read: told once, status 2, nothing run or written.
mkdir none
for option in --compare --minus; do
  for run in "-o none/" "--display=headless --keys=q" "--info"; do
    [[ $option == --compare && $run == --info ]] && continue
    status=0
    # shellcheck disable=SC2086
    "$exe" $run $option=missing.dat units/ >out.txt 2>err.txt || status=$?
    [[ $status == 2 ]] || fail "$run $option=missing.dat: status $status"
    [[ "$(cat err.txt)" == "bodeplot: missing.dat: File not found" ]] || fail "$run $option=missing.dat: $(cat err.txt)"
    [[ ! -s out.txt && -z "$(ls none)" ]] || fail "$run $option=missing.dat wrote something"
  done
done
status=0
"$exe" -o none/ --minus=units/d.dat units/a.dat 2>err.txt || status=$?
[[ $status == 2 && "$(cat err.txt)" == "bodeplot: units/d.dat: Input past end of file" ]] ||
  fail "a REF cut short: status $status, $(cat err.txt)"

if ((failures > 0)); then
  echo "$failures failures"
  exit 1
fi
echo "compare: all passed"
