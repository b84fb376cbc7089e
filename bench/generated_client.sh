# Sourced by the benchmark scripts (needs $build): makes the generated
# client of $2 units at $1/mandant.db unless one made by the same generator
# is already there, since generating a large client takes minutes. $3, when
# given, is the number of units per object (the generator's default: 100).
generated_client() {
  local dir=$1 units=$2 per_object=${3:-}
  if [ ! -f "$dir/mandant.db" ] || [ "$build/zelsap_bench_gen" -nt "$dir/mandant.db" ]; then
    rm -rf "$dir"
    mkdir -p "$dir"
    echo "Generating a client of $units units in $dir ..." >&2
    "$build/zelsap_bench_gen" "$dir/mandant.db" --units "$units" ${per_object:+--per-object "$per_object"} >/dev/null
  fi
}

# Starts a private PostgreSQL server in the caller's folder $server (whose
# EXIT trap stops it) and copies the client $db onto it; sets $url. The
# copy's messages go to $1/copy, their end shown when it fails; $2 names
# the script in the message of a server that does not start.
client_on_private_server() {
  local scratch=$1 script=$2 port
  port=$("$root/tests/support/pg_server.sh" start "$server") || {
    echo "$script: $port" >&2
    exit 1
  }
  export PGPASSWORD=${ZELSAP_TEST_PG_PASSWORD:-zelsap-test}
  psql -q -h "$server" -p "$port" -U zelsap -d postgres -c "CREATE DATABASE bench" >/dev/null
  url="postgresql://zelsap@127.0.0.1:$port/bench"
  "$zelsap" copy-db "$db" "$url" >/dev/null 2>"$scratch/copy" || {
    tail -5 "$scratch/copy" >&2
    exit 1
  }
}
