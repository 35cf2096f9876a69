#!/usr/bin/env bash
# Shows the Project Description, Annotation and Duct Coloring dialogs of mulzonw on a virtual
# display and takes a screenshot of each step: the office's description edited, a note placed on
# the drawing with N and read in the Floating Status window, then the office with ducts in
# results mode (results from the test writer) with its ducts coloured by their flows and the
# legend over the SketchPad.
#
#   scripts/dialogs-demo.sh [folder]    screenshots into folder (default /tmp/dialogs-demo)
#
# MULZONW names the program (default build/bin/mulzonw), SIM_FIXTURE the test writer's tool
# (default build/bin/sim_fixture). Installs xvfb, xdotool, imagemagick and openbox when they are
# missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/dialogs-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
fixture=$(realpath -m "${SIM_FIXTURE:-build/bin/sim_fixture}")
source scripts/demo-common.sh

project="$work/office.prj"
cp examples/office.prj "$project"
echo "Screenshots in $out"
start
xdotool windowmove "$main" 0 0 windowsize "$main" 900 620
sleep 0.5

# File > Project Description...: the fifth entry of the File menu.
click "$main" 19 10
key Down Down Down Down Down Return
focused '^Project Description$' >/dev/null
key ctrl+a
typed "Two rooms below, one above: winter infiltration study"
shot description "Project Description: the text and how much of the field it takes"
key Return

# Larger cells (16 pixels); a note in the west room: N opens the Annotation dialog on the
# cursor's cell.
xdotool windowactivate --sync "$main" 2>/dev/null || true
key ctrl+Prior
cell16() { click "$main" $((16 * $2 + 8)) $((48 + 16 * $1 + 8)); }
cell16 4 3
key n
focused '^Annotation$' >/dev/null
typed "Window on the west side opens in summer"
shot annotation "Annotation: a new note's text"
key Return
xdotool windowactivate --sync "$main" 2>/dev/null || true
key ctrl+t
cell16 4 3
shot note "the note's icon on the drawing, its text in the status bar and the Floating Status"
cell16 4 3
xdotool mousemove --window "$main" 56 $((48 + 16 * 4 + 8)) click --repeat 2 --delay 80 1
focused '^Annotation$' >/dev/null
shot edit "a double click on the note: its text to edit"
key Escape

# The office with ducts, opened in results mode on the test writer's results. The edited office
# would ask to be saved: it is ended without a word.
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true
mkdir -p "$work/ducts"
project="$work/ducts/office.prj"
cp tests/data/prj/office-ducts.prj "$project"
"$fixture" "$project"
start
xdotool windowmove "$main" 0 0 windowsize "$main" 900 620
sleep 0.5
key ctrl+Prior
key alt+d
focused '^Duct Coloring$' >/dev/null
# Down chooses "Mass flow rate".
key Down
shot coloring "Duct Coloring: by mass flow over the run's range in five bands, with the legend"
# F1: the manual's page of the dialog.
key F1
window '^MulzonW Help$' >/dev/null
shot help "F1 in Duct Coloring opens its page of the manual, topic 1405"
xdotool windowactivate --sync "$(window '^Duct Coloring$')" 2>/dev/null || true
key Return
xdotool windowactivate --sync "$main" 2>/dev/null || true
shot colored "the ducts coloured by their flow at the first output time, the legend at the top right"
key End End End End End End
shot later "six steps later: the segments change colour with their flows"
# Ended here, so that it writes nothing into the folder being removed.
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
