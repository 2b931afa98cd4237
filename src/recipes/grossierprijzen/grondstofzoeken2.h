#pragma once
// "Zoeken grondstof": the raw materials of the master table by description,
// for the price window. A choice hands back the raw material's description,
// dry matter, grams and price; it leaves every table where it was.

#include "catalogue/zoekenopomschrijving.h"

#include <QVariant>

#include <optional>

class TZoekenGrondstofForm2 : public TZoekenOpOmschrijvingForm {
    Q_OBJECT
public:
    explicit TZoekenGrondstofForm2(QWidget *owner = nullptr);

    struct Keuze {
        QString omschrijving;
        QVariant percentageDrogeStof, gram, prijs;
    };
    // The chosen raw material; none when nothing was chosen.
    std::optional<Keuze> Gekozen;
};
