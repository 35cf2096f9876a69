#!/usr/bin/env bash
# Control links in mulzonw on a virtual display, on the office project of the tests: Draw Links
# (Ctrl+L) from the Office zone's icon down to a new node, a second link from that node into
# the bottom wall's path, a third one refused beside the path, then Level > Check Current Level
# on the network whose nodes are not yet defined. A screenshot of each step.
#
#   scripts/links-demo.sh [folder]    screenshots into folder (default /tmp/links-demo)
#
# MULZONW names the program (default build/bin/mulzonw). Installs xvfb, xdotool, imagemagick and
# openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/links-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
source scripts/demo-common.sh

project="$work/office.prj"
cp tests/data/prj/office.prj "$project"

echo "Screenshots in $out"
start
shot start "the office project's ground level"
key ctrl+l
# A sensor end below the Office zone's icon (3,3), down to a new node at (9,3).
cell 3 3
move Down 6
key Return
shot sensor-link "a link from the zone icon: sensor end below it, a new node at its end"
# From the node right one cell, then up into the path on the bottom wall at (5,4).
cell 9 3
move Right 1
move Up 4
key Return
shot actuator-link "a second link from the node up into the path: an actuator end below it"
# A link that turns right beside the Lobby's zone icon (3,10) is refused with its notice.
cell 3 10
move Down 1
move Right 2
key Return
shot refused "refused: Link may not turn next to sensed icon"
focused '^WARNING$' >/dev/null
key Return
focused '^MULZONW3' >/dev/null
key Escape
key Escape
# Level > Check Current Level (the menu's last entry).
click "$main" "${LEVEL_MENU_X:-128}" 10
key Up Return
sleep 0.8
shot check "the building check's problems: the undefined sensor and nodes at their cells"
