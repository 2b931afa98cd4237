#pragma once
// "Zoeken op route omschrijving": the routes by description. A choice puts
// RoutesTabel on the chosen route; "&Annuleren" (Esc) leaves it where it was.

#include "catalogue/zoekenopomschrijving.h"

class TZoekenRouteform : public TZoekenOpOmschrijvingForm {
    Q_OBJECT
public:
    explicit TZoekenRouteform(QWidget *owner = nullptr);
};
