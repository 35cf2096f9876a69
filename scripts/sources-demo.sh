#!/usr/bin/env bash
# Walks the contaminant sources of mulzonw on a virtual display and takes a screenshot of each
# step: a gas of molecular weight 28 shown in ppm, an NRC power-law ("plm") source/sink element
# with its coefficient derived from the emission factor, and a source/sink placed on the drawing
# with that element and a week schedule, opened from its icon.
#
#   scripts/sources-demo.sh [folder]    screenshots into folder (default /tmp/sources-demo)
#
# MULZONW names the program to run (default build/bin/mulzonw) and MULZON the command-line
# program that makes the species, schedule, element and placed source/sink in a copy of the
# office project (default build/bin/mulzon). Installs xvfb, xdotool, imagemagick and openbox
# when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/sources-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
mulzon=$(realpath -m "${MULZON:-build/bin/mulzon}")
source scripts/demo-common.sh

# Nitrogen in ppm and a VOC; a schedule of 8 to 18 every day; a carpet emitting VOC by the NRC
# power law (10 mg/h at 2 h, b = 0.5); the source/sink placed in the west room with it.
project="$work/office.prj"
cat >"$work/sources.script" <<'SCRIPT'
command 4073
press new
set name N2
set molwt 28
unit CCdef ppm
set CCdef 780000
set description nitrogen
ok
press new
set name VOC
set molwt 100
set description "volatile organics"
ok
ok
command 4069
press new
set name day
choose points 0
set value 0
press insert
choose points 1
set value 0
press insert
set hours 8
set value 1
press insert
set hours 18
set value 0
press insert
ok
ok
command 4067
press new
set name work
set description "8 to 18 every day"
check day1 on
check day2 on
check day3 on
check day4 on
check day5 on
check day6 on
check day7 on
check day8 on
check day9 on
check day10 on
check day11 on
check day12 on
choose available day
press replace
ok
ok
command 4019
press new
choose model 10
ok
set name carpet
choose species VOC
unit Ep mg/h
unit tp h
set tp 2
set b 0.5
set Ep 10
set description "new carpet, NRC power law"
ok
ok
cursor 2 3
command 4047
dblclick 2 3
choose element carpet
choose schedule work
ok
SCRIPT
"$mulzon" edit examples/office.prj --script "$work/sources.script" -o "$project"
echo "  $("$mulzon" elements "$project" --kind species --derive N2)"
echo "  $("$mulzon" elements "$project" --kind source --derive carpet)"

echo "Screenshots in $out"
start
shot drawing "the office with the source/sink icon in the west room"
# Species: the seventh enabled entry; N2 is the first row, Edit... two tabs on.
open_data 7
focused '^Species$' >/dev/null
key Tab Tab space
sleep 1
focused '^Species$' >/dev/null
shot species-n2 "the Species dialog of N2: molecular weight 28, its default in ppm"
key Escape
sleep 0.5
key Escape
sleep 0.5
# Source/Sinks: the eighth enabled entry; Edit... on its only element.
open_data 8
focused '^Source/Sink Elements$' >/dev/null
shot source-list "Data > Source/Sinks: carpet, an NRC power-law element of VOC"
key Tab Tab space
sleep 1
shot plm "the plm element: tp 2 h, b 0.5, Ep 10 mg/h and a derived in mg/h"
key Escape
sleep 0.5
key Escape
sleep 0.5
# A double click on the source/sink icon in the west room (row 2, column 3).
focused '^MULZONW3' >/dev/null
xdotool mousemove --window "$main" 28 68 click --repeat 2 --delay 100 1
sleep 1
focused '^Source/sink Properties$' >/dev/null
shot placed-element "Source/sink Properties of the placed source: carpet, its model and equation"
key ctrl+Tab
shot placed-schedule "its Multiplier, Schedule and Location page: the week schedule work"
key Escape
