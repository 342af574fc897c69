#!/usr/bin/env bash
# The direction of dependencies between the source folders, one rule a
# folder. The engine builds with the C++ library and POSIX alone:
#   numeric/   extended precision                 takes nothing else
#   core/      what the run asks of a display      takes nothing else
#   screen/    the screens and the console         takes numeric/, core/
#   drive/     the data file's drive               takes numeric/, core/, screen/
#   formats/   the readers of other formats        takes core/ and the response
#                                                  record (plotter/response_data.h)
#   plotter/   the run                             takes the engine's folders
# Above it, platform/kit/ takes the engine alone; each display's folder
# (and platform/vector/, the SVG and PDF pictures, as one) takes the engine,
# the kit and platform/, never another display's; app/ takes any of those;
# web/ takes the engine and the kit.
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
engine='numeric/|core/|screen/|drive/|formats/|plotter/'
above='platform/|app/|web/'
wrong numeric "core/|screen/|drive/|plotter/|$above" "numeric/ includes another folder"
wrong core "numeric/|screen/|drive/|plotter/|$above" "core/ includes another folder"
wrong screen "drive/|plotter/|$above" "screen/ includes a folder above it"
wrong drive "plotter/|$above" "drive/ includes a folder above it"
wrong plotter "$above" "plotter/ includes a front end"
# The readers fill the response record and need nothing else of the run.
wrong formats "numeric/|screen/|drive/|plotter/([^r]|r[^e]|re[^s])|$above" "formats/ includes more than core/ and the response record"
wrong platform/kit "platform/([^k]|k[^i])|app/|web/" "platform/kit/ includes a display's folder"
for display in terminal window headless vector; do
  others=$(echo "terminal window headless vector" | tr ' ' '\n' | grep -vx "$display" | paste -sd'|')
  wrong "platform/$display" "platform/($others)/|app/|web/" "platform/$display/ includes another display or a front end"
done
wrong platform "app/|web/" "platform/ includes app/ or web/"
wrong app "web/" "app/ includes web/"
wrong web "platform/(terminal|window|headless)/|app/" "web/ includes a display of its own or app/"
[[ $status -eq 0 ]] && echo "layers: every include goes the right way"
exit $status
