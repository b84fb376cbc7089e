# Sourced by the benchmark scripts (needs $build): makes the generated
# client of $2 units at $1/mandant.db unless one made by the same generator
# is already there, since generating a large client takes minutes.
generated_client() {
  local dir=$1 units=$2
  if [ ! -f "$dir/mandant.db" ] || [ "$build/zelsap_bench_gen" -nt "$dir/mandant.db" ]; then
    rm -rf "$dir"
    mkdir -p "$dir"
    echo "Generating a client of $units units in $dir ..." >&2
    "$build/zelsap_bench_gen" "$dir/mandant.db" --units "$units" >/dev/null
  fi
}
