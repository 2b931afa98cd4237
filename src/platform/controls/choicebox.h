#pragma once
// The one-letter choice box ("J"/"N", or "J"/"N"/"B", "J"/"N"/"C"): an
// editable combo box that keeps only the first typed character, in
// capitals (a typed letter of the choice replaces the value wherever the
// caret stands); leaving it with a letter it does not accept shows the owning
// window's message and puts the focus back; a double click steps the
// letter on (by default "J" -> "N", "N" -> "J", empty -> "N").

#include <QComboBox>
#include <QMap>
#include <QStringList>

#include <functional>

namespace controls {

class ChoiceBox : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceBox(QWidget *parent = nullptr);

    // The letters accepted on leaving; the items of the list are the same
    // unless set apart with setItems.
    void setChoices(const QStringList &letters, bool emptyAllowed = true);
    QStringList choices() const { return m_choices; }
    bool emptyAllowed() const { return m_emptyAllowed; }

    // The message for a refused letter (information icon, OK).
    void setRefusalMessage(const QString &text) { m_message = text; }
    QString refusalMessage() const { return m_message; }
    // Replaces the message box, e.g. for a window that says it otherwise.
    void setRefusalHandler(std::function<void(ChoiceBox *)> handler) { m_onRefused = std::move(handler); }

    // What a double click turns a text into; texts not in the map stay.
    // Keys are capitals; "" stands for the empty box.
    void setToggles(const QMap<QString, QString> &toggles) { m_toggles = toggles; }

    // Whether leaving checks the letter (on by default).
    void setCheckOnExit(bool on) { m_checkOnExit = on; }
    bool checksOnExit() const { return m_checkOnExit; }
    // Whether every typed change checks the letter as well, refusing it at
    // once (off by default).
    void setCheckOnChange(bool on) { m_checkOnChange = on; }

    // True when the text is one of the accepted letters (or empty, if allowed).
    bool isAccepted(const QString &text) const;
    // True when the box holds an accepted letter; otherwise it refuses the
    // letter as leaving the box does (the message, the focus back) and
    // gives false.
    bool checkChoice();
    // The double-click step, as a user would do it.
    void toggle();

signals:
    // A refused letter was left; the focus has been put back.
    void refused(const QString &text);

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void replaceOnChoice(const QKeyEvent *key);
    void normalise(const QString &text);
    void refuse(const QString &text);

    QStringList m_choices;
    bool m_emptyAllowed = true;
    bool m_checkOnExit = true;
    bool m_checkOnChange = false;
    bool m_inNormalise = false;
    QString m_message;
    QMap<QString, QString> m_toggles;
    std::function<void(ChoiceBox *)> m_onRefused;
};

} // namespace controls
