/*
 * Shows a dataset as table rows from a cache of row ids and values, filled by walking the
 * dataset's own cursor and putting it back. reload() rebuilds the cache inside a model reset,
 * fetchTo() extends it, and sync() follows the cursor and falls back on reload() when the cache no
 * longer matches. During an insert stateChanged() adds one view row that has no cached row, so the
 * numbering below it differs by one. The flags m_self and m_reloading keep signals raised by the
 * model's own reading from starting another round.
 */
#include "platform/controls/datasetmodel.h"

#include "platform/controls/fielderror.h"
#include "platform/db/rowsnotice.h"
#include "platform/db/values.h"
#include "platform/format/format.h"

#include <QWidget>

#include <limits>

namespace controls {

DatasetModel::DatasetModel(QObject *parent) : QAbstractTableModel(parent) {}

db::Dataset *DatasetModel::dataSet() const { return m_source ? m_source->dataSet() : nullptr; }

namespace {
// A model that does not count learns of other rows from the dataset's
// notice alone; one that counts sees them from the count.
void VolgRijen(DatasetModel *model)
{
    db::Dataset *ds = model->dataSet();
    if (!ds)
        return;
    db::RowsNotice *notice = db::RowsNotice::of(*ds);
    // Dropping the earlier connection first keeps a second call for the same dataset from
    // reloading twice per notice. The lambda compares ds as well, so a notice from a dataset the
    // model has since left does nothing.
    QObject::disconnect(notice, &db::RowsNotice::rowsChanged, model, nullptr);
    QObject::connect(notice, &db::RowsNotice::rowsChanged, model, [model, ds] {
        if (!model->countRows() && model->dataSet() == ds)
            model->reload();
    });
}
} // namespace

void DatasetModel::setDataSource(db::DataSource *source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &db::DataSource::dataChanged, this, &DatasetModel::sync);
        connect(source, &db::DataSource::stateChanged, this, &DatasetModel::stateChanged);
        connect(source, &db::DataSource::fieldChanged, this, &DatasetModel::fieldChanged);
        // Another dataset behind the same source has its own notice, which must be followed before
        // the rows are read.
        connect(source, &db::DataSource::dataSetChanged, this, [this] {
            VolgRijen(this);
            reload();
        });
        VolgRijen(this);
    }
    // This also runs for a null source, which empties the model and reports current row -1.
    reload();
}

void DatasetModel::setFieldNames(const QStringList &names)
{
    m_names = names;
    reload();
}

QStringList DatasetModel::fieldNames() const
{
    if (!m_names.isEmpty())
        return m_names;
    db::Dataset *ds = dataSet();
    return ds && ds->active() ? ds->fieldNames() : QStringList();
}

void DatasetModel::setTitles(const QStringList &titles)
{
    m_titles = titles;
    // Without columns the last section would be -1, which is no valid range to announce.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int DatasetModel::fieldIndex(int column) const
{
    return column >= 0 && column < m_fieldIndex.size() ? m_fieldIndex.at(column) : -1;
}

db::Field *DatasetModel::field(int column) const
{
    db::Dataset *ds = dataSet();
    const int fi = fieldIndex(column);
    return ds && ds->active() && fi >= 0 ? &ds->field(fi) : nullptr;
}

namespace {
// The count of a model that does not count before its last row is read.
constexpr int kNotCounted = std::numeric_limits<int>::max();
} // namespace

void DatasetModel::setCountRows(bool on)
{
    if (on == m_countRows)
        return;
    m_countRows = on;
    // The switch changes what m_count means, a real count or an open limit, so the rows are read
    // again.
    reload();
}

void DatasetModel::reload()
{
    // What the dataset reports while the model reads it anew (counting the
    // rows of a changed filter, say) is read in this same reset.
    if (m_reloading)
        return;
    m_reloading = true;
    beginResetModel();
    m_rows.clear();
    m_fieldIndex.clear();
    m_dirty = false;
    m_insertRow = -1;
    m_current = -1;
    m_count = 0;
    db::Dataset *ds = dataSet();
    // A non-null dataset implies that m_source is set, so it can be used here without a test of
    // its own.
    m_active = ds && ds->active() && m_source->enabled();
    if (m_active) {
        for (const QString &n : fieldNames()) {
            db::Field *f = ds->findField(n);
            // An unknown name still takes a column, with index -1, so that titles, formats and
            // read-only marks keep matching by position.
            m_fieldIndex << (f ? f->index() : -1);
        }
        // Without counting, the limit is the largest int until fetchTo() meets the last row and
        // puts the real number in its place.
        m_count = m_countRows ? ds->recordCount() : kNotCounted;
        // Record numbers start at 1 and rows at 0, so record 1 is row 0.
        m_current = ds->isEmpty() ? -1 : ds->recNo() - 1;
        // The first read covers a block or reaches the current record, whichever is further: with
        // blocks of 100 and the record at row 250 it reads 251 rows. It doesn't notify, because
        // row insertions may not be announced inside a reset.
        if (ds->state() == db::DatasetState::Browse)
            fetchTo(qMax(m_block, m_current + 1), false);
        if (ds->state() == db::DatasetState::Insert) {
            m_insertRow = qMax(0, m_current);
            m_current = m_insertRow;
        }
    }
    endResetModel();
    // The flag drops before the signal, so sync() no longer ignores moves that a listener makes in
    // answer to it.
    m_reloading = false;
    emit currentRowChanged(m_current);
}

// Reads rows up to (not including) `rows` with the dataset's cursor, which
// is brought back where it stood; nobody sees the walk (no control is told,
// no scroll event runs).
void DatasetModel::fetchTo(int rows, bool notify)
{
    db::Dataset *ds = dataSet();
    rows = qMin(rows, m_count);
    if (!ds || rows <= m_rows.size() || ds->state() != db::DatasetState::Browse)
        return;
    const int here = ds->isEmpty() ? -1 : ds->recNo() - 1;
    if (here < 0) {
        if (!m_countRows)
            m_count = int(m_rows.size()); // nothing to read
        return;
    }
    // Standing at bof or eof is more than standing on the first or last record, so both are noted
    // before the walk.
    const bool wasBof = ds->bof(), wasEof = ds->eof();
    auto before = std::move(ds->beforeScroll);
    auto after = std::move(ds->afterScroll);
    // A handler that has been moved from need not be empty, hence the explicit nullptr.
    ds->beforeScroll = nullptr;
    ds->afterScroll = nullptr;
    m_self = true;
    ds->disableControls();
    // Both the normal end and the catch block call this after enableControls(), since m_self must
    // still be set when that call reports its change.
    auto restore = [&] {
        ds->beforeScroll = std::move(before);
        ds->afterScroll = std::move(after);
        m_self = false;
    };
    try {
        // moveBy() returns the distance really moved, so pos is where the cursor landed. With 100
        // rows held and the record at row 40 it asks for 60 and reaches row 100, the first unread
        // one. If only 100 rows exist it stops at 99, below the number held, and the count is
        // known.
        int pos = here + ds->moveBy(int(m_rows.size()) - here);
        if (!m_countRows && pos < int(m_rows.size()))
            m_count = int(m_rows.size()); // no row after those held
        QVector<CachedRow> block;
        while (pos < rows) {
            const db::Row *r = ds->currentRow();
            // Reading stops unless the cursor stands right after the last row gathered, so no row
            // is stored twice or under a wrong index.
            if (!r || pos != m_rows.size() + block.size())
                break;
            block.append({r->rowId, heldValues(*ds, *r)});
            // A failed step leaves the cursor in place, so pos isn't raised either and the way
            // back, here - pos, stays exact.
            if (ds->moveBy(1) != 1) {
                if (!m_countRows)
                    m_count = int(m_rows.size() + block.size()); // the last row is read
                break;
            }
            ++pos;
        }
        ds->moveBy(here - pos);
        // One more step past the end puts back the eof flag that moving by distance alone doesn't;
        // prior() does the same for bof.
        if (wasEof)
            ds->next();
        if (wasBof)
            ds->prior();
        const int first = int(m_rows.size());
        // The rows are added in one go, because beginInsertRows() needs the exact range before
        // m_rows grows. By now the cursor is back, so views that react find the record where it
        // was.
        if (!block.isEmpty()) {
            if (notify)
                beginInsertRows({}, first, first + int(block.size()) - 1);
            m_rows += block;
            if (notify)
                endInsertRows();
        }
    } catch (...) {
        ds->enableControls();
        restore();
        throw;
    }
    // enableControls sends one record change; the model ignores it.
    ds->enableControls();
    restore();
}

void DatasetModel::sync()
{
    if (m_self || m_reloading)
        return;
    db::Dataset *ds = dataSet();
    const bool active = ds && ds->active() && m_source->enabled();
    if (!active || !m_active) {
        // Becoming active or inactive reloads; inactive before and after leaves the empty model
        // alone.
        if (active != m_active || active)
            reload();
        return;
    }
    const db::DatasetState st = ds->state();
    if (st == db::DatasetState::Insert || st == db::DatasetState::Edit) {
        // The record under edit is shown from the edit buffer, so redrawing its row is enough and
        // the cache stays as it was.
        if (m_current >= 0)
            emit dataChanged(index(m_current, 0), index(m_current, columnCount() - 1));
        return;
    }
    // Without counting, n equals m_count, so the comparison below finds a changed number of rows
    // only in a model that counts.
    const int n = m_countRows ? ds->recordCount() : m_count;
    int r = -1;
    // A step to a neighbour of the current row is found in the rows held,
    // without asking the dataset for its record number; after a change of
    // the data the record may have moved, so the number is asked.
    const db::Row *here = ds->currentRow();
    if (!m_dirty && here && n == m_count && m_current >= 0) {
        // From row 12 this tries rows 12, 13 and 11, comparing row ids.
        for (int cand : {m_current, m_current + 1, m_current - 1})
            if (cand >= 0 && cand < m_rows.size() && m_rows.at(cand).rowId == here->rowId) {
                r = cand;
                break;
            }
    }
    if (r < 0)
        r = ds->isEmpty() ? -1 : ds->recNo() - 1;
    m_dirty = false;
    // Another count means that rows came or went at an unknown place, which the cache can't be
    // patched for.
    if (n != m_count || r < 0) {
        reload();
        return;
    }
    if (r >= m_rows.size())
        fetchTo(r + 1);
    // fetchTo() may stop short of the record, and then only a full read can place it.
    if (r >= m_rows.size()) {
        reload();
        return;
    }
    const db::Row *cur = ds->currentRow();
    CachedRow &cached = m_rows[r];
    // A different row id at this position shows that the cached order no longer holds.
    if (!cur || cur->rowId != cached.rowId) {
        reload();
        return;
    }
    QVector<QVariant> held = heldValues(*ds, *cur);
    if (held != cached.values) {
        // The same record changed in place (a post or a refresh).
        cached.values = std::move(held);
        emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    }
    if (r != m_current) {
        const int old = m_current;
        // m_current changes before the header signals, because headerData() compares against it
        // when the views ask again. Both the old and the new row are announced, to clear one
        // indicator and draw the other.
        m_current = r;
        if (old >= 0 && old < rowCount())
            emit headerDataChanged(Qt::Vertical, old, old);
        emit headerDataChanged(Qt::Vertical, r, r);
        emit currentRowChanged(r);
    }
}

void DatasetModel::stateChanged(db::DatasetState s)
{
    if (m_self || m_reloading)
        return;
    // Any state change may have moved the record, so the next sync() must ask for its number
    // instead of trying the neighbours.
    m_dirty = true;
    if (s == db::DatasetState::Insert && m_insertRow < 0 && m_active) {
        db::Dataset *ds = dataSet();
        // Insert shows a new row before the current one; an append at the end.
        const int row = m_appendNext || ds->eof() || m_current < 0 ? int(m_rows.size()) : m_current;
        m_appendNext = false;
        beginInsertRows({}, row, row);
        // The row is set between the begin and end calls, so rowCount() grows exactly there. With
        // 100 rows held and row 7 current, an insert becomes row 7 and the old row 7 moves to 8;
        // an append becomes row 100.
        m_insertRow = row;
        endInsertRows();
        m_current = row;
        emit currentRowChanged(row);
        return;
    }
    if (s != db::DatasetState::Insert && m_insertRow >= 0) {
        // Posted or cancelled: read again where the record now stands.
        reload();
        return;
    }
    if (m_current >= 0 && m_current < rowCount()) {
        emit dataChanged(index(m_current, 0), index(m_current, columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, m_current, m_current);
    }
    // After an edit ends, sync() compares the record with the cached values and stores the new
    // ones.
    if (s == db::DatasetState::Inactive || s == db::DatasetState::Browse)
        sync();
}

QVector<QVariant> DatasetModel::heldValues(const db::Dataset &ds, const db::Row &r)
{
    // The row passed must be the dataset's current one, since calculatedValues() takes no row and
    // is joined to it.
    if (ds.calculatedFieldCount() == 0)
        return r.values;
    QVector<QVariant> v = r.values;
    v += ds.calculatedValues();
    return v;
}

db::Row DatasetModel::record(int row) const
{
    db::Row out;
    // A row outside the table and the new row both give a default record, whose row id is 0.
    if (row < 0 || row >= rowCount() || row == m_insertRow)
        return out;
    const int dr = dataRow(row);
    if (dr >= m_rows.size())
        return out;
    out.rowId = m_rows.at(dr).rowId;
    out.values = m_rows.at(dr).values;
    return out;
}

void DatasetModel::fieldChanged(db::Field *f)
{
    if (m_self || m_current < 0 || !f)
        return;
    // A calculated column may follow any stored field of its row.
    if (db::Dataset *ds = dataSet(); ds && ds->calculatedFieldCount() > 0) {
        emit dataChanged(index(m_current, 0), index(m_current, columnCount() - 1));
        return;
    }
    // The loop goes on after a match, because one field may fill several columns.
    for (int c = 0; c < m_fieldIndex.size(); ++c)
        if (m_fieldIndex.at(c) == f->index())
            emit dataChanged(index(m_current, c), index(m_current, c));
}

bool DatasetModel::isEditRow(int row) const
{
    db::Dataset *ds = dataSet();
    if (!ds)
        return false;
    // A new record is shown only once its row is there: until then every
    // row still shows what it held (views ask while the row is inserted).
    if (ds->state() == db::DatasetState::Insert)
        return m_insertRow >= 0 && row == m_insertRow;
    return ds->state() == db::DatasetState::Edit && row == m_current;
}

int DatasetModel::dataRow(int row) const
{
    // With the new row at 7, view row 8 is cached row 7. Row 7 itself has no cached row, so
    // callers deal with it before they come here.
    if (m_insertRow >= 0 && row > m_insertRow)
        return row - 1;
    return row;
}

QVariant DatasetModel::value(int row, int column) const
{
    const int fi = fieldIndex(column);
    if (fi < 0 || row < 0 || row >= rowCount())
        return {};
    // The edit buffer goes before the cache, which still holds the values from before the edit.
    if (isEditRow(row))
        return dataSet()->fieldValue(fi);
    if (row == m_insertRow)
        return {};
    const int dr = dataRow(row);
    if (dr >= m_rows.size())
        return {};
    // QVector::value() gives an empty QVariant for an index past the end, where at() would assert.
    return m_rows.at(dr).values.value(fi);
}

QString DatasetModel::editText(int row, int column) const
{
    db::Field *f = field(column);
    if (!f)
        return {};
    return db::values::toText(f->dataType(), value(row, column));
}

QString DatasetModel::text(int row, int column) const
{
    db::Field *f = field(column);
    if (!f)
        return {};
    const QVariant v = value(row, column);
    // A null value skips the format and goes through toText(), so it isn't shown as a formatted
    // zero.
    if (column < m_formats.size() && !m_formats.at(column).isEmpty() && !v.isNull()
        && db::values::isNumeric(f->dataType()))
        return fmt::formatFloat(m_formats.at(column), v.toDouble());
    return db::values::toText(f->dataType(), v);
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Only rows already read are counted, so a view learns of further ones through canFetchMore()
    // and fetchMore().
    return int(m_rows.size()) + (m_insertRow >= 0 ? 1 : 0);
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fieldIndex.size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::EditRole:
        return editText(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        db::Field *f = field(index.column());
        if (f && db::values::isNumeric(f->dataType()))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Horizontal) {
        if (section < m_titles.size() && !m_titles.at(section).isEmpty())
            return m_titles.at(section);
        // A missing or empty title falls back on the field's name.
        const QStringList names = fieldNames();
        return section < names.size() ? names.at(section) : QVariant();
    }
    // The indicator: the current record, and whether it is being edited.
    if (section != m_current)
        return QString();
    db::Dataset *ds = dataSet();
    if (ds && ds->state() == db::DatasetState::Insert)
        return QStringLiteral("*");
    if (ds && ds->state() == db::DatasetState::Edit)
        return QStringLiteral("I");
    return QStringLiteral("▶");
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    db::Field *fld = field(index.column());
    // A column past the end of the read-only list counts as writable, but a calculated field is
    // never editable.
    const bool ro = (index.column() < m_readOnlyColumns.size() && m_readOnlyColumns.at(index.column()))
                    || (fld && fld->calculated());
    db::Dataset *ds = dataSet();
    if (m_editable && !ro && ds && ds->canModify())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    db::Field *f = field(index.column());
    if (!f)
        return false;
    const QString text = value.toString();
    if (text == editText(index.row(), index.column()) && !isEditRow(index.row()))
        return true;  // nothing typed: no need to edit the record
    // edit() and setAsString() work on the dataset's current record, so the cursor has to reach
    // this row first.
    if (index.row() != m_current)
        moveTo(index.row());
    if (!m_source->edit())
        return false;
    try {
        f->setAsString(text);
    } catch (const db::DbError &e) {
        // Only an invalid value becomes a FieldValidationError; other database errors pass on
        // unchanged. The widget given along is null when the model's parent isn't a widget.
        if (e.kind() == db::ErrorKind::InvalidValue)
            throw FieldValidationError(f->fieldName(), text, qobject_cast<QWidget *>(QObject::parent()));
        throw;
    }
    emit dataChanged(index, index);
    return true;
}

bool DatasetModel::canFetchMore(const QModelIndex &parent) const
{
    db::Dataset *ds = dataSet();
    // Fetching waits for Browse state, the only one in which fetchTo() walks the cursor.
    return !parent.isValid() && m_active && m_rows.size() < m_count && ds
           && ds->state() == db::DatasetState::Browse;
}

void DatasetModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        fetchTo(int(m_rows.size()) + m_block);
}

void DatasetModel::moveTo(int row)
{
    db::Dataset *ds = dataSet();
    if (!ds || !ds->active() || row < 0 || row == m_current)
        return;
    if (m_insertRow >= 0) {
        // Leaving the new row posts it (or drops it when nothing was typed).
        if (ds->modified())
            ds->post();
        else
            ds->cancel();
        // The move ends here, because posting or cancelling makes the rows be read anew and the
        // requested number may then mean another record.
        return;
    }
    // The step is relative: from row 3 to row 10 it moves by 7. m_current isn't set here but
    // follows through sync().
    ds->moveBy(row - m_current);
}

} // namespace controls
