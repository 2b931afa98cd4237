#include "platform/db/query.h"

#include "platform/db/cursor.h"
#include "platform/db/datasource.h"
#include "platform/db/filter.h"
#include "platform/db/session.h"
#include "platform/db/values.h"

#include <algorithm>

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
    stopReading(); // also after an open that failed half-way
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

namespace {
// Rows kept behind the newest row read: a report steps back one row for a
// group footer, a grid reads a block ahead and comes back.
constexpr int kKeepBehind = 256;
// Rows read whole before a result is narrowed to the fields asked: most
// queries are small look-ups, which never pay for the check.
constexpr int kNarrowAt = 64;
} // namespace

std::unique_ptr<backend::Statement> Query::prepareRun(const QString &sql)
{
    auto st = requireDatabase().connection().prepare(sql);
    bindParams(*st);
    int pos = st->parameterCount() - int(m_filterValues.size()) + 1;
    for (const QVariant &v : m_filterValues)
        st->bind(pos++, v);
    return st;
}

void Query::run()
{
    releaseStatement();
    m_window.clear();
    ++m_gen;
    m_base = 0;
    m_count = -1;
    m_keepAll = false;
    m_pos = -1;
    m_narrowCols.clear();
    m_colOf.clear();
    m_narrowTried = false;
    Database &db = requireDatabase();
    backend::Connection &conn = db.connection();
    freshRead(db);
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
    // The marks of what is asked stay for a query run again (new values, a
    // refresh), not for another result.
    const QList<FieldDef> old = fieldDefs();
    bool sameNames = old.size() == defs.size();
    for (int c = 0; sameNames && c < defs.size(); ++c)
        sameNames = old[c].name == defs[c].name;
    if (!sameNames)
        m_used = UsedFields{};
    setFieldDefs(defs);

    const filter::Sql f = filtered() ? filter::compile(filter(), defs, filterOptions(), conn) : filter::Sql();
    m_filterValues.clear();
    if (!f.where.isEmpty()) {
        // The filter's values are bound by position after the query's own.
        m_runSql = QStringLiteral("SELECT * FROM %1 WHERE %2").arg(conn.dialect().derivedTable(sql), f.where);
        m_filterValues = f.values;
        m_stmt = prepareRun(m_runSql);
    } else {
        m_runSql = sql;
        m_stmt = std::move(plain);
    }
    m_types.clear();
    m_kinds.clear();
    for (const FieldDef &d : defs) {
        m_types.push_back(d.type);
        // Cells of the kinds a field of its type is stored as; a value of
        // another kind is converted as SQLite converts it, when it is read.
        constexpr quint8 null = 1, integer = 2, real = 4, text = 8, bytes = 16;
        switch (d.type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::AutoInc:
        case FieldType::Boolean: m_kinds.push_back(null | integer); break;
        case FieldType::Float:
        case FieldType::Currency: m_kinds.push_back(null | integer | real); break;
        case FieldType::Bytes: m_kinds.push_back(null | bytes); break;
        default: m_kinds.push_back(null | text); break;
        }
    }
    m_atEnd = false;
    if (!m_readerOf) {
        db.addReader(this);
        m_readerOf = &db;
    }
}

void Query::readRow(backend::Statement &st, HeldRow &r) const
{
    // A narrowed statement's column c is field m_narrowCols[c].
    const bool narrow = !m_narrowCols.empty();
    const int n = narrow ? int(m_narrowCols.size()) : int(m_types.size());
    r.narrow = narrow;
    r.cells.resize(size_t(n));
    r.bytes.resize(0);
    r.typed.clear();
    st.readCells(0, n, r.cells.data(), r.bytes);
    for (int c = 0; c < n; ++c) {
        backend::Cell &cell = r.cells[size_t(c)];
        const int field = narrow ? m_narrowCols[size_t(c)] : c;
        if ((m_kinds[size_t(field)] >> cell.kind) & 1 && !(cell.kind == 4 && cell.len == 0))
            continue;
        QVariant v;
        st.readTyped(c, &m_types[size_t(field)], 1, &v);
        r.typed.emplace_back(field, std::move(v));
        cell.kind = backend::Cell::Absent;
    }
}

void Query::typedValue(const HeldRow &r, int field, QVariant &out) const
{
    // A narrow row is widened before a field it lacks is read.
    const int at = r.narrow ? m_colOf[size_t(field)] : field;
    if (at < 0) {
        out = QVariant();
        return;
    }
    const backend::Cell &c = r.cells[size_t(at)];
    if (c.kind != backend::Cell::Absent) {
        typedFromCell(m_types[size_t(field)], c, r.bytes.constData(), out);
        return;
    }
    for (const auto &[f, v] : r.typed)
        if (f == field)
            out = v;
}

void Query::typedRow(const HeldRow &r, Row &out) const
{
    out.values.resize(qsizetype(m_types.size()));
    for (int i = 0; i < int(m_types.size()); ++i)
        typedValue(r, i, out.values[i]);
}

void Query::publish()
{
    const HeldRow *h = held();
    if (!h) {
        m_cells.set(nullptr, nullptr);
    } else if (!h->narrow) {
        m_cells.set(h->cells.data(), h->bytes.constData());
    } else {
        // The fields not read stay Absent: their reads take the slow way,
        // which widens.
        for (size_t c = 0; c < m_narrowCols.size(); ++c)
            m_fullCells[size_t(m_narrowCols[c])] = h->cells[c];
        m_cells.set(m_fullCells.data(), h->bytes.constData());
    }
}

void Query::releaseRead(ReadRelease)
{
    // The rows are a snapshot: before any write they are read to the end,
    // so neither they nor the write are disturbed; and before a fresh read
    // that others committed behind (the database asks only then), so that
    // the walk's read does not hold the connection's view back.
    const Publish publishing{this};
    if (m_stmt)
        drain();
}

void Query::stopReading()
{
    if (m_readerOf)
        m_readerOf->removeReader(this);
    m_readerOf = nullptr;
}

void Query::releaseStatement()
{
    // Resetting ends the statement's read of the database at once, also
    // when the object itself lives on.
    if (m_stmt)
        m_stmt->reset();
    m_stmt.reset();
}

bool Query::stepOne()
{
    if (m_atEnd || !m_stmt)
        return false;
    if (!m_narrowTried && m_base == 0 && int(m_window.size()) == kNarrowAt && !m_keepAll) {
        m_narrowTried = true;
        narrow();
    }
    if (!m_stmt->step()) {
        m_atEnd = true;
        m_count = m_base + int(m_window.size());
        releaseStatement();
        return false;
    }
    // Forget the rows far behind the newest one (never the current row);
    // the row let go is filled anew, which spares its allocations.
    const int index = m_base + int(m_window.size());
    const int behindNewest = index + 1 - kKeepBehind;
    const int keepFrom = m_pos < 0 ? behindNewest : std::min(m_pos, behindNewest);
    if (!m_keepAll && int(m_window.size()) >= 2 * kKeepBehind && m_base < keepFrom) {
        m_window.pop_front();
        ++m_base;
    }
    readRow(*m_stmt, m_window.recycled());
    m_window.pushRecycled();
    while (!m_keepAll && int(m_window.size()) > 2 * kKeepBehind && m_base < keepFrom) {
        m_window.pop_front();
        ++m_base;
    }
    return true;
}

void Query::restartAt(int skip)
{
    releaseStatement();
    m_window.clear();
    ++m_gen;
    m_base = 0;
    m_atEnd = false;
    m_stmt = prepareRun(stepSql());
    while (m_base < skip) {
        if (!m_stmt->step()) {
            m_atEnd = true;
            m_count = m_base;
            releaseStatement();
            return;
        }
        ++m_base;
    }
}

bool Query::fetch(int index)
{
    if (index < 0 || (m_count >= 0 && index >= m_count))
        return false;
    if (index < m_base)
        restartAt(std::max(0, index - kKeepBehind / 2));
    while (index >= m_base + int(m_window.size()))
        if (!stepOne())
            return false;
    return true;
}

void Query::drain()
{
    // The rows held from here on are all there is of the snapshot.
    if (!m_narrowCols.empty())
        widen();
    m_keepAll = true;
    while (stepOne()) {
    }
}

QStringList Query::planOf(const QString &sql)
{
    // The plan's lines with their depth; a covering index is the same walk
    // of the same index.
    auto st = prepareRun(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    std::vector<std::pair<qint64, int>> depth;
    QStringList out;
    while (st->step()) {
        const qint64 id = st->columnInt64(0), parent = st->columnInt64(1);
        int d = 0;
        for (const auto &[at, dd] : depth)
            if (at == parent)
                d = dd + 1;
        depth.emplace_back(id, d);
        QString detail = st->columnText(3);
        detail.remove(QStringLiteral("COVERING "));
        out << QString::number(d) + QLatin1Char(' ') + detail;
    }
    return out;
}

void Query::narrow()
{
    // The fields asked so far; the rows already held stay whole.
    const QList<FieldDef> defs = fieldDefs();
    const int n = int(m_types.size());
    std::vector<int> cols;
    for (int i = 0; i < n; ++i)
        if (m_used.has(i))
            cols.push_back(i);
    if (int(cols.size()) == n)
        return;
    if (cols.empty())
        cols.push_back(0);
    // Only where a column is named by its name alone, and the rows cannot
    // differ between two runs of the same text on the same data.
    for (int i = 0; i < n; ++i) {
        if (defs[i].name.isEmpty())
            return;
        for (int j = i + 1; j < n; ++j)
            if (defs[i].name.compare(defs[j].name, Qt::CaseInsensitive) == 0)
                return;
    }
    if (m_runSql.contains(QLatin1String("random"), Qt::CaseInsensitive))
        return;
    // Whether the narrowed text gives the same rows is told by SQLite's
    // query plan; a server's query reads every column (its whole result is
    // read at once anyway).
    if (requireDatabase().isServer())
        return;
    backend::Connection &conn = requireDatabase().connection();
    QStringList names;
    for (int c : cols)
        names << conn.quoteIdentifier(defs[c].name);
    const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), conn.dialect().derivedTable(m_runSql));
    std::unique_ptr<backend::Statement> st;
    try {
        // The same plan (a subquery flattened into it, the same indexes and
        // sorts) walks the same rows in the same order.
        if (planOf(m_runSql) != planOf(sql))
            return;
        st = prepareRun(sql);
    } catch (const DbError &) {
        return;
    }
    if (st->columnCount() != int(cols.size()))
        return;
    for (size_t c = 0; c < cols.size(); ++c)
        if (st->columnName(int(c)).compare(defs[cols[c]].name, Qt::CaseInsensitive) != 0)
            return;
    m_narrowCols = cols;
    m_colOf.assign(size_t(n), -1);
    for (size_t c = 0; c < cols.size(); ++c)
        m_colOf[size_t(cols[c])] = int(c);
    // Stepped past the rows held while the statement that read them still
    // reads: the same snapshot. They must read the same.
    HeldRow r;
    QVariant a, b;
    bool same = true;
    try {
        for (size_t i = 0; same && i < m_window.size(); ++i) {
            same = st->step();
            if (!same)
                break;
            readRow(*st, r);
            for (size_t c = 0; same && c < cols.size(); ++c) {
                typedValue(m_window[i], cols[c], a);
                typedValue(r, cols[c], b);
                same = a == b && a.isNull() == b.isNull();
            }
        }
    } catch (const DbError &) {
        same = false;
    }
    if (!same) {
        st->reset();
        m_narrowCols.clear();
        m_colOf.clear();
        return;
    }
    m_narrowSql = sql;
    m_fullCells.assign(size_t(n), backend::Cell{});
    for (backend::Cell &c : m_fullCells)
        c.kind = backend::Cell::Absent;
    releaseStatement();
    m_stmt = std::move(st);
}

void Query::widen()
{
    if (m_narrowCols.empty())
        return;
    const Publish publishing{this};
    ++m_gen;
    if (m_stmt) {
        // Every column, read while the narrowed statement still reads: the
        // same snapshot, stepped to where the rows held begin.
        auto st = prepareRun(m_runSql);
        const std::vector<int> cols = std::exchange(m_narrowCols, {});
        bool same = true;
        try {
            for (int i = 0; same && i < m_base; ++i)
                same = st->step();
            for (size_t i = 0; same && i < m_window.size(); ++i) {
                same = st->step();
                if (same && m_window[i].narrow)
                    readRow(*st, m_window[i]);
            }
        } catch (...) {
            // The statement stepping on is still the narrowed one.
            m_narrowCols = cols;
            throw;
        }
        if (same) {
            m_colOf.clear();
            releaseStatement();
            m_stmt = std::move(st);
            return;
        }
        st->reset();
        m_narrowCols = cols;
    }
    // The statement has ended and its snapshot with it: the query runs
    // again from where the rows held begin, as a refresh would, standing on
    // the same row (on the last when there are fewer now).
    const int keep = m_pos;
    const int from = m_base;
    m_narrowCols.clear();
    m_colOf.clear();
    m_count = -1;
    m_keepAll = false;
    m_pos = -1;
    restartAt(from);
    if (keep < 0 || fetch(keep)) {
        m_pos = keep;
        return;
    }
    while (stepOne()) {
    }
    const int last = m_base + int(m_window.size()) - 1;
    m_pos = last >= 0 && fetch(last) ? last : -1;
}

void Query::doOpen()
{
    if (m_sql.trimmed().isEmpty())
        throw DbError(ErrorKind::General, QStringLiteral("No SQL statement available"));
    runFromFirst();
}

void Query::doClose()
{
    m_cells.set(nullptr, nullptr);
    ++m_gen;
    releaseStatement();
    m_narrowCols.clear();
    m_colOf.clear();
    stopReading();
    m_window.release();
    m_base = 0;
    m_count = -1;
    m_atEnd = true;
    m_pos = -1;
}

bool Query::doFirst()
{
    const Publish publishing{this};
    m_pos = fetch(0) ? 0 : -1;
    return m_pos >= 0;
}

bool Query::doLast()
{
    const Publish publishing{this};
    // The walk to the end sets m_pos aside: the rows behind it may go.
    const int keep = m_pos;
    m_pos = -1;
    while (stepOne()) {
    }
    m_pos = keep;
    const int last = m_base + int(m_window.size()) - 1;
    if (last < 0 || !fetch(last)) {
        m_pos = -1;
        return false;
    }
    m_pos = last;
    return true;
}

bool Query::doNext()
{
    const Publish publishing{this};
    if (m_pos < 0 || !fetch(m_pos + 1))
        return false;
    ++m_pos;
    return true;
}

bool Query::doPrior()
{
    const Publish publishing{this};
    if (m_pos <= 0 || !fetch(m_pos - 1))
        return false;
    --m_pos;
    return true;
}

const Row *Query::doCurrent() const { return doCurrentFor(-1); }

const Row *Query::doCurrentFor(int index) const
{
    const HeldRow *h = held();
    if (!h)
        return nullptr;
    const int n = int(m_types.size());
    // Every read counts as asked, also of a field found by findField.
    if (index < 0)
        for (int i = 0; i < n; ++i)
            m_used.use(i);
    else if (index < n)
        m_used.use(index);
    if (h->narrow && (index < 0 || (index < n && m_colOf[size_t(index)] < 0))) {
        const_cast<Query *>(this)->widen();
        h = held();
        if (!h)
            return nullptr;
    }
    if (m_rowPos != m_pos || m_rowGen != m_gen) {
        m_rowPos = m_pos;
        m_rowGen = m_gen;
        m_row.rowId = qint64(m_pos) + 1;
        m_row.values.resize(n);
        m_rowHas.assign(size_t(n), 0);
    }
    const auto take = [&](int i) {
        if (!m_rowHas[size_t(i)]) {
            typedValue(*h, i, m_row.values[i]);
            m_rowHas[size_t(i)] = 1;
        }
    };
    if (index < 0)
        for (int i = 0; i < n; ++i)
            take(i);
    else if (index < n)
        take(index);
    return &m_row;
}

bool Query::doHasCurrent() const { return held() != nullptr; }

void Query::doRefresh()
{
    const Publish publishing{this};
    const int keep = m_pos;
    run();
    if (keep < 0 || fetch(keep)) {
        m_pos = keep < 0 ? (fetch(0) ? 0 : -1) : keep;
        return;
    }
    m_pos = -1;
    doLast();
}

int Query::doCount()
{
    if (m_count < 0) {
        if (m_atEnd || m_keepAll) {
            m_count = m_base + int(m_window.size());
        } else {
            auto st = prepareRun(QStringLiteral("SELECT COUNT(*) FROM %1").arg(requireDatabase().connection().dialect().derivedTable(m_runSql)));
            m_count = st->step() ? int(st->columnInt64(0)) : 0;
        }
    }
    return m_count;
}

int Query::doRecNo() { return m_pos + 1; }

void Query::doReadForEdit(Row &) { readOnlyError(); }
void Query::doPost(bool, Row &, const QVector<bool> &) { readOnlyError(); }
void Query::doDelete() { readOnlyError(); }

bool Query::doLocate(const QVector<int> &fields, const QVariantList &vals, LocateOptions o, bool move, Row *found)
{
    const QList<FieldDef> defs = fieldDefs();
    auto matches = [&](const Row &row) {
        for (int i = 0; i < fields.size(); ++i) {
            const QVariant &have = row.values[fields[i]];
            const QVariant &want = vals[i];
            bool match;
            if (want.isNull() || have.isNull()) {
                match = want.isNull() && have.isNull();
            } else if (values::isText(defs[fields[i]].type)) {
                const Qt::CaseSensitivity cs = (o & LocateCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
                match = (o & LocatePartialKey) ? have.toString().startsWith(want.toString(), cs)
                                               : have.toString().compare(want.toString(), cs) == 0;
            } else {
                match = have == want;
            }
            if (!match)
                return false;
        }
        return true;
    };
    int at = -1;
    Row hit;
    if (m_base == 0 && (m_atEnd || m_keepAll) && !m_narrowCols.empty())
        widen();
    if (m_base == 0 && (m_atEnd || m_keepAll)) {
        // The whole result is held.
        Row r;
        for (size_t i = 0; i < m_window.size() && at < 0; ++i) {
            typedRow(m_window[i], r);
            if (matches(r)) {
                at = int(i);
                r.rowId = qint64(i) + 1;
                hit = r;
            }
        }
    } else {
        // A walk of its own from the first row, leaving this one's in place.
        auto st = prepareRun(m_runSql);
        Row r;
        r.values.resize(qsizetype(m_types.size()));
        for (int i = 0; st->step(); ++i) {
            st->readTyped(0, m_types.data(), int(m_types.size()), r.values.data());
            if (matches(r)) {
                at = i;
                r.rowId = i + 1;
                hit = r;
                break;
            }
        }
    }
    if (at < 0)
        return false;
    if (found)
        *found = hit;
    if (move) {
        const Publish publishing{this};
        m_pos = -1;   // the walk to the row found may let the current one go
        m_pos = fetch(at) ? at : -1;
    }
    return true;
}

void Query::doFilterChanged() { runFromFirst(); }

void Query::runFromFirst()
{
    const Publish publishing{this};
    run();
    m_pos = fetch(0) ? 0 : -1;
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
