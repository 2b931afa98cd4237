#pragma once
// A date field typed as dd-mm-yyyy in a masked edit (the separators stand,
// only digits go in), with a calendar to pick from: the button at its right
// end, F4 or Alt+Down open the dialog "Datum selectie".
//
//   auto *d = new controls::DateEdit(panel);
//   d->setDate(QDate::currentDate());
//   if (!d->date().isValid()) ...   // empty, half typed or no such day
//
// DBDateEdit binds one to a date field: the field is shown as dd-mm-yyyy,
// input is written when the edit is left or the record posted; an empty
// edit clears the field, a text that is no date raises FieldValidationError.

#include "platform/controls/fieldlink.h"

#include <QDate>
#include <QLineEdit>

class QAction;

namespace controls {

class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);
    // The typed date; invalid when the edit is empty, half typed or names
    // a day that does not exist.
    QDate date() const;
    // Shows the date; an invalid one empties the edit.
    void setDate(const QDate &date);
    // No digit typed.
    bool isBlank() const;
    // Opens the calendar on the typed date (today when none) and puts the
    // picked date in; false when the dialog was cancelled.
    bool pickDate();
    QAction *calendarAction() const { return m_calendar; }

signals:
    // A date was picked in the calendar (after the text changed).
    void datePicked(const QDate &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Whether the text may change now (a data-aware edit asks its field).
    virtual bool mayChange() { return true; }

private:
    QAction *m_calendar;
};

// The calendar dialog "Datum selectie" on its own: true, with date set to
// the picked day, when it was closed by OK, Enter or a double click.
bool selectDate(QWidget *parent, QDate &date);

class DBDateEdit : public DateEdit {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget *parent = nullptr);
    void setDataSource(db::DataSource *s) { m_link->setDataSource(s); }
    db::DataSource *dataSource() const { return m_link->dataSource(); }
    void setDataField(const QString &f) { m_link->setFieldName(f); }
    QString dataField() const { return m_link->fieldName(); }
    db::Field *field() const { return m_link->field(); }
    FieldLink *link() const { return m_link; }
    // Writes pending input into the field now (as leaving the edit does).
    void updateRecord();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool mayChange() override;

private:
    void show();
    FieldLink *m_link;
};

} // namespace controls
