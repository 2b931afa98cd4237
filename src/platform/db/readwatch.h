#pragma once
// Whether a connection can tell, without a new read, that nobody else
// committed behind the read it holds (the SQLite backend's read watch on
// the WAL index). Off, every read that must be fresh begins anew. For
// diagnostics and tests.

namespace db::backend {

class Connection;

bool readWatchOn(const Connection &c);

} // namespace db::backend
