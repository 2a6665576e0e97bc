#!/usr/bin/env bash
# Builds dicewall with warnings as errors and runs every test. Set-up included: a fresh
# machine needs nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset ci
cmake --build --preset ci
ctest --preset ci "$@"
