#pragma once
// The company rule on a database server: each company's tables live in a
// schema "c<number>" of the server database, made from the template's schema
// when the company is created and dropped with it (see core/start/mapnamen.h).
// The counterpart of bedrijfsmap.h's folders, with the same outcomes, so the
// company window words both alike.
//
// A new company is one transaction on the company list's connection: the
// schema, its tables with the template's rows, and the company's record. So
// a program that is killed or loses its connection half way leaves nothing:
// no schema without its record, no record without its schema.

#include "core/bedrijven/bedrijfsmap.h"

#include <QString>

#include <functional>

namespace db {
class Database;
}

namespace bedrijfsschema {

// Whether the server database of `lijst` (an open database on the server)
// has a schema of this name.
bool Bestaat(db::Database &lijst, const QString &schema);

// For the rest of the transaction of `d` (a database on the server), its
// tables are those of schema `schema`.
void StaOpSchema(db::Database &d, const QString &schema);

// Makes schema `schema` with every table of the template at `sjabloonPlaats`
// (its definitions, indexes and rows), `stap` once per table, and then lets
// `bewaar` save the company's record, all in one transaction of `lijst` (the
// open company list on the same server database). Whatever fails, nothing
// is left but what was there before; an exception of `bewaar` goes on after
// the rollback.
//   MapBestaat         a schema of that name exists (or came in the meantime)
//   GeenSjabloon       no template schema, or one without tables
//   KopieMislukt       the server refused (full disk, no rights, lost
//                      connection); `fout` gets the engine's message
bedrijfsmap::Aanmaak MaakBedrijfsSchema(db::Database &lijst, const QString &sjabloonPlaats, const QString &schema,
                                        const std::function<void()> &stap = {}, const std::function<void()> &bewaar = {},
                                        QString *fout = nullptr);

// The same making with another filling: `vul` makes the tables on the
// list's connection, which stands on the new schema meanwhile (a table made
// and written there, unqualified, is the company's), and throws db::DbError
// when it cannot (KopieMislukt, the message in `fout`).
bedrijfsmap::Aanmaak MaakBedrijfsSchemaMet(db::Database &lijst, const QString &schema,
                                           const std::function<void(db::Database &)> &vul,
                                           const std::function<void()> &bewaar = {}, QString *fout = nullptr);

// Inside the caller's transaction of `d` (a database on the server): drops
// schema `schema` with its tables, when there is one, and makes it anew,
// filled by `vul` as above. Nobody sees the schema changed before the
// commit; a rollback leaves the old one.
void VervangSchema(db::Database &d, const QString &schema, const std::function<void(db::Database &)> &vul);

// Drops the schema with its tables; false when it is still there afterwards
// (another PC's transaction held a table past the wait).
bool VerwijderBedrijfsSchema(db::Database &lijst, const QString &schema);

} // namespace bedrijfsschema
