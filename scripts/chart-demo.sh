#!/usr/bin/env bash
# Builds and runs the chart demo: sample charts (a fan curve with its points and fitted line, a
# filter efficiency curve on a log axis, a day of results in stacked plots) written as PNG, SVG
# and PDF files into a folder for a look by eye. Usage: scripts/chart-demo.sh [folder]
# (default build-chart/chart-demo).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${MULZON_BUILD_DIR:-$root/build-chart}"
out="${1:-$build/chart-demo}"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target mulzon-chart-demo -j2
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/bin/mulzon-chart-demo" "$out"
echo "Charts written to $out:"
ls "$out"
