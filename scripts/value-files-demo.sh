#!/usr/bin/env bash
# Shows on a virtual display the dialogs of the files that drive the controls and the wind: the
# Continuous Values File and Discrete Values File dialogs, each with a chosen file's header (its
# description, days and names), and "Create WPC File" with its three paths filled in.
#
#   scripts/value-files-demo.sh [folder]    screenshots into folder (default /tmp/value-files-demo)
#
# MULZONW names the program to run (default build/bin/mulzonw) and MULZON the command-line
# program that chooses the files in a copy of the office project (default build/bin/mulzon).
# Installs xvfb, xdotool, imagemagick and openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/value-files-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
mulzon=$(realpath -m "${MULZON:-build/bin/mulzon}")
source scripts/demo-common.sh

# The value files sit beside the project, which names them by their file names.
project="$work/office.prj"
cp tests/data/timeinputs/controls.cvf tests/data/timeinputs/occupancy.dvf "$work/"
cp examples/office.prj "$work/source.prj"
cat >"$work/files.script" <<'SCRIPT'
command 4077
set path controls.cvf
ok
command 4078
set path occupancy.dvf
ok
SCRIPT
"$mulzon" edit "$work/source.prj" --script "$work/files.script" -o "$project"

# Data > Controls > the first or the second entry.
open_controls() {
  click "$main" 230 10
  local downs=()
  for _ in $(seq 12); do downs+=(Down); done
  key "${downs[@]}" Right
  [ "$1" -eq 1 ] || key Down
  key Return
}

echo "Screenshots in $out"
start
xdotool windowmove "$main" 0 0 windowsize "$main" 900 600
sleep 0.5
open_controls 1
focused '^Continuous Values File$' >/dev/null
shot cvf "Continuous Values File: controls.cvf with its description, days and names"
key Escape
open_controls 2
focused '^Discrete Values File$' >/dev/null
shot dvf "Discrete Values File: occupancy.dvf with its description, days and names"
key Escape

# Weather > Create WPC File ...
click "$main" 285 10
shot weather-menu "the Weather menu"
key Down Down Return
focused '^Create WPC File$' >/dev/null
typed "$work/office.wpc"
key Tab Tab
typed "$work/office.ewc"
key Tab Tab
typed "/opt/ewc2wpc/bin/ewc2wpc"
key Tab Tab
shot create-wpc "Create WPC File: the WPC, EWC and translator paths, Wind Pressures chosen"
key Escape
