#!/usr/bin/env bash
# bench/run.sh [--postgres] [UNITS ...]: the export of a generated client of
# UNITS units (default 50000; several sizes one after the other, e.g.
# bench/run.sh 5000 50000 250000) against the floor program on the same
# client.
#
# For each size: the client is generated once into ZELSAP_BENCH_DIR (default
# /tmp/zelsap-bench/UNITS) and kept; a first export into an empty transfer
# folder (no earlier run to compare with), then export and floor
# alternately, RUNS times each (default 3), every export with the run
# before it in the ledger. Printed: the medians of wall time, CPU time and
# peak memory, the ratios, the CPU and the context switches of each of the
# export's threads (read from /proc while it runs), and what two floors at
# once take against one (2.0 of the floor's wall: two real cores; nearer
# 1.0: less). At the end a table of all sizes. On a machine shared with
# other work the wall times say little; the CPU times and the load average
# printed with them tell how far to trust them. ZELSAP_BENCH_ZELSAP names
# another zelsap program to measure (an earlier build, to compare);
# CAPACITY=0 leaves out the two floors.
#
# With --postgres (one size): the tests' private PostgreSQL server is
# started (tests/support/pg_server.sh), the generated client is copied onto
# it with zelsap copy-db, and the export runs alternately on the file and on
# the server; the server's CPU time (its processes, the ended ones included)
# is counted with the export's. The server is stopped and removed at the end.
#
# Builds the Release programs in build-bench (with ccache when installed)
# unless ZELSAP_BENCH_BUILD names another build folder.
set -euo pipefail

postgres=0
if [ "${1:-}" = --postgres ]; then
  postgres=1
  shift
fi
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(50000)
for units in "${sizes[@]}"; do
  case "$units" in
    ''|*[!0-9]*) echo "Aufruf: bench/run.sh [--postgres] [EINHEITEN ...]" >&2; exit 2 ;;
  esac
done
if [ "$postgres" = 1 ] && [ ${#sizes[@]} -ne 1 ]; then
  echo "bench/run.sh: --postgres misst eine Größe" >&2
  exit 2
fi
runs=${RUNS:-3}
capacity=${CAPACITY:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZELSAP_BENCH_BUILD:-$root/build-bench}
# shellcheck source=bench/generated_client.sh
source "$root/bench/generated_client.sh"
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

log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT
ticks=$(getconf CLK_TCK)

# One measured run: "wall peak-MB CPU" goes to $log/NAME. While it runs the
# CPU ticks of its threads are read from /proc every tenth of a second; each
# thread's last reading goes to $log/NAME.threads as "run drawing check rest"
# in seconds (rest: the CPU no reading saw, threads that ended in between
# and any others), and its context switches to $log/NAME.switches as
# voluntary/involuntary of the run's, the drawing and the check's thread: a
# voluntary one is the thread waiting (for the other thread, a lock or the
# disk), an involuntary one the thread put off its core by another.
measure() {
  local name=$1
  shift
  local status=0 pid=""
  : >"$log/samples"
  : >"$log/switches"
  /usr/bin/time -v -o "$log/time" "$@" >"$log/out" 2>"$log/err" &
  local timer=$!
  while kill -0 "$timer" 2>/dev/null; do
    [ -n "$pid" ] || pid=$(pgrep -P "$timer" || true)
    if [ -n "$pid" ]; then
      { cat /proc/"$pid"/task/*/stat 2>/dev/null || true; } >>"$log/samples"
      { awk '/^Name:/ { n = $2 } /^Pid:/ { p = $2 } /^voluntary_ctxt/ { v = $2 }
             /^nonvoluntary_ctxt/ { print p, n, v, $2 }' /proc/"$pid"/task/*/status 2>/dev/null || true; } \
        >>"$log/switches"
    fi
    sleep 0.1
  done
  wait "$timer" || status=$?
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
  local cpu
  cpu=$(tail -1 "$log/$name" | cut -d' ' -f3)
  awk -v pid="$pid" -v t="$ticks" -v cpu="$cpu" '
    { c = $14 + $15; if (c > seen[$1]) seen[$1] = c; comm[$1] = $2 }
    END {
      for (tid in seen) {
        s = seen[tid] / t
        if (tid == pid) run += s
        else if (comm[tid] == "(zelsap-drawing)") drawing += s
        else if (comm[tid] == "(zelsap-check)") check += s
        else other += s
      }
      rest = cpu - run - drawing - check
      printf "%.2f %.2f %.2f %.2f\n", run, drawing, check, (rest < 0 ? 0 : rest)
    }' "$log/samples" >>"$log/$name.threads"
  awk -v pid="$pid" '
    { if ($3 >= v[$1]) { v[$1] = $3; n[$1] = $4 }; comm[$1] = $2 }
    END {
      for (tid in v) {
        k = tid == pid ? "run" : comm[tid] == "zelsap-drawing" ? "drawing" : comm[tid] == "zelsap-check" ? "check" : ""
        if (k != "") { vs[k] += v[tid]; ns[k] += n[tid] }
      }
      printf "run %d/%d, drawing %d/%d, check %d/%d\n", vs["run"], ns["run"], vs["drawing"], ns["drawing"], vs["check"], ns["check"]
    }' "$log/switches" >>"$log/$name.switches"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# The median of column $2 of the lines of file $1.
column_median() { cut -d' ' -f"$2" "$log/$1" | median; }
runs_of() { cut -d' ' -f1 "$log/$1" | paste -sd' '; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

if [ "$postgres" = 1 ]; then
  units=${sizes[0]}
  dir=${ZELSAP_BENCH_DIR:-/tmp/zelsap-bench/$units}
  db=$dir/mandant.db
  generated_client "$dir" "$units"
  load_before=$(cut -d' ' -f1-3 /proc/loadavg)
  # shellcheck source=bench/postgres.sh
  source "$root/bench/postgres.sh"
  exit 0
fi

summary=()
for units in "${sizes[@]}"; do
  if [ ${#sizes[@]} -gt 1 ]; then
    dir=${ZELSAP_BENCH_DIR:-/tmp/zelsap-bench}/$units
  else
    dir=${ZELSAP_BENCH_DIR:-/tmp/zelsap-bench/$units}
  fi
  db=$dir/mandant.db
  generated_client "$dir" "$units"
  rm -f "$log"/first* "$log"/export* "$log"/floor* "$log"/pair*
  load_before=$(cut -d' ' -f1-3 /proc/loadavg)

  # The first run: nothing in the transfer folder, no ledger to compare with.
  rm -rf "$dir/transfer"
  mkdir -p "$dir/transfer"
  pdf=$dir/transfer/wsasap.pdf
  measure first "$zelsap" export --db "$db"
  for ((i = 1; i <= runs; i++)); do
    measure export "$zelsap" export --db "$db"
    records=$(awk -F': ' '/^Sätze:/ { print $2 }' "$log/out")
    pages=$(grep -ac "/Type /Page$" "$pdf")
    measure floor "$build/zelsap_bench_floor" --db "$db" --pages "$pages"
  done
  pair=""
  if [ "$capacity" = 1 ]; then
    # Two floors at once, each into a folder of its own.
    mkdir -p "$dir/pair1" "$dir/pair2"
    measure pair bash -c '"$1" --db "$2" --pages "$3" --out "$4" & a=$!; "$1" --db "$2" --pages "$3" --out "$5" & b=$!; wait $a && wait $b' \
      floors "$build/zelsap_bench_floor" "$db" "$pages" "$dir/pair1" "$dir/pair2"
    rm -rf "$dir/pair1" "$dir/pair2"
    pair=$(column_median pair 1)
  fi
  load_after=$(cut -d' ' -f1-3 /proc/loadavg)

  ew=$(column_median export 1) fw=$(column_median floor 1)
  ec=$(column_median export 3) fc=$(column_median floor 3)
  ep=$(column_median export 2) fp=$(column_median floor 2)
  first=$(cat "$log/first")
  echo "units $units, pages $pages, records $records, $runs runs each, $(nproc) cores"
  echo "load average before $load_before, after $load_after"
  printf '%-7s %7.2f s wall  %7.2f s CPU  %4d MB peak  (no earlier run to compare with)\n' first \
    "$(cut -d' ' -f1 <<<"$first")" "$(cut -d' ' -f3 <<<"$first")" "$(cut -d' ' -f2 <<<"$first")"
  for name in export floor; do
    printf '%-7s %7.2f s wall  %7.2f s CPU  %4d MB peak  (wall of each run: %s)\n' "$name" \
      "$(column_median $name 1)" "$(column_median $name 3)" "$(column_median $name 2)" "$(runs_of $name)"
  done
  echo "ratio export/floor $(ratio "$ew" "$fw") (wall), $(ratio "$ec" "$fc") (CPU)"
  threads="$(column_median export.threads 1) / $(column_median export.threads 2) / $(column_median export.threads 3) / $(column_median export.threads 4)"
  echo "export's CPU per thread, run / drawing / check / rest: $threads s"
  echo "export's context switches per thread (voluntary/involuntary): $(tail -1 "$log/export.switches") (last run)"
  if [ -n "$pair" ]; then
    echo "two floors at once $pair s wall against $fw s alone: $(ratio "$(awk -v f="$fw" 'BEGIN { print 2 * f }')" "$pair") of the floor's work per floor's wall (2.00: two real cores)"
  fi
  echo
  summary+=("| $(sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$units") | $pages | $(ratio "$ew" 1) s | $(ratio "$fw" 1) s | $(ratio "$ew" "$fw") | $(ratio "$ec" 1) s | $(ratio "$fc" 1) s | $(ratio "$ec" "$fc") | $(cut -d' ' -f2 <<<"$first") MB | $ep MB | $fp MB | $threads | ${pair:--} | $load_before → $load_after |")
done

if [ ${#sizes[@]} -gt 1 ]; then
  echo "| units | pages | export wall | floor wall | ratio (wall) | export CPU | floor CPU | CPU ratio | first run peak | export peak | floor peak | CPU run / drawing / check / rest (s) | two floors at once | load |"
  echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
  printf '%s\n' "${summary[@]}"
fi
