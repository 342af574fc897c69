#!/usr/bin/env bash
# --info, --info=json and --csv from outside: the JSON parsed back by
# Python's json module and checked field by field, the CSV read back by its
# csv module and compared with the values the reader holds, every report of
# a data file with status 1 and its "bodeplot: FILE: MESSAGE" line, the CSV
# outputs (-o FILE.csv, -o DIR --csv, standard output) written whole.
#   figures.sh BODEPLOT_EXE [SOURCE_DIR]
set -euo pipefail

exe=$(realpath "$1")
command -v python3 >/dev/null || { echo "python3 is not installed"; exit 1; }

work=$(mktemp -d)
cleanup() {
  [[ -n "${lockPid:-}" ]] && kill "$lockPid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
cd "$work"
mkdir in

# A loop with one gain crossover (0 dB at 10, phase -130: margin 50) and
# one phase crossover (-180 at 10^2.5, -30 dB: margin 30), lines ended by
# CR LF; a resonance; a linear axis.
printf -- '-3\r\n1, 20, -100\r\n100, -20, -160\r\n1000, -40, -200\r\n' >in/loop.dat
printf -- '-3\r\n100 0 -1\r\n1000 10 -90\r\n10000 0 -179\r\n' >in/resonance.dat
printf '3\r\n0,10,0\r\n1000,-10,-90\r\n2000,-30,-200\r\n' >in/linear.dat

# -- JSON, field by field ------------------------------------------------------------
"$exe" --info=json in/loop.dat in/resonance.dat in/linear.dat >info.jsonl 2>stderr.txt || fail "--info=json: status $?"
[[ ! -s stderr.txt ]] || fail "--info=json wrote to stderr: $(cat stderr.txt)"
python3 - info.jsonl <<'EOF' || fail "the JSON is not as expected"
import json, math, sys

lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
assert lines[-1] == "", "the last object ends the output with LF"
objects = [json.loads(line) for line in lines[:-1]]
assert [o["file"] for o in objects] == ["in/loop.dat", "in/resonance.dat", "in/linear.dat"], objects

def near(got, expected, what):
    assert math.isclose(got, expected, rel_tol=1e-12, abs_tol=1e-12), f"{what}: {got!r}, expected {expected!r}"

loop, resonance, linear = objects
expected_keys = ["file", "points", "axis", "frequency", "amplitude", "phase", "first_amplitude", "peak", "cutoff",
                 "gain_crossovers", "phase_crossovers", "gain_margin", "phase_margin", "delay_margin"]
for o in objects:
    assert list(o) == expected_keys, list(o)
assert loop["points"] == 3 and loop["axis"] == "log"
assert loop["frequency"] == {"low": 1, "high": 1000}
assert loop["amplitude"] == {"low": {"value": -40, "frequency": 1000, "point": 3},
                             "high": {"value": 20, "frequency": 1, "point": 1}}
assert loop["phase"] == {"low": {"value": -200, "frequency": 1000, "point": 3},
                         "high": {"value": -100, "frequency": 1, "point": 1}}
assert loop["first_amplitude"] == 20
assert loop["peak"] == {"amplitude": 20, "frequency": 1, "point": 1, "rise": 0}
assert loop["cutoff"]["level"] == 17 and loop["cutoff"]["below"] is None
near(loop["cutoff"]["above"], 10 ** 0.15, "the -3 dB point")
[g] = loop["gain_crossovers"]
near(g["frequency"], 10, "gain crossover")
near(g["phase"], -130, "phase there")
near(g["phase_margin"], 50, "phase margin")
near(g["delay_margin"], 50 / 3600, "delay margin")
[p] = loop["phase_crossovers"]
near(p["frequency"], 10 ** 2.5, "phase crossover")
assert p["phase"] == -180
near(p["amplitude"], -30, "amplitude there")
near(p["gain_margin"], 30, "gain margin")
near(loop["gain_margin"]["value"], 30, "the gain margin")
near(loop["gain_margin"]["frequency"], 10 ** 2.5, "the gain margin's frequency")
near(loop["phase_margin"]["value"], 50, "the phase margin")
near(loop["phase_margin"]["frequency"], 10, "the phase margin's frequency")
near(loop["delay_margin"]["value"], 50 / 3600, "the delay margin")

near(resonance["cutoff"]["below"], 10 ** 2.7, "below the resonance")
near(resonance["cutoff"]["above"], 10 ** 3.3, "above the resonance")
assert resonance["peak"]["rise"] == 10
assert resonance["gain_crossovers"] == [] and resonance["phase_crossovers"] == []
assert resonance["gain_margin"] is None and resonance["phase_margin"] is None and resonance["delay_margin"] is None

assert linear["axis"] == "linear"
near(linear["cutoff"]["above"], 150, "linear -3 dB")
near(linear["gain_crossovers"][0]["frequency"], 500, "linear gain crossover")
near(linear["phase_crossovers"][0]["frequency"], 1000 + 9000 / 11, "linear phase crossover")
EOF

# The text for people says what holds and what does not.
"$exe" --info in/loop.dat >info.txt || fail "--info: status $?"
grep -qx '  phase margin        50 deg at 10' info.txt || fail "--info: no phase margin in: $(cat info.txt)"
grep -qx '  gain margin         30 dB at 316.2278' info.txt || fail "--info: no gain margin in: $(cat info.txt)"
grep -qx '  -3 dB below peak    none: the peak is at the lowest frequency' info.txt || fail "--info: $(cat info.txt)"
# Several files: a blank line between them, and standard input is -.
"$exe" --info in/loop.dat - <in/resonance.dat >two.txt || fail "--info of two files: status $?"
[[ $(grep -c '^$' two.txt) -eq 1 && $(sed -n '/^$/{n;p}' two.txt) == "-" ]] || fail "two files' texts: $(cat two.txt)"

# -- CSV, read back by the csv module and compared with the values as read -------
# Reading that other parsers get wrong: a bare LF joins two items, a line
# without commas holds several, control-Z ends the file, &H and type marks,
# an empty item reads 0, text after a number is ignored.
printf '5\r\n1 2 3\r\n&H10,-0,1.5.3\r\n,12abc,1E-50\r\n7\n8,9!,1D2\r\n0.1,3.4E38,-2.5\x1a4,4,4\r\n' >in/odd.dat
expected_odd='[(1, 2, 3), (16, -0.0, 1.5), (0, 12, 0), (78, 9, 100), (0.1, 3.4e38, -2.5)]'
"$exe" --csv in/odd.dat >odd.csv || fail "--csv: status $?"
# 16383 points of random single-precision values, each written in full.
python3 - <<'EOF'
import random, struct
random.seed(29)
def single():
    while True:
        v = struct.unpack("<f", struct.pack("<I", random.getrandbits(32)))[0]
        if v == v and abs(v) != float("inf"):
            return v
with open("in/big.dat", "w", newline="") as f:
    f.write("-16383\r\n")
    for i in range(16383):
        f.write(f"{1 + i}, {single()!r}, {single()!r}\r\n")
EOF
"$exe" --csv in/big.dat >big.csv || fail "--csv of 16383 points: status $?"
python3 - odd.csv "$expected_odd" big.csv in/big.dat <<'EOF' || fail "the CSV is not the values read"
import ast, csv, struct, sys

def single(x):
    return struct.unpack("<f", struct.pack("<f", float(x)))[0]

def rows(path):
    raw = open(path, "rb").read()
    assert b"\r" not in raw, "LF line ends only"
    with open(path, newline="", encoding="ascii") as f:
        table = list(csv.reader(f))
    assert table[0] == ["frequency", "amplitude_db", "phase_deg"], table[0]
    for row in table[1:]:
        for text in row:
            # No longer than the fewest digits that read back as the same
            # single, in scientific notation (plain where that is shorter).
            v = single(text)
            digits = next(p for p in range(1, 10) if single("%.*e" % (p - 1, v)) == v)
            assert len(text) <= len("%.*e" % (digits - 1, v)), f"{text}: {digits} digits would do"
    return [tuple(single(v) for v in row) for row in table[1:]]

odd = rows(sys.argv[1])
expected = [tuple(single(v) for v in point) for point in ast.literal_eval(sys.argv[2])]
assert odd == expected, f"{odd} != {expected}"
assert str(odd[1][1]) == "-0.0", "the sign of zero is kept"

big = rows(sys.argv[3])
with open(sys.argv[4], newline="") as f:
    source = [line.split(", ") for line in f.read().split("\r\n")[1:-1]]
assert big == [tuple(single(v) for v in point) for point in source], "the 16383 points differ"
EOF

# -- the CSV's outputs: one file, a directory, standard output; whole or nothing --
mkdir out
"$exe" -o out/odd.csv in/odd.dat && cmp -s out/odd.csv odd.csv || fail "-o FILE.csv wrote other bytes"
"$exe" -o out/ODD.CSV in/odd.dat && cmp -s out/ODD.CSV odd.csv || fail "-o FILE.CSV wrote other bytes"
"$exe" --csv -o out/points.txt in/odd.dat && cmp -s out/points.txt odd.csv || fail "--csv -o FILE wrote other bytes"
"$exe" -o out/ --csv in/odd.dat in/loop.dat && cmp -s out/odd.csv odd.csv && [[ -s out/loop.csv ]] ||
  fail "-o DIR --csv did not write DIR/NAME.csv"
[[ $(stat -c %a out/loop.csv) == "$(printf '%o' $((0666 & ~0$(umask))))" ]] || fail "a new CSV file's mode"
"$exe" --csv - <in/odd.dat | cmp -s - odd.csv || fail "--csv - through a pipe wrote other bytes"
status=0
"$exe" -o /dev/full in/odd.dat --csv 2>stderr.txt || status=$?
[[ $status -eq 1 && "$(cat stderr.txt)" == "bodeplot: /dev/full: No space left on device" ]] ||
  fail "a full device: status $status, '$(cat stderr.txt)'"
status=0
"$exe" --csv in/odd.dat >/dev/full 2>stderr.txt || status=$?
[[ $status -eq 1 && "$(cat stderr.txt)" == "bodeplot: standard output: No space left on device" ]] ||
  fail "--csv to a full standard output: status $status, '$(cat stderr.txt)'"
status=0
"$exe" --info in/loop.dat >/dev/full 2>stderr.txt || status=$?
[[ $status -eq 1 && "$(cat stderr.txt)" == "bodeplot: standard output: No space left on device" ]] ||
  fail "--info to a full standard output: status $status, '$(cat stderr.txt)'"
status=0
"$exe" -o out/ --csv in/odd.dat in/empty-missing.dat 2>stderr.txt || status=$?
[[ $status -eq 1 && "$(cat stderr.txt)" == "bodeplot: in/empty-missing.dat: File not found" ]] ||
  fail "a batch with a failure: status $status, '$(cat stderr.txt)'"
[[ ! -e out/empty-missing.csv ]] || fail "a failed file left a CSV file"
# -o with another extension is still a picture.
"$exe" -o out/loop.png in/loop.dat && [[ $(head -c 4 out/loop.png | od -An -c | tr -d ' ') == '211PNG' ]] ||
  fail "-o FILE.png no longer writes a picture"

# -- every report: status 1, "bodeplot: FILE: MESSAGE", the file left out -----------
printf '' >in/empty.dat
printf '40000\r\n' >in/count-overflow.dat
printf '1\r\n1E39,1,1\r\n' >in/value-overflow.dat
printf '1.5%%\r\n' >in/type.dat
printf '16384\r\n' >in/range.dat
printf '2\r\n1,5,0\r\n2,5,0\r\n' >in/zero-span.dat
printf '1\r\n1,5,0\r\n' >in/one-point.dat
printf -- '-2\r\n0,1,2\r\n10,1,2\r\n' >in/logzero.dat
cp in/loop.dat in/locked.dat
(exec 9<in/locked.dat && flock -x 9 && exec sleep 600) </dev/null >/dev/null 2>&1 &
lockPid=$!
for ((i = 0; i < 100; i++)); do flock -n in/locked.dat true || break; sleep 0.05; done
reports=(
  "in/nosuch.dat:File not found"
  "in/no/x.dat:Path not found"
  "in/locked.dat:Permission denied"
  "/proc/self/mem:Path/File access error"
  "in/empty.dat:Input past end of file"
  "in/count-overflow.dat:Overflow"
  "in/value-overflow.dat:Overflow"
  "in/type.dat:Type mismatch"
  "in/range.dat:Subscript out of range"
  "in/zero-span.dat:Overflow"
  "in/one-point.dat:Overflow"
  "in/logzero.dat:Error !!! Frequency must be greater than Zero!"
)
for report in "${reports[@]}"; do
  file=${report%%:*} message=${report#*:}
  for form in --info --info=json --csv; do
    status=0
    "$exe" "$form" "$file" >stdout.txt 2>stderr.txt || status=$?
    [[ $status -eq 1 ]] || fail "$form $file: status $status"
    [[ "$(cat stderr.txt)" == "bodeplot: $file: $message" ]] || fail "$form $file: stderr '$(cat stderr.txt)'"
    [[ ! -s stdout.txt ]] || fail "$form $file wrote to stdout"
  done
done
# A failure among good files: they are all there, in order, and it is not.
status=0
"$exe" --info=json in/loop.dat in/empty.dat in/linear.dat >mixed.jsonl 2>stderr.txt || status=$?
[[ $status -eq 1 && "$(cat stderr.txt)" == "bodeplot: in/empty.dat: Input past end of file" ]] ||
  fail "a failure among good files: status $status, '$(cat stderr.txt)'"
python3 -c 'import json,sys; assert [json.loads(l)["file"] for l in open(sys.argv[1])] == ["in/loop.dat", "in/linear.dat"]' \
  mixed.jsonl || fail "the good files' objects"
# A file with no points: its figures say so, and null stands for them.
printf '0\r\n' >in/none.dat
"$exe" --info=json in/none.dat | python3 -c '
import json, sys
o = json.load(sys.stdin)
assert o["points"] == 0 and o["frequency"] is None and o["peak"] is None and o["gain_crossovers"] == [], o' ||
  fail "a file without points"

# A directory's FIFO is told, never opened; a name with a control character
# prints quoted for people and on stderr, and escaped in JSON.
mkdir in/dir
mkfifo in/dir/pipe
esc=$(printf '\033')
cp in/loop.dat "in/dir/a${esc}[31m.dat"
for form in --info --info=json --csv; do
  status=0
  if [[ $form == --csv ]]; then
    mkdir -p tables && timeout 10 "$exe" -o tables/ --csv in/dir >stdout.txt 2>stderr.txt || status=$?
  else
    timeout 10 "$exe" "$form" in/dir >stdout.txt 2>stderr.txt || status=$?
  fi
  [[ $status -eq 1 && "$(cat stderr.txt)" == "bodeplot: in/dir/pipe: not a regular file" ]] ||
    fail "$form of a directory with a FIFO: status $status, '$(cat stderr.txt)'"
done
[[ -s "tables/a${esc}[31m.csv" ]] || fail "-o DIR --csv of a name with a control character"
"$exe" --info "in/dir/a${esc}[31m.dat" | head -n 1 | grep -qxF "'in/dir/a'\$'\\033''[31m.dat'" ||
  fail "--info names a control character raw: $("$exe" --info "in/dir/a${esc}[31m.dat" | head -n 1 | od -c | head -2)"
"$exe" --info=json "in/dir/a${esc}[31m.dat" | python3 -c '
import json, sys
assert json.load(sys.stdin)["file"] == "in/dir/a\x1b[31m.dat"' || fail "the JSON does not hold the name"
status=0
"$exe" --info "in/no${esc}x.dat" 2>stderr.txt || status=$?
[[ $status -eq 1 && "$(cat stderr.txt)" == "bodeplot: 'in/no'\$'\\033''x.dat': File not found" ]] ||
  fail "a missing name with a control character: '$(cat stderr.txt)'"

# -- usage errors: status 2 ----------------------------------------------------------
for arguments in "--info" "--csv" "--info=xml in/loop.dat" "--csv in/loop.dat in/linear.dat" \
  "--info -o x in/loop.dat" "--csv --scale=2 in/loop.dat" "-o x.csv --scale=2 in/loop.dat" "--csv -o out -"; do
  status=0
  # shellcheck disable=SC2086
  "$exe" $arguments >stdout.txt 2>stderr.txt || status=$?
  [[ $status -eq 2 ]] || fail "$arguments: status $status"
  grep -q '^usage: bodeplot' stderr.txt || fail "$arguments: no usage"
done

if [[ $failures -gt 0 ]]; then
  echo "$failures failures"
  exit 1
fi
echo "figures: all checks passed"
