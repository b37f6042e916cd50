#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the test suite, reachable only through a Unix socket in its own folder.
#
#   scripts/pg-cluster.sh start DIR   creates DIR, starts a cluster in it, creates the database korva_test
#                                     and prints its connection URI on stdout
#   scripts/pg-cluster.sh stop DIR    stops the cluster and removes DIR (also when it never started)
#
# The server refuses to run as root, so under root (CI) the cluster belongs to the packaged `postgres` user.
# No TCP port is opened; the socket folder is the cluster owner's alone, so the local "trust" rule admits
# nobody else. Roles in the group korva_password must give their password (scram-sha-256).
set -euo pipefail

usage() { echo "usage: $0 start|stop DIR" >&2; exit 2; }
[ $# -eq 2 ] || usage
action=$1
dir=$2

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$bindir" ] || { echo "$0: PostgreSQL is not installed (scripts/install-deps.sh --postgres)" >&2; exit 1; }

if [ "$(id -u)" -eq 0 ]; then
  owner=postgres
  as_owner() { runuser -u "$owner" -- "$@"; }
else
  owner=$(id -un)
  as_owner() { "$@"; }
fi

case "$action" in
  start)
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    chmod 700 "$dir"
    [ "$owner" = "$(id -un)" ] || chown "$owner" "$dir"
    as_owner mkdir -m 700 "$dir/sock"
    as_owner "$bindir/initdb" -D "$dir/data" -U korva -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; exit 1; }
    # members of korva_password log on with their password, as on a site's server (the password tests)
    as_owner sed -i '0,/^local/s//local all +korva_password scram-sha-256\n&/' "$dir/data/pg_hba.conf"
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses='' -c unix_socket_directories='$dir/sock' -c fsync=on -c max_connections=40" \
      start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    as_owner "$bindir/createdb" -h "$dir/sock" -U korva korva_test
    as_owner "$bindir/psql" -q -h "$dir/sock" -U korva -d korva_test -c "CREATE ROLE korva_password NOLOGIN"
    echo "postgresql://korva@/korva_test?host=$dir/sock"
    ;;
  stop)
    if [ -d "$dir/data" ]; then
      as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
  *) usage ;;
esac
