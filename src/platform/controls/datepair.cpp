/*
 * Keeps a masked date text and a calendar picker on the same day. The text leads: a change of it,
 * whether typed, set or picked, runs textChanged(), which moves the picker, fills the weekday
 * label if there is one and emits changed(). A picked day is written into the text and so comes
 * back along that same path.
 */
#include "platform/controls/datepair.h"

#include "platform/controls/dateedit.h"
#include "platform/format/format.h"

#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QTimer>

namespace controls {

namespace {
const QString Formaat = QStringLiteral("dd-MM-yyyy");
}

DatePair::DatePair(const QString &textName, const QString &pickerName, QWidget *parent, const QString &dayLabel)
    : QObject(parent), Picker(new QDateEdit(parent)), m_edit(new DateEdit(parent))
{
    Text = m_edit;
    setObjectName(textName + QStringLiteral("Pair"));
    Text->setObjectName(textName);
    // The picker beside it is the calendar.
    m_edit->setCalendarButtonVisible(false);
    Text->setToolTip(QStringLiteral("Klik knop hiernaast voor kalender"));
    Text->installEventFilter(this);
    Picker->setObjectName(pickerName);
    Picker->setCalendarPopup(true);
    Picker->setFocusPolicy(Qt::ClickFocus);
    Picker->setDisplayFormat(QStringLiteral("dddd d MMMM yyyy"));
    Picker->setLocale(fmt::namesLocale());
    Picker->setDate(QDate::currentDate());
    if (!dayLabel.isEmpty()) {
        DayLabel = new QLabel(parent);
        DayLabel->setObjectName(dayLabel);
    }
    connect(Text, &QLineEdit::textChanged, this, &DatePair::textChanged);
    connect(Picker, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        // m_busy marks a picker change made by textChanged(); without this return a half typed
        // date would set the picker to today, and today would be written over the typing.
        if (m_busy)
            return;
        Text->setText(d.toString(Formaat));
    });
    // The text has not changed yet, so the label and the picker get their first state by hand.
    textChanged();
}

QDate DatePair::date() const { return m_edit->date(); }

void DatePair::setDate(const QDate &date) { Text->setText(date.isValid() ? date.toString(Formaat) : QString()); }

void DatePair::setText(const QString &text) { Text->setText(text); }

QString DatePair::completeYear(const QString &text) { return DateEdit::completeYear(text); }

void DatePair::textChanged()
{
    const QDate d = date();
    m_busy = true;
    Picker->setDate(d.isValid() ? d : QDate::currentDate());
    m_busy = false;
    if (DayLabel)
        DayLabel->setText(d.isValid() ? fmt::dayName(d) : QString());
    emit changed();
}

bool DatePair::eventFilter(QObject *watched, QEvent *event)
{
    // The selecting waits for the event loop, because the edit handles the focus event after this
    // filter and could set the selection anew.
    if (watched == Text && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, Text, [t = Text] { t->selectAll(); });
    return QObject::eventFilter(watched, event);
}

} // namespace controls
