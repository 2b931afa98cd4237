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

class QFocusEvent;
class QWidget;

namespace controls {

class FieldLink : public QObject {
    Q_OBJECT
public:
    // show: shows the field's value in the control; update: writes the
    // control's pending input into the field (none for controls that write
    // at once).
    FieldLink(QWidget *control, std::function<void()> show, std::function<void()> update = {});

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const { return m_source; }
    db::Dataset *dataSet() const;
    void setFieldName(const QString &name);
    QString fieldName() const { return m_fieldName; }

    // The field on the current record; null when the dataset is closed or
    // has no such field.
    db::Field *field() const;
    // Edit or insert state.
    bool editing() const;
    // Before a change: true when the control may change the field now (the
    // dataset is editing, or automatic edit has just put it there).
    bool edit();

    // The control's input differs from the field.
    bool modified() const { return m_modified; }
    void setModified(bool on = true) { m_modified = on; }

    // Writes text into the field, as typed; a text that does not fit the
    // field raises FieldValidationError (naming the control).
    void writeText(const QString &text);
    void writeValue(const QVariant &value);

    // The control lost the focus: pending input is written, unless the
    // focus only went to a popup (a list opening) or another window. A
    // value that does not fit puts the focus back on the control and passes
    // the error on. False when the control was not left.
    bool leave(const QFocusEvent *event);

    // Set by the control.
    std::function<void()> showField;     // show the field's value (record moved, field changed)
    std::function<void()> updateRecord;  // write pending input into the field

private:
    void connectSource();
    // Writes through set; shown names the value in a FieldValidationError.
    void write(const QString &shown, const std::function<void(db::Field *)> &set);

    QWidget *m_control;
    QPointer<db::DataSource> m_source;
    QString m_fieldName;
    bool m_modified = false;
    bool m_writing = false;
};

} // namespace controls
