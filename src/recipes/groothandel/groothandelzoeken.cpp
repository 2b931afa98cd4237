/*
 * Fills in the options of the shared search window so that it lists the wholesalers by name. The
 * list runs on a query of its own; a choice is carried back to the shared GroothandelTabel by
 * number. The options are put together before the base is constructed, so HoofdDataModule must
 * exist before this window is made.
 */
#include "recipes/groothandel/groothandelzoeken.h"

#include "catalogue/stamregels.h"
#include "core/start/hoofddatamodule.h"
#include "platform/db/table.h"

namespace {

ZoekOpOmschrijvingOpties opties()
{
    ZoekOpOmschrijvingOpties o;
    o.titel = QStringLiteral("Zoeken van Groothandel op naam");
    o.sql = QStringLiteral("SELECT GroothandelNummer, Naam, Woonplaats FROM grh ORDER BY Naam");
    o.zoekLabel = QStringLiteral("Naam");
    o.kolommen = {controls::GridColumn(QStringLiteral("Naam"), QStringLiteral("Naam"), 220),
                  controls::GridColumn(QStringLiteral("Woonplaats"), QStringLiteral("Woonplaats"), 150)};
    // Every name that begins with the typed text.
    o.filter = [](const QString &tekst) { return stamregels::BegintMet(QStringLiteral("Naam"), tekst); };
    // Matched on GroothandelNummer, so two wholesalers with the same name stay apart. A closed
    // table or a number that is not found gives false.
    o.kies = [](db::Dataset &lijst) {
        db::Table *t = HoofdDataModule->GroothandelTabel;
        return t->active() &&
               t->locate(QStringLiteral("GroothandelNummer"), lijst.fieldByName(QStringLiteral("GroothandelNummer")).asInteger());
    };
    o.doel = HoofdDataModule->GroothandelTabel;
    o.editNaam = QStringLiteral("NaamEdit");
    o.navigatorNaam = QStringLiteral("GroothandelDBNavigator");
    o.gridNaam = QStringLiteral("GroothandelDBGrid");
    o.sluitNaam = QStringLiteral("AfsluitenBitBtn");
    o.kiesTekst = QStringLiteral("  &Selecteren");
    o.sluitTekst = QStringLiteral("&Afsluiten");
    return o;
}

} // namespace

TZoekenGroothandelForm::TZoekenGroothandelForm(QWidget *owner) : TZoekenOpOmschrijvingForm(owner, opties())
{
    setObjectName(QStringLiteral("ZoekenGroothandelForm"));
}
