#!/usr/bin/env bash
# A private PostgreSQL server for the tests: a cluster of its own in DIR, run
# as an unprivileged user (as root: nobody), listening on a socket in DIR and
# on a free loopback port; the system's clusters are never used.
#
# Role "zelsap" (superuser) with the password in ZELSAP_TEST_PG_PASSWORD
# (default "zelsap-test"): trusted on the socket, password on the port.
#
# With ZELSAP_TEST_PG_TLS=1 the port speaks TLS only: a CA of its own and a
# server certificate for "localhost" are made in DIR/tls (the CA's
# certificate is DIR/tls/ca.crt, its key is thrown away once it has
# signed), and a connection without TLS is refused before any password.
#
#   pg_server.sh start DIR   prints "PORT" on success; exit 77 with the reason
#                            when no server can be started here
#   pg_server.sh stop DIR
#
# For a whole test run (ctest fixture), the state in a file: "PORT DIR", or
# "skip REASON" when no server can be started (the tests then skip with it).
#   pg_server.sh fixture-start STATEFILE
#   pg_server.sh fixture-stop STATEFILE
set -euo pipefail

action=${1:?start or stop}
dir=${2:?directory}
password=${ZELSAP_TEST_PG_PASSWORD:-zelsap-test}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)

as_owner() {
    if [ "$(id -u)" = 0 ]; then
        runuser -u nobody -- "$@"
    else
        "$@"
    fi
}

stop() {
    if [ -n "$bindir" ] && [ -f "$dir/data/postmaster.pid" ]; then
        as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
}

cannot() { echo "kein PostgreSQL-Server für den Test: $*"; exit 77; }

if [ "$action" = stop ]; then
    stop
    exit 0
fi

if [ "$action" = fixture-start ]; then
    state=$dir
    rm -f "$state"
    serverdir=$(mktemp -d /tmp/zelsap-pg-XXXXXX)
    if out=$("$0" start "$serverdir" 2>&1); then
        echo "$out $serverdir" > "$state"
    else
        echo "skip $out" > "$state"
    fi
    cat "$state"
    exit 0
fi
if [ "$action" = fixture-stop ]; then
    state=$dir
    if [ -f "$state" ] && read -r port serverdir < "$state" && [ "$port" != skip ]; then
        "$0" stop "$serverdir"
    fi
    rm -f "$state"
    exit 0
fi

[ -n "$bindir" ] && [ -x "$bindir/initdb" ] || cannot "initdb fehlt (Debian-Paket postgresql)"
if [ "$(id -u)" = 0 ]; then
    command -v runuser >/dev/null || cannot "runuser fehlt"
fi

rm -rf "$dir"
mkdir -p "$dir"
chmod 755 "$dir"
[ "$(id -u)" = 0 ] && chown nobody "$dir"
printf '%s\n' "$password" > "$dir/pwfile"
[ "$(id -u)" = 0 ] && chown nobody "$dir/pwfile"
chmod 600 "$dir/pwfile"

if ! as_owner "$bindir/initdb" -D "$dir/data" -U zelsap --pwfile="$dir/pwfile" -E UTF8 --locale=C.UTF-8 \
        --auth-local=trust --auth-host=scram-sha-256 >"$dir/initdb.log" 2>&1; then
    reason=$(tail -3 "$dir/initdb.log" | tr '\n' ' ')
    stop
    cannot "initdb scheitert: $reason"
fi
rm -f "$dir/pwfile"

tls_options=
if [ "${ZELSAP_TEST_PG_TLS:-0}" = 1 ]; then
    command -v openssl >/dev/null || { stop; cannot "openssl fehlt"; }
    tls=$dir/tls
    mkdir -p "$tls"
    if ! {
        openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
            -subj "/CN=zelsap Test-CA" -keyout "$tls/ca.key" -out "$tls/ca.crt" &&
        openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
            -subj "/CN=localhost" -keyout "$tls/server.key" -out "$tls/server.csr" &&
        printf 'subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' > "$tls/server.ext" &&
        openssl x509 -req -in "$tls/server.csr" -CA "$tls/ca.crt" -CAkey "$tls/ca.key" -CAcreateserial \
            -days 2 -extfile "$tls/server.ext" -out "$tls/server.crt"
    } >"$dir/openssl.log" 2>&1; then
        reason=$(tail -3 "$dir/openssl.log" | tr '\n' ' ')
        stop
        cannot "Zertifikate nicht erzeugt: $reason"
    fi
    rm -f "$tls/ca.key" "$tls/server.csr" "$tls/ca.srl"
    chmod 600 "$tls/server.key"
    chmod 755 "$tls"
    [ "$(id -u)" = 0 ] && chown nobody "$tls/server.key"
    cat > "$dir/data/pg_hba.conf" <<'HBA'
local     all all              trust
hostssl   all all 127.0.0.1/32 scram-sha-256
hostnossl all all 0.0.0.0/0    reject
HBA
    [ "$(id -u)" = 0 ] && chown nobody "$dir/data/pg_hba.conf"
    tls_options="-c ssl=on -c ssl_cert_file=$tls/server.crt -c ssl_key_file=$tls/server.key"
fi

for _ in $(seq 20); do
    port=$(( RANDOM % 30000 + 20000 ))
    if as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
            -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$dir -c fsync=off -c full_page_writes=off -c lc_messages=C -c max_connections=60 $tls_options" \
            start >"$dir/pg_ctl.log" 2>&1; then
        echo "$port"
        exit 0
    fi
    grep -q "Address already in use\|could not bind" "$dir/server.log" 2>/dev/null || break
    : > "$dir/server.log"
done
reason=$(tail -3 "$dir/server.log" "$dir/pg_ctl.log" 2>/dev/null | tr '\n' ' ')
stop
cannot "postgres startet nicht: $reason"
