#include "recipes/recepten/recepten.h"

#include "catalogue/artikelen/zoekenartikel.h"
#include "catalogue/zoekkeuze.h"
#include "core/start/hoofddatamodule.h"
#include "core/vensters/regelpagina.h"
#include "platform/db/db.h"
#include "recipes/recepten/receptzoeken.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

ReceptOpties opties()
{
    THoofddatamodule *dm = HoofdDataModule;
    ReceptOpties o;
    o.titel = QStringLiteral("Receptuur");
    o.kop = dm->ReceptenTabel;
    o.regels = dm->ReceptenIngredientenTabel;
    o.kopBron = dm->ReceptenDS;
    o.sleutelVeld = QStringLiteral("ArtikelKode");
    o.numeriekeSleutel = true;
    o.sleutelLengte = 6;
    o.eigenaren = dm->ArtikelTabel;
    o.sleutelLabel = QStringLiteral("Plu-kode");
    o.omschrijvingNaam = QStringLiteral("ArtikelOmschrijvingEdit");
    o.kopSleutelNaam = QStringLiteral("ReceptenArtikelKodeDBEdit");
    o.eigenaarZoekenNaam = QStringLiteral("ArtikelZoekenSpeedButton");
    o.regelsKop = QStringLiteral("Ingredienten (in % of gewicht in grammen) :");
    o.toevoegenVraag = QStringLiteral("Dit artikel komt nog niet voor in de recepten tabel.\r\rAls u voor dit artikel "
                                      "een recept wilt opgeven \rmoet u deze toevoegen.\r\rWilt u deze nu toevoegen?");
    o.verwijderVraag = QStringLiteral("Wilt U dit recept verwijderen ?");
    o.sluitWeigering = QStringLiteral("U heeft het record niet opgeslagen");
    o.ongeldigeWaarde = QStringLiteral("Ongeldige waarde voor dit veld.");
    o.opzoekFout = QStringLiteral("Het ingevoerde artikelnummer is onjuist!");
    o.bestaatNiet = QStringLiteral("Dit artikel bestaat niet");
    o.reedsRecept = QStringLiteral("Er is reeds een recept van dit artikel ingevoerd!");
    o.allesHeeftRecept = QStringLiteral("Van elk artikel is reeds een recept gemaakt!");
    o.sleutelDubbelklikZoekt = true;
    return o;
}

} // namespace

TOnderhoudReceptenForm::TOnderhoudReceptenForm(QWidget *owner) : Venster(opties(), owner)
{
    ArtikelOmschrijvingEdit = OmschrijvingSleutelEdit;
    ReceptenArtikelKodeDBEdit = KopSleutelEdit;
    ArtikelZoekenSpeedButton = EigenaarZoekenSpeedButton;
    OpslaanBitBtn->setToolTip(QStringLiteral("Opslaan"));
}

bool TOnderhoudReceptenForm::MagNieuw()
{
    // Sortings (Type "S") have no recipe of their own.
    db::Table &art = *HoofdDataModule->ArtikelTabel;
    int sorteringen = 0;
    for (art.first(); !art.eof(); art.next())
        if (art.fieldByName(QStringLiteral("Type")).asString() == QLatin1String("S"))
            ++sorteringen;
    return Recept().kop->recordCount() < art.recordCount() - sorteringen;
}

std::optional<QString> TOnderhoudReceptenForm::ZoekEigenaar()
{
    if (!KiesArtikel(this, artikelzoeken::Beperking::AlleenArtikelen))
        return std::nullopt;
    return QString::number(HoofdDataModule->ArtikelTabel->fieldByName(QStringLiteral("Kode")).asInteger());
}

bool TOnderhoudReceptenForm::ControleerNieuweCode(const QString &tekst)
{
    if (Sleutel(tekst).isValid())
        return true;
    Informatie(QStringLiteral("Het ingevoerde artikelnummer is onjuist!"));
    return false;
}

void TOnderhoudReceptenForm::Zoeken()
{
    zoekkeuze::Toon<TZoekenReceptenForm>(this);
    Rijen()->Blader(1);
    ZoekEdit->setFocus();
}
