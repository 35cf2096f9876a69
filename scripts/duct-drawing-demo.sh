#!/usr/bin/env bash
# Draws ducts in mulzonw on a virtual display, starting from examples/rooms-start.prj: a duct
# between two terminals, a second one teed into it (a junction), a third crossing it (a
# crossing), a refused commit along the first duct shown in the error colour, Delete on the
# crossing duct with its question, and a double click on a run opening its segment's sheet. Saves, checks the saved file with `mulzon check` and opens
# it again. A screenshot of each step.
#
#   scripts/duct-drawing-demo.sh [folder]    screenshots into folder (default /tmp/duct-drawing-demo)
#
# MULZONW and MULZON name the programs (default build/bin/mulzonw and build/bin/mulzon). Installs
# xvfb, xdotool, imagemagick and openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/duct-drawing-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
cli=$(realpath -m "${MULZON:-build/bin/mulzon}")
source scripts/demo-common.sh

# Named as the shared start() expects its window's title.
project="$work/office.prj"
cp examples/rooms-start.prj "$project"

# The SketchPad's cell at row $1, column $2 clicked: 8-pixel cells below the menu and toolbar.
cell() { click "$main" $((8 * $2 + 4)) $((48 + 8 * $1 + 4)); }
# $2 cursor steps in direction $1 (two cells each while a drawing tool is on).
move() {
  for _ in $(seq "$2"); do xdotool key --delay 30 "$1"; done
  sleep 0.2
}

echo "Screenshots in $out"
start
key ctrl+d
# (6,4) to (6,16): terminals at both ends.
cell 6 4
move Right 6
key Return
shot duct "a duct between two terminals"
# From (2,10) down onto the first duct: a junction there.
cell 2 10
move Down 2
key Return
shot tee "a second duct teed into the first: a junction"
# From (2,14) down across the first duct to (10,14): a crossing.
cell 2 14
move Down 4
key Return
shot cross "a third duct crossing the first"
# From (6,20) left along the first duct: refused, the cells that cannot take it in red.
cell 6 20
move Left 3
key Return
shot invalid "an invalid commit in the error colour"
key Escape
key Escape
# Delete on the crossing duct's lower terminal asks first.
cell 10 14
key Delete
shot delete "Delete on the crossing duct: its question"
key Return
shot deleted "the crossing duct deleted, the first duct whole again"
# The tool off, a double click on the first duct's run opens its new segment's sheet.
key Escape
xdotool mousemove --window "$main" $((8 * 7 + 4)) $((48 + 8 * 6 + 4)) click --repeat 2 --delay 80 1
sleep 0.8
segment=$(window '^Duct Segment Properties$')
xdotool windowmove "$segment" 300 150
shot segment "a double click on the run: Duct Segment Properties for its new segment"
key Escape
key ctrl+s
sleep 1
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
app_pid=""
echo "  mulzon check on the saved file:"
APPDATA="$appdata" "$cli" check "$project" || echo "  (mulzon check: exit status $?)"
start
shot reopened "the saved project opened again"
