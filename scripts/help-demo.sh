#!/usr/bin/env bash
# Opens the user manual in mulzonw on a virtual display, on a copy of the example house: Help >
# Help Contents, the link to the getting-started tutorial, Back, and F1 in the Zone Properties
# sheet of the living room, with a screenshot of each.
#
#   scripts/help-demo.sh [folder]    screenshots into folder (default /tmp/help-demo)
#
# MULZONW names the program (default build/bin/mulzonw). Installs xvfb, xdotool, imagemagick
# and openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/help-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
source scripts/demo-common.sh

project="$work/house.prj"
cp examples/house.prj examples/house.wth "$work/"

echo "Screenshots in $out"
APPDATA="$appdata" "$program" "$project" >/dev/null 2>&1 &
app_pid=$!
main=$(window '^MULZONW3 - house')
xdotool windowactivate --sync "$main" 2>/dev/null || true
sleep 1
shot house "the example house opened"

# Help is the last menu of the menu bar; Help Contents its first entry.
click "$main" 415 10
click "$main" 474 31
help=$(window '^MulzonW Help$')
shot contents "Help > Help Contents: the manual's contents page"

# The first link of the contents page, "Getting started".
click "$help" 180 255
shot tutorial "the link leads to the getting-started tutorial"
click "$help" 136 22
shot back "Back returns to the contents"

# F1 in a dialog: the living room's zone sheet.
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool mousemove --window "$main" 68 90 click --repeat 2 --delay 80 1
sleep 0.5
focused '^Zone Properties$' >/dev/null
key F1
window '^MulzonW Help$' >/dev/null
shot zone-help "F1 in Zone Properties opens its page, topic 1101"
