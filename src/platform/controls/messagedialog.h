#pragma once
// TMessageDialog: a question with several lines of text, a kind (warning,
// error, information, confirmation), a chosen set of buttons and a free
// default button; the caller reads which button was pressed from
// ModalResult. It shows the small window TMessageDlgForm through the
// dialog layer.

#include <QDialog>
#include <QObject>
#include <QStringList>

#include "platform/dialogs/dialogs.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

using TMsgDlgType = dlg::MsgType;
using TMsgDlgBtn = dlg::Button;
using TMsgDlgButtons = dlg::Buttons;
inline constexpr TMsgDlgType mtWarning = dlg::MsgType::Warning;
inline constexpr TMsgDlgType mtError = dlg::MsgType::Error;
inline constexpr TMsgDlgType mtInformation = dlg::MsgType::Information;
inline constexpr TMsgDlgType mtConfirmation = dlg::MsgType::Confirmation;
inline constexpr TMsgDlgType mtCustom = dlg::MsgType::Custom;
using dlg::mbCancel;
using dlg::mbNo;
using dlg::mbOK;
using dlg::mbYes;

class TMessageDialog : public QObject {
    Q_OBJECT
public:
    explicit TMessageDialog(QObject *owner = nullptr);

    TMsgDlgType DialogType = mtInformation;
    TMsgDlgButtons Buttons = mbOK;
    TMsgDlgBtn DefaultButton = mbOK;
    // The modal result of the last Execute (mrOk 1, mrCancel 2, mrYes 6, mrNo 7).
    int ModalResult = dlg::mrCancel;

    QStringList &UserMessage() { return m_lines; }
    const QStringList &UserMessage() const { return m_lines; }
    // Copies the lines; a null list leaves one empty line.
    void setUserMessage(const QStringList *lines);
    void setUserMessage(const QStringList &lines) { setUserMessage(&lines); }

    // Shows the window modally; true only when OK was pressed.
    bool Execute();

private:
    QStringList m_lines;
};

class TMessageDlgForm : public QDialog {
    Q_OBJECT
public:
    // owner: the TMessageDialog whose message is shown (or any other object);
    // parent: the window it is shown over.
    explicit TMessageDlgForm(QObject *owner = nullptr, QWidget *parent = nullptr);

    TMsgDlgButtons buttons() const { return m_buttons; }
    void setButtons(TMsgDlgButtons b) { m_buttons = b; }
    TMsgDlgBtn defaultButton() const { return m_default; }
    void setDefaultButton(TMsgDlgBtn b) { m_default = b; }
    TMsgDlgType dialogType() const { return m_type; }
    void setDialogType(TMsgDlgType t) { m_type = t; }

    QPlainTextEdit *memo() const { return m_memo; }

    // The close box answers Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate(QObject *owner);
    void FormShow();

    QWidget *m_top;
    QWidget *m_bottom;
    QLabel *m_kruis;
    QLabel *m_uitroep;
    QLabel *m_info;
    QPlainTextEdit *m_memo;
    QPushButton *m_yes;
    QPushButton *m_no;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    TMsgDlgButtons m_buttons = mbCancel;
    TMsgDlgBtn m_default = mbCancel;
    TMsgDlgType m_type = mtInformation;
};
