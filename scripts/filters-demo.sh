#!/usr/bin/env bash
# Walks Data > Filters of mulzonw on a virtual display and takes a screenshot of each step: the
# filter element list, the model chooser, the particle filter's data with its log-size chart and
# a refused fit with its segments, the super filter, the gaseous filter's data, and "Filter
# Properties" opened from a path's sheet, whose OK gives the path the super filter.
#
#   scripts/filters-demo.sh [folder]    screenshots into folder (default /tmp/filters-demo)
#
# MULZONW names the program to run (default build/bin/mulzonw) and MULZON the command-line
# program that puts the species and filter elements into a copy of the office project (default
# build/bin/mulzon). Installs xvfb, xdotool, imagemagick and openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/filters-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
mulzon=$(realpath -m "${MULZON:-build/bin/mulzon}")
source scripts/demo-common.sh

# Two gases and an element of every model, made through the sheets.
project="$work/office.prj"
cat >"$work/filters.script" <<'SCRIPT'
command 4073
press new
set name CO2
set molwt 44
ok
press new
set name O3
set molwt 48
ok
ok
command 4056
press new
choose model 0
ok
set name cef1
set area 2
set depth 0.05
set density 40
set description "half of the CO2"
press editData
choose species CO2
set efficiency 0.5
press add
ok
ok
press new
choose model 1
ok
set name pf1
set description "a particle filter"
press editData
unit size 6
set size 0.1
set efficiency 0.2
press add
set size 0.3
set efficiency 0.2
press add
set size 1
set efficiency 0.6
press add
set size 3
set efficiency 0.95
press add
set size 10
set efficiency 0.95
press add
ok
ok
press new
choose model 2
ok
set name gf1
press editData
choose species O3
set breakthrough 0.1
set loading 0
set efficiency 0.9
press add
set loading 0.1
set efficiency 0.9
press add
set loading 0.2
set efficiency 0.5
press add
set loading 0.3
set efficiency 0.5
press add
ok
ok
press new
choose model 3
ok
set name sf1
set description "particles, then CO2"
choose available pf1
press add
choose available cef1
press add
ok
ok
SCRIPT
"$mulzon" edit examples/office.prj --script "$work/filters.script" -o "$project"

echo "Screenshots in $out"
start
click "$main" 230 10
shot data-menu "the Data menu with Filters enabled"
# Filters: found by the keyboard among the enabled entries.
downs=()
for _ in $(seq "${FILTERS_DOWNS:-9}"); do downs+=(Down); done
key "${downs[@]}" Return
focused '^Filter Elements$' >/dev/null
shot filter-list "Data > Filters: the four elements with their models"
# New...: the chooser.
key Tab space
sleep 1
shot chooser "the Filter Element Models chooser"
key Escape
sleep 0.5
# pf1 is the third row: Edit..., then Edit Element Data.
focused '^Filter Elements$' >/dev/null
key shift+Tab Down Down Tab Tab space
sleep 1
shot particle-element "Filter Element: Simple Particle"
# Edit Element Data: the particle points and their chart on a log size axis.
xdotool mousemove 636 556 click 1
sleep 1.5
focused '^Simple Particle Filter Data$' >/dev/null
shot particle-data "Simple Particle Filter Data: five points in µm and the curve a decade past each end"
# A point of 5 µm at 0.5 makes the curve fall again: OK refuses the fit and names its segments,
# which the chart draws dashed in red.
xdotool mousemove 561 368 click 1
key ctrl+a
typed 5
xdotool mousemove 561 396 click 1
key ctrl+a
typed 0.5
xdotool mousemove 635 424 click 1
sleep 0.5
xdotool mousemove 654 777 click 1
sleep 1
shot refused-fit "OK refused: Unacceptable curve fit. with the segments that fail"
key Return
sleep 0.5
focused '^Simple Particle Filter Data$' >/dev/null
shot refused-chart "the refused segments dashed in red on the chart"
key Escape
sleep 0.5
key Escape
sleep 0.5
# sf1, the fourth row: the super filter.
focused '^Filter Elements$' >/dev/null
key shift+Tab shift+Tab Down Down Down Tab Tab space
sleep 1
focused '^Super Filter Element$' >/dev/null
shot super-filter "Super Filter Element: pf1, then cef1"
key Escape
sleep 0.5
# gf1, the second row: the gaseous filter's data for O3.
focused '^Filter Elements$' >/dev/null
key shift+Tab shift+Tab Up Up Tab Tab space
sleep 1
focused '^Filter Element' >/dev/null
shot gaseous-element "Filter Element: Simple Gaseous"
xdotool mousemove 636 556 click 1
sleep 1.5
focused '^Simple Gaseous Filter Data$' >/dev/null
shot gaseous-data "Simple Gaseous Filter Data: O3's four loadings, its breakthrough and its curve"
key Escape
sleep 0.5
key Escape
sleep 0.5
key Escape
sleep 0.5
# The path on the west room's south wall: its sheet's Filter and Schedule page.
focused '^MULZONW3' >/dev/null
xdotool mousemove 399 306 click --repeat 2 --delay 100 1
sleep 1
focused '^Airflow Path Properties$' >/dev/null
key ctrl+Tab
shot path-filter-page "the path's Filter and Schedule page: New Filter enabled"
# New Filter: "Filter Properties" with the super filter chosen, one loading per sub-element.
xdotool mousemove 638 400 click 1
sleep 1
focused '^Filter Properties$' >/dev/null
key Down Down Down Down
shot filter-properties "Filter Properties from the path: sf1 gives one loading entry per sub-element"
# OK: the path now holds the super filter.
key Return
sleep 1
focused '^Airflow Path Properties$' >/dev/null
shot path-super-filter "the path's Filter and Schedule page: Filter sf1, Edit Filter and Delete Filter"
