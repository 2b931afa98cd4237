# Sourced by scripts/test.sh: start_test_server starts a throw-away
# PostgreSQL 15 server for the test run and exports FACT_TEST_PG, the libpq
# connection string of its database (collation and ctype "C"). The server
# listens on a Unix socket in a temporary folder only (no TCP) and runs as
# an unprivileged user: PostgreSQL refuses to run as root, which CI is, so
# root runs it as the package's user "postgres". It is stopped and its
# folder removed when the script ends, also when a test fails or the run is
# interrupted. Without PostgreSQL the tests run without it (the PostgreSQL
# cases skip).

FACT_PG_BIN=${FACT_PG_BIN:-/usr/lib/postgresql/15/bin}

stop_test_server() {
  if [ -n "$FACT_PG_DIR" ] && [ -d "$FACT_PG_DIR" ]; then
    if [ -f "$FACT_PG_DIR/data/postmaster.pid" ]; then
      (cd "$FACT_PG_DIR" && $FACT_PG_AS "$FACT_PG_BIN/pg_ctl" -D "$FACT_PG_DIR/data" -m immediate -w stop >/dev/null 2>&1) || true
    fi
    rm -rf "$FACT_PG_DIR"
  fi
  FACT_PG_DIR=""
}

start_test_server() {
  if [ ! -x "$FACT_PG_BIN/initdb" ]; then
    echo "testserver: no PostgreSQL in $FACT_PG_BIN; the PostgreSQL cases will be skipped" >&2
    return 0
  fi
  FACT_PG_AS=""
  if [ "$(id -u)" -eq 0 ]; then
    if ! id postgres >/dev/null 2>&1; then
      echo "testserver: running as root without a user 'postgres'; the PostgreSQL cases will be skipped" >&2
      return 0
    fi
    FACT_PG_AS="runuser -u postgres --"
  fi
  FACT_PG_DIR=$(mktemp -d "${TMPDIR:-/tmp}/fact-pg.XXXXXX")
  trap stop_test_server EXIT
  trap 'exit 130' INT TERM HUP
  [ -z "$FACT_PG_AS" ] || chown postgres: "$FACT_PG_DIR"
  # The server's user may not enter the caller's folder: work from its own.
  fact_pg_back=$(pwd)
  cd "$FACT_PG_DIR"
  $FACT_PG_AS "$FACT_PG_BIN/initdb" -D "$FACT_PG_DIR/data" -A trust -U fact --locale=C -E UTF8 -N \
    >"$FACT_PG_DIR/initdb.log" 2>&1 || { cat "$FACT_PG_DIR/initdb.log" >&2; exit 1; }
  $FACT_PG_AS "$FACT_PG_BIN/pg_ctl" -D "$FACT_PG_DIR/data" -l "$FACT_PG_DIR/server.log" -w \
    -o "-k $FACT_PG_DIR -c listen_addresses= -c fsync=off -c max_connections=200" start >/dev/null ||
    { cat "$FACT_PG_DIR/server.log" >&2; exit 1; }
  cd "$fact_pg_back"
  FACT_TEST_PG="host=$FACT_PG_DIR user=fact dbname=postgres"
  export FACT_TEST_PG
  echo "testserver: PostgreSQL for the tests at $FACT_PG_DIR"
}
