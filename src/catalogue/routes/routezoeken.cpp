/*
 * Configures the general search by description for the routes table; searching and choosing are
 * left to TZoekenOpOmschrijvingForm.
 */
#include "catalogue/routes/routezoeken.h"

#include "core/start/hoofddatamodule.h"

namespace {

// Built per window, because HoofdDataModule must exist before its RoutesTabel can be read.
ZoekOpOmschrijvingOpties opties()
{
    ZoekOpOmschrijvingOpties o;
    o.titel = QStringLiteral("Zoeken op route omschrijving");
    o.tabel = QStringLiteral("rts");
    o.doel = HoofdDataModule->RoutesTabel;
    o.editNaam = QStringLiteral("RouteOmschrijvingEdit");
    o.navigatorNaam = QStringLiteral("routeDBNavigator");
    o.gridNaam = QStringLiteral("routeDBGrid");
    o.geenKeuzeMelding = QStringLiteral("Er is geen route geselecteerd");
    return o;
}

} // namespace

TZoekenRouteform::TZoekenRouteform(QWidget *owner) : TZoekenOpOmschrijvingForm(owner, opties())
{
    setObjectName(QStringLiteral("ZoekenRouteform"));
}
