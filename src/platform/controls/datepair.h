#pragma once
// The date field of the print windows: the program's date field
// (controls::DateEdit, masked dd-mm-yyyy, two-digit years completed on
// leaving) beside a date picker, kept in step both ways, and optionally a
// label with the weekday.
//  - A change of the text sets the picker to that date, or to today when
//    the text is no date.
//  - A date picked is written into the text as dd-mm-yyyy.
//  - Entering the text selects all of it, so typing replaces the date.
//  - The label shows the long day name of the date, nothing for no date.
//
//   auto *d = new controls::DatePair(QStringLiteral("FaktuurdatumMaskEdit"),
//                                    QStringLiteral("FaktuurdatumDateTimePicker"), parent);
//   layout->addWidget(d->Text); layout->addWidget(d->Picker);
//   d->setText(...); connect(d, &DatePair::changed, ...);

#include <QDate>
#include <QObject>

class QDateEdit;
class QLabel;
class QLineEdit;
class QWidget;

namespace controls {

class DateEdit;

class DatePair : public QObject {
    Q_OBJECT
public:
    // Makes the text (the masked date field, without a calendar button of
    // its own) and the picker (no tab stop, long date) with those names,
    // children of `parent`; `dayLabel` non-empty adds the weekday label.
    DatePair(const QString &textName, const QString &pickerName, QWidget *parent, const QString &dayLabel = {});

    QLineEdit *Text;   // a DateEdit
    QDateEdit *Picker;
    QLabel *DayLabel = nullptr;

    // The text read as a date; invalid when it is none.
    QDate date() const;
    void setDate(const QDate &date);
    // Puts the text (the picker follows).
    void setText(const QString &text);

    // The two-digit-year completion of a text (DateEdit::completeYear).
    static QString completeYear(const QString &text);

signals:
    // The text changed (typed, set or picked); the picker has followed.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textChanged();
    DateEdit *m_edit;
    bool m_busy = false;
};

} // namespace controls
