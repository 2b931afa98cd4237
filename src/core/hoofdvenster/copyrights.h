#pragma once
// TCopyrightsForm: the product's copyright notice with the build date;
// "&Akkoord" closes it. It frees itself when it closes.

#include "platform/controls/form.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TCopyrightsForm : public QWidget {
    Q_OBJECT
public:
    explicit TCopyrightsForm(QWidget *owner = nullptr);

    void AkkoordBitBtnClick();

private:
    QLabel *Image1;
    QLabel *BuildPanel;
    QPlainTextEdit *CopyrightMemo;
    QPushButton *AkkoordBitBtn;
};
