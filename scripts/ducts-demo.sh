#!/usr/bin/env bash
# Walks Data > Duct Elements of mulzonw on a virtual display and takes a screenshot of each step:
# the duct model chooser, a new Darcy-Colebrook element on its model page, and its "Shape, Size
# and Leakage" page on a rectangle with a leakage rate.
#
#   scripts/ducts-demo.sh [folder]    screenshots into folder (default /tmp/ducts-demo)
#
# MULZONW names the program to run (default build/bin/mulzonw, see scripts/build.sh). Installs
# xvfb, xdotool, imagemagick and openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/ducts-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
project=examples/office.prj
source scripts/demo-common.sh

echo "Screenshots in $out"
start
# Data > Duct Elements: the second entry of the Data menu.
click "$main" 230 10
key Down Down Return
focused '^Duct Elements$' >/dev/null
shot duct-list "Data > Duct Elements on the office project"
# New...: the button after the list.
key Tab space
focused '^Duct Flow Element Models$' >/dev/null
shot chooser "the duct model chooser, Darcy-Colebrook preselected"
key Return
focused '^Duct Airflow Element Properties$' >/dev/null
typed "supply"
key Tab
typed "Main supply duct"
key Tab
shot darcy "the Darcey-Colebrook Model page with its name and roughness"
key ctrl+Tab
sleep 0.5
# Rectangle, where the sheet stands at the centre of the screen, then its width and height.
xdotool mousemove 602 336 click 1
sleep 0.5
xdotool mousemove 660 415 click 1 click 1 click 1
typed "300"
key Tab Tab
typed "200"
key Tab Tab
typed "0.5"
key Tab Tab
typed "250"
key Tab
shot rectangle "a rectangle of 300 mm x 200 mm, area, diameter and perimeter derived; 0.5 L/s/m2 at 250 Pa with its class"
