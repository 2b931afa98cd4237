#pragma once
// bench_db's lines on the program's own table definitions (realtables.cpp).

#include <QString>

#include <functional>

// Fills its tables in folders below base and prints a line per operation;
// runs(name) says whether an operation is wanted (BENCH_ONLY).
void runRealTables(const QString &base, const std::function<bool(const char *)> &runs);
