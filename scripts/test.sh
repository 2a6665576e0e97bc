#!/usr/bin/env bash
# Builds dicewall with warnings as errors, checks the format and tidy of every C++ file and
# runs every test. Set-up included: a fresh machine needs nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset ci
cmake --build --preset ci
# The whole tree, not only the changed files: clang-tidy over it all takes about 1,000 CPU
# seconds (under 2 minutes on 15 cores, about 9 on 2), next to about 860 for the build; with
# the tests that stays far inside CI's 90 minutes on a 2-core machine. Before ctest, so that
# ctest's summary closes the output.
bash scripts/lint.sh --all
ctest --preset ci "$@"
