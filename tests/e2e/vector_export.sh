#!/usr/bin/env bash
# SVG and PDF exports from outside: rasterised by librsvg (rsvg-convert) and
# poppler (pdftoppm, and pdftocairo beside it), at scales 1 and 3, each
# equal to the PNG export at that scale pixel for pixel, over the examples
# and the seed that draws; the texts a reader copies (pdftotext, the SVG's
# text elements); every way the PNG export takes (named by -o, --svg and
# --pdf, directories, several files, standard output, reports, statuses,
# nothing left behind); cairo loaded for these exports alone.
#   vector_export.sh BODEPLOT_EXE SOURCE_DIR BUILD_DIR
set -euo pipefail

. "$(dirname "$0")/lib/program_checks.sh"
exe=$(realpath "$1")
source_dir=$(realpath "$2")
requireTools rsvg-convert pdftoppm pdftocairo pdftotext pdfinfo compare identify
cd "$work"

# A page unit is 5/8 pt at scale 1: at 115.2 dpi it is one pixel, at
# 115.2 dpi and scale N it is N, so that every rectangle's edges lie on
# pixel edges and no rasteriser has an edge to smooth.
dpi=115.2
samePixels() {  # EXPECTED.png ACTUAL.png WHAT
  local size1 size2 differing
  size1=$(identify -format '%wx%h' "$1") size2=$(identify -format '%wx%h' "$2")
  [[ $size1 == "$size2" ]] || fail "$3: $size2, not $size1"
  differing=$(compare -metric AE "$1" "$2" null: 2>&1) || true
  [[ $differing == 0 ]] || fail "$3: $differing pixels differ from the PNG export"
}

# -- Pixel for pixel -------------------------------------------------------------------
files=("$source_dir"/examples/*.dat "$source_dir/tests/fuzz/seeds/example.dat")
for scale in 1 3; do
  for file in "${files[@]}"; do
    name=$(basename "$file" .dat)
    what="$name at scale $scale"
    "$exe" -o png.png --scale "$scale" "$file" || fail "$what: the PNG export: status $?"
    "$exe" -o drawing.svg --scale "$scale" "$file" || fail "$what: the SVG export: status $?"
    "$exe" -o drawing.pdf --scale "$scale" "$file" || fail "$what: the PDF export: status $?"
    rsvg-convert --dpi-x "$dpi" --dpi-y "$dpi" -o svg.png drawing.svg
    samePixels png.png svg.png "$what, SVG by rsvg-convert"
    pdftoppm -r "$dpi" -singlefile -png drawing.pdf splash
    samePixels png.png splash.png "$what, PDF by pdftoppm"
    pdftocairo -r "$dpi" -singlefile -png drawing.pdf cairo
    samePixels png.png cairo.png "$what, PDF by pdftocairo"
  done
done

# -- The texts -------------------------------------------------------------------------
# The frame's numbers where they stand, as a reader copies them, and the
# captions whole.
"$exe" -o example.pdf "$source_dir/examples/example.dat"
"$exe" -o example.svg "$source_dir/examples/example.dat"
pdftotext -layout example.pdf example.txt
for line in '^ *0 +\+180$' '^-40 +-180$' '^ +10 +Frequency +10000$' \
            '^ +Amplitude \(Solid\) & Phase \(Dashed\) vs Frequency$' '^ +Press Q/ q to exit$'; do
  grep -qE "$line" example.txt || fail "the PDF's text has no line /$line/: $(cat example.txt)"
done
for text in '>0<' '>+180<' '>-40<' '>-180<' '>10000<' '>Amplitude (Solid) &amp; Phase (Dashed) vs Frequency<'; do
  grep -qF "$text" example.svg || fail "the SVG has no text $text"
done
grep -q 'width="400pt" height="250pt" viewBox="0 0 640 400"' example.svg || fail "the SVG's page: $(grep -o '<svg[^>]*>' example.svg)"
"$exe" -o big.svg --scale 3 "$source_dir/examples/example.dat"
grep -q 'width="1200pt" height="750pt" viewBox="0 0 640 400"' big.svg || fail "the SVG's page at scale 3: $(grep -o '<svg[^>]*>' big.svg)"
[[ $(pdfinfo example.pdf 2>/dev/null | sed -n 's/^Page size: *//p') == "400 x 250 pts" ]] ||
  fail "the PDF's page: $(pdfinfo example.pdf | grep 'Page size')"

# -- Every way of the export -----------------------------------------------------------
mkdir in out
cp "$source_dir"/examples/example.dat "$source_dir"/examples/linear.dat in/
printf '3\r\n1,2\r\n' >in/short.dat
status=0
"$exe" -o out --svg in >out.txt 2>err.txt || status=$?
[[ $status -eq 1 ]] || fail "-o DIR --svg over a folder with a failing file: status $status, not 1"
[[ $(cat err.txt) == "bodeplot: in/short.dat: Input past end of file" ]] || fail "its report: $(cat err.txt)"
[[ $(ls out) == $'example.svg\nlinear.svg' ]] || fail "-o DIR --svg wrote: $(ls -a out)"
cmp -s out/example.svg example.svg || fail "the batch's example.svg differs from the single export's"
"$exe" -o out/ --pdf in/example.dat in/linear.dat || fail "-o DIR/ --pdf: status $?"
cmp -s out/example.pdf example.pdf || fail "the batch's example.pdf differs from the single export's"
"$exe" -o - --pdf in/example.dat >stdout.pdf || fail "-o - --pdf: status $?"
cmp -s stdout.pdf example.pdf || fail "-o - --pdf wrote other bytes than -o FILE.pdf"
"$exe" -o - --svg - <in/example.dat >stdout.svg || fail "-o - --svg -: status $?"
cmp -s stdout.svg example.svg || fail "standard input to standard output as SVG wrote other bytes"
"$exe" -o SHOUT.PDF in/example.dat && cmp -s SHOUT.PDF example.pdf || fail "-o FILE.PDF is no PDF"
"$exe" --svg -o named.png in/example.dat && cmp -s named.png example.svg || fail "--svg -o FILE.png is no SVG"

# Failures: told as for PNG, and nothing left behind.
expectFailure() {  # STATUS MESSAGE ARGUMENT...
  local expected=$1 message=$2 status=0
  shift 2
  "$exe" "$@" >out.txt 2>err.txt || status=$?
  [[ $status -eq $expected ]] || fail "$*: status $status, not $expected"
  [[ $(head -n 1 err.txt) == "$message" ]] || fail "$*: $(cat err.txt), not $message"
}
expectFailure 1 "bodeplot: in/missing.dat: File not found" -o gone.svg in/missing.dat
expectFailure 1 "bodeplot: in/short.dat: Input past end of file" -o gone.pdf in/short.dat
expectFailure 1 "bodeplot: nowhere/x.pdf: No such file or directory" -o nowhere/x.pdf in/example.dat
expectFailure 2 "bodeplot: --svg goes with -o" --svg in/example.dat
expectFailure 2 "bodeplot: --svg and --pdf do not go together" -o out --svg --pdf in/example.dat
expectFailure 2 "bodeplot: -o x.svg is no directory, so it takes one FILE, not 2" -o x.svg in/example.dat in/linear.dat
expectFailure 2 "bodeplot: standard input (-) has no name for a picture in out; give -o FILE.pdf" -o out --pdf -
expectFailure 2 "bodeplot: the picture in/example.dat would replace the data file in/example.dat" --svg -o in/example.dat in/example.dat
left=$(find . -maxdepth 2 \( -name 'gone.*' -o -name '.*tmp*' -o -name 'x.svg' \))
[[ -z $left ]] || fail "failures left behind: $left"

# -- cairo for these exports alone -------------------------------------------------------
LD_DEBUG=libs "$exe" -o loaded.png in/example.dat 2>libs.txt
! grep -q 'libcairo' libs.txt || fail "a PNG export loads cairo"
LD_DEBUG=libs "$exe" --display=headless --keys='in/example.dat\r' 2>libs.txt
! grep -q 'libcairo' libs.txt || fail "a headless run loads cairo"
LD_DEBUG=libs "$exe" -o loaded.svg in/example.dat 2>libs.txt
grep -q 'libcairo' libs.txt || fail "an SVG export does not load cairo"
# Without its module the program says so once, writes nothing, and its PNG
# export works on.
mkdir alone out2
cp "$exe" alone/bodeplot
status=0
alone/bodeplot -o out2/ --svg in/example.dat in/linear.dat 2>err.txt || status=$?
[[ $status -eq 1 ]] || fail "without the module: status $status, not 1"
[[ $(wc -l <err.txt) -eq 1 && $(cat err.txt) == "bodeplot: SVG and PDF pictures cannot be drawn: "* ]] ||
  fail "without the module: $(cat err.txt)"
[[ -z $(ls -A out2) ]] || fail "without the module something was written: $(ls -A out2)"
alone/bodeplot -o alone.png in/example.dat || fail "without the module the PNG export fails"
exit 0
