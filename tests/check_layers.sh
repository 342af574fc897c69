#!/usr/bin/env bash
# The direction of dependencies between the source folders: screen/ is the
# core and includes nothing of platform/ or plotter/; plotter/ takes only the
# file system from platform/; nothing below app/ includes app/.
#   check_layers.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 1
status=0
wrong() {  # FOLDER PATTERN WHY
  local hits
  hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]+\"($2)" "$1" --include='*.h' --include='*.cpp')
  if [[ -n $hits ]]; then
    echo "$3:"
    echo "$hits" | sed 's/^/    /'
    status=1
  fi
}
wrong screen 'platform/|plotter/|app/' "screen/ includes another layer"
wrong plotter 'app/' "plotter/ includes app/"
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"platform/' plotter --include='*.h' --include='*.cpp' |
       grep -vE '"platform/(host_files|byte_stream)\.h"')
if [[ -n $hits ]]; then
  echo "plotter/ uses platform/ beyond the file system:"
  echo "$hits" | sed 's/^/    /'
  status=1
fi
wrong platform 'app/' "platform/ includes app/"
[[ $status -eq 0 ]] && echo "layers: every include goes the right way"
exit $status
