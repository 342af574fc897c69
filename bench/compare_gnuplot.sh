#!/usr/bin/env bash
# Times bodeplot on a 16383-point response side by side with gnuplot drawing
# the same data to a 640 x 200 PNG: a whole headless run, then in one
# hyperfine run the export of one file (-o) against one gnuplot run, and 200
# such files exported by one bodeplot process against one gnuplot process
# drawing the same 200 pictures in a `do for` loop. Prints the ratios and
# the peak resident memory of each.
#   bench/compare_gnuplot.sh [BODEPLOT_EXE]   (default: build/bodeplot)
# Needs hyperfine, gnuplot (gnuplot-nox), python3 and /usr/bin/time
# (scripts/install-deps.sh --bench).
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
exe="$(realpath "${1:-$here/build/bodeplot}")"
points=16383
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# A first-order low-pass from 10 Hz to 10 kHz, corner at 1 kHz. bodeplot's
# file: a negative count (logarithmic axis), one point a line, every line
# ended by a carriage return and a line feed. gnuplot's: the same points,
# blank-separated.
awk -v n="$points" 'BEGIN {
  printf "%d\r\n", -n > "response.dat"
  for (i = 0; i < n; i++) {
    f = exp(log(10) * (1 + 3 * i / (n - 1)))
    r = f / 1000
    a = -10 * log(1 + r * r) / log(10)
    p = -atan2(r, 1) * 180 / 3.14159265358979
    printf "%.7g, %.7g, %.7g\r\n", f, a, p > "response.dat"
    printf "%.7g %.7g %.7g\n", f, a, p > "response.txt"
  }
}'

cat > plot.gp <<'GP'
set terminal png size 640,200
set output 'gnuplot.png'
set logscale x
set y2range [-180:180]
set ytics nomirror
set y2tics
set title 'Amplitude (Solid) & Phase (Dashed) vs Frequency'
set xlabel 'Frequency'
plot 'response.txt' using 1:2 with lines title 'dB', \
     '' using 1:3 axes x1y2 with lines dashtype 2 title 'deg'
GP

bodeplot=("$exe" --display=headless "--keys=response.dat\\r" --screenshot=bodeplot.png)
"${bodeplot[@]}"
gnuplot plot.gp
[[ -s bodeplot.png && -s gnuplot.png ]] || { echo "a picture was not written" >&2; exit 1; }

# hyperfine -N splits the command itself and takes a backslash as an escape:
# "\\\\r" here reaches it as "\\r" and the program as "\r", Enter. The run
# must really load the file, which leaves the cursor on row 19 of the text
# screen; a name typed wrongly would leave it at the prompt.
timed="$exe --display=headless --keys=response.dat\\\\r --screenshot=bodeplot.png"
hyperfine --runs 1 -N "$timed --text-dump=loaded.txt" >/dev/null
[[ "$(tail -n 1 loaded.txt)" == "cursor 19 1" ]] || { echo "the timed command does not load the file" >&2; exit 1; }

hyperfine --warmup 10 --min-runs 50 -N "$timed" "gnuplot plot.gp"

peak() { /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ {print $2 " kB"}'; }
echo
echo "peak resident memory, bodeplot: $(peak "${bodeplot[@]}")"
echo "peak resident memory, gnuplot:  $(peak gnuplot plot.gp)"

# Exports. The batch: 200 copies of the response under names of their own,
# for each program.
files=200
mkdir in out gp
names=()
for ((i = 1; i <= files; i++)); do
  n=$(printf '%03d' "$i")
  cp response.dat "in/r$n.dat"
  cp response.txt "in/r$n.txt"
  names+=("in/r$n.dat")
done
sed -e "s|^set output .*||" -e "s|^plot 'response.txt'|plot sprintf('in/r%03d.txt', i)|" plot.gp >batch.body
{
  echo "set terminal png size 640,200"
  echo "do for [i=1:$files] {"
  echo "set output sprintf('gp/%03d.png', i)"
  cat batch.body
  echo "}"
} >batch.gp
single="$exe -o single.png response.dat"
batch="$exe -o out ${names[*]}"
$single && $batch && gnuplot batch.gp
[[ -s single.png && $(ls out | wc -l) -eq $files && $(ls gp | wc -l) -eq $files ]] ||
  { echo "the exports did not write every picture" >&2; exit 1; }
cmp -s single.png out/r001.png || { echo "the batch picture differs from the single export" >&2; exit 1; }

echo
hyperfine --warmup 3 --min-runs 10 -N --export-json exports.json \
  -n "bodeplot export" "$single" -n "gnuplot single" "gnuplot plot.gp" \
  -n "bodeplot batch of $files" "$batch" -n "gnuplot batch of $files" "gnuplot batch.gp"
python3 - exports.json <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
def ms(name): return r[name]["mean"] * 1000
names = list(r)
print()
print("single export: bodeplot %.2f ms, gnuplot %.2f ms: %.1fx faster" % (ms(names[0]), ms(names[1]), ms(names[1]) / ms(names[0])))
print("batch:         bodeplot %.1f ms, gnuplot %.1f ms: %.1fx faster" % (ms(names[2]), ms(names[3]), ms(names[3]) / ms(names[2])))
PY
echo
echo "peak resident memory, bodeplot export: $(peak $single)"
echo "peak resident memory, bodeplot batch:  $(peak $batch)"
echo "peak resident memory, gnuplot batch:   $(peak gnuplot batch.gp)"
