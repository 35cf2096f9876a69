#!/usr/bin/env bash
# Creates the TRNSYS input file from mulzonw on a virtual display and takes a screenshot of each
# step: the Simulation menu with "Create TRNSYS Input File", the save chooser on office.air, and
# the status bar after the file was written (whose first lines are printed).
#
#   scripts/trnsys-demo.sh [folder]    screenshots into folder (default /tmp/trnsys-demo)
#
# MULZONW names the program (default build/bin/mulzonw). Installs xvfb, xdotool, imagemagick and
# openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/trnsys-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")

source scripts/demo-common.sh

project="$work/office.prj"
cp tests/data/prj/trnsys-office.prj "$project"

echo "Screenshots in $out"
start
# The Simulation menu; its last entry is Create TRNSYS Input File.
click "$main" 355 10
key Up
shot menu "the Simulation menu, Create TRNSYS Input File enabled and chosen"
key Return
focused 'Create TRNSYS Input File' >/dev/null
shot chooser "the building check passed: the save chooser proposes office.air"
key Return
sleep 1
if [ -s "$work/office.air" ]; then
  echo "  office.air written: $(wc -l <"$work/office.air") lines"
else
  echo "office.air was not written" >&2
  exit 1
fi
head -n 12 "$work/office.air" | sed 's/^/    /'
shot written "office.air written; the status bar says so"
