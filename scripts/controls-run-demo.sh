#!/usr/bin/env bash
# Shows a control network's run in mulzonw on a virtual display and takes a screenshot of each
# step: a room whose exhaust fan a P controller sets from the room's CO2 (the test project
# controls-p-fan.prj with its fan turned to blow out), run transient by MULZONX3; the room in
# results mode at the start and later (the fan's flow bar shrinking), the Results Display Window
# on the room, a plot of the fan's flow, and File > Open Project Result Files > Controls Log.
#
#   scripts/controls-run-demo.sh [folder]    screenshots into folder (default /tmp/controls-run-demo)
#
# MULZONW names the program (default build/bin/mulzonw), MULZONX3 the engine (default
# build/bin/MULZONX3). Installs xvfb, xdotool, imagemagick and openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/controls-run-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
engine=$(realpath -m "${MULZONX3:-build/bin/MULZONX3}")

source scripts/demo-common.sh

project="$work/exhaust.prj"
# The fan path turned to run from the room to the outdoors, over four hours.
sed -e 's/^   1    0  -1   1   2 /   1    0   1  -1   2 /' \
  -e 's/ 23  5 0 0 0 0 0$/ 23  2 0 0 0 0 0/' \
  -e 's/Jan01 02:00:00/Jan01 04:00:00/' \
  -e 's/^A fan whose flow.*/An exhaust fan whose flow a P controller sets from the room'"'"'s CO2/' \
  tests/data/prj/controls-p-fan.prj >"$project"
(cd "$work" && "$engine" exhaust.prj -w >/dev/null)
cp "$work/exhaust.log" "$out/exhaust.log"

echo "Screenshots in $out"
APPDATA="$appdata" "$program" "$project" >/dev/null 2>&1 &
app_pid=$!
main=$(window '^MULZONW3 - exhaust')
xdotool windowactivate "$main"
xdotool windowmove "$main" 0 0 windowsize "$main" 900 600
sleep 1
shot opened "the room in results mode at 00:00: the exhaust fan at half its design flow"
key End End End End End End
shot later "six steps on, 00:30: the controller has turned the fan down as the CO2 fell"
key ctrl+Prior ctrl+Prior
shot larger "Larger Icons: the fan's bar (right wall) and the crack's (bottom wall)"
click "$main" 350 10
xdotool mousemove 410 97 click 1
sleep 0.5
control=$(window '^Chart Control:  Transient Airflow Results$')
xdotool windowmove "$control" 0 0
sleep 0.5
xdotool mousemove 62 242 click 1
sleep 0.4
shot control "Plot Airflow Results: path 1, the exhaust fan, added to the items to plot"
xdotool mousemove 62 614 click 1
sleep 0.6
plot=$(window '^Transient Airflow Results$')
xdotool windowmove "$control" 830 0 windowmove "$plot" 0 0 windowraise "$plot"
sleep 0.8
shot plot "the fan's flow over the four hours: half its design flow, then down to the P loop's level"
xdotool windowactivate "$main"
sleep 0.3
click "$main" 19 10
shot filemenu "the File menu"
xdotool mousemove 108 209
sleep 0.6
shot results "Open Project Result Files, with Controls Log (.LOG)"
xdotool mousemove 320 209
sleep 0.3
xdotool mousemove 363 341 click 1
sleep 1
shot log "Controls Log (.LOG): the report nodes' values, the room's CO2 in ppm and the fan's signal"
