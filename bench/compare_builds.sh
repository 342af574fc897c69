#!/usr/bin/env bash
# Exports thousands of generated data files with two builds and compares the
# pictures and messages byte for byte: made for a build with the software
# extended format against one with the hardware's, e.g.
#   cmake -S . -B build-soft -G Ninja -DBODEPLOT_SOFT_EXTENDED=ON && cmake --build build-soft
#   bench/compare_builds.sh build/bodeplot build-soft/bodeplot [FILES]
# FILES (default 3000) files of 3 to 4000 points: decimals of 4 to 24 digits
# with E and D exponents over the whole float range, linear and logarithmic
# frequency axes, phases up to 1E30 degrees. Needs python3.
set -euo pipefail
first=$(realpath "$1")
second=$(realpath "$2")
count=${3:-3000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/first" "$work/second"
python3 - "$work/data" "$count" <<'PY'
import random, sys
folder, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    r = random.Random(i)
    n = r.choice([3, 10, 100, 1000, 4000])
    logarithmic = r.random() < 0.6
    low, decades = r.randint(-40, 36), r.uniform(0.001, 8)
    digits = r.choice([4, 7, 9, 12, 17, 18, 20, 24])
    def text(v):
        if r.random() < 0.7:
            return f"{v:.{digits}g}"
        return f"{v:.{digits}e}".replace("e", r.choice("ED"))
    lines = [str(-n if logarithmic else n)]
    for k in range(n):
        f = 10 ** (low + decades * k / n + r.uniform(-0.01, 0.01))
        if not logarithmic and r.random() < 0.3:
            f = -f
        a = r.gauss(0, 10 ** r.randint(-35, 35))
        p = r.gauss(0, 10 ** r.choice([0, 1, 2, 3, 5, 30]))
        lines.append(f"{text(f)},{text(a)},{text(p)}")
    with open(f"{folder}/f{i:05d}.dat", "w", newline="") as out:
        out.write("\r\n".join(lines) + "\r\n")
PY
"$first" -o "$work/first/" "$work"/data/*.dat 2>"$work/first.err" || true
"$second" -o "$work/second/" "$work"/data/*.dat 2>"$work/second.err" || true
sed -i "s|$work/||" "$work/first.err" "$work/second.err"
pictures=$(find "$work/first" -name '*.png' | wc -l)
if diff -r "$work/first" "$work/second" >/dev/null && cmp -s "$work/first.err" "$work/second.err"; then
  echo "$count files: $pictures pictures and $(wc -l <"$work/first.err") messages, identical"
else
  diff -r "$work/first" "$work/second" | head -20 || true
  diff "$work/first.err" "$work/second.err" | head -20 || true
  echo "$count files: the two builds differ"
  exit 1
fi
