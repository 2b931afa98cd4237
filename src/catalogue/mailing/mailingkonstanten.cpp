/*
 * Builds a window on the company table in which the two folder fields can be edited and the other
 * fields shown only identify the company. The order in the constructor matters: the options are
 * filled in before ZetOnderhoud receives them, and the fields are described to BouwVenster before
 * Veld looks them up by name.
 */
#include "catalogue/mailing/mailingkonstanten.h"

#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/hoofddatamodule.h"

#include <QLineEdit>

TOnderhoudMailingkonstantenForm::TOnderhoudMailingkonstantenForm(QWidget *owner) : Venster(owner)
{
    using namespace onderhoud;
    setWindowTitle(QStringLiteral("Onderhoud mailingkonstanten"));
    // CustomizeWindowHint drops the default title bar buttons, so with the title hint alone the
    // window has no close button and is left through its own controls.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    OnderhoudOpties o;
    o.numeriekeSleutel = true;
    o.alleenWijzigen = true;
    // "&Afsluiten" refuses while a change is open, so it stays enabled.
    o.afsluitenInModus = true;
    o.beginSleutel = HuidigBedrijf;
    o.opslaanFoutMelding.clear();
    o.navigatorNaam = QStringLiteral("BedrijfsKonstantenDBNavigator");
    ZetOnderhoud(HoofdDataModule->BedrijfsKonstantenTabel, QStringLiteral("Nummer"), o);
    BouwVenster(HoofdDataModule->BedrijfsKonstantenDS, {
        Paneel("BedrijfsKonstantenPanel"),
          Edit(QStringLiteral("Brieven directory"), "BrievenDirectoryDBEdit", QStringLiteral("BrievenDirectory")).MetLengte(80),
          Edit(QStringLiteral("Etiketten directory"), "EtikettenDirectoryDBEdit", QStringLiteral("EtikettenDirectory")).MetLengte(80),
          Edit(QStringLiteral("Nummer"), "NummerDBEdit", QStringLiteral("Nummer")).AlleenLezen(),
          Edit(QStringLiteral("Naam"), "NaamDBEdit", QStringLiteral("Naam")).AlleenLezen(),
          Edit(QStringLiteral("Adres"), "AdresDBEdit", QStringLiteral("Adres")).AlleenLezen(),
          Edit(QStringLiteral("Woonplaats"), "WoonplaatsDBEdit", QStringLiteral("Woonplaats")).AlleenLezen(),
          Edit(QStringLiteral("Telefoon"), "TelefoonDBEdit", QStringLiteral("TelefoonNummer")).AlleenLezen(),
        Einde(),
    });
    // Which company the folders belong to: shown, never changed here.
    for (const char *naam : {"NummerDBEdit", "NaamDBEdit", "AdresDBEdit", "WoonplaatsDBEdit", "TelefoonDBEdit"})
        Veld(naam)->setEnabled(false);
    // The size must be settled before centring, or the window would grow or shrink away from the
    // middle afterwards.
    adjustSize();
    centreOnScreen();
}
