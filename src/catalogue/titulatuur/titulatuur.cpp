/*
 * Provides the maintenance window for titles and salutations by giving TOnderhoudForm its options,
 * table and field list, and by overriding a few of its hooks. The names given to the boxes in
 * BouwVenster are the ones Controleer and EersteVeld look them up by, so they have to change
 * together. HoofdDataModule must exist before the window is made, because the constructor reads
 * its table and data source.
 */
#include "catalogue/titulatuur/titulatuur.h"

#include "catalogue/stamregels.h"
#include "core/start/hoofddatamodule.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TOnderhoudTitulatuurEnAanhefForm::TOnderhoudTitulatuurEnAanhefForm(QWidget *owner) : Venster(owner)
{
    setWindowTitle(QStringLiteral("Onderhoud Titulatuur- en aanhefteksten"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    OnderhoudOpties o;
    o.legeSleutelIsNieuw = false;
    o.toevoegenVraag = QStringLiteral("Deze titulattuurkode komt nog niet voor in de titulatuur en aanhef tabel.\r\r"
                                      "Wilt u deze nu toevoegen?");
    o.zoekVeldUitBijWijzigen = true;
    o.verwijderVraag = QStringLiteral("Wilt U deze titulatuur- en aanheftekst verwijderen ?");
    // A code that exists is refused aloud: the record stays in its mode.
    o.dubbeleSleutelMelding = QStringLiteral("Een titulatuur met de opgegeven kode bestaat reeds.");
    o.opslaanFoutMelding.clear();
    o.navigatorNaam = QStringLiteral("TitulatuurEnAanhefDBNavigator");
    ZetOnderhoud(HoofdDataModule->TitulatuurEnAanhefTabel, QStringLiteral("Kode"), o);
    BouwVenster(HoofdDataModule->TitulatuurEnAanhefDS, {
        onderhoud::Sleutel(QStringLiteral("Kode")),
        onderhoud::Paneel("GegevensPanel"),
        onderhoud::Edit(QStringLiteral("Titulatuurtekst"), "TitulatuurEnAanhefTitulatuurTekstDBEdit",
                        QStringLiteral("TitulatuurTekst")).MetLengte(10),
        onderhoud::Edit(QStringLiteral("Aanheftekst"), "TitulatuurEnAanhefAanhefTekstDBEdit",
                        QStringLiteral("AanhefTekst")).MetLengte(40),
        onderhoud::Einde(),
    });
    // Selecting the code means that the next one typed replaces it.
    connect(VerwijderenBitBtn, &QPushButton::clicked, this, [this] {
        ZoekEdit->setFocus();
        ZoekEdit->selectAll();
    });
    // Sized first, so that the centring uses the final measurements.
    adjustSize();
    centreOnScreen();
}

// A code with only a salutation passes, and so does one with only a title; spaces alone count as
// nothing in each box.
bool TOnderhoudTitulatuurEnAanhefForm::Controleer()
{
    auto *titel = Veld<QLineEdit>("TitulatuurEnAanhefTitulatuurTekstDBEdit");
    auto *aanhef = Veld<QLineEdit>("TitulatuurEnAanhefAanhefTekstDBEdit");
    const stamregels::Fout fout = stamregels::ControleerTitulatuur(ZoekEdit->text(), titel->text(), aanhef->text());
    if (fout == stamregels::Fout::Geen)
        return true;
    Informatie(stamregels::Melding(fout));
    // When both texts are missing the focus goes to the title, the first of the two.
    GaNaar(fout == stamregels::Fout::GeenKode ? static_cast<QWidget *>(ZoekEdit) : titel);
    return false;
}

void TOnderhoudTitulatuurEnAanhefForm::NaOpslaan(bool) { ZoekEdit->selectAll(); }

QWidget *TOnderhoudTitulatuurEnAanhefForm::EersteVeld() { return Veld("TitulatuurEnAanhefTitulatuurTekstDBEdit"); }

bool TOnderhoudTitulatuurEnAanhefForm::formKeyDown(QKeyEvent *event)
{
    // Outside a mode Escape only selects the code and counts as handled, so the base class does
    // not see it; within a mode the base class decides.
    if (!InModus() && event->key() == Qt::Key_Escape) {
        ZoekEdit->selectAll();
        return true;
    }
    return TOnderhoudForm::formKeyDown(event);
}
