#!/usr/bin/env bash
# Delete by Region in mulzonw on a virtual display, on the office project of the tests: the Area
# Delete tool's outline drawn step by step with the arrow keys around the right room until it
# closes on its start, Delete with "Multiple Icon Deletion Options" (Wall ticked, which locks
# Zone), and what OK deleted. A screenshot of each step.
#
#   scripts/region-demo.sh [folder]    screenshots into folder (default /tmp/region-demo)
#
# MULZONW names the program (default build/bin/mulzonw). Installs xvfb, xdotool, imagemagick and
# openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/region-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
source scripts/demo-common.sh

project="$work/office.prj"
cp tests/data/prj/office.prj "$project"

echo "Screenshots in $out"
start
# The toolbar's Area Delete button, left of Box Delete.
xdotool mousemove --window "$main" "${REGION_BUTTON_X:-344}" "${REGION_BUTTON_Y:-28}" click 1
sleep 0.4
cell 1 8
move Right 6
move Down 5
shot region-open "the Area Delete outline, two sides drawn from its start above the right room"
move Left 6
move Up 5
shot region-closed "the outline closed on its start: further steps only beep"
key Delete
sleep 0.8
options=$(window '^Multiple Icon Deletion Options$')
xdotool windowmove "$options" 300 120
key space
shot options "Multiple Icon Deletion Options: Wall ticked, Zone ticked with it and locked"
key Return
sleep 0.8
shot deleted "OK: the right room's walls, paths and zone inside the outline gone"
