/*
 * Stores rows in an open table through prepared INSERT statements that give a value to each field
 * of the table. The constructor takes the field list and a template row of defaults; the setters
 * lay storage values over that template, and append() checks and sends the row, then puts the
 * touched places back. Which INSERT goes out depends on whether the transaction's writes are
 * batched and whether the appender knows the keys in the table. After keysKnown() it keeps the
 * stored keys itself, and keysNew() looks a row up there before anything is sent. Statements
 * belong to one connection and are parked in the database when the appender ends or the connection
 * changes.
 */
#include "platform/db/appender.h"

#include "platform/db/backend.h"
#include "platform/db/datasource.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/values.h"

#include <cmath>
#include <limits>

namespace db {

namespace {

// Called in the constructor's initialiser list, so that a closed table throws before m_db is bound
// through a null pointer, and again by append(), as the table may have been closed since.
Database &openDatabaseOf(Table &t)
{
    if (!t.active() || !t.database())
        throw DbError(ErrorKind::General, QStringLiteral("Rows are appended only to an open table: %1").arg(t.tableName()));
    return *t.database();
}

} // namespace

Appender::Appender(Table &table, const QStringList &fields) : m_table(table), m_db(openDatabaseOf(table))
{
    if (table.readOnly() || table.cachedUpdates())
        throw DbError(ErrorKind::General,
                      QStringLiteral("Rows are appended only to a table open for writing without a cache: %1")
                          .arg(table.tableName()));
    const TableDef def = table.structure();
    m_tableName = def.name;
    // The order of m_defs is the order of the columns and of the parameters in the INSERT;
    // m_named, m_row, m_set and the unique keys' places are indexes into it or run parallel to it.
    m_defs.assign(def.fields.begin(), def.fields.end());
    for (const FieldDef &f : m_defs)
        if (f.type == FieldType::AutoInc)
            throw DbError(ErrorKind::General,
                          QStringLiteral("Rows are appended only to a table without an auto-increment field: %1")
                              .arg(m_tableName));
    for (const QString &name : fields) {
        // -1 stands for not found and also ends the search at the first match. A name given twice
        // gets two entries with the same place, so the later setter call wins.
        int place = -1;
        for (int i = 0; i < int(m_defs.size()) && place < 0; ++i)
            if (m_defs[i].name.compare(name, Qt::CaseInsensitive) == 0)
                place = i;
        if (place < 0)
            throw DbError(ErrorKind::FieldNotFound, QStringLiteral("Field '%1' not found").arg(name), name);
        m_named.push_back(place);
    }
    // A new row as a new record starts: the defaults, the rest blank.
    for (const FieldDef &f : m_defs)
        m_start.push_back(f.defaultValue.isNull()
                              ? QVariant()
                              : values::toStorage(f.type, values::coerce(f.type, f.size, f.defaultValue)));
    m_tableChanges = m_db.tableChangeCounter(m_tableName);
    m_row = m_start;
    m_set.assign(m_defs.size(), false);
}

Appender::~Appender() { park(); }

void Appender::park()
{
    // m_conn is null until an append() has come past its required-field check, so there is nothing
    // to park before that.
    if (!m_conn || !m_db.connected())
        return;
    m_db.parkStatement(m_conn, m_insertSql, std::move(m_insert));
    m_db.parkStatement(m_conn, m_insertOrSkipSql, std::move(m_insertOrSkip));
    m_db.parkStatement(m_conn, m_plainInsertSql, std::move(m_plainInsert));
}

void Appender::startRow()
{
    // Only the places set differ from a new row.
    for (const int p : m_touched) {
        m_row[p] = m_start[p];
        m_set[p] = false;
    }
    m_touched.clear();
}

// Takes a place in the caller's list, already checked, and a value already in storage form. m_set
// keeps a field set twice from being listed twice in m_touched, which startRow() walks instead of
// the whole row.
void Appender::put(int i, QVariant stored)
{
    const int p = m_named[i];
    if (!m_set[p]) {
        m_set[p] = true;
        m_touched.push_back(p);
    }
    m_row[p] = std::move(stored);
}

void Appender::check(int i) const
{
    if (i < 0 || i >= int(m_named.size()))
        throw DbError(ErrorKind::FieldNotFound, QStringLiteral("Field index %1 out of range").arg(i));
}

void Appender::setValue(int i, const QVariant &v)
{
    check(i);
    const FieldDef &f = m_defs[m_named[i]];
    put(i, values::toStorage(f.type, values::coerce(f.type, f.size, v)));
}

void Appender::setInteger(int i, qint64 v)
{
    check(i);
    const FieldDef &f = m_defs[m_named[i]];
    // An Integer field takes a value in int range as it is, without a QVariant conversion.
    // 3000000000, or a value for a field of another type, goes through setValue() and its
    // coercion.
    if (f.type == FieldType::Integer && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        put(i, v);
    else
        setValue(i, QVariant(qlonglong(v)));
}

void Appender::setFloat(int i, double v)
{
    check(i);
    const FieldDef &f = m_defs[m_named[i]];
    if (f.type == FieldType::Float || f.type == FieldType::Currency)
        put(i, v);
    else
        setValue(i, QVariant(v));
}

void Appender::setString(int i, const QString &v)
{
    check(i);
    const FieldDef &f = m_defs[m_named[i]];
    if (f.type == FieldType::String || f.type == FieldType::Memo)
        put(i, values::parseText(f.type, f.size, v));
    else
        setValue(i, QVariant(v));
}

void Appender::setDate(int i, const QDate &v)
{
    check(i);
    // The ISO text of a four-digit year made here: a row per order line
    // carries its order's date.
    int y = 0, m = 0, d = 0;
    v.getDate(&y, &m, &d);
    // The array below has exactly four places for the year, so the years 999 and 10000 take the
    // general way, as do invalid dates and fields that are not dates.
    if (m_defs[m_named[i]].type != FieldType::Date || !v.isValid() || y < 1000 || y > 9999) {
        setValue(i, QVariant(v));
        return;
    }
    // For 7 March 2024 the year's digits are 2024 / 1000 = 2, 2024 / 100 % 10 = 0, 2024 / 10 % 10
    // = 2 and 2024 % 10 = 4; month and day get their leading zero from 3 / 10 and 7 / 10, giving
    // 2024-03-07.
    char16_t t[10] = {char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                      char16_t(u'0' + y % 10),   u'-',
                      char16_t(u'0' + m / 10),   char16_t(u'0' + m % 10),
                      u'-',                      char16_t(u'0' + d / 10),
                      char16_t(u'0' + d % 10)};
    put(i, QString(reinterpret_cast<const QChar *>(t), 10));
}

// Sending the deferred writes brings in their answers, which add to the count. The count runs over
// the appender's whole life; nothing here sets it back.
int Appender::refused()
{
    if (m_conn && m_db.connected())
        m_db.connection().sendDeferredWrites();
    return *m_refused;
}

// m_keysKnownIn holds the transaction's serial, with 0 for keys not known; append() then falls
// back on the insert that lets the server look. The sets of stored keys start empty here, so rows
// appended before this call are not in them.
void Appender::keysKnown()
{
    m_keysKnownIn = m_db.isServer() ? m_db.transactionSerial() : 0;
    m_keys.clear();
    if (!m_keysKnownIn)
        return;
    // A key of an index the definition does not tell could not be checked here, and the plain
    // insert would then be refused by the server, which ends a batched transaction.
    if (m_db.connection().mayHaveOtherUniqueIndexes(m_tableName)) {
        m_keysKnownIn = 0;
        return;
    }
    const TableDef def = m_table.structure();
    const auto place = [&](const QString &name) {
        for (int i = 0; i < int(m_defs.size()); ++i)
            if (m_defs[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    // A key that cannot be compared sets the serial to 0 but is still added, even with a place of
    // -1. The clearing at the end drops the whole list before keysNew() could use such a place.
    const auto add = [&](const QStringList &fields, bool caseInsensitive) {
        UniqueKey k;
        k.caseInsensitive = caseInsensitive;
        for (const QString &f : fields) {
            const int p = place(f);
            k.places.push_back(p);
            // A field the appender does not compare as the server does
            // leaves the looking to the server.
            if (p < 0 || m_defs[size_t(p)].type == FieldType::Bytes || m_defs[size_t(p)].type == FieldType::AutoInc)
                m_keysKnownIn = 0;
        }
        if (k.places.empty())
            m_keysKnownIn = 0;
        m_keys.push_back(std::move(k));
    };
    if (!def.primaryKey.isEmpty())
        add(def.primaryKey, false);
    for (const IndexDef &ix : def.indexes)
        if (ix.unique)
            add(ix.fields, ix.caseInsensitive);
    if (!m_keysKnownIn)
        m_keys.clear();
}

// Stops at the first key already stored, leaving m_newKeys partly filled; the next call assigns it
// afresh. An entry left null marks a key with a blank field, which append() does not record.
bool Appender::keysNew()
{
    // A key is its fields' values as the server compares them: a blank
    // field makes it no key (blanks never meet in a unique index), numbers
    // by value (0 and -0 meet, as every NaN does), text by its bytes (A-Z
    // folded for an index without case, as the server's lower() folds them
    // under ctype "C"). Numbers go in their 8 bytes, a text after its
    // length: a row is checked for every line of a print.
    m_newKeys.assign(m_keys.size(), QByteArray());
    const auto add8 = [](QByteArray &key, char kind, const void *x) {
        key += kind;
        key.append(static_cast<const char *>(x), 8);
    };
    for (size_t i = 0; i < m_keys.size(); ++i) {
        const UniqueKey &k = m_keys[i];
        QByteArray key;
        key.reserve(64);
        bool blank = false;
        for (const int p : k.places) {
            const QVariant &v = m_row[size_t(p)];
            if (v.isNull()) {
                blank = true;
                break;
            }
            const FieldType type = m_defs[size_t(p)].type;
            if (type == FieldType::Float || type == FieldType::Currency) {
                double d = v.toDouble();
                // -0.0 equals 0 but has other bytes, so it is replaced by 0.0; NaNs can differ in
                // their bits too and are all made the same one. Without this, equal keys would
                // differ as bytes.
                if (d == 0)
                    d = 0.0;
                else if (std::isnan(d))
                    d = std::numeric_limits<double>::quiet_NaN();
                add8(key, 'F', &d);
            } else if (type == FieldType::SmallInt || type == FieldType::Integer || type == FieldType::Boolean) {
                const qint64 x = v.toLongLong();
                add8(key, 'I', &x);
            } else {
                QByteArray t = v.toString().toUtf8();
                // Folding the UTF-8 bytes leaves other letters alone, because the bytes of a
                // multi-byte character lie outside A-Z.
                if (k.caseInsensitive && values::isText(type))
                    for (char &c : t)
                        if (c >= 'A' && c <= 'Z')
                            c = char(c + 32);
                // The length keeps neighbouring texts apart: "ab", "c" and "a", "bc" would both
                // join to "abc", but with lengths 2, 1 and 1, 2 they make different keys.
                const qint64 n = t.size();
                add8(key, 'T', &n);
                key += t;
            }
        }
        if (blank)
            continue;
        if (k.stored.contains(key))
            return false;
        m_newKeys[i] = std::move(key);
    }
    return true;
}

void Appender::append()
{
    // Whatever happens to this row, the next one starts anew.
    struct Next {
        // As a destructor this runs after a stored row, at the early return for a known key and
        // when something below throws.
        Appender *a;
        ~Next() { a->startRow(); }
    } next{this};
    openDatabaseOf(m_table);
    for (size_t i = 0; i < m_defs.size(); ++i)
        if (m_defs[i].required && m_row[i].isNull())
            throw DbError(ErrorKind::RequiredField, QStringLiteral("Field '%1' must have a value").arg(m_defs[i].name),
                          m_defs[i].name);
    backend::Connection &conn = m_db.connection();
    // Statements prepared on another connection cannot be used on this one. Where park() returns
    // early they are still held here, so the resets drop them, and a null pointer makes the code
    // below fetch or prepare a new one.
    if (m_conn != &conn) {
        park();
        m_insert.reset();
        m_insertOrSkip.reset();
        m_plainInsert.reset();
        m_conn = &conn;
    }
    // What was known held for one transaction only; a row appended in a later one is left to the
    // server again.
    if (m_keysKnownIn && m_keysKnownIn != m_db.transactionSerial()) {
        m_keysKnownIn = 0;
        m_keys.clear();
    }
    // In a batched transaction the row goes to the server with what
    // follows; a refusal there would end the transaction, so a key that is
    // there already leaves the row out instead, as a refused append does.
    const bool batched = m_db.writesBatched();
    const bool known = batched && m_keysKnownIn;
    if (known && !keysNew()) {
        // Nothing is sent for this row, so no answer will come to count it.
        ++*m_refused;
        return;
    }
    // Known keys need no conflict clause. In a batch without them the clause skips the row, and an
    // answer of zero changes adds one to the refused count. Outside a batch a plain insert lets
    // the refusal come out as an error.
    std::unique_ptr<backend::Statement> &insert = known ? m_plainInsert : batched ? m_insertOrSkip : m_insert;
    if (!insert) {
        QStringList cols, qs;
        for (const FieldDef &f : m_defs) {
            cols << conn.quoteIdentifier(f.name);
            qs << QStringLiteral("?");
        }
        // The text is kept in a member because park() hands the statement back under it. The
        // arguments are filled in together, so a percent sign in a table or field name is not
        // taken for a place marker.
        QString &sql = known ? m_plainInsertSql : batched ? m_insertOrSkipSql : m_insertSql;
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)%4")
                  .arg(conn.quoteIdentifier(m_tableName), cols.join(QStringLiteral(", ")), qs.join(QStringLiteral(", ")),
                       batched && !known ? QStringLiteral(" ON CONFLICT DO NOTHING") : QString());
        insert = m_db.takeParkedStatement(sql);
        if (!insert)
            insert = conn.prepare(sql);
    }
    // Opened only after the checks and the preparing, so a row that is left out or lacks a
    // required value does not get this far. An exception from bind or send skips the commit.
    WriteScope w(m_db, m_tableChanges);
    // Parameters count from 1, places from 0. Every field is bound, blanks included, so no value
    // of the previous row stays in the reused statement.
    for (size_t i = 0; i < m_defs.size(); ++i)
        insert->bind(int(i) + 1, m_row[i]);
    if (known) {
        insert->send();
        // Noted after the send, so a send that throws leaves no key behind for a row that was not
        // stored.
        for (size_t i = 0; i < m_keys.size(); ++i)
            if (!m_newKeys[i].isNull())
                m_keys[i].stored.insert(std::move(m_newKeys[i]));
    }
    else if (batched)
        insert->send([refused = m_refused](int changes) { *refused += changes == 0; });
    else
        insert->send();
    w.commit();
}

} // namespace db
