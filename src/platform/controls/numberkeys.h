#pragma once
// The key filter of number fields with the rules some fields add to the
// format layer's number keys (fmt::numberKey: digits, backspace, "," and
// "." turned into ","): one separator only, a limit on the digits after
// it, a minus sign. Without rules it applies fmt::numberKey alone.

#include <QObject>
#include <QString>

class QKeyEvent;
class QLineEdit;

namespace controls {

// A key with Ctrl or Alt that a text control would type as its character
// (Alt+O that no button took): such a key never goes into a field. The
// controls' own combinations (copy, paste, select all ...) are not.
bool typesWithCtrlOrAlt(const QKeyEvent *key);

struct NumberKeyRules {
    bool singleSeparator = false;  // a second "," is refused
    int maxDecimals = -1;          // digits after the ","; -1 for no limit
    bool allowMinus = false;       // "-" accepted as well
};

// The character to insert for a typed character, or a null QChar when the
// key is refused. text and cursor describe the field before the key (for
// the rules that look at it); selected is the selected text, replaced by
// the key.
QChar filterNumberKey(QChar typed, const QString &text = QString(), int cursor = -1,
                      const NumberKeyRules &rules = {}, int selectionStart = -1, int selectionLength = 0);
// The same for a key typed into a line edit as it stands now.
QChar filterNumberKey(QChar typed, const QLineEdit *edit, const NumberKeyRules &rules);

// Installs the filter on a line edit (or an editable combo box's line
// edit, or any widget taking text keys); the filter belongs to the widget.
class NumberKeyFilter : public QObject {
    Q_OBJECT
public:
    explicit NumberKeyFilter(QObject *target, const NumberKeyRules &rules = {});
    static NumberKeyFilter *install(QObject *target, const NumberKeyRules &rules = {});
    NumberKeyRules rules;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_sending = false;
};

// The keys of a whole-number field (a customer or order bound): a typed
// digit or backspace goes in, every other typed character is dropped (with
// Ctrl or Alt too), except those in `alsoAllowed` (the turnover chart's
// customer bounds take "." as well). Keys without a character (arrows,
// Delete, Tab, shortcuts) pass as usual.
bool isDigitKey(QChar typed);
class DigitKeyFilter : public QObject {
    Q_OBJECT
public:
    explicit DigitKeyFilter(QObject *target, const QString &alsoAllowed = {});
    static DigitKeyFilter *install(QObject *target, const QString &alsoAllowed = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_alsoAllowed;
};

} // namespace controls
