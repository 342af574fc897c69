#!/usr/bin/env bash
# The command line: FILE as a host path on a display, and -o exports. One
# table of cases, each checked by its outcome (status, standard error, the
# pictures written and nothing else), then the pictures against the headless
# screenshot, a batch against one-at-a-time exports, and the terminal
# display in tmux with FILE and with - (keys from the terminal), and a slow
# batch's progress line in tmux.
#   command_line.sh BODEPLOT_EXE [SOURCE_DIR]
set -euo pipefail

socket=bodeplot-cli-$$
source "$(dirname "${BASH_SOURCE[0]}")/lib/pane.sh"
src=$(realpath "${2:-$(dirname "$0")/../..}")
command -v compare >/dev/null || { echo "ImageMagick is not installed"; exit 1; }
cleanupMore() {
  [[ -n "${lockPid:-}" ]] && kill "$lockPid" 2>/dev/null
  chmod -R u+rwx "$work" 2>/dev/null
}
# Every case runs, and the failures are counted.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cd "$work"
mkdir in
cp "$src/examples/lowpass1.dat" in/lowpass1.dat
cp "$src/examples/bandpass.dat" in/bandpass.dat
long=$(printf 'l%.0s' {1..200})
for name in "$long.dat" "café.dat" "my data.dat" "LowPass_Filter,2024.DAT" "b.measure.dat" "c"; do
  cp in/lowpass1.dat "in/$name"
done
printf '3\r\n1,2,3\r\n' >in/short.dat
printf '16384\r\n' >in/range.dat
printf -- '-2\r\n0,1,2\r\n10,1,2\r\n' >in/logzero.dat
: >in/empty.dat
mkdir in/folder
cp in/lowpass1.dat in/locked.dat
# Held by another process (a subshell that becomes the sleep, so that its
# pid is the holder's) until the end.
(exec 9<in/locked.dat && flock -x 9 && exec sleep 600) </dev/null >/dev/null 2>&1 &
lockPid=$!
for ((i = 0; i < 100; i++)); do flock -n in/locked.dat true || break; sleep 0.05; done
cp in/lowpass1.dat in/secret.dat
chmod 000 in/secret.dat

# The reference: the headless screenshot of lowpass1.dat with every row
# shown twice, and three times as wide and six times as high.
(cd in && "$exe" --display=headless '--keys=lowpass1.dat\r' --screenshot="$work/shot.png")
convert shot.png -sample 640x400\! ref1.png
convert shot.png -sample 1920x1200\! ref3.png
samePixels() { [[ "$(compare -metric AE "$1" "$2" null: 2>&1)" == "0" ]]; }

# check NAME STATUS EXPECTED_STDERR WRITTEN -- ARGUMENTS...
# Runs bodeplot in a fresh directory out/ (where `-o out` puts pictures),
# with in/ holding the data files. EXPECTED_STDERR is the whole of standard
# error, or "usage: TEXT" for a usage error whose first line is
# "bodeplot: TEXT". WRITTEN lists every file then in out/ ("" for none).
# Standard input is $stdin (default /dev/null).
check() {
  local name=$1 status=$2 expected=$3 written=$4
  shift 5
  rm -rf out && mkdir out
  local got=0
  "$exe" "$@" <"${stdin:-/dev/null}" >stdout.bin 2>stderr.txt || got=$?
  [[ $got -eq $status ]] || fail "$name: status $got, expected $status ($(head -c 300 stderr.txt))"
  if [[ $expected == usage:* ]]; then
    [[ "$(head -n 1 stderr.txt)" == "bodeplot: ${expected#usage: }" ]] || fail "$name: stderr '$(head -n 1 stderr.txt)'"
    grep -q '^usage: bodeplot' stderr.txt || fail "$name: no usage on stderr"
  else
    [[ "$(cat stderr.txt)" == "$expected" ]] || fail "$name: stderr '$(cat stderr.txt)', expected '$expected'"
  fi
  [[ "$(cd out && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')" == "$written" ]] ||
    fail "$name: out/ holds '$(cd out && find . -mindepth 1 | tr '\n' ' ')', expected '$written'"
  [[ $status -eq 0 || $expected == "" ]] || [[ ! -s stdout.bin ]] || fail "$name: wrote to stdout after a failure"
}

# -- exports that work ---------------------------------------------------------
check "one file into a directory" 0 "" "lowpass1.png" -- -o out in/lowpass1.dat
samePixels out/lowpass1.png ref1.png || fail "the export is not the screenshot with rows doubled"
cp out/lowpass1.png export1.png
check "--output= and --scale=3" 0 "" "x.png" -- --output=out/x.png --scale=3 in/lowpass1.dat
samePixels out/x.png ref3.png || fail "the --scale=3 export is not the screenshot three wide, six high"
for name in "$long.dat" "café.dat" "my data.dat" "LowPass_Filter,2024.DAT" "b.measure.dat" "c"; do
  base=${name%.*}
  check "the name '$name'" 0 "" "$base.png" -- -o out/ "in/$name"
  cmp -s "out/$base.png" export1.png || fail "the export of '$name' differs from that of lowpass1.dat"
done
check "a name after --" 0 "" "lowpass1.png" -- -o out -- in/lowpass1.dat
stdin=in/lowpass1.dat check "- into a picture file" 0 "" "p.png" -- -o out/p.png -
cmp -s out/p.png export1.png || fail "the export of standard input differs"
check "-o - to standard output" 0 "" "" -- -o - in/lowpass1.dat
cmp -s stdout.bin export1.png || fail "-o - wrote other bytes"
# The picture into a pipe, and standard input from one.
"$exe" -o - - <in/lowpass1.dat | cat >piped.png
cmp -s piped.png export1.png || fail "-o - - through pipes wrote other bytes"
# An existing picture is replaced whole and keeps its mode.
printf 'old' >kept.png && chmod 640 kept.png
"$exe" -o kept.png in/lowpass1.dat && cmp -s kept.png export1.png && [[ $(stat -c %a kept.png) == 640 ]] ||
  fail "an existing picture was not replaced with its mode kept"

# -- files that fail: status 1, the data file's message, no picture --------------
check "a missing file" 1 "bodeplot: in/nosuch.dat: File not found" "" -- -o out in/nosuch.dat
check "a missing directory" 1 "bodeplot: in/no/x.dat: Path not found" "" -- -o out in/no/x.dat
check "a directory without files" 1 "bodeplot: in/folder: no files in it" "" -- -o out/x.png in/folder
check "a locked file" 1 "bodeplot: in/locked.dat: Permission denied" "" -- -o out in/locked.dat
if [[ $(id -u) -ne 0 ]]; then
  check "an unreadable file" 1 "bodeplot: in/secret.dat: Path/File access error" "" -- -o out in/secret.dat
fi
check "a truncated file" 1 "bodeplot: in/short.dat: Input past end of file" "" -- -o out in/short.dat
check "an empty file" 1 "bodeplot: in/empty.dat: Input past end of file" "" -- -o out in/empty.dat
check "a count out of range" 1 "bodeplot: in/range.dat: Subscript out of range" "" -- -o out in/range.dat
check "the scaling stop" 1 "bodeplot: in/logzero.dat: Error !!! Frequency must be greater than Zero!" "" \
  -- -o out in/logzero.dat
check "a failed file into a picture file" 1 "bodeplot: in/short.dat: Input past end of file" "" \
  -- -o out/x.png in/short.dat
check "a batch of good and bad files" 1 "bodeplot: in/short.dat: Input past end of file
bodeplot: in/nosuch.dat: File not found
bodeplot: in/logzero.dat: Error !!! Frequency must be greater than Zero!" "bandpass.png c.png lowpass1.png" \
  -- -o out in/short.dat in/lowpass1.dat in/nosuch.dat in/bandpass.dat in/logzero.dat in/c

# -- getopt_long's forms: the value as the next argument, a name shortened, -oPATH --
check "--output PATH --scale N" 0 "" "x.png" -- --output out/x.png --scale 3 in/lowpass1.dat
samePixels out/x.png ref3.png || fail "--output PATH --scale 3 wrote another picture"
check "-oPATH" 0 "" "lowpass1.png" -- -oout in/lowpass1.dat
check "--out= and --sca" 0 "" "x.png" -- --out=out/x.png --sca 3 in/lowpass1.dat
samePixels out/x.png ref3.png || fail "--out= --sca 3 wrote another picture"

# -- a directory: the files directly in it, in the byte order of their names; what
# cannot be read is told in its turn, a directory that cannot be listed as a file
mkdir -p in/dir/sub in/closed
cp in/lowpass1.dat in/dir/B.dat
cp in/bandpass.dat in/dir/a.dat
cp in/short.dat in/dir/b-short.dat
cp in/empty.dat in/dir/c-empty.dat
cp in/lowpass1.dat in/dir/sub/skipped.dat
check "a directory" 1 "bodeplot: in/dir/b-short.dat: Input past end of file
bodeplot: in/dir/c-empty.dat: Input past end of file" "B.png a.png" -- -o out in/dir
cmp -s out/B.png export1.png || fail "the directory's B.dat is not lowpass1.dat's picture"
if [[ $(id -u) -ne 0 ]]; then
  chmod 000 in/closed
  check "a directory that cannot be read" 1 "bodeplot: in/closed: Path/File access error
bodeplot: in/dir/b-short.dat: Input past end of file
bodeplot: in/dir/c-empty.dat: Input past end of file" "B.png a.png" -- -o out/ in/closed in/dir/
  chmod 755 in/closed
fi

# -- outputs that fail: status 1, the reason, nothing left -------------------------
check "a missing output directory" 1 "bodeplot: out/no/x.png: No such file or directory" "" \
  -- -o out/no/x.png in/lowpass1.dat
check "a directory that is not there" 1 "bodeplot: out/no/: No such file or directory" "" -- -o out/no/ in/lowpass1.dat
device=$(stat -c '%F %t:%T %a' /dev/full)
check "a full device" 1 "bodeplot: /dev/full: No space left on device" "" -- -o /dev/full in/lowpass1.dat
[[ "$(stat -c '%F %t:%T %a' /dev/full)" == "$device" ]] || fail "/dev/full is not as it was"
ls -A /dev | grep -q '^\.full' && fail "a temporary file was left in /dev"

# -- usage errors: status 2, nothing read or written ------------------------------
check "two files into one picture" 2 "usage: -o out/x.png is no directory, so it takes one FILE, not 2" "" \
  -- -o out/x.png in/lowpass1.dat in/bandpass.dat
check "two files on one picture" 2 "usage: in/c and in/folder/c would both write out/c.png" "" \
  -- -o out in/c in/folder/c
check "- into a directory" 2 "usage: standard input (-) has no name for a picture in out; give -o FILE.png" "" \
  -- -o out -
check "- twice" 2 "usage: standard input (-) can be read only once" "" -- -o out/x.png - -
check "-o without a file" 2 "usage: -o needs at least one FILE to export" "" -- -o out
check "-o without a path" 2 "usage: option '-o' needs a PATH" "" -- in/lowpass1.dat -o
check "a scale too large" 2 "usage: --scale takes a whole number from 1 to 8, not '9'" "" \
  -- -o out --scale=9 in/lowpass1.dat
check "a scale of 0" 2 "usage: --scale takes a whole number from 1 to 8, not '0'" "" \
  -- -o out --scale=0 in/lowpass1.dat
check "--scale without -o" 2 "usage: --scale goes with -o" "" -- --scale=2 in/lowpass1.dat
check "-o with a display" 2 "usage: -o shows no display: --display, --keys, --screenshot and --text-dump do not go with it" "" \
  -- -o out --display=terminal in/lowpass1.dat
check "an unknown option" 2 "usage: unknown option '--colour'" "" -- -o out --colour in/lowpass1.dat
check "an ambiguous option" 2 "usage: option '--s' is ambiguous: --scale --screenshot --svg" "" -- -o out --s 2 in/lowpass1.dat
check "a value given to --help" 2 "usage: option '--help' takes no value" "" -- --help=all
# A picture never replaces a data file of the same export, by any of its names.
cp in/lowpass1.dat in/data.png
sum=$(cksum <in/lowpass1.dat)
check "the data file as its own picture" 2 "usage: the picture in/lowpass1.dat would replace the data file in/lowpass1.dat" "" \
  -- -o in/lowpass1.dat in/lowpass1.dat
check "a data file's picture beside it" 2 "usage: the picture in/data.png would replace the data file in/data.png" "" \
  -- -o in in/bandpass.dat in/data.png
[[ "$(cksum <in/lowpass1.dat)" == "$sum" && "$(cksum <in/data.png)" == "$sum" ]] || fail "a data file was overwritten"
[[ ! -e in/bandpass.png ]] || fail "a picture was written before the usage error"
rm in/data.png

# -- a batch on every core gives the pictures of one-at-a-time exports -------------
mkdir batch single
for i in $(seq 1 12); do
  for f in "$src"/examples/*.dat; do cp "$f" "batch/$(basename "${f%.dat}")-$i.dat"; done
done
"$exe" -o single batch/*.dat || fail "the batch failed"
count=0
for f in batch/*.dat; do
  name=$(basename "${f%.dat}")
  "$exe" -o "one.png" "$f" && cmp -s one.png "single/$name.png" || fail "the batch picture of $name differs"
  count=$((count + 1))
done
[[ $(ls single | wc -l) -eq $count ]] || fail "the batch wrote $(ls single | wc -l) pictures of $count"

# -- FILE on a display -----------------------------------------------------------
prompt='Name of input file (D:\Path\Name.ext) ? '
(cd in && "$exe" --display=headless --text-dump="$work/named.txt" "my data.dat")
[[ "$(sed -n 18p named.txt)" == "$(printf '%-80s' "${prompt}my data.dat")" ]] || fail "row 18: '$(sed -n 18p named.txt)'"
[[ "$(tail -n 1 named.txt)" == "cursor 19 1" ]] || fail "the name was not entered: $(tail -n 1 named.txt)"
(cd in && "$exe" --display=headless --keys=x --text-dump="$work/missing.txt" "nosuch file.dat")
[[ "$(sed -n 20p missing.txt)" == "$(printf '%-80s' 'File not found in module KAVRIN   at address 0000:0000')" ]] ||
  fail "the report of a missing named file: '$(sed -n 20p missing.txt)'"
# A long name goes on as typed would, over the next rows.
(cd in && "$exe" --display=headless --text-dump="$work/long.txt" "$long.dat")
[[ "$(sed -n 18p long.txt)" == "$prompt${long:0:40}" && "$(sed -n 21p long.txt)" == "$(printf '%-80s' .dat)" &&
   "$(tail -n 1 long.txt)" == "cursor 22 1" ]] ||
  fail "a long name: '$(sed -n 18,21p long.txt)' $(tail -n 1 long.txt)"
# Keys given with FILE are typed after it: q ends the plot.
(cd in && "$exe" --display=headless --keys=q --screenshot="$work/keyed.png" lowpass1.dat)
cmp -s keyed.png shot.png || fail "the headless run with FILE shows another plot"

# The terminal display in tmux: the plot shows, q ends it, status 0; with -
# the data comes from standard input and the keys from the terminal.
pictureShows() {
  local pane
  pane=$(tm capture-pane -p -t cli)
  ! grep -qF 'Screen Plot Routine' <<<"$pane" && [[ -n "$(tr -d ' \n' <<<"$pane")" ]]
}
for form in file stdin; do
  rm -f status.txt
  if [[ $form == file ]]; then
    command="'$exe' --display=terminal 'in/my data.dat'"
  else
    command="'$exe' --display=terminal - <in/lowpass1.dat"
  fi
  tm new-session -d -s cli -x 80 -y 25 -c "$work" \
    "env TERM=screen LANG=C.UTF-8 bash --norc --noprofile -c \"$command; echo \\\$? >status.txt; sleep 600\""
  if within 10 pictureShows; then
    tm send-keys -t cli q
    within 10 test -s status.txt || fail "terminal, $form: q did not end the run"
    [[ "$(cat status.txt 2>/dev/null)" == 0 ]] || fail "terminal, $form: status $(cat status.txt 2>/dev/null)"
  else
    fail "terminal, $form: no plot; the pane shows: $(tm capture-pane -p -t cli | head -25)"
  fi
  tm kill-session -t cli
done

# Two files on the terminal display: the title names the file shown, n shows
# the next file's plot, q ends the program with status 0.
rm -f status.txt
tm new-session -d -s cli -x 80 -y 25 -c "$work" \
  "env TERM=screen LANG=C.UTF-8 bash --norc --noprofile -c \"'$exe' --display=terminal in/lowpass1.dat in/bandpass.dat; echo \\\$? >status.txt; sleep 600\""
titleIs() { [[ "$(tm display -p -t cli '#{pane_title}')" == "$1" ]]; }
if within 10 pictureShows && within 10 titleIs 'bodeplot - lowpass1.dat (1 of 2)'; then
  tm send-keys -t cli n
  within 10 titleIs 'bodeplot - bandpass.dat (2 of 2)' || fail "terminal, two files: n did not step on"
  tm send-keys -t cli q
  within 10 test -s status.txt || fail "terminal, two files: q did not end the run"
  [[ "$(cat status.txt 2>/dev/null)" == 0 ]] || fail "terminal, two files: status $(cat status.txt 2>/dev/null)"
else
  fail "terminal, two files: the title is '$(tm display -p -t cli '#{pane_title}')'"
fi
tm kill-session -t cli

# A batch on a terminal that takes longer than a second shows its progress
# on stderr and clears it at the end. The second file is a FIFO that gets
# its data only once the line has shown.
mkfifo late.dat
rm -rf progress status.txt && mkdir progress
tm new-session -d -s cli -x 80 -y 25 -c "$work" \
  "bash --norc --noprofile -c \"'$exe' -o progress in/lowpass1.dat late.dat in/bandpass.dat; echo \\\$? >status.txt; sleep 600\""
progressShows() { tm capture-pane -p -t cli | grep -qx 'bodeplot: 2 of 3 files done, 0 failed *'; }
if within 10 progressShows; then
  cat in/lowpass1.dat >late.dat
  within 10 test -s status.txt || fail "progress: the batch did not end"
  [[ "$(cat status.txt 2>/dev/null)" == 0 ]] || fail "progress: status $(cat status.txt 2>/dev/null)"
  [[ -z "$(tm capture-pane -p -t cli | tr -d ' \n')" ]] ||
    fail "progress: the line is not cleared: $(tm capture-pane -p -t cli | head -3)"
  [[ -s progress/late.png && -s progress/bandpass.png ]] || fail "progress: pictures missing"
else
  fail "progress: no progress line; the pane shows: $(tm capture-pane -p -t cli | head -3)"
  timeout 5 cp in/lowpass1.dat late.dat </dev/null >/dev/null 2>&1 &
fi
tm kill-session -t cli

[[ $failures -eq 0 ]] || { echo "$failures failure(s)"; exit 1; }
echo "command line: all cases passed"
