#!/usr/bin/env bash
# Control nodes in mulzonw on a virtual display, on a small office with a constant, a modifier
# and a report node and one undefined node: the type chooser on the undefined node, the
# modifier's sheet it leads to, the constant's sheet, a refused name, and the report node's
# sheet on the level above. A screenshot of each.
#
#   scripts/controls-demo.sh [folder]    screenshots into folder (default /tmp/controls-demo)
#
# MULZONW names the program (default build/bin/mulzonw). Installs xvfb, xdotool, imagemagick and
# openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/controls-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
source scripts/demo-common.sh

# The test office with one more, undefined, node on the ground level at row 4, column 9.
project="$work/office-controls.prj"
sed -e 's/^  1   0.000   3.000 12 0 0 Ground$/  1   0.000   3.000 13 0 0 Ground/' \
    -e 's/^ 185   4   4   1$/ 185   4   4   1\n 185   9   4   0/' \
    tests/data/prj/controls-out-of-order.prj >"$project"

start() {
  APPDATA="$appdata" "$program" "$project" >/dev/null 2>&1 &
  app_pid=$!
  main=$(window '^MULZONW3 - office-controls')
  xdotool windowactivate --sync "$main" 2>/dev/null || true
  sleep 1
}
double() {
  xdotool mousemove --window "$main" $((8 * $2 + 4)) $((48 + 8 * $1 + 4)) click --repeat 2 --delay 80 1
  sleep 0.8
}

start
shot drawing "the ground level: the constant at (4,4) and an undefined node at (4,9)"

double 4 9
focused '^Control Element Types$' >/dev/null
shot chooser "Control Element Types on the undefined node"
# Modifier... is the eighth entry.
key Down Down Down Down Down Down Down
shot chooser-modifier "Modifier... chosen"
key Return
focused '^Control Node$' >/dev/null
shot modifier "the modifier's sheet on a new node"
key Escape
focused '^MULZONW3' >/dev/null

double 4 4
focused '^Control Node$' >/dev/null
shot constant "the constant n_set: its value 2.5"
key Escape
focused '^MULZONW3' >/dev/null

key Prior
sleep 0.5
double 4 4
focused '^Control Node$' >/dev/null
shot report "the report node n_log on the level above: header, units, offset and gain"
key Escape
focused '^MULZONW3' >/dev/null
echo "Screenshots in $out"
