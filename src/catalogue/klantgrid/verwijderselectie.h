#pragma once
// "Verwijderen...": whether all rows of the shown customer or only the rows
// selected in the grid go. The customer grid windows create it, show it
// modally and read Keuze.

#include "platform/controls/form.h"

class QPushButton;
class QRadioButton;
class QGroupBox;

class TDeleteSelectieForm : public controls::Form {
    Q_OBJECT
public:
    explicit TDeleteSelectieForm(QWidget *owner = nullptr);

    // 0 "Alles", 1 "Selectie", -1 cancelled.
    int Keuze = -1;

    QGroupBox *KeuzeRadioGroup = nullptr;
    QRadioButton *AllesRadioButton = nullptr;
    QRadioButton *SelectieRadioButton = nullptr;
    QPushButton *OpslaanBitBtn = nullptr;
    QPushButton *CancelBitBtn = nullptr;

    void OpslaanBitBtnClick();
    void CancelBitBtnClick();

protected:
    bool formKeyDown(QKeyEvent *event) override;
};
