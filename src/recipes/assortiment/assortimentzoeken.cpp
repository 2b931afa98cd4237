/*
 * Lets the user find a line of the current wholesaler's assortment by its description. The
 * wholesaler is read once, when the window is built, and fixed in the query text, so a later move
 * in the wholesaler table does not change the list. A chosen row is handed over by moving the
 * shared assortment table to it.
 */
#include "recipes/assortiment/assortimentzoeken.h"

#include "catalogue/stamregels.h"
#include "core/start/hoofddatamodule.h"
#include "platform/db/dataset.h"
#include "platform/db/table.h"

namespace {

ZoekOpOmschrijvingOpties opties()
{
    db::Table *groothandels = HoofdDataModule->GroothandelTabel;
    // Without an open table and a record there is no field to read; 0 then still gives a complete
    // WHERE clause.
    const int groothandel = groothandels->active() && !groothandels->isEmpty()
                                ? groothandels->fieldByName(QStringLiteral("GroothandelNummer")).asInteger()
                                : 0;
    ZoekOpOmschrijvingOpties o;
    o.titel = QStringLiteral("Zoeken in Assortiment");
    o.sql = QStringLiteral("SELECT GrondstofNummer, GroothandelNummer, AssortimentOmschrijving FROM ass "
                           "WHERE GroothandelNummer = %1 ORDER BY AssortimentOmschrijving")
                .arg(groothandel);
    o.kolommen = {controls::GridColumn(QStringLiteral("GrondstofNummer"), QStringLiteral("Grondstofnummer"), 100),
                  controls::GridColumn(QStringLiteral("AssortimentOmschrijving"), QStringLiteral("Omschrijving"), 260)};
    o.filter = [](const QString &tekst) { return stamregels::BegintMet(QStringLiteral("AssortimentOmschrijving"), tekst); };
    // Both numbers are needed, as the same raw material can occur with several wholesalers. The
    // result is false when the assortment table is closed or the line can no longer be found
    // there.
    o.kies = [](db::Dataset &lijst) {
        db::Table *assortiment = HoofdDataModule->AssortimentTabel;
        return assortiment->active() &&
               assortiment->locate(QStringLiteral("GroothandelNummer;GrondstofNummer"),
                                   QVariantList{lijst.fieldByName(QStringLiteral("GroothandelNummer")).asInteger(),
                                                lijst.fieldByName(QStringLiteral("GrondstofNummer")).asInteger()});
    };
    o.editNaam = QStringLiteral("OmschrijvingEdit");
    o.navigatorNaam = QStringLiteral("AssortimentDBNavigator");
    o.gridNaam = QStringLiteral("AssortimentDBGrid");
    o.sluitNaam = QStringLiteral("AfsluitenBitBtn");
    o.kiesTekst = QStringLiteral("  &Selecteren");
    o.sluitTekst = QStringLiteral("&Afsluiten");
    return o;
}

} // namespace

TZoekenAssortimentForm::TZoekenAssortimentForm(QWidget *owner) : TZoekenOpOmschrijvingForm(owner, opties())
{
    setObjectName(QStringLiteral("ZoekenAssortimentForm"));
}
