#!/usr/bin/env bash
# Cut, copy, paste and multiple deletion in mulzonw on a virtual display, on the office project
# of the tests: a path copied from the right outer wall and pasted onto the top wall, the zone
# icon of the right room cut and pasted further down in its room, then a box drawn with the Box
# Delete tool around the right room and Delete with its "Multiple Icon Deletion Options" (Wall
# ticked, which locks Zone), and what OK deleted. A screenshot of each step.
#
#   scripts/edit-demo.sh [folder]    screenshots into folder (default /tmp/edit-demo)
#
# MULZONW names the program (default build/bin/mulzonw). Installs xvfb, xdotool, imagemagick and
# openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/edit-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
source scripts/demo-common.sh

project="$work/office.prj"
cp tests/data/prj/office.prj "$project"

echo "Screenshots in $out"
start
shot start "the office project's ground level"
cell 3 13
key ctrl+c
cell 1 10
key ctrl+v
shot pasted-path "path 4 copied from the right wall and pasted onto the top wall"
cell 3 10
key ctrl+x
cell 4 11
key ctrl+v
shot pasted-zone "the right room's zone icon cut and pasted one row down"
# Box Delete: the toolbar's Box Delete button, a box from (1,8) to (6,14), then Delete.
xdotool mousemove --window "$main" "${BOX_BUTTON_X:-368}" "${BOX_BUTTON_Y:-28}" click 1
sleep 0.4
cell 1 8
move Down 5
move Right 6
key Return
shot box "the Box Delete tool's box around the right room"
key Delete
sleep 0.8
options=$(window '^Multiple Icon Deletion Options$')
xdotool windowmove "$options" 300 120
shot options "Multiple Icon Deletion Options: the kinds, and the levels highest first with the current one chosen"
# The focus starts on Wall: ticking it ticks Zone and locks it.
key space
shot options-wall "Wall ticked: Zone ticked with it and locked"
key Return
sleep 0.8
shot deleted "OK: the right room's walls and zone gone, the walls left trimmed at the box"
