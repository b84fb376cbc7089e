#!/usr/bin/env bash
# The tests that run threads at once, under ThreadSanitizer: the protocol's
# drawing thread (in the library and in the program) and two workstations
# exporting at the same time. ThreadSanitizer cannot be mixed with the
# AddressSanitizer build, so these get a build directory of their own, with
# only the programs they need.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset tsan "$@"
cmake --build build-tsan -j"$(nproc)" --target zelsap test_qt test_app
# The programs the tests start inherit the options: a report fails the test.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp"
cd build-tsan
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" \
  -R '^(DrawingThread\.|DrawingThreadCli\.|ServerClientCli\.twoWorkstations)'
