#pragma once
// "Zoeken omzetgroepen": the sub groups by description. A choice puts
// ArtikelGroepenTabel on the chosen group and sets Geselecteerd, which the
// caller reads right after the modal showing.

#include "catalogue/zoekenopomschrijving.h"

class TZoekenArtikelGroepForm : public TZoekenOpOmschrijvingForm {
    Q_OBJECT
public:
    explicit TZoekenArtikelGroepForm(QWidget *owner = nullptr);
};
