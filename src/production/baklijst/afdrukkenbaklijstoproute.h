#pragma once
// "Afdrukken baklijst per routekode": the production list split by delivery
// route, for a span of delivery dates, production groups, routes and one
// batch, full, compressed (no article groups) or extra compressed (per route
// only the rows).

#include "core/vensters/venster.h"
#include "production/baklijst/baklijstdialoog.h"
#include "production/baklijst/baklijstontwerp.h"

#include <memory>

class TAfdrukkenBaklijstOpRouteForm
    : public hfd::Venster<TAfdrukkenBaklijstOpRouteForm, TBaklijstDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenBaklijstOpRouteForm(QWidget *owner = nullptr);
    ~TAfdrukkenBaklijstOpRouteForm() override;

    QLineEdit *RouteKodeVanAfEdit;
    QLineEdit *RouteKodeTotEnMetEdit;
    // "J" sets the compression box to "J" and locks it.
    controls::ChoiceBox *ExtraGecomprimeerdComboBox;

    std::unique_ptr<TBaklijstOpRoutekodeQuickRep> BaklijstOpRoutekodeQuickRep;

    void DrukBaklijstOpRouteAf();

protected:
    void Uitvoeren() override;

private:
    void extraGewijzigd();
};
