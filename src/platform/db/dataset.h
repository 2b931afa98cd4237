#pragma once
// The common part of tables and queries: a cursor positioned on a current
// record, with states, fields, filter, locate, events and signals.
//
//   table.first();
//   while (!table.eof()) { total += table.fieldByName("Bedrag").asFloat(); table.next(); }
//
//   table.edit(); table.fieldByName("Naam").setAsString("Bakker"); table.post();
//
// Navigation: first() sets bof(), last() sets eof(); next() on the last
// record sets eof() and stays there, prior() on the first sets bof(). An
// empty dataset has both. Any write first posts or cancels nothing by
// itself: moving while in edit or insert state posts the record first.

#include "platform/db/backend.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <vector>

#include <cstring>

#include <functional>
#include <memory>
#include <vector>

namespace db {

class Database;
class Session;
class DataSource;

enum class DatasetState { Inactive, Browse, Edit, Insert, SetKey };

enum LocateOption : unsigned {
    LocateCaseInsensitive = 1,   // text compares without regard to case
    LocatePartialKey = 2,        // a text value matches as a prefix
};
using LocateOptions = unsigned;

enum FilterOption : unsigned {
    FilterCaseInsensitive = 1,   // text compares without regard to case
    FilterNoPartialCompare = 2,  // 'abc*' is the literal text "abc*", not a prefix
};
using FilterOptions = unsigned;

// One record as the engine holds it: the backend's row identity and the
// typed values in field order.
struct Row
{
    qint64 rowId = 0;
    QVector<QVariant> values;
};

// Stored fields by number, marked once asked for; gen changes with each
// new mark, so a cursor sees cheaply whether its columns still do.
struct UsedFields
{
    std::vector<char> used;
    quint64 gen = 0;
    void use(int index)
    {
        if (index < 0)
            return;
        if (size_t(index) >= used.size())
            used.resize(size_t(index) + 1, 0);
        if (!used[size_t(index)]) {
            used[size_t(index)] = 1;
            ++gen;
        }
    }
    bool has(int index) const { return size_t(index) < used.size() && used[size_t(index)]; }
};

class Dataset : public QObject
{
    Q_OBJECT
public:
    using Event = std::function<void(Dataset &)>;

    explicit Dataset(QObject *parent = nullptr);
    ~Dataset() override;

    // The database: given directly, or by name through the session (default
    // session when none is set), resolved at open.
    void setDatabase(Database *db);
    Database *database() const;
    void setDatabaseName(const QString &name);
    QString databaseName() const;
    void setSession(Session *s) { m_session = s; }

    void open();
    // Opens on the last record (what open() and then last() show), without
    // reading the first records: a window that shows the newest of many.
    // On an open dataset: last().
    void openOnLast();
    void close();
    bool active() const { return m_state != DatasetState::Inactive; }
    void setActive(bool on) { on ? open() : close(); }
    DatasetState state() const { return m_state; }

    void first();
    void last();
    void next();
    void prior();
    // Moves by n records (negative: backwards); returns how far it moved.
    int moveBy(int n);
    bool bof() const
    {
        settle();
        return m_bof;
    }
    bool eof() const
    {
        settle();
        return m_eof;
    }
    bool isEmpty();
    // Number of records within range, filter and master link. Counted when
    // asked and kept until the data changes.
    int recordCount();
    // 1-based position of the current record in that order; 0 when empty.
    int recNo();

    // Stored fields first, then the calculated ones.
    int fieldCount() const { return int(m_fields.size()); }
    Field &field(int index) const;
    // Throws DbError(FieldNotFound) "Field 'X' not found". A walk asks for
    // the same few names at every record: a name met before is found again
    // by where its text lies (and checked by comparing it) without a search.
    Field &fieldByName(const QString &name) const
    {
        if (Field *f = hintedField(name))
            return *f;
        return searchField(name);
    }
    Field *findField(const QString &name) const;
    // As fieldByName (the field counts as read), but null for a name the
    // dataset lacks.
    Field *fieldByNameIfAny(const QString &name) const
    {
        if (Field *f = hintedField(name))
            return f;
        return usedField(name);
    }
    QStringList fieldNames() const;
    QList<FieldDef> fieldDefs() const { return m_defs; }

    // Calculated fields: defined while closed, they follow the stored fields
    // (field(i), fieldByName, fieldNames) and are never stored. onCalcFields
    // sets them for the current record, or for the edit buffer, the first
    // time one of them is read after a move or a change; setting one changes
    // nothing else (no modified flag, no post).
    void addCalculatedField(const FieldDef &def);
    void clearCalculatedFields();
    int calculatedFieldCount() const { return int(m_calcDefs.size()); }
    bool isCalculated(int index) const { return index >= m_defs.size(); }
    // The calculated values of the current record, in field order.
    const QVector<QVariant> &calculatedValues() const;

    // Record states. edit() re-reads the current record (and locks it through
    // the session's lock manager); post() writes it; cancel() drops the edit.
    void edit();
    void insert();
    void append() { insert(); }
    void post();
    void cancel();
    void deleteRecord();
    // Posts when editing or inserting; nothing in browse state.
    void checkBrowseMode()
    {
        requireActive();
        if (m_state != DatasetState::Browse)
            leaveEditing();
    }
    // Re-reads the current record and its neighbours.
    void refresh();
    bool modified() const { return m_modified; }
    bool canModify() const;

    // Filters in the old engine's syntax: Naam = 'abc*' and (Nr > 3 or not Code = '').
    // A bad filter throws DbError(BadFilter) from setFilter on an open
    // dataset, or from open / setFiltered(true) otherwise.
    void setFilter(const QString &text);
    QString filter() const { return m_filterText; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }
    void setFilterOptions(FilterOptions o);
    FilterOptions filterOptions() const { return m_filterOptions; }

    // Locate: first record (in the current order, within range, filter and
    // link) whose fields equal the values; fields "A;B" with values
    // QVariantList{a, b}, or one field with one value. Moves there and
    // returns true; returns false and stays put when none matches.
    bool locate(const QString &fields, const QVariant &values, LocateOptions options = 0);
    // The result fields' value(s) of the first record that matches, without
    // moving; null when none.
    QVariant lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultFields);

    // While disabled (counted), data sources hear nothing, and detail
    // datasets do not follow. Enabling sends one record change.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

    // Cached updates (changes held until applied in a transaction): set
    // while closed. Applying on a dataset without them throws.
    void setCachedUpdates(bool on);
    bool cachedUpdates() const { return m_cachedUpdates; }
    virtual void applyUpdates();
    virtual void commitUpdates();
    virtual void cancelUpdates();
    virtual bool updatesPending() const { return false; }

    void setReadOnly(bool on) { m_readOnly = on; }
    bool readOnly() const { return m_readOnly; }

    // Events, one handler each, as windows set them. An exception thrown by a
    // before-handler stops the operation.
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, afterInsert, beforeEdit, afterEdit;
    Event beforePost, afterPost, beforeCancel, afterCancel;
    Event beforeDelete, afterDelete, beforeScroll, afterScroll;
    Event onNewRecord, afterRefresh;
    Event onCalcFields;

    // For Field: the current value and the write into the edit buffer.
    QVariant fieldValue(int index) const { return fieldValueRef(index); }
    const QVariant &fieldValueRef(int index) const;
    void setFieldValue(int index, const QVariant &v);
    // As setFieldValue with a number: into the edit buffer as it is where
    // the field holds that kind of number (a batch sets a number per record).
    void setFieldInteger(int index, int v);
    void setFieldFloat(int index, double v);
    // The current record as held (null when there is none).
    const Row *currentRow() const;
    // For Field's fast reads in browse state: the stored cell, when the
    // kind of dataset keeps one (nullptr otherwise). In edit state too, for
    // a field the edit holds where it found the record and nobody set: the
    // cells are that record's as long as the view was not set again (a walk
    // reads a field or two of each record it edits).
    const backend::Cell *currentCell(int index, const char **bytes) const
    {
        settle();
        if (!m_cells.row || index >= m_storedCount)
            return nullptr;
        if (m_state != DatasetState::Browse &&
            (m_state != DatasetState::Edit || !m_editPartial || m_cells.serial != m_editCellSerial ||
             index < 0 || size_t(index) >= m_editAbsent.size() || m_editAbsent[size_t(index)] != kEditHeld))
            return nullptr;
        *bytes = m_cells.bytes;
        return m_cells.row + index;
    }

signals:
    void stateChanged(db::DatasetState state);
    // The current record or its neighbours changed (scroll, open, refresh,
    // post, delete, cancel).
    void recordChanged();
    void fieldChanged(db::Field *field);
    // Sent before post: data-aware controls write their pending text.
    void updateData();

protected:
    // Count the receivers of the signals above: a signal nobody receives is
    // not sent (a batch moves, edits and posts record after record).
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;
    // What a kind of dataset provides. Cursor moves return false when there
    // is no record in that direction (first/last: when empty).
    virtual void doOpen() = 0;      // sets the field definitions via setFieldDefs
    virtual void doClose() = 0;
    virtual bool doFirst() = 0;
    virtual bool doLast() = 0;
    virtual bool doNext() = 0;
    virtual bool doPrior() = 0;
    virtual const Row *doCurrent() const = 0;
    // The current record with at least field index read (the others may
    // not be, where the kind of dataset reads them on first use).
    virtual const Row *doCurrentFor(int index) const
    {
        (void)index;
        return doCurrent();
    }
    virtual void doRefresh() = 0;
    virtual int doCount() = 0;
    virtual int doRecNo() = 0;
    // Whether there is a current record (as doCurrent() != nullptr, without
    // making the typed copy).
    virtual bool doHasCurrent() const { return doCurrent() != nullptr; }
    // Re-read the current record for editing (after locking it) into the
    // edit buffer, which keeps its storage where it can (a batch edits
    // record after record).
    virtual void doReadForEdit(Row &buffer) = 0;
    // A buffer read in part (see m_editAbsent): fills in the fields marked,
    // as stored.
    virtual void doCompleteEdit(Row &buffer, const std::vector<char> &absent)
    {
        (void)buffer;
        (void)absent;
    }
    // A field marked kEditHeld: copied into the buffer from where the edit
    // found it; false when it is no longer there (the record is completed
    // then).
    virtual bool doFillEditField(Row &buffer, int index)
    {
        (void)buffer;
        (void)index;
        return false;
    }
    // Reads the edit buffer's missing fields, once.
    void completeEdit() const;
    // Set by doReadForEdit when it left fields out of the buffer: those
    // marked are read (by doCompleteEdit) when one of them is asked or the
    // post needs them; an edit that sets a field or two reads no more than
    // its record's block held, and copies of that only what it asks.
    // kEditAbsent: to be read as stored; kEditHeld: held where the edit
    // found the record, copied on first use.
    static constexpr char kEditAbsent = 1, kEditHeld = 2;
    std::vector<char> m_editAbsent;
    bool m_editPartial = false;
    // The cell view's serial when the edit began (see currentCell).
    quint64 m_editCellSerial = 0;
    // Write the buffer; the cursor then stands on the written record.
    virtual void doPost(bool inserting, Row &row, const QVector<bool> &changed) = 0;
    virtual void doDelete() = 0;
    // Locate: fields by index, values already typed for those fields.
    virtual bool doLocate(const QVector<int> &fields, const QVariantList &values, LocateOptions o,
                          bool move, Row *found) = 0;
    // The filter changed (text, options, on/off) on an open dataset.
    virtual void doFilterChanged() = 0;
    // Whether doFilterChanged leaves the reading to the move that follows
    // (a table rebuilds its condition only; a query has run its statement).
    virtual bool filterChangeReadsNothing() const { return false; }
    virtual void doLock() {}
    virtual void doUnlock() {}
    // Values a new record starts with (defaults, master link fields).
    virtual void initNewRecord(Row &row);

    void setFieldDefs(const QList<FieldDef> &defs);
    // After a filter or range change: the dataset stands on its first
    // record, read when something first looks at the dataset. On a server
    // nothing cheap tells whether others committed, so a change that read
    // at once and the first() that follows it (a search keystroke) would
    // be two reads; deferred they are one, begun no earlier than the look.
    void deferFirst();
    void settle() const
    {
        if (m_firstPending)
            readDeferredFirst();
    }
    // A move that read its own position: nothing is deferred any more.
    void positioned() { m_firstPending = false; }
    // Set-key state: the key buffer takes field writes.
    void enterSetKey(bool clear);
    QVector<bool> keyAssigned() const { return m_changed; }
    // The stored fields set since the edit or insert began, in field order
    // (those marked in the changed flags doPost is given).
    const std::vector<int> &changedFields() const { return m_changedFields; }
    Database &requireDatabase()
    {
        Database *db = m_db.data();
        return db && db->connected() ? *db : openDatabase();
    }
    void requireActive() const
    {
        if (!active())
            closedError();
    }
    [[noreturn]] static void closedError();
    void fire(const Event &e) { if (e) e(*this); }
    void notifyRecordChanged()
    {
        ++m_changes;
        if (!m_disabled && received(RecordSignal))
            emit recordChanged();
    }
    void setState(DatasetState s)
    {
        if (m_state == s)
            return;
        m_state = s;
        if (!m_disabled && received(StateSignal))
            emit stateChanged(s);
    }
    // After the data under the cursor changed: re-run from the current record.
    void resync();
    int indexOfField(const QString &name) const;
    QVector<int> fieldIndexes(const QString &names) const;
    QVariantList typedValues(const QVector<int> &fields, const QVariant &values) const;

    bool m_bof = true;
    bool m_eof = true;
    QString m_filterText;
    bool m_filtered = false;
    FilterOptions m_filterOptions = 0;
    Row m_keyBuffer;
    // The current record's stored cells, kept up to date by a kind of
    // dataset that holds its records as cells (see currentCell).
    backend::CellView m_cells;
    // The stored fields asked for by name or number: a cursor reads those
    // with each block and the others only when one of them is read.
    mutable UsedFields m_used;

    [[noreturn]] static void readOnlyError();

private:
    void openAt(bool onLast);
    enum Signal { StateSignal, RecordSignal, FieldSignal, UpdateSignal, SignalCount };
    static int signalOf(const QMetaMethod &signal);
    // Connections to each signal; may count a connection gone with its
    // receiver, never one too few.
    int m_receivers[SignalCount] = {};
    bool received(Signal s) const { return m_receivers[s] > 0; }
    // The field of a name met before by fieldByName, found by where the
    // caller's text lies (and checked by comparing it); null when not met.
    Field *hintedField(const QString &name) const
    {
        const size_t s = nameSlot(name);
        for (const NameHint &h : {m_nameHint[s], m_nameHint[s ^ 1]})
            if (h.text == name.constData() && sameName(*h.field, name))
                return h.field;
        return nullptr;
    }
    // Two places per text (a pair of slots), so that two names a walk asks
    // for in turn never push each other out.
    static size_t nameSlot(const QString &name)
    {
        const auto p = quint64(reinterpret_cast<quintptr>(name.constData()));
        return size_t((p * 0x9E3779B97F4A7C15ull) >> 59) & ~size_t(1);
    }
    static inline bool sameName(const Field &f, const QString &name);
    Field &searchField(const QString &name) const;
    // The field of a name, counted as read and kept as a hint; null when
    // the dataset has none of that name.
    Field *usedField(const QString &name) const;
    void scrolled()
    {
        fire(afterScroll);
        notifyRecordChanged();
    }
    // checkBrowseMode out of browse state.
    void leaveEditing();
    void readDeferredFirst() const;
    mutable bool m_firstPending = false;
    // Puts a changed filter into effect on the open dataset and moves to the
    // first record; when the new filter is refused, undo() restores the old.
    void applyFilterChange(const std::function<void()> &undo);

    // Null again once the database goes, also when this dataset outlives
    // it (a window's table kept past the data module).
    QPointer<Database> m_db;
    QString m_databaseName;
    Session *m_session = nullptr;
    DatasetState m_state = DatasetState::Inactive;
    QList<FieldDef> m_defs;
    std::vector<std::unique_ptr<Field>> m_fields;
    Row m_edit;
    QVector<bool> m_changed;
    // The fields marked in m_changed, in field order: a post of a record of
    // forty fields that set one writes and compares that one alone.
    std::vector<int> m_changedFields;
    void markChanged(int index)
    {
        if (m_changed[index])
            return;
        m_changed[index] = true;
        addChanged(index);
    }
    void addChanged(int index);
    // Clears m_changed (sized to the fields) and the list.
    void clearChanged();
    // The stored fields that must have a value on post (AutoInc aside).
    std::vector<int> m_requiredFields;
    bool m_modified = false;
    int m_disabled = 0;
    bool m_cachedUpdates = false;
    bool m_readOnly = false;

    void rebuildFields();
    // The database found by name and connected (requireDatabase).
    Database &openDatabase();
    // Whether a stored field of type a or b is set in the edit buffer now.
    bool takesAsIs(int index, FieldType a, FieldType b) const
    {
        if ((m_state != DatasetState::Edit && m_state != DatasetState::Insert) || index < 0 || index >= m_storedCount)
            return false;
        const FieldType t = m_defs[index].type;
        return t == a || t == b;
    }
    // After a stored field was set in the edit buffer.
    void bufferFieldSet(int index)
    {
        if (m_editPartial && size_t(index) < m_editAbsent.size())
            m_editAbsent[size_t(index)] = 0; // set, so no longer to be read
        markChanged(index);
        m_modified = true;
        ++m_changes;
        if (!m_disabled && received(FieldSignal))
            emit fieldChanged(m_fields[size_t(index)].get());
    }
    int m_storedCount = 0; // m_defs.size()
    struct NameHint
    {
        const QChar *text = nullptr; // where the caller's name lay
        Field *field = nullptr;
    };
    static constexpr size_t NameHints = 32;
    mutable NameHint m_nameHint[NameHints] = {};
    QList<FieldDef> m_calcDefs;
    // The calculated values and what they were computed for: the record's
    // row id, the state and the count of moves and changes.
    mutable QVector<QVariant> m_calc;
    mutable qint64 m_calcRow = -1;
    mutable DatasetState m_calcState = DatasetState::Inactive;
    mutable quint64 m_calcFor = ~quint64(0);
    quint64 m_changes = 0;
    mutable bool m_calculating = false;
};

} // namespace db

// Field's reads of a stored cell, here because they need the dataset.
namespace db {

inline bool Dataset::sameName(const Field &f, const QString &name)
{
    const QString &own = f.def().name;
    const qsizetype n = name.size();
    if (own.size() != n)
        return false;
    const QChar *a = own.constData(), *b = name.constData();
    return a == b || std::memcmp(a, b, size_t(n) * sizeof(QChar)) == 0;
}

inline bool Field::isNull() const
{
    const char *bytes = nullptr;
    if (const backend::Cell *c = m_ds->currentCell(m_index, &bytes)) {
        if (c->kind == 0)
            return true;
        if (m_text && c->kind != backend::Cell::Absent)
            return c->kind >= 3 && c->len == 0;
        // A stored number is a value of a number field.
        if (m_numeric && (c->kind == 1 || c->kind == 2))
            return false;
    }
    return isNullSlow();
}

inline QVariant Field::value() const
{
    // A number as the typed value would hold it, without making that: a
    // report reads field after field by value.
    const char *bytes = nullptr;
    if (m_numeric)
        if (const backend::Cell *c = m_ds->currentCell(m_index, &bytes)) {
            const bool whole = m_def.type != FieldType::Float && m_def.type != FieldType::Currency;
            if (c->kind == 1 && whole)
                return QVariant(int(c->i));
            if (c->kind == 2 && !whole)
                return QVariant(c->d);
        }
    return valueSlow();
}

inline QString Field::asString() const
{
    const char *bytes = nullptr;
    if (m_text)
        if (const backend::Cell *c = m_ds->currentCell(m_index, &bytes)) {
            if (c->kind == 0)
                return {};
            if (c->kind == 3)
                return QString::fromUtf8(bytes + c->off, qsizetype(c->len));
        }
    return asStringSlow();
}

inline int Field::asInteger() const
{
    const char *bytes = nullptr;
    if (const backend::Cell *c = m_ds->currentCell(m_index, &bytes)) {
        if (c->kind == 0)
            return 0;
        if (c->kind == 1 && m_numeric)
            return int(c->i);
    }
    return asIntegerSlow();
}

inline double Field::asFloat() const
{
    const char *bytes = nullptr;
    if (const backend::Cell *c = m_ds->currentCell(m_index, &bytes)) {
        if (c->kind == 0)
            return 0;
        if (c->kind == 2 && m_numeric)
            return c->d;
        if (c->kind == 1 && m_numeric)
            return double(c->i);
    }
    return asFloatSlow();
}

} // namespace db
