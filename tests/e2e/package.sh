#!/usr/bin/env bash
# The Debian package made by CPack (as `make deb` does, into a scratch
# folder): its name, its control fields (the dependencies from
# dpkg-shlibdeps), its files, and the program unpacked from it into a folder
# of its own, which finds its modules there.
#   package.sh BODEPLOT_EXE SOURCE_DIR BUILD_DIR
set -euo pipefail

. "$(dirname "$0")/lib/program_checks.sh"
source_dir=$(realpath "$2")
build_dir=$(realpath "$3")
requireTools cpack dpkg-deb dpkg-shlibdeps file readelf

version=$(configured "$build_dir" CMAKE_PROJECT_VERSION)
(cd "$build_dir" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 || fail "cpack: $(cat "$work/cpack.log")"
deb="$work/out/bodeplot_${version}_amd64.deb"
[[ -f $deb ]] || fail "no $(basename "$deb"); cpack made: $(ls "$work/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == bodeplot ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version), not $version"
[[ $(field Architecture) == amd64 ]] || fail "Architecture: $(field Architecture)"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer is not a name and address: '$(field Maintainer)'"
description=$(field Description)
[[ $(head -n 1 <<<"$description") == *Bode\ plot* ]] || fail "no short description: $description"
[[ $(wc -l <<<"$description") -ge 3 ]] || fail "no long description: $description"

# The dependencies: of the executable and of the modules that were built.
depends=$(field Depends)
needs=(libc6)
[[ -e $build_dir/bodeplot-terminal.so ]] && needs+=(libchafa0 libtermkey1)
[[ -e $build_dir/bodeplot-window.so ]] && needs+=(libsdl2-2.0-0)
# libpng only where the executable links it shared, or the terminal display
# does (for kitty's and iTerm2's PNG pictures).
pngShared=false
for f in "$build_dir/bodeplot" "$build_dir/bodeplot-terminal.so"; do
  [[ -e $f ]] && readelf -d "$f" | grep -q 'NEEDED.*libpng' && pngShared=true
done
$pngShared && needs+=(libpng16-16)
for p in "${needs[@]}"; do
  grep -qE "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p: $depends"
done
if ! $pngShared && grep -q libpng <<<"$depends"; then
  fail "Depends names libpng, which the executable carries itself: $depends"
fi

# With the runtime linked in, the executable loads no shared C++ library,
# and no libpng or zlib where their archives were there to link.
if [[ $(configured "$build_dir" BODEPLOT_STATIC_RUNTIME) == ON && $(configured "$build_dir" BODEPLOT_SANITIZE) != ON ]]; then
  carried='libstdc\+\+|libgcc_s'
  [[ $(configured "$build_dir" BODEPLOT_PNG_ARCHIVE) != *NOTFOUND && $(configured "$build_dir" BODEPLOT_ZLIB_ARCHIVE) != *NOTFOUND ]] &&
    carried+='|libpng|libz\.'
  needed=$(readelf -d "$build_dir/bodeplot" | grep -E "NEEDED.*\[($carried)" || true)
  [[ -z $needed ]] || fail "the executable loads what it should carry itself: $needed"
fi

dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for f in ./usr/bin/bodeplot ./usr/share/man/man1/bodeplot.1 ./usr/share/applications/bodeplot.desktop \
         ./usr/share/doc/bodeplot/README.md; do
  grep -qxF "$f" "$work/contents" || fail "the package lacks $f"
done
libdir=$(configured "$build_dir" CMAKE_INSTALL_LIBDIR)
for module in terminal window; do
  if [[ -e $build_dir/bodeplot-$module.so ]]; then
    grep -qxF "./usr/$libdir/bodeplot/bodeplot-$module.so" "$work/contents" || fail "the package lacks the $module module"
  fi
done

# Unpacked into a folder of its own, the program finds its modules there.
dpkg-deb -x "$deb" "$work/root"
expectVersion "$work/root/usr/bin/bodeplot" "$version"
expectHeadlessPicture "$work/root/usr/bin/bodeplot"
if [[ -e $build_dir/bodeplot-terminal.so ]]; then
  expectTerminalRun "$work/root/usr/bin/bodeplot" "$work/root/usr/$libdir/bodeplot"
fi

echo "package: $(basename "$deb") is complete and its program runs"
