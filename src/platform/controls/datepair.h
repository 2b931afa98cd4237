#pragma once
// The date field of the print windows: a text typed as dd-mm-yyyy beside a
// date picker, kept in step both ways, and optionally a label with the
// weekday.
//  - A change of the text sets the picker to that date, or to today when
//    the text is no date.
//  - A date picked is written into the text as dd-mm-yyyy.
//  - Leaving the text completes a year typed with two digits: "19" before
//    it when it starts with "9", "20" when it starts with "0"
//    (31-12-99 -> 31-12-1999, 01-01-05 -> 01-01-2005); other texts stay.
//  - Entering the text selects all of it.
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

class DatePair : public QObject {
    Q_OBJECT
public:
    // Makes the text (mask of a day, a month and a year, at most 10
    // characters) and the picker (no tab stop, long date) with those names,
    // children of `parent`; `dayLabel` non-empty adds the weekday label.
    DatePair(const QString &textName, const QString &pickerName, QWidget *parent, const QString &dayLabel = {});

    QLineEdit *Text;
    QDateEdit *Picker;
    QLabel *DayLabel = nullptr;

    // The trimmed text read as a date; invalid when it is none.
    QDate date() const;
    void setDate(const QDate &date);
    // Puts the text (the picker follows).
    void setText(const QString &text);

    // The two-digit-year completion of a text.
    static QString completeYear(const QString &text);

signals:
    // The text changed (typed, set or picked); the picker has followed.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textChanged();
    bool m_busy = false;
};

} // namespace controls
