/*
 * Sets up the maintenance window for raw materials on top of TOnderhoudForm. The constructor first
 * hands over the table, its key field and the options, then describes the fields as a list from
 * which BouwVenster makes the controls. The overrides add what is particular to this table: the
 * check on the code, where the focus goes, and the search window.
 */
#include "recipes/grondstoffen/grondstoffen.h"

#include "catalogue/zoekkeuze.h"
#include "core/start/hoofddatamodule.h"
#include "recipes/grondstoffen/grondstofzoeken.h"

#include <QLineEdit>
#include <QPushButton>

TOnderhoudGrondstoffenForm::TOnderhoudGrondstoffenForm(QWidget *owner) : Venster(owner)
{
    setWindowTitle(QStringLiteral("Onderhoud grondstoffen"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ZoekenBitBtn->setText(QStringLiteral("  &Zoeken"));

    OnderhoudOpties o;
    o.vraagVoorToevoegen = false;
    o.zoekenKnop = true;
    o.zoekVeldUitBijWijzigen = true;
    o.verwijderVraag = QStringLiteral("Wilt U deze grondstof verwijderen ?");
    // Only a key violation is a duplicate; another failure says what it is.
    o.dubbeleSleutelMelding = QStringLiteral("Een grondstof met deze kode bestaat reeds.");
    o.opslaanFoutMelding.clear();
    o.navigatorNaam = QStringLiteral("GrondstoffenDBNavigator");
    // The options are passed along here, so they must be filled in before this call.
    ZetOnderhoud(HoofdDataModule->GrondstoffenTabel, QStringLiteral("Kode"), o);
    using namespace onderhoud;
    BouwVenster(HoofdDataModule->GrondstoffenDS, {
        Sleutel(QStringLiteral("Plukode")).MetLengte(5).Breedte(8).Hoofdletters(),
        Paneel("GrondstoffenGegevensPanel"),
        Edit(QStringLiteral("Omschrijving"), "GrondstoffenOmschrijvingDBEdit", QStringLiteral("Omschrijving")).MetLengte(30).Breedte(32),
        Getal(QStringLiteral("Siw / Derving"), "GrondstoffenPercentageDrogeStofDBEdit",
              QStringLiteral("PercentageDrogeStof"), QStringLiteral("0.00")).Breedte(10),
        Getal(QStringLiteral("Gewicht per eenheid"), "GrondstoffenGramDBEdit", QStringLiteral("Gram"))
            .Breedte(10).MetEenheid(QStringLiteral("in grammen")),
        Getal(QStringLiteral("Prijs per eenheid"), "GrondstoffenPrijsDBEdit", QStringLiteral("Prijs")).Breedte(10),
        Einde(),
    });
    // After a click on the delete button the code is selected, so the next code typed replaces it.
    connect(VerwijderenBitBtn, &QPushButton::clicked, this, [this] {
        ZoekEdit->setFocus();
        ZoekEdit->selectAll();
    });
    adjustSize();
    centreOnScreen();
}

bool TOnderhoudGrondstoffenForm::Controleer()
{
    // A code of spaces alone counts as empty too.
    if (ZoekEdit->text().trimmed().isEmpty()) {
        Informatie(QStringLiteral("U moet een kode invullen!"));
        GaNaar(ZoekEdit);
        return false;
    }
    return true;
}

void TOnderhoudGrondstoffenForm::NaOpslaanFout()
{
    // A disabled field cannot take the focus, so when the code is locked the focus stays where it
    // is.
    if (ZoekEdit->isEnabled())
        GaNaar(ZoekEdit);
}

// The name must be the one given to the field in BouwVenster above.
QWidget *TOnderhoudGrondstoffenForm::EersteVeld() { return Veld("GrondstoffenOmschrijvingDBEdit"); }

void TOnderhoudGrondstoffenForm::Zoeken()
{
    // With an empty table there is nothing to choose from, so the search window does not open.
    if (MeldLegeTabel())
        return;
    zoekkeuze::Toon<TZoekenGrondstofForm>(this);
}
