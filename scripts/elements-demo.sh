#!/usr/bin/env bash
# Walks Data > Airflow Elements of mulzonw on a virtual display and takes a screenshot of each
# step: the element list, the model chooser, one element sheet of each group, the fan data and
# spline editors with their charts, a refused curve fit and the super element sheet.
#
#   scripts/elements-demo.sh [folder]    screenshots into folder (default /tmp/elements-demo)
#
# MULZONW names the program to run (default build/bin/mulzonw, see scripts/build.sh). Installs
# xvfb, xdotool, imagemagick and openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/elements-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
project=examples/office.prj

source scripts/demo-common.sh

start() {
  APPDATA="$appdata" "$program" "$project" >/dev/null 2>&1 &
  app_pid=$!
  main=$(window '^MULZONW3 - office')
  xdotool windowactivate "$main"
  sleep 1
}

# Data > Airflow Elements: the first entry of the Data menu.
open_list() {
  click "$main" 230 10
  key Down Return
  list=$(window '^Airflow Elements$')
}

echo "Screenshots in $out"
start
open_list
shot element-list "Data > Airflow Elements on the office project"
# New...: the button after the list.
key Tab space
window '^Airflow Element Models$' >/dev/null
shot chooser "the model chooser, the orifice preselected"
