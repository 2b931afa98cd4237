/*
 * Supplies the shared search window with the settings for the main groups: it lists prdgpn and
 * puts the choice on ProduktieGroepenTabel.
 */
#include "catalogue/groepen/hoofdgroepzoeken.h"

#include "core/start/hoofddatamodule.h"

namespace {

ZoekOpOmschrijvingOpties opties()
{
    ZoekOpOmschrijvingOpties o;
    o.titel = QStringLiteral("Een produktiegroep zoeken");
    o.tabel = QStringLiteral("prdgpn");
    // The pointer is read while the window is being made, so HoofdDataModule must exist by then.
    o.doel = HoofdDataModule->ProduktieGroepenTabel;
    o.navigatorNaam = QStringLiteral("ProduktieGroepenDBNavigator");
    o.gridNaam = QStringLiteral("ProduktieGroepenDBGrid");
    o.geenKeuzeMelding = QStringLiteral("Er is geen produktiegroep geselecteerd.");
    return o;
}

} // namespace

TZoekenProduktieGroepenForm::TZoekenProduktieGroepenForm(QWidget *owner)
    : TZoekenOpOmschrijvingForm(owner, opties())
{
    setObjectName(QStringLiteral("ZoekenProduktieGroepenForm"));
}
