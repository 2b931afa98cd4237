/*
 * Maintains one price agreement at a time: the constructor lays out the fields, and the overrides
 * supply the base window with the article side of the work. ToonKode looks the article up and
 * keeps its existence and sales price in m_artikelBestaat and m_verkoopprijs. The preview,
 * ZetBesturing and Controleer read those two, so ToonKode has to run after a change of code and
 * before them. ToonWaarden and SchrijfWaarden carry price and discount between the table row and
 * the edits, and Controleer decides whether the input may be saved.
 */
#include "catalogue/kortingperklant/prijsafspraakperartikel.h"

#include "catalogue/artikelen/zoekenartikel.h"
#include "catalogue/kortingperklant/kortingperklantregels.h"
#include "catalogue/kortingperklant/kortingzoeken.h"
#include "catalogue/zoekkeuze.h"
#include "core/start/hoofddatamodule.h"
#include "platform/db/db.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using TForm = TOnderhoudKortingPerKlantPerArtikelForm;

// Each name is used twice, once to create the field in BouwVenster and once to find it in Veld or
// Koppel, so both places must use the same text.
const char *const kKlant = "DebiteurenKortingPerArtikelDebiteurNummerMaskEdit";
const char *const kArtikel = "DebiteurenKortingPerArtikelArtikelKodeEdit";
const char *const kPrijs = "DebiteurenKortingPerArtikelPrijsEdit";
const char *const kKorting = "DebiteurenKortingPerArtikelKortingEdit";

} // namespace

TForm::TOnderhoudKortingPerKlantPerArtikelForm(QWidget *owner) : Venster(owner)
{
    setWindowTitle(QStringLiteral("Onderhoud prijsafspraken per klant/artikel"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    THoofddatamodule *dm = HoofdDataModule;
    GebruikTabel(dm->ArtikelTabel);
    zoekkeuze::OpenTabel(dm->DebiteurenTabel);

    OnderhoudOpties o;
    o.zoekenKnop = true;
    o.opslaanFoutMelding.clear();
    o.navigatorNaam = QStringLiteral("DebiteurenKortingPerArtikelDBNavigator");
    ZetOnderhoud(dm->DebiteurenKortingPerArtikelTabel, QStringLiteral("DebiteurNummer"), o);
    ZoekenBitBtn->setText(QStringLiteral("  &Zoeken"));

    using namespace onderhoud;
    BouwVenster(dm->DebiteurenKortingPerArtikelDS,
                {
                    Paneel("SearchPanel"),
                    Edit(QStringLiteral("Klantnummer"), kKlant)
                        .Breedte(8)
                        .MetKnop("DebiteurZoekenSpeedButton", QStringLiteral("..."), {}),
                    Groep("DebiteurGroupBox", QStringLiteral("Debiteur gegevens")),
                    Edit(QStringLiteral("Naam"), "DebiteurNaamEdit").AlleenLezen(),
                    Edit(QStringLiteral("Adres"), "DebiteurAdresEdit").AlleenLezen(),
                    Edit(QStringLiteral("Woonplaats"), "DebiteurWoonplaatsEdit").AlleenLezen(),
                    Einde(),
                    Einde(),
                    Paneel("GegevensPanel"),
                    Groep("ArtikelGroupBox", QStringLiteral("Artikel gegevens")),
                    Edit(QStringLiteral("Artikel"), kArtikel)
                        .Breedte(8)
                        .MetKnop("ArtikelZoekenSpeedButton", QStringLiteral("..."), {}),
                    Edit(QStringLiteral("Omschrijving"), "ArtikelOmschrijvingEdit").AlleenLezen(),
                    Einde(),
                    Einde(),
                    Paneel("GegevensPanel2"),
                    Groep("PrijsafspraakGroupBox", QStringLiteral("Prijsafspraak")),
                    Edit(QStringLiteral("Prijs"), kPrijs).Breedte(10),
                    Edit(QStringLiteral("% Korting"), kKorting).Breedte(10),
                    Einde(),
                    Vrij(QString(),
                         [this](QWidget *ouder) {
                             // The preview is laid out as a subtraction: new price, standard price
                             // with a minus sign behind it, a line over all three columns, and the
                             // difference below. The three value labels are kept in members
                             // because the preview methods rewrite them.
                             auto *paneel = controls::named<QFrame>("VoorbeeldPanel", ouder);
                             paneel->setFrameShape(QFrame::StyledPanel);
                             auto *rooster = new QGridLayout(paneel);
                             const auto waarde = [paneel](const char *naam) {
                                 auto *l = controls::named<QLabel>(naam, paneel);
                                 l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                                 l->setMinimumWidth(90);
                                 return l;
                             };
                             NieuwePrijsLabel = waarde("NieuwePrijsLabel");
                             StandaardPrijsLabel = waarde("StandaardPrijsLabel");
                             VerschilLabel = waarde("VerschilLabel");
                             rooster->addWidget(new QLabel(QStringLiteral("Nieuwe prijs"), paneel), 0, 0);
                             rooster->addWidget(NieuwePrijsLabel, 0, 1);
                             rooster->addWidget(new QLabel(QStringLiteral("Standaard prijs"), paneel), 1, 0);
                             rooster->addWidget(StandaardPrijsLabel, 1, 1);
                             rooster->addWidget(new QLabel(QStringLiteral("-"), paneel), 1, 2);
                             auto *lijn = new QFrame(paneel);
                             lijn->setFrameShape(QFrame::HLine);
                             rooster->addWidget(lijn, 2, 0, 1, 3);
                             rooster->addWidget(new QLabel(QStringLiteral("Verschil"), paneel), 3, 0);
                             rooster->addWidget(VerschilLabel, 3, 1);
                             return paneel;
                         }),
                    Einde(),
                });
    // The edits can be looked up only after BouwVenster has made them. textChanged also fires when
    // the program sets a text, so ToonWaarden and LeegWaarden pass through PrijsOfKortingChange as
    // well.
    PrijsEdit = Veld<QLineEdit>(kPrijs);
    KortingEdit = Veld<QLineEdit>(kKorting);
    for (QLineEdit *e : {PrijsEdit, KortingEdit}) {
        connect(e, &QLineEdit::textChanged, this, &TForm::PrijsOfKortingChange);
        e->setAlignment(Qt::AlignRight);
    }

    // The names must be those given to BouwVenster above. The %1 in the second question is the
    // place for the article.
    Koppel({kKlant, "DebiteurZoekenSpeedButton", "DebiteurNaamEdit", "DebiteurAdresEdit", "DebiteurWoonplaatsEdit",
            kArtikel, "ArtikelZoekenSpeedButton", "ArtikelOmschrijvingEdit"},
           {QStringLiteral("ArtikelKode"),
            QStringLiteral("Deze klant komt nog niet voor in de korting per artikel tabel.\r\rAls u voor deze klant "
                           "een korting wilt opgeven \rmoet u deze toevoegen.\r\rWilt u deze nu toevoegen?"),
            QStringLiteral("Voor deze klant komt korting op het artikel %1 nog niet voor in de korting per artikel "
                           "tabel.\r\rAls u voor deze artikel een korting wilt opgeven \rmoet u deze toevoegen."
                           "\r\rWilt u deze nu toevoegen?")});
    adjustSize();
    centreOnScreen();
}

TForm::~TOnderhoudKortingPerKlantPerArtikelForm() = default;

// The key for the lookup in ToonKode and for the duplicate check in Controleer. Spaces around the
// number do not matter: " 12 " gives 12, while "12a" or a number too large for an int gives 0.
QVariant TForm::Kode() const
{
    // A code that is no whole number counts as 0, which no article has.
    return KodeEdit->text().trimmed().toInt();
}

// Looks up the typed article, shows its description and sales price, and tells whether it exists.
bool TForm::ToonKode()
{
    // Reset first, so that an empty or unknown code does not keep the price of the article shown
    // before.
    m_artikelBestaat = false;
    m_verkoopprijs = 0;
    QString omschrijving, standaard;
    if (!KodeEdit->text().trimmed().isEmpty()) {
        const QVariantList w = HoofdDataModule->ArtikelTabel
                                   ->lookup(QStringLiteral("Kode"), Kode(), QStringLiteral("Omschrijving;Verkoopprijs"))
                                   .toList();
        // A hit yields both requested fields, description first and sales price second; any other
        // result counts as an unknown article.
        if (w.size() == 2) {
            m_artikelBestaat = true;
            m_verkoopprijs = w[1].toDouble();
            omschrijving = w[0].toString();
            standaard = kortingperklant::VoorbeeldTekst(m_verkoopprijs);
        }
    }
    // Written in both cases: for an unknown article the texts are still empty and wipe those of
    // the previous one.
    OmschrijvingEdit->setText(omschrijving);
    StandaardPrijsLabel->setText(standaard);
    return m_artikelBestaat;
}

// Shows the stored price and discount of the current row with the resulting preview. The sales
// price must already be that of this row's article.
void TForm::ToonWaarden()
{
    db::Dataset *t = Tabel();
    PrijsEdit->setText(kortingperklant::WaardeTekst(t->fieldByName(QStringLiteral("Prijs")).value(), 3));
    KortingEdit->setText(kortingperklant::WaardeTekst(t->fieldByName(QStringLiteral("Korting")).value(), 3));
    // Calculated from the texts just set, and after them: setting those texts may have run
    // PrijsOfKortingChange, whose preview is replaced here.
    const double nieuw = kortingperklant::GetoondePrijs(PrijsEdit->text(), KortingEdit->text(), m_verkoopprijs);
    NieuwePrijsLabel->setText(kortingperklant::VoorbeeldTekst(nieuw));
    StandaardPrijsLabel->setText(kortingperklant::VoorbeeldTekst(m_verkoopprijs));
    VerschilLabel->setText(kortingperklant::VoorbeeldTekst(nieuw - m_verkoopprijs));
}

// The edits are cleared before the labels, because clearing an edit can run PrijsOfKortingChange
// and write to the labels again. The standard price is cleared here only when no article code is
// typed.
void TForm::LeegWaarden()
{
    PrijsEdit->clear();
    KortingEdit->clear();
    NieuwePrijsLabel->clear();
    VerschilLabel->clear();
    if (KodeEdit->text().trimmed().isEmpty())
        StandaardPrijsLabel->clear();
}

void TForm::PrijsOfKortingChange()
{
    // A text change that arrives before these pointers are set is passed over.
    if (!NieuwePrijsLabel || !KodeEdit)
        return;
    const std::optional<double> nieuw =
        kortingperklant::TypendePrijs(PrijsEdit->text(), KortingEdit->text(), m_verkoopprijs);
    // Without a usable new price there is no difference to show either, but the standard price may
    // stay.
    if (!nieuw) {
        NieuwePrijsLabel->clear();
        VerschilLabel->clear();
        return;
    }
    // Without an article the sales price is 0, so a new price of 8 would show a misleading
    // difference of 8.
    if (!m_artikelBestaat) {
        NieuwePrijsLabel->clear();
        StandaardPrijsLabel->clear();
        VerschilLabel->clear();
        return;
    }
    NieuwePrijsLabel->setText(kortingperklant::VoorbeeldTekst(*nieuw));
    StandaardPrijsLabel->setText(kortingperklant::VoorbeeldTekst(m_verkoopprijs));
    // Negative when the customer pays less: a new price of 8 against a sales price of 10 gives -2.
    VerschilLabel->setText(kortingperklant::VoorbeeldTekst(*nieuw - m_verkoopprijs));
}

// Fills in the two values only; customer and article of the row are not touched here.
void TForm::SchrijfWaarden(db::Table &rijen)
{
    rijen.fieldByName(QStringLiteral("Prijs")).setValue(kortingperklant::LeesWaarde(PrijsEdit->text()));
    rijen.fieldByName(QStringLiteral("Korting")).setValue(kortingperklant::LeesWaarde(KortingEdit->text()));
}

// Lets the user choose an article and takes the code from the row on which ArtikelTabel then
// stands. When the choice is cancelled the typed code stays as it was.
bool TForm::KiesKode()
{
    if (!KiesArtikel(this))
        return false;
    KodeEdit->setText(HoofdDataModule->ArtikelTabel->fieldByName(QStringLiteral("Kode")).asString());
    return true;
}

// Enables the fields for the current mode. Qt disables the children of a disabled panel or group
// too, so a field is usable only when it and everything around it are enabled.
void TForm::ZetBesturing()
{
    // The lock on the pair ends with the mode. This must come before the flag is read below, or
    // the key fields would stay locked afterwards.
    if (!InModus())
        m_paarVast = false;
    // Customer and article are the key of the agreement: they can be changed neither while an
    // existing row is edited nor once NaNieuwPaar has fixed them.
    const bool vrij = !WijzigModus && !m_paarVast;
    DebiteurNummerEdit->setEnabled(vrij);
    DebiteurZoekenSpeedButton->setEnabled(vrij);
    KodeEdit->setEnabled(vrij);
    KodeZoekenSpeedButton->setEnabled(vrij);
    Veld("SearchPanel")->setEnabled(true);
    Veld("GegevensPanel")->setEnabled(true);
    Veld("DebiteurGroupBox")->setEnabled(InvoegModus);
    Veld("ArtikelGroupBox")->setEnabled(!WijzigModus);
    Veld("GegevensPanel2")->setEnabled(InModus());
    // Together with the panel around it this means: in a mode, and when adding only after a known
    // article has been entered.
    Veld("PrijsafspraakGroupBox")->setEnabled(WijzigModus || m_artikelBestaat);
    KortingEdit->setEnabled(InModus());
}

// The flag is set before ZetBesturing, which reads it and would drop it outside a mode. The focus
// comes last, since a disabled field cannot receive it.
void TForm::NaNieuwPaar()
{
    m_paarVast = true;
    ZetBesturing();
    PrijsEdit->setFocus();
}

// The checks run in a fixed order and stop at the first failure, which shows its message and moves
// to the field concerned.
bool TForm::Controleer()
{
    const auto weiger = [this](QWidget *veld, const QString &melding) {
        Informatie(melding);
        GaNaar(veld);
        return false;
    };
    if (!KlantBestaat())
        return weiger(DebiteurNummerEdit, QStringLiteral("Er is geen geldig klantnummer ingevoerd!"));
    if (KodeEdit->text().trimmed().isEmpty() || !m_artikelBestaat)
        return weiger(KodeEdit, QStringLiteral("Er is geen geldig Artikelnummer ingevoerd!"));
    // One of the two is enough. Only the text is tested, so a typed 0 counts as filled in.
    if (PrijsEdit->text().trimmed().isEmpty() && KortingEdit->text().trimmed().isEmpty())
        return weiger(PrijsEdit, QStringLiteral("Beide velden korting en prijs zijn leeg!\rEr moet tenminste één van "
                                                "de bovenstaande velden worden ingevuld!\rGegevens worden niet "
                                                "opgeslagen!"));
    // Only when adding, as a row being changed would find itself. Klant() is dereferenced here, so
    // the customer check has to come first.
    if (InvoegModus && !Tabel()
                            ->lookup(QStringLiteral("DebiteurNummer;ArtikelKode"), QVariantList{*Klant(), Kode()},
                                     QStringLiteral("DebiteurNummer"))
                            .isNull())
        return weiger(DebiteurNummerEdit, QStringLiteral("Voor deze klant en dit Artikel geldt reeds een korting!"));
    return true;
}

// The search can put the rows table on another row, so the screen is read again afterwards.
void TForm::Zoeken()
{
    zoekkeuze::Toon<TZoekenKortingPerKlantPerArtikelForm>(this);
    RefreshDataOnScreen();
}

// Runs a moment after the customer field was left, so the state is tested anew: the field may be
// empty by now, the customer may exist or the window may be hidden.
void TForm::controleerKlantBijVerlaten()
{
    const QString tekst = DebiteurNummerEdit->text().trimmed();
    if (tekst.isEmpty() || KlantBestaat() || !isVisible())
        return;
    Informatie(QStringLiteral("Er bestaat geen klant met klantnummer ") + tekst + QStringLiteral(" ."));
    DebiteurNummerEdit->setFocus();
}

// A typed point becomes a decimal comma in the two number fields, so 1.5 is entered as 1,5.
// Returning true marks the key as handled; otherwise the point could be entered too.
bool TForm::formKeyDown(QKeyEvent *event)
{
    QWidget *focus = focusWidget();
    if ((focus == PrijsEdit || focus == KortingEdit) && event->text() == QLatin1String(".")) {
        static_cast<QLineEdit *>(focus)->insert(QStringLiteral(","));
        return true;
    }
    return TKortingPerKlantForm::formKeyDown(event);
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reden = static_cast<QFocusEvent *>(event)->reason();
        // Only a move by Tab, Shift+Tab or mouse counts as leaving the customer field. Losing the
        // focus to another window or a popup brings no message.
        const bool doorGebruiker =
            reden == Qt::TabFocusReason || reden == Qt::BacktabFocusReason || reden == Qt::MouseFocusReason;
        // The price is rewritten however the focus was lost. The customer check waits for the
        // event loop, because a message and a setFocus in the middle of a focus change would
        // interfere with it.
        if (watched == PrijsEdit)
            PrijsEdit->setText(kortingperklant::HerschrijfGetal(PrijsEdit->text(), 3));
        else if (watched == DebiteurNummerEdit && doorGebruiker)
            QTimer::singleShot(0, this, &TForm::controleerKlantBijVerlaten);
    }
    return TKortingPerKlantForm::eventFilter(watched, event);
}

