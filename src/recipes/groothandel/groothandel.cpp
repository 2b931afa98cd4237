/*
 * Sets up the maintenance window for wholesalers on top of TOnderhoudForm, with a numeric key. The
 * constructor passes the table, key field and options to the base and then lists the fields for
 * BouwVenster. The overrides check the number, place the focus and open the search, which works on
 * the same GroothandelTabel.
 */
#include "recipes/groothandel/groothandel.h"

#include "catalogue/zoekkeuze.h"
#include "core/start/hoofddatamodule.h"
#include "recipes/groothandel/groothandelzoeken.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
// Serves two cases: a number left empty, found by Controleer before saving, and a number already
// taken, which shows only when the save fails.
const QString GeenNummer = QStringLiteral("U moet een andere waarde opgeven bij groothandelnummer.");
}

TOnderhoudGroothandelForm::TOnderhoudGroothandelForm(QWidget *owner) : Venster(owner)
{
    setWindowTitle(QStringLiteral("Onderhoud groothandel gegevens"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ZoekenBitBtn->setText(QStringLiteral("  &Zoeken"));

    OnderhoudOpties o;
    o.numeriekeSleutel = true;
    o.toevoegenVraag = QStringLiteral("Deze groothandel komt nog niet voor in de groothandeltabel.\r\r"
                                      "Wilt u deze nu toevoegen?");
    // An empty number changes nothing.
    o.legeSleutelIsNieuw = false;
    o.zoekenKnop = true;
    o.verwijderVraag = QStringLiteral("Wilt U het Record verwijderen");
    // A number that exists already; another failure says what it is.
    o.dubbeleSleutelMelding = GeenNummer;
    o.opslaanFoutMelding.clear();
    o.navigatorNaam = QStringLiteral("GroothandelDBNavigator");
    // The option values must be set before this call, and the key field named here is the one the
    // search and the other wholesaler windows locate on.
    ZetOnderhoud(HoofdDataModule->GroothandelTabel, QStringLiteral("GroothandelNummer"), o);
    using namespace onderhoud;
    BouwVenster(HoofdDataModule->GroothandelDS, {
        Sleutel(QStringLiteral("Groothandel nr.")).AlleenCijfers().Breedte(10),
        Paneel("GegevensPanel"),
        Edit(QStringLiteral("Naam"), "NaamDBEdit", QStringLiteral("Naam")).MetLengte(60),
        Edit(QStringLiteral("Adres"), "AdresDBEdit", QStringLiteral("Adres")).MetLengte(40),
        Edit(QStringLiteral("Postcode"), "PostcodeDBEdit", QStringLiteral("Postcode")).MetLengte(7).Breedte(9),
        Edit(QStringLiteral("Woonplaats"), "WoonplaatsDBEdit", QStringLiteral("Woonplaats")).MetLengte(40),
        Edit(QStringLiteral("Telefoon nr."), "TelefoonnummerDBEdit", QStringLiteral("Telefoonnummer")).MetLengte(15).Breedte(17),
        Edit(QStringLiteral("Fax nr."), "FaxnummerDBEdit", QStringLiteral("Faxnummer")).MetLengte(15).Breedte(17),
        Edit(QStringLiteral("Kontaktpersoon"), "KontaktDBEdit", QStringLiteral("Kontakt")).MetLengte(60),
        Getal(QStringLiteral("Klantnummer"), "KlantNummerDBEdit", QStringLiteral("KlantNummer")).Breedte(12),
        Einde(),
    });
    // Veld looks a control up by name, so this can only follow BouwVenster, which makes it.
    Veld("KlantNummerDBEdit")->setToolTip(QStringLiteral("Vul uw debituer nummer bij de groothandel in."));
    adjustSize();
    centreOnScreen();
}

bool TOnderhoudGroothandelForm::Controleer()
{
    // Spaces alone count as no number. Returning false comes after the focus is back on the field,
    // so the user can type at once.
    if (ZoekEdit->text().trimmed().isEmpty()) {
        Informatie(GeenNummer);
        GaNaar(ZoekEdit);
        return false;
    }
    return true;
}

void TOnderhoudGroothandelForm::NaOpslaanFout()
{
    // While the number field is disabled it cannot take the focus, so the focus is then left
    // alone.
    if (ZoekEdit->isEnabled())
        GaNaar(ZoekEdit);
}

// Must match the name given to the field in BouwVenster.
QWidget *TOnderhoudGroothandelForm::EersteVeld() { return Veld("NaamDBEdit"); }

void TOnderhoudGroothandelForm::Zoeken()
{
    // The table is passed along so that the choice moves the same GroothandelTabel this window
    // edits.
    zoekkeuze::Toon<TZoekenGroothandelForm>(this, HoofdDataModule->GroothandelTabel);
}
