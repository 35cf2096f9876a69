#!/usr/bin/env bash
# Shows the airflow plot of mulzonw on a virtual display and takes a screenshot of each step: the
# office opened in results mode with a results file from the test writer, Simulation > Plot
# Airflow Results..., two paths added, the second day included, pressure differences too, and
# the plot window that Plot Data opens.
#
#   scripts/plot-demo.sh [folder]    screenshots into folder (default /tmp/plot-demo)
#
# MULZONW names the program (default build/bin/mulzonw), SIM_FIXTURE the test writer's tool
# (default build/bin/sim_fixture). Installs xvfb, xdotool, imagemagick and openbox when they are
# missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/plot-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
fixture=$(realpath -m "${SIM_FIXTURE:-build/bin/sim_fixture}")

source scripts/demo-common.sh

project="$work/office.prj"
cp examples/office.prj "$project"
"$fixture" "$project"

echo "Screenshots in $out"
start
shot opened "the office in results mode"
xdotool windowmove "$main" 0 0 windowsize "$main" 900 600
sleep 0.5
click "$main" 350 10
shot menu "the Simulation menu with Plot Airflow Results... enabled"
xdotool mousemove 410 97 click 1
sleep 0.5
control=$(window '^Chart Control:  Transient Airflow Results$')
xdotool windowmove "$control" 0 0
sleep 0.5
shot control "the Chart Control with the first path described"
at() { xdotool mousemove "$1" "$2" click 1; sleep 0.4; }
at 225 242
at 236 134
key ctrl+a
typed 3
at 225 242
at 236 424
key ctrl+a
typed Jan02
at 29 531
at 236 586
typed "two paths over two days"
at 29 505
shot filled "paths 1 and 3 added, the second day, two-way flows and pressure differences"
at 225 614
plot=$(window '^Transient Airflow Results$')
# The control beside the plot, so that both show.
xdotool windowmove "$control" 830 0 windowmove "$plot" 0 0 windowraise "$plot"
sleep 0.8
shot plot "Plot Data: the plot window, 800 x 500, beside its control"
# Done closes the control; the plot window stays.
xdotool windowactivate "$control"
sleep 0.3
done_button() { xdotool mousemove $((830 + 400)) 681 click 1; sleep 0.6; }
done_button
xdotool windowactivate "$plot"
sleep 0.5
shot done "Done: the control is gone, the plot window stays"
