#pragma once
// "Zoeken van Groothandel op naam": the wholesalers by name. A choice puts
// GroothandelTabel on the chosen wholesaler; "&Afsluiten" leaves it where
// it was.

#include "catalogue/zoekenopomschrijving.h"

class TZoekenGroothandelForm : public TZoekenOpOmschrijvingForm {
    Q_OBJECT
public:
    explicit TZoekenGroothandelForm(QWidget *owner = nullptr);
};
