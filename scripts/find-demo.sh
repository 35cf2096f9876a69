#!/usr/bin/env bash
# The Find and Find & Replace windows in mulzonw on a virtual display, on the example house:
# Find (Ctrl+F) goes to the kitchen by its number, on the ground floor; Find & Replace (Ctrl+R)
# lists the airflow paths whose element contains "door" and shows the first one's properties.
# A screenshot of each step.
#
#   scripts/find-demo.sh [folder]    screenshots into folder (default /tmp/find-demo)
#
# MULZONW names the program (default build/bin/mulzonw). Installs xvfb, xdotool, imagemagick and
# openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/find-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
source scripts/demo-common.sh

project="$work/house.prj"
cp examples/house.prj examples/house.wth "$work/"

echo "Screenshots in $out"
APPDATA="$appdata" "$program" "$project" >/dev/null 2>&1 &
app_pid=$!
main=$(window '^MULZONW3 - house')
xdotool windowactivate "$main"
sleep 1

key ctrl+f
find=$(focused '^Find$')
xdotool windowmove "$find" 820 80
shot find "Find: Zone by number, the range of zone numbers beside the field"
# Points on the screen of the window moved to 820, 80: Find, then Kitchen in the names list.
xdotool mousemove 1013 481 click 1
sleep 0.6
shot found-number "Find: zone 1 (Bedroom1) found on the upper floor, the level changed and the cell highlighted"
xdotool mousemove 954 379 click 1
sleep 0.3
xdotool mousemove 1013 481 click 1
sleep 0.6
shot found-name "Find by name: the kitchen, on the ground floor"

xdotool windowactivate --sync "$main" 2>/dev/null || true
sleep 0.3
key ctrl+r
replace=$(focused '^Find & Replace$')
xdotool windowmove "$replace" 560 20
shot replace "Find & Replace: the kind Zone with its text and numeric criteria"
# Points on the screen of the window moved to 560, 20: the kind list (Airflow Path, seven
# entries above Zone), the text criterion, its value typed, Find All.
xdotool mousemove 754 76 click 1
sleep 0.4
key Up Up Up Up Up Up Up Return
xdotool mousemove 588 104 click 1
sleep 0.3
xdotool mousemove 759 186 click --repeat 3 1
typed door
key Tab
xdotool mousemove 766 432 click 1
sleep 0.6
shot listed "Find All: the paths whose element contains door, the first one's properties shown"
