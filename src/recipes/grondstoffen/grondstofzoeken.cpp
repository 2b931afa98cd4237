/*
 * Fills in the general search by description for raw materials: it searches Gsn, and the choice
 * ends up in GrondstoffenTabel.
 */
#include "recipes/grondstoffen/grondstofzoeken.h"

#include "core/start/hoofddatamodule.h"

namespace {

// A function and not a constant, so that HoofdDataModule is read when a window is made and not at
// program start.
ZoekOpOmschrijvingOpties opties()
{
    ZoekOpOmschrijvingOpties o;
    o.titel = QStringLiteral("Zoeken grondstoffen");
    o.tabel = QStringLiteral("Gsn");
    o.doel = HoofdDataModule->GrondstoffenTabel;
    o.editNaam = QStringLiteral("GrondstofOmschrijvingEdit");
    o.navigatorNaam = QStringLiteral("GrondstofDBNavigator");
    o.gridNaam = QStringLiteral("GrondstofDBGrid");
    o.sluitNaam = QStringLiteral("AfsluitenBitBtn");
    o.kiesTekst = QStringLiteral("  &Selecteren");
    o.sluitTekst = QStringLiteral("&Afsluiten");
    o.geenKeuzeMelding = QStringLiteral("Er is geen grondstof geslecteerd");
    return o;
}

} // namespace

TZoekenGrondstofForm::TZoekenGrondstofForm(QWidget *owner) : TZoekenOpOmschrijvingForm(owner, opties())
{
    setObjectName(QStringLiteral("ZoekenGrondstofForm"));
}
