#include "platform/db/cursor.h"

#include "platform/db/dialectops.h"
#include "platform/db/session.h"
#include "platform/db/values.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <utility>

namespace db {

KeysetCursor::KeysetCursor(Database &db, const QString &table, const QList<FieldDef> &fields,
                           std::vector<OrderColumn> order, Condition base, int blockSize, const QString &fromSql,
                           backend::CellView *view, const UsedFields *used)
    : m_db(db), m_conn(db.connection()), m_table(table), m_tableFrom(m_conn.quoteIdentifier(table)),
      m_from(fromSql.isEmpty() ? m_tableFrom : fromSql), m_fields(fields), m_order(std::move(order)),
      m_base(std::move(base)), m_blockSize(std::max(2, blockSize)), m_used(used), m_view(view)
{
    publish();
    if (m_order.empty() || m_order.back().field != -1)
        m_order.push_back(OrderColumn{});
    for (const FieldDef &f : m_fields)
        m_types.push_back(f.type);
    QStringList cols{m_conn.rowIdColumn()};
    for (const FieldDef &f : m_fields)
        cols << m_conn.quoteIdentifier(f.name);
    m_selectAll = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), m_from);
    m_select = m_selectAll;
    syncUsed();
    m_tableChanges = m_db.tableChangeCounter(table);
    m_seen = stamp();
    m_db.addReader(this);
}

KeysetCursor::~KeysetCursor()
{
    if (m_view)
        m_view->set(nullptr, nullptr);
    dropStream();
    for (auto &[sql, st] : m_stream.statements)
        m_db.parkStatement(&m_conn, sql, std::move(st));
    dropKeyLookups();
    m_db.removeReader(this);
}

void KeysetCursor::dropKeyLookups()
{
    for (KeyLookup &k : m_keyLookups)
        m_db.parkStatement(&m_conn, k.sql, std::move(k.st));
    m_keyLookups.clear();
}

void KeysetCursor::syncUsed()
{
    if (!m_used || m_used->gen == m_usedGen)
        return;
    m_usedGen = m_used->gen;
    std::vector<char> read(size_t(m_fields.size()), 0);
    for (int i = 0; i < m_fields.size(); ++i)
        read[size_t(i)] = m_used->has(i);
    for (const OrderColumn &c : m_order)
        if (c.field >= 0)
            read[size_t(c.field)] = 1;
    // Only the fields read are selected (each column read costs SQLite a
    // call, also a constant null); the block puts them in their places.
    QStringList cols{m_conn.rowIdColumn()};
    static std::atomic<quint64> maps{0};
    m_map.id = ++maps;
    m_map.read.clear();
    m_map.absent.clear();
    for (int i = 0; i < m_fields.size(); ++i) {
        if (read[size_t(i)]) {
            cols << m_conn.quoteIdentifier(m_fields[i].name);
            m_map.read.push_back(i);
        } else {
            m_map.absent.push_back(i);
        }
    }
    m_select = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), m_from);
    dropKeyLookups();
    for (auto &bySide : m_startSql)
        for (QString &sql : bySide)
            sql.clear();
    dropStream();
}

void KeysetCursor::completeCurrent()
{
    const Publish publishing{this};
    backend::Statement &st = stmt(m_selectAll + QStringLiteral(" WHERE ") + m_conn.rowIdColumn() + QStringLiteral(" = ?"));
    st.bindInt64(1, m_row.rowId);
    std::optional<Row> stored;
    if (st.step())
        stored = read(st);
    st.reset();
    // This read may be newer than the block's: another process may have
    // changed or deleted the record in between. The fields the block read
    // tell: the same there, the stored row is the record as it is now.
    const backend::Cell *c = m_block.row(m_pos);
    for (int i = 0; i < m_fields.size(); ++i)
        if (c[i].kind != backend::Cell::Absent)
            makeField(i);
    std::vector<int> missing;
    bool same = stored.has_value();
    bool samePlace = same;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (c[i].kind == backend::Cell::Absent) {
            missing.push_back(i);
            continue;
        }
        if (!stored)
            continue;
        const QVariant &was = m_row.values.at(i);
        const QVariant &is = stored->values.at(i);
        if (was == is && was.isNull() == is.isNull())
            continue;
        same = false;
        for (const OrderColumn &o : m_order)
            if (o.field == i)
                samePlace = false;
    }
    if (samePlace) {
        // Changed or not, the record is taken whole as stored now, so that
        // it never shows some fields from before a commit and others from
        // after it.
        m_block.setRow(m_pos, *stored, m_fields, same ? &missing : nullptr);
        ++m_gen;
        return;
    }
    // Gone from its place (deleted or moved by another process): as a
    // walk that reads here again, stand on the record now at that place.
    const QVariantList k = keyOf(m_row);
    if (fetchBlock(&k, true, true, 1, false, true)) {
        m_pos = 0;
        return;
    }
    fetchBlock(nullptr, false, false, 1, true, true);
    m_pos = m_block.size() - 1;
}

QString KeysetCursor::columnSql(const OrderColumn &c) const
{
    return c.field < 0 ? m_conn.rowIdColumn() : m_conn.quoteIdentifier(m_fields[c.field].name);
}

QString KeysetCursor::orderSql(bool forward) const
{
    QStringList parts;
    const backend::Dialect &d = m_conn.dialect();
    for (const OrderColumn &c : m_order)
        parts << d.orderTerm(columnSql(c), c.nocase, c.desc == forward);
    return parts.join(QStringLiteral(", "));
}

backend::Statement &KeysetCursor::stmt(const QString &sql) { return m_db.cachedStatement(sql); }

Row KeysetCursor::read(backend::Statement &st) const
{
    Row r;
    r.rowId = st.columnInt64(0);
    r.values.resize(m_fields.size());
    st.readTyped(1, m_types.data(), int(m_types.size()), r.values.data());
    return r;
}

void Block::erase(int r)
{
    ids.erase(ids.begin() + r);
    const auto at = cells.begin() + ptrdiff_t(r) * cols;
    std::move(at + cols, cells.begin() + ptrdiff_t(ids.size() + 1) * cols, at);
}

void Block::reverse()
{
    const int n = size();
    if (absentRows < size_t(n))
        absentRows = 0;
    for (int a = 0, b = n - 1; a < b; ++a, --b) {
        std::swap(ids[size_t(a)], ids[size_t(b)]);
        std::swap_ranges(cells.begin() + ptrdiff_t(a) * cols, cells.begin() + ptrdiff_t(a + 1) * cols,
                         cells.begin() + ptrdiff_t(b) * cols);
    }
}

Row KeysetCursor::rowAt(const Block &b, int r) const
{
    Row out;
    fillRow(b, r, out);
    return out;
}

namespace {
// Plain ASCII text into the string the value holds, when nobody else shares
// it: no new string per record. False when it cannot.
bool refillAscii(QVariant &v, const char *p, qsizetype n)
{
    if (v.metaType().id() != QMetaType::QString)
        return false;
    QString &s = *static_cast<QString *>(v.data());
    if (!s.isDetached())
        return false;
    // Eight bytes at a time: a description is a few dozen.
    quint64 high = 0;
    qsizetype k = 0;
    for (; k + 8 <= n; k += 8) {
        quint64 w;
        std::memcpy(&w, p + k, 8);
        high |= w;
    }
    for (; k < n; ++k)
        high |= static_cast<unsigned char>(p[k]);
    if (high & 0x8080808080808080ull)
        return false;
    s.resize(n);
    char16_t *d = reinterpret_cast<char16_t *>(s.data());
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    for (k = 0; k + 8 <= n; k += 8)
        for (int j = 0; j < 8; ++j)
            d[k + j] = char16_t(u[k + j]);
    for (; k < n; ++k)
        d[k] = char16_t(u[k]);
    return true;
}
} // namespace

bool typedFromCell(FieldType type, const backend::Cell &c, const char *bytes, QVariant &o)
{
    // The common kinds straight from the cell, into the value held when it
    // has that type already (a walk decodes record after record).
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
        if (c.kind == 1) {
            values::setNumber(o, int(c.i));
            return true;
        }
        break;
    case FieldType::Float:
    case FieldType::Currency:
        if (c.kind == 2) {
            values::setNumber(o, c.d);
            return true;
        }
        break;
    case FieldType::String:
    case FieldType::Memo:
        if (c.kind == 3) {
            if (c.len == 0)
                o = QVariant();
            else if (!refillAscii(o, bytes + c.off, qsizetype(c.len)))
                o = QVariant(QString::fromUtf8(bytes + c.off, qsizetype(c.len)));
            return true;
        }
        break;
    default: break;
    }
    if (c.kind == backend::Cell::Absent)
        return false;
    QVariant stored;
    switch (c.kind) {
    case 1: stored = c.i; break;
    case 2: stored = c.d; break;
    case 3: stored = QString::fromUtf8(bytes + c.off, qsizetype(c.len)); break;
    case 4: stored = QByteArray(bytes + c.off, qsizetype(c.len)); break;
    default: break;
    }
    o = values::fromStorage(type, stored);
    return true;
}

bool KeysetCursor::fillField(const backend::Cell &c, const char *bytes, int i, QVariant &o) const
{
    return typedFromCell(m_types[size_t(i)], c, bytes, o);
}

bool KeysetCursor::fillRow(const Block &b, int r, Row &out, std::vector<char> *absentFields) const
{
    out.rowId = b.ids[size_t(r)];
    if (out.values.size() != m_fields.size())
        out.values.resize(m_fields.size());
    const backend::Cell *c = b.row(r);
    const char *bytes = b.bytes.constData();
    bool absent = false;
    for (int i = 0; i < m_fields.size(); ++i)
        if (!fillField(c[i], bytes, i, out.values[i])) {
            absent = true;
            if (absentFields) {
                (*absentFields)[size_t(i)] = 1;
                out.values[i] = QVariant();
            }
        }
    return absent;
}

void KeysetCursor::makeField(int i) const
{
    if (m_made[size_t(i)] == m_rowToken)
        return;
    // An absent cell is made by nobody: currentFor completes the record first.
    fillField(m_block.row(m_pos)[i], m_block.bytes.constData(), i, m_row.values[i]);
    m_made[size_t(i)] = m_rowToken;
}

const Row *KeysetCursor::heldRow() const
{
    if (m_single)
        return &*m_single;
    if (m_pos < 0 || m_pos >= m_block.size())
        return nullptr;
    if (m_rowGen != m_gen || m_rowPos != m_pos) {
        // Typed values are made per field as they are asked (a walk that
        // reads a few fields of a wide record converts those); the order
        // fields at once, for the record's place.
        m_row.rowId = m_block.ids[size_t(m_pos)];
        if (m_row.values.size() != m_fields.size())
            m_row.values.resize(m_fields.size());
        if (m_made.size() != size_t(m_fields.size()))
            m_made.assign(size_t(m_fields.size()), 0);
        ++m_rowToken;
        m_rowGen = m_gen;
        m_rowPos = m_pos;
        for (const OrderColumn &o : m_order)
            if (o.field >= 0)
                makeField(o.field);
    }
    return &m_row;
}

const Row *KeysetCursor::currentFor(int index) const
{
    const Row *r = heldRow();
    if (!r || m_single || index >= m_fields.size())
        return r;
    const backend::Cell *c = m_block.row(m_pos);
    bool absent = false;
    if (index >= 0)
        absent = c[index].kind == backend::Cell::Absent;
    else
        for (int i = 0; i < m_fields.size() && !absent; ++i)
            absent = c[i].kind == backend::Cell::Absent;
    if (absent) {
        // Reading a field changes what is held: the cursor is logically
        // const to its dataset, which sees the same record or, when the
        // record is gone, what a read at its place shows.
        const_cast<KeysetCursor *>(this)->completeCurrent();
        r = heldRow();
        if (!r || m_single)
            return r;
    }
    if (index >= 0)
        makeField(index);
    else
        for (int i = 0; i < m_fields.size(); ++i)
            makeField(i);
    return r;
}

void KeysetCursor::readCurrent(Row &out) const
{
    currentFor(-1);
    if (m_single)
        out = *m_single;
    else if (has())
        fillRow(m_block, m_pos, out);
}

bool KeysetCursor::readHeld(Row &out, std::vector<char> &absent) const
{
    absent.assign(size_t(m_fields.size()), 0);
    if (m_single) {
        out = *m_single;
        return false;
    }
    return fillRow(m_block, m_pos, out, &absent);
}

quint64 KeysetCursor::markHeld(Row &out, std::vector<char> &absent, char held, char missing) const
{
    out.rowId = m_block.ids[size_t(m_pos)];
    if (out.values.size() != m_fields.size())
        out.values.resize(m_fields.size());
    absent.resize(size_t(m_fields.size()));
    const backend::Cell *c = m_block.row(m_pos);
    for (size_t i = 0; i < absent.size(); ++i)
        absent[i] = c[i].kind == backend::Cell::Absent ? missing : held;
    return m_gen;
}

bool KeysetCursor::fillHeld(quint64 gen, qint64 rowId, int index, QVariant &out) const
{
    if (gen != m_gen || m_single || !has() || currentId() != rowId || index < 0 || index >= m_fields.size())
        return false;
    return fillField(m_block.row(m_pos)[index], m_block.bytes.constData(), index, out);
}

QVariantList KeysetCursor::keyOf(const Row &r) const
{
    QVariantList k;
    for (const OrderColumn &c : m_order)
        k << (c.field < 0 ? QVariant(r.rowId) : r.values.value(c.field));
    return k;
}

// The walk from a key is a run of index ranges: rows with the same first
// L values and a later (L+1)-th value, for L from the deepest level up.
// A blank sorts first in an ascending column and last in a descending one.
std::vector<KeysetCursor::Segment> KeysetCursor::segments(const QVariantList *key, bool inclusive, bool forward) const
{
    std::vector<Segment> out;
    if (!key || key->isEmpty()) {
        out.push_back(Segment{});
        return out;
    }
    const int k = int(key->size());
    const backend::Dialect &dialect = m_conn.dialect();
    for (int level = k - 1; level >= 0; --level) {
        const bool incl = inclusive && level == k - 1;
        // Past a value that the base condition holds every row to, there is
        // no row: a range walk of one group reads no segment of the groups
        // after it (SQLite would read the whole group again to find none).
        if (!incl && level < m_base.held.size()) {
            const QVariant &h = m_base.held.at(level);
            const QVariant &v = key->at(level);
            if (h.isNull() == v.isNull() && (h.isNull() || h == v))
                continue;
        }
        Segment prefix;
        QStringList eq;
        for (int j = 0; j < level; ++j) {
            const OrderColumn &c = m_order[size_t(j)];
            eq << dialect.compare(columnSql(c), backend::kEqualTerm, QStringLiteral("?"), c.nocase);
            prefix.values << key->at(j);
        }
        prefix.where = eq.join(QStringLiteral(" AND "));
        const OrderColumn &c = m_order[size_t(level)];
        const QString col = columnSql(c);
        const QVariant v = key->at(level);
        const bool vNull = v.isNull();
        // "later" means later in the walk's direction.
        const bool later = forward != c.desc; // true: larger values come next
        QList<QPair<QString, bool>> subs;     // condition, uses the value
        if (later) {
            // Walking towards larger values, blanks (smallest) are behind us.
            if (vNull)
                subs << qMakePair(incl ? QString() : col + QStringLiteral(" IS NOT NULL"), false);
            else
                subs << qMakePair(dialect.compare(col, incl ? ">=" : ">", QStringLiteral("?"), c.nocase), true);
        } else {
            // Walking towards smaller values, then the blanks.
            if (vNull) {
                if (incl)
                    subs << qMakePair(col + QStringLiteral(" IS NULL"), false);
            } else {
                subs << qMakePair(dialect.compare(col, incl ? "<=" : "<", QStringLiteral("?"), c.nocase), true);
                if (c.field >= 0)
                    subs << qMakePair(col + QStringLiteral(" IS NULL"), false);
            }
        }
        for (const auto &s : subs) {
            Segment seg = prefix;
            if (!s.first.isEmpty())
                seg.where = seg.where.isEmpty() ? s.first : seg.where + QStringLiteral(" AND ") + s.first;
            if (s.second)
                seg.values << v;
            out.push_back(seg);
        }
    }
    return out;
}

// The segment's own bounds come first: of two bounds on the same column
// (the walk's key and the range's start) SQLite seeks by the first it meets
// when it cannot tell them apart, and the range's start would make every
// walk that goes on from its key read again all records since that start.
static Condition segmentCondition(const Condition &base, const QString &where, const QVariantList &values,
                                  bool valued = false)
{
    Condition c;
    c.add(where, values);
    if (valued && base.hasValued)
        c.add(base.valuedSql, base.valuedValues);
    else
        c.add(base.sql, base.values);
    return c;
}

bool KeysetCursor::pastBlanks(const QVariantList *key, bool forward) const
{
    return forward && key && !key->isEmpty() && !key->at(0).isNull() && !m_order.front().desc;
}

QString KeysetCursor::segmentSql(const Condition &c, bool forward, bool limited, bool every) const
{
    QString sql = every ? m_selectAll : m_select;
    if (!c.sql.isEmpty())
        sql += QStringLiteral(" WHERE ") + c.sql;
    sql += QStringLiteral(" ORDER BY ") + orderSql(forward);
    if (limited)
        sql += QStringLiteral(" LIMIT ?");
    return sql;
}

namespace {
qint64 nowMs()
{
#ifdef CLOCK_MONOTONIC_COARSE
    // The pause below is a quarter second: the coarse clock (a few ms) tells
    // it at an eighth of the cost, which a walk asks at every few records.
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
#else
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
#endif
}
// A walk that pauses longer than this reads its next block afresh, so a
// grid scrolled now and then shows what others wrote meanwhile.
constexpr qint64 kStreamIdleMs = 250;
// How far a walk reads ahead of itself within a block.
constexpr int kReadAhead = 32;
// What first() reads on SQLite: a grid page (25 rows) and the row after it,
// which tells whether more follow; more is read when the walk gets there,
// for the cost of a statement step. On a server, where that is a round
// trip, first() reads kReadAhead.
constexpr int kFirstRows = 26;
} // namespace

void KeysetCursor::dropStream()
{
    m_stream.ended = false;
    if (m_stream.st) {
        m_stream.st->reset();
        m_stream.st = nullptr;
    }
}

void KeysetCursor::releaseRead(ReadRelease why)
{
    const Publish publishing{this};
    // A row written inside the transaction stamps the table's counter, which
    // the walk looks at before its next block.
    if (why != ReadRelease::RowWrite)
        dropStream();
}

void freshRead(Database &db)
{
    if (!db.inTransaction() && !db.connection().readIsCurrent())
        db.releaseReaders(ReadRelease::FreshRead);
}

void KeysetCursor::freshRead()
{
    // A read still open that nobody else wrote behind sees what a new one
    // would: the walks keep their statements (a look-up per record of a
    // walk would otherwise end the walk's read and begin one of its own).
    db::freshRead(m_db);
}

bool KeysetCursor::streamContinues() const
{
    return m_stream.st && !m_single && (!m_used || m_used->gen == m_usedGen) && m_stream.stamp == stamp() && m_seen == m_stream.stamp &&
           nowMs() - m_stream.lastMs < kStreamIdleMs;
}

bool KeysetCursor::streamEnded() const
{
    return m_stream.ended && !m_single && m_stream.stamp == stamp() && m_seen == m_stream.stamp &&
           nowMs() - m_stream.lastMs < kStreamIdleMs;
}

void KeysetCursor::bindStreamSegment()
{
    const Segment &seg = m_stream.segments[m_stream.segment];
    const Condition c = segmentCondition(m_base, seg.where, seg.values, m_stream.valued);
    const backend::ServerDialect *server = backend::serverDialect(m_conn.dialect());
    const int pageRows = server ? server->streamPageRows() : 0;
    const QString sql = segmentSql(c, true, pageRows > 0);
    std::unique_ptr<backend::Statement> &st = m_stream.statements[sql];
    if (!st)
        st = m_db.takeParkedStatement(sql);
    if (!st)
        st = m_conn.prepare(sql);
    st->reset();
    int i = 1;
    for (const QVariant &v : c.values)
        st->bind(i++, v);
    // Pages grow as the walk goes on: a grid scrolled a little reads a
    // little, a long walk needs few statements.
    if (pageRows > 0) {
        m_stream.page = m_stream.page > 0 ? std::min(m_stream.page * 4, pageRows) : std::min(256, pageRows);
        st->bindInt64(i, m_stream.page);
    }
    m_stream.taken = 0;
    m_stream.st = st.get();
}

void KeysetCursor::startStream(const QVariantList &key, bool inclusive)
{
    m_stream.segments = segments(&key, inclusive, true);
    m_stream.valued = pastBlanks(&key, true);
    m_stream.segment = 0;
    bindStreamSegment();
}

int KeysetCursor::streamFetch(const QVariantList *key, bool inclusive, int limit, Block &out)
{
    if (key) {
        syncUsed();
        dropStream();
        m_stream.page = 0;
        startStream(*key, inclusive);
    }
    out.cols = int(m_fields.size());
    int got = 0;
    try {
        while (got < limit && m_stream.st) {
            const int want = limit - got;
            const int read = out.append(*m_stream.st, want, narrow());
            got += read;
            m_stream.taken += read;
            if (m_stream.page > 0 && m_stream.taken == m_stream.page) {
                // The statement's page is read (its last row is in out): the
                // walk goes on after that row with the next page.
                m_stream.st->reset();
                m_stream.st = nullptr;
                startStream(keyOf(rowAt(out, out.size() - 1)), false);
                continue;
            }
            if (read == want)
                break;
            m_stream.st->reset();
            m_stream.st = nullptr;
            if (++m_stream.segment < m_stream.segments.size())
                bindStreamSegment();
            else
                m_stream.ended = true;
        }
    } catch (...) {
        dropStream();
        throw;
    }
    m_stream.stamp = stamp();
    m_stream.lastMs = nowMs();
    return got;
}

int KeysetCursor::fetch(const QVariantList *key, bool inclusive, bool forward, int limit, Block &out, bool every)
{
    syncUsed();
    int got = 0;
    out.cols = int(m_fields.size());
    if (!key || key->isEmpty()) {
        // From the start: the base condition alone, its statement's text
        // made once (a search keystroke reads here with new values).
        QString &sql = m_startSql[forward][every];
        if (sql.isEmpty())
            sql = segmentSql(m_base, forward, true, every);
        backend::Statement &st = stmt(sql);
        int i = 1;
        for (const QVariant &v : m_base.values)
            st.bind(i++, v);
        st.bindInt64(i, limit);
        got = out.append(st, limit, every ? nullptr : narrow());
        st.reset();
        return got;
    }
    const bool valued = pastBlanks(key, forward);
    for (const Segment &seg : segments(key, inclusive, forward)) {
        Condition c = segmentCondition(m_base, seg.where, seg.values, valued);
        backend::Statement &st = stmt(segmentSql(c, forward, true, every));
        int i = 1;
        for (const QVariant &v : c.values)
            st.bind(i++, v);
        st.bindInt64(i, limit - got);
        got += out.append(st, limit - got, every ? nullptr : narrow());
        st.reset();
        if (got >= limit)
            break;
    }
    return got;
}

bool KeysetCursor::fetchBlock(const QVariantList *key, bool inclusive, bool forward, int limit, bool replaceEmpty,
                              bool every)
{
    m_spare.clear();
    fetch(key, inclusive, forward, limit, m_spare, every);
    if (m_spare.empty() && !replaceEmpty)
        return false;
    if (!forward)
        m_spare.reverse();
    takeSpare();
    return !m_block.empty();
}

// The block just read in m_spare becomes the current one: the stream and
// the held single record belong to the old block, and the generation tells
// holders of positions that the rows moved.
void KeysetCursor::takeSpare()
{
    dropStream();
    std::swap(m_block, m_spare);
    m_single.reset();
    ++m_gen;
    m_readTxn = m_db.transactionSerial();
}

// A walk in one direction reads ever larger blocks (4, then 16 times the
// first), so a long scan needs few queries while a window that shows a few
// records reads only a few.
int KeysetCursor::growBlock(bool forward)
{
    // A record found or set as current, or read again after a change,
    // begins a walk of its own (m_run 0): a window that finds each record
    // it shows reads a first block from it, not larger and larger ones.
    if (forward == m_lastForward && m_run > 0)
        m_run = std::min(m_run * 4, 16);
    else
        m_run = 1;
    m_lastForward = forward;
    return m_blockSize * m_run;
}

void KeysetCursor::checkStale()
{
    if (m_seen == stamp())
        return;
    m_seen = stamp();
    const Row *cur = heldRow();
    if (!cur)
        return;
    const QVariantList k = keyOf(*cur);
    fetchBlock(&k, true, true, m_blockSize, true);
    m_pos = m_block.empty() ? -1 : 0;
    m_run = 0;
}

bool KeysetCursor::seekKey(const QVariant *keys, size_t n)
{
    const Publish publishing{this};
    syncUsed();
    // A key without a blank compares plainly: on a server a statement whose
    // equalities need no "or both blank" is planned once and kept, where
    // the blank-safe form is planned anew for every key.
    bool blank = false;
    for (size_t j = 0; j < n; ++j)
        blank = blank || keys[j].isNull();
    const size_t slot = 2 * n + (blank ? 1 : 0);
    if (m_keyLookups.size() <= slot)
        m_keyLookups.resize(slot + 1);
    KeyLookup &lookup = m_keyLookups[slot];
    QString &sql = lookup.sql;
    if (sql.isEmpty()) {
        Condition c = m_base;
        for (size_t j = 0; j < n; ++j) {
            const OrderColumn &oc = m_order[j];
            c.add(m_conn.dialect().compare(columnSql(oc), blank ? backend::kEqualTerm : "=", QStringLiteral("?"),
                                           oc.nocase));
        }
        sql = m_select;
        if (!c.sql.isEmpty())
            sql += QStringLiteral(" WHERE ") + c.sql;
        sql += QStringLiteral(" ORDER BY ") + orderSql(true) + QStringLiteral(" LIMIT 1");
    }
    freshRead();
    if (!lookup.st)
        lookup.st = m_db.takeParkedStatement(sql);
    if (!lookup.st)
        lookup.st = m_conn.prepare(sql);
    backend::Statement &st = *lookup.st;
    int got = 0;
    {
        const backend::ResetAtEnd resetting{st};
        int i = 1;
        for (const QVariant &v : std::as_const(m_base.values))
            st.bind(i++, v);
        for (size_t j = 0; j < n; ++j)
            st.bind(i++, keys[j]);
        m_spare.clear();
        m_spare.cols = int(m_fields.size());
        got = m_spare.append(st, 1, narrow());
    }
    if (got == 0)
        return false;
    dropStream();
    std::swap(m_block, m_spare);
    m_single.reset();
    ++m_gen;
    m_readTxn = m_db.transactionSerial();
    m_pos = 0;
    m_run = 0;
    return true;
}

int Block::append(backend::Statement &st, int limit, const ColumnMap *map)
{
    // Room for all rows at once, so no row grows the vectors; what is not
    // read is cut off again, also when a read fails.
    const size_t at = ids.size();
    ids.resize(at + size_t(limit));
    backend::Cell *c = room(at + size_t(limit)) + at * size_t(cols);
    const int k = map ? int(map->read.size()) : cols;
    if (map && narrow.size() < size_t(limit) * size_t(k))
        narrow.resize(size_t(limit) * size_t(k));
    int read = 0;
    try {
        read = st.readRows(limit, k, ids.data() + at, map ? narrow.data() : c, bytes);
    } catch (...) {
        ids.resize(at);
        throw;
    }
    ids.resize(at + size_t(read));
    if (!map) {
        cellsWritten(at);
        return read;
    }
    if (absentMap != map->id) {
        absentMap = map->id;
        absentRows = 0;
    }
    const backend::Cell *from = narrow.data();
    for (int r = 0; r < read; ++r, c += cols, from += k) {
        for (int j = 0; j < k; ++j)
            c[map->read[size_t(j)]] = from[j];
        if (at + size_t(r) >= absentRows)
            for (int a : map->absent)
                c[a].kind = backend::Cell::Absent;
    }
    if (at <= absentRows)
        absentRows = std::max(absentRows, at + size_t(read));
    return read;
}

void KeysetCursor::takeBuffers(KeysetCursor &from)
{
    const Publish publishing{this};
    const Publish published{&from};
    for (auto [mine, theirs] : {std::pair{&m_block, &from.m_block}, std::pair{&m_spare, &from.m_spare}}) {
        theirs->clear();
        if (theirs->ids.capacity() > mine->ids.capacity()) {
            std::swap(mine->ids, theirs->ids);
            std::swap(mine->cells, theirs->cells);
            std::swap(mine->bytes, theirs->bytes);
            std::swap(mine->absentMap, theirs->absentMap);
            std::swap(mine->absentRows, theirs->absentRows);
            mine->clear();
        }
    }
    from.m_pos = -1;
    m_pos = -1;
}

bool KeysetCursor::rebase(const std::vector<OrderColumn> &order, const QString &fromSql, Condition &base)
{
    if ((fromSql.isEmpty() ? m_from != m_tableFrom : fromSql != m_from) || base.sql != m_base.sql || base.hasValued != m_base.hasValued ||
        base.valuedSql != m_base.valuedSql)
        return false;
    // m_order ends with the row id, which order may leave out.
    const size_t n = !order.empty() && order.back().field == -1 ? order.size() : order.size() + 1;
    if (n != m_order.size())
        return false;
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i].field != m_order[i].field || order[i].nocase != m_order[i].nocase || order[i].desc != m_order[i].desc)
            return false;
    const Publish publishing{this};
    dropStream();
    m_base.values = std::move(base.values);
    m_base.valuedValues = std::move(base.valuedValues);
    m_base.held = std::move(base.held);
    m_block.clear();
    m_spare.clear();
    m_single.reset();
    ++m_gen;
    m_pos = -1;
    m_run = 1;
    m_fill = 0;
    m_lastForward = true;
    m_count = -1;
    m_readTxn = 0;
    m_seen = stamp();
    return true;
}

void KeysetCursor::sawOwnWrite()
{
    const Publish publishing{this};
    ++*m_tableChanges;
    m_seen = stamp();
}

namespace {

// A typed value as the cell its stored form reads back as; text and bytes
// are put into `bytes`.
backend::Cell storedCell(FieldType type, const QVariant &typed, QByteArray &bytes)
{
    backend::Cell c;
    const QVariant v = values::toStorage(type, typed);
    if (v.isNull())
        return c;
    switch (v.metaType().id()) {
    case QMetaType::LongLong: c.kind = 1; c.i = v.toLongLong(); break;
    case QMetaType::Double: c.kind = 2; c.d = v.toDouble(); break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        c.kind = 4;
        c.off = quint32(bytes.size());
        c.len = quint32(b.size());
        bytes.append(b);
        break;
    }
    default: {
        const QByteArray b = v.toString().toUtf8();
        c.kind = 3;
        c.off = quint32(bytes.size());
        c.len = quint32(b.size());
        bytes.append(b);
    }
    }
    return c;
}

} // namespace

void Block::setRow(int r, const Row &values, const QList<FieldDef> &fields, const std::vector<int> *only)
{
    cellsWritten(size_t(r));
    backend::Cell *c = cells.data() + size_t(r) * size_t(cols);
    const auto set = [&](int i) {
        backend::Cell &o = c[i];
        o = backend::Cell{};
        const QVariant &typed = values.values.at(i);
        // The common kinds as the edit buffer holds them, without a stored
        // value made first (a batch posts record after record).
        switch (fields[i].type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::AutoInc:
            if (values::typeIdOf(typed) == QMetaType::Int) {
                o.kind = 1;
                o.i = *static_cast<const int *>(typed.constData());
                return;
            }
            break;
        case FieldType::Float:
        case FieldType::Currency:
            if (values::typeIdOf(typed) == QMetaType::Double) {
                o.kind = 2;
                o.d = *static_cast<const double *>(typed.constData());
                return;
            }
            break;
        default: break;
        }
        o = storedCell(fields[i].type, typed, bytes);
    };
    if (only) {
        for (const int i : *only)
            if (i < cols)
                set(i);
    } else {
        for (int i = 0; i < cols; ++i)
            set(i);
    }
}

namespace {

// How two stored values sort in an order, as SQLite sorts them: blank
// first, then numbers by value, then text (by its bytes, or with A-Z
// folded when compared without case), then bytes. None when it cannot
// tell here (a number too large to compare exactly with a fraction).
std::optional<int> storedOrder(const backend::Cell &a, const char *ab, const backend::Cell &b, const char *bb, bool nocase)
{
    const auto rank = [](const backend::Cell &c) { return c.kind == 0 ? 0 : c.kind <= 2 ? 1 : c.kind == 3 ? 2 : 3; };
    if (a.kind == backend::Cell::Absent || b.kind == backend::Cell::Absent)
        return std::nullopt;
    if (rank(a) != rank(b))
        return rank(a) < rank(b) ? -1 : 1;
    switch (rank(a)) {
    case 0: return 0;
    case 1: {
        if (a.kind == 1 && b.kind == 1)
            return a.i < b.i ? -1 : a.i > b.i ? 1 : 0;
        constexpr qint64 exact = qint64(1) << 53;
        for (const backend::Cell *c : {&a, &b})
            if (c->kind == 1 && (c->i > exact || c->i < -exact))
                return std::nullopt;
        const double x = a.kind == 1 ? double(a.i) : a.d, y = b.kind == 1 ? double(b.i) : b.d;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    default: {
        const auto *p = reinterpret_cast<const unsigned char *>(ab + a.off);
        const auto *q = reinterpret_cast<const unsigned char *>(bb + b.off);
        const quint32 n = std::min(a.len, b.len);
        const bool fold = nocase && a.kind == 3;
        for (quint32 k = 0; k < n; ++k) {
            unsigned char x = p[k], y = q[k];
            if (fold) {
                x = x >= 'A' && x <= 'Z' ? x + 32 : x;
                y = y >= 'A' && y <= 'Z' ? y + 32 : y;
            }
            if (x != y)
                return x < y ? -1 : 1;
        }
        return a.len < b.len ? -1 : a.len > b.len ? 1 : 0;
    }
    }
}

} // namespace

bool KeysetCursor::betweenNeighbours(const Row &row) const
{
    if (m_single || m_pos <= 0 || m_pos + 1 >= m_block.size())
        return false;
    QByteArray bytes;
    std::vector<backend::Cell> key;
    for (const OrderColumn &c : m_order) {
        backend::Cell cell;
        if (c.field < 0) {
            cell.kind = 1;
            cell.i = row.rowId;
        } else {
            cell = storedCell(m_fields[c.field].type, row.values.value(c.field), bytes);
        }
        key.push_back(cell);
    }
    // Whether the row at r sorts before (sign -1) or after (+1) the new key.
    const auto sortsBeside = [&](int r, int sign) {
        const backend::Cell *cells = m_block.row(r);
        for (size_t i = 0; i < m_order.size(); ++i) {
            const OrderColumn &c = m_order[i];
            backend::Cell held;
            if (c.field < 0) {
                held.kind = 1;
                held.i = m_block.ids[size_t(r)];
            }
            const std::optional<int> o = storedOrder(c.field < 0 ? held : cells[c.field], m_block.bytes.constData(), key[i],
                                                     bytes.constData(), c.nocase);
            if (!o)
                return false;
            if (*o != 0)
                return (c.desc ? -*o : *o) == sign;
        }
        return false; // the same key
    };
    return sortsBeside(m_pos - 1, -1) && sortsBeside(m_pos + 1, 1);
}

void KeysetCursor::replaceCurrent(const Row &row, quint64 before, const std::vector<int> *changed)
{
    const Publish publishing{this};
    const quint64 now = stamp();
    const bool unseen = !m_single && has() && m_seen == before && currentId() == row.rowId;
    bool samePlace = unseen;
    for (size_t i = 0; samePlace && i + 1 < m_order.size(); ++i) {
        const int f = m_order[i].field;
        if (changed && !std::binary_search(changed->begin(), changed->end(), f))
            continue; // the held copy has it as the written row does
        const Row *cur = heldRow();
        const QVariant &was = cur->values.at(f);
        const QVariant &is = row.values.at(f);
        samePlace = was == is && was.isNull() == is.isNull();
    }
    // A new key that still sorts between the records before and after it
    // in the block (a line renumbered within its neighbours) keeps its place
    // as well.
    if (!samePlace && unseen)
        samePlace = betweenNeighbours(row);
    if (!samePlace) {
        m_seen = now;
        setCurrent(row);
        return;
    }
    m_block.setRow(m_pos, row, m_fields, changed);
    // The same records in the same places: a block that read to the walk's
    // end still does.
    const bool toEnd = m_endGen == m_gen;
    ++m_gen;
    if (toEnd)
        m_endGen = m_gen;
    // The walk has not been touched by anyone else: it goes on as it was.
    if (m_stream.st && m_stream.stamp == before)
        m_stream.stamp = now;
    m_seen = now;
}

bool KeysetCursor::first()
{
    const Publish publishing{this};
    m_run = 1;
    m_lastForward = true;
    freshRead();
    const bool others = m_db.othersChanged();
    // The first block as read by the last first(), with nothing written
    // since by anyone, is what reading it again would give (a filter set
    // and then first() called, as windows do).
    if (!others && m_firstStamp == stamp() && m_firstGen == m_gen && !m_single && m_block.size() == m_firstSize &&
        (!m_used || m_used->gen == m_usedGen)) {
        m_seen = stamp();
        // Inside a write transaction begun since, it is also what is
        // stored in it: an edit there takes the fields the block holds.
        m_readTxn = m_db.transactionSerial();
        m_pos = m_block.empty() ? -1 : 0;
        return m_pos >= 0;
    }
    m_seen = stamp();
    m_firstStamp = m_seen;
    // A first block of a few rows: a grid page or a search keystroke needs
    // no more, and a walk goes on in growing blocks.
    const int limit = std::min(m_blockSize, m_db.isServer() ? kReadAhead : kFirstRows);
    fetchBlock(nullptr, false, true, limit, true);
    m_firstGen = m_gen;
    m_firstSize = m_block.size();
    m_endGen = m_block.size() < limit ? m_gen : ~0ull;
    m_endMs = nowMs();
    m_pos = m_block.empty() ? -1 : 0;
    return m_pos >= 0;
}

bool KeysetCursor::last()
{
    const Publish publishing{this};
    m_run = 1;
    m_lastForward = false;
    freshRead();
    m_db.othersChanged();
    m_seen = stamp();
    fetchBlock(nullptr, false, false, m_blockSize, true);
    m_pos = m_block.size() - 1;
    return m_pos >= 0;
}

bool KeysetCursor::next()
{
    const Publish publishing{this};
    // The common step of a walk: the next record of the block held, with
    // nothing written since it was read.
    if (!m_single && m_pos >= 0 && m_seen == stamp()) {
        if (m_pos + 1 < m_block.size()) {
            ++m_pos;
            return true;
        }
        // The block is read from the walk's statement a few rows ahead of
        // the walk, so the walk's read stays open up to its last records,
        // as a statement stepped by hand would: a look-up per record of the
        // walk then begins no read of its own. A walk that paused reads on
        // afresh, as at a new block. When the walk's statements ended after
        // the block's last record, that is the walk's end as their read saw
        // it (a range walked to its end reads nothing more).
        if (streamEnded())
            return false;
        // So is a first block that came back with fewer records than asked
        // for, while the walk goes on without a pause (the twelve rows of an
        // order of ten lines read nothing past its last line).
        if (m_endGen == m_gen && m_pos + 1 >= m_block.size() && nowMs() - m_endMs < kStreamIdleMs)
            return false;
        if (m_block.size() < m_fill && streamContinues()) {
            if (streamFetch(nullptr, false, std::min(kReadAhead, m_fill - m_block.size()), m_block) == 0)
                return false; // the walk's end, as its read sees it
            ++m_pos;
            return true;
        }
        // A block that read to the walk's end inside the write transaction
        // still open, with nothing written since but its own records in
        // their places: nobody can have added a record after it (a range
        // per order reads its few records and is done, without a query
        // that finds nothing).
        if (m_endGen == m_gen && m_pos + 1 >= m_block.size() && m_readTxn != 0 &&
            m_readTxn == m_db.transactionSerial())
            return false;
    }
    if (!has())
        return false;
    const qint64 id = currentId();
    checkStale();
    if (!has())
        return false;
    if (currentId() != id)
        return true; // the current row went away; its successor is next
    if (!m_single && m_pos + 1 < m_block.size()) {
        ++m_pos;
        return true;
    }
    // The next block: from the statements still stepping when nothing was
    // written since and the walk did not pause, else from this record on.
    // Its first records are read now, the others as the walk reaches them.
    const int limit = growBlock(true);
    m_spare.clear();
    m_spare.ids.reserve(size_t(limit) + 1);
    // A record set as current (just written, or found) is read again with
    // the block after it, so that the block holds the record before the
    // next one: a walk that writes its records then keeps to its blocks.
    const bool withCurrent = m_single.has_value();
    if (streamContinues()) {
        streamFetch(nullptr, false, std::min(kReadAhead, limit), m_spare);
    } else {
        freshRead();
        m_db.othersChanged();
        m_seen = stamp();
        const QVariantList k = keyOf(*heldRow());
        streamFetch(&k, withCurrent, std::min(kReadAhead, limit) + (withCurrent ? 1 : 0), m_spare);
    }
    const int at = withCurrent && !m_spare.empty() && m_spare.ids.front() == id ? 1 : 0;
    if (m_spare.size() <= at)
        return false;
    std::swap(m_block, m_spare);
    m_fill = limit + at;
    m_single.reset();
    ++m_gen;
    m_readTxn = m_db.transactionSerial();
    m_pos = at;
    return true;
}

bool KeysetCursor::prior()
{
    const Publish publishing{this};
    if (!has())
        return false;
    checkStale();
    if (!has())
        return false;
    if (!m_single && m_pos > 0) {
        --m_pos;
        return true;
    }
    freshRead();
    m_db.othersChanged();
    m_seen = stamp();
    const QVariantList k = keyOf(*heldRow());
    // As in next(): a record set as current comes with the block before it.
    const qint64 id = currentId();
    const bool withCurrent = m_single.has_value();
    m_spare.clear();
    fetch(&k, withCurrent, false, growBlock(false) + (withCurrent ? 1 : 0), m_spare);
    const int at = withCurrent && !m_spare.empty() && m_spare.ids.front() == id ? 1 : 0;
    if (m_spare.size() <= at)
        return false;
    m_spare.reverse();
    takeSpare();
    m_pos = m_block.size() - 1 - at;
    return true;
}

int KeysetCursor::count()
{
    const Publish publishing{this};
    freshRead();
    m_db.othersChanged();
    if (m_count >= 0 && m_countSeen == stamp())
        return m_count;
    QString sql = QStringLiteral("SELECT count(*) FROM ") + m_from;
    if (!m_base.sql.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_base.sql;
    backend::Statement &st = stmt(sql);
    int i = 1;
    for (const QVariant &v : m_base.values)
        st.bind(i++, v);
    st.step();
    m_count = int(st.columnInt64(0));
    st.reset();
    m_countSeen = stamp();
    return m_count;
}

int KeysetCursor::countSegments(const QVariantList &key, bool forward)
{
    int n = 0;
    for (const Segment &seg : segments(&key, false, forward)) {
        Condition c = segmentCondition(m_base, seg.where, seg.values);
        QString sql = QStringLiteral("SELECT count(*) FROM ") + m_from;
        if (!c.sql.isEmpty())
            sql += QStringLiteral(" WHERE ") + c.sql;
        backend::Statement &st = stmt(sql);
        int i = 1;
        for (const QVariant &v : c.values)
            st.bind(i++, v);
        st.step();
        n += int(st.columnInt64(0));
        st.reset();
    }
    return n;
}

int KeysetCursor::recNo()
{
    const Publish publishing{this};
    checkStale();
    const Row *cur = heldRow();
    if (!cur)
        return 0;
    return countSegments(keyOf(*cur), false) + 1;
}

void KeysetCursor::refresh()
{
    const Publish publishing{this};
    freshRead();
    m_db.othersChanged();
    m_seen = stamp();
    m_count = -1;
    const Row *cur = heldRow();
    if (!cur) {
        first();
        return;
    }
    const QVariantList k = keyOf(*cur);
    if (!fetchBlock(&k, true, true, m_blockSize, true)) {
        last();
        return;
    }
    m_pos = 0;
}

void KeysetCursor::setCurrent(const Row &row)
{
    const Publish publishing{this};
    // Kept typed as it is; the neighbours are read when the cursor moves.
    dropStream();
    m_readTxn = m_db.transactionSerial();
    m_block.clear();
    m_single = row;
    ++m_gen;
    m_pos = 0;
    m_run = 0;
}

std::optional<Row> KeysetCursor::findFirst(const Condition &extra)
{
    const Publish publishing{this};
    Condition c = m_base;
    c.add(extra.sql, extra.values);
    QString sql = m_selectAll;
    if (!c.sql.isEmpty())
        sql += QStringLiteral(" WHERE ") + c.sql;
    sql += QStringLiteral(" ORDER BY ") + orderSql(true) + QStringLiteral(" LIMIT 1");
    freshRead();
    backend::Statement &st = stmt(sql);
    int i = 1;
    for (const QVariant &v : c.values)
        st.bind(i++, v);
    std::optional<Row> out;
    if (st.step())
        out = read(st);
    st.reset();
    return out;
}

std::optional<Row> KeysetCursor::findNearest(const QVariantList &key)
{
    const Publish publishing{this};
    Block b;
    freshRead();
    if (fetch(&key, true, true, 1, b, true) == 0)
        return std::nullopt;
    return rowAt(b, 0);
}

std::optional<Row> KeysetCursor::readRow(qint64 rowId)
{
    const Publish publishing{this};
    freshRead();
    backend::Statement &st = stmt(m_selectAll + QStringLiteral(" WHERE ") + m_conn.rowIdColumn() + QStringLiteral(" = ?"));
    st.bindInt64(1, rowId);
    std::optional<Row> out;
    if (st.step())
        out = read(st);
    st.reset();
    return out;
}

bool KeysetCursor::removedCurrent(bool upToDate)
{
    const Publish publishing{this};
    m_seen = stamp();
    m_count = -1;
    const Row *cur = heldRow();
    if (!cur)
        return false;
    // The block was read with nothing written since but this delete, which
    // took out this record alone: the records after it in the block are
    // what a read from here would give (a save deleting the component lines
    // of every sorting reads nothing per delete).
    if (upToDate && !m_single && m_pos + 1 < m_block.size()) {
        m_block.erase(m_pos);
        ++m_gen;
        return true;
    }
    // A few records, as first() reads: a walk that deletes record after
    // record reads no whole block per delete, and goes on in growing blocks.
    const QVariantList k = keyOf(*cur);
    const int limit = std::min(m_blockSize, kReadAhead);
    if (fetchBlock(&k, false, true, limit, false)) {
        m_pos = 0;
        return true;
    }
    fetchBlock(&k, false, false, limit, true);
    m_pos = m_block.size() - 1;
    return false;
}

} // namespace db
