#!/bin/sh
# Installs what is missing, builds and runs every test.
# The engine's tests also run on a PostgreSQL server: one throw-away server
# for the run (scripts/testserver.sh), reached through FACT_TEST_PG.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh
sh scripts/build.sh
. scripts/testserver.sh
start_test_server
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
