#!/usr/bin/env bash
# Walks the Options sheet of mulzonw on a virtual display and takes a screenshot of each step:
# every page, a refused width, a shift, a cell size, a colour of a user palette chosen in the
# colour picker, Save, and the saved settings back after a restart. The configuration goes to a
# temporary folder (APPDATA), never to the user's own.
#
#   scripts/options-demo.sh [folder]    screenshots into folder (default /tmp/options-demo)
#
# MULZONW names the program to run (default build/bin/mulzonw, see scripts/build.sh). Installs
# xvfb, xdotool, imagemagick and openbox (a window manager, for the windows' title bars) when
# they are missing (apt-get, as root or through sudo).
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/options-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
project=examples/office.prj

source scripts/demo-common.sh

# View > Options...: the last entry of the third menu.
open_options() {
  click "$main" 80 10
  key Up Return
  dialog=$(window '^Project Configuration Properties$')
}

echo "Screenshots in $out"
start
shot main-window "the office project at the configuration's cell size"
open_options
shot units "Options, Default Units"
key ctrl+Tab
shot sketchpad-size "SketchPad Size"
key ctrl+a
typed 60
key Tab
shot width-refused "a width of 60 refused"
key Return
shot width-kept "the stored width shown again"
# Height, the maximize box, then the shift to the right.
key Tab Tab Tab
key ctrl+a
typed 4
key Tab
shot shift "a shift of 4 columns accepted"
key ctrl+Tab
shot cell-size "Cell/Icon Size"
key Down
# The sizes the larger and smaller icons step through: 1 x 1 taken out; then the jump.
key Tab space
key Tab Tab Tab Tab Tab
key ctrl+a
typed 4
shot cell-size-16 "16 x 16 chosen, 1 x 1 taken out, a jump of 4"
key ctrl+Tab
shot appearance "SketchPad Appearance, the Default palette"
# Past the three check boxes to the palette list.
key Tab Tab Tab
key Down
shot user-palette "User Palette 1 chosen"
key Tab space
window ' Color$' >/dev/null
shot colour-picker "the colour picker of the Foreground colour"
key Tab Tab Tab Tab Tab space
shot colour-chosen "a colour chosen in the picker"
key Return
shot palette-changed "the palette with the new Foreground colour"
key ctrl+Tab
shot results "Results Display"
# "Save" is the rightmost button along the dialog's bottom.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
click "$dialog" $((WIDTH - 50)) $((HEIGHT - 22))
shot saved "after Save: 16 x 16 cells, the shifted drawing, the new colours"
cp "$appdata"/*/*/Mulzon.cfg "$out/Mulzon.cfg" 2>/dev/null || true

# File > Exit; the shifted project is not saved.
click "$main" 20 10
key Up Return
shot quit-question "the question whether to save the project"
key n
wait "$app_pid" 2>/dev/null || true
app_pid=""

start
shot restarted "started again: the saved palette (the current cell size is not saved)"
open_options
key ctrl+Tab ctrl+Tab
shot restarted-cell-size "Cell/Icon Size: 1 x 1 still out, the jump still 4"
key ctrl+Tab
shot restarted-appearance "User Palette 1 with its Foreground colour as saved"
key Escape
click "$main" 20 10
key Up Return
wait "$app_pid" 2>/dev/null || true
app_pid=""
echo "Configuration written: $out/Mulzon.cfg"
