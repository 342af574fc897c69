#!/usr/bin/env bash
# The plot in symbols inside tmux at 80 x 25: every caption, the title and
# the numbers of the frame show as text that capture-pane reads back.
#   terminal_tmux_symbols.sh BODEPLOT_EXE SOURCE_DIR
set -euo pipefail

socket=bodeplot-symbols-$$
source "$(dirname "${BASH_SOURCE[0]}")/lib/pane.sh"
source_dir=$(realpath "${2:-$(dirname "$0")/../..}")
session=plot
cp "$source_dir/examples/example.dat" "$work/"

for lang in C.UTF-8 C; do
  tm new-session -d -s plot -x 80 -y 25 -c "$work" \
    "env -i HOME='$work' PATH='$PATH' TERM=screen LANG=$lang '$exe'; sleep 30"
  waitFor "the prompt ($lang)" paneHas "Name of input file"
  tm send-keys -t plot -l example.dat
  tm send-keys -t plot Enter
  waitFor "the picture ($lang)" paneHas "Press Q/ q to exit"
  sleep 0.3
  screen=$(pane)
  row() { sed -n "${1}p" <<<"$screen"; }
  [[ "$(row 1)" == *"Amplitude (Solid) & Phase (Dashed) vs Frequency"* ]] || fail "row 1 should hold the title ($lang)"
  [[ "$(row 25)" =~ ^\ +10\ +Frequency\ +10000 ]] || fail "row 25 should hold 10, Frequency and 10000 ($lang)"
  [[ "$(row 2)" =~ ^\ 0\ .*\ \+180$ ]] || fail "row 2 should begin with 0 and end with +180 ($lang)"
  [[ "$(row 24)" =~ ^-40\ .*\ -180$ ]] || fail "row 24 should begin with -40 and end with -180 ($lang)"
  [[ "$(row 23)" == *"Press Q/ q to exit"* ]] || fail "row 23 should hold the key hint ($lang)"
  for r in 7 8 9 10 11; do
    [[ "$(row "$r")" =~ ^\ \ [MAGNIT]\ .*\ \ [PHASE]$ ]] || fail "row $r should hold the side captions ($lang)"
  done
  tm send-keys -t plot q
  tm kill-session -t plot
done
# --- squeezed: every number as the screen prints it, or none ---------------
# At 100 x 30 (scale 1) every text shows as printed: its numbers are the
# screen's. In a tmux pane of a default xterm (80 x 23, rows shared) and in
# a small one (60 x 20, fitted) the plot shows those numbers and no other;
# with room for each here, all of them.
cp "$source_dir/examples/lowpass1.dat" "$source_dir/examples/lowpass2.dat" "$work/"
numbersOf() { grep -oE -- '[-+.0-9E]*[0-9][-+.0-9E]*' <<<"$1" | sort -u || true; }
plotPane() {  # file columns rows lang: the pane in $screen
  tm new-session -d -s plot -x "$2" -y "$3" -c "$work" \
    "env -i HOME='$work' PATH='$PATH' TERM=screen LANG=$4 '$exe' '$1'; sleep 30"
  waitFor "the picture ($1, $2 x $3, $4)" paneHas "Press Q/ q to exit"
  sleep 0.3
  screen=$(pane)
  tm send-keys -t plot q
  tm kill-session -t plot
}
for file in example.dat lowpass1.dat lowpass2.dat; do
  for lang in C.UTF-8 C; do
    plotPane "$file" 100 30 "$lang"
    printed=$(numbersOf "$screen")
    for size in "80 23" "60 20"; do
      read -r columns rows <<<"$size"
      at="$file, $columns x $rows, $lang"
      plotPane "$file" "$columns" "$rows" "$lang"
      shown=$(numbersOf "$screen")
      extra=$(comm -13 <(echo "$printed") <(echo "$shown"))
      [[ -z "$extra" ]] || { echo "$screen"; fail "numbers not on the screen ($at): $extra"; }
      [[ "$shown" == "$printed" ]] || { echo "$screen"; fail "a number left out with room for it ($at): $(comm -23 <(echo "$printed") <(echo "$shown"))"; }
      grep -qF "Amplitude (Solid) & Phase (Dashed) vs Frequency" <<<"$screen" || fail "the title should be whole ($at)"
    done
    echo "$file, $lang: $(echo $printed) at 80 x 23 and 60 x 20"
  done
done
echo "symbols in tmux: the frame's texts are text"
