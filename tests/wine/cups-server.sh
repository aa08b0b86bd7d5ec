# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the Wine print test: a private CUPS server as tests/support/UCupsServer.h makes
# one (its own configuration, spool and logs in a folder, a socket there only, queues with the
# generic PostScript driver whose jobs are held and their documents kept). Needs root.
#   cups_start FOLDER        starts cupsd and exports CUPS_SERVER; false when it cannot
#   cups_queue NAME [-d]     adds a queue (-d: the default one)
#   cups_jobs                the spooled documents, in job order
#   cups_stop                ends the server
cups_start() {
  cups_root=$1
  mkdir -p "$cups_root"/{etc,spool,tmp,cache,state,log,out}
  chmod 755 "$cups_root"
  chmod 1777 "$cups_root/tmp" "$cups_root/out"
  cat >"$cups_root/etc/cups-files.conf" <<CONF
ServerRoot $cups_root/etc
RequestRoot $cups_root/spool
TempDir $cups_root/tmp
CacheDir $cups_root/cache
StateDir $cups_root/state
AccessLog $cups_root/log/access_log
ErrorLog $cups_root/log/error_log
PageLog $cups_root/log/page_log
FileDevice Yes
SystemGroup root
User lp
Group lp
CONF
  cat >"$cups_root/etc/cupsd.conf" <<CONF
Listen $cups_root/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
PreserveJobFiles Yes
PreserveJobHistory Yes
MaxJobs 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF
  export CUPS_SERVER=$cups_root/cups.sock
  /usr/sbin/cupsd -f -c "$cups_root/etc/cupsd.conf" -s "$cups_root/etc/cups-files.conf" \
    >"$cups_root/log/cupsd.out" 2>&1 &
  cups_pid=$!
  for _ in $(seq 1 250); do
    [[ -S $CUPS_SERVER ]] && return 0
    kill -0 "$cups_pid" 2>/dev/null || return 1
    sleep 0.02
  done
  return 1
}

cups_queue() { # name [-d]
  local ppd=$cups_root/generic.ppd driver
  # The build's copy of the driver's PPD spares the server seconds of compiling it.
  [[ -s $ppd || ! -s ${STEMPO_GENERIC_PPD:-} ]] || cp "$STEMPO_GENERIC_PPD" "$ppd"
  if [[ -s $ppd ]]; then driver=(-P "$ppd"); else driver=(-m drv:///sample.drv/generic.ppd); fi
  lpadmin -p "$1" -E -v "file://$cups_root/out/$1.ps" -o job-hold-until-default=indefinite \
    "${driver[@]}" || return 1
  [[ -s $ppd ]] || cp "$cups_root/etc/ppd/$1.ppd" "$ppd"
  [[ ${2:-} != -d ]] || lpadmin -d "$1"
}

cups_jobs() { find "$cups_root/spool" -maxdepth 1 -name 'd*' -type f | LC_ALL=C sort; }

cups_stop() {
  [[ -n ${cups_pid:-} ]] || return 0
  kill "$cups_pid" 2>/dev/null
  wait "$cups_pid" 2>/dev/null
  cups_pid=""
}
