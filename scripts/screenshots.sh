#!/usr/bin/env bash
# Pictures of every window, one PNG each, drawn by a virtual X server with
# the real fonts: scripts/screenshots.sh ORDNER
# ZELSAP_BUILD_DIR names a build directory to reuse (default build-screenshots).
set -euo pipefail
out=${1:?Aufruf: scripts/screenshots.sh ORDNER}
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
build=${ZELSAP_BUILD_DIR:-$root/build-screenshots}
[ -f "$build/CMakeCache.txt" ] || (cd "$root" && cmake --preset screenshots -B "$build" > /dev/null)
cmake --build "$build" -j2 --target zelsap_screenshots
mkdir -p "$out"
out=$(cd "$out" && pwd)
export QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0
xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$build/zelsap_screenshots" "$out"
