/*
 * Carries out operations on whole tables by combining schema calls on a Database with plain SQL
 * over its connection. Names are reduced by Database::tableNameOf, and an existing table is
 * usually looked up with storedName, which throws when there is none. Before a table is dropped or
 * emptied, requireNotInUse asks the lock manager about other users. Records travel through
 * copyRows, which renameTable, copyTable and batchMoveAppend call inside a WriteScope, so an
 * exception leaves before the commit. The last two functions work on a database as a file: one
 * writes a copy through a session of its own, the other checks a file with sqlite3 directly.
 */
#include "platform/db/tableops.h"

#include "platform/db/backend.h"
#include "platform/db/errors.h"
#include "platform/db/locks.h"
#include "platform/db/db.h"
#include "platform/db/values.h"
#include "platform/db/aliases.h"

#include <QFile>
#include <QRegularExpression>

#include <sqlite3.h>

namespace db {

namespace {

// Refuses while another user has the table open (or open exclusively): the
// same check as an exclusive open, taken for the moment of the operation.
void requireNotInUse(Database &db, const QString &table)
{
    // Without a lock manager there is no registry of open tables to ask, and the operation simply
    // goes ahead.
    LockManager *locks = db.lockManager();
    if (!locks)
        return;
    // Only the address of this local matters: it identifies the momentary opener, so both calls
    // must pass the same one.
    const int token = 0;
    locks->tableOpened(db, Database::tableNameOf(table), true, &token);
    locks->tableClosed(db, Database::tableNameOf(table), &token);
}

// Looks only at the datasets of this Database object; a closed table does not count, even with its
// exclusive flag set.
bool holdsExclusively(Database &db, const QString &name)
{
    const QString want = Database::tableNameOf(name);
    for (Dataset *d : db.datasets()) {
        const auto *t = qobject_cast<Table *>(d);
        if (t && t->active() && t->exclusive() &&
            Database::tableNameOf(t->tableName()).compare(want, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Turns a name as the caller typed it into the spelling in the database: "ART.DB" finds "art".
QString storedName(Database &db, const QString &name)
{
    const QString want = Database::tableNameOf(name);
    for (const QString &t : db.tableNames())
        if (t.compare(want, Qt::CaseInsensitive) == 0)
            return t;
    throw DbError(ErrorKind::TableNotFound, QStringLiteral("Table does not exist: ") + want, want);
}

// Keeps the order of `fields`; copyRows relies on it to pair result columns and bound values by
// position.
QString columnList(backend::Connection &c, const QList<FieldDef> &fields)
{
    QStringList cols;
    for (const FieldDef &f : fields)
        cols << c.quoteIdentifier(f.name);
    return cols.join(QStringLiteral(", "));
}

// Copies every record of `source` (fields srcFields) into `target` (fields
// dstFields, same count and order), converting when the types differ.
int copyRows(Database &from, const QString &source, const QList<FieldDef> &srcFields, Database &to,
             const QString &target, const QList<FieldDef> &dstFields)
{
    backend::Connection &in = from.connection();
    backend::Connection &out = to.connection();
    // Read in row id order, so the records are inserted in the order in which the source holds
    // them.
    auto sel = in.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                              .arg(columnList(in, srcFields), in.quoteIdentifier(source), in.rowIdColumn()));
    QStringList marks;
    for (int i = 0; i < dstFields.size(); ++i)
        marks << QStringLiteral("?");
    auto ins = out.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(out.quoteIdentifier(target), columnList(out, dstFields),
                                    marks.join(QStringLiteral(", "))));
    // Decided once per field: a value of the same type goes over as stored, unless a text field
    // gets shorter. String 30 to String 20 is checked per value, String 20 to String 30 is not.
    QVector<bool> convert(srcFields.size());
    for (int i = 0; i < srcFields.size(); ++i)
        convert[i] = srcFields[i].type != dstFields[i].type ||
                     (dstFields[i].type == FieldType::String && dstFields[i].size < srcFields[i].size);
    int n = 0;
    while (sel->step()) {
        for (int i = 0; i < srcFields.size(); ++i) {
            QVariant v = sel->column(i);
            if (convert[i]) {
                const FieldDef &d = dstFields[i];
                // A value that does not fit is refused, never cut: the copy
                // exists to keep the data.
                try {
                    // Size 0 keeps coerce from cutting the text, so the length test below sees all
                    // of it: "abcdef" for a field of 4 arrives with 6 characters and is refused.
                    const QVariant full = values::coerce(d.type, 0, values::fromStorage(srcFields[i].type, v));
                    if (d.type == FieldType::String && d.size > 0 && full.toString().size() > d.size)
                        throw DbError(ErrorKind::InvalidValue, QStringLiteral("'%1' does not fit in %2 characters")
                                                                   .arg(full.toString())
                                                                   .arg(d.size));
                    v = values::toStorage(d.type, full);
                } catch (const DbError &e) {
                    // n counts the records already copied, so n + 1 is the failing one, counted
                    // from 1.
                    throw DbError(ErrorKind::InvalidValue,
                                  QStringLiteral("Field '%1' of record %2: %3").arg(d.name).arg(n + 1).arg(e.message()),
                                  d.name);
                }
            }
            // Parameters count from 1, result columns from 0.
            ins->bind(i + 1, v);
        }
        ins->step();
        ins->reset();
        ++n;
    }
    return n;
}

} // namespace

// Splits "Kode; Datum" into Kode and Datum: empty parts are dropped and blanks around a name are
// trimmed. Nothing is created in a database here.
TableDef workTableDef(const QString &name, const QList<FieldDef> &fields, const QString &primaryFields,
                      const QList<IndexDef> &indexes)
{
    TableDef def;
    def.name = Database::tableNameOf(name);
    def.fields = fields;
    def.primaryKey = primaryFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString &k : def.primaryKey)
        k = k.trimmed();
    def.indexes = indexes;
    return def;
}

void recreateTable(Database &db, const TableDef &def)
{
    const QString name = Database::tableNameOf(def.name);
    // The scope opens before the drop, so that drop and create stand or fall together; without the
    // commit at the end the old table stays.
    WriteScope w(db);
    if (db.tableExists(name)) {
        requireNotInUse(db, name);
        db.dropTable(name);
    }
    db.createTable(def);
    w.commit();
}

void deleteTable(Database &db, const QString &name)
{
    // Resolved first, so that a missing table is reported as such before the lock manager is
    // asked.
    const QString stored = storedName(db, name);
    requireNotInUse(db, stored);
    db.dropTable(stored);
}

void emptyTable(Database &db, const QString &name)
{
    // A table this database holds open exclusively is open to nobody else:
    // it exists, and the registry need not be asked (a work table emptied
    // and filled again and again costs one DELETE).
    const bool held = holdsExclusively(db, name);
    const QString stored = held ? Database::tableNameOf(name) : storedName(db, name);
    if (!held)
        requireNotInUse(db, stored);
    WriteScope w(db);
    backend::Connection &c = db.connection();
    c.exec(QStringLiteral("DELETE FROM %1").arg(c.quoteIdentifier(stored)));
    w.commit();
}

// Copies the records twice, by way of a temporary table: "art" to "Art__rename" to "Art". A rename
// that changes only the case needs this, because the old and the new name cannot exist side by
// side.
void renameTable(Database &db, const QString &from, const QString &to)
{
    const QString stored = storedName(db, from);
    const QString target = Database::tableNameOf(to);
    if (db.tableExists(target) && stored.compare(target, Qt::CaseInsensitive) != 0)
        throw DbError(ErrorKind::General, QStringLiteral("Table already exists: ") + target);
    requireNotInUse(db, stored);
    // A new table under the new name, so that its indexes carry it too.
    TableDef def = db.tableDef(stored);
    WriteScope w(db);
    // Exactly the same spelling: there is nothing to copy, but a missing table or one in use has
    // already been reported.
    if (stored == target) {
        w.commit();
        return;
    }
    const QString temp = target + QStringLiteral("__rename");
    def.name = temp;
    db.createTable(def);
    copyRows(db, stored, def.fields, db, temp, def.fields);
    // The old table goes only after its records are in the temporary one, and before the target is
    // created, whose name may differ from it in case alone.
    db.dropTable(stored);
    def.name = target;
    db.createTable(def);
    copyRows(db, temp, def.fields, db, target, def.fields);
    db.dropTable(temp);
    w.commit();
}

void copyTable(Database &from, const QString &name, Database &to, const QString &toName)
{
    const QString source = storedName(from, name);
    const QString target = toName.isEmpty() ? source : Database::tableNameOf(toName);
    // Copying a table onto itself must stop here: the drop below would remove the source before it
    // is read.
    if (&from == &to && source.compare(target, Qt::CaseInsensitive) == 0)
        return;
    TableDef def = from.tableDef(source);
    def.name = target;
    WriteScope w(to);
    if (to.tableExists(target)) {
        requireNotInUse(to, target);
        to.dropTable(target);
    }
    to.createTable(def);
    copyRows(from, source, def.fields, to, target, def.fields);
    w.commit();
}

int batchMoveAppend(Database &from, const QString &source, Database &to, const QString &destination)
{
    const QString src = storedName(from, source);
    const QString dst = storedName(to, destination);
    const TableDef srcDef = from.tableDef(src);
    const TableDef dstDef = to.tableDef(dst);
    // Built in the order of the source fields, so that position i means the same field on both
    // sides of copyRows. Destination fields without a namesake in the source are left out of the
    // INSERT.
    QList<FieldDef> dstFields;
    for (const FieldDef &f : srcDef.fields) {
        const FieldDef *d = dstDef.field(f.name);
        if (!d)
            throw DbError(ErrorKind::FieldNotFound,
                          QStringLiteral("Field '%1' not found in table %2").arg(f.name, dst));
        dstFields << *d;
    }
    // All fields have been matched by now, so a missing one is reported before anything is
    // written.
    WriteScope w(to);
    const int n = copyRows(from, src, srcDef.fields, to, dst, dstFields);
    w.commit();
    return n;
}

QStringList tableNames(Database &db, const QString &mask)
{
    const QString m = mask.trimmed().isEmpty() ? QStringLiteral("*") : mask.trimmed();
    const bool withExtension = m.contains(QLatin1Char('.'));
    QString pattern;
    // Translates the mask into a regular expression; other characters are escaped, so the dot in
    // "*.Db" matches only a dot. With that mask "art" is compared as "art.db" and matches; the
    // mask "art*" is compared with the bare name.
    for (const QChar ch : m)
        pattern += ch == QLatin1Char('*') ? QStringLiteral(".*")
                   : ch == QLatin1Char('?') ? QStringLiteral(".")
                                            : QRegularExpression::escape(QString(ch));
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString &t : db.tableNames())
        if (re.match(withExtension ? t + QStringLiteral(".db") : t).hasMatch())
            out << t;
    out.sort(Qt::CaseInsensitive);
    return out;
}

void snapshotFolderDatabase(const QString &folder, const QString &targetFile)
{
    // A private session with its aliases in memory, so the snapshot uses a connection of its own,
    // apart from any transaction a caller has open. VACUUM cannot run inside one.
    Session session(std::make_unique<MemoryAliasConfig>());
    Database source(&session, QStringLiteral("Snapshot"));
    source.setPath(folder);
    source.open();
    // SQLite refuses VACUUM INTO when the target file exists and is not empty.
    auto st = source.connection().prepare(QStringLiteral("VACUUM INTO ?"));
    st->bind(1, targetFile);
    st->step();
}

QString databaseFileFault(const QString &file)
{
    sqlite3 *h = nullptr;
    const QByteArray name = QFile::encodeName(file);
    QString fault;
    // Read only and without the create flag, so a missing file is an error instead of a new, empty
    // database.
    if (sqlite3_open_v2(name.constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite normally hands out a handle even when opening fails, and the message is read from
        // it; it is null only when no memory could be had for it.
        fault = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("out of memory");
    } else {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK) {
            fault = QString::fromUtf8(sqlite3_errmsg(h));
        } else {
            // One step is enough: a whole database gives the single row "ok", otherwise the first
            // row holds the first complaint.
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
                const QString first = t ? QString::fromUtf8(t) : QString();
                if (first != QLatin1String("ok"))
                    fault = first;
            } else {
                fault = QString::fromUtf8(sqlite3_errmsg(h));
            }
        }
        // The statement must go before the connection, which sqlite3_close would otherwise refuse
        // to close. Both calls accept null.
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return fault;
}

} // namespace db
