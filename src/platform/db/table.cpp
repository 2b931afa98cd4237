#include "platform/db/table.h"

#include "platform/db/cachedupdates.h"
#include "platform/db/cursor.h"
#include "platform/db/datasource.h"
#include "platform/db/filter.h"
#include "platform/db/locks.h"
#include "platform/db/rowsnotice.h"
#include "platform/db/dialectops.h"
#include "platform/db/session.h"
#include "platform/db/values.h"

#include <QVarLengthArray>

#include <algorithm>

namespace db {

Table::Table(QObject *parent) : Dataset(parent) {}

Table::Table(Database *db, const QString &tableName, QObject *parent) : Dataset(parent)
{
    setDatabase(db);
    setTableName(tableName);
}

Table::~Table()
{
    try {
        close();
    } catch (...) {
    }
}

void Table::setTableName(const QString &name)
{
    if (active())
        close();
    m_tableName = name;
}

bool Table::exists()
{
    return requireDatabase().tableExists(m_tableName);
}

void Table::setIndexFieldNames(const QString &fields)
{
    if (fields == m_indexFieldNames && m_indexName.isEmpty())
        return;
    if (active()) {
        checkBrowseMode();
        settle(); // the new order keeps the record
    }
    m_indexFieldNames = fields;
    m_indexName.clear();
    m_orderResolved = false;
    if (active())
        rebuildCursor(true);
}

void Table::setIndexName(const QString &name)
{
    if (name == m_indexName && m_indexFieldNames.isEmpty())
        return;
    if (active()) {
        checkBrowseMode();
        settle();
    }
    m_indexName = name;
    m_indexFieldNames.clear();
    m_orderResolved = false;
    if (active())
        rebuildCursor(true);
}

namespace {
struct Order
{
    QStringList fields;
    bool nocase = false;
    bool desc = false;
};

Order resolveOrder(const TableDef &def, const QString &indexName, const QString &indexFields)
{
    Order o;
    if (!indexName.isEmpty()) {
        const IndexDef *ix = def.index(indexName);
        if (!ix) {
            if (indexName.compare(QLatin1String("primary"), Qt::CaseInsensitive) == 0) {
                o.fields = def.primaryKey;
                return o;
            }
            throw DbError(ErrorKind::General, QStringLiteral("Index does not exist. Index: ") + indexName);
        }
        o.fields = ix->fields;
        o.nocase = ix->caseInsensitive;
        o.desc = ix->descending;
        return o;
    }
    if (indexFields.trimmed().isEmpty()) {
        o.fields = def.primaryKey;
        return o;
    }
    for (const QString &f : indexFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const FieldDef *fd = def.field(f.trimmed());
        if (!fd)
            throw DbError(ErrorKind::FieldNotFound, QStringLiteral("Field '%1' not found").arg(f.trimmed()));
        o.fields << fd->name;
    }
    auto starts = [&](const QStringList &ixFields) {
        if (ixFields.size() < o.fields.size())
            return false;
        for (int i = 0; i < o.fields.size(); ++i)
            if (ixFields[i].compare(o.fields[i], Qt::CaseInsensitive) != 0)
                return false;
        return true;
    };
    if (starts(def.primaryKey))
        return o;
    for (const IndexDef &ix : def.indexes)
        if (starts(ix.fields)) {
            o.nocase = ix.caseInsensitive;
            o.desc = ix.descending;
            return o;
        }
    return o;
}
} // namespace

QStringList Table::orderFields() const
{
    if (m_def.name.isEmpty())
        return m_indexFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return resolveOrder(m_def, m_indexName, m_indexFieldNames).fields;
}

void Table::doOpen()
{
    Database &db = requireDatabase();
    const QString name = Database::tableNameOf(m_tableName);
    if (name.isEmpty())
        throw DbError(ErrorKind::TableNotFound, QStringLiteral("Table does not exist: (no table name)"));
    m_statements.clear();
    m_lastUpdate = nullptr;
    m_filterSql = {};
    m_orderResolved = false;
    try {
        m_def = db.connection().readTableDef(name);
    } catch (const DbError &e) {
        if (e.kind() == ErrorKind::TableNotFound)
            throw DbError(ErrorKind::TableNotFound, QStringLiteral("Table does not exist: ") + m_tableName, m_tableName);
        throw;
    }
    setFieldDefs(m_def.fields);
    m_keyIdx.clear();
    for (const QString &k : std::as_const(m_def.primaryKey))
        m_keyIdx << indexOfField(k);
    if (LockManager *lm = db.lockManager())
        lm->tableOpened(db, m_def.name, m_exclusive, this);
    try {
        if (cachedUpdates()) {
            m_cache = db.takeSpareCache(m_def);
            if (!m_cache)
                m_cache = std::make_unique<UpdateCache>(db, m_def);
        }
        rebuildCursor(false);
    } catch (...) {
        if (LockManager *lm = db.lockManager())
            lm->tableClosed(db, m_def.name, this);
        m_cursor.reset();
        m_cache.reset();
        throw;
    }
}

void Table::doClose()
{
    m_heldRows.clear(); // the close below ends every lock of this table
    m_cursor.reset();
    m_statements.clear();
    m_lastUpdate = nullptr;
    // Unapplied changes go with the close; the emptied cache stays with the
    // database for the next open.
    if (Database *db = database(); db && m_cache)
        db->keepSpareCache(std::move(m_cache));
    m_cache.reset();
    if (Database *db = database())
        if (LockManager *lm = db->lockManager())
            lm->tableClosed(*db, m_def.name, this);
}

void Table::rebuildCursor(bool keepPosition, bool overCache)
{
    Database &db = requireDatabase();
    backend::Connection &conn = db.connection();
    if (!m_orderResolved) {
        const Order o = resolveOrder(m_def, m_indexName, m_indexFieldNames);
        m_order.clear();
        for (const QString &f : o.fields) {
            OrderColumn c;
            c.field = indexOfField(f);
            c.nocase = o.nocase && values::isText(m_def.fields[c.field].type);
            c.desc = o.desc;
            m_order.push_back(c);
        }
        m_orderResolved = true;
    }
    std::vector<OrderColumn> order = m_order;
    auto colSql = [&](int i) {
        return conn.quoteIdentifier(m_def.fields[order[size_t(i)].field].name);
    };
    const backend::Dialect &dialect = conn.dialect();
    // Field i of the order against a parameter.
    auto cmp = [&](int i, const char *op) {
        return dialect.compare(colSql(i), op, QStringLiteral("?"), order[size_t(i)].nocase);
    };
    // Field i equal to a value known now, as a term of the WHERE's AND:
    // blank, or plainly equal (see holdTo).
    auto eq = [&](int i, const QVariant &v, QVariantList &vals) {
        if (v.isNull())
            return colSql(i) + QStringLiteral(" IS NULL");
        vals << v;
        return cmp(i, "=");
    };
    // Field i held to one typed value (a range's equal start and end, a
    // master link): blank, or plainly equal, so that a server plans the
    // table's statements once and keeps them (the blank-safe form of a
    // bound value is planned anew each time it runs). A value that becomes
    // blank or stops being blank changes the SQL, and the cursor is made
    // anew.
    auto holdTo = [&](Condition &c, int i, const QVariant &v) {
        QVariantList vals;
        const QString term = eq(i, v, vals);
        c.add(term, vals);
        c.hold(i, v);
    };
    auto typed = [&](int i, const QVariant &v) {
        const FieldDef &f = m_def.fields[order[size_t(i)].field];
        return values::coerce(f.type, f.size, v);
    };

    Condition base;
    // The range: start and end on the first order fields, blank lowest.
    if (m_rangeOn) {
        const int n = int(std::max(m_rangeStart.size(), m_rangeEnd.size()));
        if (n > int(order.size()))
            throw DbError(ErrorKind::General, QStringLiteral("Range has more values than the index has fields"));
        // Equal leading values become equalities; the first differing field
        // bounds the range (lexicographic order of the key).
        int i = 0;
        for (; i < n && i < m_rangeStart.size() && i < m_rangeEnd.size(); ++i) {
            const QVariant s = typed(i, m_rangeStart[i]);
            const QVariant e = typed(i, m_rangeEnd[i]);
            if (s != e || s.isNull() != e.isNull())
                break;
            holdTo(base, i, s);
        }
        if (i < n) {
            const QVariant s = i < m_rangeStart.size() ? typed(i, m_rangeStart[i]) : QVariant();
            const bool hasEnd = i < m_rangeEnd.size();
            const QVariant e = hasEnd ? typed(i, m_rangeEnd[i]) : QVariant();
            const bool startHasValue = i < m_rangeStart.size() && !s.isNull();
            // Lower bound on field i (and, for more fields, the rest of the
            // start key only where field i equals its start value).
            auto bound = [&](const QVariantList &key, bool lower) {
                QStringList ors, orsValued; // orsValued: for rows with a value in the first field
                QVariantList vals;
                const int cnt = int(key.size());
                for (int lvl = i; lvl < cnt; ++lvl) {
                    QStringList ands;
                    QString blankOr, valued; // the term at lvl, with and without its blank
                    QVariantList v;
                    for (int j = i; j < lvl; ++j)
                        ands << eq(j, typed(j, key[j]), v);
                    const QVariant kv = typed(lvl, key[lvl]);
                    const bool last = lvl == cnt - 1;
                    if (lower) {
                        if (kv.isNull())
                            ands << (last ? dialect.trueCondition() : colSql(lvl) + QStringLiteral(" IS NOT NULL"));
                        else {
                            ands << cmp(lvl, last ? ">=" : ">");
                            v << kv;
                        }
                    } else {
                        if (kv.isNull())
                            ands << (last ? colSql(lvl) + QStringLiteral(" IS NULL") : dialect.falseCondition());
                        else {
                            // A blank at the first bound field is below a start
                            // that has a value there; leaving it out keeps both
                            // bounds usable by the index, else SQLite reads the
                            // rest of the range by an OR of two scans and sorts
                            // it, at every block a walk goes on from its key.
                            const QString plain = cmp(lvl, last ? "<=" : "<");
                            if (lvl == i && startHasValue) {
                                ands << plain;
                            } else {
                                ands << QStringLiteral("(%1 IS NULL OR %2)").arg(colSql(lvl), plain);
                                // A walk forward past the first field's blanks
                                // needs no blank there either.
                                if (lvl == 0) {
                                    blankOr = ands.last();
                                    valued = plain;
                                }
                            }
                            v << kv;
                        }
                    }
                    const QString term = QLatin1Char('(') + ands.join(QStringLiteral(" AND ")) + QLatin1Char(')');
                    ors << term;
                    orsValued << (blankOr.isEmpty() ? term : QString(term).replace(blankOr, valued));
                    vals += v;
                }
                const QString all = QLatin1Char('(') + ors.join(QStringLiteral(" OR ")) + QLatin1Char(')');
                const QString allValued = QLatin1Char('(') + orsValued.join(QStringLiteral(" OR ")) + QLatin1Char(')');
                if (allValued != all)
                    base.add(all, allValued, vals);
                else
                    base.add(all, vals);
            };
            if (i < m_rangeStart.size() && !(m_rangeStart.size() == i + 1 && s.isNull()))
                bound(m_rangeStart, true);
            if (hasEnd)
                bound(m_rangeEnd, false);
        }
    }
    // The master link: the first order fields equal the master's fields.
    const QVariantList mv = masterValues();
    if (!mv.isEmpty()) {
        if (mv.size() > int(order.size()))
            throw DbError(ErrorKind::General, QStringLiteral("More master fields than index fields"));
        for (int i = 0; i < mv.size(); ++i)
            holdTo(base, i, typed(i, mv[i]));
    }
    if (m_filtered) {
        const filter::Sql f = m_filterSql.compile(m_filterText, m_def.fields, m_filterOptions, conn);
        base.add(f.where, f.values);
    }

    m_orderIdx.clear();
    for (const OrderColumn &c : order)
        m_orderIdx << c.field;
    // A cache that holds nothing is read as the table itself: the same rows,
    // and the table's indexes serve the walk (on a server the cache's view
    // sorted every row of a walk's range for each block, the more the
    // larger the table).
    m_onCache = m_cache && (overCache || m_cache->pending());
    const QString from = m_onCache ? m_cache->fromSql() : QString();
    // Only other values (a search keystroke, the next master record): the
    // cursor keeps its statements and takes the new values.
    if (!keepPosition && m_cursor && m_cursor->rebase(order, from, base))
        return;
    const std::optional<Row> keep = keepPosition ? currentCopy() : std::nullopt;
    // A cached table reads every field: in its view a row's id names the
    // same record only until the cache is applied, so a field left out could
    // not be read afterwards by that id.
    auto cursor = std::make_unique<KeysetCursor>(db, m_def.name, m_def.fields, std::move(order), std::move(base),
                                                 m_blockSize, from, &m_cells,
                                                 m_cache ? nullptr : &m_used);
    if (m_cursor)
        cursor->takeBuffers(*m_cursor);
    m_cursor = std::move(cursor);
    if (keep) {
        m_cursor->setCurrent(*keep);
        positioned();
        m_bof = m_eof = false;
        notifyRecordChanged();
    }
}

void Table::setBlockSize(int n)
{
    m_blockSize = std::max(2, n);
}

bool Table::doFirst() { return m_cursor->first(); }
bool Table::doLast() { return m_cursor->last(); }
bool Table::doNext() { return m_cursor->next(); }
bool Table::doPrior() { return m_cursor->prior(); }
const Row *Table::doCurrent() const { return m_cursor ? m_cursor->current() : nullptr; }
const Row *Table::doCurrentFor(int index) const { return m_cursor ? m_cursor->currentFor(index) : nullptr; }

void Table::doRefresh() { m_cursor->refresh(); }
int Table::doCount() { return m_cursor->count(); }
int Table::doRecNo() { return m_cursor->recNo(); }

bool Table::doHasCurrent() const { return m_cursor && m_cursor->has(); }

void Table::doReadForEdit(Row &buffer)
{
    // Inside a write transaction nobody else writes: the record as read
    // there is the stored one, unless another dataset wrote the table. The
    // edit takes the fields its block read; the others are read by row id
    // only when one of them is asked for or the post needs them, so a walk
    // that sets a field or two per record reads and converts no more.
    // Those it holds are copied as they are asked: a walk that sets a field
    // per record copies (and frees) none of the others.
    if (!m_cache && m_cursor->currentIsFresh()) {
        if (m_cursor->holdsApart()) {
            m_editPartial = m_cursor->readHeld(buffer, m_editAbsent);
        } else {
            m_heldGen = m_cursor->markHeld(buffer, m_editAbsent, kEditHeld, kEditAbsent);
            m_heldCursor = m_cursor.get();
            m_editPartial = true;
        }
        return;
    }
    // Else the edit reads the whole record: a walk that edits its records
    // gets them whole with its next blocks, not by a read of its own per edit.
    if (!m_cache)
        for (int i = 0; i < m_def.fields.size(); ++i)
            m_used.use(i);
    if (m_cursor->currentIsFresh()) {
        m_cursor->readCurrent(buffer);
        return;
    }
    // A row that lives in the cache is written by this table alone: held
    // with nothing written since, it is as the cache holds it.
    if (m_cache && m_cursor->has() && m_cursor->upToDate() && m_cache->holds(m_cursor->currentId())) {
        m_cursor->readCurrent(buffer);
        return;
    }
    auto fresh = m_cursor->readRow(m_cursor->currentId());
    if (!fresh)
        throw recordDeleted();
    m_cursor->replaceCurrent(*fresh, m_cursor->stamp());
    buffer = std::move(*fresh);
}

void Table::doCompleteEdit(Row &buffer, const std::vector<char> &absent)
{
    // What the edit's block holds, from there; the rest as stored.
    std::vector<char> missing(absent);
    bool read = false;
    for (size_t i = 0; i < missing.size() && int(i) < buffer.values.size(); ++i) {
        if (missing[i] == kEditHeld && doFillEditField(buffer, int(i)))
            missing[i] = 0;
        read = read || missing[i];
    }
    if (!read)
        return;
    auto stored = m_cursor->readRow(buffer.rowId);
    if (!stored)
        throw recordDeleted();
    for (int i = 0; i < buffer.values.size() && size_t(i) < missing.size(); ++i)
        if (missing[size_t(i)])
            buffer.values[i] = stored->values.value(i);
}

bool Table::doFillEditField(Row &buffer, int index)
{
    return m_cursor && m_heldCursor == m_cursor.get() &&
           m_cursor->fillHeld(m_heldGen, buffer.rowId, index, buffer.values[index]);
}

backend::Statement &Table::statement(const QByteArray &key, const std::function<QString()> &sql)
{
    auto it = m_statements.find(key);
    if (it == m_statements.end()) // the key may be raw data of the caller's: kept as a copy
        it = m_statements.emplace(QByteArray(key.constData(), key.size()),
                                  requireDatabase().connection().prepare(sql()))
                 .first;
    it->second->reset();
    return *it->second;
}

namespace {
// The prepared statement under key when there is one, without building the
// SQL's std::function (a batch posts record after record).
template <typename Map>
backend::Statement *preparedOnly(Map &statements, const QByteArray &key)
{
    const auto it = statements.find(key);
    if (it == statements.end())
        return nullptr;
    it->second->reset();
    return it->second.get();
}
} // namespace

namespace {
// A few field numbers compared in place (a call to compare memory costs
// more than the comparison).
bool sameFields(const std::vector<int> &a, const std::vector<int> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}
} // namespace

backend::Statement &Table::updateStatement(const std::vector<int> &fields)
{
    // The fields of the post before, again (a batch posts record after record).
    if (m_lastUpdate && sameFields(m_lastUpdateFields, fields)) {
        m_lastUpdate->reset();
        return *m_lastUpdate;
    }
    // One statement per set of changed fields, kept for the next post.
    const QList<FieldDef> &defs = m_def.fields;
    QByteArray mask(defs.size(), '0');
    for (const int i : fields)
        mask[i] = '1';
    backend::Statement *prepared = preparedOnly(m_statements, mask);
    backend::Statement &st = prepared ? *prepared : statement(mask, [&] {
        backend::Connection &conn = requireDatabase().connection();
        QStringList sets;
        for (const int i : fields)
            sets << conn.quoteIdentifier(defs[i].name) + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
            .arg(conn.quoteIdentifier(m_def.name), sets.join(QStringLiteral(", ")), conn.rowIdColumn());
    });
    m_lastUpdateFields = fields;
    m_lastUpdate = &st;
    return st;
}

void Table::bindTyped(backend::Statement &st, int index, FieldType type, const QVariant &v)
{
    // The numbers a walk sets, as the buffer holds them, straight; the rest
    // as stored values.
    switch (type) {
    case FieldType::Float:
    case FieldType::Currency:
        if (values::typeIdOf(v) == QMetaType::Double)
            return st.bindDouble(index, *static_cast<const double *>(v.constData()));
        break;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
        if (values::typeIdOf(v) == QMetaType::Int)
            return st.bindInt64(index, *static_cast<const int *>(v.constData()));
        break;
    default: break;
    }
    st.bind(index, v);
}

void Table::readThroughCache()
{
    if (m_onCache)
        return;
    const std::optional<Row> keep = currentCopy();
    rebuildCursor(false, true);
    if (keep)
        m_cursor->setCurrent(*keep);
}

void Table::doPost(bool inserting, Row &row, const QVector<bool> &changed)
{
    if (m_cache) {
        readThroughCache();
        const quint64 before = m_cursor->stamp();
        m_cursor->releaseRead(ReadRelease::Write); // its walk reads the cache
        m_cache->post(inserting, row, changed);
        if (inserting) {
            m_cursor->sawOwnWrite();
            m_cursor->setCurrent(row);
        } else {
            // An edit keeps its row id in the cache's view: a walk that edits
            // its records (lines renumbered) goes on from the block it is in.
            m_cursor->noteOwnWrite();
            m_cursor->replaceCurrent(row, before, &changedFields());
        }
        return;
    }
    Database &db = requireDatabase();
    backend::Connection &conn = db.connection();
    const QList<FieldDef> &defs = m_def.fields;
    const auto table = [&] { return conn.quoteIdentifier(m_def.name); };
    const quint64 before = m_cursor->stamp();
    if (!inserting && m_editPartial) {
        // A buffer read in part goes into the block held in place of the
        // record's changed fields; where the record may take another place,
        // or its key is looked up by, it is read whole first.
        bool inPlace = m_cursor->holdsAsRead(row.rowId);
        for (const QVector<int> *fields : {&m_keyIdx, &m_orderIdx})
            for (const int i : *fields)
                inPlace = inPlace && !changed.value(i);
        if (!inPlace)
            completeEdit();
    }
    {
        // Inside the caller's transaction a post is its statement alone.
        WriteScope w(db, m_cursor->tableChanges());
        if (inserting) {
            for (int i = 0; i < defs.size(); ++i) {
                if (defs[i].type == FieldType::AutoInc && row.values[i].isNull()) {
                    backend::Statement &st = statement(QByteArray("max:") + QByteArray::number(i), [&] {
                        return QStringLiteral("SELECT coalesce(max(%1), 0) + 1 FROM %2")
                            .arg(conn.quoteIdentifier(defs[i].name), table());
                    });
                    st.step();
                    row.values[i] = int(st.columnInt64(0));
                    st.reset();
                }
            }
            backend::Statement &st = statement(QByteArray("insert"), [&] {
                QStringList cols, qs;
                for (const FieldDef &f : defs) {
                    cols << conn.quoteIdentifier(f.name);
                    qs << QStringLiteral("?");
                }
                const backend::ServerDialect *server = backend::serverDialect(conn.dialect());
                return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table(), cols.join(QStringLiteral(", ")), qs.join(QStringLiteral(", "))) +
                       (server ? server->returningRowId() : QString());
            });
            for (int i = 0; i < defs.size(); ++i)
                st.bind(i + 1, row.values[i]);
            // On a server the new row's id comes with the insert (a row);
            // asking for it afterwards would cost a round trip of its own.
            row.rowId = st.step() ? st.columnInt64(0) : conn.lastInsertRowId();
            st.reset();
        } else if (const std::vector<int> &fields = changedFields(); !fields.empty()) {
            backend::Statement &st = updateStatement(fields);
            int n = 1;
            for (const int i : fields)
                bindTyped(st, n++, defs[i].type, row.values[i]);
            st.bindInt64(n, row.rowId);
            // Sent: in a transaction whose writes are batched it reaches
            // the server with what runs next, and a record gone is told
            // then.
            st.sendWrite(requireChanged);
            // A single integer key is the row id itself in storage: a new
            // number moves the record to another id, which is looked up, or
            // a later change would reach no record, or another record that
            // took the old number.
            bool keyChanged = false;
            for (const int i : std::as_const(m_keyIdx))
                keyChanged = keyChanged || changed.value(i);
            if (keyChanged) {
                backend::Statement &id = statement(QByteArray("rowid-by-key"), [&] {
                    QStringList where;
                    for (const int i : std::as_const(m_keyIdx))
                        where << conn.quoteIdentifier(defs[i].name) + QStringLiteral(" = ?");
                    return QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                        .arg(conn.rowIdColumn(), table(), where.join(QStringLiteral(" AND ")));
                });
                for (int j = 0; j < m_keyIdx.size(); ++j)
                    id.bind(j + 1, row.values[m_keyIdx[j]]);
                if (id.step())
                    row.rowId = id.columnInt64(0);
                id.reset();
            }
        }
        w.commit();
    }
    if (inserting) {
        m_cursor->sawOwnWrite();
        m_cursor->setCurrent(row);
    } else {
        m_cursor->replaceCurrent(row, before, &changedFields());
    }
}

void Table::doDelete()
{
    Database &db = requireDatabase();
    backend::Connection &conn = db.connection();
    if (m_cache)
        readThroughCache();
    // By its id: reading the whole record could stand on another one.
    const qint64 rowId = m_cursor->currentId();
    const bool upToDate = m_cursor->upToDate();
    if (m_cache) {
        m_cursor->releaseRead(ReadRelease::Write);
        m_cache->remove(rowId);
        m_cursor->sawOwnWrite();
    } else {
        {
            WriteScope w(db, m_cursor->tableChanges());
            backend::Statement &st = statement(QByteArray("delete"), [&] {
                return QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                    .arg(conn.quoteIdentifier(m_def.name), conn.rowIdColumn());
            });
            st.bindInt64(1, rowId);
            st.step();
            st.reset();
            w.commit();
        }
        m_cursor->sawOwnWrite();
    }
    const bool onNext = m_cursor->removedCurrent(upToDate);
    if (!m_cursor->has()) {
        m_bof = m_eof = true;
    } else {
        m_bof = false;
        m_eof = !onNext;
    }
}

bool Table::doLocate(const QVector<int> &fields, const QVariantList &vals, LocateOptions o, bool move, Row *found)
{
    backend::Connection &conn = requireDatabase().connection();
    Condition c;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef &f = m_def.fields[fields[i]];
        const QString col = conn.quoteIdentifier(f.name);
        const bool text = values::isText(f.type);
        const bool nocase = text && (o & LocateCaseInsensitive);
        const QVariant v = vals[i];
        if (v.isNull())
            c.add(col + QStringLiteral(" IS NULL"));
        else if (text && (o & LocatePartialKey) && v.toString().isEmpty())
            c.add(conn.dialect().trueCondition()); // every record begins with nothing, as in a filter
        else if (text && (o & LocatePartialKey)) {
            QVariantList bound;
            const QString test = filter::prefixTest(col, v.toString(), o & LocateCaseInsensitive,
                                                    conn.dialect(), bound);
            c.add(QStringLiteral("(%1 IS NOT NULL AND %2)").arg(col, test), bound);
        }
        else // a value: equal plainly, so that a server plans the look-up once (see seekKey)
            c.add(conn.dialect().compare(col, "=", QStringLiteral("?"), nocase), {v});
    }
    auto row = m_cursor->findFirst(c);
    if (!row)
        return false;
    if (found)
        *found = *row;
    if (move)
        m_cursor->setCurrentAsRead(*row);
    return true;
}

void Table::doFilterChanged() { rebuildCursor(false); }
bool Table::filterChangeReadsNothing() const { return true; }

void Table::doLock()
{
    Database &db = requireDatabase();
    LockManager *lm = db.lockManager();
    if (!lm || !Table::doHasCurrent()) // called directly: inline here
        return;
    const qint64 rowId = m_cursor->currentId();
    if (m_cache) {
        // Cached changes are stored only when applied and take no lock of
        // their own; a record someone else holds is still refused.
        if (rowId > 0 && !m_heldRows.contains(rowId))
            lm->requireRecordsFree(db, m_def.name, {rowId}, this);
        return;
    }
    lm->lockRecord(db, m_def.name, rowId, this);
    m_lockedRow = rowId;
}

void Table::doUnlock()
{
    if (!m_lockedRow)
        return;
    Database &db = requireDatabase();
    if (LockManager *lm = db.lockManager())
        lm->unlockRecord(db, m_def.name, m_lockedRow, this);
    m_lockedRow = 0;
}

void Table::initNewRecord(Row &row)
{
    Dataset::initNewRecord(row);
    const QVariantList mv = masterValues();
    const QStringList of = orderFields();
    for (int i = 0; i < mv.size() && i < of.size(); ++i) {
        const int f = indexOfField(of[i]);
        if (f >= 0)
            row.values[f] = values::coerce(m_def.fields[f].type, m_def.fields[f].size, mv[i]);
    }
}

void Table::setRange(const QVariantList &start, const QVariantList &end)
{
    requireActive();
    checkBrowseMode();
    m_rangeStart = start;
    m_rangeEnd = end;
    m_rangeOn = true;
    rebuildCursor(false);
    deferFirst();
    RowsNotice::send(*this);
}

void Table::cancelRange()
{
    if (!m_rangeOn)
        return;
    m_rangeOn = false;
    m_rangeStart.clear();
    m_rangeEnd.clear();
    if (active()) {
        checkBrowseMode();
        rebuildCursor(false);
        deferFirst();
        RowsNotice::send(*this);
    }
}

QVariantList Table::typedKey(const QVariantList &keyValues) const
{
    if (keyValues.size() > m_orderIdx.size() || keyValues.isEmpty())
        throw DbError(ErrorKind::General, QStringLiteral("Key has more values than the index has fields"));
    QVariantList vals;
    vals.reserve(keyValues.size());
    for (int i = 0; i < keyValues.size(); ++i) {
        const FieldDef &f = m_def.fields[m_orderIdx[i]];
        vals << values::coerce(f.type, f.size, keyValues[i]);
    }
    return vals;
}

bool Table::findKey(const QVariantList &keyValues) { return findKeyOf(keyValues.constData(), keyValues.size()); }

bool Table::findKey(std::initializer_list<QVariant> keyValues)
{
    return findKeyOf(keyValues.begin(), qsizetype(keyValues.size()));
}

bool Table::findKeyOf(const QVariant *keyValues, qsizetype n)
{
    requireActive();
    checkBrowseMode();
    if (n > m_orderIdx.size() || n == 0)
        throw DbError(ErrorKind::General, QStringLiteral("Key has more values than the index has fields"));
    // Typed on the stack: a look-up per record of a walk allocates nothing.
    QVarLengthArray<QVariant, 4> vals;
    try {
        for (qsizetype i = 0; i < n; ++i) {
            const FieldDef &f = m_def.fields[m_orderIdx[i]];
            vals.append(values::coerce(f.type, f.size, keyValues[i]));
        }
    } catch (const DbError &e) {
        if (e.kind() == ErrorKind::InvalidValue)
            return false; // a value the field cannot hold matches nothing
        throw;
    }
    fire(beforeScroll);
    if (!m_cursor->seekKey(vals.constData(), size_t(vals.size())))
        return false;
    positioned();
    m_bof = m_eof = false;
    fire(afterScroll);
    notifyRecordChanged();
    return true;
}

void Table::findNearest(const QVariantList &keyValues)
{
    requireActive();
    checkBrowseMode();
    const QVariantList key = typedKey(keyValues);
    fire(beforeScroll);
    positioned();
    if (auto row = m_cursor->findNearest(key)) {
        m_cursor->setCurrent(*row);
        m_bof = m_eof = false;
    } else {
        const bool has = m_cursor->last();
        m_eof = true;
        m_bof = !has;
    }
    fire(afterScroll);
    notifyRecordChanged();
}

void Table::setKey() { enterSetKey(true); }
void Table::editKey() { enterSetKey(false); }

namespace {
QVariantList keyFromBuffer(const Table &t, const Row &buf, const QVector<bool> &assigned)
{
    QVariantList key;
    for (const QString &f : t.orderFields()) {
        const Field *fld = t.findField(f);
        if (!fld || !assigned.value(fld->index()))
            break;
        key << buf.values.value(fld->index());
    }
    return key;
}
} // namespace

bool Table::gotoKey()
{
    requireActive();
    const QVariantList key = keyFromBuffer(*this, m_keyBuffer, keyAssigned());
    setState(DatasetState::Browse);
    if (key.isEmpty())
        return false;
    return findKey(key);
}

void Table::gotoNearest()
{
    requireActive();
    const QVariantList key = keyFromBuffer(*this, m_keyBuffer, keyAssigned());
    setState(DatasetState::Browse);
    if (key.isEmpty()) {
        first();
        return;
    }
    findNearest(key);
}

void Table::setMasterSource(DataSource *master)
{
    if (m_master == master)
        return;
    for (auto &c : m_masterConn)
        disconnect(c);
    m_master = master;
    if (master) {
        m_masterConn[0] = connect(master, &DataSource::dataChanged, this, [this] { masterChanged(); });
        m_masterConn[1] = connect(master, &DataSource::dataSetChanged, this, [this] { masterChanged(); });
    }
    masterChanged();
}

void Table::setMasterFields(const QString &fields)
{
    m_masterFields = fields;
    masterChanged();
}

QVariantList Table::masterValues() const
{
    QVariantList out;
    if (!m_master || m_masterFields.trimmed().isEmpty())
        return out;
    Dataset *m = m_master->dataSet();
    if (!m || !m->active())
        return out;
    for (const QString &f : m_masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << m->fieldByName(f.trimmed()).value();
    return out;
}

void Table::masterChanged()
{
    if (!active())
        return;
    if (state() == DatasetState::Edit || state() == DatasetState::Insert)
        return; // the detail follows once its own edit is done
    rebuildCursor(false);
    positioned();
    const bool has = m_cursor->first();
    m_bof = true;
    m_eof = !has;
    fire(afterScroll);
    notifyRecordChanged();
    RowsNotice::send(*this);
}

TableDef Table::structure()
{
    if (active())
        return m_def;
    return requireDatabase().tableDef(m_tableName);
}

QStringList Table::primaryIndexFields() { return structure().primaryKey; }

QStringList Table::indexNames()
{
    QStringList out;
    for (const IndexDef &ix : structure().indexes)
        out << ix.name;
    return out;
}

void Table::createTable(const TableDef &defIn)
{
    if (active())
        close();
    TableDef def = defIn;
    if (def.name.isEmpty())
        def.name = m_tableName;
    requireDatabase().createTable(def);
}

void Table::applyUpdates()
{
    if (!m_cache)
        return Dataset::applyUpdates();
    checkBrowseMode();
    Database &db = requireDatabase();
    // Nothing is written while another user holds one of the rows.
    if (LockManager *lm = db.lockManager())
        lm->requireRecordsFree(db, m_def.name, m_cache->storedRowIds(), this);
    m_cache->apply();
}

void Table::commitUpdates()
{
    if (!m_cache)
        return Dataset::commitUpdates();
    checkBrowseMode();
    settle();
    std::optional<Row> cur = currentCopy();
    // After rows that were all new were applied, the record is the one now
    // stored, under an id the apply told: no read for it (the neighbours
    // are read when the table moves).
    const std::optional<qint64> stored = cur ? m_cache->storedIdAfterApply(cur->rowId) : std::nullopt;
    m_cache->commit();
    releaseHeldRows();
    if (!stored)
        return reposition(cur);
    cur->rowId = *stored;
    rebuildCursor(false);
    positioned();
    m_cursor->setCurrent(*cur);
    m_bof = m_eof = false;
    notifyRecordChanged();
}

void Table::cancelUpdates()
{
    if (!m_cache)
        return Dataset::cancelUpdates();
    cancel();
    settle();
    const std::optional<Row> cur = currentCopy();
    m_cache->cancel();
    releaseHeldRows();
    reposition(cur);
}

void Table::lockCurrentRecord()
{
    requireActive();
    if (!m_cache)
        return Dataset::applyUpdates(); // refused: cached updates are not enabled
    Database &db = requireDatabase();
    LockManager *lm = db.lockManager();
    settle();
    if (!m_cursor->has())
        throw DbError(ErrorKind::General, QStringLiteral("Cannot perform this operation on an empty dataset"));
    const qint64 rowId = m_cursor->currentId();
    if (!lm || rowId <= 0 || m_heldRows.contains(rowId))
        return;
    lm->holdRecord(db, m_def.name, rowId, this);
    m_heldRows << rowId;
}

void Table::releaseHeldRows()
{
    const QList<qint64> rows = std::exchange(m_heldRows, {});
    Database &db = requireDatabase();
    if (LockManager *lm = db.lockManager())
        for (const qint64 rowId : rows)
            lm->unlockRecord(db, m_def.name, rowId, this);
}

std::optional<Row> Table::currentCopy() const
{
    if (const Row *r = doCurrent())
        return *r;
    return std::nullopt;
}

bool Table::updatesPending() const { return m_cache && m_cache->pending(); }

// After the cache was emptied the rows carry their stored ids: find the
// record again by its primary key, else start at the first.
void Table::reposition(const std::optional<Row> &row)
{
    rebuildCursor(false);
    positioned();
    bool found = false;
    if (row && !m_def.primaryKey.isEmpty()) {
        QVector<int> fields;
        QVariantList vals;
        for (const QString &f : m_def.primaryKey) {
            fields << indexOfField(f);
            vals << row->values.value(fields.last());
        }
        found = doLocate(fields, vals, 0, true, nullptr);
    } else if (row && row->rowId > 0) {
        if (auto r = m_cursor->readRow(row->rowId)) {
            m_cursor->setCurrent(*r);
            found = true;
        }
    }
    if (found) {
        m_bof = m_eof = false;
    } else {
        const bool has = m_cursor->first();
        m_bof = true;
        m_eof = !has;
    }
    notifyRecordChanged();
}

} // namespace db
