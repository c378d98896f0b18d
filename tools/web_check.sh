#!/usr/bin/env bash
# CI's check of the browser version: installs emscripten, Debian's chromium
# and Node.js (tools/deps.sh), builds the game for the browser (./web.sh
# --build-only), installs playwright-core from tests/web/package-lock.json
# (npm ci; it downloads no browser: the test drives /usr/bin/chromium) and
# runs the browser test (tests/web/browser.test.mjs) with node's test runner:
# the game played by touch as a 3x phone, the canvas's pixel cap, the
# manifest and icons, a second visit offline, the gallery after a reload, the
# rotate hint and the closed screen after Quit. Its figures (first frame,
# frame times) are printed at the end. Lighthouse is not run here (a minute
# or two a build): tools/web_figures.mjs prints it with the other figures.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
install_web_packages "${TATTOO_BROWSER_TEST_PACKAGES[@]}"

./web.sh --build-only
build="${TATTOO_WEB_BUILD_DIR:-build-web}"
(
  cd tests/web
  # playwright-core fetches nothing at install; never a browser of its own either way.
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
  TATTOO_WEB_BUILD_DIR="$PWD/../../$build" node --test browser.test.mjs
)
echo "browser figures ($build/browser-figures.json):"
cat "$build/browser-figures.json"
echo "download: $(gzip -9c "$build/tattoo-studio.wasm" | wc -c) bytes of wasm, $(gzip -9c "$build/tattoo-studio.data" | wc -c) of data and $(gzip -9c "$build/tattoo-studio.js" | wc -c) of JavaScript, gzip-compressed"
