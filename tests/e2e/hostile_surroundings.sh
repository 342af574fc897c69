#!/usr/bin/env bash
# The program where the surroundings are hostile: -o through links in a
# sticky world-writable directory (followed as a shell's > follows them),
# standard descriptors closed, memory, thread and file size limits, and
# SIGTERM and SIGHUP in a batch written through named temporary files (a
# preload takes O_TMPFILE away). Each ends with a message or a clean death
# by the signal, and leaves no partial or stray file.
#   hostile_surroundings.sh BODEPLOT_EXE [SOURCE_DIR [BINARY_DIR]]
set -euo pipefail

exe=$(realpath "$1")
source_dir=${2:-$(dirname "$0")/../..}
noTmpfile=${3:-$(dirname "$exe")}/tests/bodeplot_no_tmpfile.so
source "$(dirname "${BASH_SOURCE[0]}")/lib/program_checks.sh"
requireTools pngcheck setsid timeout
[[ -f "$noTmpfile" ]] || fail "the O_TMPFILE preload is not built: $noTmpfile"
example=$source_dir/examples/example.dat
cd "$work"

# Every PNG in DIR whole, and nothing else there (no temporary file).
expectOnlyPictures() {  # DIR WHAT
  local name
  for name in "$1"/* "$1"/.[!.]*; do
    [[ -e "$name" ]] || continue
    [[ "$name" == *.png ]] || fail "$2: $name left behind"
    pngcheck -q "$name" >/dev/null || fail "$2: $name is no whole PNG"
  done
}

mkdir many
for i in $(seq 1 300); do cp "$example" "many/f$i.dat"; done
printf '3\r\n1,1' >short.dat

# --- links given to -o ------------------------------------------------------
# A shell's > and -o meet the same link alike: both write through it, or
# both are refused. As root the link can belong to another user, where
# fs.protected_symlinks (when on) refuses it; otherwise the links are the
# test's own and both write.
protected=$(cat /proc/sys/fs/protected_symlinks 2>/dev/null || echo 0)
linkCase() {  # NAME TARGET-EXISTS
  local dir=$work/links/$1
  mkdir -p "$dir/sticky" "$dir/home"
  chmod 1777 "$dir/sticky"
  [[ $2 == yes ]] && echo "precious" >"$dir/home/target"
  ln -s "$dir/home/target" "$dir/sticky/plot.png"
  if [[ $(id -u) == 0 ]]; then
    chown -h 65534:65534 "$dir/sticky/plot.png"
    chown 0:0 "$dir/sticky"
  fi
  echo "$dir"
}
for exists in yes no; do
  shellDir=$(linkCase "shell-$exists" $exists)
  ownDir=$(linkCase "own-$exists" $exists)
  shellStatus=0
  (echo x >"$shellDir/sticky/plot.png") 2>/dev/null || shellStatus=$?
  ownStatus=0
  "$exe" -o "$ownDir/sticky/plot.png" "$example" 2>"$work/link.err" || ownStatus=$?
  if [[ $shellStatus == 0 ]]; then
    [[ $ownStatus == 0 ]] || fail "link ($exists): the shell wrote through it, bodeplot: $(cat "$work/link.err")"
    pngcheck -q "$ownDir/home/target" >/dev/null || fail "link ($exists): the target is no picture"
    [[ -L "$ownDir/sticky/plot.png" ]] || fail "link ($exists): the link is a link no more"
  else
    [[ $ownStatus == 1 ]] || fail "link ($exists): the shell was refused, bodeplot gave status $ownStatus"
    grep -qxF "bodeplot: $ownDir/sticky/plot.png: Permission denied" "$work/link.err" ||
      fail "link ($exists): message '$(cat "$work/link.err")'"
    if [[ $exists == yes ]]; then
      [[ $(cat "$ownDir/home/target") == precious ]] || fail "link ($exists): the target was written"
    else
      [[ ! -e "$ownDir/home/target" ]] || fail "link ($exists): the target was made"
    fi
  fi
  [[ $(id -u) == 0 && $protected == 1 && $ownStatus == 0 ]] && fail "link ($exists): followed despite fs.protected_symlinks"
done
rm -rf "$work/links"

# --- closed standard descriptors --------------------------------------------
# Standard error closed: no report lands in a picture.
mkdir closed-err
cp many/f1.dat many/f2.dat many/f3.dat closed-err/
for i in $(seq 1 17); do cp short.dat "closed-err/short$i.dat"; done
mkdir out-closed
for round in 1 2 3; do
  status=0
  "$exe" -o out-closed/ closed-err/ 2>&- || status=$?
  [[ $status == 1 ]] || fail "2>&-: status $status, not 1"
  expectOnlyPictures out-closed "2>&-"
  [[ $(ls out-closed | wc -l) == 3 ]] || fail "2>&-: $(ls out-closed | wc -l) pictures, not 3"
  ! grep -l "bodeplot" out-closed/* || fail "2>&-: report text in a picture"
done

# Closed descriptors stand on /dev/null while the program runs (seen as
# it waits for a FIFO's writer).
mkfifo pipe.dat
"$exe" --info pipe.dat <&- 2>&- >info-pipe.txt &
pid=$!
for _ in $(seq 1 100); do [[ -e /proc/$pid/fd/2 ]] && break; sleep 0.05; done
for fd in 0 2; do
  [[ $(readlink "/proc/$pid/fd/$fd") == /dev/null ]] || fail "descriptor $fd closed: $(readlink "/proc/$pid/fd/$fd")"
done
cat "$example" >pipe.dat
wait $pid || fail "--info of a FIFO with 0 and 2 closed: status $?"
grep -q "points              4" info-pipe.txt || fail "--info of a FIFO: $(cat info-pipe.txt)"

# All three closed and no terminal: the run ends at once.
status=0
timeout 10 setsid -w "$exe" --display=terminal "$example" <&- >&- 2>&- || status=$?
[[ $status == 0 ]] || fail "all closed, no terminal: status $status (124: it did not end)"

# --- names -----------------------------------------------------------------
# A line separator in a name prints quoted; standard output is named alike
# for pictures and CSV.
separated=$'a\342\200\250b.dat'
printf '3\r\n1,1' >"$separated"
status=0
"$exe" --info "$separated" >/dev/null 2>names.err || status=$?
[[ $status == 1 ]] || fail "U+2028: status $status"
grep -qxF "bodeplot: 'a'\$'\\342\\200\\250''b.dat': Input past end of file" names.err ||
  fail "U+2028: '$(cat names.err)'"
for form in "-o -" "--csv"; do
  status=0
  "$exe" $form "$example" >/dev/full 2>full.err || status=$?
  [[ $status == 1 ]] || fail "$form >/dev/full: status $status"
  grep -qxF "bodeplot: standard output: No space left on device" full.err || fail "$form: '$(cat full.err)'"
done

# --- limits -----------------------------------------------------------------
# The lowest address space limit (KiB) at which the program starts at all:
# below it the loader or the C++ runtime fails before any code of its own.
lowest=4000
while ! (ulimit -v $lowest && "$exe" --version >/dev/null 2>&1); do
  lowest=$((lowest + 250))
  ((lowest < 200000)) || fail "--version does not run under any address space limit"
done
python3 - <<'EOF'
import math
n = 16383
lines = ['%d' % n] + ['%d,%g,%g' % (i + 1, -20 * math.log10(1 + i / 100), -90.0 * i / n) for i in range(n)]
open('big.dat', 'w').write('\r\n'.join(lines) + '\r\n')
EOF
# From there up, --info and a batch end with their figures or pictures, or
# with "Out of memory" for a file: never an abort.
sawOutOfMemory=no
for extra in $(seq 0 250 4000); do
  limit=$((lowest + 250 + extra))
  status=0
  (ulimit -v $limit && "$exe" --info big.dat >info.txt 2>info.err) || status=$?
  case $status in
    0) grep -q "points              16383" info.txt || fail "--info under $limit KiB: no figures" ;;
    1) grep -qxF "bodeplot: big.dat: Out of memory" info.err || fail "--info under $limit KiB: '$(cat info.err)'"
       sawOutOfMemory=yes ;;
    *) fail "--info under $limit KiB: status $status: $(head -c 200 info.err)" ;;
  esac
done
[[ $sawOutOfMemory == yes ]] || echo "note: no limit tried made --info run out of memory"
for limit in 30000 50000; do
  rm -rf out-limit && mkdir out-limit
  status=0
  (ulimit -v $limit && "$exe" -o out-limit/ many/ 2>limit.err) || status=$?
  [[ $status == 0 ]] || fail "batch under $limit KiB: status $status: $(head -c 200 limit.err)"
  [[ $(ls out-limit | wc -l) == 300 ]] || fail "batch under $limit KiB: $(ls out-limit | wc -l) pictures"
done
rm -rf out-limit

# A file size limit below a picture's size: "File too large" for each,
# status 1, nothing left behind.
rm -rf out-size && mkdir out-size
status=0
(ulimit -f 1 && "$exe" -o out-size/ many/f1.dat many/f2.dat many/f3.dat 2>size.err) || status=$?
[[ $status == 1 ]] || fail "ulimit -f: status $status, not 1"
for i in 1 2 3; do
  grep -qxF "bodeplot: out-size/f$i.png: File too large" size.err || fail "ulimit -f: '$(cat size.err)'"
done
[[ -z "$(ls -A out-size)" ]] || fail "ulimit -f: $(ls -A out-size) left behind"

# --- SIGTERM and SIGHUP on named temporary files ----------------------------
# Without O_TMPFILE each worker holds a named temporary file for a while;
# a signal at any moment ends the batch by that signal, and leaves whole
# pictures only.
for signal in TERM HUP; do
  for delay in 0.02 0.05 0.1 0.15 0.2 0.3; do
    rm -rf out-signal && mkdir out-signal
    LD_PRELOAD=$noTmpfile "$exe" -o out-signal/ many/ 2>/dev/null &
    pid=$!
    sleep $delay
    kill -s $signal $pid
    status=0
    wait $pid || status=$?
    signalNumber=$(kill -l $signal)
    # A batch that was over by then has every picture.
    if [[ $status == 0 ]]; then
      [[ $(ls out-signal | wc -l) == 300 ]] || fail "SIG$signal after $delay s: status 0 with pictures missing"
    else
      [[ $status == $((128 + signalNumber)) ]] || fail "SIG$signal after $delay s: status $status"
    fi
    expectOnlyPictures out-signal "SIG$signal after $delay s"
  done
done
rm -rf out-signal
echo "hostile surroundings: all passed"
