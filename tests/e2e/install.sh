#!/usr/bin/env bash
# An installation staged with DESTDIR under a prefix of its own: the files
# land in the standard layout, the staged program runs (--version, a headless
# run, a terminal run that loads its module from the staged lib/bodeplot),
# and so it does after the whole prefix is moved elsewhere. The man page
# (compressed) renders without warnings, the desktop entry is valid, and the
# documents are the package's: the copyright file with the license and the
# changelog, compressed without a name or time stamp.
#   install.sh BODEPLOT_EXE SOURCE_DIR BUILD_DIR
set -euo pipefail

. "$(dirname "$0")/lib/program_checks.sh"
source_dir=$(realpath "$2")
build_dir=$(realpath "$3")
requireTools groff desktop-file-validate gzip

version=$(configured "$build_dir" CMAKE_PROJECT_VERSION)
prefix=/opt/bodeplot-test
DESTDIR="$work/stage" cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" ||
  fail "cmake --install: $(cat "$work/install.log")"
root="$work/stage$prefix"
libdir=$(configured "$build_dir" CMAKE_INSTALL_LIBDIR)

expected=(bin/bodeplot share/man/man1/bodeplot.1.gz share/applications/bodeplot.desktop share/doc/bodeplot/README.md
          share/doc/bodeplot/copyright share/doc/bodeplot/changelog.gz)
[[ -e $build_dir/bodeplot-terminal.so ]] && expected+=("$libdir/bodeplot/bodeplot-terminal.so")
[[ -e $build_dir/bodeplot-window.so ]] && expected+=("$libdir/bodeplot/bodeplot-window.so")
[[ -e $build_dir/bodeplot-vector.so ]] && expected+=("$libdir/bodeplot/bodeplot-vector.so")
for f in "${expected[@]}"; do
  [[ -f $root/$f ]] || fail "not installed: $f"
done
[[ -x $root/bin/bodeplot ]] || fail "bin/bodeplot is not executable"
extra=$(cd "$work/stage" && find . -type f | sed "s|^\./${prefix#/}/||" | sort | grep -vxF -f <(printf '%s\n' "${expected[@]}") || true)
[[ -z $extra ]] || fail "installed beyond the expected files: $extra"

# What the installed program does, staged and then moved.
expectVersion "$root/bin/bodeplot" "$version"
expectHeadlessPicture "$root/bin/bodeplot"
if [[ -e $build_dir/bodeplot-terminal.so ]]; then
  expectTerminalRun "$root/bin/bodeplot" "$root/$libdir/bodeplot"
  mv "$root" "$work/moved"
  expectTerminalRun "$work/moved/bin/bodeplot" "$work/moved/$libdir/bodeplot"
  mv "$work/moved" "$root"
  # Without its module the installed program says so; it does not take
  # another one (the build tree's, say) instead.
  rm "$root/$libdir/bodeplot/bodeplot-terminal.so"
  status=0
  "$root/bin/bodeplot" --display=terminal </dev/null >/dev/null 2>"$work/err.txt" || status=$?
  [[ $status -eq 1 ]] || fail "with its terminal module removed: status $status, not 1"
  grep -qF "bodeplot: the terminal display cannot be loaded: $root/$libdir/bodeplot/bodeplot-terminal.so" "$work/err.txt" ||
    fail "with its terminal module removed: $(cat "$work/err.txt")"
fi

# The man page, the documents and the desktop entry as installed.
for f in man/man1/bodeplot.1.gz doc/bodeplot/changelog.gz; do
  gzip -t "$root/share/$f" || fail "$f is not a whole gzip file"
  # The header's time stamp (bytes 4 to 7) is zero and no name follows it.
  header=$(od -A n -t x1 -N 10 "$root/share/$f" | tr -d ' \n')
  [[ $header == 1f8b0800000000000203 ]] || fail "$f is not compressed as gzip -9n would: header $header"
done
zcat "$root/share/man/man1/bodeplot.1.gz" >"$work/bodeplot.1"
warnings=$(groff -man -ww -z "$work/bodeplot.1" 2>&1)
[[ -z $warnings ]] || fail "groff warns about the man page: $warnings"
grep -qF "bodeplot $version" "$work/bodeplot.1" || fail "the man page does not give version $version"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS DISPLAYS KEYS FILES ENVIRONMENT '"EXIT STATUS"' EXAMPLES; do
  grep -qx "\.SH $section" "$work/bodeplot.1" || fail "the man page has no section $section"
done
cmp -s <(zcat "$root/share/doc/bodeplot/changelog.gz") "$source_dir/CHANGELOG" ||
  fail "the installed changelog is not CHANGELOG"
cmp -s "$root/share/doc/bodeplot/copyright" "$source_dir/doc/copyright" ||
  fail "the installed copyright file is not doc/copyright"
desktop-file-validate "$root/share/applications/bodeplot.desktop" || fail "the desktop entry is not valid"
grep -qx 'Exec=bodeplot %f' "$root/share/applications/bodeplot.desktop" || fail "the desktop entry's Exec line"
grep -qx 'Terminal=false' "$root/share/applications/bodeplot.desktop" || fail "the desktop entry's Terminal line"

echo "install: the staged and the moved installation work"
