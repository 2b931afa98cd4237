/*
 * Runs the record cursor that concrete datasets share: it keeps the state (Inactive, Browse, Edit,
 * Insert, SetKey), the begin and end flags, the edit and key buffers and the field list, and
 * leaves storage work to the do... hooks. A move checks state, fires its before event, calls a
 * hook, sets m_bof and m_eof from the result and then notifies. Edits go into m_edit between
 * edit() or insert() and post() or cancel(). A first read may be put off through m_firstPending,
 * so code that needs the record or the flags calls settle() beforehand.
 */
#include "platform/db/dataset.h"

#include "platform/db/rowsnotice.h"

#include "platform/db/session.h"
#include "platform/db/values.h"

#include <QMetaMethod>

#include <algorithm>
#include <utility>

namespace db {

void Dataset::closedError()
{
    throw DbError(ErrorKind::DatasetClosed, QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Dataset::readOnlyError()
{
    throw DbError(ErrorKind::General, QStringLiteral("Cannot modify a read-only dataset"));
}

Dataset::Dataset(QObject *parent) : QObject(parent) {}

// Only the registration is undone here, so the database does not keep a pointer to a dead object.
// The derived part is already destroyed at this point, so its hooks could no longer run.
Dataset::~Dataset()
{
    if (m_db)
        m_db->unregisterDataset(this);
}

void Dataset::setDatabase(Database *db)
{
    // Closing has to come before m_db changes, because close() unregisters from the database the
    // dataset was opened on.
    if (active())
        close();
    m_db = db;
    m_databaseName = db ? db->databaseName() : QString();
}

void Dataset::setDatabaseName(const QString &name)
{
    if (active())
        close();
    m_databaseName = name;
    // Dropping the pointer makes openDatabase() look the new name up in the session next time.
    m_db = nullptr;
}

Database *Dataset::database() const { return m_db; }

QString Dataset::databaseName() const { return m_db ? m_db->databaseName() : m_databaseName; }

// Resolves the name only while m_db is null, using the dataset's own session or else the default
// one, and keeps the result. A database that was found earlier but has since been disconnected is
// opened again.
Database &Dataset::openDatabase()
{
    if (!m_db) {
        Session *s = m_session ? m_session : Session::defaultSession();
        if (!s || m_databaseName.isEmpty())
            throw DbError(ErrorKind::DatabaseNotFound, QStringLiteral("No database for ") + objectName());
        m_db = s->openDatabase(m_databaseName);
    }
    if (!m_db->connected())
        m_db->open();
    return *m_db;
}

void Dataset::setFieldDefs(const QList<FieldDef> &defs)
{
    // Compared before m_defs is overwritten. When nothing relevant changed, the Field objects
    // survive and pointers to them stay valid across a reopen. The count covers both kinds: 3
    // stored and 1 calculated definition need 4 Field objects, so a list not yet built counts as
    // different.
    bool same = defs.size() == m_defs.size() && int(m_fields.size()) == defs.size() + m_calcDefs.size();
    for (int i = 0; same && i < defs.size(); ++i)
        same = defs[i].name == m_defs[i].name && defs[i].type == m_defs[i].type && defs[i].size == m_defs[i].size
               && defs[i].required == m_defs[i].required;
    m_defs = defs;
    m_storedCount = int(m_defs.size());
    m_requiredFields.clear();
    // AutoInc columns are left out, so post() accepts them blank even when they are marked
    // required.
    for (int i = 0; i < m_defs.size(); ++i)
        if (m_defs[i].required && m_defs[i].type != FieldType::AutoInc)
            m_requiredFields.push_back(i);
    if (same)
        return;
    rebuildFields();
}

// Destroys every Field and makes new ones, so references handed out earlier become invalid.
// Calculated fields are numbered after the stored ones: with 3 stored definitions the first
// calculated field has index 3.
void Dataset::rebuildFields()
{
    // The hints hold raw Field pointers and must be gone before the fields they point to.
    std::fill(std::begin(m_nameHint), std::end(m_nameHint), NameHint{});
    m_fields.clear();
    for (int i = 0; i < m_defs.size(); ++i)
        m_fields.push_back(std::make_unique<Field>(this, i, m_defs[i]));
    for (int i = 0; i < m_calcDefs.size(); ++i)
        m_fields.push_back(std::make_unique<Field>(this, int(m_defs.size()) + i, m_calcDefs[i]));
    m_calc = QVector<QVariant>(m_calcDefs.size());
    // All bits set serves as a mark that m_changes is not expected to equal, so the next read
    // calculates afresh.
    m_calcFor = ~quint64(0);
}

void Dataset::addCalculatedField(const FieldDef &def)
{
    if (active())
        throw DbError(ErrorKind::General, QStringLiteral("Cannot add a calculated field to an open dataset"));
    m_calcDefs << def;
    rebuildFields();
}

void Dataset::clearCalculatedFields()
{
    if (active())
        throw DbError(ErrorKind::General, QStringLiteral("Cannot remove calculated fields of an open dataset"));
    m_calcDefs.clear();
    rebuildFields();
}

// Caches one record's calculated values under three keys: change counter, row id and state. While
// the handler runs, m_calculating sends nested calls straight back with the partly filled list,
// which prevents endless recursion and lets setFieldValue() store into it.
const QVector<QVariant> &Dataset::calculatedValues() const
{
    if (m_calculating || m_calcDefs.isEmpty())
        return m_calc;
    settle();
    // Which record, as held: the handler reads the fields it needs.
    const Row *r = !active() ? nullptr
        : m_state == DatasetState::Edit || m_state == DatasetState::Insert ? &m_edit
                                                                          : doCurrentFor(int(m_fields.size()));
    // No record counts as row -1, so moving between a record and none also outdates the cache.
    const qint64 row = r ? r->rowId : -1;
    if (m_calcFor == m_changes && m_calcRow == row && m_calcState == m_state)
        return m_calc;
    m_calcFor = m_changes;
    m_calcRow = row;
    m_calcState = m_state;
    m_calc.fill(QVariant());
    if (r && onCalcFields) {
        // The handler reads the stored fields and sets the calculated ones;
        // a calculated field it reads meanwhile gives what is set so far.
        m_calculating = true;
        try {
            onCalcFields(const_cast<Dataset &>(*this));
        } catch (...) {
            // If the flag stayed set after an exception, every later call would return early and
            // nothing would be calculated again.
            m_calculating = false;
            throw;
        }
        m_calculating = false;
    }
    return m_calc;
}

void Dataset::open()
{
    if (!active())
        openAt(false);
}

void Dataset::openOnLast()
{
    if (active())
        last();
    else
        openAt(true);
}

// The dataset is registered and leaves Inactive only after doOpen() succeeds, so a failed open
// needs no undoing of either. Opened on the first of some rows, m_bof is true and m_eof false;
// opened on the last, the reverse; with no rows both are true.
void Dataset::openAt(bool onLast)
{
    Database &db = requireDatabase();
    fire(beforeOpen);
    doOpen();
    db.registerDataset(this);
    m_state = DatasetState::Browse;
    m_firstPending = false;
    const bool has = onLast ? doLast() : doFirst();
    m_bof = onLast ? !has : true;
    m_eof = onLast ? true : !has;
    fire(afterOpen);
    // While controls are disabled the signal is held back; enableControls() sends the state when
    // the last disable is lifted.
    if (!m_disabled && received(StateSignal))
        emit stateChanged(m_state);
    fire(afterScroll);
    notifyRecordChanged();
}

void Dataset::close()
{
    if (!active())
        return;
    // Pending changes are dropped, not posted. This runs while the dataset is still active, since
    // cancel() needs the open record and its lock.
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        cancel();
    fire(beforeClose);
    doClose();
    if (m_db)
        m_db->unregisterDataset(this);
    m_state = DatasetState::Inactive;
    m_firstPending = false;
    m_bof = m_eof = true;
    fire(afterClose);
    if (!m_disabled && received(StateSignal))
        emit stateChanged(m_state);
    notifyRecordChanged();
}

// Maps a signal to its place in m_receivers, or -1 for one that is not counted. The order of this
// table must agree with the constants passed to received(), or emits would be skipped for the
// wrong signal.
int Dataset::signalOf(const QMetaMethod &signal)
{
    static const QMetaMethod known[SignalCount] = {
        QMetaMethod::fromSignal(&Dataset::stateChanged), QMetaMethod::fromSignal(&Dataset::recordChanged),
        QMetaMethod::fromSignal(&Dataset::fieldChanged), QMetaMethod::fromSignal(&Dataset::updateData)};
    for (int i = 0; i < SignalCount; ++i)
        if (signal == known[i])
            return i;
    return -1;
}

// Counts connections per signal so that emitting code can skip signals without receivers.
void Dataset::connectNotify(const QMetaMethod &signal)
{
    if (const int i = signalOf(signal); i >= 0)
        ++m_receivers[i];
    QObject::connectNotify(signal);
}

void Dataset::disconnectNotify(const QMetaMethod &signal)
{
    // An invalid method (all signals to one receiver let go at once) leaves
    // the counts as they are: too many only costs a signal nobody receives.
    if (const int i = signal.isValid() ? signalOf(signal) : -1; i >= 0 && m_receivers[i] > 0)
        --m_receivers[i];
    QObject::disconnectNotify(signal);
}

void Dataset::first()
{
    requireActive();
    checkBrowseMode();
    fire(beforeScroll);
    // A first read still waiting is dropped, because doFirst() does it now.
    m_firstPending = false;
    const bool has = doFirst();
    m_bof = true;
    m_eof = !has;
    scrolled();
}

// Puts the dataset on the first record without reading it. Until the read happens, m_eof = false
// is only provisional: if no row matches, readDeferredFirst() later turns it to true.
void Dataset::deferFirst()
{
    fire(beforeScroll);
    m_firstPending = true;
    m_bof = true;
    m_eof = false;
    scrolled();
}

void Dataset::readDeferredFirst() const
{
    // Logically const: the position was set, only its read waited.
    auto *self = const_cast<Dataset *>(this);
    // Cleared before the read so that a settle() reached from within doFirst() does not start it a
    // second time.
    self->m_firstPending = false;
    self->m_bof = self->m_eof = true; // a read that fails leaves no record
    self->m_eof = !self->doFirst();
}

void Dataset::last()
{
    requireActive();
    checkBrowseMode();
    fire(beforeScroll);
    m_firstPending = false;
    const bool has = doLast();
    m_eof = true;
    m_bof = !has;
    scrolled();
}

void Dataset::next()
{
    requireActive();
    checkBrowseMode();
    // Must precede the m_eof test, since a deferred first read leaves that flag provisional.
    settle();
    if (m_eof)
        return;
    fire(beforeScroll);
    if (doNext()) {
        m_bof = false;
        scrolled();
    } else {
        // Running off the end only sets the flag; scrolled() is not called, as no new record was
        // reached. prior() mirrors this with m_bof.
        m_eof = true;
    }
}

void Dataset::prior()
{
    requireActive();
    checkBrowseMode();
    settle();
    if (m_bof)
        return;
    fire(beforeScroll);
    if (doPrior()) {
        m_eof = false;
        scrolled();
    } else {
        m_bof = true;
    }
}

// Returns the signed number of records actually moved. With n = 5 and two records ahead, two steps
// succeed, the third sets m_eof and ends the loop, and the result is 2. Receivers get one
// notification for the whole move, and none if nothing moved.
int Dataset::moveBy(int n)
{
    requireActive();
    checkBrowseMode();
    settle();
    int moved = 0;
    const bool wasDisabled = m_disabled > 0;
    // Raised during the loop to hold signals back; wasDisabled remembers whether the caller had
    // already disabled them, in which case recordChanged stays unsent at the end too.
    ++m_disabled;
    while (n > 0 && !m_eof) {
        if (doNext()) {
            m_bof = false;
            ++moved;
        } else {
            m_eof = true;
        }
        --n;
    }
    while (n < 0 && !m_bof) {
        if (doPrior()) {
            m_eof = false;
            --moved;
        } else {
            m_bof = true;
        }
        ++n;
    }
    --m_disabled;
    if (moved != 0) {
        fire(afterScroll);
        if (!wasDisabled && received(RecordSignal))
            emit recordChanged();
    }
    return moved;
}

bool Dataset::isEmpty()
{
    requireActive();
    // The record being inserted counts as one, even if nothing is stored yet.
    if (m_state == DatasetState::Insert)
        return false;
    settle();
    return !doHasCurrent();
}

int Dataset::recordCount()
{
    requireActive();
    return doCount();
}

int Dataset::recNo()
{
    requireActive();
    settle();
    if (!doHasCurrent())
        return 0;
    return doRecNo();
}

// Asking for a stored field marks it in m_used; calculated fields are not marked, as they have no
// stored column.
Field &Dataset::field(int index) const
{
    if (index < 0 || index >= int(m_fields.size()))
        throw DbError(ErrorKind::FieldNotFound, QStringLiteral("Field index %1 out of range").arg(index));
    if (index < m_storedCount)
        m_used.use(index);
    return *m_fields[size_t(index)];
}

Field *Dataset::findField(const QString &name) const
{
    // A name found before by fieldByName (a report asks for each of its
    // fields at every record) is found again where its text lies.
    if (Field *f = hintedField(name))
        return f;
    // A field found counts as asked, as by fieldByName: a report finds its
    // fields once and reads numbers from the cells at hand, which counts
    // nothing, so a query would read on without them past its first rows
    // and then read every column again at the first of them.
    const auto found = [&](Field *f) {
        if (f->index() < m_storedCount)
            m_used.use(f->index());
        return f;
    };
    // Callers nearly always spell the name as defined; try that first.
    for (const auto &f : m_fields)
        if (f->def().name == name)
            return found(f.get());
    for (const auto &f : m_fields)
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return found(f.get());
    return nullptr;
}

Field &Dataset::searchField(const QString &name) const
{
    if (Field *f = usedField(name))
        return *f;
    throw DbError(ErrorKind::FieldNotFound, QStringLiteral("Field '%1' not found").arg(name), name);
}

Field *Dataset::usedField(const QString &name) const
{
    Field *f = findField(name);
    if (!f)
        return nullptr;
    if (f->index() < m_storedCount)
        m_used.use(f->index());
    if (sameName(*f, name)) {
        // The newest in the pair's first place, the one before in its second.
        const size_t s = nameSlot(name);
        // s ^ 1 flips the lowest bit, so slot 4 pairs with slot 5. The entry that was in the
        // second place is lost. The key is the address of the name's text, which is why a repeated
        // lookup with the same string is cheap.
        m_nameHint[s ^ 1] = m_nameHint[s];
        m_nameHint[s] = NameHint{name.constData(), f};
    }
    return f;
}

QStringList Dataset::fieldNames() const
{
    QStringList out;
    for (const FieldDef &d : m_defs)
        out << d.name;
    for (const FieldDef &d : m_calcDefs)
        out << d.name;
    return out;
}

// Searches stored definitions only, so calculated fields cannot serve as keys or results in
// locate() and lookup(). Returns -1 when nothing matches.
int Dataset::indexOfField(const QString &name) const
{
    for (int i = 0; i < m_defs.size(); ++i)
        if (m_defs[i].name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Splits a list such as "Code; Name" at semicolons, ignoring blanks around names and empty parts.
// One unknown name fails the whole list.
QVector<int> Dataset::fieldIndexes(const QString &names) const
{
    QVector<int> out;
    for (const QString &n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int i = indexOfField(n);
        if (i < 0)
            throw DbError(ErrorKind::FieldNotFound, QStringLiteral("Field '%1' not found").arg(n.trimmed()), n.trimmed());
        out << i;
    }
    return out;
}

// Pairs values with fields by position and converts each to its field's type. One field accepts a
// bare value; two fields given the bare value 5 fail, because toList() on a number gives an empty
// list. Surplus values are ignored.
QVariantList Dataset::typedValues(const QVector<int> &fields, const QVariant &values) const
{
    QVariantList in;
    if (fields.size() == 1 && values.metaType().id() != QMetaType::QVariantList)
        in << values;
    else
        in = values.toList();
    if (in.size() < fields.size())
        throw DbError(ErrorKind::General, QStringLiteral("Fewer values than fields"));
    QVariantList out;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef &d = m_defs[fields[i]];
        out << values::coerce(d.type, d.size, in[i]);
    }
    return out;
}

// Picks the source by state: edit buffer, key buffer or current row. The result is a reference
// into that source, so it should not be kept across a move or change. A missing row or an index
// outside it gives a null value.
const QVariant &Dataset::fieldValueRef(int index) const
{
    static const QVariant none;
    if (index >= m_defs.size()) {
        requireActive();
        const QVector<QVariant> &calc = calculatedValues();
        const int i = index - int(m_defs.size());
        return i < calc.size() ? calc[i] : none;
    }
    const Row *r = nullptr;
    switch (m_state) {
    // closedError() throws, so control does not fall into the Edit case.
    case DatasetState::Inactive: closedError();
    case DatasetState::Edit:
    case DatasetState::Insert:
        if (m_editPartial && index >= 0 && size_t(index) < m_editAbsent.size() && m_editAbsent[size_t(index)]) {
            // Logically const: the buffer is the record being edited.
            auto *self = const_cast<Dataset *>(this);
            // In a partial edit, a cell marked kEditHeld is first tried alone through
            // doFillEditField(). If that fails, or the cell has another mark, the whole buffer is
            // completed.
            if (m_editAbsent[size_t(index)] == kEditHeld && self->doFillEditField(self->m_edit, index))
                self->m_editAbsent[size_t(index)] = 0;
            else
                completeEdit();
        }
        r = &m_edit;
        break;
    case DatasetState::SetKey: r = &m_keyBuffer; break;
    case DatasetState::Browse:
        settle();
        r = doCurrentFor(index);
        break;
    }
    return r && index >= 0 && index < r->values.size() ? r->values[index] : none;
}

// Passes m_editAbsent so the hook can tell which cells are missing. The partial flag is cleared
// only after the hook returns, so a failed read can be tried again.
void Dataset::completeEdit() const
{
    if (!m_editPartial)
        return;
    // Logically const: the buffer is the record being edited, read in full.
    auto *self = const_cast<Dataset *>(this);
    self->doCompleteEdit(self->m_edit, m_editAbsent);
    self->m_editPartial = false;
}

void Dataset::setFieldValue(int index, const QVariant &v)
{
    // Calculated values may be set in any active state, Browse included, and never touch the edit
    // buffer. Bringing the cache up to date first matters: otherwise the next read would
    // recalculate and wipe the value.
    if (index >= m_defs.size()) {
        requireActive();
        const int i = index - int(m_defs.size());
        const FieldDef &c = m_calcDefs.at(i);
        calculatedValues();  // a value set outside the handler stays until the next move or change
        m_calc[i] = values::coerce(c.type, c.size, v);
        return;
    }
    const FieldDef &d = m_defs.at(index);
    switch (m_state) {
    case DatasetState::Inactive: closedError();
    case DatasetState::Browse:
        throw DbError(ErrorKind::NotEditing, QStringLiteral("Dataset not in edit or insert mode"));
    // Key values go into their own buffer, so building a search key leaves the edit buffer alone.
    case DatasetState::SetKey:
        m_keyBuffer.values[index] = values::coerce(d.type, d.size, v);
        markChanged(index);
        return;
    case DatasetState::Edit:
    case DatasetState::Insert: break;
    }
    m_edit.values[index] = values::coerce(d.type, d.size, v);
    bufferFieldSet(index);
}

// Writes the number straight into the edit buffer when takesAsIs() allows it. Everything else,
// including the error for a wrong state, goes through setFieldValue(). setFieldFloat() works the
// same way.
void Dataset::setFieldInteger(int index, int v)
{
    if (!takesAsIs(index, FieldType::Integer, FieldType::AutoInc))
        return setFieldValue(index, v);
    values::setNumber(m_edit.values[index], v);
    bufferFieldSet(index);
}

void Dataset::setFieldFloat(int index, double v)
{
    if (!takesAsIs(index, FieldType::Float, FieldType::Currency))
        return setFieldValue(index, v);
    values::setNumber(m_edit.values[index], v);
    bufferFieldSet(index);
}

// Keeps the list in ascending order by moving the new index down from the end: adding 3 to 1, 4, 6
// swaps it past 6 and 4 and gives 1, 3, 4, 6. Duplicates are not filtered out.
void Dataset::addChanged(int index)
{
    m_changedFields.push_back(index);
    for (size_t k = m_changedFields.size() - 1; k > 0 && m_changedFields[k - 1] > index; --k)
        std::swap(m_changedFields[k - 1], m_changedFields[k]);
}

// Resets only the flags listed in m_changedFields, so the cost follows the number of changes, not
// of columns. A different column count calls for a new array.
void Dataset::clearChanged()
{
    if (m_changed.size() != m_defs.size()) {
        m_changed = QVector<bool>(m_defs.size(), false);
    } else {
        for (const int i : m_changedFields)
            m_changed[i] = false;
    }
    m_changedFields.clear();
}

const Row *Dataset::currentRow() const
{
    if (!active())
        return nullptr;
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) {
        // The caller gets the whole row and can read any cell directly, so a partial edit has to
        // be completed first.
        completeEdit();
        return &m_edit;
    }
    settle();
    return doCurrent();
}

void Dataset::enterSetKey(bool clear)
{
    requireActive();
    checkBrowseMode();
    // Without clear, the earlier key values stay and can be adjusted, unless the column count has
    // changed and the old buffer no longer fits.
    if (clear || m_keyBuffer.values.size() != m_defs.size()) {
        m_keyBuffer = Row();
        m_keyBuffer.values = QVector<QVariant>(m_defs.size());
        clearChanged();
    }
    if (m_changed.size() != m_defs.size())
        clearChanged();
    setState(DatasetState::SetKey);
}

bool Dataset::canModify() const { return active() && !m_readOnly; }

// Expects row.values to be sized to the definitions already; columns without a default stay null.
void Dataset::initNewRecord(Row &row)
{
    for (int i = 0; i < m_defs.size(); ++i)
        if (!m_defs[i].defaultValue.isNull())
            row.values[i] = values::coerce(m_defs[i].type, m_defs[i].size, m_defs[i].defaultValue);
}

void Dataset::edit()
{
    requireActive();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return;
    if (m_state == DatasetState::SetKey)
        setState(DatasetState::Browse);
    if (m_readOnly)
        readOnlyError();
    settle();
    // With no record to edit, the call turns into an insert.
    if (!doHasCurrent()) {
        insert();
        return;
    }
    fire(beforeEdit);
    // Locked before reading, so the buffer is filled from the record while it is held. A failed
    // read gives the lock back and leaves the state as it was.
    doLock();
    m_editPartial = false;
    try {
        doReadForEdit(m_edit);
    } catch (...) {
        doUnlock();
        throw;
    }
    m_editCellSerial = m_cells.serial;
    clearChanged();
    m_modified = false;
    setState(DatasetState::Edit);
    fire(afterEdit);
    notifyRecordChanged();
}

void Dataset::insert()
{
    requireActive();
    checkBrowseMode();
    if (m_readOnly)
        readOnlyError();
    settle(); // a cancel goes back to the record
    fire(beforeInsert);
    m_editPartial = false;
    m_edit = Row();
    m_edit.values = QVector<QVariant>(m_defs.size());
    initNewRecord(m_edit);
    clearChanged();
    m_modified = false;
    setState(DatasetState::Insert);
    // Runs in Insert state so the handler can set fields. m_modified is cleared again afterwards,
    // so values preset there do not count as a change.
    fire(onNewRecord);
    m_modified = false;
    fire(afterInsert);
    notifyRecordChanged();
}

void Dataset::post()
{
    requireActive();
    if (m_state == DatasetState::SetKey) {
        setState(DatasetState::Browse);
        return;
    }
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return;
    // Sent while the buffer can still be written, ahead of beforePost and the required check, so
    // values set by receivers are included in both.
    if (!m_disabled && received(UpdateSignal))
        emit updateData();
    fire(beforePost);
    // A field an edit did not read is as stored, and storage holds no blank
    // in a required field (NOT NULL there).
    for (const int i : m_requiredFields)
        if (m_edit.values[i].isNull() && !(m_editPartial && m_editAbsent[size_t(i)]))
            throw DbError(ErrorKind::RequiredField, QStringLiteral("Field '%1' must have a value").arg(m_defs[i].name),
                          m_defs[i].name);
    const bool inserting = m_state == DatasetState::Insert;
    // If this throws, the state stays Edit or Insert and an edit keeps its lock, so the values can
    // be corrected and posted again.
    doPost(inserting, m_edit, m_changed);
    m_editPartial = false;
    if (!inserting)
        doUnlock();
    m_modified = false;
    m_bof = m_eof = false;
    setState(DatasetState::Browse);
    fire(afterPost);
    notifyRecordChanged();
}

void Dataset::cancel()
{
    if (m_state == DatasetState::SetKey) {
        setState(DatasetState::Browse);
        return;
    }
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return;
    fire(beforeCancel);
    m_editPartial = false;
    // Only edit() takes a lock; an insert has none to release.
    if (m_state == DatasetState::Edit)
        doUnlock();
    m_modified = false;
    setState(DatasetState::Browse);
    m_bof = m_eof = !doHasCurrent();
    fire(afterCancel);
    notifyRecordChanged();
}

void Dataset::deleteRecord()
{
    requireActive();
    // A record being inserted is not stored yet, so dropping the buffer is all that is needed.
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (m_state == DatasetState::SetKey)
        setState(DatasetState::Browse);
    if (m_readOnly)
        readOnlyError();
    settle();
    if (!doHasCurrent())
        throw DbError(ErrorKind::General, QStringLiteral("Cannot perform this operation on an empty dataset"));
    fire(beforeDelete);
    // In Edit state the lock is already held from edit(), so it is taken only when coming from
    // Browse.
    if (m_state == DatasetState::Browse)
        doLock();
    try {
        doDelete();
    } catch (...) {
        doUnlock();
        throw;
    }
    doUnlock();
    m_modified = false;
    setState(DatasetState::Browse);
    fire(afterDelete);
    scrolled();
}

// An insert is posted even if no field was touched, while an unmodified edit is cancelled, which
// releases the lock without writing.
void Dataset::leaveEditing()
{
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) {
        if (m_modified || m_state == DatasetState::Insert)
            post();
        else
            cancel();
    } else if (m_state == DatasetState::SetKey) {
        setState(DatasetState::Browse);
    }
}

void Dataset::refresh()
{
    requireActive();
    checkBrowseMode();
    if (m_firstPending)
        settle(); // a fresh read of its own
    else
        doRefresh();
    if (!doHasCurrent())
        m_bof = m_eof = true;
    fire(afterRefresh);
    notifyRecordChanged();
}

void Dataset::resync()
{
    settle();
    if (!doHasCurrent())
        m_bof = m_eof = true;
    notifyRecordChanged();
}

// The caller has already stored the new setting; undo puts the old one back. If, say, a new filter
// text makes doFilterChanged() throw, the old text is restored and applied again before the error
// goes on to the caller.
void Dataset::applyFilterChange(const std::function<void()> &undo)
{
    checkBrowseMode();
    try {
        doFilterChanged();
    } catch (...) {
        undo();
        doFilterChanged();
        throw;
    }
    if (filterChangeReadsNothing())
        deferFirst();
    else
        first();
    RowsNotice::send(*this);
}

RowsNotice::RowsNotice(Dataset &ds) : QObject(&ds) { setObjectName(QStringLiteral("RowsNotice")); }

// The notice is a direct child of its dataset, which therefore owns and deletes it. It is made on
// first request, and send() does nothing for a dataset nobody asked for one.
RowsNotice *RowsNotice::of(Dataset &ds)
{
    if (auto *n = ds.findChild<RowsNotice *>(QString(), Qt::FindDirectChildrenOnly))
        return n;
    return new RowsNotice(ds);
}

void RowsNotice::send(Dataset &ds)
{
    if (auto *n = ds.findChild<RowsNotice *>(QString(), Qt::FindDirectChildrenOnly))
        emit n->rowsChanged();
}

void Dataset::setFilter(const QString &text)
{
    if (text == m_filterText)
        return;
    // Stored even when closed or not filtered; it then takes effect once filtering is on and the
    // dataset is open.
    const QString old = std::exchange(m_filterText, text);
    if (active() && m_filtered)
        applyFilterChange([&] { m_filterText = old; });
}

void Dataset::setFiltered(bool on)
{
    if (on == m_filtered)
        return;
    m_filtered = on;
    if (active())
        applyFilterChange([&] { m_filtered = !on; });
}

void Dataset::setFilterOptions(FilterOptions o)
{
    if (o == m_filterOptions)
        return;
    const FilterOptions old = std::exchange(m_filterOptions, o);
    if (active() && m_filtered)
        applyFilterChange([&] { m_filterOptions = old; });
}

// Moves to a matching record and returns whether there was one. beforeScroll fires even when the
// search then finds nothing, but the flags change only on success.
bool Dataset::locate(const QString &fields, const QVariant &values, LocateOptions options)
{
    requireActive();
    checkBrowseMode();
    const QVector<int> idx = fieldIndexes(fields);
    QVariantList vals;
    try {
        vals = typedValues(idx, values);
    } catch (const DbError &e) {
        if (e.kind() == ErrorKind::InvalidValue)
            return false; // a value the field cannot hold matches nothing
        throw;
    }
    fire(beforeScroll);
    if (!doLocate(idx, vals, options, true, nullptr))
        return false; // a first record still to be read stays so
    m_firstPending = false;
    m_bof = m_eof = false;
    scrolled();
    return true;
}

// Searches without moving: position flags and a pending edit are left as they are, and the record
// found goes into a local row. One result field gives its plain value, "Name;City" gives a list of
// two in that order, and no match gives an invalid QVariant.
QVariant Dataset::lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultFields)
{
    requireActive();
    const QVector<int> idx = fieldIndexes(keyFields);
    const QVector<int> res = fieldIndexes(resultFields);
    QVariantList vals;
    try {
        vals = typedValues(idx, keyValues);
    } catch (const DbError &e) {
        if (e.kind() == ErrorKind::InvalidValue)
            return {};
        throw;
    }
    Row found;
    if (!doLocate(idx, vals, 0, false, &found))
        return {};
    if (res.size() == 1)
        return found.values.value(res[0]);
    QVariantList out;
    for (int i : res)
        out << found.values.value(i);
    return out;
}

// Calls nest: after two disables, signals resume only at the second enableControls(). An enable
// without a matching disable is ignored.
void Dataset::disableControls() { ++m_disabled; }

void Dataset::enableControls()
{
    if (m_disabled == 0)
        return;
    if (--m_disabled == 0) {
        // Both signals go out whether or not anything changed, since what was held back is not
        // recorded.
        if (received(StateSignal))
            emit stateChanged(m_state);
        if (received(RecordSignal))
            emit recordChanged();
    }
}

void Dataset::setCachedUpdates(bool on)
{
    if (on == m_cachedUpdates)
        return;
    if (active())
        throw DbError(ErrorKind::General, QStringLiteral("Cannot change cached updates on an open dataset"));
    m_cachedUpdates = on;
}

// Throws whatever m_cachedUpdates says; commitUpdates() and cancelUpdates() arrive at the same
// error by calling it.
void Dataset::applyUpdates()
{
    throw DbError(ErrorKind::General, QStringLiteral("Cached updates are not enabled"));
}
void Dataset::commitUpdates() { applyUpdates(); }
void Dataset::cancelUpdates() { applyUpdates(); }

} // namespace db
