#include "orders/invoer/onderhoudorders.h"

#include "catalogue/klanten/klanten.h"
#include "catalogue/klanten/zoekenklant.h"
#include "core/algemeen/routines.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/fouttekst.h"
#include "core/start/hoofddatamodule.h"
#include "orders/faktureringsdienst.h"
#include "orders/invoer/orderkoppanel.h"
#include "orders/invoer/orderregelrijen.h"
#include "orders/zoeken/zoekenorders.h"
#include "platform/controls/dateedit.h"
#include "platform/controls/dbcontrols.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kGeenGegevens = QStringLiteral("Er zijn geen gegevens ingevoerd");

void Informatie(const QString &tekst) { dlg::messageDlg(tekst, dlg::MsgType::Information, dlg::mbOK); }

QString Veld(const db::Dataset &t, const char *naam) { return t.fieldByName(QString::fromLatin1(naam)).asString(); }

QPushButton *knop(const char *naam, const QString &tekst, const QString &hint)
{
    auto *b = controls::named<QPushButton>(naam, tekst);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TOnderhoudOrdersForm::TOnderhoudOrdersForm(QWidget *owner)
    : Venster(owner, Qt::Dialog),
      m_invoer(std::make_unique<orders::OrderInvoer>(
          *HoofdDataModule->ZarnDatabase, *HoofdDataModule->ZarnBedrijfDatabase, HuidigBedrijfsNummer,
          *HoofdDataModule->OrderHoofdgegevensTabel, *HoofdDataModule->OrderRegelgegevensTabel))
{
    setWindowTitle(QStringLiteral("Invoeren orders"));
    setKeyPreview(true);
    m_hoofd = HoofdDataModule->OrderHoofdgegevensTabel;
    m_regels = HoofdDataModule->OrderRegelgegevensTabel;
    bouw();
    OpenTabellen();
    ToonOrder();
    NaarBladerModus();
    // Centred at the size its layout gives it.
    layout()->activate();
    centreOnScreen();
}

TOnderhoudOrdersForm::~TOnderhoudOrdersForm() = default;

void TOnderhoudOrdersForm::OpenTabellen()
{
    m_hoofd->setIndexFieldNames(QStringLiteral("OrderNummer"));
    m_hoofd->setFilter(QStringLiteral("Status < 4"));
    m_hoofd->setFiltered(true);
    m_regels->setIndexFieldNames(QStringLiteral("OrderNummer;RegelNummer;ArtikelKode"));
    m_regels->setFilter(QStringLiteral("Type = 'N' OR Type = 'S' OR Type = 'T'"));
    m_regels->setFiltered(true);
    for (db::Table *t : {m_hoofd, m_regels})
        if (!t->active())
            t->open();
    m_hoofd->last();
}

void TOnderhoudOrdersForm::bouw()
{
    ZoekenBitBtn = knop("ZoekenBitBtn", QStringLiteral("  &Zoeken"), QStringLiteral("Een order zoeken"));
    OrdersDBNavigator = controls::named<controls::DBNavigator>("OrdersDBNavigator");
    OrdersDBNavigator->setDataSource(HoofdDataModule->OrderHoofdgegevensDS);
    NieuwBitBtn = knop("NieuwBitBtn", QStringLiteral("&Nieuw"), QStringLiteral("Nieuwe order"));
    WijzigenBitbtn = knop("WijzigenBitbtn", QStringLiteral("&Wijzigen"), QStringLiteral("Deze order wijzigen "));
    VerwijderenBitBtn = knop("VerwijderenBitBtn", QStringLiteral("&Verwijderen"), QStringLiteral("Deze order verwijderen"));
    OpslaanBitBtn = knop("OpslaanBitBtn", QStringLiteral("&Opslaan"), QStringLiteral("De order opslaan"));
    AnnulerenBitBtn = knop("AnnulerenBitBtn", QStringLiteral("&Annuleren"), QStringLiteral("Wijzigingen annuleren"));
    AfsluitenBitBtn = knop("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), QStringLiteral("Onderhoud orders afsluiten"));
    ZoekPanel = controls::named<QFrame>("ZoekPanel");
    OrdersOrderNummerEdit = controls::named<QLineEdit>("OrdersOrderNummerEdit");
    OrdersOrderNummerEdit->setMaxLength(10);
    OrderStatLabel = controls::named<QLabel>("OrderStatLabel");
    HoofdGegevensPanel = new TOrderKopPanel([this] { return InModus(); });
    RegelsPanel = controls::named<QFrame>("RegelsPanel");
    TotaalLabel = controls::named<QLabel>("TotaalLabel", QStringLiteral("0"));
    RegelNummerLabel = controls::named<QLabel>("RegelNummerLabel");
    TOrderRegelRijen::Koppeling koppeling;
    koppeling.invoer = [this] { return InModus(); };
    koppeling.kop = &m_invoer->RegelKop();
    koppeling.totaal = TotaalLabel;
    koppeling.regelNummer = RegelNummerLabel;
    RegelRijen = new TOrderRegelRijen(*HoofdDataModule->ZarnDatabase, *m_regels, std::move(koppeling));
    onderhoud::ZetBreedte(OrdersOrderNummerEdit, 10);
    onderhoud::ZetBreedte(OrderStatLabel, 16, false);

    // A bar of buttons, the number and status, the header, the lines and
    // the status bar.
    auto *balk = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(ZoekenBitBtn), static_cast<QWidget *>(OrdersDBNavigator),
                       static_cast<QWidget *>(NieuwBitBtn), static_cast<QWidget *>(WijzigenBitbtn),
                       static_cast<QWidget *>(VerwijderenBitBtn), static_cast<QWidget *>(OpslaanBitBtn),
                       static_cast<QWidget *>(AnnulerenBitBtn), static_cast<QWidget *>(AfsluitenBitBtn)})
        balk->addWidget(w);
    balk->addStretch();
    auto *zoek = new QHBoxLayout(ZoekPanel);
    zoek->setContentsMargins(0, 0, 0, 0);
    zoek->addWidget(new QLabel(QStringLiteral("Ordernummer")));
    zoek->addWidget(OrdersOrderNummerEdit);
    zoek->addStretch();
    zoek->addWidget(new QLabel(QStringLiteral("Status")));
    zoek->addWidget(OrderStatLabel);
    auto *regels = new QVBoxLayout(RegelsPanel);
    regels->setContentsMargins(0, 0, 0, 0);
    regels->addWidget(RegelRijen);
    auto *status = controls::named<QFrame>("OrderStatusBar");
    auto *statusLay = new QHBoxLayout(status);
    statusLay->setContentsMargins(2, 2, 2, 2);
    statusLay->addWidget(new QLabel(QStringLiteral("Totaalbedrag van de order( evt. korting)")));
    statusLay->addWidget(TotaalLabel);
    statusLay->addStretch();
    statusLay->addWidget(new QLabel(QStringLiteral("Regelnummer")));
    statusLay->addWidget(RegelNummerLabel);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->addLayout(balk);
    lay->addWidget(ZoekPanel);
    lay->addWidget(HoofdGegevensPanel);
    lay->addWidget(RegelsPanel, 1);
    lay->addWidget(status);
    // The size its layout asks for, fixed.
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connect(ZoekenBitBtn, &QPushButton::clicked, this, &TOnderhoudOrdersForm::ZoekenBitBtnClick);
    connect(NieuwBitBtn, &QPushButton::clicked, this, &TOnderhoudOrdersForm::NieuwBitBtnClick);
    connect(WijzigenBitbtn, &QPushButton::clicked, this, &TOnderhoudOrdersForm::WijzigenBitbtnClick);
    connect(VerwijderenBitBtn, &QPushButton::clicked, this, &TOnderhoudOrdersForm::VerwijderenBitBtnClick);
    connect(OpslaanBitBtn, &QPushButton::clicked, this, &TOnderhoudOrdersForm::OpslaanBitBtnClick);
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &TOnderhoudOrdersForm::AnnulerenBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TOnderhoudOrdersForm::AfsluitenBitBtnClick);
    TOrderKopPanel *kop = HoofdGegevensPanel;
    connect(kop->HoofdNaarRegelsSpeedButton, &QToolButton::clicked, this, &TOnderhoudOrdersForm::HoofdNaarRegelsSpeedButtonClick);
    connect(kop->DebiteurZoekenSpeedButton, &QToolButton::clicked, this, &TOnderhoudOrdersForm::DebiteurZoekenSpeedButtonClick);
    connect(kop->DebiteurAanmakenSpeedButton, &QToolButton::clicked, this,
            &TOnderhoudOrdersForm::DebiteurAanmakenSpeedButtonClick);
    connect(kop->OrdersDebiteurNummerEdit, &QLineEdit::textChanged, this, [this] { OrdersDebiteurNummerEditChange(); });
    connect(OrdersDBNavigator, &controls::DBNavigator::clicked, this, [this] { ToonOrder(); });
    connect(OrdersOrderNummerEdit, &QLineEdit::textEdited, this, [this] { ZoekEditChange(); });
}

// ---- Showing ----

void TOnderhoudOrdersForm::RefreshHoofdDataOnScreen()
{
    OrdersOrderNummerEdit->setText(Veld(*m_hoofd, "OrderNummer"));
    HoofdGegevensPanel->Toon(*m_hoofd);
    ToonOrderStatus();
}

void TOnderhoudOrdersForm::ToonOrderStatus()
{
    OrderStatLabel->setText(m_hoofd->isEmpty() ? QString()
                                               : orders::StatusTekst(m_hoofd->fieldByName(QStringLiteral("Status")).asInteger()));
}

void TOnderhoudOrdersForm::ClearDataOnScreen()
{
    OrdersOrderNummerEdit->clear();
    HoofdGegevensPanel->Leeg();
    OrderStatLabel->clear();
    TotaalLabel->setText(QStringLiteral("0"));
    RegelRijen->LeegRijen();
}

// The order moved to: its header, lines, total and day names.
void TOnderhoudOrdersForm::ToonOrder()
{
    if (m_hoofd->isEmpty())
        ClearDataOnScreen();
    else
        RefreshHoofdDataOnScreen();
    m_invoer->ToonKop();
    RegelRijen->NaarEersteRegel();
}

void TOnderhoudOrdersForm::ZetKnoppen()
{
    const bool bladeren = !InModus();
    for (QWidget *w : {static_cast<QWidget *>(ZoekenBitBtn), static_cast<QWidget *>(NieuwBitBtn),
                       static_cast<QWidget *>(WijzigenBitbtn), static_cast<QWidget *>(VerwijderenBitBtn),
                       static_cast<QWidget *>(AfsluitenBitBtn), static_cast<QWidget *>(OrdersDBNavigator),
                       static_cast<QWidget *>(OrdersOrderNummerEdit)})
        w->setEnabled(bladeren);
    AnnulerenBitBtn->setEnabled(!bladeren);
    // Saving waits for the header step; a mode starts in the header.
    OpslaanBitBtn->setEnabled(false);
    HoofdGegevensPanel->setEnabled(!bladeren);
    RegelsPanel->setEnabled(false);
}

void TOnderhoudOrdersForm::NaarBladerModus()
{
    ZetKnoppen();
    OrdersOrderNummerEdit->setFocus();
    OrdersOrderNummerEdit->selectAll();
}

// ---- Customer ----

void TOnderhoudOrdersForm::OrdersDebiteurNummerEditChange()
{
    if (!InModus())
        return;
    const QString tekst = HoofdGegevensPanel->OrdersDebiteurNummerEdit->text().trimmed();
    bool ok = false;
    const int nummer = tekst.toInt(&ok);
    if (!tekst.isEmpty() && !ok)
        Informatie(QStringLiteral("Het klantnummer is ongeldig!"));
    HoofdGegevensPanel->ToonKlant(ok ? m_invoer->Klant(nummer) : nullptr);
}

void TOnderhoudOrdersForm::DebiteurZoekenSpeedButtonClick()
{
    const int nummer = KiesKlant(this);
    if (nummer != 0)
        HoofdGegevensPanel->OrdersDebiteurNummerEdit->setText(QString::number(nummer));
}

void TOnderhoudOrdersForm::DebiteurAanmakenSpeedButtonClick()
{
    HoofdGegevensPanel->DebiteurVeldenInschakelen(true);
    // 0: the new customer was cancelled.
    const int nummer = NieuweKlant(this);
    if (nummer != 0)
        HoofdGegevensPanel->OrdersDebiteurNummerEdit->setText(QString::number(nummer));
    HoofdGegevensPanel->OrdersDebiteurNummerEdit->setFocus();
    OrdersDebiteurNummerEditChange();
}

// ---- Moving ----

void TOnderhoudOrdersForm::ZoekEditChange()
{
    if (InModus())
        return;
    bool ok = false;
    const int nummer = OrdersOrderNummerEdit->text().trimmed().toInt(&ok);
    if (!ok) {
        OrdersOrderNummerEdit->clear();
        return;
    }
    if (m_hoofd->findKey({nummer})) {
        ToonOrder();
        OrdersOrderNummerEdit->setText(QString::number(nummer));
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
    HoofdGegevensPanel->OrdersAfleverDatumEdit->setFocus();
    OrderStatLabel->setText(QStringLiteral("Invoer"));
}

const db::Dataset *TOnderhoudOrdersForm::ControleerHoofd(const orders::HoofdInvoer &invoer)
{
    if (db::Table *bedrijf = m_invoer->BedrijfsRecord()) {
        if (const auto weigering = bewerking::ProbeerSlot(*bedrijf)) {
            Informatie(*weigering);
            return nullptr;
        }
    }
    const db::Dataset *klant = nullptr;
    const orders::HoofdWeigering w = orders::ControleerHoofd(invoer, [&](int nummer) {
        klant = m_invoer->Klant(nummer);
        return klant != nullptr;
    });
    if (!w)
        return klant;
    QWidget *veld = HoofdGegevensPanel->VeldVoor(w.veld);
    Informatie(w.melding);
    veld->setFocus();
    if (auto *e = qobject_cast<QLineEdit *>(veld))
        e->selectAll();
    return nullptr;
}

void TOnderhoudOrdersForm::HoofdNaarRegelsSpeedButtonClick()
{
    if (!InModus())
        return;
    const orders::HoofdInvoer invoer = HoofdGegevensPanel->Getypt();
    const db::Dataset *klant = ControleerHoofd(invoer);
    if (!klant)
        return;
    // Only a new order's first header step offers its standard orders.
    const bool eersteStap = InvoegModus && !m_invoer->HoofdInCache();
    bool nieuwePrijzen = false;
    try {
        if (WijzigModus) {
            nieuwePrijzen = dlg::messageDlg(QStringLiteral("Artikelprijzen opnieuw ophalen ?"), dlg::MsgType::Confirmation,
                                            dlg::mbYes | dlg::mbNo) == dlg::mrYes;
            m_invoer->WerkRegelsBij(*klant, invoer.afleverDatum, nieuwePrijzen);
        }
        // Repeated after an error, a new order keeps its one header and number.
        m_invoer->SchrijfHoofdStap(invoer, *klant);
    } catch (const std::exception &e) {
        FoutMelding(exceptionMessage(e));
        return;
    }
    if (InvoegModus)
        OrdersOrderNummerEdit->setText(QString::number(m_invoer->GereserveerdOrderNummer()));
    ToonOrderStatus();
    RegelsPanel->setEnabled(true);
    HoofdGegevensPanel->setEnabled(false);
    OpslaanBitBtn->setEnabled(true);
    try {
        if (eersteStap && m_invoer->HeeftStandaardBestellingen()
            && dlg::messageDlg(QStringLiteral("Wilt U de Standaard-bestellingen voor deze klant ophalen ?"),
                               dlg::MsgType::Information, dlg::mbYes | dlg::mbNo) == dlg::mrYes)
            m_invoer->NeemStandaardBestellingenOver(RegelRijen->Bewerking());
    } catch (const std::exception &e) {
        FoutMelding(exceptionMessage(e));
    }
    RegelRijen->NaarEersteRegel();
    RegelRijen->FocusOpEersteRij();
    if (nieuwePrijzen)
        ToonOrder();
}

// ---- Change and delete ----

void TOnderhoudOrdersForm::WijzigenBitbtnClick()
{
    if (m_hoofd->isEmpty()) {
        Informatie(kGeenGegevens);
        return;
    }
    const orders::WijzigBesluit besluit = m_invoer->Wijzigbaar();
    if (besluit.soort == orders::WijzigBesluit::Geweigerd) {
        FoutMelding(besluit.tekst);
        return;
    }
    if (besluit.soort == orders::WijzigBesluit::Vragen
        && dlg::messageDlg(besluit.tekst, dlg::MsgType::Information, dlg::mbOK | dlg::mbCancel) != dlg::mrOk)
        return;
    if (const auto weigering = m_invoer->Wijzig([this] { ZetKnoppen(); })) {
        Informatie(*weigering);
        return;
    }
    OrdersDebiteurNummerEditChange();
    HoofdGegevensPanel->OrdersOrderDatumEdit->setFocus();
}

void TOnderhoudOrdersForm::VerwijderenBitBtnClick()
{
    if (m_hoofd->isEmpty()) {
        Informatie(kGeenGegevens);
        return;
    }
    if (m_hoofd->fieldByName(QStringLiteral("UitKassa")).asBoolean())
        Informatie(QStringLiteral("Let op! \rDeze order is geimporteerd van de kassa.\rVoor een goede werking van de "
                                  "kassakoppeling is het niet verstandig deze order te verwijderen!"));
    if (dlg::messageDlg(QStringLiteral("Wilt u deze Order verwijderen?"), dlg::MsgType::Information,
                        dlg::mbYes | dlg::mbNo) != dlg::mrYes)
        return;
    try {
        if (const auto weigering = m_invoer->Verwijder([](const QString &fout) { FoutMelding(fout); })) {
            Informatie(*weigering);
            return;
        }
    } catch (const std::exception &e) {
        // The order was not deleted: it is shown again.
        FoutMelding(exceptionMessage(e));
        ToonOrder();
        return;
    }
    m_hoofd->last();
    ToonOrder();
}

// ---- Save, cancel, close ----

void TOnderhoudOrdersForm::OpslaanBitBtnClick()
{
    if (!OpslaanBitBtn->isEnabled() || !InModus())
        return;
    const int nummer = m_hoofd->fieldByName(QStringLiteral("OrderNummer")).asInteger();
    const QDate lever = m_hoofd->fieldByName(QStringLiteral("AfleverDatum")).asDate();
    const bool kontant = orders::IsJa(Veld(*m_hoofd, "KontantKeuze"));
    QString fout;
    QStringList meldingen;  // sortings that could not be split, told afterwards
    {
        const dlg::WaitCursor wacht;
        try {
            m_invoer->PasToe(RegelRijen->Bewerking(), meldingen);
        } catch (const std::exception &e) {
            fout = exceptionMessage(e);
        }
    }
    for (const QString &melding : std::as_const(meldingen))
        Informatie(melding);
    // A failed write leaves the order in the caches and the window entering
    // it: saving again or cancelling are the ways out, so nothing of it is
    // ever stored with another order.
    if (!fout.isEmpty()) {
        FoutMelding(fout);
        ToonOrder();
        return;
    }
    NaarBladerModus();
    if (kontant)
        DrukKontanteFaktuurAf(nummer, lever);
    // Read anew: the invoicing run may have moved the order on.
    m_hoofd->refresh();
    m_hoofd->findKey({nummer});
    ToonOrder();
}

void TOnderhoudOrdersForm::DrukKontanteFaktuurAf(int nummer, const QDate &lever)
{
    Informatie(QStringLiteral("Deze klant moet een kontante factuur hebben. Druk op OK om de factuur nu af te drukken."));
    // The run reads through cursors of its own: this window's tables stay as they are.
    try {
        orders::Fakturering().DrukKontanteFaktuurAf(nummer, lever, QDate::currentDate());
    } catch (const std::exception &e) {
        FoutMelding(exceptionMessage(e));
    }
}

void TOnderhoudOrdersForm::AnnulerenBitBtnClick()
{
    if (!InModus())
        return;
    try {
        m_invoer->Annuleer([this] { NaarBladerModus(); });
    } catch (const std::exception &e) {
        FoutMelding(exceptionMessage(e));
    }
    m_hoofd->refresh();
    m_regels->refresh();
    if (!m_hoofd->isEmpty() && m_hoofd->eof())
        m_hoofd->last();
    ToonOrder();
    OrdersOrderNummerEdit->setFocus();
    OrdersOrderNummerEdit->selectAll();
}

void TOnderhoudOrdersForm::AfsluitenBitBtnClick() { close(); }

bool TOnderhoudOrdersForm::formCloseQuery()
{
    if (const auto weigering = Bewerking().SluitWeigering()) {
        BerichtVenster(QStringLiteral("Afsluiten"), *weigering, dlg::MB_ICONINFORMATION);
        return false;
    }
    return true;
}

void TOnderhoudOrdersForm::formClose()
{
    m_hoofd->setFiltered(false);
    m_regels->setFiltered(false);
    for (db::Table *t : {m_regels, m_hoofd})
        if (t->active())
            t->close();
}

// ---- Keys ----

bool TOnderhoudOrdersForm::formKeyDown(QKeyEvent *event)
{
    const bool invoer = InModus();
    QWidget *focus = focusWidget();
    switch (event->key()) {
    case Qt::Key_Escape:
        if (invoer) {
            AnnulerenBitBtnClick();
            return true;
        }
        return false;
    case Qt::Key_F2:
        if (!invoer) {
            ZoekenBitBtnClick();
            return true;
        }
        if (focus == HoofdGegevensPanel->OrdersDebiteurNummerEdit) {
            DebiteurZoekenSpeedButtonClick();
            return true;
        }
        if (focus == HoofdGegevensPanel->HoofdNaarRegelsSpeedButton) {
            HoofdNaarRegelsSpeedButtonClick();
            return true;
        }
        return false;
    case Qt::Key_Insert:
        if (!invoer) {
            NieuwBitBtnClick();
            return true;
        }
        if (focus == HoofdGegevensPanel->OrdersDebiteurNummerEdit) {
            DebiteurAanmakenSpeedButtonClick();
            return true;
        }
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (invoer || RegelsPanel->isAncestorOf(focus) || qobject_cast<QComboBox *>(focus))
            return false;
        if (event->key() == Qt::Key_Up)
            m_hoofd->next();
        else
            m_hoofd->prior();
        ToonOrder();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (qobject_cast<QAbstractButton *>(focus))
            return false;
        focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
        return true;
    default:
        return false;
    }
}

bool TOnderhoudOrdersForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == HoofdGegevensPanel->OrdersDebiteurNummerEdit
        && InModus()) {
        DebiteurZoekenSpeedButtonClick();
        return true;
    }
    return Venster::eventFilter(watched, event);
}
