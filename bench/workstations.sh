#!/usr/bin/env bash
# bench/workstations.sh [UNITS]: four workstations exporting one client on a
# server at once (default 50000 units), each its own quarter of the objects
# into a folder of its own, and a fifth doing a trial run of all objects
# beside them.
#
# The client is generated as for bench/run.sh (kept in ZELSAP_BENCH_DIR,
# default /tmp/zelsap-bench/UNITS; a client of fewer than 400 units is made
# with fewer units per object, so that each workstation has an object of
# its own, in /tmp/zelsap-bench/UNITS-per-N) and copied onto the tests' private
# PostgreSQL server (tests/support/pg_server.sh), which is removed at the
# end. Measured: one run over all objects, each quarter alone, then the four
# quarters and the trial run started together. Printed: the wall time of
# each, the slowest quarter alone against the four quarters together (the
# goal: at most 1.5; the trial run goes over all objects and is reported
# apart), the server's CPU, and whether the four files together hold the
# records of the run over all objects, line for line in the same order.
# Any run ending with an error stops the script with its message.
set -euo pipefail

units=${1:-50000}
case "$units" in
  ''|*[!0-9]*) echo "Aufruf: bench/workstations.sh [EINHEITEN]" >&2; exit 2 ;;
esac
if [ "$units" -lt 4 ]; then
  echo "bench/workstations.sh: vier Arbeitsplätze brauchen mindestens 4 Einheiten" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZELSAP_BENCH_BUILD:-$root/build-bench}
# shellcheck source=bench/generated_client.sh
source "$root/bench/generated_client.sh"
# The generator numbers its objects from 100, 100 units each unless told
# otherwise; four workstations need four objects at least.
per_object=100
[ "$units" -ge 400 ] || per_object=$((units / 4))
if [ "$per_object" = 100 ]; then
  dir=${ZELSAP_BENCH_DIR:-/tmp/zelsap-bench/$units}
else
  dir=${ZELSAP_BENCH_DIR:-/tmp/zelsap-bench/$units-per-$per_object}
fi
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

if [ ! -f "$build/CMakeCache.txt" ]; then
  (cd "$root" && cmake --preset bench -B "$build" >/dev/null)
fi
cmake --build "$build" -j2 --target zelsap zelsap_bench_gen >/dev/null
zelsap=${ZELSAP_BENCH_ZELSAP:-$build/zelsap}
db=$dir/mandant.db
generated_client "$dir" "$units" "$per_object"

server=$(mktemp -d /tmp/zelsap-bench-pg-XXXXXX)
work=$(mktemp -d /tmp/zelsap-bench-ws-XXXXXX)
stop_server() {
  "$root/tests/support/pg_server.sh" stop "$server" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap stop_server EXIT
client_on_private_server "$work" "bench/workstations.sh"

# Each quarter a run of whole objects, none empty: rounding every quarter up
# left the last one without objects (2 objects: 100-100, 101-101, 102-101).
objects=$(((units + per_object - 1) / per_object))
ranges=()
for ((q = 0; q < 4; q++)); do
  ranges+=("$((100 + q * objects / 4))-$((100 + (q + 1) * objects / 4 - 1))")
done

ticks=$(getconf CLK_TCK)
server_cpu() {
  local master
  master=$(head -1 "$server/data/postmaster.pid")
  { cat /proc/[0-9]*/stat 2>/dev/null || true; } |
    awk -v m="$master" -v t="$ticks" '
      $1 == m { s += $14 + $15 + $16 + $17 }
      $4 == m { s += $14 + $15 }
      END { printf "%.2f\n", s / t }'
}

# export NAME WORKSTATION [ARGS...]: one export into $work/NAME; its wall
# seconds into $work/NAME.wall. A run that fails ends the script.
export_run() {
  local name=$1 platz=$2
  shift 2
  rm -rf "${work:?}/$name"
  mkdir -p "$work/$name/transfer"
  local start end status=0
  start=$(date +%s.%N)
  "$zelsap" export --db "$url" --workstation "$platz" --output-dir "$work/$name" --quiet "$@" \
    >"$work/$name.out" 2>"$work/$name.err" || status=$?
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f\n", b - a }' >"$work/$name.wall"
  if [ "$status" -ne 0 ]; then
    echo "bench/workstations.sh: $name ended with status $status:" >&2
    tail -5 "$work/$name.err" >&2
    return 1
  fi
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
export_run alle 1
for q in 0 1 2 3; do
  export_run "allein$q" $((q + 1)) --objects "${ranges[$q]}"
done

cpu_before=$(server_cpu)
start=$(date +%s.%N)
pids=()
for q in 0 1 2 3; do
  export_run "zusammen$q" $((q + 1)) --objects "${ranges[$q]}" &
  pids+=($!)
done
export_run probe 5 --dry-run &
pids+=($!)
failed=0
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
end=$(date +%s.%N)
cpu_after=$(server_cpu)
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
[ "$failed" = 0 ] || exit 1
if grep -il "deadlock\|serializ\|Verklemmung" "$work"/zusammen*.err "$work"/probe.err; then
  echo "bench/workstations.sh: a run above met a deadlock or a serialization failure" >&2
  exit 1
fi

together=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }')
# The four quarters started together: the last of them to end.
four=$(cat "$work"/zusammen?.wall | sort -n | tail -1)
slowest=$(cat "$work"/allein?.wall | sort -n | tail -1)
union=different
if cat "$work"/zusammen{0,1,2,3}/transfer/wsasap.txt | cmp -s - "$work/alle/transfer/wsasap.txt"; then
  union=identical
fi
records=$(awk -F': ' '/^Sätze:/ { print $2 }' "$work/alle.out")

echo "units $units in $objects objects, records $records, quarters ${ranges[*]}, $(nproc) cores"
echo "load average before $load_before, after $load_after"
echo "all objects alone: $(cat "$work/alle.wall") s wall"
echo "each quarter alone: $(cat "$work"/allein?.wall | paste -sd' ') s wall"
echo "four quarters and a trial run together: $together s wall (quarters $(cat "$work"/zusammen?.wall | paste -sd' ') s, trial run $(cat "$work/probe.wall") s), server CPU $(awk -v a="$cpu_after" -v b="$cpu_before" 'BEGIN { printf "%.2f", a - b }') s"
echo "the four together / the slowest quarter alone: $four s / $slowest s = $(awk -v a="$four" -v b="$slowest" 'BEGIN { printf "%.2f", a / b }') (goal: at most 1.5)"
echo "the four files after each other against the run over all objects: $union"
[ "$union" = identical ]
