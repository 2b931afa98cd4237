#include "orders/onderhoudorders.h"

#include "catalogue/klanten/klanten.h"
#include "catalogue/klanten/zoekenklant.h"
#include "core/algemeen/recordingebruik.h"
#include "core/algemeen/routines.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/fouttekst.h"
#include "core/start/hoofddatamodule.h"
#include "orders/faktureringsdienst.h"
#include "orders/orderinvoer.h"
#include "orders/orderregelrijen.h"
#include "orders/orderregels.h"
#include "orders/zoekenorders.h"
#include "platform/controls/dateedit.h"
#include "platform/controls/dbcontrols.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"
#include "platform/format/format.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kGeenGegevens = QStringLiteral("Er zijn geen gegevens ingevoerd");
const QString kHeaderFilter = QStringLiteral("Status < 4");
const QString kRegelFilter = QStringLiteral("Type = 'N' OR Type = 'S' OR Type = 'T'");

QPushButton *knop(const char *naam, const QString &tekst, const QString &hint)
{
    auto *b = controls::named<QPushButton>(naam, tekst);
    b->setAutoDefault(false);
    b->setToolTip(hint);
    return b;
}

QToolButton *snelKnop(const char *naam, const QString &tekst, const QString &hint)
{
    auto *b = controls::named<QToolButton>(naam);
    b->setText(tekst);
    b->setToolTip(hint);
    return b;
}

void Informatie(const QString &tekst) { dlg::messageDlg(tekst, dlg::MsgType::Information, dlg::mbOK); }

QString Veld(const db::Dataset &t, const char *naam) { return t.fieldByName(QString::fromLatin1(naam)).asString(); }

} // namespace

TOnderhoudOrdersForm::TOnderhoudOrdersForm(QWidget *owner) : Venster(owner, Qt::Dialog)
{
    setWindowTitle(QStringLiteral("Invoeren orders"));
    setKeyPreview(true);
    m_hoofd = HoofdDataModule->OrderHoofdgegevensTabel;
    m_regels = HoofdDataModule->OrderRegelgegevensTabel;
    m_invoer = std::make_unique<orders::OrderInvoer>(*HoofdDataModule->ZarnDatabase, *HoofdDataModule->ZarnBedrijfDatabase,
                                                      HuidigBedrijfsNummer, *m_hoofd, *m_regels);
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
    m_hoofd->setFilter(kHeaderFilter);
    m_hoofd->setFiltered(true);
    m_regels->setIndexFieldNames(QStringLiteral("OrderNummer;RegelNummer;ArtikelKode"));
    m_regels->setFilter(kRegelFilter);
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
    HoofdGegevensPanel = controls::named<QFrame>("HoofdGegevensPanel");
    HoofdGegevensPanel->setFrameShape(QFrame::StyledPanel);
    OrdersOrderNummerEdit = controls::named<QLineEdit>("OrdersOrderNummerEdit");
    OrdersOrderNummerEdit->setMaxLength(10);
    OrdersOrderDatumEdit = controls::named<controls::DateEdit>("OrdersOrderDatumEdit");
    OrdersAfleverDatumEdit = controls::named<controls::DateEdit>("OrdersAfleverDatumEdit");
    Daglabel1 = controls::named<QLabel>("Daglabel1");
    Daglabel2 = controls::named<QLabel>("Daglabel2");
    ProduktieNummerEdit = controls::named<QLineEdit>("ProduktieNummerEdit");
    ProduktieNummerEdit->setMaxLength(1);
    OrdersDebiteurNummerEdit = controls::named<QLineEdit>("OrdersDebiteurNummerEdit");
    OrdersDebiteurNummerEdit->setToolTip(QStringLiteral("Dubbelklik om te zoeken"));
    DebiteurZoekenSpeedButton = snelKnop("DebiteurZoekenSpeedButton", QStringLiteral("..."), QStringLiteral("Een debiteur zoeken"));
    DebiteurAanmakenSpeedButton =
        snelKnop("DebiteurAanmakenSpeedButton", QStringLiteral("+"), QStringLiteral("Een nieuwe debiteur aanmaken"));
    OrdersVervoerComboBox = controls::named<QComboBox>("OrdersVervoerComboBox");
    OrdersVervoerComboBox->setEditable(true);
    OrdersVervoerComboBox->addItems({QStringLiteral("Afhalen"), QStringLiteral("Brengen")});
    OrdersVervoerComboBox->setInsertPolicy(QComboBox::NoInsert);
    OrdersVervoerComboBox->setCompleter(nullptr);
    OrdersTijdEdit = controls::named<QLineEdit>("OrdersTijdEdit");
    OrdersTijdEdit->setMaxLength(5);
    OrdersLocatieEdit = controls::named<QLineEdit>("OrdersLocatieEdit");
    OrdersLocatieEdit->setMaxLength(32);
    HoofdNaarRegelsSpeedButton = snelKnop("HoofdNaarRegelsSpeedButton", QStringLiteral(">>"), QStringLiteral("Orderregels toevoegen"));
    DebiteurenNaamEdit = controls::named<QLineEdit>("DebiteurenNaamEdit");
    DebiteurenNaamEdit->setToolTip(QStringLiteral("De naam van de Debiteur"));
    DebiteurenNaam2Edit = controls::named<QLineEdit>("DebiteurenNaam2Edit");
    DebiteurenAdresEdit = controls::named<QLineEdit>("DebiteurenAdresEdit");
    DebiteurenAdresEdit->setToolTip(QStringLiteral("Het adres van de Debiteur"));
    DebiteurenPostcodeEdit = controls::named<QLineEdit>("DebiteurenPostcodeEdit");
    DebiteurenWoonplaatsEdit = controls::named<QLineEdit>("DebiteurenWoonplaatsEdit");
    DebiteurenNaamEdit->setMaxLength(30);
    DebiteurenNaam2Edit->setMaxLength(30);
    DebiteurenAdresEdit->setMaxLength(40);
    DebiteurenPostcodeEdit->setMaxLength(7);
    DebiteurenWoonplaatsEdit->setMaxLength(30);
    OrderStatLabel = controls::named<QLabel>("OrderStatLabel");

    RegelsPanel = controls::named<QFrame>("RegelsPanel");
    TotaalLabel = controls::named<QLabel>("TotaalLabel", QStringLiteral("0"));
    RegelNummerLabel = controls::named<QLabel>("RegelNummerLabel");
    TOrderRegelRijen::Koppeling koppeling;
    koppeling.invoer = [this] { return InvoegModus || WijzigModus; };
    koppeling.kop = &m_invoer->RegelKop();
    koppeling.totaal = TotaalLabel;
    koppeling.regelNummer = RegelNummerLabel;
    RegelRijen = new TOrderRegelRijen(*HoofdDataModule->ZarnDatabase, *m_regels, std::move(koppeling));

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    auto *balk = new QHBoxLayout;
    balk->addWidget(ZoekenBitBtn);
    balk->addWidget(OrdersDBNavigator);
    for (QPushButton *b : {NieuwBitBtn, WijzigenBitbtn, VerwijderenBitBtn, OpslaanBitBtn, AnnulerenBitBtn, AfsluitenBitBtn})
        balk->addWidget(b);
    balk->addStretch();
    lay->addLayout(balk);

    auto *zoekLay = new QHBoxLayout(ZoekPanel);
    zoekLay->setContentsMargins(0, 0, 0, 0);
    zoekLay->addWidget(new QLabel(QStringLiteral("Ordernummer")));
    zoekLay->addWidget(OrdersOrderNummerEdit);
    OrdersOrderNummerEdit->setFixedWidth(90);
    zoekLay->addStretch();
    zoekLay->addWidget(new QLabel(QStringLiteral("Status")));
    zoekLay->addWidget(OrderStatLabel);
    OrderStatLabel->setMinimumWidth(150);
    lay->addWidget(ZoekPanel);

    // Three columns, so that the header takes the height of the five address
    // lines and twelve line rows fit below it on a small screen: dates,
    // batch and customer; transport, time and location; the address.
    auto *g = new QGridLayout(HoofdGegevensPanel);
    g->setContentsMargins(6, 4, 6, 4);
    g->setVerticalSpacing(3);
    auto rij = [&](int r, int k, const QString &tekst, QWidget *w, QWidget *naast = nullptr) {
        g->addWidget(new QLabel(tekst), r, k);
        if (naast) {
            auto *h = new QHBoxLayout;
            h->addWidget(w);
            h->addWidget(naast);
            g->addLayout(h, r, k + 1);
        } else {
            g->addWidget(w, r, k + 1);
        }
    };
    OrdersOrderDatumEdit->setFixedWidth(110);
    OrdersAfleverDatumEdit->setFixedWidth(110);
    Daglabel1->setMinimumWidth(70);
    Daglabel2->setMinimumWidth(70);
    rij(0, 0, QStringLiteral("Orderdatum"), OrdersOrderDatumEdit, Daglabel1);
    rij(1, 0, QStringLiteral("Leverdatum"), OrdersAfleverDatumEdit, Daglabel2);
    ProduktieNummerEdit->setFixedWidth(30);
    rij(2, 0, QStringLiteral("Batch"), ProduktieNummerEdit);
    auto *klant = new QHBoxLayout;
    OrdersDebiteurNummerEdit->setFixedWidth(80);
    klant->addWidget(OrdersDebiteurNummerEdit);
    klant->addWidget(DebiteurZoekenSpeedButton);
    klant->addWidget(DebiteurAanmakenSpeedButton);
    klant->addStretch();
    g->addWidget(new QLabel(QStringLiteral("Klant")), 3, 0);
    g->addLayout(klant, 3, 1);
    rij(0, 2, QStringLiteral("A/B"), OrdersVervoerComboBox);
    OrdersVervoerComboBox->setFixedWidth(100);
    OrdersTijdEdit->setFixedWidth(60);
    rij(1, 2, QStringLiteral("Tijd"), OrdersTijdEdit);
    auto *locatie = new QHBoxLayout;
    OrdersLocatieEdit->setFixedWidth(90);
    locatie->addWidget(OrdersLocatieEdit);
    locatie->addWidget(HoofdNaarRegelsSpeedButton);
    g->addWidget(new QLabel(QStringLiteral("Locatie")), 2, 2);
    g->addLayout(locatie, 2, 3);
    int r = 0;
    for (QLineEdit *e : {DebiteurenNaamEdit, DebiteurenNaam2Edit, DebiteurenAdresEdit, DebiteurenPostcodeEdit,
                         DebiteurenWoonplaatsEdit})
        g->addWidget(e, r++, 4);
    DebiteurenNaamEdit->setMinimumWidth(220);
    g->setColumnStretch(4, 1);
    lay->addWidget(HoofdGegevensPanel);

    auto *regelLay = new QVBoxLayout(RegelsPanel);
    regelLay->setContentsMargins(0, 0, 0, 0);
    regelLay->addWidget(RegelRijen);
    lay->addWidget(RegelsPanel, 1);

    auto *status = controls::named<QFrame>("OrderStatusBar");
    auto *statusLay = new QHBoxLayout(status);
    statusLay->setContentsMargins(2, 2, 2, 2);
    statusLay->addWidget(new QLabel(QStringLiteral("Totaalbedrag van de order( evt. korting)")));
    statusLay->addWidget(TotaalLabel);
    statusLay->addStretch();
    statusLay->addWidget(new QLabel(QStringLiteral("Regelnummer")));
    statusLay->addWidget(RegelNummerLabel);
    lay->addWidget(status);

    setTabOrder(OrdersOrderDatumEdit, OrdersAfleverDatumEdit);
    setTabOrder(OrdersAfleverDatumEdit, ProduktieNummerEdit);
    setTabOrder(ProduktieNummerEdit, OrdersDebiteurNummerEdit);
    setTabOrder(OrdersDebiteurNummerEdit, OrdersVervoerComboBox);
    setTabOrder(OrdersVervoerComboBox, OrdersTijdEdit);
    setTabOrder(OrdersTijdEdit, OrdersLocatieEdit);
    setTabOrder(OrdersLocatieEdit, HoofdNaarRegelsSpeedButton);
    setTabOrder(HoofdNaarRegelsSpeedButton, DebiteurenNaamEdit);
    // The size its layout asks for, fixed.
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connect(ZoekenBitBtn, &QPushButton::clicked, this, &TOnderhoudOrdersForm::ZoekenBitBtnClick);
    connect(NieuwBitBtn, &QPushButton::clicked, this, &TOnderhoudOrdersForm::NieuwBitBtnClick);
    connect(WijzigenBitbtn, &QPushButton::clicked, this, &TOnderhoudOrdersForm::WijzigenBitbtnClick);
    connect(VerwijderenBitBtn, &QPushButton::clicked, this, &TOnderhoudOrdersForm::VerwijderenBitBtnClick);
    connect(OpslaanBitBtn, &QPushButton::clicked, this, &TOnderhoudOrdersForm::OpslaanBitBtnClick);
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &TOnderhoudOrdersForm::AnnulerenBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TOnderhoudOrdersForm::AfsluitenBitBtnClick);
    connect(HoofdNaarRegelsSpeedButton, &QToolButton::clicked, this, &TOnderhoudOrdersForm::HoofdNaarRegelsSpeedButtonClick);
    connect(DebiteurZoekenSpeedButton, &QToolButton::clicked, this, &TOnderhoudOrdersForm::DebiteurZoekenSpeedButtonClick);
    connect(DebiteurAanmakenSpeedButton, &QToolButton::clicked, this, &TOnderhoudOrdersForm::DebiteurAanmakenSpeedButtonClick);
    connect(OrdersDBNavigator, &controls::DBNavigator::clicked, this, [this] { ToonOrder(); });
    connect(OrdersOrderNummerEdit, &QLineEdit::textEdited, this, [this] { ZoekEditChange(); });
    connect(OrdersDebiteurNummerEdit, &QLineEdit::textChanged, this, [this] { OrdersDebiteurNummerEditChange(); });
    connect(OrdersOrderDatumEdit, &QLineEdit::textChanged, this, [this] { Daglabels(); });
    connect(OrdersAfleverDatumEdit, &QLineEdit::textChanged, this, [this] { Daglabels(); });
    connect(OrdersLocatieEdit, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper()) {
            const int pos = OrdersLocatieEdit->cursorPosition();
            OrdersLocatieEdit->setText(t.toUpper());
            OrdersLocatieEdit->setCursorPosition(pos);
        }
    });
    connect(OrdersVervoerComboBox, &QComboBox::editTextChanged, this, [this](const QString &t) {
        if (t.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0)
            OrdersVervoerComboBox->setEditText(QStringLiteral("Afhalen"));
        else if (t.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0)
            OrdersVervoerComboBox->setEditText(QStringLiteral("Brengen"));
    });
    // The fields need no event filter of their own: the window sees every
    // event of the application already (controls::Form), and a second
    // filter would hand it each focus change twice.
}

// ---- Showing ----

void TOnderhoudOrdersForm::RefreshHoofdDataOnScreen()
{
    DebiteurVeldenInschakelen(false);
    const QSignalBlocker blok(OrdersDebiteurNummerEdit);
    const db::Dataset &h = *m_hoofd;
    OrdersOrderNummerEdit->setText(Veld(h, "OrderNummer"));
    if (!m_hoofd->isEmpty()) {
        OrdersOrderDatumEdit->setDate(h.fieldByName(QStringLiteral("OrderDatum")).asDate());
        OrdersAfleverDatumEdit->setDate(h.fieldByName(QStringLiteral("AfleverDatum")).asDate());
    }
    ProduktieNummerEdit->setText(Veld(h, "ProduktieNummer"));
    OrdersDebiteurNummerEdit->setText(Veld(h, "DebiteurNummer"));
    DebiteurenNaamEdit->setText(Veld(h, "ZarnDebiteurNaam"));
    DebiteurenNaam2Edit->setText(Veld(h, "ZarnDebiteurNaam2"));
    DebiteurenAdresEdit->setText(Veld(h, "ZarnDebiteurAdres"));
    DebiteurenPostcodeEdit->setText(Veld(h, "ZarnDebiteurPostcode"));
    DebiteurenWoonplaatsEdit->setText(Veld(h, "ZarnDebiteurWoonplaats"));
    const QString ab = Veld(h, "AfhalenOfBrengenKeuze");
    OrdersVervoerComboBox->setEditText(ab == orders::Afhalen   ? QStringLiteral("Afhalen")
                                       : ab == orders::Brengen ? QStringLiteral("Brengen")
                                                               : QString());
    OrdersTijdEdit->setText(Veld(h, "Tijd"));
    OrdersLocatieEdit->setText(Veld(h, "KassaLocatie"));
    ToonOrderStatus();
}

void TOnderhoudOrdersForm::ToonOrderStatus()
{
    OrderStatLabel->setText(m_hoofd->isEmpty() ? QString()
                                               : orders::StatusTekst(m_hoofd->fieldByName(QStringLiteral("Status")).asInteger()));
}

void TOnderhoudOrdersForm::ClearDataOnScreen()
{
    const QSignalBlocker blok(OrdersDebiteurNummerEdit);
    for (QLineEdit *e : {OrdersOrderNummerEdit, ProduktieNummerEdit, OrdersDebiteurNummerEdit, OrdersTijdEdit,
                         OrdersLocatieEdit, DebiteurenNaamEdit, DebiteurenNaam2Edit, DebiteurenAdresEdit,
                         DebiteurenPostcodeEdit, DebiteurenWoonplaatsEdit})
        e->clear();
    OrdersVervoerComboBox->setEditText(QString());
    OrderStatLabel->clear();
    TotaalLabel->setText(QStringLiteral("0"));
    RegelRijen->LeegRijen();
}

void TOnderhoudOrdersForm::Daglabels()
{
    const QDate d1 = OrdersOrderDatumEdit->date();
    const QDate d2 = OrdersAfleverDatumEdit->date();
    if (!d1.isValid() || !d2.isValid()) {
        Daglabel1->clear();
        Daglabel2->clear();
        return;
    }
    Daglabel1->setText(fmt::dayName(d1));
    Daglabel2->setText(fmt::dayName(d2));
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
    Daglabels();
}

void TOnderhoudOrdersForm::DebiteurVeldenInschakelen(bool aan)
{
    for (QLineEdit *e : {DebiteurenNaamEdit, DebiteurenNaam2Edit, DebiteurenAdresEdit, DebiteurenPostcodeEdit,
                         DebiteurenWoonplaatsEdit}) {
        e->setReadOnly(!aan);
        e->setFrame(aan);
        e->setFocusPolicy(aan ? Qt::StrongFocus : Qt::NoFocus);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, aan ? QColor(Qt::white) : p.color(QPalette::Midlight));
        e->setPalette(p);
    }
}

void TOnderhoudOrdersForm::ZetKnoppen()
{
    const bool bladeren = !InvoegModus && !WijzigModus;
    for (QWidget *w : {static_cast<QWidget *>(ZoekenBitBtn), static_cast<QWidget *>(NieuwBitBtn),
                       static_cast<QWidget *>(WijzigenBitbtn), static_cast<QWidget *>(VerwijderenBitBtn),
                       static_cast<QWidget *>(AfsluitenBitBtn), static_cast<QWidget *>(OrdersDBNavigator)})
        w->setEnabled(bladeren);
    AnnulerenBitBtn->setEnabled(!bladeren);
    OrdersOrderNummerEdit->setEnabled(bladeren);
}

void TOnderhoudOrdersForm::NaarBladerModus()
{
    InvoegModus = WijzigModus = false;
    m_invoer->Beeindig();
    ZetKnoppen();
    OpslaanBitBtn->setEnabled(false);
    HoofdGegevensPanel->setEnabled(false);
    RegelsPanel->setEnabled(false);
    OrdersOrderNummerEdit->setFocus();
    OrdersOrderNummerEdit->selectAll();
}

// ---- Customer ----

void TOnderhoudOrdersForm::OrdersDebiteurNummerEditChange()
{
    if (!InvoegModus && !WijzigModus)
        return;
    const QString tekst = OrdersDebiteurNummerEdit->text().trimmed();
    auto leeg = [this] {
        for (QLineEdit *e : {DebiteurenNaamEdit, DebiteurenNaam2Edit, DebiteurenAdresEdit, DebiteurenPostcodeEdit,
                             DebiteurenWoonplaatsEdit})
            e->clear();
        DebiteurVeldenInschakelen(false);
    };
    if (tekst.isEmpty()) {
        leeg();
        return;
    }
    bool ok = false;
    const int nummer = tekst.toInt(&ok);
    if (!ok) {
        Informatie(QStringLiteral("Het klantnummer is ongeldig!"));
        leeg();
        return;
    }
    const db::Dataset *klant = m_invoer->Klant(nummer);
    if (!klant) {
        leeg();
        return;
    }
    const db::Dataset &k = *klant;
    DebiteurenNaamEdit->setText(Veld(k, "AfleverNaam"));
    DebiteurenNaam2Edit->setText(Veld(k, "AfleverNaam2"));
    DebiteurenAdresEdit->setText(Veld(k, "AfleverStraatnaam") + u' ' + Veld(k, "AfleverHuisnummer"));
    DebiteurenPostcodeEdit->setText(Veld(k, "AfleverPostcode"));
    DebiteurenWoonplaatsEdit->setText(Veld(k, "AfleverWoonplaats"));
    DebiteurVeldenInschakelen(orders::IsJa(Veld(k, "PassantKeuze")));
}

void TOnderhoudOrdersForm::DebiteurZoekenSpeedButtonClick()
{
    const int nummer = KiesKlant(this);
    if (nummer != 0)
        OrdersDebiteurNummerEdit->setText(QString::number(nummer));
}

void TOnderhoudOrdersForm::DebiteurAanmakenSpeedButtonClick()
{
    DebiteurVeldenInschakelen(true);
    // 0: the new customer was cancelled.
    const int nummer = NieuweKlant(this);
    if (nummer != 0)
        OrdersDebiteurNummerEdit->setText(QString::number(nummer));
    OrdersDebiteurNummerEdit->setFocus();
    OrdersDebiteurNummerEditChange();
}

// ---- Moving ----

void TOnderhoudOrdersForm::ZoekEditChange()
{
    if (InvoegModus || WijzigModus)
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
    HoofdGegevensPanel->setEnabled(true);
    InvoegModus = true;
    ZetKnoppen();
    OpslaanBitBtn->setEnabled(false);
    ClearDataOnScreen();
    ProduktieNummerEdit->setText(QStringLiteral("1"));
    OrdersOrderDatumEdit->setDate(QDate::currentDate());
    OrdersAfleverDatumEdit->setDate(QDate::currentDate());
    // A preview only: the header step reads the counter anew.
    if (const int voorbeeld = m_invoer->VoorbeeldNummer())
        OrdersOrderNummerEdit->setText(QString::number(voorbeeld));
    OrdersOrderNummerEdit->setEnabled(false);
    OrdersAfleverDatumEdit->setFocus();
    Daglabels();
    OrderStatLabel->setText(QStringLiteral("Invoer"));
}

orders::HoofdInvoer TOnderhoudOrdersForm::GetypteKop() const
{
    orders::HoofdInvoer h;
    h.orderDatum = OrdersOrderDatumEdit->date();
    h.afleverDatum = OrdersAfleverDatumEdit->date();
    h.produktieNummer = ProduktieNummerEdit->text();
    h.debiteurNummer = OrdersDebiteurNummerEdit->text();
    h.vervoer = OrdersVervoerComboBox->currentText();
    h.tijd = OrdersTijdEdit->text();
    h.locatie = OrdersLocatieEdit->text();
    h.naam = DebiteurenNaamEdit->text();
    h.naam2 = DebiteurenNaam2Edit->text();
    h.adres = DebiteurenAdresEdit->text();
    h.postcode = DebiteurenPostcodeEdit->text();
    h.woonplaats = DebiteurenWoonplaatsEdit->text();
    return h;
}

const db::Dataset *TOnderhoudOrdersForm::ControleerHoofd(const orders::HoofdInvoer &invoer)
{
    if (db::Table *bedrijf = m_invoer->BedrijfsRecord(); bedrijf && RecordInGebruik(*bedrijf))
        return nullptr;
    const db::Dataset *klant = nullptr;
    const orders::HoofdWeigering w = orders::ControleerHoofd(invoer, [&](int nummer) {
        klant = m_invoer->Klant(nummer);
        return klant != nullptr;
    });
    if (!w)
        return klant;
    using W = orders::HoofdWeigering;
    QWidget *veld = w.veld == W::Klant         ? static_cast<QWidget *>(OrdersDebiteurNummerEdit)
                    : w.veld == W::OrderDatum  ? static_cast<QWidget *>(OrdersOrderDatumEdit)
                    : w.veld == W::AfleverDatum ? static_cast<QWidget *>(OrdersAfleverDatumEdit)
                                                : static_cast<QWidget *>(OrdersVervoerComboBox);
    Informatie(w.melding);
    veld->setFocus();
    if (auto *e = qobject_cast<QLineEdit *>(veld))
        e->selectAll();
    return nullptr;
}

void TOnderhoudOrdersForm::HoofdNaarRegelsSpeedButtonClick()
{
    if (!InvoegModus && !WijzigModus)
        return;
    const orders::HoofdInvoer invoer = GetypteKop();
    const db::Dataset *klant = ControleerHoofd(invoer);
    if (!klant)
        return;
    // Only a new order's first header step offers its standard orders.
    const bool eersteStap = InvoegModus && !m_invoer->HoofdInCache();
    bool nieuwePrijzen = false;
    if (WijzigModus) {
        nieuwePrijzen = dlg::messageDlg(QStringLiteral("Artikelprijzen opnieuw ophalen ?"), dlg::MsgType::Confirmation,
                                        dlg::mbYes | dlg::mbNo) == dlg::mrYes;
        try {
            m_invoer->WerkRegelsBij(*klant, invoer.afleverDatum, nieuwePrijzen);
        } catch (const std::exception &e) {
            FoutMelding(exceptionMessage(e));
            return;
        }
    }
    try {
        // Repeated after an error, a new order keeps its one header and number.
        m_invoer->SchrijfHoofdStap(InvoegModus, invoer, *klant);
    } catch (const std::exception &e) {
        FoutMelding(exceptionMessage(e));
        return;
    }
    if (InvoegModus)
        OrdersOrderNummerEdit->setText(QString::number(m_invoer->GereserveerdOrderNummer));
    ToonOrderStatus();
    RegelsPanel->setEnabled(true);
    HoofdGegevensPanel->setEnabled(false);
    OpslaanBitBtn->setEnabled(true);
    if (eersteStap) {
        try {
            if (m_invoer->HeeftStandaardBestellingen()
                && dlg::messageDlg(QStringLiteral("Wilt U de Standaard-bestellingen voor deze klant ophalen ?"),
                                   dlg::MsgType::Information, dlg::mbYes | dlg::mbNo) == dlg::mrYes)
                m_invoer->NeemStandaardBestellingenOver(RegelRijen->Bewerking());
        } catch (const std::exception &e) {
            FoutMelding(exceptionMessage(e));
        }
    }
    RegelRijen->NaarEersteRegel();
    RegelRijen->FocusOpEersteRij();
    if (nieuwePrijzen)
        ToonOrder();
}

// ---- Change and delete ----

bool TOnderhoudOrdersForm::NeemOrderSlot()
{
    if (RecordInGebruik(*m_hoofd))
        return false;
    try {
        m_hoofd->lockCurrentRecord();
    } catch (const db::DbError &e) {
        if (e.kind() != db::ErrorKind::RecordLocked)
            throw;
        RecordInGebruik(*m_hoofd);  // shows who holds it
        return false;
    }
    m_slot = true;
    return true;
}

void TOnderhoudOrdersForm::GeefSlotVrij()
{
    // The lock goes with the cache: commitUpdates or cancelUpdates ends it.
    m_slot = false;
}

void TOnderhoudOrdersForm::WijzigenBitbtnClick()
{
    if (m_hoofd->isEmpty()) {
        Informatie(kGeenGegevens);
        return;
    }
    const orders::WijzigBesluit besluit = m_invoer->Wijzigbaar();
    if (besluit.soort != orders::WijzigBesluit::Direct) {
        if (besluit.soort == orders::WijzigBesluit::Geweigerd) {
            FoutMelding(besluit.tekst);
            return;
        }
        if (besluit.soort == orders::WijzigBesluit::Vragen
            && dlg::messageDlg(besluit.tekst, dlg::MsgType::Information, dlg::mbOK | dlg::mbCancel) != dlg::mrOk)
            return;
        if (!NeemOrderSlot())
            return;
        m_invoer->TerugNaarIngevoerd();
    } else if (!NeemOrderSlot()) {
        return;
    }
    HoofdGegevensPanel->setEnabled(true);
    WijzigModus = true;
    ZetKnoppen();
    OpslaanBitBtn->setEnabled(false);
    OrdersDebiteurNummerEditChange();
    OrdersOrderDatumEdit->setFocus();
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
    if (!NeemOrderSlot())
        return;
    try {
        m_invoer->Verwijder([](const QString &fout) { FoutMelding(fout); });
    } catch (const std::exception &e) {
        GeefSlotVrij();
        FoutMelding(exceptionMessage(e));
        ToonOrder();
        return;
    }
    try {
        m_invoer->SlaVerwijderingOp();
    } catch (const std::exception &e) {
        FoutMelding(exceptionMessage(e));
    }
    GeefSlotVrij();
    m_hoofd->last();
    ToonOrder();
}

// ---- Save, cancel, close ----

void TOnderhoudOrdersForm::OpslaanBitBtnClick()
{
    if (!OpslaanBitBtn->isEnabled() || (!InvoegModus && !WijzigModus))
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
    GeefSlotVrij();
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
    if (!InvoegModus && !WijzigModus)
        return;
    try {
        m_invoer->Annuleer(InvoegModus);
    } catch (const std::exception &e) {
        FoutMelding(exceptionMessage(e));
    }
    GeefSlotVrij();
    NaarBladerModus();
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
    if (InvoegModus || WijzigModus) {
        BerichtVenster(QStringLiteral("Afsluiten"), QStringLiteral("U heeft deze order nog niet opgeslagen"),
                       dlg::MB_ICONINFORMATION);
        return false;
    }
    return true;
}

void TOnderhoudOrdersForm::formClose()
{
    // The company record is not written back: a stale copy would lower the
    // counter another PC raised meanwhile.
    m_hoofd->setFiltered(false);
    m_regels->setFiltered(false);
    for (db::Table *t : {m_regels, m_hoofd})
        if (t->active())
            t->close();
}

// ---- Keys ----

bool TOnderhoudOrdersForm::formKeyDown(QKeyEvent *event)
{
    const bool invoer = InvoegModus || WijzigModus;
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
        if (focus == OrdersDebiteurNummerEdit) {
            DebiteurZoekenSpeedButtonClick();
            return true;
        }
        if (focus == HoofdNaarRegelsSpeedButton) {
            HoofdNaarRegelsSpeedButtonClick();
            return true;
        }
        return false;
    case Qt::Key_Insert:
        if (!invoer) {
            NieuwBitBtnClick();
            return true;
        }
        if (focus == OrdersDebiteurNummerEdit) {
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
    if (event->type() == QEvent::MouseButtonDblClick && watched == OrdersDebiteurNummerEdit
        && (InvoegModus || WijzigModus)) {
        DebiteurZoekenSpeedButtonClick();
        return true;
    }
    if (event->type() == QEvent::FocusIn && (watched == OrdersTijdEdit || watched == OrdersLocatieEdit)) {
        auto *e = static_cast<QLineEdit *>(watched);
        QMetaObject::invokeMethod(e, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::FocusOut && (InvoegModus || WijzigModus)) {
        if (watched == ProduktieNummerEdit) {
            const QString t = ProduktieNummerEdit->text().trimmed();
            bool ok = false;
            t.toInt(&ok);
            if (t.isEmpty()) {
                ProduktieNummerEdit->setText(QStringLiteral("1"));
            } else if (!ok) {
                FoutMelding(QStringLiteral("Ongeldige waarde voor het veld Produktienummer"));
                QMetaObject::invokeMethod(ProduktieNummerEdit, [this] { ProduktieNummerEdit->setFocus(); }, Qt::QueuedConnection);
            }
        } else if (watched == OrdersDebiteurNummerEdit && !DebiteurenNaamEdit->isReadOnly()
                   && static_cast<QFocusEvent *>(event)->reason() == Qt::TabFocusReason) {
            // As Tab enters a field: its text selected, so typing replaces it.
            QMetaObject::invokeMethod(
                DebiteurenNaamEdit, [this] { DebiteurenNaamEdit->setFocus(Qt::TabFocusReason); }, Qt::QueuedConnection);
        } else if (watched == DebiteurenWoonplaatsEdit && static_cast<QFocusEvent *>(event)->reason() == Qt::TabFocusReason) {
            QMetaObject::invokeMethod(
                OrdersVervoerComboBox, [this] { OrdersVervoerComboBox->setFocus(Qt::TabFocusReason); }, Qt::QueuedConnection);
        }
    }
    return Venster::eventFilter(watched, event);
}
