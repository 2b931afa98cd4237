/*
 * Lets the user maintain, for one customer at a time, the quantities ordered per weekday of each
 * article, on top of a generic customer grid. The constructor hands a filled KlantGridOpties to
 * Bouw and then rearranges the result: navigator, splitter, exceptions panel and extra menu
 * actions. After that the overridden hooks supply descriptions, clean-up, clipboard text and
 * enabled controls. They share Modus, where 2 means browsing, and m_klantGevonden, which follows
 * the customer number edit and tells navigatorGeklikt whether the position of the customer view
 * means anything.
 */
#include "orders/standaard/standaardbestellingen.h"

#include "orders/standaard/standaardopties.h"
#include "orders/standaard/standaardregels.h"
#include "orders/standaard/uitzonderingenpanel.h"
#include "platform/controls/dbcontrols.h"
#include "platform/db/db.h"
#include "platform/db/fields.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>

namespace {

const QString Nr = QStringLiteral("DebiteurNummer");
const QString Kode = QStringLiteral("ArtikelKode");

// The box layout under `wortel` that holds `w` directly.
QBoxLayout *layoutVan(QLayout *wortel, QWidget *w)
{
    if (!wortel)
        return nullptr;
    for (int i = 0; i < wortel->count(); ++i) {
        QLayoutItem *it = wortel->itemAt(i);
        // Only direct membership counts, so callers can use indexOf(w) on the result. If the
        // layout holding the widget is no box layout the cast gives null, and the callers skip
        // their insertion.
        if (it->widget() == w)
            return qobject_cast<QBoxLayout *>(wortel);
        if (QBoxLayout *l = layoutVan(it->layout(), w))
            return l;
    }
    return nullptr;
}

} // namespace

TOnderhoudStandaardbestellingenForm2::TOnderhoudStandaardbestellingenForm2(QWidget *owner) : Venster(owner)
{
    setWindowTitle(QStringLiteral("Onderhoud standaardbestellingen"));
    KlantGridOpties o;
    o.tabelNaam = QStringLiteral("Stdbst.DB");
    o.tabelNaamIntern = QStringLiteral("StbstTable");
    o.gridNaam = QStringLiteral("StandaardBestellingenDBGridESC");
    controls::GridColumn artnr = klantgrid::Kolom("ArtikelKode", "Artnr.", 60);
    artnr.editButton = true;
    o.kolommen = {artnr, klantgrid::Kolom("ArtikelOmschrijving", "Omschrijving", 195)};
    const char *const dagen[][2] = {{"StandaardAantalMaandag", "Ma"},   {"StandaardAantalDinsdag", "Di"},
                                    {"StandaardAantalWoensdag", "Wo"},  {"StandaardAantalDonderdag", "Do"},
                                    {"StandaardAantalVrijdag", "Vr"},   {"StandaardAantalZaterdag", "Za"},
                                    {"StandaardAantalZondag", "Zo"}};
    for (const auto &d : dagen)
        o.kolommen << klantgrid::Kolom(d[0], d[1], 45, "0.00");
    o.kolommen << klantgrid::Kolom("KlantArtikelKode", "artnr. kl.", 60);
    // Positions count from 0 in o.kolommen: article code 0, description 1, Monday 2 up to Sunday
    // 8, the customer's own code 9. A column added or moved above shifts these numbers.
    o.decimaleKolommen = {2, 3, 4, 5, 6, 7, 8};
    o.decimalen = 2;
    o.shiftVan = 9;
    o.shiftNaar = 3;
    o.kopieerModus = 0;
    o.meldingAlRijen = QStringLiteral("Deze klant heeft al standaardbestellingen.\rGeef een ander klantnr op.");
    o.meldingOnbekendeKlant = QStringLiteral(
        "Voor dit klantnummer zijn er geen gegevens aanwezig in het debiteurbestand.\rGeef een andere klantnummer op.");
    o.kopieMeldingAlRijen =
        QStringLiteral("U heeft al voor deze klant een standaardbestelling.\rGeef een ander klantnummer op.");
    o.kopieMeldingOnbekendeKlant = QStringLiteral("Onbekende klantnummer!\rGeef een bestaande klantnummer op.");
    // The options must be complete here. As Bouw runs from this constructor and not from the
    // base's, virtual calls inside it reach this class's overrides, at a time when the controls
    // made below are still null.
    Bouw(o);
    // The description is the article's: Tab goes from the code to Monday.
    Grid->setTabSkipsReadOnly(true);
    Grid->setHRulerWidth(2);
    Grid->setVRulerWidth(3);

    // The customers by a navigator where the grid pattern has four buttons.
    DebiDS = controls::named<db::DataSource>("DebiDS", DebiTable, this);
    DEBDBNavigator = controls::named<controls::DBNavigator>("DEBDBNavigator", this);
    DEBDBNavigator->setDataSource(DebiDS);
    if (QBoxLayout *nav = layoutVan(layout(), FirstBitBtn))
        nav->insertWidget(nav->indexOf(FirstBitBtn), DEBDBNavigator);
    for (QPushButton *b : {FirstBitBtn, VorigeBitBtn, VolgendeBitBtn, LastBitBtn})
        b->hide();
    connect(DEBDBNavigator, &controls::DBNavigator::clicked, this, [this] { navigatorGeklikt(); });

    OptionBitBtn = controls::named<QPushButton>("OptionBitBtn", QStringLiteral("Opties"), this);
    OptionBitBtn->setFocusPolicy(Qt::NoFocus);
    if (QBoxLayout *kolom = layoutVan(layout(), CopyGegevensBitBtn))
        kolom->insertWidget(kolom->indexOf(CopyGegevensBitBtn) + 1, OptionBitBtn);
    connect(OptionBitBtn, &QPushButton::clicked, this, &TOnderhoudStandaardbestellingenForm2::OptionBitBtnClick);

    // The exceptions under the grid, behind a splitter.
    Splitter1 = controls::named<QSplitter>("Splitter1", Qt::Vertical, this);
    // The splitter has to take the grid's place first. Adding the grid to the splitter gives it a
    // new parent and removes it from this layout, and its place would be lost.
    layout()->replaceWidget(Grid, Splitter1);
    Splitter1->addWidget(Grid);
    UitZonderingenPanel = new TUitzonderingenPanel(RijenDS, Splitter1);
    UitZonderingenPanel->HeeftArtikel = [this] {
        return RijenTable->active() && !RijenTable->fieldByName(Kode).isNull();
    };
    Splitter1->addWidget(UitZonderingenPanel);
    // The description follows a typed code at once, as the grid's column does
    // (the label is told only of changes of its own field).
    connect(RijenTable, &db::Dataset::fieldChanged, this, [this](db::Field *veld) {
        if (veld && veld->fieldName().compare(Kode, Qt::CaseInsensitive) == 0)
            UitZonderingenPanel->OmschrijvingDBText->setText(
                RijenTable->fieldByName(QStringLiteral("ArtikelOmschrijving")).asString());
    });
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setChildrenCollapsible(false);
    // The signal covers the whole application, so both ends are tested: stepping between fields
    // inside the panel does nothing. A null widget counts as outside, so coming back from another
    // program straight into the panel is an entry again. The connection is kept for the destructor
    // to break.
    m_focus = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *oud, QWidget *nieuw) {
        const auto binnen = [this](QWidget *w) { return w && UitZonderingenPanel->isAncestorOf(w); };
        if (binnen(nieuw) && !binnen(oud))
            paneelBinnen();
    });

    AllesSelecteren1 = RightPopupMenu->addAction(QStringLiteral("&Alles selectereren"));
    AllesSelecteren1->setObjectName(QStringLiteral("AllesSelecteren1"));
    SelectieOmkeren1 = RightPopupMenu->addAction(QStringLiteral("Selectie &omkeren"));
    SelectieOmkeren1->setObjectName(QStringLiteral("SelectieOmkeren1"));
    connect(AllesSelecteren1, &QAction::triggered, this, &TOnderhoudStandaardbestellingenForm2::SelecteerAlles);
    connect(SelectieOmkeren1, &QAction::triggered, this, &TOnderhoudStandaardbestellingenForm2::KeerSelectieOm);

    connect(DebiteurnummerEdit, &QLineEdit::textChanged, this,
            [this](const QString &tekst) { m_klantGevonden = KlantBestaat(tekst); });
    // The signal reports changes only, so the text already in the edit is looked up once by hand.
    m_klantGevonden = KlantBestaat(DebiteurnummerEdit->text());
    ZetKnoppen();
    resize(790, 560);
    DebiteurnummerEdit->setFocus();
}

// The focus moves while the widgets go: the panel is not asked about it then.
TOnderhoudStandaardbestellingenForm2::~TOnderhoudStandaardbestellingenForm2() { disconnect(m_focus); }

void TOnderhoudStandaardbestellingenForm2::BerekendeVelden(db::Table &tabel)
{
    tabel.addCalculatedField(db::fields::field("ArtikelOmschrijving", db::FieldType::String, 30));
}

void TOnderhoudStandaardbestellingenForm2::BerekenVelden(db::Dataset &ds)
{
    // The read below relies on ArtikelBestaat having put ArtTable on the article found, so the
    // order matters. An unknown code gives an empty text; otherwise the row could show the
    // description of another article.
    const bool bestaat = ArtikelBestaat(ds.fieldByName(Kode).value());
    ds.fieldByName(QStringLiteral("ArtikelOmschrijving"))
        .setAsString(bestaat ? ArtTable->fieldByName(QStringLiteral("Omschrijving")).asString() : QString());
}

void TOnderhoudStandaardbestellingenForm2::OpschonenBijOpslaan(int klant)
{
    standaardbestellingen::VerwijderRijenZonderArtikel(*ZoekRijenTable, *KopieArtTable, klant);
}

QString TOnderhoudStandaardbestellingenForm2::DubbeleArtikelVraag(const QString &kode) const
{
    // The key of stdbst is customer plus article, so a customer can have only one row for an
    // article.
    return QStringLiteral("Artikelnummer ") + kode + QStringLiteral(" komt al in voor in de standaardbestellingen!") +
           QStringLiteral("\r") + QStringLiteral("Geef een ander artikelkode op!");
}

void TOnderhoudStandaardbestellingenForm2::KnoppenGezet()
{
    if (!DEBDBNavigator)
        return;  // still being built
    // The panel is off only while browsing. Below mode 2 the navigator is off but the panel can
    // still take the focus, and that entry runs paneelBinnen, which has a message for a missing
    // customer number.
    DEBDBNavigator->setEnabled(Modus >= 2);
    OptionBitBtn->setEnabled(Modus == 2);
    AllesSelecteren1->setEnabled(Modus == 2);
    SelectieOmkeren1->setEnabled(Modus == 2);
    UitZonderingenPanel->setEnabled(Modus != 2);
}

void TOnderhoudStandaardbestellingenForm2::MomentopnameGenomen()
{
    // Every field of the view in its order: the article's description after its code.
    QList<bool> tekst;
    // One flag per stored field tells whether it is text. stdbst defines 55 fields: 3 in front, 7
    // weekday quantities and 5 week ranges of 9 each; the description makes it 56.
    for (int i = 0; i < RijenTable->fieldDefs().size(); ++i)
        tekst << (RijenTable->field(i).dataType() == db::FieldType::String);
    tekst.insert(2, true);
    const int kode = RijenTable->fieldByName(Kode).index();
    QList<QVariantList> regels;
    for (const klantgrid::Rij &r : Momentopname()) {
        // The row is copied, so the snapshot keeps its own layout. The description goes in at 2,
        // the same place as its flag above; changing one without the other would misalign the
        // later columns.
        QVariantList regel(r.begin(), r.end());
        const bool bestaat = ArtikelBestaat(r.value(kode));
        regel.insert(2, bestaat ? ArtTable->fieldByName(QStringLiteral("Omschrijving")).asString() : QString());
        regels << regel;
    }
    QGuiApplication::clipboard()->setText(standaardbestellingen::MomentopnameTekst(regels, tekst));
}

std::optional<int> TOnderhoudStandaardbestellingenForm2::KlantNaVerwijderen()
{
    // The customer the customer view stands on: the one just emptied (also
    // when a move past the last one left it there).
    if (DebiTable->isEmpty())
        return std::nullopt;
    return DebiTable->fieldByName(Nr).asInteger();
}

void TOnderhoudStandaardbestellingenForm2::navigatorGeklikt()
{
    // After a number that matched no customer the view stands nowhere in particular.
    if (!m_klantGevonden)
        DebiTable->first();
    if (DebiTable->isEmpty())
        return;
    // Setting a different text fires textChanged, which looks the number up and renews
    // m_klantGevonden. After an unknown number one click thus lands on the first customer, and the
    // next click moves on from there.
    DebiteurnummerEdit->setText(DebiTable->fieldByName(Nr).asString());
    DebiteurnummerEdit->setFocus();
}

void TOnderhoudStandaardbestellingenForm2::paneelBinnen()
{
    RijenBinnen({QStringLiteral("Geef een debiteurnummer op!"),
                 QStringLiteral("Deze klant heeft standaardbestellingen.\rGeef een ander klantnummer op."),
                 QStringLiteral("Er zij geen gegevens aanwezig voor dit klantnummer.\rGeef een andere klantnummer op.")});
}

void TOnderhoudStandaardbestellingenForm2::SelecteerAlles()
{
    elkeRij(QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Toggle works per cell, but elkeRij covers every column, so whole rows turn over. With three rows
// and only the middle one selected, the first and the last end up selected.
void TOnderhoudStandaardbestellingenForm2::KeerSelectieOm() { elkeRij(QItemSelectionModel::Toggle); }

void TOnderhoudStandaardbestellingenForm2::elkeRij(QItemSelectionModel::SelectionFlags hoe)
{
    // The menu actions are disabled outside mode 2, but SelecteerAlles and KeerSelectieOm are
    // public, so the mode is tested here too.
    if (Modus != 2)
        return;
    // Every row of the customer, also those the grid has not read yet.
    QAbstractItemModel *m = Grid->model();
    while (m->canFetchMore({}))
        m->fetchMore({});
    // Without rows the last index would ask for row -1, which is no valid cell.
    if (m->rowCount() == 0)
        return;
    Grid->selectionModel()->select(QItemSelection(m->index(0, 0), m->index(m->rowCount() - 1, m->columnCount() - 1)),
                                   hoe);
}

void TOnderhoudStandaardbestellingenForm2::OptionBitBtnClick()
{
    // The dialog has no owner and deletes itself on closing, so the pointer must not be used after
    // execModal. StandaardDoel has to be set before the dialog runs.
    auto *opties = new TPrijsAfsprakenPerArtikelgroepOptionForm2(nullptr);
    opties->setAttribute(Qt::WA_DeleteOnClose);
    opties->StandaardDoel = this;
    dlg::execModal(opties);
}

bool TOnderhoudStandaardbestellingenForm2::formKeyDown(QKeyEvent *event)
{
    if (QApplication::focusWidget() == DebiteurnummerEdit) {
        switch (event->key()) {
        case Qt::Key_Up:
            DEBDBNavigator->btnClick(controls::DBNavigator::Next);
            return true;
        case Qt::Key_Down:
            DEBDBNavigator->btnClick(controls::DBNavigator::Prior);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            // Only while browsing: "&Wijzigen", which starts new rows for a
            // customer without rows. Tab otherwise moves on as usual.
            if (Modus == 2) {
                WijzigenBitbtnClick();
                return true;
            }
            // Outside browsing Return and Enter are swallowed, while Tab gives false and keeps its
            // normal focus move. None of them reaches the base class from here.
            return event->key() != Qt::Key_Tab;
        default:
            break;
        }
    }
    return TKlantGridForm::formKeyDown(event);
}
