#!/usr/bin/env bash
# The house style kept: every C++ file as clang-format leaves it
# (.clang-format), and no line of a C++ file over its 120 columns.
#   check_format.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 1
format=$(command -v clang-format-14 || command -v clang-format) || { echo "clang-format is missing"; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null ||
  find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
status=0
"$format" --dry-run -Werror "${files[@]}" || status=1
long=$(awk 'length > 120 { print FILENAME ":" FNR ": " length " columns" }' "${files[@]}")
if [[ -n $long ]]; then
  echo "lines over 120 columns:"; echo "$long" | sed 's/^/    /'; status=1
fi
[[ $status -eq 0 ]] && echo "format: every C++ file as clang-format leaves it"
exit $status
