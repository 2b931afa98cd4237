/*
 * Sets up the shared search window over the raw materials of gsn, with a choice that is copied
 * into Gekozen instead of moving a table. The caller reads Gekozen after the window has run
 * modally.
 */
#include "recipes/grossierprijzen/grondstofzoeken2.h"

#include "platform/db/dataset.h"

namespace {

// `venster` is still being constructed when this runs: the pointer may be stored here, but Gekozen
// must not be touched before a choice is made.
ZoekOpOmschrijvingOpties opties(TZoekenGrondstofForm2 *venster)
{
    ZoekOpOmschrijvingOpties o;
    o.titel = QStringLiteral("Zoeken grondstof");
    o.sql = QStringLiteral("SELECT Kode, Omschrijving, PercentageDrogeStof, Gram, Prijs FROM gsn ORDER BY Omschrijving");
    o.editNaam = QStringLiteral("GrondstofOmschrijvingEdit");
    o.navigatorNaam = QStringLiteral("GrondstofDBNavigator");
    o.gridNaam = QStringLiteral("GrondstofDBGrid");
    o.sluitNaam = QStringLiteral("AfsluitenBitBtn");
    o.kiesTekst = QStringLiteral("  &Selecteren");
    o.sluitTekst = QStringLiteral("&Afsluiten");
    o.geenKeuzeMelding = QStringLiteral("Er is geen Grondstof geslecteerd");
    // The values are copied out of the row, so they do not depend on the list afterwards.
    o.kies = [venster](db::Dataset &lijst) {
        venster->Gekozen = TZoekenGrondstofForm2::Keuze{
            lijst.fieldByName(QStringLiteral("Omschrijving")).asString(),
            lijst.fieldByName(QStringLiteral("PercentageDrogeStof")).value(),
            lijst.fieldByName(QStringLiteral("Gram")).value(), lijst.fieldByName(QStringLiteral("Prijs")).value()};
        return true;
    };
    return o;
}

} // namespace

TZoekenGrondstofForm2::TZoekenGrondstofForm2(QWidget *owner) : TZoekenOpOmschrijvingForm(owner, opties(this))
{
    setObjectName(QStringLiteral("ZoekenGrondstofForm2"));
}
