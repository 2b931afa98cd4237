#include "platform/controls/dateedit.h"

#include "platform/controls/fielderror.h"
#include "platform/dialogs/dialogs.h"
#include "platform/format/format.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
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

QDate DateEdit::date() const
{
    // The mask leaves blanks out of text(): only a fully typed date counts.
    const QString t = displayText();
    if (t.contains(u' '))
        return {};
    return fmt::parseDate(t);
}

void DateEdit::setDate(const QDate &date)
{
    // Only on a change: setting the text puts the caret at the end.
    const QString t = fmt::formatDate(date);
    if (t.isEmpty() ? !isBlank() : displayText() != t)
        setText(t);
}

bool DateEdit::isBlank() const
{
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
    if (!selectDate(this, d) || !mayChange())
        return false;
    setDate(d);
    setFocus(Qt::OtherFocusReason);
    emit textEdited(text());
    emit datePicked(d);
    return true;
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    if (opensCalendar(event)) {
        pickDate();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---- DBDateEdit ----

DBDateEdit::DBDateEdit(QWidget *parent)
    : DateEdit(parent), m_link(new FieldLink(this, [this] { show(); }, [this] { updateRecord(); }))
{
    connect(this, &QLineEdit::textEdited, this, [this] { m_link->setModified(); });
}

void DBDateEdit::show()
{
    db::Field *f = m_link->field();
    setDate(f && !f->isNull() ? f->asDate() : QDate());
    m_link->setModified(false);
}

void DBDateEdit::updateRecord()
{
    db::Field *f = m_link->field();
    if (!f)
        return;
    if (isBlank()) {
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
    const bool typing = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete
                        || (!t.isEmpty() && t.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
    if (typing && !mayChange()) {
        event->accept();
        return;
    }
    DateEdit::keyPressEvent(event);
}

void DBDateEdit::focusOutEvent(QFocusEvent *event)
{
    DateEdit::focusOutEvent(event);
    m_link->leave(event);
}

} // namespace controls
