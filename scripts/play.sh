#!/usr/bin/env bash
# Builds dicewall and starts it: the window where there is a display, otherwise the
# headless runner on the demo script. Arguments go to the game (see `--help`).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target dicewall
exec "$root/build/default/dicewall" "$@"
