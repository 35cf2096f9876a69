#!/usr/bin/env bash
# Shows results mode of mulzonw on a virtual display and takes a screenshot of each step: the
# office opened with a results file from the test writer (or, with ENGINE=1, from a real steady
# run of MULZONX3 on the bundled example), steps forward over midnight, the bars at a larger
# cell size, Go To Date/Time and the Results Display Window; then, with the test writer's
# results, the office given ducts and an occupant: a duct segment's status text and the Results
# Display Window on the occupant.
#
#   scripts/results-demo.sh [folder]    screenshots into folder (default /tmp/results-demo)
#
# MULZONW names the program (default build/bin/mulzonw), SIM_FIXTURE the test writer's tool
# (default build/bin/sim_fixture) and MULZONX3 the engine (default build/bin/MULZONX3). Installs
# xvfb, xdotool, imagemagick and openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/results-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
fixture=$(realpath -m "${SIM_FIXTURE:-build/bin/sim_fixture}")
engine=$(realpath -m "${MULZONX3:-build/bin/MULZONX3}")

source scripts/demo-common.sh

project="$work/office.prj"
if [ "${ENGINE:-0}" = 1 ]; then
  # The bundled example as it is, with its weather file beside it, run steady by the engine.
  cp examples/office.prj "$project"
  cp examples/office.wth "$work/"
  (cd "$work" && "$engine" office.prj -w >/dev/null)
else
  cp examples/office.prj "$project"
  "$fixture" "$project"
fi

echo "Screenshots in $out"
APPDATA="$appdata" "$program" "$project" >/dev/null 2>&1 &
app_pid=$!
main=$(window '^MULZONW3 - office')
xdotool windowactivate "$main"
sleep 1
shot opened "the office opens in results mode at the first output time"
key End End End
shot next "End three times: 03:00:00, the bars grow and turn with the flows"
key ctrl+End End
shot midnight "Last Time Step, then End: over midnight to index 1 of the next day"
key ctrl+Prior
shot larger "Larger Icons: the bars scale with the cell size"
key ctrl+g
goto=$(window '^Go To Date/Time$')
shot goto "Go To Date/Time with the period's first and last output times"
key Escape
key shift+End
shot jump "Jump Ahead by the configured step"
# The cursor into the office room, then View > Results Display Window.
key Down Down Right Right Right Right
click "$main" 93 10
click "$main" 173 121
window '^MULZONW Results Display$' >/dev/null
shot display "the Results Display Window on the office room: flows to each neighbour and their sum"

if [ "${ENGINE:-0}" != 1 ]; then
  # The office with a duct system, a one-dimensional office and an occupant.
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  mkdir -p "$work/ducts"
  project="$work/ducts/office.prj"
  cp tests/data/prj/office-ducts.prj "$project"
  "$fixture" "$project"
  start
  # Wide enough for the whole status text.
  xdotool windowmove "$main" 0 0 windowsize "$main" 860 560
  sleep 0.5
  key Down Right Right Right Right
  shot duct "a duct run: the segment's pressure difference and flow with its arrow, its speed"
  click "$main" 93 10
  click "$main" 173 121
  window '^MULZONW Results Display$' >/dev/null
  xdotool windowactivate "$main"
  sleep 0.5
  key Down Down
  shot occupant "the Results Display Window on the occupant: no exposure results from this run"
fi
