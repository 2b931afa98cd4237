/*
 * Supplies the shared search window with the settings for the sub groups: it lists artgpn and puts
 * the choice on ArtikelGroepenTabel.
 */
#include "catalogue/groepen/subgroepzoeken.h"

#include "core/start/hoofddatamodule.h"

namespace {

ZoekOpOmschrijvingOpties opties()
{
    ZoekOpOmschrijvingOpties o;
    o.titel = QStringLiteral("Zoeken omzetgroepen");
    o.tabel = QStringLiteral("artgpn");
    // This is the table that the maintenance window edits too, so a choice moves that window's
    // record along.
    o.doel = HoofdDataModule->ArtikelGroepenTabel;
    o.navigatorNaam = QStringLiteral("ArtikelGroepenDBNavigator");
    o.gridNaam = QStringLiteral("ArtikelGroepenDBGrid");
    o.kiesTekst = QStringLiteral("  &Selecteren");
    o.sluitNaam = QStringLiteral("AfsluitenBitBtn");
    o.sluitTekst = QStringLiteral("&Afsluiten");
    o.escSluit = false;
    o.lijstBijMaken = false;
    return o;
}

} // namespace

TZoekenArtikelGroepForm::TZoekenArtikelGroepForm(QWidget *owner) : TZoekenOpOmschrijvingForm(owner, opties())
{
    setObjectName(QStringLiteral("ZoekenArtikelgroepForm"));
}
