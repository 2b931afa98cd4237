#pragma once
// "Zoeken in Assortiment": the standard assortment of the current wholesaler
// (GroothandelTabel) by description, narrowed to the descriptions that begin
// with the typed text. A choice puts AssortimentTabel on the chosen line;
// "&Afsluiten" leaves it where it was.

#include "catalogue/zoekenopomschrijving.h"

class TZoekenAssortimentForm : public TZoekenOpOmschrijvingForm {
    Q_OBJECT
public:
    explicit TZoekenAssortimentForm(QWidget *owner = nullptr);
};
