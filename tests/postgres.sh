#!/usr/bin/env bash
# A throwaway PostgreSQL server for the board's tests, in a folder of its own, on 127.0.0.1
# with a port of its own, trusting local connections (nothing else can reach it).
#   tests/postgres.sh start [DIR]   creates and starts it; prints its libpq URL, for
#                                   PEKORIN_TEST_POSTGRES (a role that may CREATE DATABASE)
#   tests/postgres.sh stop [DIR]    stops it and removes DIR
# DIR defaults to /tmp/pekorin-postgres-$UID. PostgreSQL refuses to run as root: as root the
# server runs as the postgres account Debian's package makes (DIR is handed to it).
set -euo pipefail

action=${1:-}
dir=${2:-/tmp/pekorin-postgres-$(id -u)}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "postgres.sh: no PostgreSQL server found (Debian: apt-get install postgresql)" >&2
  exit 1
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

port_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

case $action in
  start)
    if [ -f "$dir/port" ] && as_owner "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
      echo "postgresql://pekorin@127.0.0.1:$(cat "$dir/port")/postgres"
      exit 0
    fi
    rm -rf "$dir"
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres "$dir"
    as_owner "$bin/initdb" -D "$dir/data" -U pekorin --auth=trust -E UTF8 --locale=C.UTF-8 \
      >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    # A port below the system's range for outgoing connections (32768 up), which a busy
    # machine's clients may hold at any moment; another process can still take the port
    # between the look and the bind, so a failed start tries another one.
    port=""
    for _ in $(seq 1 20); do
      candidate=$((15000 + RANDOM % 17000))
      port_free "$candidate" || continue
      # Only 127.0.0.1, and the socket in the folder itself rather than the system's.
      if as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
           -o "-c listen_addresses=127.0.0.1 -p $candidate -k $dir -c fsync=on" start >/dev/null; then
        port=$candidate
        break
      fi
    done
    [ -n "$port" ] || { cat "$dir/server.log" >&2; echo "postgres.sh: the server did not start" >&2; exit 1; }
    echo "$port" | as_owner tee "$dir/port" >/dev/null
    echo "postgresql://pekorin@127.0.0.1:$port/postgres"
    ;;
  stop)
    if [ -d "$dir/data" ]; then
      as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
  *)
    echo "usage: tests/postgres.sh start|stop [DIR]" >&2
    exit 2
    ;;
esac
