#!/usr/bin/env bash
# Runs the print queue test against a CUPS server of its own: cupsd with every folder
# in a private temporary directory, listening only on a private socket, and one
# cups-pdf queue. Where cupsd or cups-pdf cannot start, the test is skipped with the
# reason (CTest sees exit code 77).
#   tests/printing/cups_queue.sh TEST_EXECUTABLE
set -uo pipefail
exe=$1
skip() { echo "SKIP: $*"; exit 77; }

cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
[[ -x $cupsd ]] || skip "cupsd is not installed"
[[ -x /usr/lib/cups/backend/cups-pdf ]] || skip "cups-pdf is not installed"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[[ -r $ppd ]] || skip "the cups-pdf PPD is missing"
[[ $(id -u) -eq 0 ]] || skip "cups-pdf runs only from a cupsd started as root"

dir=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
mkdir -p "$dir"/{etc/ppd,spool,tmp,cache,state,log}
chmod 0755 "$dir" "$dir"/*
# The filters run as an unprivileged user and make their files here.
chmod 1777 "$dir/tmp"
sock=$dir/cups.sock
cat > "$dir/etc/cupsd.conf" <<CONF
Listen $sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat > "$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
CONF
"$cupsd" -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" &
pid=$!
for _ in $(seq 50); do
  [[ -S $sock ]] && break
  sleep 0.1
done
[[ -S $sock ]] || skip "the private cupsd did not start: $(tail -3 "$dir/log/error_log" 2>/dev/null)"
export CUPS_SERVER=$sock
lpadmin -p MivoraTestPDF -E -v cups-pdf:/ -P "$ppd" 2>"$dir/lpadmin.err" ||
  skip "the cups-pdf queue could not be made: $(cat "$dir/lpadmin.err")"
cupsenable MivoraTestPDF 2>/dev/null
cupsaccept MivoraTestPDF 2>/dev/null

# cups-pdf writes into the job owner's home, as its configuration says.
out=$(awk '$1 == "Out" {print $2}' /etc/cups/cups-pdf.conf 2>/dev/null | tail -1)
home=$(getent passwd "$(id -un)" | cut -d: -f6)
out=${out:-'/var/spool/cups-pdf/${USER}'}
out=${out//'${HOME}'/$home}
out=${out//'${USER}'/$(id -un)}
MIVORA_CUPS_QUEUE=MivoraTestPDF MIVORA_CUPS_OUT=$out MIVORA_TEST_CLASS=TestCupsQueue "$exe"
rc=$?
if [[ $rc -ne 0 ]]; then
  echo "--- cupsd error log"; tail -20 "$dir/log/error_log" 2>/dev/null
fi
exit $rc
