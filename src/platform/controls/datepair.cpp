#include "platform/controls/datepair.h"

#include "platform/format/format.h"

#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>

namespace controls {

namespace {
const QString Formaat = QStringLiteral("dd-MM-yyyy");
}

DatePair::DatePair(const QString &textName, const QString &pickerName, QWidget *parent, const QString &dayLabel)
    : QObject(parent), Text(new QLineEdit(parent)), Picker(new QDateEdit(parent))
{
    setObjectName(textName + QStringLiteral("Pair"));
    Text->setObjectName(textName);
    // Day and month of one or two digits, a year of two or four: the text is
    // read when it changes, so a half-typed date is simply no date yet.
    Text->setMaxLength(10);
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
        if (m_busy)
            return;
        Text->setText(d.toString(Formaat));
    });
    textChanged();
}

QDate DatePair::date() const
{
    const QString t = Text->text().trimmed();
    // Whole dates only: day, month and year as typed.
    static const QRegularExpression vorm(QStringLiteral("^\\d{1,2}-\\d{1,2}-(\\d{2}|\\d{4})$"));
    if (!vorm.match(t).hasMatch())
        return {};
    return fmt::parseDate(completeYear(t));
}

void DatePair::setDate(const QDate &date) { Text->setText(date.isValid() ? date.toString(Formaat) : QString()); }

void DatePair::setText(const QString &text) { Text->setText(text); }

QString DatePair::completeYear(const QString &text)
{
    const QString t = text.trimmed();
    static const QRegularExpression kort(QStringLiteral("^(\\d{1,2}-\\d{1,2}-)(\\d{2})$"));
    const auto m = kort.match(t);
    if (!m.hasMatch())
        return text;
    const QString jaar = m.captured(2);
    if (jaar.startsWith(u'9'))
        return m.captured(1) + QStringLiteral("19") + jaar;
    if (jaar.startsWith(u'0'))
        return m.captured(1) + QStringLiteral("20") + jaar;
    return text;
}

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
    if (watched == Text) {
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, Text, [t = Text] { t->selectAll(); });
        else if (event->type() == QEvent::FocusOut) {
            const QString af = completeYear(Text->text());
            if (af != Text->text())
                Text->setText(af);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace controls
