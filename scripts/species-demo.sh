#!/usr/bin/env bash
# Walks Data > Species and Data > Contaminants of mulzonw on a virtual display and takes a
# screenshot of each step: the species list, the Species dialog of a gas of molecular weight 28
# shown in ppm, a new species, the contaminant list with its flags, and a kinetic reaction.
#
#   scripts/species-demo.sh [folder]    screenshots into folder (default /tmp/species-demo)
#
# MULZONW names the program to run (default build/bin/mulzonw) and MULZON the command-line
# program that puts the species into a copy of the office project (default build/bin/mulzon).
# Installs xvfb, xdotool, imagemagick and openbox when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-/tmp/species-demo}")
program=$(realpath -m "${MULZONW:-build/bin/mulzonw}")
mulzon=$(realpath -m "${MULZON:-build/bin/mulzon}")
source scripts/demo-common.sh

# The office project with three species and a kinetic reaction, made the way a user makes them, through the sheets.
project="$work/office.prj"
cat >"$work/species.script" <<'SCRIPT'
command 4073
press new
set name N2
set molwt 28
unit CCdef ppm
set CCdef 790000
set description nitrogen
ok
press new
set name CO2
set molwt 44
unit CCdef ppm
set CCdef 400
set description "carbon dioxide"
ok
press new
set name PM2.5
set mdiam 2.5e-6
set edens 1000
set description "fine particles"
ok
ok
command 4057
press new
set name oxidation
choose reactant CO2
choose product N2
set coefficient 1e-4
press add
choose reactant N2
choose product CO2
set coefficient 2.5e-5
press add
set description "two pairs"
ok
ok
SCRIPT
"$mulzon" edit examples/office.prj --script "$work/species.script" -o "$project"

echo "Screenshots in $out"
start
click "$main" 230 10
shot data-menu "the Data menu: Contaminants and Species enabled"
key Escape
# Species: the seventh enabled entry.
open_data 7
focused '^Species$' >/dev/null
shot species-list "Data > Species: CO2, N2 and PM2.5; Library... disabled"
# N2 is the second row; Edit... is two tabs on from the list.
key Down Tab Tab space
sleep 1
shot species-n2 "the Species dialog of N2: molecular weight 28, 790000 ppm by default"
key Escape
sleep 0.5
# New...: the button before Edit..., which has the focus again.
focused '^Species$' >/dev/null
key shift+Tab space
sleep 1
shot species-new "a new species: kg/kg, 2e-05 m2/s, 1000 J/(kg K), simulated, guidelines N/A"
key Escape
sleep 0.5
key Escape
sleep 0.5
# Contaminants: the sixth enabled entry.
open_data 6
focused '^Contaminants$' >/dev/null
shot contaminants "Data > Contaminants: every species with its flags"
# N2 alone made non-trace: OK is refused and nothing changes.
key Down Tab Tab space
shot contaminants-n2 "N2 marked non-trace in the work copy"
key Return
sleep 0.5
shot refused "OK refused: one non-trace contaminant alone"
key Return
sleep 0.3
key Escape
sleep 0.5
# Kinetic Reactions: the tenth enabled entry; Edit... on its only reaction.
open_data 10
focused '^Kinetic Reactions$' >/dev/null
key Tab Tab space
sleep 1
shot reaction "the kinetic reaction sheet: two pairs in the order of their joined names"
key Escape
