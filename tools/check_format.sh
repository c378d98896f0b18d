#!/usr/bin/env bash
# Checks that every tracked C++ file is laid out as .clang-format says, with
# clang-format 14 (Debian 12's): CI's last stage. Prints the files that differ
# and fails when there is one. --fix rewrites them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
TATTOO_PACKAGES=(clang-format)
install_missing_packages

format=clang-format-14
if ! command -v "$format" >/dev/null 2>&1; then
  format=clang-format
  if ! "$format" --version 2>/dev/null | grep -q 'version 14\.'; then
    echo "error: the check needs clang-format 14 (apt-get install clang-format on Debian 12); found: $("$format" --version 2>&1 | head -1)" >&2
    exit 1
  fi
fi

# The C and C++ sources and headers git tracks, and the C++ library headers
# the browser build adds (platform/web/compat/, named as the standard's are).
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.c' 'platform/web/compat/*')
if [ "${1:-}" = --fix ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$format" -i
  echo "format: ${#files[@]} files formatted with $format"
  exit 0
fi

report="$(mktemp)"
trap 'rm -f "$report"' EXIT
status=0
printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$format" --dry-run --Werror >"$report" 2>&1 || status=$?
# Each differing place is reported as "file:line:column: error: code should be clang-formatted".
mapfile -t differing < <(grep -oE '^[^:]+:[0-9]+:[0-9]+: error: code should be clang-formatted' "$report" | cut -d: -f1 | sort -u)
if [ "$status" -ne 0 ] && [ ${#differing[@]} -eq 0 ]; then
  head -20 "$report" >&2  # clang-format itself failed
  exit 1
fi
if [ ${#differing[@]} -gt 0 ]; then
  printf '  %s\n' "${differing[@]}"
  echo "format: ${#differing[@]} of ${#files[@]} files differ from .clang-format ($format --dry-run --Werror; tools/check_format.sh --fix rewrites them)"
  exit 1
fi
echo "format: all ${#files[@]} files match .clang-format ($format)"
