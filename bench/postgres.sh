# Sourced by bench/run.sh --postgres: the export of the generated client on
# the file engine and on a private PostgreSQL server, alternately. Uses
# run.sh's measure, median, log, zelsap, db, dir, units, runs and root.

server=$(mktemp -d /tmp/zelsap-bench-pg-XXXXXX)
stop_server() {
  "$root/tests/support/pg_server.sh" stop "$server" >/dev/null 2>&1 || true
  rm -rf "$log"
}
trap stop_server EXIT

client_on_private_server "$log" "bench/run.sh"
pgdir=$dir/postgres
rm -rf "$pgdir"
mkdir -p "$pgdir/transfer"

# CPU seconds of the server so far: the postmaster, the processes it runs
# now, and those it has reaped (the backends of ended connections). A
# process of the machine that ends while they are read fails cat, not the
# sum.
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

for ((i = 1; i <= runs; i++)); do
  measure file "$zelsap" export --db "$db"
  records=$(awk -F': ' '/^Sätze:/ { print $2 }' "$log/out")
  before=$(server_cpu)
  measure server "$zelsap" export --db "$url" --output-dir "$pgdir"
  after=$(server_cpu)
  awk -v a="$after" -v b="$before" 'BEGIN { printf "%.2f\n", a - b }' >>"$log/server_cpu"
  server_records=$(awk -F': ' '/^Sätze:/ { print $2 }' "$log/out")
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

if ! cmp -s "$dir/transfer/wsasap.txt" "$pgdir/transfer/wsasap.txt"; then
  echo "bench/run.sh: the SAP files of the two engines differ" >&2
  exit 1
fi

column_median() { cut -d' ' -f"$2" "$log/$1" | median; }
runs_of() { cut -d' ' -f1 "$log/$1" | paste -sd' '; }
server_median=$(median <"$log/server_cpu")

echo "units $units, records $records (server $server_records), $runs runs each, $(nproc) cores"
echo "load average before $load_before, after $load_after"
printf '%-7s %7.2f s wall  %7.2f s CPU                      %4d MB peak  (wall of each run: %s)\n' file \
  "$(column_median file 1)" "$(column_median file 3)" "$(column_median file 2)" "$(runs_of file)"
printf '%-7s %7.2f s wall  %7.2f s CPU + %5.2f s server CPU  %4d MB peak  (wall of each run: %s)\n' server \
  "$(column_median server 1)" "$(column_median server 3)" "$server_median" "$(column_median server 2)" \
  "$(runs_of server)"
awk -v e="$(column_median server 1)" -v f="$(column_median file 1)" \
    -v ec="$(column_median server 3)" -v sc="$server_median" -v fc="$(column_median file 3)" \
    'BEGIN { printf "ratio server/file %.2f (wall), %.2f (CPU, the server'"'"'s included)\n", e / f, (ec + sc) / fc }'
