#!/usr/bin/env bash
# Shows the result plots of mulzonw on a virtual display and takes a screenshot of each step: the
# office opened in results mode with the results of its run, Simulation > Plot
# Airflow Results..., two paths added, the second day included, pressure differences too, and
# the plot window that Plot Data opens; then the contaminant and exposure plots from the
# right-click menu, and Print Graph copying the plot to the clipboard, read back by xclip into
# plot-clipboard.png.
#
#   scripts/plot-demo.sh [folder]    screenshots into folder (default /tmp/plot-demo)
#
# MULZONW names the program (default build/bin/mulzonw), MULZONX3 the engine that runs the office
# first (default build/bin/MULZONX3). Installs xvfb, xdotool, imagemagick, openbox and xclip when
# they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/plot-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
engine=$(realpath -m "${MULZONX3:-build/bin/MULZONX3}")
extra_packages=(xclip)

source scripts/demo-common.sh

project="$work/office.prj"
cp examples/office.prj examples/office.wth "$work/"
# The engine's own results: the office's airflow, the carpet's VOC and the worker's exposure.
"$engine" "$project" -w >/dev/null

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
done_button() { xdotool mousemove $((830 + 400)) 709 click 1; sleep 0.6; }
done_button
xdotool windowactivate "$plot"
sleep 0.5
shot done "Done: the control is gone, the plot window stays"

# The contaminant plot from the results-mode right-click menu on the Office zone (column 3, row
# 4 of the ground floor), its control beside the plot.
xdotool windowactivate "$main"
sleep 0.3
xdotool mousemove 28 86 click 3
sleep 0.6
shot rightclick "the results-mode right-click menu on the Office zone: Plot Contaminants"
xdotool mousemove 64 98 click 1
sleep 0.6
control=$(window '^Chart Control:  Transient Contaminant Results$')
xdotool windowmove "$control" 830 0
sleep 0.5
shot ctmcontrol "the contaminant Chart Control with the Office zone added"
at 1066 528
key ctrl+a
typed Jan02
at 1056 584
plot=$(window '^Transient Contaminant Results$')
xdotool windowmove "$plot" 0 0 windowraise "$plot"
sleep 0.8
shot ctmplot "Plot Data: the VOC concentration of the Office over two days"
xdotool windowactivate "$control"
sleep 0.3
at 1056 612
print=$(window '^Print Graph$')
xdotool windowmove "$print" 300 150
sleep 0.5
shot print "Print...: Print Graph with PNG, SVG and PDF, the five scalings and Copy to Clipboard"
# Copy to Clipboard ticked, then OK: the plot goes to the clipboard as an image.
click "$print" 29 263
shot print-copy "Copy to Clipboard ticked"
click "$print" 148 331
sleep 0.5
xclip -selection clipboard -t image/png -o >"$out/plot-clipboard.png" 2>/dev/null || true
echo "  plot-clipboard.png: the clipboard's image after OK ($(stat -c %s "$out/plot-clipboard.png") bytes)"

# The exposure plot from the right-click menu on the occupant's icon (column 5, row 4).
xdotool windowactivate "$main"
sleep 0.3
xdotool mousemove 44 86 click 3
sleep 0.6
shot exprightclick "the right-click menu on the occupant: Plot Exposure Results"
xdotool mousemove 80 98 click 1
sleep 0.6
control=$(window '^Chart Control:  Transient Exposure Results$')
xdotool windowmove "$control" 830 0
sleep 0.5
shot expcontrol "the exposure Chart Control with occupant 1 added"
at 1066 482
key ctrl+a
typed Jan02
at 1056 538
plot=$(window '^Transient Exposure Results$')
xdotool windowmove "$plot" 0 0 windowraise "$plot"
sleep 0.8
shot expplot "Plot Data: the VOC the office worker breathes over two days, away at night"
