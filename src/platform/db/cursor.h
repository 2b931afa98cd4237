#pragma once
// Internal: the keyset cursor behind Table. Rows are read in blocks in the
// order of the index columns plus the row id; the next block continues
// after the last row seen, by index-range conditions that treat null (a
// blank) as the smallest value. Nothing reads the whole table.

#include "platform/db/backend.h"
#include "platform/db/dataset.h"
#include "platform/db/session.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace db {

class Database;

struct OrderColumn
{
    int field = -1;      // index into the fields; -1 for the row id
    bool nocase = false; // compare and sort without regard to case
    bool desc = false;
};

struct Condition
{
    QString sql;          // empty for none
    QVariantList values;  // typed values for its ? placeholders
    // The same condition for rows whose first order field has a value (a
    // walk forward from a key with a value there), when it can be written
    // without "blank or" terms that make SQLite read the rest of the range
    // by an OR of scans; empty when there is no such form.
    QString valuedSql;
    QVariantList valuedValues;
    bool hasValued = false;
    // The typed values the condition holds the first order fields to (a
    // range whose start and end agree there, a master link): a walk from a
    // key with these values reads nothing where they would differ.
    QVariantList held;
    void hold(int orderField, const QVariant &typed)
    {
        if (orderField < held.size())
            held[orderField] = typed;
        else if (orderField == held.size())
            held << typed; // only the first fields, without a gap
    }
    void add(const QString &s, const QVariantList &v = {})
    {
        append(sql, values, s, v);
        if (hasValued)
            append(valuedSql, valuedValues, s, v);
    }
    // A term that reads `whenValued` for rows with a value in the first
    // order field.
    void add(const QString &s, const QString &whenValued, const QVariantList &v)
    {
        if (!hasValued) {
            hasValued = true;
            valuedSql = sql;
            valuedValues = values;
        }
        append(sql, values, s, v);
        append(valuedSql, valuedValues, whenValued, v);
    }

private:
    static void append(QString &to, QVariantList &toValues, const QString &s, const QVariantList &v)
    {
        if (s.isEmpty())
            return;
        to = to.isEmpty() ? s : to + QStringLiteral(" AND ") + s;
        toValues += v;
    }
};

// Which fields a block's statements select, in their order after the row
// id, and which they leave out (empty: every field, in field order).
struct ColumnMap
{
    std::vector<int> read;
    std::vector<int> absent;
    quint64 id = 0; // another for every other map
};

// Rows of a block as stored cells, converted to typed values only for the
// record a caller looks at.
struct Block
{
    int cols = 0;
    std::vector<qint64> ids;
    std::vector<backend::Cell> cells;
    QByteArray bytes;
    int size() const { return int(ids.size()); }
    bool empty() const { return ids.empty(); }
    // Empties the block; its memory stays for the next rows.
    void clear()
    {
        ids.clear();
        bytes.resize(0);
    }
    // Rows 0 .. absentRows-1 of the cells hold the absent marks of map
    // absentMap (kept across reads: a walk with the same map marks each
    // row's room once, not per read).
    quint64 absentMap = 0;
    size_t absentRows = 0;
    void cellsWritten(size_t fromRow) { absentRows = std::min(absentRows, fromRow); }
    // Cells for rows up to n, their first row's cell returned. The cells
    // past the rows held are room, made once: every read writes all cells
    // of its row.
    backend::Cell *room(size_t n)
    {
        if (cells.size() < n * size_t(cols))
            cells.resize(n * size_t(cols));
        return cells.data();
    }
    // Reads up to limit more rows of st (row id, then cols cells each, or
    // with map the cells of map->read, the others marked absent); returns
    // how many, fewer when st has no more.
    int append(backend::Statement &st, int limit, const ColumnMap *map = nullptr);
    void reverse();
    // Takes row r out; the rows after it move up.
    void erase(int r);
    const backend::Cell *row(int r) const { return cells.data() + size_t(r) * size_t(cols); }
    std::vector<backend::Cell> narrow; // rows as a map's statement gives them
    // Overwrites row r with typed values of the given fields (only those
    // listed in only, when given).
    void setRow(int r, const Row &values, const QList<FieldDef> &fields, const std::vector<int> *only = nullptr);
};

// A stored cell as the typed value of a field of that type, into o, which
// keeps its storage where it can; false (o untouched) for an Absent cell.
bool typedFromCell(FieldType type, const backend::Cell &c, const char *bytes, QVariant &o);

// Before a read that must see what other processes committed (a table's
// block or look-up, a query's open or refresh): outside a transaction,
// every reader of the connection lets go unless the read it holds is still
// current, so none of them keeps the connection's view older.
void freshRead(Database &db);

class KeysetCursor : public OpenReader
{
public:
    // fromSql, when given, is selected from in place of the table (a
    // subquery under the table's name: the cached-updates view).
    // view, when given, is kept pointing at the current record's cells (see
    // Dataset::currentCell) until the cursor is destroyed.
    // used, when given, names the fields read with each block (besides the
    // order fields); the others are read by row id when a record's value is
    // asked for. Without it every field is read with the block.
    KeysetCursor(Database &db, const QString &table, const QList<FieldDef> &fields,
                 std::vector<OrderColumn> order, Condition base, int blockSize, const QString &fromSql = {},
                 backend::CellView *view = nullptr, const UsedFields *used = nullptr);
    ~KeysetCursor();
    KeysetCursor(const KeysetCursor &) = delete;
    KeysetCursor &operator=(const KeysetCursor &) = delete;

    bool first();
    bool last();
    bool next();
    bool prior();
    const Row *current() const { return currentFor(-1); }
    // The current record with at least field index read (every field for
    // -1; index past the fields: as held): fields the block left out are
    // read when one of them is asked, see completeCurrent.
    const Row *currentFor(int index) const;
    int count();
    int recNo();
    // Re-reads from the current record on (or the first when it is gone).
    void refresh();
    // Makes `row` the current record (a block of one; neighbours are read
    // when the cursor moves).
    void setCurrent(const Row &row);
    // The same for a row just read from the cursor's source (findFirst's):
    // it is as stored now, with nothing written since.
    void setCurrentAsRead(const Row &row)
    {
        setCurrent(row);
        m_seen = stamp();
    }
    // The first row in order that also meets `extra`.
    std::optional<Row> findFirst(const Condition &extra);
    // The first row whose first key.size() order values are at or after key.
    std::optional<Row> findNearest(const QVariantList &key);
    std::optional<Row> readRow(qint64 rowId);
    // Stands on the first row whose first keys.size() order values equal
    // keys (typed); false (and no move) when there is none.
    bool seekKey(const QVariant *keys, size_t n);
    // After the current row was deleted: stand on its successor (true), or
    // on the new last row (false; also when empty). upToDate: the block
    // held was read with nothing written since but the delete (see
    // upToDate()).
    bool removedCurrent(bool upToDate = false);
    // Whether nothing was written since the block held was read.
    bool upToDate() const { return m_seen == stamp(); }
    bool has() const { return m_single || (m_pos >= 0 && m_pos < m_block.size()); }
    // The current record, typed, into out (which keeps its storage where
    // it can); only when has().
    void readCurrent(Row &out) const;
    // The current record as its block holds it, into out: the fields the
    // block read, typed; those it left out are marked in absent (and null
    // in out). Returns whether any was left out. Only when has().
    bool readHeld(Row &out, std::vector<char> &absent) const;
    // The current record left where its block holds it, for an edit that
    // copies only what it reads: out gets the row id, absent marks each
    // field held (the block read it) or missing (to be read as stored).
    // Returns the block's generation, which fillHeld asks for. Only when
    // has() and the record is not one set apart (readHeld then).
    quint64 markHeld(Row &out, std::vector<char> &absent, char held, char missing) const;
    bool holdsApart() const { return m_single.has_value(); }
    // Field index of the record rowId as marked by markHeld (gen its
    // answer) into out; false when the block no longer holds it so.
    bool fillHeld(quint64 gen, qint64 rowId, int index, QVariant &out) const;
    // Whether the current record is rowId as the block read it, with
    // nothing written since: a write through this cursor's dataset that
    // keeps its order fields then keeps it in its place (replaceCurrent).
    bool holdsAsRead(qint64 rowId) const
    {
        return !m_single && has() && m_seen == stamp() && currentId() == rowId;
    }
    // When order, source and base condition have the SQL this cursor was
    // made with (a filter, range or master with other values only), takes
    // base's values and stands before the first record as a new cursor
    // would, keeping its prepared statements; false (nothing changed) else.
    bool rebase(const std::vector<OrderColumn> &order, const QString &fromSql, Condition &base);
    // Takes over the memory of another cursor's blocks (emptied), before
    // that one goes: a table whose range is set again and again then
    // allocates and frees nothing per range.
    void takeBuffers(KeysetCursor &from);
    qint64 currentId() const { return m_single ? m_single->rowId : m_block.ids[size_t(m_pos)]; }
    // Called after a write through this cursor's own dataset.
    void sawOwnWrite();
    // The current record was written (or re-read) as `row` through this
    // cursor's own dataset: when its place in the order is the same, it
    // replaces the held copy and the walk goes on from the block it is in;
    // else it becomes the current record as with setCurrent.
    // `before` is stamp() taken just before the write (now, for a re-read).
    // With `changed` (field indexes in field order), only those fields
    // differ from the held copy.
    void replaceCurrent(const Row &row, quint64 before, const std::vector<int> *changed = nullptr);
    quint64 stamp() const { return m_db.changeCount() + *m_tableChanges; }
    // Marks a write through this cursor's own dataset, not yet seen by the
    // cursor (replaceCurrent follows with the stamp taken before it).
    void noteOwnWrite() { ++*m_tableChanges; }
    // Whether the held current record is as stored: read inside the write
    // transaction that is still open, with no write to the table since
    // other than through this cursor's own dataset.
    bool currentIsFresh() const
    {
        return has() && m_readTxn != 0 && m_readTxn == m_db.transactionSerial() && upToDate();
    }
    void releaseRead(ReadRelease why) override;
    // The change counter of this cursor's table (see Database).
    quint64 *tableChanges() const { return m_tableChanges; }

private:
    // Set on entry to every call that can move the cursor or change its
    // block: the view follows when the call returns, also by an exception.
    struct Publish
    {
        KeysetCursor *c;
        ~Publish() { c->publish(); }
    };
    void publish() const
    {
        if (!m_view)
            return;
        if (m_single || m_pos < 0 || m_pos >= m_block.size())
            m_view->set(nullptr, nullptr);
        else
            m_view->set(m_block.row(m_pos), m_block.bytes.constData());
    }
    QString orderSql(bool forward) const;
    QString columnSql(const OrderColumn &c) const;
    backend::Statement &stmt(const QString &sql);
    // Appends up to limit rows to out; returns how many.
    // With every, all fields are read (else those of m_select).
    int fetch(const QVariantList *key, bool inclusive, bool forward, int limit, Block &out, bool every = false);
    // Fetches into the spare block and makes it the current one when it
    // got rows (or always, with replaceEmpty).
    bool fetchBlock(const QVariantList *key, bool inclusive, bool forward, int limit, bool replaceEmpty,
                    bool every = false);
    Row rowAt(const Block &b, int r) const;
    // Returns whether fields were left out (those are not set, or with
    // absentFields, sized to the fields, marked there and made null).
    bool fillRow(const Block &b, int r, Row &out, std::vector<char> *absentFields = nullptr) const;
    // One field's typed value from its cell; false (o untouched) when absent.
    bool fillField(const backend::Cell &c, const char *bytes, int i, QVariant &o) const;
    // Makes field i of the held record (m_row) from its cell, once per record.
    void makeField(int i) const;
    int countSegments(const QVariantList &key, bool forward);
    QVariantList keyOf(const Row &r) const;
    Row read(backend::Statement &st) const;
    void checkStale();
    int growBlock(bool forward);
    struct Segment
    {
        QString where;
        QVariantList values;
    };
    std::vector<Segment> segments(const QVariantList *key, bool inclusive, bool forward) const;
    // Whether the segments from key leave out every row whose first order
    // field is blank: forward in ascending order from a key with a value
    // there (then the base condition's valued form holds for them).
    bool pastBlanks(const QVariantList *key, bool forward) const;
    QString segmentSql(const Condition &c, bool forward, bool limited, bool every = false) const;
    // The forward walk: the block after `key` read from statements kept
    // stepping, one per segment, so that the next block of a one-way walk
    // costs no new query.
    int streamFetch(const QVariantList *key, bool inclusive, int limit, Block &out);
    bool streamContinues() const;
    // Whether the walk's statements ended after the block's last record,
    // with nothing written since and no pause.
    bool streamEnded() const;
    void bindStreamSegment();
    // The stream's segments from key on, the first one bound.
    void startStream(const QVariantList &key, bool inclusive);
    void dropStream();
    void takeSpare();
    // Before a read that must see other processes' writes: outside a write
    // transaction every open walk of the connection lets go of its
    // snapshot, then the data version is checked.
    void freshRead();
    // Takes up fields newly asked for: the blocks from here on select them.
    void syncUsed();
    // The map of the block statements (m_select), null when they read every field.
    const ColumnMap *narrow() const { return m_map.absent.empty() ? nullptr : &m_map; }
    // The current record as held, only its order fields made (the others
    // as makeField leaves them): enough for its place in the order.
    const Row *heldRow() const;
    // Whether row's key sorts after the record before the current one in the
    // block and before the one after it, so that it stands where the
    // current record stands (false when it cannot tell).
    bool betweenNeighbours(const Row &row) const;
    // Reads the current record's fields that its block left out, by row id.
    // When another process changed the record since, in the fields the block
    // read, it is taken whole as it is now; when it is gone from its place
    // (deleted, or moved in the order), the cursor stands on the record now
    // at that place, as a read there again would show.
    void completeCurrent();

    Database &m_db;
    backend::Connection &m_conn;
    QString m_table;
    QString m_tableFrom; // the table's name as SQL
    QString m_from;
    QList<FieldDef> m_fields;
    std::vector<FieldType> m_types;
    std::vector<OrderColumn> m_order; // ends with the row id
    Condition m_base;
    int m_blockSize;
    QString m_select;    // the row id and the fields read with each block
    QString m_selectAll; // the row id and every field
    QString m_startSql[2][2]; // fetch's statement from the start, by [forward][every]
    const UsedFields *m_used;
    quint64 m_usedGen = ~0ull;
    ColumnMap m_map; // the fields the blocks read and leave out
    Block m_block;
    Block m_spare;
    mutable Row m_row;         // the current record, typed
    mutable quint64 m_rowGen = ~0ull;
    mutable int m_rowPos = -1;
    mutable quint64 m_rowToken = 0;     // changes whenever m_row is another record
    mutable std::vector<quint64> m_made; // per field: m_rowToken when its value was made
    quint64 m_gen = 0;         // changes whenever the block does
    quint64 m_firstGen = ~0ull; // m_gen of the block the last first() read
    int m_firstSize = 0;
    quint64 m_firstStamp = ~0ull; // stamp() when it read it
    quint64 m_endGen = ~0ull;   // m_gen of a block that read to the walk's end (forward)
    qint64 m_endMs = 0;         // when first() read it
    int m_pos = -1;
    int m_run = 1;
    int m_fill = 0;            // rows the block read from the walk may grow to
    bool m_lastForward = true;
    quint64 m_seen = 0;
    int m_count = -1;
    quint64 m_countSeen = 0;
    // The find-key statements by key length and whether the key holds a
    // blank (slot 2 * length + blank), each the cursor's own (as its
    // walk's are): a look-up per record of a walk then finds no statement
    // by its text, and nothing else can finalize one behind the cursor.
    // Parked in the database when the cursor goes or its columns change.
    struct KeyLookup
    {
        QString sql;
        std::unique_ptr<backend::Statement> st;
    };
    std::vector<KeyLookup> m_keyLookups;
    void dropKeyLookups();
    std::optional<Row> m_single;   // a record set as current (block of one)
    quint64 *m_tableChanges;
    quint64 m_readTxn = 0;         // transaction the block was read in (0: none)
    backend::CellView *m_view;

    struct Stream
    {
        std::map<QString, std::unique_ptr<backend::Statement>> statements; // by SQL
        std::vector<Segment> segments;
        bool valued = false; // the segments leave out blanks of the first order field
        size_t segment = 0;
        backend::Statement *st = nullptr; // stepping; null when ended or released
        // Where the dialect limits a statement to a page (see
        // ServerDialect::streamPageRows): the rows the bound statement may
        // give, and how many it gave.
        int page = 0;
        int taken = 0;
        bool ended = false; // the last segment read to its end
        quint64 stamp = 0;
        qint64 lastMs = 0;
    } m_stream;
};

} // namespace db
