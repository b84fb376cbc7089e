#!/usr/bin/env bash
# A private CUPS server for the printer tests: configuration, spool, logs and
# socket all in DIR; the system's CUPS configuration and printers are never
# used. Queues:
#   PDF   cups-pdf, the server's default printer; output lands in cups-pdf's
#         spool folder (/var/spool/cups-pdf/<user>/<title>-job_<id>.pdf)
#   Rand  cups-pdf with a driver whose A4 printable area keeps 12.7 mm from
#         every edge of the paper
#   Zu    refuses jobs (cupsreject)
#   Halt  stopped (cupsdisable): jobs wait
# Job numbers start at a random point so that the output of servers run side
# by side never shares a name.
#
#   cups_server.sh start DIR   prints the socket; exit 77 with the reason when
#                              no server can be started here
#   cups_server.sh stop DIR
set -euo pipefail

action=${1:?start or stop}
dir=${2:?directory}

stop() {
    if [ -f "$dir/cupsd.pid" ]; then
        pid=$(cat "$dir/cupsd.pid")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    fi
    rm -rf "$dir"
}

cannot() { echo "kein CUPS-Server für den Test: $*"; exit 77; }

if [ "$action" = stop ]; then
    stop
    exit 0
fi

[ "$(id -u)" = 0 ] || cannot "cupsd braucht root"
command -v cupsd >/dev/null || cannot "cupsd fehlt (Debian-Paket cups)"
command -v lpadmin >/dev/null || cannot "lpadmin fehlt (Debian-Paket cups-client)"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -x /usr/lib/cups/backend/cups-pdf ] && [ -f "$ppd" ] || cannot "cups-pdf fehlt (Debian-Paket printer-driver-cups-pdf)"
command -v pdftocairo >/dev/null || cannot "pdftocairo fehlt (Debian-Paket poppler-utils)"

rm -rf "$dir"
mkdir -p "$dir/conf/ppd" "$dir/spool" "$dir/cache" "$dir/state" "$dir/tmp" "$dir/log"
chmod 755 "$dir"
chmod 1777 "$dir/tmp"
sock="$dir/cups.sock"
cat > "$dir/conf/cupsd.conf" <<CONF
Listen $sock
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat > "$dir/conf/cups-files.conf" <<CONF
ServerRoot $dir/conf
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
User lp
Group lp
SystemGroup root
FileDevice Yes
CONF
printf 'NextJobId %d\n' $(( (RANDOM << 15 | RANDOM) % 900000000 + 100000 )) > "$dir/cache/job.cache"

setsid cupsd -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" \
    </dev/null >"$dir/log/cupsd.out" 2>&1 &
echo $! > "$dir/cupsd.pid"

export CUPS_SERVER="$sock"
for _ in $(seq 300); do
    [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ] && break
    sleep 0.1
done
if [ "$(lpstat -r 2>/dev/null)" != "scheduler is running" ]; then
    reason=$(cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null | tail -3 | tr '\n' ' ')
    stop
    cannot "cupsd startet nicht: $reason"
fi

# The margin driver: cups-pdf's own, with 12.7 mm (36 pt) kept free on A4.
sed -e 's/^\*HWMargins:.*/*HWMargins: 36 36 36 36/' \
    -e 's|^\*ImageableArea A4/A4: .*|*ImageableArea A4/A4: "36 36 559 806"|' "$ppd" > "$dir/rand.ppd"

{
    # pdftocairo keeps the text of the PDF readable through PostScript.
    lpadmin -p PDF -E -v cups-pdf:/zelsap-test -P "$ppd" -o pdftops-renderer-default=pdftocairo
    lpadmin -p Rand -E -v cups-pdf:/zelsap-test -P "$dir/rand.ppd" -o pdftops-renderer-default=pdftocairo
    lpadmin -p Zu -E -v file:///dev/null
    cupsreject Zu
    lpadmin -p Halt -E -v file:///dev/null
    cupsdisable Halt
    lpadmin -d PDF
} >"$dir/log/lpadmin.out" 2>&1 || { reason=$(tail -3 "$dir/log/lpadmin.out" | tr '\n' ' '); stop; cannot "Drucker nicht eingerichtet: $reason"; }
echo "$sock"
