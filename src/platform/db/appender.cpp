#include "platform/db/appender.h"

#include "platform/db/backend.h"
#include "platform/db/datasource.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/values.h"

#include <limits>

namespace db {

namespace {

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
    m_defs.assign(def.fields.begin(), def.fields.end());
    for (const FieldDef &f : m_defs)
        if (f.type == FieldType::AutoInc)
            throw DbError(ErrorKind::General,
                          QStringLiteral("Rows are appended only to a table without an auto-increment field: %1")
                              .arg(m_tableName));
    for (const QString &name : fields) {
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

Appender::~Appender() = default;

void Appender::startRow()
{
    // Only the places set differ from a new row.
    for (const int p : m_touched) {
        m_row[p] = m_start[p];
        m_set[p] = false;
    }
    m_touched.clear();
}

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
    if (m_defs[m_named[i]].type != FieldType::Date || !v.isValid() || y < 1000 || y > 9999) {
        setValue(i, QVariant(v));
        return;
    }
    char16_t t[10] = {char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                      char16_t(u'0' + y % 10),   u'-',
                      char16_t(u'0' + m / 10),   char16_t(u'0' + m % 10),
                      u'-',                      char16_t(u'0' + d / 10),
                      char16_t(u'0' + d % 10)};
    put(i, QString(reinterpret_cast<const QChar *>(t), 10));
}

int Appender::refused()
{
    if (m_conn && m_db.connected())
        m_db.connection().sendDeferredWrites();
    return *m_refused;
}

void Appender::append()
{
    // Whatever happens to this row, the next one starts anew.
    struct Next {
        Appender *a;
        ~Next() { a->startRow(); }
    } next{this};
    openDatabaseOf(m_table);
    for (size_t i = 0; i < m_defs.size(); ++i)
        if (m_defs[i].required && m_row[i].isNull())
            throw DbError(ErrorKind::RequiredField, QStringLiteral("Field '%1' must have a value").arg(m_defs[i].name),
                          m_defs[i].name);
    backend::Connection &conn = m_db.connection();
    if (m_conn != &conn) {
        m_insert.reset();
        m_insertOrSkip.reset();
        m_conn = &conn;
    }
    // In a batched transaction the row goes to the server with what
    // follows; a refusal there would end the transaction, so a key that is
    // there already leaves the row out instead, as a refused append does.
    const bool batched = m_db.writesBatched();
    std::unique_ptr<backend::Statement> &insert = batched ? m_insertOrSkip : m_insert;
    if (!insert) {
        QStringList cols, qs;
        for (const FieldDef &f : m_defs) {
            cols << conn.quoteIdentifier(f.name);
            qs << QStringLiteral("?");
        }
        insert = conn.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)%4")
                                  .arg(conn.quoteIdentifier(m_tableName), cols.join(QStringLiteral(", ")),
                                       qs.join(QStringLiteral(", ")),
                                       batched ? QStringLiteral(" ON CONFLICT DO NOTHING") : QString()));
    }
    WriteScope w(m_db, m_tableChanges);
    for (size_t i = 0; i < m_defs.size(); ++i)
        insert->bind(int(i) + 1, m_row[i]);
    if (batched)
        insert->send([refused = m_refused](int changes) { *refused += changes == 0; });
    else
        insert->send();
    w.commit();
}

} // namespace db
