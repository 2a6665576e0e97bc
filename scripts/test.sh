#!/usr/bin/env bash
# Builds dicewall with warnings as errors, checks the format and tidy of every C++ file and
# runs every test. Set-up included: a fresh machine needs nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset ci
cmake --build --preset ci
# The whole tree, not only the changed files, measured: lint.sh --all takes about 1,070 CPU
# seconds (2 min 9 s on 15 busy cores, so about 9 min on 2), the build about 860 and the
# tests a few minutes: on a 2-core machine some 20-25 minutes of CI's 90. Before ctest, so that
# ctest's summary closes the output.
bash scripts/lint.sh --all
ctest --preset ci "$@"
