#!/usr/bin/env bash
# Shows wind-pressure mode of mulzonw on a virtual display: a wind pressure profile's three
# fits on the "Wind Pressure Profile" dialog's chart, then the wind pressures of the office
# project's exterior paths as bars, stepped through the records of its weather file.
#
#   scripts/wind-demo.sh [folder]    screenshots into folder (default /tmp/wind-demo)
#
# MULZONW names the program to run (default build/bin/mulzonw) and MULZON the command-line
# program that gives the exterior paths of a copy of the office project a wind profile (default
# build/bin/mulzon). Installs xvfb, xdotool, imagemagick and openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/wind-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
mulzon=$(realpath -m "${MULZON:-build/bin/mulzon}")
source scripts/demo-common.sh

# A profile with a point at 45 degrees (so that all three fits apply), on the three exterior
# paths: two on the ground level, one above.
project="$work/office.prj"
cp examples/office.wth "$work/"
cat >"$work/wind.script" <<'SCRIPT'
command 4055
press new
set name wall
set description "a wall facing the wind"
set azimuth 45
set coefficient 0.45
press insert
choose fit 1
ok
ok
dblclick 3 13
page 3
choose windOption 2
choose profile wall
ok
dblclick 5 4
page 3
choose windOption 2
choose profile wall
ok
command 408
dblclick 3 13
page 3
choose windOption 2
choose profile wall
ok
command 409
SCRIPT
"$mulzon" edit examples/office.prj --script "$work/wind.script" -o "$project"

echo "Screenshots in $out"
start
open_data 3
list=$(focused '^Wind Pressure Profiles$')
click "$list" 189 325  # Edit...
profile=$(focused '^Wind Pressure Profile$')
shot profile "The profile wall: six points and Curve Fit 2"
click "$profile" 28 380  # Show All
shot fits "Show All: the spline, the trigonometric and the linear fit"
key Escape
xdotool windowactivate --sync "$list" 2>/dev/null || true
key Escape
xdotool windowactivate --sync "$main" 2>/dev/null || true
# A wider window, so that the status bar's wind text shows whole, and larger icons for the bars.
xdotool windowsize "$main" 1200 700
sleep 0.5
key ctrl+Prior ctrl+Prior
# View > Wind Pressure Type > Weather File, then View > Wind Pressure Mode (Alt+W).
click "$main" 97 10
sleep 0.5
key Down Down Down Right Down Return
key alt+w
shot wind "Wind-pressure mode, ground level: bars at the exterior paths, first weather record"
key End
shot next "Next Time Step: the second record's date and time in the status bar"
key shift+End
shot jump "Jump Ahead: records further on"
move Right 12
move Down 2
shot status "The cursor on path 4: its wind pressure, azimuth, profile, modifier and position"
key ctrl+End
shot last "Last Time Step: the weather file's last record"
