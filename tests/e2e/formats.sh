#!/usr/bin/env bash
# The files of other formats from outside: the CSV round trip byte for byte
# on every example and fixture (and the same picture from both), each
# reader's refusals with their line and status 1 in exports, figures and
# CSV, on a display the report line; the steps of a stepped export paged as
# files are; the name typed at the prompt read by the legacy reader; --axis,
# --format and --dashes.
#   formats.sh BODEPLOT_EXE SOURCE_DIR
set -uo pipefail

exe=$(realpath "$1")
source_dir=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
cd "$work"

# The round trip: CSV of a file, CSV of that CSV, the same bytes; the same
# picture from the file and from its CSV (which holds no axis: a linear
# plot's CSV is given --axis=linear).
mkdir rt
for file in "$source_dir"/examples/* "$source_dir"/tests/fuzz/seeds/* "$source_dir"/tests/fuzz/delimited-seeds/*; do
  [[ $file == *.py ]] && continue
  name=$(basename "$file")
  "$exe" --csv "$file" >"rt/$name.csv" 2>/dev/null || continue
  "$exe" --csv "rt/$name.csv" >"rt/$name.again.csv" || fail "$name: its CSV does not read back"
  cmp -s "rt/$name.csv" "rt/$name.again.csv" || fail "$name: its CSV read back is not the same bytes"
  axis=()
  grep -q '"axis":"linear"' <("$exe" --info=json "$file") && axis=(--axis=linear)
  if "$exe" -o "rt/$name.png" "$file" 2>/dev/null; then
    "$exe" -o "rt/$name.csv.png" "${axis[@]}" "rt/$name.csv" || fail "$name: its CSV gives no picture"
    cmp -s "rt/$name.png" "rt/$name.csv.png" || fail "$name: its CSV gives another picture"
  fi
  tripped=$((${tripped:-0} + 1))
done
(( ${tripped:-0} >= 8 )) || fail "only ${tripped:-0} files made the round trip"

# Refusals: "bodeplot: FILE: MESSAGE" and status 1, the same in every
# export; the other files go on.
printf 'f,dB,deg\n10,1,2\n20,x,3\n' >bad.csv
printf '# Hz Z RI\n10 1 0\n' >z.s1p
printf 'Freq.\tV(out)\n1\t(-3dB,-45)\n2\t(-3,-45)\n' >bad.txt
python3 -c "print('\n'.join(f'{i},1,2' for i in range(1, 16385)))" >large.csv
expectRefusal() {  # FILE MESSAGE
  local mode err
  for mode in "-o out.png" "--info" "--info=json" "--csv"; do
    err=$("$exe" $mode "$1" 2>&1 >/dev/null)
    local status=$?
    [[ $status == 1 ]] || fail "$mode $1: status $status, not 1"
    [[ $err == "bodeplot: $1: $2" ]] || fail "$mode $1: '$err', not 'bodeplot: $1: $2'"
  done
}
expectRefusal bad.csv "line 3: expected a number in column 2, not 'x'"
expectRefusal z.s1p "line 1: Z parameters are not shown: only S parameters are"
expectRefusal bad.txt "line 3: expected (AdB,P), not '(-3,-45)'"
expectRefusal large.csv "16384 points, more than the 16383 a plot holds"
err=$("$exe" -o "$work" --axis=log "$source_dir/examples/linear.dat" 2>&1)
[[ $? == 1 && $err == *"linear.dat: Error !!! Frequency must be greater than Zero!" ]] || fail "--axis=log on a zero frequency: '$err'"
mkdir pictures
err=$("$exe" -o pictures/ bad.csv "$source_dir/examples/butterworth3.csv" 2>&1)
[[ $? == 1 && -s pictures/butterworth3.png && ! -e pictures/bad.png ]] || fail "a batch with a refused file: '$err'"

# On a display the message is the report line, with the key wait's text.
"$exe" --display=headless --keys='' --text-dump=report.txt bad.csv
grep -q "^line 3: expected a number in column 2, not 'x' in module KAVRIN   at address" report.txt ||
  fail "the report line on the display: $(cat report.txt)"
grep -q "^Hit any key to return to system" report.txt || fail "no key wait after the report"

# Each step of a stepped export is a plot of the list: the second step's
# plot is that of a file holding the second run alone.
steps="$source_dir/examples/rc_steps.txt"
awk '/Run: 2\// {on = 1} /Run: 3\// {on = 0} NR == 1 || on' "$steps" >second.txt
"$exe" --display=headless --keys='n' --screenshot=step2.png "$steps"
"$exe" --display=headless --keys='' --screenshot=second.png second.txt
cmp -s step2.png second.png || fail "n in a stepped export does not show its second step"
"$exe" --display=headless --keys='' --screenshot=step1.png "$steps"
cmp -s step1.png step2.png && fail "the first and second steps show the same plot"
"$exe" --display=headless --keys='nn\{PgUp}' --screenshot=back.png "$steps"
cmp -s back.png step2.png || fail "the steps do not page back"

# The name typed at the prompt is the legacy reader's, whatever its name.
cp "$source_dir/examples/butterworth3.csv" typed.csv
"$exe" --display=headless --keys='typed.csv\r' --screenshot=typed.png
"$exe" --display=headless --keys='' --format=legacy --screenshot=legacy.png typed.csv
cmp -s typed.png legacy.png || fail "a name typed at the prompt is not read as the legacy format"
"$exe" --display=headless --keys='' --screenshot=csv.png typed.csv
cmp -s typed.png csv.png && fail "a FILE named .csv is read as the legacy format"

# --format names the reader whatever the name; --axis any file's axis.
cp "$source_dir/examples/butterworth3.csv" table.dat
"$exe" -o table.png --format=csv table.dat || fail "--format=csv on a .dat"
"$exe" -o csv-own.png "$source_dir/examples/butterworth3.csv"
cmp -s table.png csv-own.png || fail "--format=csv reads otherwise than the name does"
"$exe" -o lin.png --axis=linear "$source_dir/examples/example.dat"
"$exe" -o log.png "$source_dir/examples/example.dat"
cmp -s lin.png log.png && fail "--axis=linear changes nothing"
for bad in --format=xml --axis=db --dashes=dotted; do
  "$exe" $bad -o x.png "$source_dir/examples/example.dat" 2>/dev/null
  [[ $? == 2 ]] || fail "$bad is no usage error"
done

# --dashes=continuous shows a dense file's phase; the default is the plot's own.
"$exe" -o plain.png "$source_dir/examples/bandpass.dat"
"$exe" -o segments.png --dashes=segments "$source_dir/examples/bandpass.dat"
"$exe" -o continuous.png --dashes=continuous "$source_dir/examples/bandpass.dat"
cmp -s plain.png segments.png || fail "--dashes=segments is not the default"
cmp -s plain.png continuous.png && fail "--dashes=continuous changes nothing"

(( failures == 0 )) && echo "formats: every check passed"
exit $(( failures > 0 ))
