/*
 * Runs the order entry window over the header and line tables of HoofdDataModule, which it
 * filters, opens and closes again. While browsing, a move to another order ends in ToonOrder,
 * which fills the screen from the current records. Entry has two steps: NieuwBitBtnClick or
 * WijzigenBitbtnClick opens the header fields, then HoofdNaarRegelsSpeedButtonClick checks and
 * writes the header and unlocks the lines and saving. OpslaanBitBtnClick applies the entered order
 * through m_invoer, AnnulerenBitBtnClick drops it, and both return to browsing through
 * NaarBladerModus. InModus() tells the two states apart for buttons, keys and focus changes.
 */
#include "orders/onderhoudorders.h"

#include "catalogue/klanten/klanten.h"
#include "catalogue/klanten/zoekenklant.h"
#include "core/algemeen/routines.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/fouttekst.h"
#include "core/start/hoofddatamodule.h"
#include "orders/faktureringsdienst.h"
#include "orders/orderregelrijen.h"
#include "orders/zoekenorders.h"
#include "platform/controls/dateedit.h"
#include "platform/controls/dbcontrols.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"
#include "platform/format/format.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <type_traits>

namespace {

const QString kGeenGegevens = QStringLiteral("Er zijn geen gegevens ingevoerd");

void Informatie(const QString &tekst) { dlg::messageDlg(tekst, dlg::MsgType::Information, dlg::mbOK); }

QString Veld(const db::Dataset &t, const char *naam) { return t.fieldByName(QString::fromLatin1(naam)).asString(); }

template <class W>
W *maak(const char *naam, const QString &hint = {}, int lengte = 0)
{
    auto *w = controls::named<W>(naam);
    w->setToolTip(hint);
    // Decided at compile time, because setMaxLength exists on line edits and not on labels, frames
    // or buttons. A length of 0 leaves Qt's own limit in place.
    if constexpr (std::is_base_of_v<QLineEdit, W>)
        if (lengte > 0)
            w->setMaxLength(lengte);
    return w;
}

QPushButton *knop(const char *naam, const QString &tekst, const QString &hint)
{
    auto *b = maak<QPushButton>(naam, hint);
    b->setText(tekst);
    // In a dialog an auto-default button can be pressed by Enter from another field. Here Enter
    // moves the focus on (see formKeyDown), so that has to stay off.
    b->setAutoDefault(false);
    return b;
}

// A speed button takes no focus: its keys work on the field beside it.
QToolButton *snelKnop(const char *naam, const QString &tekst, const QString &hint, bool focus = false)
{
    auto *b = maak<QToolButton>(naam, hint);
    b->setText(tekst);
    // The >> button is made with focus = true: it closes the header's tab order, and F2 in
    // formKeyDown tests whether it has the focus.
    if (!focus)
        b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A field as wide as `tekens` digits (and its frame), as the kit sizes them.
QWidget *breed(QWidget *w, int tekens, bool vast = true)
{
    const QFontMetrics fm(w->font());
    // With digits 7 pixels wide and an average character of 6, a field of 8 digits becomes 8 * 7 +
    // 2 * 6 = 68 pixels wide.
    const int breedte = fm.horizontalAdvance(QString(tekens, QLatin1Char('0'))) + 2 * fm.averageCharWidth();
    w->setMinimumWidth(breedte);
    // Without `vast` the width is a minimum, so the layout may still stretch the widget, as it
    // does for the customer's name.
    if (vast)
        w->setMaximumWidth(breedte);
    return w;
}

} // namespace

// HoofdDataModule with its databases and tables must exist before this window is made. The steps
// below depend on their order: bouw() hands *m_regels and m_invoer's line header to the rows,
// ToonOrder() needs both the widgets and the open tables, and NaarBladerModus() selects the order
// number that ToonOrder() has just filled in.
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

// The unique_ptr in m_invoer can delete its OrderInvoer only where that type is complete, as it is
// here.
TOnderhoudOrdersForm::~TOnderhoudOrdersForm() = default;

// Puts the shared tables in the state the rest of the window counts on. The index on OrderNummer
// is what lets findKey({nummer}) look up an order by its number alone. Orders with status 4 or
// higher and lines of a type other than N, S or T stay out of view.
void TOnderhoudOrdersForm::OpenTabellen()
{
    m_hoofd->setIndexFieldNames(QStringLiteral("OrderNummer"));
    m_hoofd->setFilter(QStringLiteral("Status < 4"));
    m_hoofd->setFiltered(true);
    m_regels->setIndexFieldNames(QStringLiteral("OrderNummer;RegelNummer;ArtikelKode"));
    m_regels->setFilter(QStringLiteral("Type = 'N' OR Type = 'S' OR Type = 'T'"));
    m_regels->setFiltered(true);
    // A table that is already open is left open and just takes the new index and filter.
    for (db::Table *t : {m_hoofd, m_regels})
        if (!t->active())
            t->open();
    // The header is sorted by number, so the window starts at the highest order number within the
    // filter.
    m_hoofd->last();
}

// Works in a fixed sequence: first the widgets, then the layouts that give them their parents,
// then the tab order, and the signals last. Because nothing is connected until the end, filling
// the widgets here starts none of the handlers.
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
    ZoekPanel = maak<QFrame>("ZoekPanel");
    HoofdGegevensPanel = maak<QFrame>("HoofdGegevensPanel");
    HoofdGegevensPanel->setFrameShape(QFrame::StyledPanel);
    OrdersOrderNummerEdit = maak<QLineEdit>("OrdersOrderNummerEdit", {}, 10);
    OrdersOrderDatumEdit = maak<controls::DateEdit>("OrdersOrderDatumEdit");
    OrdersAfleverDatumEdit = maak<controls::DateEdit>("OrdersAfleverDatumEdit");
    Daglabel1 = maak<QLabel>("Daglabel1");
    Daglabel2 = maak<QLabel>("Daglabel2");
    ProduktieNummerEdit = maak<QLineEdit>("ProduktieNummerEdit", {}, 1);
    OrdersDebiteurNummerEdit = maak<QLineEdit>("OrdersDebiteurNummerEdit", QStringLiteral("Dubbelklik om te zoeken"));
    DebiteurZoekenSpeedButton =
        snelKnop("DebiteurZoekenSpeedButton", QStringLiteral("..."), QStringLiteral("Een debiteur zoeken"));
    DebiteurAanmakenSpeedButton =
        snelKnop("DebiteurAanmakenSpeedButton", QStringLiteral("+"), QStringLiteral("Een nieuwe debiteur aanmaken"));
    OrdersVervoerComboBox = maak<QComboBox>("OrdersVervoerComboBox");
    OrdersVervoerComboBox->setEditable(true);
    OrdersVervoerComboBox->addItems({QStringLiteral("Afhalen"), QStringLiteral("Brengen")});
    OrdersVervoerComboBox->setInsertPolicy(QComboBox::NoInsert);
    // Without a completer the typed text reaches the editTextChanged handler below unaltered,
    // which does the completing itself for a lone A or B.
    OrdersVervoerComboBox->setCompleter(nullptr);
    OrdersTijdEdit = maak<QLineEdit>("OrdersTijdEdit", {}, 5);
    OrdersLocatieEdit = maak<QLineEdit>("OrdersLocatieEdit", {}, 32);
    HoofdNaarRegelsSpeedButton =
        snelKnop("HoofdNaarRegelsSpeedButton", QStringLiteral(">>"), QStringLiteral("Orderregels toevoegen"), true);
    DebiteurenNaamEdit = maak<QLineEdit>("DebiteurenNaamEdit", QStringLiteral("De naam van de Debiteur"), 30);
    DebiteurenNaam2Edit = maak<QLineEdit>("DebiteurenNaam2Edit", {}, 30);
    DebiteurenAdresEdit = maak<QLineEdit>("DebiteurenAdresEdit", QStringLiteral("Het adres van de Debiteur"), 40);
    DebiteurenPostcodeEdit = maak<QLineEdit>("DebiteurenPostcodeEdit", {}, 7);
    DebiteurenWoonplaatsEdit = maak<QLineEdit>("DebiteurenWoonplaatsEdit", {}, 30);
    OrderStatLabel = maak<QLabel>("OrderStatLabel");
    RegelsPanel = maak<QFrame>("RegelsPanel");
    TotaalLabel = controls::named<QLabel>("TotaalLabel", QStringLiteral("0"));
    RegelNummerLabel = maak<QLabel>("RegelNummerLabel");
    // Links the line rows to this window: they ask through `invoer` whether an order is being
    // entered, and get pointers to the line header inside m_invoer and to the two labels. Those
    // must therefore exist before the rows and stay alive as long as the rows use them.
    TOrderRegelRijen::Koppeling koppeling;
    koppeling.invoer = [this] { return InModus(); };
    koppeling.kop = &m_invoer->RegelKop();
    koppeling.totaal = TotaalLabel;
    koppeling.regelNummer = RegelNummerLabel;
    RegelRijen = new TOrderRegelRijen(*HoofdDataModule->ZarnDatabase, *m_regels, std::move(koppeling));

    // The widths in digits: a date, a day name, the batch, a customer number.
    for (QWidget *w : {static_cast<QWidget *>(OrdersOrderDatumEdit), static_cast<QWidget *>(OrdersAfleverDatumEdit)})
        breed(w, 13);
    for (QWidget *w : {Daglabel1, Daglabel2})
        breed(w, 9, false);
    breed(ProduktieNummerEdit, 2);
    breed(OrdersDebiteurNummerEdit, 8);
    breed(OrdersVervoerComboBox, 9);
    breed(OrdersTijdEdit, 5);
    breed(OrdersLocatieEdit, 8);
    breed(OrdersOrderNummerEdit, 10);
    breed(OrderStatLabel, 16, false);
    breed(DebiteurenNaamEdit, 24, false);

    // A bar of buttons, the number and status, the header in three columns
    // (dates, batch and customer; transport, time and location; the address)
    // so that twelve line rows fit below it on a small screen, the lines and
    // the status bar. The rows are in tab order.
    struct Rij {
        QString label;
        QList<QWidget *> velden;
    };
    const QList<QList<Rij>> kolommen = {
        {{QStringLiteral("Orderdatum"), {OrdersOrderDatumEdit, Daglabel1}},
         {QStringLiteral("Leverdatum"), {OrdersAfleverDatumEdit, Daglabel2}},
         {QStringLiteral("Batch"), {ProduktieNummerEdit}},
         {QStringLiteral("Klant"), {OrdersDebiteurNummerEdit, DebiteurZoekenSpeedButton, DebiteurAanmakenSpeedButton}}},
        {{QStringLiteral("A/B"), {OrdersVervoerComboBox}},
         {QStringLiteral("Tijd"), {OrdersTijdEdit}},
         {QStringLiteral("Locatie"), {OrdersLocatieEdit, HoofdNaarRegelsSpeedButton}}},
        {{{}, {DebiteurenNaamEdit}}, {{}, {DebiteurenNaam2Edit}}, {{}, {DebiteurenAdresEdit}},
         {{}, {DebiteurenPostcodeEdit}}, {{}, {DebiteurenWoonplaatsEdit}}},
    };
    // A widget alone in its row takes the full width. Several in one row keep their own width,
    // with the stretch at the end pushing them to the left.
    const auto rijVan = [](const QList<QWidget *> &velden) {
        auto *h = new QHBoxLayout;
        for (QWidget *w : velden)
            h->addWidget(w, velden.size() == 1 ? 1 : 0);
        if (velden.size() > 1)
            h->addStretch();
        return h;
    };
    auto *kop = new QHBoxLayout(HoofdGegevensPanel);
    kop->setContentsMargins(6, 4, 6, 4);
    // Collects the focusable fields column by column, so the tab order goes down the dates, batch
    // and customer, then transport, time and location, then the address.
    QList<QWidget *> volgorde;
    for (const QList<Rij> &kolom : kolommen) {
        auto *f = new QFormLayout;
        f->setVerticalSpacing(3);
        for (const Rij &r : kolom) {
            // A row without a label spans both columns of the form layout, so the address lines
            // start at the left edge of their column.
            if (r.label.isEmpty())
                f->addRow(rijVan(r.velden));
            else
                f->addRow(r.label, rijVan(r.velden));
            // Labels and the speed buttons without focus drop out here. The address fields still
            // have their default focus policy at this point; DebiteurVeldenInschakelen switches it
            // later, and they keep their place in the chain.
            for (QWidget *w : r.velden)
                if (w->focusPolicy() != Qt::NoFocus)
                    volgorde << w;
        }
        // Compares addresses, which works because `kolom` is a reference into `kolommen`. The last
        // column, the address, takes the spare width.
        kop->addLayout(f, &kolom == &kolommen.last() ? 1 : 0);
    }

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
    // Links the fields in pairs, from front to back: for A, B, C first A to B, then B to C. It has
    // to come after the layouts, because setTabOrder needs both widgets in the same window.
    for (int i = 1; i < volgorde.size(); ++i)
        setTabOrder(volgorde[i - 1], volgorde[i]);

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
    // Once the navigator has been used, the fields have to be filled again by hand, since they are
    // plain edits and not bound to the table.
    connect(OrdersDBNavigator, &controls::DBNavigator::clicked, this, [this] { ToonOrder(); });
    // textEdited comes from typing and not from setText, so when ToonOrder fills in the number no
    // new search starts.
    connect(OrdersOrderNummerEdit, &QLineEdit::textEdited, this, [this] { ZoekEditChange(); });
    // textChanged also follows setText, so a number picked in a search window fetches the customer
    // just like a typed one. Where the stored order is shown, a QSignalBlocker holds this signal
    // back.
    connect(OrdersDebiteurNummerEdit, &QLineEdit::textChanged, this, [this] { OrdersDebiteurNummerEditChange(); });
    connect(OrdersOrderDatumEdit, &QLineEdit::textChanged, this, [this] { Daglabels(); });
    connect(OrdersAfleverDatumEdit, &QLineEdit::textChanged, this, [this] { Daglabels(); });
    // Turns the location into capitals while typing: "a1" becomes "A1". setText puts the cursor at
    // the end, so its position is kept and restored, or typing in the middle would jump. setText
    // does not emit textEdited, so this does not call itself.
    connect(OrdersLocatieEdit, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper()) {
            const int pos = OrdersLocatieEdit->cursorPosition();
            OrdersLocatieEdit->setText(t.toUpper());
            OrdersLocatieEdit->setCursorPosition(pos);
        }
    });
    // Typing "a" or "A" gives "Afhalen", "b" or "B" gives "Brengen". setEditText fires this signal
    // again, but the full word matches neither letter, so it stops there.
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
    // The address shown is the one stored with the order, so it starts locked. Only the customer
    // lookup or the making of a new customer opens it.
    DebiteurVeldenInschakelen(false);
    // ToonOrder also runs during entry, for example after a failed save. Without the blocker,
    // setting the number would look up the customer and handle the address fields as if the user
    // had changed the number.
    const QSignalBlocker blok(OrdersDebiteurNummerEdit);
    const db::Dataset &h = *m_hoofd;
    OrdersOrderNummerEdit->setText(Veld(h, "OrderNummer"));
    OrdersOrderDatumEdit->setDate(h.fieldByName(QStringLiteral("OrderDatum")).asDate());
    OrdersAfleverDatumEdit->setDate(h.fieldByName(QStringLiteral("AfleverDatum")).asDate());
    ProduktieNummerEdit->setText(Veld(h, "ProduktieNummer"));
    OrdersDebiteurNummerEdit->setText(Veld(h, "DebiteurNummer"));
    DebiteurenNaamEdit->setText(Veld(h, "ZarnDebiteurNaam"));
    DebiteurenNaam2Edit->setText(Veld(h, "ZarnDebiteurNaam2"));
    DebiteurenAdresEdit->setText(Veld(h, "ZarnDebiteurAdres"));
    DebiteurenPostcodeEdit->setText(Veld(h, "ZarnDebiteurPostcode"));
    DebiteurenWoonplaatsEdit->setText(Veld(h, "ZarnDebiteurWoonplaats"));
    const QString ab = Veld(h, "AfhalenOfBrengenKeuze");
    // The record holds a code and the box shows a word. A code other than the two known ones
    // leaves the box empty.
    OrdersVervoerComboBox->setEditText(ab == orders::Afhalen   ? QStringLiteral("Afhalen")
                                       : ab == orders::Brengen ? QStringLiteral("Brengen")
                                                               : QString());
    OrdersTijdEdit->setText(Veld(h, "Tijd"));
    OrdersLocatieEdit->setText(Veld(h, "KassaLocatie"));
    ToonOrderStatus();
}

// Also called on its own after the header step, when the status may differ but the typed fields
// should stay as they are.
void TOnderhoudOrdersForm::ToonOrderStatus()
{
    OrderStatLabel->setText(m_hoofd->isEmpty() ? QString()
                                               : orders::StatusTekst(m_hoofd->fieldByName(QStringLiteral("Status")).asInteger()));
}

// Empties the texts, the total and the line rows, with the customer lookup held back while the
// number is cleared. The two date fields are not touched; for a new order NieuwBitBtnClick sets
// them straight after.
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

// Shows both day names or none: while one of the dates is half typed and so invalid, both labels
// are empty.
void TOnderhoudOrdersForm::Daglabels()
{
    const QDate d1 = OrdersOrderDatumEdit->date();
    const QDate d2 = OrdersAfleverDatumEdit->date();
    const bool beide = d1.isValid() && d2.isValid();
    Daglabel1->setText(beide ? fmt::dayName(d1) : QString());
    Daglabel2->setText(beide ? fmt::dayName(d2) : QString());
}

// The order moved to: its header, lines, total and day names.
void TOnderhoudOrdersForm::ToonOrder()
{
    if (m_hoofd->isEmpty())
        ClearDataOnScreen();
    else
        RefreshHoofdDataOnScreen();
    // The rows hold a pointer to m_invoer's line header, so that is brought up to date before they
    // move to the first line.
    m_invoer->ToonKop();
    RegelRijen->NaarEersteRegel();
    Daglabels();
}

// Opens or locks the five address fields. Locked means read-only, without a frame, in a greyer
// colour and out of the tab order, while the text stays readable as it would not be in a disabled
// field.
void TOnderhoudOrdersForm::DebiteurVeldenInschakelen(bool aan)
{
    for (QLineEdit *e : {DebiteurenNaamEdit, DebiteurenNaam2Edit, DebiteurenAdresEdit, DebiteurenPostcodeEdit,
                         DebiteurenWoonplaatsEdit}) {
        e->setReadOnly(!aan);
        e->setFrame(aan);
        e->setFocusPolicy(aan ? Qt::StrongFocus : Qt::NoFocus);
        QPalette p = e->palette();
        // The Base colour is overwritten on the widget itself, so it has to be set back to white
        // explicitly when the fields open again.
        p.setColor(QPalette::Base, aan ? QColor(Qt::white) : p.color(QPalette::Midlight));
        e->setPalette(p);
    }
}

// Sets the buttons and panels from InModus(), so it must run once the mode has changed. That is
// why it is passed to m_invoer->Nieuw and Wijzig as a callback, and why NaarBladerModus starts
// with it.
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
    // In both modes the lines stay locked at this point. HoofdNaarRegelsSpeedButtonClick swaps the
    // two panels once the header has been accepted and written.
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
    const QString tekst = OrdersDebiteurNummerEdit->text().trimmed();
    bool ok = false;
    const int nummer = tekst.toInt(&ok);
    // An empty field is not an error, as the user may be clearing it to type another number. Text
    // such as "12a", or a number too large for an int, gives the message at once.
    if (!tekst.isEmpty() && !ok)
        Informatie(QStringLiteral("Het klantnummer is ongeldig!"));
    const db::Dataset *k = ok ? m_invoer->Klant(nummer) : nullptr;
    DebiteurenNaamEdit->setText(k ? Veld(*k, "AfleverNaam") : QString());
    DebiteurenNaam2Edit->setText(k ? Veld(*k, "AfleverNaam2") : QString());
    DebiteurenAdresEdit->setText(k ? Veld(*k, "AfleverStraatnaam") + u' ' + Veld(*k, "AfleverHuisnummer") : QString());
    DebiteurenPostcodeEdit->setText(k ? Veld(*k, "AfleverPostcode") : QString());
    DebiteurenWoonplaatsEdit->setText(k ? Veld(*k, "AfleverWoonplaats") : QString());
    // The address can be typed over only for a customer whose PassantKeuze is yes. For others, and
    // when no customer is found, the fields are locked.
    DebiteurVeldenInschakelen(k && orders::IsJa(Veld(*k, "PassantKeuze")));
}

void TOnderhoudOrdersForm::DebiteurZoekenSpeedButtonClick()
{
    // 0 means that no customer was chosen, and the number in the field stays. Otherwise setText
    // starts the lookup through textChanged.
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
    // Called by hand because after a cancel the number has not changed and no signal came. It puts
    // back the address and the lock of the customer in the field, which were opened above. After a
    // new customer it repeats the lookup.
    OrdersDebiteurNummerEditChange();
}

// ---- Moving ----

void TOnderhoudOrdersForm::ZoekEditChange()
{
    if (InModus())
        return;
    bool ok = false;
    const int nummer = OrdersOrderNummerEdit->text().trimmed().toInt(&ok);
    // Also reached when the field has just been emptied; any text that is not a whole number is
    // wiped.
    if (!ok) {
        OrdersOrderNummerEdit->clear();
        return;
    }
    if (m_hoofd->findKey({nummer})) {
        ToonOrder();
        // ToonOrder has refilled the field from the record; this puts the typed number back in its
        // plain form, so "007" reads 7 once order 7 is found.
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
    // ZetKnoppen goes along as a callback so that m_invoer can have the buttons and panels follow
    // the new mode. The fields are cleared after that and then given their starting values.
    m_invoer->Nieuw([this] { ZetKnoppen(); });
    ClearDataOnScreen();
    // The same starting value that eventFilter puts back when the batch is left empty.
    ProduktieNummerEdit->setText(QStringLiteral("1"));
    OrdersOrderDatumEdit->setDate(QDate::currentDate());
    OrdersAfleverDatumEdit->setDate(QDate::currentDate());
    // A preview only: the header step reads the counter anew.
    if (const int voorbeeld = m_invoer->VoorbeeldNummer())
        OrdersOrderNummerEdit->setText(QString::number(voorbeeld));
    // The order date is already today, so entry starts at the delivery date.
    OrdersAfleverDatumEdit->setFocus();
    Daglabels();
    // Set as plain text, since the header of the new order is written later; after the header step
    // ToonOrderStatus takes it from the record.
    OrderStatLabel->setText(QStringLiteral("Invoer"));
}

// Takes the fields as typed, without trimming or converting the texts. The header step passes this
// one copy to both the check and the write, so what is stored is what was checked.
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

// Gives the customer's record when the header is accepted, or nullptr after telling the user why
// not; the caller then just stops. The record comes from m_invoer and is not the caller's to
// delete.
const db::Dataset *TOnderhoudOrdersForm::ControleerHoofd(const orders::HoofdInvoer &invoer)
{
    if (db::Table *bedrijf = m_invoer->BedrijfsRecord()) {
        // Tries the lock on the company record before looking at the fields. A text in the result
        // is the refusal. Without a company record this step is skipped.
        if (const auto weigering = bewerking::ProbeerSlot(*bedrijf)) {
            Informatie(*weigering);
            return nullptr;
        }
    }
    const db::Dataset *klant = nullptr;
    // The check asks through this function whether the customer exists; the record found on the
    // way is kept in `klant`, so it need not be looked up again.
    const orders::HoofdWeigering w = orders::ControleerHoofd(invoer, [&](int nummer) {
        klant = m_invoer->Klant(nummer);
        return klant != nullptr;
    });
    if (!w)
        return klant;
    using W = orders::HoofdWeigering;
    // Finds the field that belongs to the refusal. Anything other than the customer or one of the
    // dates goes to the transport box.
    QWidget *veld = w.veld == W::Klant          ? static_cast<QWidget *>(OrdersDebiteurNummerEdit)
                    : w.veld == W::OrderDatum   ? static_cast<QWidget *>(OrdersOrderDatumEdit)
                    : w.veld == W::AfleverDatum ? static_cast<QWidget *>(OrdersAfleverDatumEdit)
                                                : static_cast<QWidget *>(OrdersVervoerComboBox);
    Informatie(w.melding);
    veld->setFocus();
    // The date fields are line edits too, so their text is selected for retyping. The combo box is
    // not one and just gets the focus.
    if (auto *e = qobject_cast<QLineEdit *>(veld))
        e->selectAll();
    return nullptr;
}

void TOnderhoudOrdersForm::HoofdNaarRegelsSpeedButtonClick()
{
    if (!InModus())
        return;
    const orders::HoofdInvoer invoer = GetypteKop();
    const db::Dataset *klant = ControleerHoofd(invoer);
    if (!klant)
        return;
    // Only a new order's first header step offers its standard orders.
    const bool eersteStap = InvoegModus && !m_invoer->HoofdInCache();
    // Declared outside the try because the answer is needed again at the end, to show the order
    // anew with its new prices.
    bool nieuwePrijzen = false;
    // An error in this block leaves the window in the header step: the lines and saving stay
    // locked, and the user can correct the header and press >> again.
    try {
        if (WijzigModus) {
            nieuwePrijzen = dlg::messageDlg(QStringLiteral("Artikelprijzen opnieuw ophalen ?"), dlg::MsgType::Confirmation,
                                            dlg::mbYes | dlg::mbNo) == dlg::mrYes;
            // When an order is changed its existing lines are brought in line with the customer
            // and delivery date, whatever the answer about prices; that answer is passed along.
            // This comes before the header is written.
            m_invoer->WerkRegelsBij(*klant, invoer.afleverDatum, nieuwePrijzen);
        }
        // Repeated after an error, a new order keeps its one header and number.
        m_invoer->SchrijfHoofdStap(invoer, *klant);
    } catch (const std::exception &e) {
        FoutMelding(exceptionMessage(e));
        return;
    }
    // Replaces the preview that NieuwBitBtnClick showed with the number actually reserved, which
    // can differ from it.
    if (InvoegModus)
        OrdersOrderNummerEdit->setText(QString::number(m_invoer->GereserveerdOrderNummer()));
    ToonOrderStatus();
    // From here the header is closed and the order can be saved.
    RegelsPanel->setEnabled(true);
    HoofdGegevensPanel->setEnabled(false);
    OpslaanBitBtn->setEnabled(true);
    // The header is already written, so an error while fetching standard orders is reported and
    // the lines stay open for entry by hand.
    try {
        if (eersteStap && m_invoer->HeeftStandaardBestellingen()
            && dlg::messageDlg(QStringLiteral("Wilt U de Standaard-bestellingen voor deze klant ophalen ?"),
                               dlg::MsgType::Information, dlg::mbYes | dlg::mbNo) == dlg::mrYes)
            m_invoer->NeemStandaardBestellingenOver(RegelRijen->Bewerking());
    } catch (const std::exception &e) {
        FoutMelding(exceptionMessage(e));
    }
    // Shows the lines as they are now, including any standard orders just taken over, and puts the
    // cursor in the first row.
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
    // Setting the mode does not change the customer number, so no signal comes. This call fetches
    // the customer and opens the address fields when PassantKeuze is yes.
    OrdersDebiteurNummerEditChange();
    OrdersOrderDatumEdit->setFocus();
}

void TOnderhoudOrdersForm::VerwijderenBitBtnClick()
{
    if (m_hoofd->isEmpty()) {
        Informatie(kGeenGegevens);
        return;
    }
    // A warning and no refusal: the question below still decides.
    if (m_hoofd->fieldByName(QStringLiteral("UitKassa")).asBoolean())
        Informatie(QStringLiteral("Let op! \rDeze order is geimporteerd van de kassa.\rVoor een goede werking van de "
                                  "kassakoppeling is het niet verstandig deze order te verwijderen!"));
    if (dlg::messageDlg(QStringLiteral("Wilt u deze Order verwijderen?"), dlg::MsgType::Information,
                        dlg::mbYes | dlg::mbNo) != dlg::mrYes)
        return;
    try {
        // There are two ways to fail. A returned text is a refusal and leaves the screen as it is;
        // an exception is reported and the order shown again. The callback lets m_invoer report
        // errors along the way without throwing.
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
    // The deleted order is gone, so the window moves to the highest remaining number. ToonOrder
    // clears the screen if none is left.
    m_hoofd->last();
    ToonOrder();
}

// ---- Save, cancel, close ----

void TOnderhoudOrdersForm::OpslaanBitBtnClick()
{
    // The button opens in the header step, so this also keeps an order from being saved before its
    // header has been checked and written.
    if (!OpslaanBitBtn->isEnabled() || !InModus())
        return;
    // Read before the write, while the cursor is on this order. The number, date and cash choice
    // are still needed after the mode has changed and the tables have been read again.
    const int nummer = m_hoofd->fieldByName(QStringLiteral("OrderNummer")).asInteger();
    const QDate lever = m_hoofd->fieldByName(QStringLiteral("AfleverDatum")).asDate();
    const bool kontant = orders::IsJa(Veld(*m_hoofd, "KontantKeuze"));
    QString fout;
    QStringList meldingen;  // sortings that could not be split, told afterwards
    {
        // The wait cursor lasts until the end of this block. Messages wait in `fout` and
        // `meldingen` so that no dialog opens under it.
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
    // The write has succeeded, so the window browses again before the invoice is printed; a
    // printing error can then no longer hold it in entry.
    NaarBladerModus();
    if (kontant)
        DrukKontanteFaktuurAf(nummer, lever);
    // Read anew: the invoicing run may have moved the order on.
    m_hoofd->refresh();
    // Brings the cursor back to the saved order by its number, so that ToonOrder shows that one.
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
        // The order has already been stored, so a failed print is reported and undoes nothing.
        FoutMelding(exceptionMessage(e));
    }
}

void TOnderhoudOrdersForm::AnnulerenBitBtnClick()
{
    if (!InModus())
        return;
    try {
        // NaarBladerModus goes along as a callback so that the buttons follow as soon as m_invoer
        // has left entry.
        m_invoer->Annuleer([this] { NaarBladerModus(); });
    } catch (const std::exception &e) {
        FoutMelding(exceptionMessage(e));
    }
    m_hoofd->refresh();
    m_regels->refresh();
    // After the refresh the cursor can stand past the last order, for example when the cancelled
    // one was at the end. It then steps back to an existing record.
    if (!m_hoofd->isEmpty() && m_hoofd->eof())
        m_hoofd->last();
    ToonOrder();
    OrdersOrderNummerEdit->setFocus();
    // Repeated after NaarBladerModus, because ToonOrder has since set the text again and setText
    // drops the selection.
    OrdersOrderNummerEdit->selectAll();
}

void TOnderhoudOrdersForm::AfsluitenBitBtnClick() { close(); }

// A text from SluitWeigering() is the reason the window may not close now; it is shown and the
// window stays open.
bool TOnderhoudOrdersForm::formCloseQuery()
{
    if (const auto weigering = Bewerking().SluitWeigering()) {
        BerichtVenster(QStringLiteral("Afsluiten"), *weigering, dlg::MB_ICONINFORMATION);
        return false;
    }
    return true;
}

// The tables belong to HoofdDataModule and outlive this window, so its filters are switched off
// before they are closed. OpenTabellen sets them again the next time.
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
        // The arrows change the order only while browsing, and not from within the line rows or a
        // combo box, which use these keys themselves.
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
        // A focused button keeps Enter for itself. Elsewhere Enter acts as Tab, and with Shift as
        // Shift+Tab.
        if (qobject_cast<QAbstractButton *>(focus))
            return false;
        focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
        return true;
    default:
        return false;
    }
}

// Sees the events of the whole application, so each case compares `watched` with one of the fields
// before acting. Apart from the double click, which is used up here, events go on to the base
// class.
bool TOnderhoudOrdersForm::eventFilter(QObject *watched, QEvent *event)
{
    const bool invoer = InModus();
    if (event->type() == QEvent::MouseButtonDblClick && watched == OrdersDebiteurNummerEdit && invoer) {
        DebiteurZoekenSpeedButtonClick();
        return true;
    }
    if (event->type() == QEvent::FocusIn && (watched == OrdersTijdEdit || watched == OrdersLocatieEdit)) {
        auto *e = static_cast<QLineEdit *>(watched);
        // Queued, because a mouse click that gives the focus still sets the cursor afterwards and
        // would undo a selection made right now.
        QMetaObject::invokeMethod(e, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    // Limited to entry: while browsing, focus changes must not fill in a batch number or raise
    // messages.
    if (event->type() == QEvent::FocusOut && invoer) {
        const bool tab = static_cast<QFocusEvent *>(event)->reason() == Qt::TabFocusReason;
        if (watched == ProduktieNummerEdit) {
            const QString t = ProduktieNummerEdit->text().trimmed();
            bool ok = false;
            t.toInt(&ok);
            if (t.isEmpty()) {
                ProduktieNummerEdit->setText(QStringLiteral("1"));
            } else if (!ok) {
                FoutMelding(QStringLiteral("Ongeldige waarde voor het veld Produktienummer"));
                // The focus is still moving to the next field during this event, so the way back
                // is queued until that is done.
                QMetaObject::invokeMethod(ProduktieNummerEdit, [this] { ProduktieNummerEdit->setFocus(); }, Qt::QueuedConnection);
            }
        } else if (watched == OrdersDebiteurNummerEdit && !DebiteurenNaamEdit->isReadOnly() && tab) {
            // As Tab enters a field: its text selected, so typing replaces it.
            QMetaObject::invokeMethod(
                DebiteurenNaamEdit, [this] { DebiteurenNaamEdit->setFocus(Qt::TabFocusReason); }, Qt::QueuedConnection);
        } else if (watched == DebiteurenWoonplaatsEdit && tab) {
            // Together with the case above this makes a detour in the tab order: from the customer
            // number through the open address fields, then back to transport. By the plain tab
            // order the address would come last.
            QMetaObject::invokeMethod(
                OrdersVervoerComboBox, [this] { OrdersVervoerComboBox->setFocus(Qt::TabFocusReason); }, Qt::QueuedConnection);
        }
    }
    return Venster::eventFilter(watched, event);
}
