#!/usr/bin/env bash
# The terminal display in a real xterm under Xvfb, as a VT340 (sixels), in
# xterm's own light theme: black on white, with a white border around the
# cells. The picture sits inside a cell of the screen's black, so the minus
# signs at its left edge ("-.036834", "-53.979") stay apart from the white
# border and cannot read as ticks on a frame. The window is as wide as the
# picture would be without the black cells: narrower than the screen, so
# that without them the picture would start at its first pixel.
#   terminal_xterm.sh BODEPLOT SOURCE_DIR BUILD_DIR
set -euo pipefail
bodeplot=$1
source_dir=$2
test_name=terminal_xterm
source "$source_dir/tests/e2e/lib/window_checks.sh"
need_tools Xvfb xterm import convert python3

start_xvfb 1024x768
cp "$source_dir/examples/bandpass.dat" "$work/"
columns=88
(cd "$work" && DISPLAY=$x_display exec xterm -ti vt340 -fa 'DejaVu Sans Mono' -fs 8 -geometry "${columns}x30+0+0" \
  -e "$bodeplot" --display=terminal bandpass.dat) 2>"$work/xterm.log" &
pids+=($!)

# The screenshot, grey levels, checked: the outermost white is xterm's
# border; every white pixel inside it keeps a cell's width and height of
# black from it, and the leftmost white of the top and bottom rows of the
# picture is a minus sign: a short level stroke with black above, below
# and to its left.
check() {
  import -display "$x_display" -window root "$work/shot.png" 2>/dev/null || return 1
  convert "$work/shot.png" -colorspace gray -depth 8 "gray:$work/shot.raw"
  python3 - "$work/shot.raw" 1024 768 "$columns" <<'PY'
import sys
raw = open(sys.argv[1], 'rb').read()
width, height, columns = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
lit = lambda x, y: raw[y * width + x] > 128
points = [(x, y) for y in range(height) for x in range(width) if lit(x, y)]
if not points:
    sys.exit("nothing shows")
x0 = min(p[0] for p in points); x1 = max(p[0] for p in points)
y0 = min(p[1] for p in points); y1 = max(p[1] for p in points)
middle = (y0 + y1) // 2
border = 0
while lit(x0 + border, middle):
    border += 1
left, right, top, bottom = x0 + border, x1 - border, y0 + border, y1 - border
cell_width = (right - left + 1) // columns
inside = [(x, y) for (x, y) in points if left <= x <= right and top <= y <= bottom]
if len(inside) < 1000:
    sys.exit("no picture yet")
gap_left = min(x for x, _ in inside) - left
gap_right = right - max(x for x, _ in inside)
gap_top = min(y for _, y in inside) - top
if min(gap_left, gap_right) < cell_width or gap_top < 8:
    sys.exit(f"the picture meets the border: {gap_left} {gap_right} {gap_top} px of black, a cell is {cell_width}")
first_x = min(x for x, _ in inside)
column = sorted(y for (x, y) in inside if x == first_x)
for y in (column[0], column[-1] - 1):  # the top one's first row, the bottom one's last
    run = 0
    while lit(first_x + run, y):
        run += 1
    if run < 3 or lit(first_x, y - 2) or lit(first_x, y + 2) or lit(first_x - 1, y):
        sys.exit(f"the leftmost white at row {y} is no minus sign")
if column[-1] - column[0] < 200:
    sys.exit("not the two minus signs")
print(f"picture inside {gap_left} px of black at the left, {gap_right} at the right, {gap_top} at the top")
PY
}
for _ in $(seq 50); do
  if out=$(check 2>&1); then
    echo "$out"
    echo "$test_name: passed"
    exit 0
  fi
  sleep 0.2
done
echo "$out" >&2
fail "the light theme's border meets the picture"
