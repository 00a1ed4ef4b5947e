#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests, in a folder of its own:
#   scripts/pg-cluster.sh start DIR   makes DIR, initdb into it and starts the server
#   scripts/pg-cluster.sh stop DIR    stops the server and removes DIR
#   scripts/pg-cluster.sh crash DIR   stops the server at once, as a power cut would (the tests
#                                     of a server dying under a save), and keeps DIR
#   scripts/pg-cluster.sh resume DIR  starts the server of DIR again
# The server listens on a Unix socket in DIR only (no TCP), and trusts that socket's connections:
# the folder is readable by its owner alone. It runs as an unprivileged user, since the server
# refuses to run as root (CI runs as root): "nobody" then, the caller otherwise. The login is the
# superuser "zud"; the tests make and drop their own databases.
set -euo pipefail
action=${1:-}
dir=${2:-}
if [[ -z "$action" || -z "$dir" ]]; then
  echo "usage: $0 start|stop|crash|resume DIR" >&2
  exit 2
fi
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [[ -z "$bin" ]]; then
  echo "pg-cluster: PostgreSQL is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
as_owner() {
  if ((EUID == 0)); then runuser -u nobody -- "$@"; else "$@"; fi
}
run_server() {
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -s \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off -c max_connections=200" start
}

case "$action" in
start)
  mkdir -p "$dir"
  ((EUID == 0)) && chown nobody:nogroup "$dir"
  chmod 700 "$dir"
  as_owner "$bin/initdb" -D "$dir/data" -U zud -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log"
  run_server
  ;;
crash)
  as_owner "$bin/pg_ctl" -D "$dir/data" -w -s -m immediate stop
  ;;
resume)
  run_server
  ;;
stop)
  if [[ -f "$dir/data/postmaster.pid" ]]; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -w -s -m fast stop || true
  fi
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start|stop|crash|resume DIR" >&2
  exit 2
  ;;
esac
