#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan+UBSan) in build-fuzz and
# runs them.
#   scripts/fuzz.sh TARGET SECONDS   one target, for as long as you like;
#                                    new inputs go to build-fuzz/corpus/TARGET
#   scripts/fuzz.sh all SECONDS      each target in turn, SECONDS each
#   scripts/fuzz.sh ci               each target for a fixed number of runs
#                                    from a fixed seed (CI; fails on a finding)
# Targets: the names of fuzz/corpus/*. A failing input is written to
# build-fuzz/artifacts/; keep it as a test case once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-fuzz
targets=()
for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done

usage() { echo "usage: scripts/fuzz.sh TARGET|all SECONDS | ci   (targets: ${targets[*]})" >&2; exit 2; }
[ $# -ge 1 ] || usage

cmake --preset fuzz >/dev/null
cmake --build "$build" -j"$(nproc)" --target zelsap_fuzzers >/dev/null

mkdir -p "$build/artifacts"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# run TARGET OUTPUT_CORPUS BOUND [libFuzzer options...]   (BOUND: -max_total_time=S or -runs=N)
run() {
  local target=$1 corpus=$2
  shift 2
  mkdir -p "$corpus"
  echo "fuzz_$target: ${1#-}"
  "$build/fuzz/fuzz_$target" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 "$@" \
      "$corpus" "$root/fuzz/corpus/$target" 2>"$build/fuzz-$target.log" \
    || { tail -n 60 "$build/fuzz-$target.log" >&2; echo "fuzz_$target FAILED" >&2; return 1; }
  grep -E '^stat::number_of_executed_units' "$build/fuzz-$target.log" | sed "s/^/  /"
}

# Runs per target in CI: about ten seconds each on two cores, a minute in all.
declare -A ci_runs=([date_text]=20000 [ini_lesen]=60000 [jet_criteria]=30000 [jet_dialect]=3000
                    [month_field]=300000 [number_text]=60000)

case $1 in
  ci)
    # A fixed number of runs from a fixed seed, so that a run is repeatable
    # and a finding fails the build. New inputs go to a scratch folder, the
    # corpus in the repo stays as it is.
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    failed=0
    for t in "${targets[@]}"; do
      run "$t" "$scratch/$t" -runs="${ci_runs[$t]:-10000}" -seed=1 || failed=1
    done
    exit $failed
    ;;
  all)
    [ $# -eq 2 ] || usage
    failed=0
    for t in "${targets[@]}"; do run "$t" "$build/corpus/$t" -max_total_time="$2" || failed=1; done
    exit $failed
    ;;
  *)
    [ $# -eq 2 ] && [ -d "fuzz/corpus/$1" ] || usage
    run "$1" "$build/corpus/$1" -max_total_time="$2"
    ;;
esac
