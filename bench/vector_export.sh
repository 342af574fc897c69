#!/usr/bin/env bash
# Times the export of a 16383-point response as PNG, SVG and PDF side by
# side, each a whole run of the program (so the SVG's and PDF's times hold
# the loading of their module and cairo), and prints how many times the
# PNG's each takes and the size of each file. The drawing alone, in
# process, is bench/export_bench.cpp's exportLargest.
#   bench/vector_export.sh [BODEPLOT_EXE]   (default: build/bodeplot)
# Needs hyperfine (scripts/install-deps.sh --bench).
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
exe="$(realpath "${1:-$here/build/bodeplot}")"
command -v hyperfine >/dev/null || { echo "hyperfine is not installed (scripts/install-deps.sh --bench)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# A first-order low-pass from 10 Hz to 10 kHz, corner at 1 kHz, as
# bench/compare_gnuplot.sh writes it.
awk -v n=16383 'BEGIN {
  printf "%d\r\n", -n > "response.dat"
  for (i = 0; i < n; i++) {
    f = exp(log(10) * (1 + 3 * i / (n - 1)))
    r = f / 1000
    printf "%.7g, %.7g, %.7g\r\n", f, -10 * log(1 + r * r) / log(10), -atan2(r, 1) * 180 / 3.14159265358979 > "response.dat"
  }
}'

hyperfine -N --warmup 20 --runs "${RUNS:-300}" --export-json times.json \
  "$exe -o plot.png response.dat" "$exe -o plot.svg response.dat" "$exe -o plot.pdf response.dat" >/dev/null
python3 - times.json <<'PY'
import json, os, sys
results = json.load(open(sys.argv[1]))["results"]
png = results[0]["median"]
for result, name in zip(results, ["plot.png", "plot.svg", "plot.pdf"]):
    median = result["median"]
    print(f"{name[5:].upper()}: {median * 1000:.2f} ms (median), {median / png:.2f} x the PNG's, "
          f"{os.path.getsize(name) / 1000:.1f} kB")
PY
