# The Debian 12 packages that building, running and testing the game need, in
# one place. Sourced by run.sh and test.sh; installs only what is missing.

TATTOO_PACKAGES=(
  build-essential clang cmake ninja-build pkg-config
  nlohmann-json3-dev libsqlite3-dev libpng-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
  libopencv-dev
  xvfb xauth
  clang libclang-rt-dev  # tools/ci_checks.sh: sanitizers and libFuzzer
)

# The browser build (web.sh) and its test (tools/web_check.sh). Node.js comes
# with emscripten; a machine that already has its own node (and npm) keeps it,
# as Debian's nodejs and npm packages would conflict with it.
TATTOO_WEB_PACKAGES=(
  emscripten cmake ninja-build nlohmann-json3-dev fonts-dejavu-core
  python3-fonttools  # the web fonts, cut to the letters the game writes (fontTools.subset)
)
# Only for regenerating data/sounds (tools/make_sounds.py: the music as Ogg Vorbis).
TATTOO_SOUND_TOOLS=(vorbis-tools)
TATTOO_BROWSER_TEST_PACKAGES=(chromium)

install_web_packages() {
  local extra=()
  command -v node >/dev/null 2>&1 || extra+=(nodejs)
  command -v npm >/dev/null 2>&1 || extra+=(npm)
  local saved=("${TATTOO_PACKAGES[@]}") rc=0
  TATTOO_PACKAGES=("${TATTOO_WEB_PACKAGES[@]}" "${extra[@]}" "$@")
  install_missing_packages || rc=$?
  TATTOO_PACKAGES=("${saved[@]}")
  return "$rc"
}

install_missing_packages() {
  local missing=() p
  for p in "${TATTOO_PACKAGES[@]}"; do
    dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "error: these packages are missing and there is no sudo to install them: ${missing[*]}" >&2
      return 1
    fi
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}
