#pragma once
// The table update's menu command and window; the steps themselves are in
// tabelupdatestappen.h.

#include "core/beheer/tabelupdatestappen.h"
#include "platform/controls/form.h"

#include <QString>

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace db {
class Table;
}

// The menu command "Update tabellen": folder picker, staging folder, copy of
// the update tables, the update window.
void StartUpdateTabellen();

class TUpdataTabelForm : public controls::Form {
    Q_OBJECT
public:
    explicit TUpdataTabelForm(QWidget *owner = nullptr);
    ~TUpdataTabelForm() override;

    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QListWidget *FileListBox = nullptr;
    QPlainTextEdit *Memo = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    db::Table *BedrijfTabel = nullptr;

    // The staging folder (the update rule's, under the program root) and
    // the folder of the company list.
    QString TijdelijkeMap;
    QString DataMap;

    void FormShow();
    void BitBtn1Click();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void formClose() override;

private:
    bool m_shown = false;
};
