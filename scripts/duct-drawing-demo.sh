#!/usr/bin/env bash
# Draws ducts in mulzonw on a virtual display, starting from examples/rooms-start.prj: a duct
# between two terminals, a second one teed into it (a junction), a third crossing it (a
# crossing), a refused commit along the first duct shown in the error colour, Delete on the
# crossing duct with its question, and a double click on a run opening its segment's sheet. Saves, checks the saved file with `mulzon check` and opens
# it again. Then the two-level duct system of tests/data/prj/two-level-ducts.prj: both levels,
# the sheets of a terminal going down, of a tee junction and of a segment (its element and its
# summary with Edit Color), `mulzon check` passing on it, and Delete Network on its main duct
# taking the network on both levels. A screenshot of each step.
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

# The two-level duct system of tests/data/prj/two-level-ducts.prj: its sheets and its check.
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
app_pid=""
project="$work/office-two-level.prj"
cp tests/data/prj/two-level-ducts.prj "$project"
# A double click on the cell at row $1, column $2; the sheet titled $3 is waited for and moved
# beside the drawing.
open_sheet() {
  xdotool mousemove --window "$main" $((8 * $2 + 4)) $((48 + 8 * $1 + 4)) click --repeat 2 --delay 80 1
  sleep 0.8
  sheet=$(window "$3")
  xdotool windowmove "$sheet" 330 120
}
start
shot level1 "two-level ducts, level 1: terminals, the tee junction at (4,12), the crossing at (4,16), the junction going up at (4,20)"
key Prior
key ctrl+shift+b
shot level2 "level 2 with the level below revealed: the terminal at (4,20) going down"
open_sheet 4 20 '^Duct Terminal Properties$'
shot terminal "Duct Terminal Properties of the terminal going down, its segment defined"
key Escape
key Next
open_sheet 4 12 '^Duct Junction Properties$'
shot junction "Duct Junction Properties of the tee junction"
key Escape
open_sheet 4 6 '^Duct Segment Properties$'
shot segment-element "Duct Segment Properties: the Darcy-Colebrook element main on a rectangle"
key ctrl+Tab
shot segment-summary "the Segment page: length, Edit Color and the segment summary"
key Escape
echo "  mulzon check on the two-level project:"
set +e
APPDATA="$appdata" "$cli" check "$project" >"$work/check.txt" 2>&1
status=$?
set -e
echo "\$ mulzon check two-level-ducts.prj; echo \$?" >"$work/check-shown.txt"
cat "$work/check.txt" >>"$work/check-shown.txt"
echo "$status" >>"$work/check-shown.txt"
step=$((step + 1))
convert -size 640x120 -background white -fill black -font DejaVu-Sans-Mono -pointsize 16 \
  caption:"$(cat "$work/check-shown.txt")" "$out/$(printf '%02d' "$step")-check.png"
echo "  $(printf '%02d' "$step")-check.png: mulzon check on the two-level project (exit status $status)"
# Delete Network on the main duct: the whole network goes, on both levels, while the duct that
# only crosses it stays whole.
cell 4 6
key ctrl+Delete
shot network-question "Delete Network on the main duct: its question"
key Return
shot network-deleted "level 1: the network gone, the crossing duct at column 16 whole"
key Prior
shot network-above "level 2: the network's part above gone too"
