/*
 * Sets up the shared recipe window for articles and adds four buttons that calculate from the
 * recipe on screen. Unlike the production-group window it works on the data module's shared
 * tables, so moves made here are seen by others using them. The overrides decide whether a new
 * recipe is possible, pick its article and check its code; each button ends in Bereken, which
 * tells a weighing sheet from a price sheet and a print from a preview.
 */
#include "recipes/recepten/recepten.h"

#include "catalogue/artikelen/zoekenartikel.h"
#include "catalogue/zoekkeuze.h"
#include "core/start/hoofddatamodule.h"
#include "core/vensters/regelpagina.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"
#include "recipes/calculatie/calculatieontwerpen.h"
#include "recipes/recepten/receptzoeken.h"

#include <QBoxLayout>

#include <QLineEdit>
#include <QPushButton>

namespace {

ReceptOpties opties()
{
    THoofddatamodule *dm = HoofdDataModule;
    ReceptOpties o;
    o.titel = QStringLiteral("Receptuur");
    // Header, lines and data source are the data module's own objects, so the window does not
    // become their parent and they outlive it.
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
    // These fields and this button were made by the base class; the members only give them this
    // window's names.
    ArtikelOmschrijvingEdit = OmschrijvingSleutelEdit;
    ReceptenArtikelKodeDBEdit = KopSleutelEdit;
    ArtikelZoekenSpeedButton = EigenaarZoekenSpeedButton;
    OpslaanBitBtn->setToolTip(QStringLiteral("Opslaan"));

    // The calculations, under the rows; they may run in every state.
    auto *knoppen = new QHBoxLayout;
    // One row per button. `knop` points at the member that receives the button, so the loop can
    // fill all four members; `prijs` and `actie` are what its click passes on to Bereken.
    const struct {
        QPushButton **knop;
        const char *naam, *tekst, *tip;
        bool prijs;
        const char *actie;
    } berekeningen[] = {
        {&BitBtn1, "BitBtn1", "Productielijst", "Productielijst afdrukken", false, "Printen"},
        {&BitBtn2, "BitBtn2", "Productielijst", "Productielijst op het scherm", false, "Preview"},
        {&BitBtn3, "BitBtn3", "Calculatie", "Calculatie afdrukken", true, "Printen"},
        {&BitBtn4, "BitBtn4", "Calculatie", "Calculatie op het scherm", true, "Preview"},
    };
    for (const auto &b : berekeningen) {
        QPushButton *knop = controls::named<QPushButton>(b.naam, QString::fromUtf8(b.tekst), this);
        knop->setToolTip(QString::fromUtf8(b.tip));
        // In a dialog, Enter could otherwise press one of these buttons while the user is typing
        // in a field.
        knop->setAutoDefault(false);
        // Reachable with Tab, but a mouse click does not take the focus, so the field being edited
        // keeps it.
        knop->setFocusPolicy(Qt::TabFocus);
        knoppen->addWidget(knop);
        *b.knop = knop;
        // Copied for the lambda to capture by value: the table is gone once the constructor
        // returns, while clicks come later.
        const bool prijs = b.prijs;
        const QString actie = QString::fromLatin1(b.actie);
        connect(knop, &QPushButton::clicked, this, [this, prijs, actie] { Bereken(prijs, actie); });
    }
    knoppen->addStretch(1);
    // The cast is unchecked: it relies on the base class having given the window a box layout.
    static_cast<QBoxLayout *>(layout())->addLayout(knoppen);
}

void TOnderhoudReceptenForm::Bereken(bool prijs, const QString &actie)
{
    // The current recipe's lines as they stand, unsaved changes included.
    // Whatever fails, the user gets one warning and the window goes on.
    try {
        bool ok = false;
        const int kode = ReceptenArtikelKodeDBEdit->text().toInt(&ok);
        // A code that is no whole number, or no current recipe, takes the same path as a failed
        // calculation. The exception carries no text because the handler below does not read it.
        if (!ok || !HuidigeKop().isValid())
            throw drogestof::CalculatieFout(drogestof::MeldingSoort::Fout, QString());
        if (prijs)
            UitvoerenPrijsCalculatie(this, kode, 100, actie);
        else
            UitvoerenDrogeStofBerekening(this, kode, 100, actie);
    } catch (...) {
        dlg::messageDlg(QStringLiteral("Drogestof-berekening kan niet uitgevoerd worden omdat artikelgegevens of "
                                       "grondstofgegevens niet compleet zijn."),
                        dlg::MsgType::Warning, dlg::mbOK);
    }
    Rijen()->Blader(EersteRegelNummer);
}

bool TOnderhoudReceptenForm::MagNieuw()
{
    // Sortings (Type "S") have no recipe of their own.
    db::Table &art = *HoofdDataModule->ArtikelTabel;
    // The count walks the whole shared article table and leaves it past its last record, so the
    // current article from before the call is not kept.
    int sorteringen = 0;
    for (art.first(); !art.eof(); art.next())
        if (art.fieldByName(QStringLiteral("Type")).asString() == QLatin1String("S"))
            ++sorteringen;
    // With 50 articles of which 8 are sortings, the 42nd recipe is the last that can be added.
    return Recept().kop->recordCount() < art.recordCount() - sorteringen;
}

std::optional<QString> TOnderhoudReceptenForm::ZoekEigenaar()
{
    // A search without a choice gives no code, whereas the production-group window then takes the
    // current group. After a choice the article is the shared table's current record.
    if (!KiesArtikel(this, artikelzoeken::Beperking::AlleenArtikelen))
        return std::nullopt;
    return QString::number(HoofdDataModule->ArtikelTabel->fieldByName(QStringLiteral("Kode")).asInteger());
}

bool TOnderhoudReceptenForm::ControleerNieuweCode(const QString &tekst)
{
    // Only a newly entered code is checked here; the check on saving is not overridden and stays
    // the base class's.
    if (Sleutel(tekst).isValid())
        return true;
    Informatie(QStringLiteral("Het ingevoerde artikelnummer is onjuist!"));
    return false;
}

void TOnderhoudReceptenForm::Zoeken()
{
    zoekkeuze::Toon<TZoekenReceptenForm>(this);
    Rijen()->Blader(1);
    // Puts the cursor back in the search field, ready for the next code.
    ZoekEdit->setFocus();
}
