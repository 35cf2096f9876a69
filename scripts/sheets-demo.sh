#!/usr/bin/env bash
# Draws two rooms in mulzonw on a virtual display, starting from examples/rooms-start.prj (two
# airflow elements, no drawing): walls, ambient, the two zones and three paths, each defined
# through its sheet by Enter or a double click, then checks the level, saves, checks the saved
# file with `mulzon check` and opens it again; then, unsaved, a simple AHS and a supply point on
# their sheets and an occupant's sheet. A screenshot of every sheet page, of the refusals and of
# a disabled button's note.
#
#   scripts/sheets-demo.sh [folder]    screenshots into folder (default /tmp/sheets-demo)
#
# MULZONW and MULZON name the programs (default build/bin/mulzonw and build/bin/mulzon). Installs
# xvfb, xdotool, imagemagick and openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/sheets-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
cli=$(realpath -m "${MULZON:-build/bin/mulzon}")
source scripts/demo-common.sh

project="$work/rooms.prj"
cp examples/rooms-start.prj "$project"

start() {
  APPDATA="$appdata" "$program" "$project" >/dev/null 2>&1 &
  app_pid=$!
  main=$(window '^MULZONW3 - rooms')
  xdotool windowactivate --sync "$main" 2>/dev/null || true
  sleep 1
}

# A click on the cell at row $1, column $2 of the SketchPad (8-pixel cells below the menu bar and
# toolbar): the cursor goes there and the SketchPad has the keyboard.
cell() {
  click "$main" $((8 * $2 + 4)) $((48 + 8 * $1 + 4))
}
# A double click on the cell.
double() {
  xdotool mousemove --window "$main" $((8 * $2 + 4)) $((48 + 8 * $1 + 4)) click --repeat 2 --delay 80 1
  sleep 0.5
}

# Cursor steps on the SketchPad (two cells each while a drawing tool is on).
move() {
  local k=$1 n=$2
  for _ in $(seq "$n"); do xdotool key --delay 30 "$k"; done
  sleep 0.2
}

# The pages of the sheet in front, one screenshot each: ctrl+Tab turns the page.
pages() {
  local name=$1
  shift
  local i=1
  for title in "$@"; do
    [ "$i" -gt 1 ] && key ctrl+Tab
    shot "$name-$i" "$title"
    i=$((i + 1))
  done
  for _ in $(seq 2 $#); do key ctrl+shift+Tab; done
}

echo "Screenshots in $out"
start
# Two boxes side by side: (3,3)-(9,11) and (3,11)-(9,19).
cell 3 3
key ctrl+b Return
move Down 3
move Right 4
key Return
move Up 6
key Return
move Down 3
move Right 4
key Return ctrl+b
# Ambient outside the rooms, at (21,21).
cell 21 21
key a
shot drawing "two rooms with their outer and dividing walls, ambient outside"

# The west room: Enter without a tool opens its zone sheet on a new zone.
cell 6 6
key Return
focused '^Zone Properties$' >/dev/null
typed West
pages zone "Zone Data" "Contaminant Data" "Detailed Zone"
key Tab
typed 60
key Tab
shot zone-volume "the volume typed, the floor area follows from the level height"
key Return
focused '^MULZONW3' >/dev/null

# The east room: a double click; the name of the west room is refused.
double 6 15
focused '^Zone Properties$' >/dev/null
typed West
key Return
sleep 0.5
shot zone-refused "the name of another zone on the level is refused"
key Return
focused '^Zone Properties$' >/dev/null
key ctrl+a
typed East
key Tab
typed 60
key Return
focused '^MULZONW3' >/dev/null

# A path in the west room's outer wall at (3,5): F places it, Enter opens its sheet. The element
# chooser has the keyboard: " <required>", "door", "wall_leak".
cell 3 5
key f Return
focused '^Airflow Path Properties$' >/dev/null
key Down Down
pages path "Flow Element" "Filter and Schedule" "Flow Path" "Wind Pressure" "CFD"
# The filter dialogs are not there yet: the pointer on the disabled New Filter button shows why.
key ctrl+Tab
dialog=$(focused '^Airflow Path Properties$')
xdotool mousemove --window "$dialog" 470 118
sleep 2
shot path-note "the disabled New Filter button's note"
key ctrl+shift+Tab
key Return
focused '^MULZONW3' >/dev/null

# The door in the dividing wall at (6,11), opened by a double click.
cell 6 11
key f
double 6 11
focused '^Airflow Path Properties$' >/dev/null
key Down
key ctrl+Tab ctrl+Tab
shot door "the door: a new path with a two-way opening sits at elevation 0"
key Return
focused '^MULZONW3' >/dev/null

# The east room's outer wall at (3,15): OK without an element is refused first.
cell 3 15
key f Return
dialog=$(focused '^Airflow Path Properties$')
key Return
sleep 0.5
shot path-refused "OK without an element is refused"
key Return
focused '^Airflow Path Properties$' >/dev/null
click "$dialog" 162 96
key Down Down
key ctrl+Tab ctrl+Tab
shot east-path "the east wall path: ambient is its first zone"
key Return
focused '^MULZONW3' >/dev/null
shot paths "the rooms with their zones and paths"

# Level > Check Current Level, then the project saved.
click "$main" 142 10
shot level-menu "the Level menu"
click "$main" 210 189
shot check "Check Current Level: the level data is complete"
key Return
key ctrl+s
sleep 1
shot saved "saved"
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
app_pid=""

echo "  mulzon check on the saved file:"
APPDATA="$appdata" "$cli" check "$project"
echo "  exit status $?"
start
shot reopened "the saved project opened again"

# The simple AHS sheet and a supply point's sheet, on the reopened project (not saved).
cell 14 30
key h Return
focused '^Simple Air Handling System Properties$' >/dev/null
typed ahs1
pages ahs "AHS" "Supply System" "Return System" "Filters"
key Return
focused '^MULZONW3' >/dev/null
cell 7 5
key i Return
focused '^Supply Point Properties$' >/dev/null
key Down
pages point "System" "Filter and Schedule"
key Return
focused '^MULZONW3' >/dev/null
shot ahs-icons "the AHS icon and its supply point"

# An occupant in the west room (X places it): OK without its week of occupancy schedules is
# refused; the week is then set to "away" on every day type and the occupant confirmed.
cell 7 7
key x Return
dialog=$(focused '^Occupant Properties$')
shot occupant-1 "Occupant Data: the week is not set yet"
key Return
sleep 0.5
shot occupant-refused "OK without the occupant's week is refused"
key Return
focused '^Occupant Properties$' >/dev/null
click "$dialog" 204 273
focused '^Occupancy Schedule$' >/dev/null
for _ in $(seq 12); do key Down Tab; done
shot occupant-week "the occupant's week: every day type away"
key Return
focused '^Occupant Properties$' >/dev/null
pages occupant "Occupant Data" "Contaminant Generation"
key Return
focused '^MULZONW3' >/dev/null
shot occupant-icon "the occupant defined"
