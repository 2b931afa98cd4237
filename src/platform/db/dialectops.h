#pragma once
// An operator of Dialect::compare beyond the SQL ones: "IS" (equal, blank
// equal to blank) where a null result counts as false, as in a term of the
// AND of a WHERE that is never under NOT (seeks, ranges, master links), so
// that a backend may spell it as an index serves it.

#include "platform/db/backend.h"

namespace db::backend {

inline constexpr const char *kEqualTerm = "IS=";

// What the engine writes only for a server (postgres_backend.cpp), whose
// dialect is also this; serverDialect() is null for the embedded one.
class ServerDialect
{
public:
    virtual ~ServerDialect() = default;
    // What an INSERT ends with to give the new row's id as its one row
    // (column 0): asking for it afterwards would be a round trip of its own.
    virtual QString returningRowId() const = 0;
    // The most rows a walk's statement reads before the walk goes on after
    // its last row with a new one. A server sends a statement's whole
    // result at once, so a walk of millions would hold them all (SQLite
    // steps a statement as its rows are asked for: no limit).
    virtual int streamPageRows() const = 0;
};

inline const ServerDialect *serverDialect(const Dialect &d) { return dynamic_cast<const ServerDialect *>(&d); }

} // namespace db::backend
