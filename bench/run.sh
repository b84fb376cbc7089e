#!/usr/bin/env bash
# bench/run.sh [--postgres] [UNITS]: the export of a generated client of
# UNITS units (default 50000) against the floor program on the same client.
#
# With --postgres: the tests' private PostgreSQL server is started
# (tests/support/pg_server.sh), the generated client is copied onto it with
# zelsap copy-db, and the export runs alternately on the file and on the
# server; the server's CPU time (its processes, the ended ones included) is
# counted with the export's. The server is stopped and removed at the end.
#
# Builds the Release programs in build-bench (with ccache when installed)
# unless ZELSAP_BENCH_BUILD names another build folder, generates the
# client once into ZELSAP_BENCH_DIR (default /tmp/zelsap-bench/UNITS) and
# keeps it there, then runs export and floor alternately, RUNS times each
# (default 3), and prints the medians of wall time, CPU time and peak
# memory, the ratio of the wall times, the pages and the records. On a
# machine shared with other work the wall times say little; the CPU times
# and the load average printed with them tell how far to trust them. ZELSAP_BENCH_ZELSAP names another zelsap
# program to measure (an earlier build, to compare).
set -euo pipefail

postgres=0
if [ "${1:-}" = --postgres ]; then
  postgres=1
  shift
fi
units=${1:-50000}
case "$units" in
  ''|*[!0-9]*) echo "Aufruf: bench/run.sh [--postgres] [EINHEITEN]" >&2; exit 2 ;;
esac
runs=${RUNS:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZELSAP_BENCH_BUILD:-$root/build-bench}
dir=${ZELSAP_BENCH_DIR:-/tmp/zelsap-bench/$units}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

if [ ! -x /usr/bin/time ]; then
  echo "bench/run.sh: /usr/bin/time fehlt (Debian-Paket time)" >&2
  exit 1
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  (cd "$root" && cmake --preset bench -B "$build" >/dev/null)
fi
cmake --build "$build" -j2 --target zelsap zelsap_bench_gen zelsap_bench_floor >/dev/null
zelsap=${ZELSAP_BENCH_ZELSAP:-$build/zelsap}

db=$dir/mandant.db
if [ ! -f "$db" ] || [ "$build/zelsap_bench_gen" -nt "$db" ]; then
  rm -rf "$dir"
  mkdir -p "$dir"
  echo "Generating a client of $units units in $dir ..." >&2
  "$build/zelsap_bench_gen" "$db" --units "$units" >/dev/null
fi

log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT

# One measured run: its wall seconds and peak kB go to $log/NAME.
measure() {
  local name=$1
  shift
  local status=0
  /usr/bin/time -v -o "$log/time" "$@" >"$log/out" 2>"$log/err" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "bench/run.sh: $name ended with status $status:" >&2
    tail -5 "$log/err" >&2
    exit 1
  fi
  awk -F': ' '/User time|System time/ { cpu += $2 }
              /Elapsed \(wall clock\)/ {
                 n = split($2, p, ":"); wall = 0
                 for (i = 1; i <= n; i++) wall = wall * 60 + p[i] }
              /Maximum resident set size/ { mb = int($2 / 1024) }
              END { printf "%.2f %d %.2f\n", wall, mb, cpu }' "$log/time" >>"$log/$name"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
if [ "$postgres" = 1 ]; then
  # shellcheck source=bench/postgres.sh
  source "$root/bench/postgres.sh"
  exit 0
fi

pdf=$dir/transfer/wsasap.pdf
for ((i = 1; i <= runs; i++)); do
  measure export "$zelsap" export --db "$db"
  records=$(awk -F': ' '/^Sätze:/ { print $2 }' "$log/out")
  pages=$(grep -ac "/Type /Page$" "$pdf")
  measure floor "$build/zelsap_bench_floor" --db "$db" --pages "$pages"
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# The median of column $2 of the runs of $1.
column_median() { cut -d' ' -f"$2" "$log/$1" | median; }
runs_of() { cut -d' ' -f1 "$log/$1" | paste -sd' '; }

echo "units $units, pages $pages, records $records, $runs runs each, $(nproc) cores"
echo "load average before $load_before, after $load_after"
for name in export floor; do
  printf '%-7s %7.2f s wall  %7.2f s CPU  %4d MB peak  (wall of each run: %s)\n' "$name" \
    "$(column_median $name 1)" "$(column_median $name 3)" "$(column_median $name 2)" "$(runs_of $name)"
done
awk -v e="$(column_median export 1)" -v f="$(column_median floor 1)" \
    'BEGIN { printf "ratio export/floor %.2f (wall)\n", e / f }'
