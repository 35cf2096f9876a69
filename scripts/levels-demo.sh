#!/usr/bin/env bash
# Level management in mulzonw on a virtual display, on the office project of the tests: its
# ground level copied and pasted above it by `mulzon edit` (copy-level, paste-level-above), the
# pasted level shown, then Edit Level Data (F8) with the three levels listed highest first, the
# pasted level's height changed and applied with the volume question. A screenshot of each step.
#
#   scripts/levels-demo.sh [folder]    screenshots into folder (default /tmp/levels-demo)
#
# MULZONW and MULZON name the programs (default build/bin/mulzonw and build/bin/mulzon).
# Installs xvfb, xdotool, imagemagick and openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/levels-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
cli=$(realpath -m "${MULZON:-build/bin/mulzon}")
source scripts/demo-common.sh

project="$work/office.prj"
printf 'copy-level\npaste-level-above\nlevel-data Copy 0 3\n' >"$work/paste.mzs"
APPDATA="$appdata" "$cli" edit tests/data/prj/office.prj --script "$work/paste.mzs" -o "$project"

echo "Screenshots in $out"
start
key Prior
shot pasted "the office's ground level pasted above it: level Copy, 2 of 3, with zones and paths of its own"
key F8
dialog=$(focused '^Level Data$')
xdotool windowmove "$dialog" 300 120
shot level-data "Level Data: the levels highest first, the current one edited; its reference height follows the level below"
# Points on the screen of the dialog moved to 300, 120: the list's lowest entry, the height
# field and Apply.
xdotool mousemove 481 202 click 1
sleep 0.4
shot ground "the ground level chosen: its reference height is editable"
xdotool mousemove 496 430 click --repeat 3 1
typed 4
xdotool mousemove 506 459 click 1
sleep 0.6
shot volume-question "Apply with a new height: the question whether to scale the zone volumes"
key Return
sleep 0.4
shot applied "Yes: the ground level is 4 m high; the levels above it stand 1 m higher"
key Escape
