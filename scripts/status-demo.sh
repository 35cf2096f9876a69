#!/usr/bin/env bash
# The status text of the item under the cursor and the Floating Status window in mulzonw on a
# virtual display, on the office project with ducts of the tests: the status bar over a zone
# and over a path, then Floating Status (Ctrl+T) over the zone, the path, the duct segment and
# the terminal, and over ambient, where it hides. A screenshot of each step.
#
#   scripts/status-demo.sh [folder]    screenshots into folder (default /tmp/status-demo)
#
# MULZONW names the program (default build/bin/mulzonw). Installs xvfb, xdotool, imagemagick and
# openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/status-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
source scripts/demo-common.sh

project="$work/office-ducts.prj"
cp tests/data/prj/office-ducts.prj "$project"

echo "Screenshots in $out"
start
cell 3 3
shot zone "the status bar over the office: its zone, temperature, size and 1D axis"
cell 3 7
shot path "the status bar over path 3 between the office and the lobby"
key ctrl+t
shot floating-path "Floating Status on: the path's text, one detail a line, beside the cursor"
cell 4 10
shot floating-zone "the lobby's zone text in the floating window"
cell 2 4
shot floating-duct "the duct segment's icon: its element, length, flow area and loss coefficient"
cell 2 2
shot floating-terminal "terminal 2"
cell 10 20
shot floating-hidden "over ambient the floating window hides; the status bar names ambient"
