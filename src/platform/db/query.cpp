#include "platform/db/query.h"

#include "platform/db/datasource.h"
#include "platform/db/filter.h"
#include "platform/db/session.h"
#include "platform/db/values.h"

namespace db {

namespace {

bool identChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// File-style table names ("art.db", "\"Debavl.DB\"") become table names;
// quoted strings are copied as they are.
QString resolveNames(const QString &sql)
{
    QString out;
    out.reserve(sql.size());
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'')) {
            const qsizetype start = i++;
            while (i < n) {
                if (sql[i] == QLatin1Char('\'')) {
                    if (i + 1 < n && sql[i + 1] == QLatin1Char('\'')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out += sql.mid(start, i - start);
            continue;
        }
        if (c == QLatin1Char('"')) {
            qsizetype end = sql.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                end = n - 1;
            QString ident = sql.mid(i + 1, end - i - 1);
            if (ident.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
                ident = Database::tableNameOf(ident);
            out += QLatin1Char('"') + ident + QLatin1Char('"');
            i = end + 1;
            continue;
        }
        if (identChar(c) && (i == 0 || !identChar(sql[i - 1]))) {
            qsizetype j = i;
            while (j < n && identChar(sql[j]))
                ++j;
            out += sql.mid(i, j - i);
            // "art.db" written as a file: drop the extension.
            if (j + 2 < n && sql[j] == QLatin1Char('.') && sql.mid(j + 1, 2).compare(QLatin1String("db"), Qt::CaseInsensitive) == 0
                && (j + 3 >= n || !identChar(sql[j + 3])))
                j += 3;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QStringList paramNames(const QString &sql)
{
    QStringList names;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = sql.indexOf(c, i + 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))
            && (i == 0 || sql[i - 1] != QLatin1Char(':'))) {
            qsizetype j = i + 1;
            while (j < n && identChar(sql[j]))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            bool seen = false;
            for (const QString &x : names)
                seen = seen || x.compare(name, Qt::CaseInsensitive) == 0;
            if (!seen)
                names << name;
            i = j;
            continue;
        }
        ++i;
    }
    return names;
}

} // namespace

Query::Query(QObject *parent) : Dataset(parent) { setReadOnly(true); }

Query::Query(Database *db, const QString &sql, QObject *parent) : Dataset(parent)
{
    setReadOnly(true);
    setDatabase(db);
    setSql(sql);
}

Query::~Query()
{
    try {
        close();
    } catch (...) {
    }
}

void Query::setSql(const QString &sql)
{
    if (active())
        close();
    m_sql = sql;
    parseParams();
}

void Query::addSql(const QString &line) { setSql(m_sql.isEmpty() ? line : m_sql + QLatin1Char('\n') + line); }

void Query::parseParams()
{
    std::vector<Param> next;
    for (const QString &n : paramNames(m_sql)) {
        Param p(n);
        for (const Param &old : m_params)
            if (old.name().compare(n, Qt::CaseInsensitive) == 0)
                p = old;
        next.push_back(p);
    }
    m_params = std::move(next);
}

Param &Query::paramByName(const QString &name)
{
    for (Param &p : m_params)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    throw DbError(ErrorKind::General, QStringLiteral("Parameter '%1' not found").arg(name));
}

QString Query::resolvedSql() const { return resolveNames(m_sql); }

QVariant Query::paramValue(const QString &name) const
{
    for (const Param &p : m_params)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0 && p.bound())
            return p.value();
    if (m_master && m_master->dataSet() && m_master->dataSet()->active())
        if (Field *f = m_master->dataSet()->findField(name))
            return f->value();
    return {};
}

void Query::bindParams(backend::Statement &st) const
{
    for (int i = 1; i <= st.parameterCount(); ++i) {
        const QString n = st.parameterName(i);
        if (n.size() > 1 && (n[0] == QLatin1Char(':') || n[0] == QLatin1Char('@') || n[0] == QLatin1Char('$')))
            st.bind(i, paramValue(n.mid(1)));
    }
}

void Query::run()
{
    Database &db = requireDatabase();
    backend::Connection &conn = db.connection();
    db.othersChanged();
    const QString sql = resolvedSql();
    auto plain = conn.prepare(sql);
    bindParams(*plain);
    QList<FieldDef> defs;
    std::vector<bool> inferred;
    for (int c = 0; c < plain->columnCount(); ++c) {
        FieldDef f;
        f.name = plain->columnName(c);
        const QString decl = plain->columnDeclType(c);
        inferred.push_back(decl.isEmpty());
        if (!decl.isEmpty())
            values::fromDeclType(decl, f);
        defs << f;
    }
    // Expressions have no declared type: take it from the first value.
    bool any = std::find(inferred.begin(), inferred.end(), true) != inferred.end();
    if (any && plain->step()) {
        for (int c = 0; c < defs.size(); ++c) {
            if (!inferred[size_t(c)])
                continue;
            const QVariant v = plain->column(c);
            switch (v.metaType().id()) {
            case QMetaType::LongLong: defs[c].type = FieldType::Integer; break;
            case QMetaType::Double: defs[c].type = FieldType::Float; break;
            case QMetaType::QByteArray: defs[c].type = FieldType::Bytes; break;
            default: defs[c].type = FieldType::String;
            }
        }
    }
    plain->reset();
    setFieldDefs(defs);

    std::unique_ptr<backend::Statement> st;
    QVariantList filterValues;
    const filter::Sql f = filtered() ? filter::compile(filter(), defs, filterOptions(), conn) : filter::Sql();
    if (!f.where.isEmpty()) {
        // The filter's values are bound by position after the query's own.
        st = conn.prepare(QStringLiteral("SELECT * FROM (%1) WHERE %2").arg(sql, f.where));
        filterValues = f.values;
    } else {
        st = std::move(plain);
    }
    bindParams(*st);
    int pos = st->parameterCount() - int(filterValues.size()) + 1;
    for (const QVariant &v : filterValues)
        st->bind(pos++, v);
    std::vector<FieldType> types;
    for (const FieldDef &d : defs)
        types.push_back(d.type);
    m_rows.clear();
    while (st->step()) {
        Row r;
        r.rowId = qint64(m_rows.size()) + 1;
        r.values.resize(defs.size());
        st->readTyped(0, types.data(), int(types.size()), r.values.data());
        m_rows.push_back(std::move(r));
    }
}

void Query::doOpen()
{
    if (m_sql.trimmed().isEmpty())
        throw DbError(ErrorKind::General, QStringLiteral("No SQL statement available"));
    runFromFirst();
}

void Query::doClose()
{
    m_rows.clear();
    m_pos = -1;
}

bool Query::doFirst()
{
    m_pos = m_rows.empty() ? -1 : 0;
    return m_pos >= 0;
}

bool Query::doLast()
{
    m_pos = int(m_rows.size()) - 1;
    return m_pos >= 0;
}

bool Query::doNext()
{
    if (m_pos + 1 >= int(m_rows.size()))
        return false;
    ++m_pos;
    return true;
}

bool Query::doPrior()
{
    if (m_pos <= 0)
        return false;
    --m_pos;
    return true;
}

const Row *Query::doCurrent() const
{
    return m_pos >= 0 && m_pos < int(m_rows.size()) ? &m_rows[size_t(m_pos)] : nullptr;
}

void Query::doRefresh()
{
    const int keep = m_pos;
    run();
    m_pos = m_rows.empty() ? -1 : std::clamp(keep, 0, int(m_rows.size()) - 1);
}

int Query::doCount() { return int(m_rows.size()); }
int Query::doRecNo() { return m_pos + 1; }

Row Query::doReadForEdit() { readOnlyError(); }
void Query::doPost(bool, Row &, const QVector<bool> &) { readOnlyError(); }
void Query::doDelete() { readOnlyError(); }

bool Query::doLocate(const QVector<int> &fields, const QVariantList &vals, LocateOptions o, bool move, Row *found)
{
    const QList<FieldDef> defs = fieldDefs();
    for (size_t r = 0; r < m_rows.size(); ++r) {
        bool match = true;
        for (int i = 0; match && i < fields.size(); ++i) {
            const QVariant &have = m_rows[r].values[fields[i]];
            const QVariant &want = vals[i];
            if (want.isNull() || have.isNull()) {
                match = want.isNull() && have.isNull();
            } else if (values::isText(defs[fields[i]].type)) {
                const Qt::CaseSensitivity cs = (o & LocateCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
                match = (o & LocatePartialKey) ? have.toString().startsWith(want.toString(), cs)
                                               : have.toString().compare(want.toString(), cs) == 0;
            } else {
                match = have == want;
            }
        }
        if (match) {
            if (found)
                *found = m_rows[r];
            if (move)
                m_pos = int(r);
            return true;
        }
    }
    return false;
}

void Query::doFilterChanged() { runFromFirst(); }

void Query::runFromFirst()
{
    run();
    m_pos = m_rows.empty() ? -1 : 0;
}

void Query::execSql()
{
    if (active())
        close();
    Database &db = requireDatabase();
    backend::Connection &conn = db.connection();
    WriteScope w(db);
    auto st = conn.prepare(resolvedSql());
    bindParams(*st);
    while (st->step()) {
    }
    m_rowsAffected = conn.changes();
    w.commit();
}

void Query::setDataSource(DataSource *master)
{
    if (m_master == master)
        return;
    disconnect(m_masterConn);
    m_master = master;
    if (master)
        m_masterConn = connect(master, &DataSource::dataChanged, this, [this] {
            if (!active())
                return;
            runFromFirst();
            m_bof = true;
            m_eof = m_pos < 0;
            notifyRecordChanged();
        });
}

} // namespace db
