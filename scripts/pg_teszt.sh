#!/usr/bin/env bash
# The private PostgreSQL server of a test run: a cluster in a temporary
# folder, reached only through a Unix socket in that folder (no TCP).
#   pg_teszt.sh start <state file>   starts it; the file gets the socket
#                                    folder and the user name
#   pg_teszt.sh stop <state file>    stops it and removes the folder
#   pg_teszt.sh halt <state file>    stops it at once, as a crash would,
#                                    keeping the folder
#   pg_teszt.sh resume <state file>  starts a halted server again
# Run as root, the server runs as the user postgres.
set -euo pipefail
cmd=${1:?start vagy stop}
allapot=${2:?állapotfájl}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
if [ -z "$bin" ]; then
  echo "Nincs PostgreSQL szerver telepítve (scripts/deps.sh)." >&2
  exit 1
fi
futtat=()
if [ "$(id -u)" -eq 0 ]; then futtat=(runuser -u postgres --); fi

leall() {
  [ -f "$allapot" ] || return 0
  local dir
  dir=$(sed -n 1p "$allapot")
  if [ -n "$dir" ] && [ -d "$dir/data" ]; then
    "${futtat[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  [ -n "$dir" ] && rm -rf "$dir"
  rm -f "$allapot"
}

# A server whose crash a test makes (PG_TESZT_OSSZEOMLIK=1 at start) keeps
# every commit it has answered, as a shop's server does; the others trade
# that for speed.
indit() {
  local dir=$1 rogzites=off
  [ -f "$dir/osszeomlik" ] && rogzites=on
  "${futtat[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-k $dir -c listen_addresses='' -c fsync=off -c synchronous_commit=$rogzites -c full_page_writes=off -c max_connections=300" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
}

case $cmd in
start)
  leall
  dir=$(mktemp -d /tmp/kazetor-pg.XXXXXX)
  chmod 755 "$dir"
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$dir"
    user=postgres
  else
    user=$(id -un)
  fi
  "${futtat[@]}" "$bin/initdb" -D "$dir/data" -U "$user" --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }
  # One role must give a password, so the programs' password prompt can be
  # tested; every other local user is trusted.
  { echo "local all kazetor_jelszavas scram-sha-256"; cat "$dir/data/pg_hba.conf"; } >"$dir/pg_hba.conf.uj"
  "${futtat[@]}" cp "$dir/pg_hba.conf.uj" "$dir/data/pg_hba.conf"
  rm -f "$dir/pg_hba.conf.uj"
  [ "${PG_TESZT_OSSZEOMLIK:-}" = 1 ] && touch "$dir/osszeomlik"
  indit "$dir"
  mkdir -p "$(dirname "$allapot")"
  printf '%s\n%s\n' "$dir" "$user" >"$allapot"
  echo "PostgreSQL teszt szerver: $dir ($user)"
  ;;
stop)
  leall
  ;;
halt)
  dir=$(sed -n 1p "$allapot")
  "${futtat[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null
  ;;
resume)
  indit "$(sed -n 1p "$allapot")"
  ;;
*)
  echo "használat: $0 start|stop|halt|resume <állapotfájl>" >&2
  exit 2
  ;;
esac
