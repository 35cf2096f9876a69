#!/usr/bin/env bash
# Shows wind-pressure mode of mulzonw on a virtual display: a wind pressure profile's three
# fits on the "Wind Pressure Profile" dialog's chart, then the wind pressures of the office
# project's exterior paths as bars, stepped through the records of its weather file and then
# through those of a WPC file that has no location for one of the paths (its cell highlighted).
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
# paths, each given its place on the site: two on the ground level, one above.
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
page 2
set x 10
set y 0.5
page 3
choose windOption 2
choose profile wall
ok
dblclick 5 4
page 2
set x 0.5
set y 6
page 3
choose windOption 2
choose profile wall
ok
command 408
dblclick 3 13
page 2
set x 10
set y 0.5
page 3
choose windOption 2
choose profile wall
ok
command 409
SCRIPT
"$mulzon" edit examples/office.prj --script "$work/wind.script" -o "$project"

# A WPC file as a translator would write it for a day of hourly pressures, with the two paths at
# (10, 0.5) and a third location 1 m from the path at (0.5, 6), which is therefore not mapped.
{
  printf 'WPCfile MulzonW 2.4\nPressures of a gusty day\n3 0 1 0 1/1 1/1\n'
  printf '1 10.0 0.5 4.5 0\n2 10.0 0.5 1.5 0\n3 0.5 7.0 1.5 0\n'
  awk 'BEGIN { for (h = 0; h <= 24; ++h) {
    a = 6.2832 * h / 24
    printf "1/1 %02d:00:00 101325 1.2 %.3f %.3f %.3f\n", h, 9 * sin(a), 6 * cos(a), -3 }
  }'
} >"$work/office.wpc"
sed -i 's/^null ! no WPC file$/office.wpc ! WPC file/' "$project"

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
# View > Wind Pressure Type > WPC File: the bars of the WPC file's records, and the path it has no
# location for highlighted.
click "$main" 97 10
sleep 0.5
key Down Down Down Right Down Down Return
shot wpc "WPC file: the first record's pressures; the unmapped path's cell highlighted"
key End End End
shot wpcnext "Three records on: other pressures at the two mapped paths"
move Left 9
move Down 2
shot unmapped "The cursor on the unmapped path: its status text says its location is not in the file"
