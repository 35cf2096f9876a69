#!/usr/bin/env bash
# Walks "Weather and Wind Parameters" of mulzonw on a virtual display and takes a screenshot of
# each of its four pages: the steady weather with its humidity ratio, the site's wind with its
# wind speed modifier, the location whose altitude sets the pressure, and the wind pressure
# display's weather.
#
#   scripts/weather-demo.sh [folder]    screenshots into folder (default /tmp/weather-demo)
#
# MULZONW names the program to run (default build/bin/mulzonw) and MULZON the command-line
# program that sets the weather of a copy of the office project (default build/bin/mulzon).
# Installs xvfb, xdotool, imagemagick and openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/weather-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
mulzon=$(realpath -m "${MULZON:-build/bin/mulzon}")
source scripts/demo-common.sh

# A humid summer afternoon at 1000 m, a 20 m building on open country.
project="$work/office.prj"
cat >"$work/weather.script" <<'SCRIPT'
command 4029
unit Ta °C
set Ta 28
set rh 0.6
set Ws 4.5
set Wd 225
page Wind
set wH 20
page Location
set altitude 1000
ok
SCRIPT
"$mulzon" edit examples/office.prj --script "$work/weather.script" -o "$project"
echo "  $("$mulzon" humidity 301.15 0.6 89875 | tr '\n' ' ')"

echo "Screenshots in $out"
start
key F7
sheet=$(window '^Weather and Wind Parameters$')
xdotool windowactivate --sync "$sheet" 2>/dev/null || true
sleep 0.5
shot weather "Weather: 28 C, 60 % at the 89,875 Pa of 1000 m, with W and the mass fraction"
for page in wind location display; do
  key ctrl+Tab
  case $page in
    wind) shot wind "Wind: a 20 m building, modifier 0.5307" ;;
    location) shot location "Location: latitude, longitude, time zone, altitude 1000 m" ;;
    display) shot display "Wind Pressure Display: the weather of the wind pressure display" ;;
  esac
done
key Escape
