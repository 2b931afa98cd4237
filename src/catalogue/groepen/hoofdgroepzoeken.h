#pragma once
// "Een produktiegroep zoeken": the main groups by description. A choice
// puts ProduktieGroepenTabel on the chosen group; "&Annuleren" (Esc) leaves
// it where it was.

#include "catalogue/zoekenopomschrijving.h"

class TZoekenProduktieGroepenForm : public TZoekenOpOmschrijvingForm {
    Q_OBJECT
public:
    explicit TZoekenProduktieGroepenForm(QWidget *owner = nullptr);
};
