/*
 * Sets up the shared search window over the purchase prices of one wholesaler. His number is read
 * once, while the window is constructed, and is fixed in the query, so a window made earlier does
 * not follow a later move of GroothandelTabel. A choice moves InkoopGrondstoffenTabel.
 */
#include "recipes/grossierprijzen/inkoopgrondstofzoeken.h"

#include "core/start/hoofddatamodule.h"
#include "platform/db/dataset.h"
#include "platform/db/table.h"

namespace {

ZoekOpOmschrijvingOpties opties()
{
    db::Table *groothandels = HoofdDataModule->GroothandelTabel;
    // A closed or empty table gives 0, which keeps the query valid; for wholesaler 12 it ends in
    // WHERE Grstgrhnd = 12.
    const int groothandel = groothandels->active() && !groothandels->isEmpty()
                                ? groothandels->fieldByName(QStringLiteral("GroothandelNummer")).asInteger()
                                : 0;
    ZoekOpOmschrijvingOpties o;
    o.titel = QStringLiteral("Zoeken van Grondstoffen");
    o.sql = QStringLiteral("SELECT Grstvolgnr, Grstoms, Grstprspe FROM inkgsn WHERE Grstgrhnd = %1 ORDER BY Grstoms")
                .arg(groothandel);
    o.kolommen = {controls::GridColumn(QStringLiteral("Grstoms"), QStringLiteral("Omschrijving"), 260),
                  controls::GridColumn(QStringLiteral("Grstprspe"), QStringLiteral("Prijs/eenheid"), 90)};
    // An apostrophe is doubled, or it would end the text in the filter: d'Or becomes Grstoms =
    // 'd''Or'.
    o.filter = [](const QString &tekst) {
        if (tekst.isEmpty())
            return QString();
        QString waarde = tekst;
        waarde.replace(QLatin1Char('\''), QLatin1String("''"));
        return QStringLiteral("Grstoms = '") + waarde + QLatin1Char('\'');
    };
    // Matched on the sequence number, as a description need not be unique.
    o.kies = [](db::Dataset &lijst) {
        db::Table *prijzen = HoofdDataModule->InkoopGrondstoffenTabel;
        return prijzen->active() &&
               prijzen->locate(QStringLiteral("Grstvolgnr"), lijst.fieldByName(QStringLiteral("Grstvolgnr")).asInteger());
    };
    o.editNaam = QStringLiteral("OmschrijvingEdit");
    o.navigatorNaam = QStringLiteral("InkoopGrondstoffenDBNavigator");
    o.gridNaam = QStringLiteral("InkoopGrondstoffenDBGrid");
    o.sluitNaam = QStringLiteral("AfsluitenBitBtn");
    o.kiesTekst = QStringLiteral("  &Selecteren");
    o.sluitTekst = QStringLiteral("&Afsluiten");
    return o;
}

} // namespace

TZoekenInkoopGrondstoffenForm::TZoekenInkoopGrondstoffenForm(QWidget *owner) : TZoekenOpOmschrijvingForm(owner, opties())
{
    setObjectName(QStringLiteral("ZoekenInkoopGrondstoffenForm"));
}
