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
echo "$manager" >"$work/manager"
