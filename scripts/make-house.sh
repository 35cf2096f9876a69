#!/usr/bin/env bash
# Makes the example house, examples/house.prj, and its weather file, examples/house.wth:
#
#   scripts/make-house.sh
#
# The weather comes from scripts/make-house-weather.py (a year by formula). The building is
# drawn and defined through the program's own dialogs by playing examples/house.mzs with
# `mulzon edit`, as a user would build it. Two things a script cannot choose in a dialog follow
# as a user sets them: the project's description (File > Project Description...) and the
# weather file ("Use WTH File..." on the Weather page of Simulation Parameters), and its
# transient contaminant run (Contaminant Simulation "Transient" on the Run Control page). A last
# `mulzon save` writes the project in the program's own form and `mulzon check` checks it.
#
# MULZON names the command-line tool (default build/bin/mulzon); the per-user folder is a
# scratch one, so that the user's own configuration plays no part.
set -euo pipefail
cd "$(dirname "$0")/.."

cli=$(realpath -m "${MULZON:-build/bin/mulzon}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export APPDATA="$scratch"

python3 scripts/make-house-weather.py examples/house.wth
"$cli" edit --script examples/house.mzs -o "$scratch/house.prj" </dev/null
sed -e '2s/.*/Two-storey house, 9 zones: cracks, vents, kitchen and bathroom fans/' \
    -e 's/^null ! no weather file$/house.wth ! weather file/' \
    -e '/^!sim_mf/{n;s/^    0/    2/}' \
    "$scratch/house.prj" >examples/house.prj
"$cli" save examples/house.prj
"$cli" check examples/house.prj
