#pragma once
// The link of a data-aware control to one field of a data source. It
// listens to the data source and tells its control when to show the field
// anew and when to write pending input (before the record is posted), and
// it asks for edit state before the control changes anything: with the
// data source's automatic edit off, input is refused until the window
// itself has put the dataset into edit or insert state.

#include "platform/db/datasource.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace controls {

class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QWidget *control);

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const { return m_source; }
    db::Dataset *dataSet() const;
    void setFieldName(const QString &name);
    QString fieldName() const { return m_fieldName; }

    // The field on the current record; null when the dataset is closed or
    // has no such field.
    db::Field *field() const;
    bool active() const;
    // Edit or insert state.
    bool editing() const;
    // Before a change: true when the control may change the field now (the
    // dataset is editing, or automatic edit has just put it there).
    bool edit();
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }

    // The control's input differs from the field.
    bool modified() const { return m_modified; }
    void setModified(bool on = true) { m_modified = on; }

    // Writes text into the field, as typed; a text that does not fit the
    // field raises FieldValidationError (naming the control).
    void writeText(const QString &text);
    void writeValue(const QVariant &value);

    // Set by the control.
    std::function<void()> showField;     // show the field's value (record moved, field changed)
    std::function<void()> updateRecord;  // write pending input into the field
    std::function<void()> stateChanged;  // the dataset's state changed

private:
    void connectSource();

    QWidget *m_control;
    QPointer<db::DataSource> m_source;
    QString m_fieldName;
    QList<QMetaObject::Connection> m_conns;
    bool m_modified = false;
    bool m_readOnly = false;
    bool m_writing = false;
};

} // namespace controls
