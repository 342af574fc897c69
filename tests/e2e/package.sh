#!/usr/bin/env bash
# The Debian package made by CPack (as `make deb` does, into a scratch
# folder): its name, its control fields (the dependencies from
# dpkg-shlibdeps), no maintainer scripts, its files, lintian's verdict (no
# error, no warning), the copyright file as Debian's parser reads it, the
# changelog's version, and the program unpacked from it into a folder of its
# own, which finds its modules there and exports the same pictures.
#   package.sh BODEPLOT_EXE SOURCE_DIR BUILD_DIR
set -euo pipefail

. "$(dirname "$0")/lib/program_checks.sh"
source_dir=$(realpath "$2")
build_dir=$(realpath "$3")
requireTools cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog lintian
[[ -x /usr/bin/python3 ]] && /usr/bin/python3 -c "import debian.copyright" 2>/dev/null ||
  fail "python3-debian is not installed (scripts/install-deps.sh --test)"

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
[[ -e $build_dir/bodeplot-vector.so ]] && needs+=(libcairo2)
# The C++ runtime and libpng (with zlib) are the system's, shared, so that
# its security updates reach the program (lintian finds any copy linked in).
needs+=(libstdc++6 libpng16-16)
for p in "${needs[@]}"; do
  [[ ", $depends," == *", $p "* || ", $depends," == *", $p,"* ]] || fail "Depends lacks $p: $depends"
done

# Nothing to run at installing or removing: the display modules are
# private, loaded by their path, so the linker cache (ldconfig) has nothing
# to do with them.
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' ')
[[ $control == "control md5sums " ]] || fail "the control archive holds more than control and md5sums: $control"

dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for f in ./usr/bin/bodeplot ./usr/share/man/man1/bodeplot.1.gz ./usr/share/applications/bodeplot.desktop \
         ./usr/share/doc/bodeplot/README.md ./usr/share/doc/bodeplot/copyright ./usr/share/doc/bodeplot/changelog.gz; do
  grep -qxF "$f" "$work/contents" || fail "the package lacks $f"
done
libdir=$(configured "$build_dir" CMAKE_INSTALL_LIBDIR)
for module in terminal window vector; do
  if [[ -e $build_dir/bodeplot-$module.so ]]; then
    grep -qxF "./usr/$libdir/bodeplot/bodeplot-$module.so" "$work/contents" || fail "the package lacks the $module module"
  fi
done

# lintian, as a distribution checks every package: neither errors nor
# warnings (it prints nothing then). Its note about running as root goes to
# standard error.
status=0
lintian "$deb" >"$work/lintian.out" 2>"$work/lintian.err" || status=$?
[[ $status -eq 0 && ! -s $work/lintian.out ]] ||
  fail "lintian (status $status): $(cat "$work/lintian.out" "$work/lintian.err")"

dpkg-deb -x "$deb" "$work/root"
doc="$work/root/usr/share/doc/bodeplot"

# The copyright file in the machine-readable format, as Debian's own parser
# reads it strictly: every file of the source is under a paragraph whose
# license has its text, the font has a paragraph of its own, and the Expat
# text is the LICENSE's word for word.
/usr/bin/python3 - "$doc/copyright" "$source_dir" <<'PY' || fail "the copyright file: see above"
import os, subprocess, sys
from debian.copyright import Copyright

copyright_path, source = sys.argv[1:]
with open(copyright_path, encoding="utf-8") as f:
    c = Copyright(f, strict=True)
problems = []
if c.header.upstream_name != "bodeplot":
    problems.append("Upstream-Name is %r" % c.header.upstream_name)
texts = {p.license.synopsis: p.license.text for p in c.all_license_paragraphs()}
for p in c.all_files_paragraphs():
    if not p.copyright:
        problems.append("no Copyright for %s" % " ".join(p.files))
    if not p.license.text and not texts.get(p.license.synopsis):
        problems.append("no text of license %r for %s" % (p.license.synopsis, " ".join(p.files)))
try:
    files = subprocess.run(["git", "-C", source, "ls-files"], check=True, capture_output=True, text=True).stdout.split("\n")
except (OSError, subprocess.CalledProcessError):
    files = [os.path.relpath(os.path.join(d, n), source) for d, dirs, names in os.walk(source)
             for n in names if not os.path.relpath(d, source).startswith(("build", ".git"))]
for name in filter(None, files):
    if c.find_files_paragraph(name) is None:
        problems.append("no paragraph covers %s" % name)
if "screen/font8x8.cpp" not in c.find_files_paragraph("screen/font8x8.cpp").files:
    problems.append("the font has no paragraph of its own")
with open(os.path.join(source, "LICENSE"), encoding="utf-8") as f:
    license_text = f.read()
license_text = license_text[license_text.index("Permission is hereby granted"):].strip()
if texts.get("Expat", "").strip() != license_text:
    problems.append("the Expat text differs from LICENSE")
for p in problems:
    print("copyright:", p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY

# The changelog's latest entry is this version.
zcat "$doc/changelog.gz" >"$work/changelog"
top=$(dpkg-parsechangelog -l "$work/changelog" -S Version) || fail "dpkg-parsechangelog cannot read the changelog"
[[ $top == "$version" ]] || fail "the changelog's latest entry is $top, not $version"

# Unpacked into a folder of its own, the program finds its modules there,
# and its exports are the build's, byte for byte.
expectVersion "$work/root/usr/bin/bodeplot" "$version"
expectHeadlessPicture "$work/root/usr/bin/bodeplot"
"$1" -o "$work/built.png" "$source_dir/examples/example.dat" || fail "the build's export: status $?"
"$work/root/usr/bin/bodeplot" -o "$work/unpacked.png" "$source_dir/examples/example.dat" ||
  fail "the unpacked program's export: status $?"
cmp -s "$work/built.png" "$work/unpacked.png" || fail "the unpacked program exports another picture than the build's"
# ... and so are those of the other formats' files.
for example in lowpass.s2p rc_steps.txt butterworth3.csv; do
  "$1" -o "$work/built-$example.png" "$source_dir/examples/$example" || fail "the build's export of $example: status $?"
  "$work/root/usr/bin/bodeplot" -o "$work/unpacked-$example.png" "$source_dir/examples/$example" ||
    fail "the unpacked program's export of $example: status $?"
  cmp -s "$work/built-$example.png" "$work/unpacked-$example.png" || fail "the unpacked program exports $example otherwise"
done
if [[ -e $build_dir/bodeplot-vector.so ]]; then
  "$1" -o "$work/built.pdf" "$source_dir/examples/example.dat" || fail "the build's PDF export: status $?"
  LD_DEBUG=files "$work/root/usr/bin/bodeplot" -o "$work/unpacked.pdf" "$source_dir/examples/example.dat" \
    2>"$work/vector.err" || fail "the unpacked program's PDF export: status $?"
  grep -q "file=$work/root/usr/$libdir/bodeplot/bodeplot-vector.so " "$work/vector.err" ||
    fail "the unpacked program did not load its own SVG and PDF module"
  cmp -s "$work/built.pdf" "$work/unpacked.pdf" || fail "the unpacked program exports another PDF than the build's"
fi
if [[ -e $build_dir/bodeplot-terminal.so ]]; then
  expectTerminalRun "$work/root/usr/bin/bodeplot" "$work/root/usr/$libdir/bodeplot"
fi

echo "package: $(basename "$deb") is complete and its program runs"
