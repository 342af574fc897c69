#!/usr/bin/env bash
# The direction of dependencies between the source folders. The engine is
# screen/, plotter/ and drive/, and builds with the standard library alone:
# screen/ is its core and includes no other folder; drive/ (the data file's
# drive) takes only screen/; plotter/ takes screen/ and drive/. No engine
# folder includes platform/ or app/, and nothing below app/ includes app/.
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
wrong screen 'platform/|plotter/|drive/|app/' "screen/ includes another folder"
wrong drive 'platform/|plotter/|app/' "drive/ includes a folder above it"
wrong plotter 'platform/|app/' "plotter/ includes a front end"
wrong platform 'app/|web/' "platform/ includes app/ or web/"
wrong platform/kit 'platform/([^k]|k[^i])' "platform/kit/ includes a display's folder"
[[ $status -eq 0 ]] && echo "layers: every include goes the right way"
exit $status
