#!/usr/bin/env bash
# Builds the browser version with emscripten into build-web/ and serves it.
#   ./web.sh                 build, then serve on http://127.0.0.1:8018/
#   ./web.sh --build-only    build and exit
#   ./web.sh --lan           serve on every address (0.0.0.0), to open it on a phone on the same network
#   ./web.sh --port N        another port
# TATTOO_WEB_BUILD_DIR picks another build folder.
set -euo pipefail
cd "$(dirname "$0")"

build_only=0 host=127.0.0.1 port=8018
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --lan) host=0.0.0.0 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1 (--build-only, --lan, --port N)" >&2; exit 2 ;;
  esac
  shift
done

source tools/deps.sh
install_web_packages

# Debian's emscripten runs its JavaScript tools with node and finds their
# modules (acorn) in Debian's node folder, which another node does not search.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
build="${TATTOO_WEB_BUILD_DIR:-build-web}"
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build"
echo "Built $build/index.html ($(du -ch "$build"/tattoo-studio.wasm "$build"/tattoo-studio.data | tail -1 | cut -f1) of wasm and data)"
[ "$build_only" = 1 ] && exit 0
exec node tools/web_serve.mjs --dir "$build" --host "$host" --port "$port"
