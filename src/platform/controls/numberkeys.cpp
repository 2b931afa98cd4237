/*
 * Decides key by key what may be typed into number fields. Two event filters see key presses
 * before the widget does: typedCharacter reduces a press to one character, to a null QChar for
 * keys that pass untouched, or to kDropped for keys to swallow. The number filter then weighs the
 * character against the field's text, cursor and selection, and may send another key in its place.
 * Text that arrives without a key press is not checked here.
 */
#include "platform/controls/numberkeys.h"

#include "platform/format/format.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace controls {

bool typesWithCtrlOrAlt(const QKeyEvent *key)
{
    if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QString t = key->text();
    if (t.isEmpty() || !t.at(0).isPrint())
        return false;
    // Some standard shortcuts may carry printable text, so the whole range of StandardKey values
    // is tried before the key counts as typing.
    for (int k = QKeySequence::HelpContents; k <= QKeySequence::Cancel; ++k)
        if (key->matches(QKeySequence::StandardKey(k)))
            return false;
    return true;
}

namespace {
// A Ctrl or Alt key that would type: the number filters drop it.
const QChar kDropped = QChar(0xFFFF);

// The character a key press types, or a null QChar for keys without one
// (arrows, Delete, Tab, shortcuts): those are not the filters' business.
QChar typedCharacter(const QKeyEvent *key)
{
    if (typesWithCtrlOrAlt(key))
        return kDropped;
    const QString typed = key->text();
    if (typed.size() != 1 || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return {};
    const QChar ch = typed.at(0);
    // Tab (9), Enter (13) and Escape (27) can carry text too; of the control characters only
    // backspace (8) goes on to the rules.
    if (ch.unicode() < 32 && ch != QChar(8))
        return {};
    return ch;
}
} // namespace

QChar filterNumberKey(QChar typed, const QString &text, int cursor, const NumberKeyRules &rules,
                      int selectionStart, int selectionLength)
{
    // Backspace is answered before the rules, so a field that already has its full number of
    // decimals can still be shortened.
    if (typed == QChar(8))
        return typed;
    if (typed == QLatin1Char('-'))
        return rules.allowMinus ? typed : QChar();
    const QChar c = fmt::numberKey(typed);
    if (c.isNull())
        return c;

    // What stays of the text once the selection is replaced.
    QString rest = text;
    int at = cursor < 0 ? int(text.size()) : cursor;
    if (selectionStart >= 0 && selectionLength > 0) {
        // The key replaces the selection, so the rules must judge what is left: in "12,34" with
        // "2,3" selected, "14" remains with the insertion point at 1, and a new comma is allowed
        // again.
        rest.remove(selectionStart, selectionLength);
        at = selectionStart;
    }
    const int sep = int(rest.indexOf(QLatin1Char(',')));
    if (c == QLatin1Char(',')) {
        if (rules.singleSeparator && sep >= 0)
            return QChar();
        // Everything right of the cursor would become decimals. With a limit of 2, a comma in
        // "1234" is refused at cursor 1 (three digits behind it) and accepted at cursor 2.
        if (rules.maxDecimals >= 0 && int(rest.size()) - at > rules.maxDecimals)
            return QChar();
        return c;
    }
    // Only digits typed behind the comma count. With a limit of 2, "1,23" refuses a digit at
    // cursor 2 or later but takes one at cursor 0 or 1.
    if (rules.maxDecimals >= 0 && sep >= 0 && at > sep && int(rest.size()) - sep - 1 >= rules.maxDecimals)
        return QChar();
    return c;
}

QChar filterNumberKey(QChar typed, const QLineEdit *edit, const NumberKeyRules &rules)
{
    const bool selected = edit->hasSelectedText();
    return filterNumberKey(typed, edit->text(), edit->cursorPosition(), rules, selected ? edit->selectionStart() : -1,
                           selected ? int(edit->selectedText().size()) : 0);
}

NumberKeyFilter::NumberKeyFilter(QObject *target, const NumberKeyRules &r) : QObject(target), rules(r)
{
    target->installEventFilter(this);
}

NumberKeyFilter *NumberKeyFilter::install(QObject *target, const NumberKeyRules &rules)
{
    return new NumberKeyFilter(target, rules);
}

bool NumberKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    // The comma sent below comes back through this filter; m_sending lets it through without
    // judging it again.
    if (event->type() != QEvent::KeyPress || m_sending)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const QChar ch = typedCharacter(key);
    if (ch.isNull())
        return false;
    if (ch == kDropped)
        return true;
    auto *le = qobject_cast<QLineEdit *>(watched);
    // Only a line edit gives its text and cursor. Other widgets are judged as if empty, so the
    // separator and decimals rules refuse nothing there.
    const QChar out = le ? filterNumberKey(ch, le, rules) : filterNumberKey(ch, QString(), -1, rules);
    if (out.isNull())
        return true;
    if (out == ch)
        return false;
    // "." becomes ",": hand the control the comma key instead.
    QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, key->modifiers(), QString(out));
    m_sending = true;
    // sendEvent returns only after delivery, so the event can live on the stack and the flag
    // covers exactly this one key.
    QCoreApplication::sendEvent(watched, &comma);
    m_sending = false;
    return true;
}

bool isDigitKey(QChar typed) { return typed == QChar(8) || (typed >= QLatin1Char('0') && typed <= QLatin1Char('9')); }

DigitKeyFilter::DigitKeyFilter(QObject *target, const QString &alsoAllowed)
    : QObject(target), m_alsoAllowed(alsoAllowed)
{
    target->installEventFilter(this);
}

DigitKeyFilter *DigitKeyFilter::install(QObject *target, const QString &alsoAllowed)
{
    return new DigitKeyFilter(target, alsoAllowed);
}

bool DigitKeyFilter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const QChar ch = typedCharacter(static_cast<QKeyEvent *>(event));
    // True swallows the key. With "." in m_alsoAllowed, "." and "7" pass while "," is swallowed.
    return !ch.isNull() && (ch == kDropped || !(isDigitKey(ch) || m_alsoAllowed.contains(ch)));
}

} // namespace controls
