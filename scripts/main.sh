#!/usr/bin/env bash
# Installs what is needed, builds the release and runs the demo export.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release
cmake --build build -j"$(nproc)"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
build/zelsap demo "${1:-demo}"
