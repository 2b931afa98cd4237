#pragma once
// bench_db's lines on a PostgreSQL server, run instead of the others when
// BENCH_PG gives a libpq connection string.

#include <QString>

int runServerBench(const QString &conninfo);
