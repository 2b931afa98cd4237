#pragma once
// "Zoeken van Grondstoffen": the raw materials of the current wholesaler
// (GroothandelTabel) by description. The list shows the raw materials whose
// description is the whole typed text (without regard to case), all of them
// while nothing is typed. A choice puts InkoopGrondstoffenTabel on the chosen
// record; "&Afsluiten" leaves it where it was.

#include "catalogue/zoekenopomschrijving.h"

class TZoekenInkoopGrondstoffenForm : public TZoekenOpOmschrijvingForm {
    Q_OBJECT
public:
    explicit TZoekenInkoopGrondstoffenForm(QWidget *owner = nullptr);
};
