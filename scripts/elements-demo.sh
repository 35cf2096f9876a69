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

# xclip reads back what "Copy to Clipboard" put there.
extra_packages=(xclip)
source scripts/demo-common.sh

# Data > Airflow Elements: the first entry of the Data menu.
open_list() {
  click "$main" 230 10
  key Down Return
  list=$(window '^Airflow Elements$')
}

# New... again (the focus is back on it): the chooser, then a model of another group.
choose_model() {
  focused '^Airflow Elements$' >/dev/null
  key space
  focused '^Airflow Element Models$' >/dev/null
  # The arrows move the focus within a group; space chooses.
  key "$@" space
  key Return
}
rm -f "$out"/spline-*
echo "Screenshots in $out"
start
open_list
shot element-list "Data > Airflow Elements on the office project"
# New...: the button after the list.
key Tab space
window '^Airflow Element Models$' >/dev/null
shot chooser "the model chooser, the orifice preselected"
# OK on the preselected orifice: its sheet, then its flow curve.
key Return
sheet=$(focused '^Airflow Element: Orifice area data$')
shot orifice "the orifice sheet (powerlaw group) on its defaults"
key ctrl+Tab
shot orifice-curve "the orifice's flow curve"
key Escape

choose_model Down
focused '^Airflow Element: Leakage area data' >/dev/null
shot leakage "a leakage area element: the area kind switches the type"
key Escape
choose_model Tab Down Down Down
focused '^Airflow Element: Quadratic test data' >/dev/null
shot quadratic-test "quadratic test data (quadratic group)"
# The second flow made equal to the first: OK is refused.
typed qtest
key Tab Tab Tab Tab Tab Tab Tab Tab ctrl+a
typed 0.019
key Return
shot flows-refused "the equal flows refused on OK"
key Return
key Escape
choose_model Tab Tab
focused '^Airflow Element: One-opening door' >/dev/null
shot one-opening "a one-opening door (two-way group)"
key Escape
choose_model Tab Tab Tab
focused '^Airflow Element: Backdraft damper' >/dev/null
shot backdraft "a backdraft damper"
key Escape
choose_model Tab Tab Tab Tab Down Down
focused '^Fan Performance Curve' >/dev/null
shot fan "the fan sheet before its data"
typed fan1
# Fan Data...: past the description, the cut-off ratio and the orifice area with its unit.
key Tab Tab Tab Tab Tab space
fandata=$(focused '^Fan Performance Data')
shot fan-data "the fan data sheet, no points yet"
# Points on dP = 200 - 50 F - 20 F^2 - 10 F^3, typed into the flow and pressure fields (the
# revised pressure follows) and inserted; positions in the sheet's own pixels.
fan_point() {
  click "$fandata" 223 195
  key ctrl+a
  typed "$1"
  click "$fandata" 223 224
  key ctrl+a
  typed "$2"
  click "$fandata" 242 280
}
fan_point 0 200
fan_point 0.5 168.75
fan_point 1 120
fan_point 1.5 46.25
shot fan-points "four points and the fitted cubic"
key Return
focused '^Fan Performance Curve' >/dev/null
shot fan-fitted "the fan sheet with the fitted curve"
key Return
choose_model Tab Tab Tab Tab Tab
focused '^Cubic Spline Data - F vs P' >/dev/null
spline=$(focused '^Cubic Spline Data - F vs P')
shot spline "the cubic spline sheet, F vs P"
typed spline1
spline_point() {
  click "$spline" 187 199
  key ctrl+a
  typed "$1"
  click "$spline" 187 228
  key ctrl+a
  typed "$2"
  click "$spline" 242 255
}
spline_point 0 0
spline_point 1 0.1
spline_point 2 0.05
spline_point 3 0.2
shot spline-points "four points, the flow falling between 1 and 2 Pa"
key Return
shot fit-refused "OK refused: the curve through the points does not rise everywhere"
key Return
# The third point raised (same pressure: it replaces the old one), then OK.
spline_point 2 0.15
shot spline-fixed "the third point replaced, the curve rising"
# The chart's context menu: save as PNG, SVG and PDF, print, copy to the clipboard.
chart_menu() {
  xdotool mousemove --window "$spline" 256 427 click 3
  sleep 1.2
}
save_chart() {
  chart_menu
  key "$@" Return
  focused '^Save Chart' >/dev/null
  typed "$out/$chart_file"
  key Return
  sleep 0.5
}
chart_menu
shot chart-menu "the chart's context menu"
key Escape
chart_file=spline-chart.png save_chart Down
chart_file=spline-chart.svg save_chart Down Down
chart_file=spline-chart.pdf save_chart Down Down Down
chart_menu
key Down Down Down Down Return
focused '^Print Graph' >/dev/null
shot print-dialog "the print dialog"
# Printed to a PDF file of our own (the output file field is Alt+F).
key alt+f ctrl+a
typed "$out/spline-print.pdf"
key Return
sleep 1
chart_menu
key c
xclip -selection clipboard -t image/png -o >"$out/spline-clipboard.png" 2>/dev/null || true
ls -l "$out"/spline-chart.* "$out"/spline-print.pdf "$out"/spline-clipboard.png 2>/dev/null | sed 's/^/  /'
key Return
choose_model Tab Tab Tab Tab Tab Tab
focused '^Super Airflow Element' >/dev/null
shot super "the super element sheet"
typed super1
# "<<    Add    <<" twice: the chosen element as two sub-elements.
key Tab Tab Tab Tab Tab Tab Tab Tab Tab space space
shot super-added "two sub-elements added"
key Return
focused '^Airflow Elements$' >/dev/null
shot list-after "the list with the new elements"
