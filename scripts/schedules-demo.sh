#!/usr/bin/env bash
# Walks the schedule dialogs of mulzonw on a virtual display and takes a screenshot of each step:
# the Data menu, the day schedules' list, the Day Schedule dialog of a rectangular working day
# with its chart, the trapezoidal weekend day, the Week Schedule dialog and its day types shown
# graphically.
#
#   scripts/schedules-demo.sh [folder]    screenshots into folder (default /tmp/schedules-demo)
#
# MULZONW names the program to run (default build/bin/mulzonw) and MULZON the command-line
# program that puts the schedules into a copy of the office project (default build/bin/mulzon).
# Installs xvfb, xdotool, imagemagick and openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/schedules-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
mulzon=$(realpath -m "${MULZON:-build/bin/mulzon}")
source scripts/demo-common.sh

# The office project with two day schedules and a week schedule, made through the sheets.
project="$work/office.prj"
cat >"$work/schedules.script" <<'SCRIPT'
command 4069
press new
set name office
set description "a working day"
choose points 0
set value 0.1
press insert
choose points 1
set value 0.1
press insert
set hours 7
set value 0.5
press insert
set hours 8
set value 1
press insert
set hours 12
set value 0.6
press insert
set hours 13
set value 1
press insert
set hours 18
set value 0.3
press insert
set hours 20
set value 0.1
press insert
ok
press new
set name weekend
set description "a quiet day"
choose shape 1
choose points 0
set value 0.1
press insert
choose points 1
set value 0.1
press insert
set hours 10
set value 0.4
press insert
set hours 16
set value 0.4
press insert
ok
ok
command 4067
press new
set name work
set description "office hours on weekdays"
check day2 on
check day3 on
check day4 on
check day5 on
check day6 on
choose available office
press replace
check day2 off
check day3 off
check day4 off
check day5 off
check day6 off
check day1 on
check day7 on
check day8 on
check day9 on
check day10 on
check day11 on
check day12 on
choose available weekend
press replace
ok
ok
SCRIPT
"$mulzon" edit examples/office.prj --script "$work/schedules.script" -o "$project"
echo "  $("$mulzon" schedule "$project" work --day-type 2 --at 12:30:00)"

# Data > the n-th enabled entry, then the first entry of its submenu.
open_submenu() {
  click "$main" 230 10
  local downs=()
  for _ in $(seq "$1"); do downs+=(Down); done
  key "${downs[@]}" Right Return
}

echo "Screenshots in $out"
start
click "$main" 230 10
key Down Down Down Down
shot data-menu "the Data menu with the schedule entries enabled"
key Escape Escape
sleep 0.3
# Day Schedules > Dimensionless: the fourth enabled entry.
open_submenu 4
focused '^Day Schedules$' >/dev/null
shot day-list "Data > Day Schedules > Dimensionless: office and weekend"
key Tab Tab space
sleep 1
focused '^Day Schedule$' >/dev/null
shot day-office "the working day: rectangular steps over 00:00 to 24:00, labels every two hours"
key Escape
sleep 0.5
focused '^Day Schedules$' >/dev/null
key shift+Tab shift+Tab Down Tab Tab space
sleep 1
focused '^Day Schedule$' >/dev/null
shot day-weekend "the weekend day: trapezoidal, straight lines between its points"
key Escape
sleep 0.5
key Escape
sleep 0.5
# Week Schedules > Dimensionless: the third enabled entry.
open_submenu 3
focused '^Week Schedules$' >/dev/null
key Tab Tab space
sleep 1
week=$(focused '^Week Schedule$')
shot week "the week schedule: each day type with its day schedule"
# Display Graphically is the last button of the page, just above OK, Cancel and Help.
eval "$(xdotool getwindowgeometry --shell "$week")"
click "$week" $((WIDTH / 2)) $((HEIGHT - 62))
sleep 1.5
focused '^Week Schedule: work$' >/dev/null
shot week-chart "the week displayed graphically: day types 1 to 7 above, 8 to 12 below"
key Escape
sleep 0.5
key Escape
sleep 0.5
key Escape
