#pragma once
// TInfoForm: the about box, two pictures and "&Akkoord". It frees itself
// when it closes.

#include "platform/controls/form.h"

#include <QWidget>

class QPushButton;

class TInfoForm : public QWidget {
    Q_OBJECT
public:
    explicit TInfoForm(QWidget *owner = nullptr);

    void AkkoordBitBtnClick();

private:
    QPushButton *AkkoordBitBtn;
};
