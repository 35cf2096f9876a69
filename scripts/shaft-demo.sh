#!/usr/bin/env bash
# The shaft report in mulzonw on a virtual display: the example house run steady, opened in
# results mode; Simulation > Generate Shaft Report, its three clicks (the bedroom over the living
# room, its facade vent, its door) and the Shaft Report dialog. A screenshot of each step.
#
#   scripts/shaft-demo.sh [folder]    screenshots into folder (default /tmp/shaft-demo)
#
# MULZONW names the program (default build/bin/mulzonw), MULZON the command-line tool (default
# build/bin/mulzon). Installs xvfb, xdotool, imagemagick and openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/shaft-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
tool=$(realpath -m "${MULZON:-build/bin/mulzon}")
source scripts/demo-common.sh

project="$work/house.prj"
cp examples/house.prj examples/house.wth "$work/"
# Steady: the sixth value of the run control's airflow line.
sed -i '/afrelax uac Pbldg uPb/{n;s/^\( *\)1/\10/}' "$project"
APPDATA="$appdata" "$tool" run "$project" >/dev/null

echo "Screenshots in $out"
APPDATA="$appdata" "$program" "$project" >/dev/null 2>&1 &
app_pid=$!
main=$(window '^MULZONW3 - house')
xdotool windowactivate "$main"
sleep 1
shot results "The house opened in results mode"
# Simulation > Generate Shaft Report: the ninth entry, the disabled ones skipped.
click "$main" 356 10
shot menu "The Simulation menu with Generate Shaft Report"
xdotool mousemove 777 397 click 1
sleep 0.8
shot steps "The notice of the three steps"
key Return
xdotool windowactivate --sync "$main" 2>/dev/null || true
# The living room's zone icon, its facade vent above it, its door to the hall.
cell 7 8
cell 3 8
shot first-path "The shaft zone and its first path chosen"
cell 7 13
report=$(focused '^Shaft Report$')
shot report "The Shaft Report dialog: Upper over Ground, the vent and the door of each"
