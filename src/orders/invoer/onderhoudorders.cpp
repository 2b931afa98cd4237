/*
 * Drives the order entry window: it builds the controls, ties buttons and keys to handlers, and
 * passes each action to m_invoer, which holds the mode and works on the tables. Browsing and
 * entering share one set of controls, so many handlers first test InModus(). Entering runs in
 * steps: new or change opens the header, the header step closes it and enables the lines and
 * saving, and a successful save or a cancel leads back to browsing. The tables belong to the
 * shared data module; the constructor opens them and formClose() closes them.
 */
#include "orders/invoer/onderhoudorders.h"

#include "core/vensters/balk.h"
#include "catalogue/klanten/klanten.h"
#include "catalogue/klanten/zoekenklant.h"
#include "core/algemeen/routines.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/fouttekst.h"
#include "core/start/hoofddatamodule.h"
#include "orders/invoer/orderkoppanel.h"
#include "orders/invoer/orderregelrijen.h"
#include "orders/zoeken/zoekenorders.h"
#include "platform/controls/dateedit.h"
#include "platform/controls/dbcontrols.h"
#include "platform/db/db.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

void Informatie(const QString &tekst) { dlg::messageDlg(tekst, dlg::MsgType::Information, dlg::mbOK); }

} // namespace

// m_invoer is declared ahead of InvoegModus and WijzigModus in the class because their
// initialisers dereference it; moved below them, it would be read before it exists.
TOnderhoudOrdersForm::TOnderhoudOrdersForm(QWidget *owner)
    : Venster(owner, Qt::Dialog),
      m_invoer(std::make_unique<orders::OrderInvoer>(
          *HoofdDataModule->ZarnDatabase, *HoofdDataModule->ZarnBedrijfDatabase, HuidigBedrijfsNummer,
          *HoofdDataModule->OrderHoofdgegevensTabel, *HoofdDataModule->OrderRegelgegevensTabel))
{
    setWindowTitle(QStringLiteral("Invoeren orders"));
    setKeyPreview(true);
    m_hoofd = HoofdDataModule->OrderHoofdgegevensTabel;
    // bouw() has to come before ZetToetsen(), which copies pointers to the controls, and the
    // tables have to be open before ToonOrder() reads the current record.
    bouw();
    ZetToetsen();
    m_invoer->OpenTabellen();
    ToonOrder();
    // Runs after ToonOrder() so that the selection covers the number just filled in and the first
    // typed digit replaces it.
    NaarBladerModus();
    // Centred at the size its layout gives it.
    layout()->activate();
    centreOnScreen();
}

TOnderhoudOrdersForm::~TOnderhoudOrdersForm() = default;

void TOnderhoudOrdersForm::bouw()
{
    using onderhoud::Aan;
    OrdersDBNavigator = controls::named<controls::DBNavigator>("OrdersDBNavigator");
    OrdersDBNavigator->setDataSource(HoofdDataModule->OrderHoofdgegevensDS);
    // Saving waits for the header step; a mode starts in the header.
    const QList<QWidget *> knoppen = m_knoppen.Maak({
        {"ZoekenBitBtn", QStringLiteral("  &Zoeken"), QStringLiteral("Een order zoeken"), Aan::Bladeren,
         [this] { ZoekenBitBtnClick(); }},
        onderhoud::Knop::Van(OrdersDBNavigator),
        {"NieuwBitBtn", QStringLiteral("&Nieuw"), QStringLiteral("Nieuwe order"), Aan::Bladeren, [this] { NieuwBitBtnClick(); }},
        {"WijzigenBitbtn", QStringLiteral("&Wijzigen"), QStringLiteral("Deze order wijzigen "), Aan::Bladeren,
         [this] { WijzigenBitbtnClick(); }},
        {"VerwijderenBitBtn", QStringLiteral("&Verwijderen"), QStringLiteral("Deze order verwijderen"), Aan::Bladeren,
         [this] { VerwijderenBitBtnClick(); }},
        {"OpslaanBitBtn", QStringLiteral("&Opslaan"), QStringLiteral("De order opslaan"), Aan::Later,
         [this] { OpslaanBitBtnClick(); }},
        {"AnnulerenBitBtn", QStringLiteral("&Annuleren"), QStringLiteral("Wijzigingen annuleren"), Aan::InModus,
         [this] { AnnulerenBitBtnClick(); }},
        {"AfsluitenBitBtn", QStringLiteral("&Afsluiten"), QStringLiteral("Onderhoud orders afsluiten"), Aan::Bladeren,
         [this] { AfsluitenBitBtnClick(); }},
    });
    OpslaanBitBtn = m_knoppen.KnopVan("OpslaanBitBtn");
    auto *zoekPanel = controls::named<QFrame>("ZoekPanel");
    OrdersOrderNummerEdit = controls::named<QLineEdit>("OrdersOrderNummerEdit");
    // Ten characters can still exceed an int: 9999999999 is above 2147483647, so ZoekOrder() takes
    // it as no number and ZoekEditChange() clears the field.
    OrdersOrderNummerEdit->setMaxLength(10);
    OrderStatLabel = controls::named<QLabel>("OrderStatLabel");
    // The panel gets the mode as a callback and not as a value, so it can ask for the mode of the
    // moment.
    HoofdGegevensPanel = new TOrderKopPanel([this] { return InModus(); });
    RegelsPanel = controls::named<QFrame>("RegelsPanel");
    TotaalLabel = controls::named<QLabel>("TotaalLabel");
    RegelNummerLabel = controls::named<QLabel>("RegelNummerLabel");
    // The two labels must exist by now, since their pointers are passed along. The line header
    // goes by address, so what ToonKop() or a header step writes there later needs no further
    // hand-over.
    RegelRijen = new TOrderRegelRijen(*HoofdDataModule->ZarnDatabase, *HoofdDataModule->OrderRegelgegevensTabel,
                                      {[this] { return InModus(); }, &m_invoer->RegelKop(), TotaalLabel, RegelNummerLabel});
    // The number field belongs to browsing and the header panel to a mode, so a typed number is
    // either a search or part of an entry. The lines wait until the header step calls
    // ZetLater(true).
    m_knoppen.Voeg(OrdersOrderNummerEdit, Aan::Bladeren);
    m_knoppen.Voeg(HoofdGegevensPanel, Aan::InModus);
    m_knoppen.Voeg(RegelsPanel, Aan::Later);
    onderhoud::ZetBreedte(OrdersOrderNummerEdit, 10);
    onderhoud::ZetBreedte(OrderStatLabel, 16, false);

    // A bar of buttons, the number and status, the header, the lines and
    // the status bar.
    onderhoud::Balk({QStringLiteral("Ordernummer"), OrdersOrderNummerEdit, onderhoud::Rek(), QStringLiteral("Status"),
                     OrderStatLabel},
                    zoekPanel);
    (new QVBoxLayout(RegelsPanel))->setContentsMargins(0, 0, 0, 0);
    RegelsPanel->layout()->addWidget(RegelRijen);
    auto *status = controls::named<QFrame>("OrderStatusBar");
    onderhoud::Balk({QStringLiteral("Totaalbedrag van de order( evt. korting)"), TotaalLabel, onderhoud::Rek(),
                     QStringLiteral("Regelnummer"), RegelNummerLabel},
                    status, 2);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->addLayout(onderhoud::Balk(knoppen));
    lay->addWidget(zoekPanel);
    lay->addWidget(HoofdGegevensPanel);
    lay->addWidget(RegelsPanel, 1);
    lay->addWidget(status);
    // The size its layout asks for, fixed.
    lay->setSizeConstraint(QLayout::SetFixedSize);

    TOrderKopPanel *kop = HoofdGegevensPanel;
    using F = TOnderhoudOrdersForm;
    for (const auto &[knop, klik] : {std::pair{kop->HoofdNaarRegelsSpeedButton, &F::HoofdNaarRegelsSpeedButtonClick},
                                     std::pair{kop->DebiteurZoekenSpeedButton, &F::DebiteurZoekenSpeedButtonClick},
                                     std::pair{kop->DebiteurAanmakenSpeedButton, &F::DebiteurAanmakenSpeedButtonClick}})
        connect(knop, &QAbstractButton::clicked, this, klik);
    // textChanged also fires when the program sets the text, so its handler must ignore changes
    // while browsing. textEdited, used for the order number below, fires for typing only, so
    // ToonOrder() can fill that field without starting a search.
    connect(kop->OrdersDebiteurNummerEdit, &QLineEdit::textChanged, this, [this] { OrdersDebiteurNummerEditChange(); });
    connect(OrdersDBNavigator, &controls::DBNavigator::clicked, this, [this] { ToonOrder(); });
    connect(OrdersOrderNummerEdit, &QLineEdit::textEdited, this, [this] { ZoekEditChange(); });
}

void TOnderhoudOrdersForm::ZetToetsen()
{
    const auto bladeren = [this] { return !InModus(); };
    // Makes a condition that holds while the given control has the focus. The inner lambda copies
    // the pointer, because `op` and its argument are gone by the time a key is pressed.
    const auto op = [this](QWidget *veld) { return [this, veld] { return focusWidget() == veld; }; };
    // The arrows move between orders, but not in the lines or a list.
    const auto pijl = [this] {
        return !InModus() && !RegelsPanel->isAncestorOf(focusWidget()) && !qobject_cast<QComboBox *>(focusWidget());
    };
    // Enter moves on as Tab does, Shift+Enter back; on a button it presses it.
    const auto geenKnop = [this] { return !qobject_cast<QAbstractButton *>(focusWidget()); };
    const auto volgend = [this](const QKeyEvent &e) { focusNextPrevChild(!(e.modifiers() & Qt::ShiftModifier)); };
    QLineEdit *klant = HoofdGegevensPanel->OrdersDebiteurNummerEdit;
    // A key may have several rows, told apart by their conditions: F2 looks for an order while
    // browsing, but for a customer when the customer number has the focus. Up calls next() and
    // Down prior() on a table indexed by order number, so Up goes towards the last order.
    m_toetsen = {
        {Qt::Key_Escape, [this] { return InModus(); }, [this] { AnnulerenBitBtnClick(); }},
        {Qt::Key_F2, bladeren, [this] { ZoekenBitBtnClick(); }},
        {Qt::Key_F2, op(klant), [this] { DebiteurZoekenSpeedButtonClick(); }},
        {Qt::Key_F2, op(HoofdGegevensPanel->HoofdNaarRegelsSpeedButton), [this] { HoofdNaarRegelsSpeedButtonClick(); }},
        {Qt::Key_Insert, bladeren, [this] { NieuwBitBtnClick(); }},
        {Qt::Key_Insert, op(klant), [this] { DebiteurAanmakenSpeedButtonClick(); }},
        {Qt::Key_Up, pijl, [this] { m_hoofd->next(); ToonOrder(); }},
        {Qt::Key_Down, pijl, [this] { m_hoofd->prior(); ToonOrder(); }},
        {Qt::Key_Return, geenKnop, volgend},
        {Qt::Key_Enter, geenKnop, volgend},
    };
}

// ---- Showing ----

void TOnderhoudOrdersForm::ClearDataOnScreen()
{
    OrdersOrderNummerEdit->clear();
    HoofdGegevensPanel->Leeg();
    OrderStatLabel->clear();
    RegelRijen->LeegRijen();
}

// The order moved to: its header, lines, total and day names.
void TOnderhoudOrdersForm::ToonOrder()
{
    if (m_hoofd->isEmpty()) {
        ClearDataOnScreen();
    } else {
        OrdersOrderNummerEdit->setText(m_hoofd->fieldByName(QStringLiteral("OrderNummer")).asString());
        HoofdGegevensPanel->Toon(*m_hoofd);
        OrderStatLabel->setText(m_invoer->StatusTekst());
    }
    // Runs for an empty table too, giving a line header that holds a status and no order. It comes
    // before the rows are shown because they work from that header.
    m_invoer->ToonKop();
    RegelRijen->NaarEersteRegel();
}

void TOnderhoudOrdersForm::NaarBladerModus()
{
    // The buttons go first: the number field is disabled during a mode, and a disabled widget does
    // not accept the focus.
    ZetKnoppen();
    OrdersOrderNummerEdit->setFocus();
    OrdersOrderNummerEdit->selectAll();
}

// ---- Customer ----

void TOnderhoudOrdersForm::OrdersDebiteurNummerEditChange()
{
    if (!InModus())
        return;
    QString melding;
    // Looks up on each change, so typing 125 tries 1, 12 and 125. An unknown number therefore
    // gives no message, just a null customer for the panel to show.
    const db::Dataset *klant = m_invoer->GetyptKlant(HoofdGegevensPanel->OrdersDebiteurNummerEdit->text(), melding);
    if (!melding.isEmpty())
        Informatie(melding);
    HoofdGegevensPanel->ToonKlant(klant);
}

void TOnderhoudOrdersForm::DebiteurZoekenSpeedButtonClick()
{
    HoofdGegevensPanel->ZetKlantNummer(KiesKlant(this));
}

void TOnderhoudOrdersForm::DebiteurAanmakenSpeedButtonClick()
{
    HoofdGegevensPanel->DebiteurVeldenInschakelen(true);
    HoofdGegevensPanel->ZetKlantNummer(NieuweKlant(this));
    HoofdGegevensPanel->OrdersDebiteurNummerEdit->setFocus();
    // Called directly as well, because textChanged stays silent when the number is the one already
    // in the field.
    OrdersDebiteurNummerEditChange();
}

// ---- Moving ----

void TOnderhoudOrdersForm::ZoekEditChange()
{
    if (InModus())
        return;
    bool getoond = false;
    // Text that is no whole number clears the field. A number without an order leaves both the
    // text and the order on screen alone, so typing can pass through numbers that do not exist.
    const auto nummer = m_invoer->ZoekOrder(OrdersOrderNummerEdit->text(), getoond);
    if (!nummer) {
        OrdersOrderNummerEdit->clear();
    } else if (getoond) {
        ToonOrder();
        OrdersOrderNummerEdit->setText(QString::number(*nummer));
    }
}

void TOnderhoudOrdersForm::ZoekenBitBtnClick()
{
    if (KiesOrder(this))
        ToonOrder();
}

// ---- New order and the header step ----

void TOnderhoudOrdersForm::NieuwBitBtnClick()
{
    m_invoer->Nieuw([this] { ZetKnoppen(); });
    ClearDataOnScreen();
    HoofdGegevensPanel->Nieuw();
    // A preview only: the header step reads the counter anew.
    if (const int voorbeeld = m_invoer->VoorbeeldNummer())
        OrdersOrderNummerEdit->setText(QString::number(voorbeeld));
    // The focus can go here only once ZetKnoppen() has enabled the header panel, which happens
    // through the callback given to Nieuw().
    HoofdGegevensPanel->OrdersAfleverDatumEdit->setFocus();
    // A fixed text, because the header record is not appended until the header step and
    // StatusTekst() reads whatever record is current.
    OrderStatLabel->setText(QStringLiteral("Invoer"));
}

void TOnderhoudOrdersForm::HoofdNaarRegelsSpeedButtonClick()
{
    if (!InModus())
        return;
    const orders::HoofdInvoer invoer = HoofdGegevensPanel->Getypt();
    orders::HoofdWeigering weigering;
    // Checking comes before any writing: a refusal leaves the header record untouched and names
    // the control that should get the focus.
    const db::Dataset *klant = m_invoer->ControleerHoofdStap(invoer, weigering);
    if (!klant) {
        Informatie(weigering.melding);
        HoofdGegevensPanel->GaNaar(weigering.veld);
        return;
    }
    bool nieuwePrijzen = false;
    // The price question precedes HoofdStap() because its answer is an argument; any answer but
    // Yes keeps the existing prices. After an error the window stays in the header, so the step
    // can be repeated.
    if (!MetFoutMelding([&] {
            if (const auto vraag = m_invoer->PrijzenVraag())
                nieuwePrijzen = dlg::messageDlg(*vraag, dlg::MsgType::Confirmation, dlg::mbYes | dlg::mbNo) == dlg::mrYes;
            m_invoer->HoofdStap(invoer, *klant, nieuwePrijzen);
        }))
        return;
    // The reserved number can differ from the preview: with 1201 previewed, an order saved
    // elsewhere in the meantime can make it 1202.
    if (InvoegModus)
        OrdersOrderNummerEdit->setText(QString::number(m_invoer->GereserveerdOrderNummer()));
    OrderStatLabel->setText(m_invoer->StatusTekst());
    // The header controls are read in this step alone, so anything typed in them afterwards would
    // not reach the record. That is why the header closes as the lines and saving open.
    m_knoppen.ZetLater(true);
    HoofdGegevensPanel->setEnabled(false);
    // StandaardVraag() has a question only in a new order's first header step. An error here is
    // reported but does not undo the header step; entry goes on in the lines.
    MetFoutMelding([this] {
        if (const auto vraag = m_invoer->StandaardVraag())
            if (dlg::messageDlg(*vraag, dlg::MsgType::Information, dlg::mbYes | dlg::mbNo) == dlg::mrYes)
                m_invoer->NeemStandaardBestellingenOver(RegelRijen->Bewerking());
    });
    RegelRijen->NaarEersteRegel();
    RegelRijen->FocusOpEersteRij();
    if (nieuwePrijzen)
        ToonOrder();
}

// ---- Change and delete ----

void TOnderhoudOrdersForm::WijzigenBitbtnClick()
{
    // VoorWijzigen() has to run before Wijzig(): besides deciding whether the order may change, it
    // sets the start status that Wijzig() writes to the lines of an order past Ingevoerd.
    if (!onderhoud::MagDoorgaan(m_invoer->VoorWijzigen(), dlg::mbOK | dlg::mbCancel))
        return;
    if (const auto weigering = m_invoer->Wijzig([this] { ZetKnoppen(); })) {
        Informatie(*weigering);
        return;
    }
    // The customer number has not changed, so textChanged does not fire, while the lookup that is
    // skipped in browsing is due now.
    OrdersDebiteurNummerEditChange();
    HoofdGegevensPanel->OrdersOrderDatumEdit->setFocus();
}

void TOnderhoudOrdersForm::VerwijderenBitBtnClick()
{
    if (!onderhoud::MagDoorgaan(m_invoer->VoorVerwijderen()))
        return;
    // Stays empty after success and after an error that MetFoutMelding() has reported; both end in
    // showing the current order again.
    std::optional<QString> weigering;
    // Deleted, the last order is shown; not deleted, the order again.
    MetFoutMelding([&] { weigering = m_invoer->Verwijder([](const QString &fout) { FoutMelding(fout); }); });
    if (weigering)
        Informatie(*weigering);
    else
        ToonOrder();
}

// ---- Save, cancel, close ----

void TOnderhoudOrdersForm::OpslaanBitBtnClick()
{
    // The mode alone is not enough: it starts before the header step, when a new order has no
    // posted header to save yet. The enabled button shows that the step has been done.
    if (!OpslaanBitBtn->isEnabled() || !InModus())
        return;
    // The lambda confines the wait cursor to the save itself, so it is gone before a message box
    // opens.
    const orders::OpslagUitkomst opslag = [this] {
        const dlg::WaitCursor wacht;
        return m_invoer->Opslaan(RegelRijen->Bewerking());
    }();
    // Collected while the lines were tidied up, and shown whether or not the write then succeeded.
    for (const QString &melding : std::as_const(opslag.meldingen))
        Informatie(melding);
    // A failed write leaves the order in the caches and the window entering
    // it: saving again or cancelling are the ways out, so nothing of it is
    // ever stored with another order.
    if (!opslag.fout.isEmpty()) {
        FoutMelding(opslag.fout);
        ToonOrder();
        return;
    }
    NaarBladerModus();
    // The order is already stored here, so an invoice that fails is only reported and does not
    // bring the window back into a mode.
    if (opslag.kontant) {
        Informatie(orders::KontanteFaktuurMelding);
        if (const auto fout = m_invoer->DrukKontanteFaktuurAf(opslag, QDate::currentDate()))
            FoutMelding(*fout);
    }
    // Placed after the invoice so the screen shows what the tables hold once that run is done. The
    // number was noted before the save, so the right order is found again after the refresh.
    m_invoer->HerleesOrder(opslag.orderNummer);
    ToonOrder();
}

void TOnderhoudOrdersForm::AnnulerenBitBtnClick()
{
    if (!InModus())
        return;
    MetFoutMelding([this] { m_invoer->Annuleer([this] { NaarBladerModus(); }); });
    // Done even when cancelling reported an error, so the screen shows the table's contents and
    // not what was typed.
    m_invoer->Herlees();
    ToonOrder();
    // Repeated although the callback may have done it already: ToonOrder() has rewritten the
    // number field, which drops its selection.
    NaarBladerModus();
}

void TOnderhoudOrdersForm::AfsluitenBitBtnClick() { close(); }

bool TOnderhoudOrdersForm::formCloseQuery()
{
    // The refusal text is the one OrderInvoer's constructor registers for an order that is not
    // saved yet.
    if (const auto weigering = Bewerking().SluitWeigering()) {
        BerichtVenster(QStringLiteral("Afsluiten"), *weigering, dlg::MB_ICONINFORMATION);
        return false;
    }
    return true;
}

// The tables outlive this window in the data module, so closing them also lifts the filters that
// were set for order entry.
void TOnderhoudOrdersForm::formClose() { m_invoer->SluitTabellen(); }

// ---- Keys ----

bool TOnderhoudOrdersForm::formKeyDown(QKeyEvent *event) { return onderhoud::VerwerkToets(m_toetsen, *event); }

bool TOnderhoudOrdersForm::eventFilter(QObject *watched, QEvent *event)
{
    // Double-clicking the customer number does what F2 does there; returning true keeps the field
    // from also selecting a word.
    if (event->type() == QEvent::MouseButtonDblClick && watched == HoofdGegevensPanel->OrdersDebiteurNummerEdit
        && InModus()) {
        DebiteurZoekenSpeedButtonClick();
        return true;
    }
    return Venster::eventFilter(watched, event);
}
