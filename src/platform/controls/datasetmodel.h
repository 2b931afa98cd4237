#pragma once
// A table model over a data source's dataset, for the data grids. Rows are
// read in blocks as the view scrolls (never the whole table at once); the
// model follows the dataset's current record, and the view's current row
// moves the dataset. The record in edit or insert state is shown from its
// edit buffer.

#include "platform/db/datasource.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>

namespace controls {

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(QObject *parent = nullptr);

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const { return m_source; }
    db::Dataset *dataSet() const;

    // The fields shown, left to right; empty shows every field.
    void setFieldNames(const QStringList &names);
    QStringList fieldNames() const;
    // The field index (in the dataset) of a column, -1 when unknown.
    int fieldIndex(int column) const;
    db::Field *field(int column) const;
    void setTitles(const QStringList &titles);
    void setReadOnlyColumns(const QList<bool> &readOnly) { m_readOnlyColumns = readOnly; }
    // Pictures (fmt::formatFloat) for number columns; the cell editor
    // shows the plain text.
    void setDisplayFormats(const QStringList &formats) { m_formats = formats; }
    // Cells are editable (the grid's editing option, not read-only).
    void setEditable(bool on) { m_editable = on; }

    // The row of the dataset's current record; -1 when there is none.
    int currentRow() const { return m_current; }
    // Moves the dataset to a row.
    void moveTo(int row);
    // The value of a cell as held (typed), its text as shown (with the
    // column's display format) and as edited.
    QVariant value(int row, int column) const;
    QString text(int row, int column) const;
    QString editText(int row, int column) const;
    // A row's record as held: its row id and the values in field order,
    // calculated fields included (empty for the new row being inserted).
    db::Row record(int row) const;
    // Rows read per block.
    void setBlockSize(int n) { m_block = qMax(1, n); }
    // Rows read from the dataset so far.
    int loadedRows() const { return int(m_rows.size()); }
    // Off: the rows are never counted; they are read as the view scrolls and
    // the list (and its scroll bar) grows until the last one is read. For a
    // long query, whose count costs a walk of the whole result. A new
    // filter, range or master record reloads it (db::RowsNotice).
    void setCountRows(bool on);
    bool countRows() const { return m_countRows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Writes typed text into the field, putting the dataset into edit state
    // when the data source's automatic edit allows; false when it may not.
    // A text that does not fit raises FieldValidationError.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // The next insert is an append at the end (Down at the last row).
    void expectAppend() { m_appendNext = true; }
    // Reads everything anew from the dataset.
    void reload();

signals:
    // The dataset's current record is now at this row.
    void currentRowChanged(int row);

private:
    struct CachedRow {
        qint64 rowId = 0;
        QVector<QVariant> values;
    };
    void sync();
    // The values kept for the dataset's current record: the stored ones and
    // the calculated ones after them.
    static QVector<QVariant> heldValues(const db::Dataset &ds, const db::Row &r);
    void stateChanged(db::DatasetState s);
    void fieldChanged(db::Field *f);
    void fetchTo(int rows, bool notify = true);
    bool isEditRow(int row) const;
    int dataRow(int row) const;  // view row to cached row (the insert row skipped)

    QPointer<db::DataSource> m_source;
    QStringList m_names;
    QStringList m_titles;
    QList<bool> m_readOnlyColumns;
    QStringList m_formats;
    QVector<int> m_fieldIndex;
    QVector<CachedRow> m_rows;
    int m_count = 0;
    int m_current = -1;
    int m_insertRow = -1;
    int m_block = 100;
    bool m_active = false;
    bool m_self = false;
    bool m_reloading = false;
    bool m_appendNext = false;
    bool m_dirty = false;  // the data may have changed since the last sync
    bool m_editable = true;
    bool m_countRows = true;
};

} // namespace controls
