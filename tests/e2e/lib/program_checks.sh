# Checks shared by the tests of a built, installed or packaged bodeplot.
# Sourcing it makes the scratch folder `work` (removed at exit); the checks
# take the examples from `source_dir`, which the script sets.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

requireTools() {  # TOOL...
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh --test)"
  done
}

# A setting of the build, such as CMAKE_PROJECT_VERSION (from project()).
configured() {  # BUILD_DIR NAME
  sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}

expectVersion() {  # EXE VERSION
  local out
  out=$("$1" --version) || fail "$1 --version: status $?"
  [[ $out == "bodeplot $2" ]] || fail "$1 --version printed '$out', not 'bodeplot $2'"
}

# A headless run of the example writes the reference picture.
expectHeadlessPicture() {  # EXE
  rm -rf "$work/run" && mkdir -p "$work/run"
  cp "$source_dir/examples/example.dat" "$work/run/"
  (cd "$work/run" && "$1" --display=headless --keys='example.dat\r' --screenshot=shot.png) ||
    fail "$1: the headless run ended with status $?"
  cmp -s "$work/run/shot.png" "$source_dir/tests/data/example.png" ||
    fail "$1: the headless screenshot differs from tests/data/example.png"
}

# A terminal run with the keys on standard input: it loads the terminal
# module from MODULE_DIR (ld.so names every file it loads) and shows the prompt.
expectTerminalRun() {  # EXE MODULE_DIR
  rm -rf "$work/run" && mkdir -p "$work/run"
  cp "$source_dir/examples/example.dat" "$work/run/"
  local status=0
  (cd "$work/run" && printf 'example.dat\nq' | LD_DEBUG=files timeout 20 "$1" --display=terminal \
     >"$work/terminal.out" 2>"$work/terminal.err") || status=$?
  [[ $status -eq 0 ]] || fail "$1 --display=terminal: status $status: $(grep -v '^ *[0-9]*:' "$work/terminal.err")"
  grep -q "file=$2/bodeplot-terminal.so " "$work/terminal.err" ||
    fail "$1 did not load its terminal module from $2: $(grep -o 'file=[^ ]*bodeplot-terminal.so' "$work/terminal.err")"
  grep -qF 'Name of input file (D:\Path\Name.ext) ? example.dat' "$work/terminal.out" ||
    fail "$1 --display=terminal did not show the prompt and the typed name"
}
