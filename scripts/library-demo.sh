#!/usr/bin/env bash
# Walks the data and library manager of mulzonw on a virtual display and takes a screenshot of
# each step: Data > Airflow Elements, its Library... button, a library browsed to, a super
# element copied into the project with its sub-elements, and the list afterwards.
#
#   scripts/library-demo.sh [folder]    screenshots into folder (default /tmp/library-demo)
#
# MULZONW names the program to run (default build/bin/mulzonw). Installs xvfb, xdotool,
# imagemagick and openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/library-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
library=$(realpath tests/data/library/airflow.lb3)
source scripts/demo-common.sh
project="$work/office.prj"
cp examples/office.prj "$project"

echo "Screenshots in $out"
start
# Airflow Elements: the first enabled entry of the Data menu.
open_data 1
list=$(focused '^Airflow Elements$')
shot airflow-list "Data > Airflow Elements with its Library... button"
# Library...: the last button of the sheet.
key Tab Tab Tab Tab space
manager=$(focused 'Data and Library Manager')
shot manager-empty "the manager on airflow elements, no library yet"

# A click at a point of the screen: the manager opens at the same place on every run, centred
# on the main window, so its buttons are given by their place on the 1280 x 1024 screen.
at() {
  xdotool mousemove "$1" "$2" click 1
  sleep 0.5
}
BROWSE=(494 468)
COPY=(494 356)
FIRST=(705 256)

# Browse ...
at "${BROWSE[@]}"
dialog=$(focused 'Open Library')
typed "$library"
key Return
focused 'Data and Library Manager' >/dev/null
shot manager-library "the airflow library browsed to, beside the project's one element"
# The super element af27, the last of the library's list, copied into the project.
at "${FIRST[@]}"
key End
shot af27 "af27 chosen: a super element of af00 and af05"
at "${COPY[@]}"
shot copied "Copy ->: af27 in the project with its sub-elements af00 and af05"
# OK closes the manager (the library did not change: no question); the list shows the copies.
key Return
focused '^Airflow Elements$' >/dev/null
shot airflow-after "Data > Airflow Elements after the manager: crack, af00, af05 and af27"
