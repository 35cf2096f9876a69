#!/usr/bin/env bash
# Configures and builds. --sanitize builds the core, the command-line tool and the tests with the
# address and undefined-behaviour sanitizers in build-sanitize/. --release builds the optimised
# configuration (-O3) with the desktop program but without tests and benchmarks in
# build-release/, so that the compiler's optimising passes see the code with warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
args=()
case "${1:-}" in
  --sanitize)
    dir=build-sanitize
    args=(-DMULZON_SANITIZE=ON -DMULZON_GUI=OFF -DMULZON_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
    ;;
  --release)
    dir=build-release
    args=(-DCMAKE_BUILD_TYPE=Release -DMULZON_GUI=ON -DMULZON_TESTS=OFF -DMULZON_BENCH=OFF)
    ;;
esac

scripts/deps.sh
source scripts/compiler-cache.sh
cmake -S . -B "$dir" "${args[@]}" "${cache_args[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
