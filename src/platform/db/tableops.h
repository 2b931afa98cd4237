#pragma once
// Operations on whole tables of a folder's database: create, delete, empty,
// rename, copy between folders, batch move, and listing by a mask.
//
//   db::recreateTable(zarn, db::workTableDef("TempTab.Db", fields, "Kode;Datum"));
//   db::copyTable(staging, "art.DB", company);           // overwrites company's art
//   db::batchMoveAppend(company, "art", staging, "art"); // all or nothing
//   db::tableNames(staging, "*.Db");
//
// Table names may be given file-style ("art.DB"); they match without
// regard to case. Every operation that writes runs in one transaction (or in
// the caller's, when one is open), so a failure changes nothing. Deleting,
// emptying, renaming or overwriting a table that another user has open
// fails with DbError(TableInUse), as does anything while another user has
// it open exclusively.

#include "platform/db/schema.h"

#include <QString>
#include <QStringList>

namespace db {

class Database;

// The name of the primary index of a work table.
inline constexpr const char *kWorkIndexName = "Werkindex";

// A work table: the fields, and the primary (unique) index "Werkindex" on
// the fields "A;B" in that order, plus any named secondary indexes.
TableDef workTableDef(const QString &name, const QList<FieldDef> &fields, const QString &primaryFields,
                      const QList<IndexDef> &indexes = {});

// Creates the table; an existing table of that name is replaced.
void recreateTable(Database &db, const TableDef &def);
// Throws "Table does not exist: <name>" when there is none.
void deleteTable(Database &db, const QString &name);
// Removes every record; the structure stays.
void emptyTable(Database &db, const QString &name);
// The target name must be free.
void renameTable(Database &db, const QString &from, const QString &to);

// Copies structure, indexes and records of a table of one database into
// another (or the same) database under toName (default: the same name),
// replacing a table of that name there.
void copyTable(Database &from, const QString &name, Database &to, const QString &toName = {});

// Appends every record of the source table to the destination table, each
// field to the destination field of the same name (types converted as the
// destination's). When a source field has no namesake in the destination,
// or any record fails (bad value, key violation), nothing is appended.
// Returns the number of records appended.
int batchMoveAppend(Database &from, const QString &source, Database &to, const QString &destination);

// The tables of the database whose name matches the mask ("*" any text, "?"
// one character), without regard to case. A mask with an extension
// ("*.Db") is matched against the file-style name "<table>.db". The names
// are returned as stored, in alphabetical order.
QStringList tableNames(Database &db, const QString &mask);

// Writes one consistent copy of a folder's database to `targetFile`, taken
// in one read while other processes may go on writing (no half-written
// copy). Throws DbError when the folder's database cannot be read or the
// copy cannot be written.
void snapshotFolderDatabase(const QString &folder, const QString &targetFile);

// Reads a database file through (read only, nothing else may be using it)
// and returns what is wrong with it: empty when the engine's integrity
// check finds it whole, else the engine's first complaint.
QString databaseFileFault(const QString &file);

} // namespace db
