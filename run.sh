#!/usr/bin/env bash
# Builds the game and starts it; arguments go to the game (./run.sh --help).
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
install_missing_packages

build="${TATTOO_BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja
cmake --build "$build" --target tattoo-studio
# Without arguments: the studio in free mode (one random customer), since the
# level and mode selection that normally chooses the mode is not built yet.
if [ "$#" -eq 0 ]; then
    set -- --state LevelMode=FreeMode
fi
exec "$build/tattoo-studio" "$@"
