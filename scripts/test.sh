#!/usr/bin/env bash
# Installs what is needed, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test; then the tests of the
# threads under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# An include that goes up the layers fails before anything is built.
scripts/check-layers.py
# A German name of our own fails too (the original's names are listed).
scripts/check-names.py
cmake --preset test
cmake --build build-test -j"$(nproc)"
cd build-test
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
cd ..
# The threads once more under ThreadSanitizer (a build of its own).
scripts/tsan.sh
# The Debian package, unpacked and tried (a release build of its own).
scripts/package-test.sh
# The fuzz targets, briefly (about a minute), on the corpus in fuzz/corpus.
scripts/fuzz.sh ci
