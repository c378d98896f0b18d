#!/usr/bin/env bash
# Builds the game and starts it; arguments go to the game (./run.sh --help).
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
install_missing_packages

build="${TATTOO_BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja
cmake --build "$build" --target tattoo-studio
exec "$build/tattoo-studio" "$@"
