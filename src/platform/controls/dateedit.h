#pragma once
// The one date field of the program: dd-mm-yyyy typed in a masked edit,
// with a calendar to pick from (the button at its right end, F4 or Alt+Down
// open the dialog "Datum selectie").
//  - Empty it shows the mask "  -  -    "; digits fill day, month and year
//    around the dashes that stand, and typing goes over what is there.
//  - A year typed with two digits is completed on leaving: "19" before a
//    year starting with "9", this century's before any other
//    (31-12-99 -> 31-12-1999, 01-01-05 -> 01-01-2005); date() reads it so
//    before that too.
//  - A whole date pasted ("19-12-2026", "19122026", "19-12-26") replaces
//    the field wherever the caret stands.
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
    // Without the button (a field that has a picker beside it).
    void setCalendarButtonVisible(bool visible);

    // A text of day, month and year with a two-digit year completed
    // (see above); any other text as it is.
    static QString completeYear(const QString &text);
    // A pasted text read as a whole date in the field's form
    // ("19122026" -> "19-12-2026"); empty when it is none.
    static QString pastedDate(const QString &text);
    // Pastes the clipboard: a whole date replaces the field.
    void pasteDate();

signals:
    // A date was picked in the calendar (after the text changed).
    void datePicked(const QDate &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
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
