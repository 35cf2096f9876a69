#!/usr/bin/env bash
# Runs the simulation from mulzonw on a virtual display and takes a screenshot of each step: the
# six pages of the "Simulation Parameters" sheet (F4), a long transient run in progress, its
# Cancel, and a steady run of the real engine ending in results mode.
#
#   scripts/run-demo.sh [folder]    screenshots into folder (default /tmp/run-demo)
#
# MULZONW names the program (default build/bin/mulzonw); the engine MULZONX3 is taken from the
# program's folder. The example office is used when the engine runs it, else the engine tests'
# office. Installs xvfb, xdotool, imagemagick and openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/run-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
mulzon="$(dirname "$program")/mulzon"

source scripts/demo-common.sh

project="$work/office.prj"
cp examples/office.prj "$project"
cp examples/office.wth "$work/"
if ! APPDATA="$appdata" "$mulzon" run "$project" >/dev/null 2>&1; then
  echo "examples/office.prj does not run; using the engine tests' office"
  cp tests/data/prj/engine-office.prj "$project"
fi
rm -f "$work/office.sim"
# The same office as a transient run of seven months at one-second steps, long enough to be
# watched and stopped.
year="$work/year/office.prj"
mkdir -p "$work/year"
sed -e '/^!sim_af/{n;s/^\( *\)0 /\11 /}' -e 's/^office\.wth /null /' \
  -e '/^!date_st/{n;s/.*/  Jan01 00:00:00  Jan01 00:00:00  Aug15 24:00:00  00:00:01 01:00:00 01:00:00/}' \
  "$project" >"$year"

# Opens the Simulation menu and chooses its first entry, Run Simulation.
run_simulation() {
  click "$main" 355 10
  key Down Return
}

echo "Screenshots in $out"
APPDATA="$appdata" "$program" "$year" >/dev/null 2>&1 &
app_pid=$!
main=$(window '^MULZONW3 - office')
xdotool windowactivate "$main"
sleep 1
key F4
sheet=$(window '^Simulation Parameters$')
shot page1 "Run Control: transient airflow, its dates and time steps enabled"
for name in weather output airflow contaminant cfd; do
  key ctrl+Tab
  shot "$name" "the next page of the sheet"
done
key Escape
click "$main" 355 10
shot menu "the Simulation menu with Run Simulation enabled"
key Down Return
progress=$(window '^MULZONX3$')
sleep 1
shot running "the run in progress: bar and simulated date, the main window still drawn"
# The progress dialog's Cancel, at the bottom right of its fixed size.
click "$progress" 408 69
sleep 2
shot cancelled "Cancel: the engine stopped and the note that the user ended it"
key Return
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
app_pid=""

APPDATA="$appdata" "$program" "$project" >/dev/null 2>&1 &
app_pid=$!
main=$(window '^MULZONW3 - office')
xdotool windowactivate "$main"
sleep 1
run_simulation
sleep 3
shot results "a steady run of the real engine ends in results mode on the new results"
