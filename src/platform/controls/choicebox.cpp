#include "platform/controls/choicebox.h"

#include "platform/dialogs/dialogs.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace controls {

namespace {
// The box whose refusal is taking the focus back right now.
ChoiceBox *g_refusing = nullptr;
} // namespace

ChoiceBox::ChoiceBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setChoices({QStringLiteral("J"), QStringLiteral("N")});
    m_message = QStringLiteral("Ongeldige keuze, probeer opnieuw (\"J\" of \"N\" s.v.p.)!");
    m_toggles = {{QString(), QStringLiteral("N")}, {QStringLiteral("J"), QStringLiteral("N")},
                 {QStringLiteral("N"), QStringLiteral("J")}};
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        normalise(text);
        if (m_checkOnChange && !isAccepted(currentText()))
            refuse(currentText());
    });
}

void ChoiceBox::setChoices(const QStringList &letters, bool emptyAllowed)
{
    m_choices = letters;
    m_emptyAllowed = emptyAllowed;
    const QString keep = currentText();
    clear();
    addItems(letters);
    setEditText(keep);
}

bool ChoiceBox::isAccepted(const QString &text) const
{
    const QString t = text.toUpper();
    if (t.isEmpty())
        return m_emptyAllowed;
    return m_choices.contains(t);
}

void ChoiceBox::normalise(const QString &text)
{
    if (m_inNormalise)
        return;
    const QString kept = text.left(1).toUpper();
    if (kept == text)
        return;
    m_inNormalise = true;
    setEditText(kept);
    m_inNormalise = false;
}

void ChoiceBox::toggle()
{
    const QString t = currentText().toUpper();
    auto it = m_toggles.constFind(t);
    if (it != m_toggles.constEnd())
        setEditText(*it);
}

void ChoiceBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    // Opening the list or switching windows is not leaving the box.
    const Qt::FocusReason r = event->reason();
    if (!m_checkOnExit || r == Qt::PopupFocusReason || r == Qt::ActiveWindowFocusReason || !isEnabled()
        || !isVisible())
        return;
    // Another box's refusal takes the focus away again at once: this box
    // was not left by the user, and checking it would send the focus back
    // and forth between two refused boxes without end.
    if (g_refusing && g_refusing != this)
        return;
    checkChoice();
}

bool ChoiceBox::checkChoice()
{
    const QString t = currentText().toUpper();
    if (t != currentText())
        setEditText(t);
    if (isAccepted(t))
        return true;
    refuse(t);
    return false;
}

void ChoiceBox::refuse(const QString &text)
{
    ChoiceBox *before = g_refusing;
    g_refusing = this;
    struct Restore {
        ChoiceBox *before;
        ~Restore() { g_refusing = before; }
    } restore{before};
    if (m_onRefused)
        m_onRefused(this);
    else
        dlg::messageBox(window(), dlg::applicationTitle(), m_message, dlg::MB_OK | dlg::MB_ICONINFORMATION);
    setFocus(Qt::OtherFocusReason);
    emit refused(text);
}

void ChoiceBox::replaceOnChoice(const QKeyEvent *key)
{
    // A letter of the choice replaces the value wherever the caret stands
    // (a click may have put it after the letter).
    const QString t = key->text();
    if (t.size() == 1 && t.at(0).isLetterOrNumber() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        && m_choices.contains(t.toUpper()) && !lineEdit()->text().isEmpty())
        lineEdit()->selectAll();
}

void ChoiceBox::keyPressEvent(QKeyEvent *event)
{
    // The box hands its keys to its line edit, past the line edit's filters.
    replaceOnChoice(event);
    QComboBox::keyPressEvent(event);
}

bool ChoiceBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonDblClick) {
        toggle();
        return true;
    }
    if (watched == lineEdit() && event->type() == QEvent::KeyPress)
        replaceOnChoice(static_cast<QKeyEvent *>(event));
    return QComboBox::eventFilter(watched, event);
}

} // namespace controls
