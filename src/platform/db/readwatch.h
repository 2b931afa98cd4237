#pragma once
// Whether a connection can tell, without a new read, that nobody else
// committed behind the read it holds (the SQLite backend's read watch on
// the WAL index). Off, every read that must be fresh begins anew. For
// diagnostics and tests.

#include <QtGlobal>

namespace db::backend {

class Connection;

bool readWatchOn(const Connection &c);

// How many statements a server connection has sent to run (0 for
// SQLite's): a test counts the reads an operation made.
quint64 serverStatementsRun(const Connection &c);
// How many times a server connection waited for the server to run what it
// sent (0 for SQLite's): a test counts the round trips an operation costs.
quint64 serverRoundTrips(const Connection &c);

} // namespace db::backend
