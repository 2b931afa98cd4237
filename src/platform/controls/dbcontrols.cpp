/*
 * Binds Qt widgets to one field of a data source's current record, through a FieldLink that calls
 * back into the widget. Showing goes from the link to show(), which puts the field's value into
 * the widget; input goes the other way and first asks the link, mostly by mayChange(), whether the
 * dataset may be edited. The text controls then mark the link modified and write later in
 * updateRecord(), while the lookup list and the check box write at once. The navigator has no
 * link: it moves the dataset itself and sets its buttons by the source's signals.
 */
#include "platform/controls/dbcontrols.h"

#include "platform/db/values.h"
#include "platform/format/format.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QToolButton>

namespace controls {

namespace {

// The field's text, through a number picture when one is given.
QString shownText(const db::Field *f, const QString &picture)
{
    if (!f)
        return {};
    // A null number skips the picture, so an empty field is not run through asFloat() and shown as
    // a number.
    if (!picture.isEmpty() && !f->isNull() && db::values::isNumeric(f->dataType()))
        return fmt::formatFloat(picture, f->asFloat());
    return f->asString();
}

// Keys that change the text of an edit.
bool changesText(const QKeyEvent *e, bool multiLine)
{
    // The editing shortcuts come before the Ctrl/Alt test below, which answers false: Ctrl+V has
    // to count as a change, Ctrl+C must not.
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Undo)
        || e->matches(QKeySequence::Redo) || e->matches(QKeySequence::Delete)
        || e->matches(QKeySequence::DeleteEndOfWord) || e->matches(QKeySequence::DeleteStartOfWord))
        return true;
    switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return multiLine;
    default:
        break;
    }
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QString t = e->text();
    // Control characters lie below 32 and 127 is the delete character, so Tab (9) is no change and
    // a space (32) is one.
    return !t.isEmpty() && t.at(0).unicode() >= 32 && t.at(0) != QChar(127);
}

// Keys that pick another item of a list that has no editable text.
bool picksItem(const QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        // A closed list jumps to the item that starts with a typed letter, so printable keys pick
        // as well.
        return !e->text().isEmpty() && e->text().at(0).isPrint();
    }
}

bool isEscape(const QKeyEvent *e) { return e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier; }

// Esc puts the field's value back over typed input; true when it did.
bool undoneByEscape(FieldLink *link, QKeyEvent *e)
{
    // Without typed input Esc is not taken here, and the caller decides what becomes of it.
    if (!isEscape(e) || !link->modified())
        return false;
    link->showField();
    e->accept();
    return true;
}

// Before a change: false, with a beep, when the dataset may not be changed
// now; the event that asked (if any) is then used up.
bool mayChange(FieldLink *link, QEvent *event = nullptr)
{
    // With automatic edit on, asking is what starts the edit state, so callers ask only once a
    // change is really coming.
    if (link->edit())
        return true;
    QApplication::beep();
    // An accepted key is not passed on by Qt to the parent widget.
    if (event)
        event->accept();
    return false;
}

} // namespace

// ---- DBEdit ----

DBEdit::DBEdit(QWidget *parent)
    : QLineEdit(parent), m_link(new FieldLink(this, [this] { show(); }, [this] { updateRecord(); }))
{
    // textEdited, unlike textChanged, is not emitted by setText(), so show() does not mark the
    // link.
    connect(this, &QLineEdit::textEdited, this, [this] { m_link->setModified(); });
}

void DBEdit::setKeyFilter(KeyFilter f, const NumberKeyRules &rules)
{
    m_filter = f;
    m_rules = rules;
}

void DBEdit::show()
{
    db::Field *f = m_link->field();
    // Setting the length sets the text anew (losing the selection): only on a change.
    const int length = f && f->dataType() == db::FieldType::String && f->size() > 0 ? f->size() : 32767;
    if (maxLength() != length)
        setMaxLength(length);
    const QString v = shownText(f, hasFocus() ? QString() : m_format);
    if (text() != v)  // keeps the caret where it is when the record re-reads
        setText(v);
    // Cleared also when the text was already equal: what stands in the edit now is the field's
    // value, not input waiting to be written.
    m_link->setModified(false);
}

void DBEdit::updateRecord() { m_link->writeText(text()); }

void DBEdit::keyPressEvent(QKeyEvent *event)
{
    // Esc undoes the typing first; an unchanged edit leaves Esc to the window.
    if (undoneByEscape(m_link, event)) {
        // The restored value stands selected, so the next key typed replaces it.
        selectAll();
        return;
    }
    if (isEscape(event)) {
        event->ignore();
        return;
    }
    // Tested before changesText(), which answers false for a letter with Ctrl or Alt held; such a
    // key would reach QLineEdit at the end without mayChange() being asked.
    if (typesWithCtrlOrAlt(event)) {
        event->accept();
        return;
    }
    if (changesText(event, false)) {
        const QString typed = event->text();
        db::Field *f = m_link->field();
        // Single typed characters go through the filter for the field type; Backspace or a paste
        // takes the else branch, which asks for the edit state alone.
        if (typed.size() == 1 && typed.at(0).unicode() >= 32 && f) {
            QChar c = typed.at(0);
            const db::FieldType t = f->dataType();
            const bool integer = t == db::FieldType::Integer || t == db::FieldType::SmallInt
                                 || t == db::FieldType::AutoInc;
            const bool number = t == db::FieldType::Float || t == db::FieldType::Currency;
            QChar out = c;
            if (m_filter == KeyFilter::NumberKeys
                || (m_filter == KeyFilter::ByFieldType && number)) {
                // A copy, so that the minus let through for a float field does not alter the rules
                // given to setKeyFilter().
                NumberKeyRules r = m_rules;
                if (m_filter == KeyFilter::ByFieldType)
                    r.allowMinus = true;
                out = filterNumberKey(c, this, r);
            } else if (m_filter == KeyFilter::ByFieldType && integer) {
                // Keys are judged one at a time, so a sign passes at any place in the text; the
                // text as a whole is judged when it is written.
                if (!(c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+')))
                    out = QChar();
            }
            // The filter speaks before mayChange() is asked, so a refused letter does not put the
            // dataset into edit state.
            if (out.isNull()) {
                QApplication::beep();
                event->accept();
                return;
            }
            if (!mayChange(m_link, event))
                return;
            if (out != c) {
                // The text of a received key event cannot be changed, so a character that was
                // turned into another, as "." into ",", travels in a new event.
                QKeyEvent replaced(event->type(), Qt::Key_Comma, event->modifiers(), QString(out));
                QLineEdit::keyPressEvent(&replaced);
                if (replaced.isAccepted())
                    m_link->setModified();
                return;
            }
        } else if (!mayChange(m_link, event)) {
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void DBEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Composed text arrives without a key press, so the edit state has to be asked here too.
    if (!m_link->edit()) {
        event->ignore();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void DBEdit::focusInEvent(QFocusEvent *event)
{
    // Without a picture both forms are the same text. Input still pending is left alone, as show()
    // would put the field's value over it.
    if (!m_format.isEmpty() && !m_link->modified())
        show();  // the plain text for typing
    QLineEdit::focusInEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // leave() has to come first, as show() would replace input not yet written. The focus is
    // already gone here, so show() takes the picture; a text still marked modified stays as it was
    // typed.
    if (m_link->leave(event) && !m_format.isEmpty() && !m_link->modified())
        show();
}

// ---- DBMemo ----

// Showing the field changes the text too; show() clears the modified mark
// after it, so the text-change handlers need no guard.

DBMemo::DBMemo(QWidget *parent)
    : QPlainTextEdit(parent), m_link(new FieldLink(this, [this] { show(); }, [this] { updateRecord(); }))
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] { m_link->setModified(); });
}

void DBMemo::show()
{
    db::Field *f = m_link->field();
    const QString v = f ? f->asString() : QString();
    // setPlainText() resets the caret and the undo history, so an equal text is not set again.
    if (toPlainText() != v)
        setPlainText(v);
    m_link->setModified(false);
}

void DBMemo::updateRecord() { m_link->writeText(toPlainText()); }

void DBMemo::keyPressEvent(QKeyEvent *event)
{
    // mayChange() is asked for changing keys only; otherwise moving through the memo with the
    // arrow keys could start an edit. Enter counts as a change here, as it adds a line.
    if (undoneByEscape(m_link, event) || (changesText(event, true) && !mayChange(m_link, event)))
        return;
    QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    m_link->leave(event);
}

// ---- DBComboBox ----

// Only the user's choice is "activated"; a shown value is not.
DBComboBox::DBComboBox(QWidget *parent)
    : QComboBox(parent), m_link(new FieldLink(this, [this] { show(); }, [this] { updateRecord(); }))
{
    // The box already shows the pick when this signal comes, so a refusal has to put the field's
    // value back.
    connect(this, &QComboBox::activated, this, [this] {
        if (mayChange(m_link))
            m_link->setModified();
        else
            show();
    });
    // The edit text also changes when the first inserted item becomes current; m_filling keeps
    // that from counting as typing.
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (isEditable() && !m_filling)
            m_link->setModified();
    });
    // The first item added becomes the current one: the field's value is
    // shown again once the items are there, whenever they are added.
    connect(model(), &QAbstractItemModel::rowsAboutToBeInserted, this, [this] { m_filling = true; });
    // QComboBox connected its own slot to this signal earlier, so the first item is already
    // current when the flag drops. Both connections belong to the model the box is made with; a
    // later setModel() would leave them behind.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] {
        m_filling = false;
        if (!m_link->modified())
            show();
    });
}

void DBComboBox::show()
{
    db::Field *f = m_link->field();
    const QString v = f ? f->asString() : QString();
    if (isEditable()) {
        if (currentText() != v)
            setEditText(v);
    } else {
        // MatchFixedString ignores case, so a stored "abc" finds the item "ABC"; a value that is
        // not in the list gives -1 and shows no item.
        setCurrentIndex(findText(v, Qt::MatchFixedString));
    }
    // Has to come last: setEditText() above sets the mark through editTextChanged.
    m_link->setModified(false);
}

void DBComboBox::updateRecord() { m_link->writeText(currentText()); }

void DBComboBox::keyPressEvent(QKeyEvent *event)
{
    if (undoneByEscape(m_link, event))
        return;
    // In an editable box the arrow keys pass this test; the item they pick is checked in the
    // activated slot instead.
    const bool changes = isEditable() ? changesText(event, false) : picksItem(event);
    if (changes && !mayChange(m_link, event))
        return;
    QComboBox::keyPressEvent(event);
}

void DBComboBox::showPopup()
{
    // Asked before the list opens, so a refused box does not open, and with automatic edit on the
    // edit state starts at opening rather than at the pick.
    if (mayChange(m_link))
        QComboBox::showPopup();
}

void DBComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    m_link->leave(event);
}

// ---- DBChoiceBox ----

DBChoiceBox::DBChoiceBox(QWidget *parent)
    : ChoiceBox(parent), m_link(new FieldLink(this, [this] { show(); }, [this] { updateRecord(); }))
{
    // This fires for the setEditText() in show() as well, which is why show() clears the mark
    // after it.
    connect(this, &QComboBox::editTextChanged, this, [this] { m_link->setModified(); });
}

void DBChoiceBox::show()
{
    db::Field *f = m_link->field();
    const QString v = f ? f->asString() : QString();
    if (currentText() != v)
        setEditText(v);
    m_link->setModified(false);
}

void DBChoiceBox::updateRecord() { m_link->writeText(currentText()); }

void DBChoiceBox::keyPressEvent(QKeyEvent *event)
{
    // changesText() answers false for Up and Down, so they are named here to be checked as changes
    // too.
    const bool changes = changesText(event, false) || event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    if (changes && !mayChange(m_link, event))
        return;
    ChoiceBox::keyPressEvent(event);
}

bool DBChoiceBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            // Returning true keeps the key from the line edit and from the filter of ChoiceBox, so
            // the event need not be handed to mayChange().
            if (changesText(static_cast<QKeyEvent *>(event), false) && !mayChange(m_link))
                return true;
        } else if (event->type() == QEvent::MouseButtonDblClick && !m_link->edit()) {
            // A double click is refused without the beep that a key gets.
            return true;
        }
    }
    return ChoiceBox::eventFilter(watched, event);
}

void DBChoiceBox::focusOutEvent(QFocusEvent *event)
{
    ChoiceBox::focusOutEvent(event);
    // A refused letter has taken the focus back; it is not written.
    if (!hasFocus() && isAccepted(currentText()))
        m_link->leave(event);
}

// ---- DBLookupComboBox ----

// A pick is written at once, so there is no pending input to update.
DBLookupComboBox::DBLookupComboBox(QWidget *parent)
    : QComboBox(parent), m_link(new FieldLink(this, [this] { show(); }))
{
    connect(this, &QComboBox::activated, this, &DBLookupComboBox::picked);
}

void DBLookupComboBox::setListSource(db::DataSource *source)
{
    m_list = source;
    reload();
}

void DBLookupComboBox::reload()
{
    // Stays false on the early returns below, so a later show() tries again once the list's
    // dataset is active.
    m_loaded = false;
    clear();
    db::Dataset *ds = m_list ? m_list->dataSet() : nullptr;
    if (!ds || !ds->active() || m_keyField.isEmpty() || m_listField.isEmpty())
        return;
    db::Field *key = ds->findField(m_keyField);
    db::Field *text = ds->findField(m_listField);
    if (!key || !text)
        return;
    // Walk the list without the list's own controls seeing it, and come back.
    const QVariant here = ds->isEmpty() ? QVariant() : key->value();
    ds->disableControls();
    try {
        for (ds->first(); !ds->eof(); ds->next())
            addItem(text->asString(), key->value());
        if (!here.isNull())
            ds->locate(m_keyField, here);
    } catch (...) {
        // An exception must not leave the list's own controls disabled.
        ds->enableControls();
        throw;
    }
    ds->enableControls();
    // Set before show(), which would otherwise call reload() again without end.
    m_loaded = true;
    show();
}

QVariant DBLookupComboBox::keyValue() const
{
    return currentIndex() >= 0 ? itemData(currentIndex()) : QVariant();
}

void DBLookupComboBox::show()
{
    // Fills a list whose dataset was not yet active when the source and fields were set. reload()
    // ends by calling show() itself, hence the return.
    if (!m_loaded && m_list && m_list->dataSet() && m_list->dataSet()->active()) {
        reload();
        return;
    }
    db::Field *f = m_link->field();
    int index = -1;
    if (f && !f->isNull()) {
        // Keys are compared as text and without case, so the two fields may differ in type, and
        // "a1" finds the key "A1". The first match counts.
        const QString v = f->asString();
        for (int i = 0; i < count(); ++i)
            if (itemData(i).toString().compare(v, Qt::CaseInsensitive) == 0) {
                index = i;
                break;
            }
    }
    // A null field or a key missing from the list gives -1, which shows no entry. Setting the
    // index by code does not emit activated, so nothing is written back.
    setCurrentIndex(index);
}

void DBLookupComboBox::picked(int index)
{
    // The item data is the key that reload() stored beside the shown text. When the change is
    // refused the box already shows the pick, and show() returns it to the field's entry.
    if (mayChange(m_link))
        m_link->writeValue(itemData(index));
    else
        show();
}

void DBLookupComboBox::keyPressEvent(QKeyEvent *event)
{
    if (picksItem(event) && !mayChange(m_link, event))
        return;
    QComboBox::keyPressEvent(event);
}

void DBLookupComboBox::showPopup()
{
    if (!mayChange(m_link))
        return;
    // Read anew at each opening, so records added to the list since are offered. The edit state is
    // asked first, so a refused opening does not walk the list.
    reload();
    QComboBox::showPopup();
}

// ---- DBCheckBox ----

DBCheckBox::DBCheckBox(QWidget *parent) : QCheckBox(parent), m_link(new FieldLink(this, [this] { show(); })) {}

void DBCheckBox::show()
{
    db::Field *f = m_link->field();
    bool on = false;
    if (f && !f->isNull()) {
        // In a text field the ticked value alone is compared, without case: with "J" for ticked,
        // "j" ticks the box, and whatever else it holds, not just m_unchecked, shows as not
        // ticked.
        if (f->dataType() == db::FieldType::Boolean)
            on = f->asBoolean();
        else
            on = f->asString().compare(m_checked, Qt::CaseInsensitive) == 0;
    }
    // setChecked() does not pass through nextCheckState(), so showing writes nothing to the field.
    setChecked(on);
}

void DBCheckBox::nextCheckState()
{
    if (!mayChange(m_link))
        return;
    const bool on = !isChecked();
    db::Field *f = m_link->field();
    if (f->dataType() == db::FieldType::Boolean)
        m_link->writeValue(on);
    else
        m_link->writeText(on ? m_checked : m_unchecked);
    // The base class, which would change the tick, is not called, so it is set here. Coming after
    // the write, it is not reached when the write raises an error.
    setChecked(on);
}

// ---- DBLabel ----

DBLabel::DBLabel(QWidget *parent) : QLabel(parent), m_link(new FieldLink(this, [this] { show(); })) {}

void DBLabel::show()
{
    setText(shownText(m_link->field(), m_format));
}

// ---- DBNavigator ----

DBNavigator::DBNavigator(QWidget *parent) : QWidget(parent)
{
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // In the order of enum Button: the index is cast to a Button for the click and is the place in
    // m_buttons.
    const struct {
        const char *name;
        Qt::ArrowType arrow;
        const char *tip;
    } defs[] = {{"FirstButton", Qt::NoArrow, "Eerste record"},
                {"PriorButton", Qt::LeftArrow, "Vorige record"},
                {"NextButton", Qt::RightArrow, "Volgende record"},
                {"LastButton", Qt::NoArrow, "Laatste record"}};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(defs[i].name));
        b->setToolTip(QString::fromUtf8(defs[i].tip));
        // Qt has no arrow type for first and last, so those two buttons carry text.
        if (defs[i].arrow != Qt::NoArrow)
            b->setArrowType(defs[i].arrow);
        else
            b->setText(i == First ? QStringLiteral("|◀") : QStringLiteral("▶|"));
        // A click leaves the focus in the control that has it.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, i] { btnClick(Button(i)); });
        l->addWidget(b);
        m_buttons[i] = b;
    }
    updateButtons();
}

void DBNavigator::setDataSource(db::DataSource *source)
{
    // Without this the former source would go on updating the buttons, and setting the same source
    // twice would connect it twice.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &db::DataSource::dataChanged, this, &DBNavigator::updateButtons);
        connect(source, &db::DataSource::stateChanged, this, &DBNavigator::updateButtons);
    }
    // The new source has not signalled yet, so the buttons are set by hand; with no source they
    // are all disabled.
    updateButtons();
}

void DBNavigator::btnClick(Button b)
{
    db::Dataset *ds = m_source ? m_source->dataSet() : nullptr;
    // Code can call this without a click, so a disabled navigator has to be refused here too.
    if (!ds || !ds->active() || !isEnabled())
        return;
    switch (b) {
    case First: ds->first(); break;
    case Prior: ds->prior(); break;
    case Next: ds->next(); break;
    case Last: ds->last(); break;
    }
    emit clicked(b);
}

void DBNavigator::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Sets the buttons from the dataset's present position when the navigator is enabled or
    // disabled as a whole.
    if (event->type() == QEvent::EnabledChange)
        updateButtons();
}

void DBNavigator::updateButtons()
{
    db::Dataset *ds = m_source ? m_source->dataSet() : nullptr;
    const bool on = ds && ds->active() && m_source->enabled();
    // "on" is tested first in these lines, so bof() and eof() are not called without an active
    // dataset.
    m_buttons[First]->setEnabled(on && !ds->bof());
    m_buttons[Prior]->setEnabled(on && !ds->bof());
    m_buttons[Next]->setEnabled(on && !ds->eof());
    m_buttons[Last]->setEnabled(on && !ds->eof());
}

} // namespace controls
