/*
 * Runs the purchase order window: it shows the order lines of the current wholesaler and offers
 * commands to make, change, print and delete his order. The lines table follows the wholesaler
 * table as its detail, so moving to another wholesaler changes the order on screen. Commands on a
 * whole order go through the inkoop functions straight to the database, after which
 * naarEersteRegel rereads the lines; changing or deleting a single line goes through the table
 * itself. LopendeBestelling carries the order's general data to the line entry dialog and must be
 * filled before voerRegelsIn is called. Database errors are shown to the user and leave the window
 * open.
 */
#include "recipes/bestellingen/bestellingen.h"

#include "core/algemeen/routines.h"
#include "core/start/fouttekst.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/dbcontrols.h"
#include "platform/controls/dbgrid.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"
#include "recipes/bestellingen/bestellengrondstof.h"
#include "recipes/bestellingen/bestellingdialogen.h"
#include "recipes/bestellingen/bestellingenontwerp.h"
#include "recipes/groothandel/groothandelkop.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

db::Table *groothandels() { return HoofdDataModule->GroothandelTabel; }
db::Database &zarn() { return *HoofdDataModule->ZarnDatabase; }

const QString GeenBestelling = QStringLiteral("U moet eerst een bestelling aanmaken");
const QString OnjuisteDatum = QStringLiteral("De opgegeven datum is onjuist.");

void informatie(const QString &tekst) { dlg::messageDlg(tekst, dlg::MsgType::Information, dlg::mbOK); }

// Only Yes counts as consent; any other way of closing the box gives false.
bool vraag(const QString &tekst, dlg::MsgType soort = dlg::MsgType::Confirmation)
{
    return dlg::messageDlg(tekst, soort, dlg::mbYes | dlg::mbNo) == dlg::mrYes;
}

controls::DBLabel *tekst(QWidget *parent, const char *naam, db::DataSource *bron, const char *veld)
{
    auto *l = controls::named<controls::DBLabel>(naam, parent);
    l->setDataSource(bron);
    l->setDataField(QString::fromLatin1(veld));
    // Room for twelve digits, so that a label without data does not collapse in the layout.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12);
    return l;
}

// The editing unit in its mode while a command changes lines.
class TijdensOpdracht {
public:
    // The mode lasts as long as the object, so every early return of a command also ends it. It
    // has to be a named local variable: an unnamed temporary would end the mode on the same line.
    explicit TijdensOpdracht(bewerking::Bewerking &b) : m_b(b) { m_b.ZetModus(bewerking::Modus::Wijzigen); }
    // Goes back to Bladeren whatever the mode was before, so nesting two of these would end the
    // outer one's mode too early.
    ~TijdensOpdracht() { m_b.ZetModus(bewerking::Modus::Bladeren); }

private:
    bewerking::Bewerking &m_b;
};

} // namespace

TInvoerenBestellingenForm::TInvoerenBestellingenForm(QWidget *owner)
    : Venster(owner, nullptr, QStringLiteral("U heeft het Record niet opgeslagen"))
{
    setWindowTitle(QStringLiteral("Invoeren van  Bestellingen"));
    // One report object serves both printing and viewing for the life of the window; each command
    // sets the wholesaler on it first.
    m_rapport = std::make_unique<TOntwerpBestellingenForm>();

    // The current wholesaler's lines, through his index.
    OpenTabellen({groothandels()});
    m_regels = std::make_unique<db::Table>(HoofdDataModule->ZarnDatabase, QStringLiteral("bsl"));
    m_regels->setObjectName(QStringLiteral("BestelRegelsTabel"));
    // The master link looks up the GroothandelNummer of the current wholesaler in this index, so
    // index and link belong together. Both are set before the table opens, so that it never shows
    // the lines of other wholesalers.
    m_regels->setIndexName(QStringLiteral("bestelgrthnd"));
    m_regels->setMasterSource(HoofdDataModule->GroothandelDS);
    m_regels->setMasterFields(QStringLiteral("GroothandelNummer"));
    m_regels->open();
    m_regelsDS = std::make_unique<db::DataSource>(m_regels.get());
    // The editing unit is tied to the order lines, not to the wholesaler table; TijdensOpdracht
    // switches its mode.
    Bewerking().ZetTabel(m_regels.get());

    auto *lay = new QVBoxLayout(this);
    auto *boven = new QHBoxLayout;
    auto *groothandel = controls::named<QGroupBox>("GroothandelGroupBox", QStringLiteral("Groothandel"), this);
    auto *gLay = new QFormLayout(groothandel);
    MaakGroothandelNaam(groothandel);
    KlantNummerDBText = tekst(groothandel, "KlantNummerDBText", HoofdDataModule->GroothandelDS, "KlantNummer");
    FaxnummerDBText = tekst(groothandel, "FaxnummerDBText", HoofdDataModule->GroothandelDS, "Faxnummer");
    gLay->addRow(QStringLiteral("Groothandel"), GroothandelNaamDBText);
    gLay->addRow(QStringLiteral("Klant nr."), KlantNummerDBText);
    gLay->addRow(QStringLiteral("Fax nr."), FaxnummerDBText);
    gLay->addRow(MaakGroothandelNavigator(groothandel));
    boven->addWidget(groothandel, 1);

    auto *algemeen = controls::named<QGroupBox>("AlgemeenGroupBox", QStringLiteral("Algemeen"), this);
    auto *aLay = new QFormLayout(algemeen);
    // The general data of an order is stored in its lines, so these labels read it from the
    // current line and are blank when there are none.
    BestDatDBText = tekst(algemeen, "BestDatDBText", m_regelsDS.get(), "BestDat");
    BestLevDatDBText = tekst(algemeen, "BestLevDatDBText", m_regelsDS.get(), "BestLevDat");
    BestOrderRefDBText = tekst(algemeen, "BestOrderRefDBText", m_regelsDS.get(), "BestOrderRef");
    BestTekstDBText = tekst(algemeen, "BestTekstDBText", m_regelsDS.get(), "BestTekst");
    aLay->addRow(QStringLiteral("Datum best."), BestDatDBText);
    aLay->addRow(QStringLiteral("Datum lev."), BestLevDatDBText);
    aLay->addRow(QStringLiteral("Orderref."), BestOrderRefDBText);
    aLay->addRow(QStringLiteral("Aanv. tekst"), BestTekstDBText);
    boven->addWidget(algemeen, 1);
    lay->addLayout(boven);

    auto *midden = new QHBoxLayout;
    auto *links = new QVBoxLayout;
    BestellingenDBGrid = controls::named<controls::DBGrid>("BestellingenDBGrid", this);
    BestellingenDBGrid->setOptions(controls::dgTitles | controls::dgIndicator | controls::dgColLines |
                                   controls::dgRowLines | controls::dgRowSelect | controls::dgAlwaysShowSelection);
    // Lines are not typed in the grid; a count is changed through WijzigenBitBtnClick, which
    // checks the input first.
    BestellingenDBGrid->setReadOnly(true);
    BestellingenDBGrid->setDataSource(m_regelsDS.get());
    BestellingenDBGrid->setColumns({
        controls::GridColumn(QStringLiteral("BestOrderNr"), QStringLiteral("Order Nr."), 70),
        controls::GridColumn(QStringLiteral("BestGrndNr"), QStringLiteral("Grondstof Nr."), 90),
        controls::GridColumn(QStringLiteral("BestGrMemo"), QStringLiteral("Omschrijving"), 230),
        controls::GridColumn(QStringLiteral("BestNu"), QStringLiteral("Aantal"), 60),
    });
    BestellingenDBGrid->setMinimumSize(500, 240);
    links->addWidget(BestellingenDBGrid, 1);
    BestellingenDBNavigator = controls::named<controls::DBNavigator>("BestellingenDBNavigator", this);
    BestellingenDBNavigator->setDataSource(m_regelsDS.get());
    links->addWidget(BestellingenDBNavigator, 0, Qt::AlignLeft);
    midden->addLayout(links, 1);

    auto *rechts = new QVBoxLayout;
    auto *bestelling = controls::named<QGroupBox>("BestellingGroupBox", QStringLiteral("Bestelling"), this);
    auto *bLay = new QVBoxLayout(bestelling);
    // Makes a button, puts it at the bottom of its group's layout and returns it, so the order of
    // the calls below is the order on screen.
    const auto knop = [](QWidget *groep, QVBoxLayout *l, const char *naam, const QString &tekst, const QString &hint) {
        QPushButton *b = groothandelkop::Knop(groep, naam, tekst, hint);
        l->addWidget(b);
        return b;
    };
    NieuwBitBtn = knop(bestelling, bLay, "NieuwBitBtn", QStringLiteral("&Nieuw"), QStringLiteral("Invoeren nieuwe bestelling"));
    VerwijderBestellingBitBtn = knop(bestelling, bLay, "VerwijderBestellingBitBtn", QStringLiteral("&Verwijderen"),
                                     QStringLiteral("Bestelling verwijderen"));
    DatumWijzigenBitBtn = knop(bestelling, bLay, "DatumWijzigenBitBtn", QStringLiteral("&Datum wijzigen "),
                               QStringLiteral("Bestel Datum / Lever Datum Wijzigen"));
    OrderRefWijzigenBitBtn = knop(bestelling, bLay, "OrderRefWijzigenBitBtn", QStringLiteral("&Order Ref. wijz."),
                                  QStringLiteral("Order Referentie / Text Wijzigen"));
    PrintFaxBitBtn = knop(bestelling, bLay, "PrintFaxBitBtn", QStringLiteral("&Print/Fax"), QStringLiteral("Print / Fax  Bestelling"));
    BekijkBitBtn = knop(bestelling, bLay, "BekijkBitBtn", QStringLiteral("&Bekijk Best."), QStringLiteral("Bekijken van bestelling"));
    rechts->addWidget(bestelling);
    auto *orderregels = controls::named<QGroupBox>("OrderregelsGroupBox", QStringLiteral("Orderregels"), this);
    auto *oLay = new QVBoxLayout(orderregels);
    InvoerenBitBtn = knop(orderregels, oLay, "InvoerenBitBtn", QStringLiteral("&Invoeren"), QString());
    WijzigenBitBtn = knop(orderregels, oLay, "WijzigenBitBtn", QStringLiteral("&Wijzigen"), QStringLiteral("Wijzigen Artikelen"));
    VerwijderRegelBitBtn = knop(orderregels, oLay, "VerwijderRegelBitBtn", QStringLiteral("&Verwijderen"),
                                QStringLiteral("Order regel verwijderen"));
    VerwijderNulBitBtn = knop(orderregels, oLay, "VerwijderNulBitBtn", QStringLiteral("Verw. &Nul"),
                              QStringLiteral("Verwijder order regel met aantal 0"));
    rechts->addWidget(orderregels);
    rechts->addStretch();
    SluitenBitBtn = groothandelkop::Knop(this, "SluitenBitBtn", QStringLiteral("&Sluiten"), QStringLiteral("Einde "));
    rechts->addWidget(SluitenBitBtn);
    midden->addLayout(rechts);
    lay->addLayout(midden, 1);

    using F = TInvoerenBestellingenForm;
    // Pairs each button with its handler, so a new button needs a line here to do anything. The
    // handlers take no argument; Qt leaves out the checked state that clicked sends.
    const std::pair<QPushButton *, void (F::*)()> klikken[] = {
        {NieuwBitBtn, &F::NieuwBitBtnClick},
        {VerwijderBestellingBitBtn, &F::VerwijderBestellingBitBtnClick},
        {DatumWijzigenBitBtn, &F::DatumWijzigenBitBtnClick},
        {OrderRefWijzigenBitBtn, &F::OrderRefWijzigenBitBtnClick},
        {PrintFaxBitBtn, &F::PrintFaxBitBtnClick},
        {BekijkBitBtn, &F::BekijkBitBtnClick},
        {InvoerenBitBtn, &F::InvoerenBitBtnClick},
        {WijzigenBitBtn, &F::WijzigenBitBtnClick},
        {VerwijderRegelBitBtn, &F::VerwijderRegelBitBtnClick},
        {VerwijderNulBitBtn, &F::VerwijderNulBitBtnClick},
        {SluitenBitBtn, &F::SluitenBitBtnClick},
    };
    for (const auto &[b, klik] : klikken)
        connect(b, &QPushButton::clicked, this, klik);

    adjustSize();
    centreOnScreen();
}

TInvoerenBestellingenForm::~TInvoerenBestellingenForm() = default;

// Runs one write step and turns a db::DbError into a message and the result false; other
// exceptions pass through. NieuwBitBtnClick is the one caller that acts on the result, as it must
// not go on to line entry after a failure.
bool TInvoerenBestellingenForm::schrijf(const std::function<void()> &stap)
{
    try {
        stap();
        return true;
    } catch (const db::DbError &e) {
        FoutMelding(DatabaseFoutTekst(e));
        return false;
    }
}

// Tests active() first, so a closed table counts as having no lines and isEmpty() is not asked of
// it.
bool TInvoerenBestellingenForm::heeftRegels() const { return m_regels->active() && !m_regels->isEmpty(); }

// For this window an order exists as long as the wholesaler has at least one line; no separate
// order record is consulted. Deleting the last line therefore makes the commands that call this
// refuse until a new order is made.
bool TInvoerenBestellingenForm::bestellingAanwezig()
{
    if (heeftRegels())
        return true;
    informatie(GeenBestelling);
    return false;
}

void TInvoerenBestellingenForm::naarEersteRegel()
{
    // The inkoop functions write through the database and not through m_regels, so the table has
    // to read its rows again before it shows the result. The cursor ends on the first line,
    // whichever line was current before.
    m_regels->refresh();
    m_regels->first();
}

void TInvoerenBestellingenForm::voerRegelsIn()
{
    // The dialog takes its own copy of LopendeBestelling, so the order must be complete at this
    // point; later changes to it do not reach the open dialog.
    TBestellenGrondstofForm dialoog(this, LopendeBestelling,
                                    groothandels()->fieldByName(QStringLiteral("Naam")).asString());
    dlg::execModal(&dialoog);
    // The dialog has already written its lines, so they are reread however it was closed.
    naarEersteRegel();
}

// Asks for everything first and writes last: confirmation, general data, checks, then the question
// about the standard assortment. Stopping at any point before the write leaves the order lines as
// they were.
void TInvoerenBestellingenForm::NieuwBitBtnClick()
{
    // Without a wholesaler there is no number to put the order under.
    if (groothandels()->isEmpty()) {
        informatie(QStringLiteral("Er zijn geen groothandelgegevens."));
        return;
    }
    if (!vraag(QStringLiteral("Wilt u een nieuwe bestelling aanmaken?")))
        return;
    TijdensOpdracht modus(Bewerking());
    const QDate vandaag = QDate::currentDate();
    // Proposes today as order date and tomorrow as delivery date: on 31 December the delivery date
    // becomes 1 January. Both can be changed in the dialog.
    TBestAlgForm algemeen(this, vandaag, vandaag.addDays(1));
    if (dlg::execModal(&algemeen) != dlg::mrOk)
        return;
    inkoop::LopendeBestelling b;
    b.groothandel = GroothandelNummer();
    b.bestelDatum = bestelling::LeesDatum(algemeen.BestDatEdit->text());
    b.leverDatum = bestelling::LeesDatum(algemeen.LevDatEdit->text());
    bool nummerOk = false;
    // An empty text, one such as "12a" or a number too large for an int leaves nummerOk false, and
    // the order is refused below.
    b.orderNummer = algemeen.OrderNrEdit->text().trimmed().toInt(&nummerOk);
    b.referentie = algemeen.OrderRefEdit->text();
    b.tekst = algemeen.AanvTEdit->text();
    // Nothing is moved for data that cannot be read.
    if (!b.bestelDatum.isValid() || !b.leverDatum.isValid()) {
        FoutMelding(OnjuisteDatum);
        return;
    }
    if (!nummerOk) {
        FoutMelding(QStringLiteral("Het opgegeven ordernummer is onjuist."));
        return;
    }
    // Set only after the checks, so refused input leaves the earlier order data in place.
    // voerRegelsIn reads it further down.
    LopendeBestelling = b;
    // Answering No does not cancel the order; it means that the lines are chosen by hand.
    const bool standaard = vraag(QStringLiteral("Wilt u het standaard assortiment bestellen"));
    if (!schrijf([&] { inkoop::NieuweBestelling(zarn(), b, standaard); })) {
        // The lines are reread after a failure as well, so the grid shows what the table holds and
        // not what was there before the attempt.
        naarEersteRegel();
        return;
    }
    // With the standard assortment there is nothing to choose and the result is shown; otherwise
    // the entry dialog opens at once for the new order.
    if (standaard)
        naarEersteRegel();
    else
        voerRegelsIn();
}

void TInvoerenBestellingenForm::InvoerenBitBtnClick()
{
    if (!bestellingAanwezig())
        return;
    TijdensOpdracht modus(Bewerking());
    // Taken again from the current line, because LopendeBestelling may still describe the order of
    // a wholesaler shown earlier.
    LopendeBestelling = inkoop::UitRegel(*m_regels);
    voerRegelsIn();
}

// Changes the count of the current line only. It does its own error handling instead of using
// schrijf, since a failed change has to be cancelled in the table before the message appears.
void TInvoerenBestellingenForm::WijzigenBitBtnClick()
{
    if (!heeftRegels()) {
        informatie(QStringLiteral("Er zijn geen gegevens ingevoerd"));
        return;
    }
    TijdensOpdracht modus(Bewerking());
    QString tekst;
    if (!dlg::inputQuery(QStringLiteral("Bestelling"), QStringLiteral("Nieuwe Aantal :"), tekst))
        return;
    const std::optional<int> aantal = inkoop::LeesGeheelAantal(tekst);
    // The count is checked before edit(), so wrong input never puts the table in edit state.
    if (!aantal) {
        dlg::showMessage(QStringLiteral("Het aantal is foutief ingevuld"));
        return;
    }
    try {
        m_regels->edit();
        m_regels->fieldByName(QStringLiteral("BestNu")).setAsFloat(*aantal);
        m_regels->post();
    } catch (const db::DbError &e) {
        // A failed post can leave the row in edit state, and cancel() then drops the change. If
        // edit() itself failed the table is still browsing and there is nothing to cancel.
        if (m_regels->state() != db::DatasetState::Browse)
            m_regels->cancel();
        FoutMelding(DatabaseFoutTekst(e));
    }
}

void TInvoerenBestellingenForm::VerwijderRegelBitBtnClick()
{
    if (!heeftRegels()) {
        informatie(QStringLiteral("Er zijn geen gegevens ingevoerd."));
        return;
    }
    if (!vraag(QStringLiteral("Wilt u deze order-regel verwijderen?")))
        return;
    // Deletes through m_regels itself, so the table knows its new current row and is not reread
    // from the start.
    schrijf([&] { m_regels->deleteRecord(); });
}

void TInvoerenBestellingenForm::VerwijderNulBitBtnClick()
{
    // Asks without first checking for lines; the wholesaler's number limits the command to the
    // order on screen.
    if (!vraag(QStringLiteral("Wilt de order regel die nul zijn verwijderen")))
        return;
    schrijf([&] { inkoop::VerwijderNul(zarn(), GroothandelNummer()); });
    naarEersteRegel();
}

void TInvoerenBestellingenForm::VerwijderBestellingBitBtnClick()
{
    if (!bestellingAanwezig())
        return;
    if (!vraag(QStringLiteral("Weet U zeker dat U de bestelling wilt verwijderen"), dlg::MsgType::Information))
        return;
    // The order is identified by the wholesaler's number alone; no order number is passed.
    schrijf([&] { inkoop::VerwijderBestelling(zarn(), GroothandelNummer()); });
    naarEersteRegel();
}

void TInvoerenBestellingenForm::DatumWijzigenBitBtnClick()
{
    if (!bestellingAanwezig())
        return;
    TijdensOpdracht modus(Bewerking());
    TWijzigenDatumForm datums(this);
    // Proposes the dates of the current line, which stand for the whole order.
    datums.WBestDatEdit->setText(bestelling::DatumTekst(m_regels->fieldByName(QStringLiteral("BestDat")).asDate()));
    datums.WLevDatEdit->setText(bestelling::DatumTekst(m_regels->fieldByName(QStringLiteral("BestLevDat")).asDate()));
    dlg::execModal(&datums);
    // The dialog is a local variable that outlives its closing, so its fields can still be read
    // here.
    const QDate bestelDatum = bestelling::LeesDatum(datums.WBestDatEdit->text());
    const QDate leverDatum = bestelling::LeesDatum(datums.WLevDatEdit->text());
    // Both dates must be readable: with 31-02-25 in either field neither date is changed, in
    // LopendeBestelling or in the table.
    if (!bestelDatum.isValid() || !leverDatum.isValid()) {
        FoutMelding(OnjuisteDatum);
        return;
    }
    // LopendeBestelling is kept in step with the dates that are about to be written.
    LopendeBestelling.bestelDatum = bestelDatum;
    LopendeBestelling.leverDatum = leverDatum;
    schrijf([&] { inkoop::ZetDatums(zarn(), GroothandelNummer(), bestelDatum, leverDatum); });
    naarEersteRegel();
}

void TInvoerenBestellingenForm::OrderRefWijzigenBitBtnClick()
{
    if (!bestellingAanwezig())
        return;
    TijdensOpdracht modus(Bewerking());
    TWijzigenReferentieTextForm referentie(this);
    dlg::execModal(&referentie);
    LopendeBestelling.referentie = referentie.RefEdit->text();
    LopendeBestelling.tekst = referentie.OmsEdit->text();
    // Reference and text are written together, so an empty field replaces the old value too.
    schrijf([&] { inkoop::ZetReferentie(zarn(), GroothandelNummer(), LopendeBestelling.referentie, LopendeBestelling.tekst); });
    naarEersteRegel();
}

void TInvoerenBestellingenForm::PrintFaxBitBtnClick()
{
    if (!bestellingAanwezig())
        return;
    // A cancelled printer dialog prints nothing.
    if (!dlg::printerSetup(this))
        return;
    m_rapport->ZetGroothandel(GroothandelNummer());
    QString fout;
    // Afdrukken can return false with an empty text; in that case no message is shown.
    if (!m_rapport->Afdrukken(&fout) && !fout.isEmpty())
        FoutMelding(fout);
    // Reset after success and failure alike, as the report object outlives this command. The next
    // command has to set the wholesaler again.
    m_rapport->ZetGroothandel(0);
}

void TInvoerenBestellingenForm::BekijkBitBtnClick()
{
    if (!bestellingAanwezig())
        return;
    // Uses the same report object as printing, so the number is set before and reset after in the
    // same way.
    m_rapport->ZetGroothandel(GroothandelNummer());
    m_rapport->Bekijken();
    m_rapport->ZetGroothandel(0);
}

void TInvoerenBestellingenForm::SluitenBitBtnClick() { close(); }

void TInvoerenBestellingenForm::formClose()
{
    // The lines close before the base class does its own closing, so the detail table goes while
    // its master link is still intact. After this heeftRegels gives false.
    m_regels->close();
    TGroothandelVenster::formClose();
}
