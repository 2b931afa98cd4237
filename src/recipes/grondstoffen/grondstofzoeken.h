#pragma once
// "Zoeken grondstoffen": the raw materials by description. A choice puts
// GrondstoffenTabel on the chosen raw material and sets GrondstofGekozen;
// "&Afsluiten" leaves the table where it was.

#include "catalogue/zoekenopomschrijving.h"

class TZoekenGrondstofForm : public TZoekenOpOmschrijvingForm {
    Q_OBJECT
public:
    explicit TZoekenGrondstofForm(QWidget *owner = nullptr);

    // True when the user chose a raw material.
    bool GrondstofGekozen() const { return Geselecteerd; }
};
