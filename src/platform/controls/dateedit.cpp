/*
 * Edits a day-month-year date as masked text that can be typed, pasted or picked from a calendar
 * dialog. The text is turned into a date when date() is called, after completeYear() has widened a
 * two-digit year. The database variant ties the edit to a field: show() fills the text, textEdited
 * marks the link as modified and updateRecord() writes the value. Picking and pasting a date set
 * the text in code, so they ask mayChange() first and emit textEdited themselves.
 */
#include "platform/controls/dateedit.h"

#include "platform/controls/fielderror.h"
#include "platform/dialogs/dialogs.h"
#include "platform/format/format.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace controls {

namespace {

bool opensCalendar(const QKeyEvent *e)
{
    return (e->key() == Qt::Key_F4 && e->modifiers() == Qt::NoModifier)
           || (e->key() == Qt::Key_Down && e->modifiers() == Qt::AltModifier);
}

} // namespace

bool selectDate(QWidget *parent, QDate &date)
{
    QDialog dialog(parent);
    dialog.setObjectName("DatumSelectieDialog");
    dialog.setWindowTitle("Datum selectie");
    auto *layout = new QVBoxLayout(&dialog);
    auto *calendar = new QCalendarWidget(&dialog);
    calendar->setObjectName("Kalender");
    calendar->setLocale(fmt::namesLocale());
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setGridVisible(true);
    // An invalid date opens the calendar on today.
    calendar->setSelectedDate(date.isValid() ? date : QDate::currentDate());
    layout->addWidget(calendar);
    auto *buttons = new QDialogButtonBox(&dialog);
    QPushButton *ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("OKButton");
    ok->setDefault(true);
    buttons->addButton("Annuleren", QDialogButtonBox::RejectRole)->setObjectName("AnnulerenButton");
    layout->addWidget(buttons);
    // Ended through the dialog layer, so a test's script sees the result.
    const auto take = [&dialog] { dlg::done(&dialog, dlg::mrOk); };
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, take);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, [&dialog] { dlg::done(&dialog, dlg::mrCancel); });
    // Enter or a double click on a day takes it.
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, take);
    calendar->setFocus();
    // On cancel the caller's date keeps its value.
    if (dlg::execModal(&dialog) != dlg::mrOk)
        return false;
    date = calendar->selectedDate();
    return true;
}

// ---- DateEdit ----

DateEdit::DateEdit(QWidget *parent) : QLineEdit(parent)
{
    setInputMask("99-99-9999");
    m_calendar = addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition);
    m_calendar->setObjectName("KalenderAction");
    m_calendar->setToolTip("Datum selectie");
    connect(m_calendar, &QAction::triggered, this, [this] { pickDate(); });
}

void DateEdit::setCalendarButtonVisible(bool visible) { m_calendar->setVisible(visible); }

QString DateEdit::completeYear(const QString &text)
{
    static const QRegularExpression kort(QStringLiteral("^(\\d{1,2}-\\d{1,2}-)(\\d{2})$"));
    const auto m = kort.match(text.trimmed());
    if (!m.hasMatch())
        return text;
    const QString jaar = m.captured(2);
    // Years 90 to 99 fall in the 1900s and the others in the current century: in 2026 "5-3-98"
    // becomes "5-3-1998" and "5-3-07" becomes "5-3-2007".
    const int eeuw = jaar.startsWith(u'9') ? 19 : QDate::currentDate().year() / 100;
    return m.captured(1) + QString::number(eeuw) + jaar;
}

QString DateEdit::pastedDate(const QString &text)
{
    const QString t = text.trimmed();
    // Bare digits count only as six or eight: "070326" and "07032026" both give 7 March 2026.
    static const QRegularExpression cijfers(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4}|\\d{2})$"));
    static const QRegularExpression streepjes(QStringLiteral("^(\\d{1,2})-(\\d{1,2})-(\\d{4}|\\d{2})$"));
    auto m = cijfers.match(t);
    if (!m.hasMatch())
        m = streepjes.match(t);
    if (!m.hasMatch())
        return {};
    const QString twee = QStringLiteral("%1");
    // Day and month are padded to two digits, which keeps each digit in its place in the mask:
    // "7-3-2026" becomes "07-03-2026".
    const QString d = completeYear(twee.arg(m.captured(1), 2, u'0') + u'-' + twee.arg(m.captured(2), 2, u'0') + u'-'
                                   + m.captured(3));
    // Text that has the right form but is no real date is refused with an empty string.
    return fmt::parseDate(d).isValid() ? d : QString();
}

QDate DateEdit::date() const
{
    // The mask leaves its blanks out of text(): "7-3-2026" for "7 -3 -2026".
    static const QRegularExpression vorm(QStringLiteral("^\\d{1,2}-\\d{1,2}-(\\d{2}|\\d{4})$"));
    const QString t = text();
    // A year of one or three digits stops here, before the parser could read something into it.
    if (!vorm.match(t).hasMatch())
        return {};
    return fmt::parseDate(completeYear(t));
}

void DateEdit::setDate(const QDate &date)
{
    // Only on a change: setting the text puts the caret at the end.
    const QString t = fmt::formatDate(date);
    // displayText() includes the mask's blanks, so a half-filled edit never equals a full date.
    // For an empty t the test is whether digits remain.
    if (t.isEmpty() ? !isBlank() : displayText() != t)
        setText(t);
}

bool DateEdit::isBlank() const
{
    // An emptied edit still returns the mask's dashes, so digits are looked for instead of an
    // empty text.
    for (QChar c : text())
        if (c.isDigit())
            return false;
    return true;
}

bool DateEdit::pickDate()
{
    if (isReadOnly() || !isEnabled())
        return false;
    QDate d = date();
    // mayChange() comes after the dialog, so cancelling the calendar doesn't put a record into
    // edit state.
    if (!selectDate(this, d) || !mayChange())
        return false;
    setDate(d);
    setFocus(Qt::OtherFocusReason);
    // setText() doesn't emit textEdited, so it is sent by hand; without it the database variant
    // would not count the picked date as a change. datePicked follows once that is done.
    emit textEdited(text());
    emit datePicked(d);
    return true;
}

void DateEdit::pasteDate()
{
    if (isReadOnly())
        return;
    const QString d = pastedDate(QGuiApplication::clipboard()->text());
    if (d.isEmpty()) {
        // Text that isn't a whole date is pasted the ordinary way, through the mask.
        paste();
        return;
    }
    if (!mayChange())
        return;
    setText(d);
    emit textEdited(text());
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    if (opensCalendar(event)) {
        pickDate();
        event->accept();
        return;
    }
    // Caught before the base class, whose own paste would bypass pastedDate().
    if (event == QKeySequence::Paste) {
        pasteDate();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    for (QAction *a : menu->actions())
        if (a->objectName() == QLatin1String("edit-paste")) {
            // The built-in connection has to go first, or the menu item would paste twice.
            a->disconnect();
            connect(a, &QAction::triggered, this, &DateEdit::pasteDate);
        }
    // popup() returns at once, so the menu must delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    const QString af = completeYear(text());
    // The text is set only when the year was really widened, and never in a read-only edit.
    if (af != text() && !isReadOnly())
        setText(af);
    QLineEdit::focusOutEvent(event);
}

// ---- DBDateEdit ----

DBDateEdit::DBDateEdit(QWidget *parent)
    : DateEdit(parent), m_link(new FieldLink(this, [this] { show(); }, [this] { updateRecord(); }))
{
    // Typing emits textEdited but setText() doesn't, so filling the edit from the field doesn't
    // mark it as modified.
    connect(this, &QLineEdit::textEdited, this, [this] { m_link->setModified(); });
}

void DBDateEdit::show()
{
    db::Field *f = m_link->field();
    // A missing or null field blanks the edit.
    setDate(f && !f->isNull() ? f->asDate() : QDate());
    m_link->setModified(false);
}

void DBDateEdit::updateRecord()
{
    db::Field *f = m_link->field();
    if (!f)
        return;
    if (isBlank()) {
        // An emptied edit writes an empty QVariant; a half-filled one goes on and raises the
        // validation error below.
        m_link->writeValue(QVariant());
        return;
    }
    const QDate d = date();
    if (!d.isValid())
        throw FieldValidationError(m_link->fieldName(), displayText(), this);
    m_link->writeValue(d);
}

bool DBDateEdit::mayChange()
{
    if (m_link->edit())
        return true;
    QApplication::beep();
    return false;
}

void DBDateEdit::keyPressEvent(QKeyEvent *event)
{
    // Esc puts the field back over typed input; an unchanged edit leaves it to the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_link->modified()) {
            show();
            selectAll();
            event->accept();
        } else {
            event->ignore();
        }
        return;
    }
    const QString t = event->text();
    // Only keys that change the text need edit state. Arrows and Ctrl+C don't count as typing, so
    // they work without touching the record.
    const bool typing = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete
                        || (!t.isEmpty() && t.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
    if (typing && !mayChange()) {
        // A refused key is accepted so that it doesn't travel on to the parent widget.
        event->accept();
        return;
    }
    DateEdit::keyPressEvent(event);
}

void DBDateEdit::focusOutEvent(QFocusEvent *event)
{
    // The base class goes first, so the year is complete before the link handles the leaving.
    DateEdit::focusOutEvent(event);
    m_link->leave(event);
}

} // namespace controls
