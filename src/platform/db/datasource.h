#pragma once
// A data source links data-aware controls (and detail datasets) to a
// dataset. It relays the dataset's signals and holds the automatic-edit
// switch: with autoEdit on, a control the user types into puts the dataset
// into edit state (edit()); with it off, typing changes nothing until the
// window itself has called edit() or insert() on the dataset.

#include "platform/db/dataset.h"

#include <QObject>
#include <QPointer>

namespace db {

class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(Dataset *dataset = nullptr, QObject *parent = nullptr);

    void setDataSet(Dataset *ds);
    Dataset *dataSet() const { return m_ds; }
    void setAutoEdit(bool on) { m_autoEdit = on; }
    bool autoEdit() const { return m_autoEdit; }
    void setEnabled(bool on);
    bool enabled() const { return m_enabled; }
    DatasetState state() const;

    // For a control about to change a field: true when the dataset is (or,
    // with autoEdit, has just been put) in edit or insert state.
    bool edit();

signals:
    void stateChanged(db::DatasetState state);
    // Scroll, open, close, refresh: controls show the current record anew.
    void dataChanged();
    void fieldChanged(db::Field *field);
    void updateData();
    void dataSetChanged();

private:
    QPointer<Dataset> m_ds;
    QList<QMetaObject::Connection> m_conns;
    bool m_autoEdit = true;
    bool m_enabled = true;
};

} // namespace db
