/*
 * Keeps discount percentages per article group for one customer at a time. LaadAfspraken copies
 * the stored rows of Debkrtag.db into a work table, the grid edits them there, and
 * OpslaanBitBtnClick writes them back, so a cancel only has to load again. Modus steers the
 * window: 0 changes existing rows, 1 enters rows for another customer and 2 browses. A new text in
 * the number box leads to NummerGewijzigd, which acts on Modus, so the mode has to be set before
 * the text. ZetKnoppen then brings buttons and grid in line with the mode.
 */
#include "catalogue/groepkortingen/groepkortingen.h"

#include "catalogue/groepkortingen/groepkortingregels.h"
#include "catalogue/klantgrid/klantgrid.h"
#include "catalogue/klantgrid/klantgridregels.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/checkboxgrid.h"
#include "platform/db/db.h"
#include "platform/db/tableops.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using GK = TOnderhoudPrijsAfsprakenPerArtikelgroepPerDebiteurForm;

const QString JaNee = QStringLiteral("KortingJaNee");
const QString Geselecteerd = QStringLiteral("Geselecteerd");
const QString Korting = QStringLiteral("Korting");
// The position of the discount in the setColumns list of the constructor, counted from 0; it has
// to change along with that order.
const int KortingKolom = 3;

// The grid, which tells when the focus comes into it and colours its rows
// by their tick: a ticked row stands out bold on light green, a ticked row
// that is selected while the user changes or enters discounts is navy, as is
// the focused cell.
class KtagGrid : public TCKDBGRID {
public:
    explicit KtagGrid(QWidget *parent = nullptr) : TCKDBGRID(parent)
    {
        QPalette p = palette();
        // Set for both groups, so the navy stays the same when the window is not the active one.
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(g, QPalette::Highlight, Navy);
            p.setColor(g, QPalette::HighlightedText, Qt::white);
        }
        setPalette(p);
    }
    std::function<void()> OnEnter;
    // The window's mode, for the navy of a selected row.
    std::function<int()> Modus;

    static inline const QColor Navy{0, 0, 128};
    static inline const QColor LichtGroen{0xC5, 0xDE, 0xC5};

protected:
    void cellLook(const controls::GridCell &cel, QColor &kleur, QFont &letter, QColor &tekstKleur) override
    {
        // Each cell starts out white, black and not bold, which is also the final look of a row
        // without a tick.
        kleur = Qt::white;
        tekstKleur = Qt::black;
        letter.setBold(false);
        bool aangevinkt = false;
        bool geselecteerd = false;
        db::Dataset *ds = dataSet();
        if (!ds)
            return;
        if (cel.current) {
            // The record being edited holds what the user just ticked.
            aangevinkt = ds->fieldByName(JaNee).asBoolean();
            geselecteerd = ds->fieldByName(Geselecteerd).asBoolean();
        } else {
            // Other rows are read from the model's records, so painting does not have to move the
            // current record.
            const db::Row r = datasetModel()->record(cel.row);
            const int j = ds->fieldByName(JaNee).index();
            const int g = ds->fieldByName(Geselecteerd).index();
            // A field that is not found, or a row with too few values, counts as not ticked.
            aangevinkt = j >= 0 && j < r.values.size() && r.values.at(j).toBool();
            geselecteerd = g >= 0 && g < r.values.size() && r.values.at(g).toBool();
        }
        if (!aangevinkt)
            return;
        // A row both ticked and selected is navy in Modus 0 and 1 but light green in Modus 2.
        // Without a Modus function it is light green too.
        if (geselecteerd && Modus && Modus() <= 1) {
            kleur = Navy;
            tekstKleur = Qt::white;
        } else {
            kleur = LichtGroen;
            letter.setBold(true);
        }
    }
    void doEnter() override
    {
        TCKDBGRID::doEnter();
        if (OnEnter)
            OnEnter();
    }
};

bool bewerkt(db::Dataset &ds) { return ds.state() == db::DatasetState::Edit || ds.state() == db::DatasetState::Insert; }

} // namespace

GK::TOnderhoudPrijsAfsprakenPerArtikelgroepPerDebiteurForm(QWidget *owner)
    : Venster(owner)
{
    setWindowTitle(QStringLiteral("Onderhoud prijsafspraken per klant per artikelgroep"));
    db::Database *zarn = HoofdDataModule->ZarnDatabase;

    // The work table of this connection, made anew.
    WerkTabel = groepkorting::WerkTabelNaam();
    // The table has to be there before KtagTable and LaadKtagTable, which both work on it, are
    // opened.
    db::recreateTable(*zarn, groepkorting::WerkTabelDef(WerkTabel));
    KtagTable = controls::named<db::Table>("KtagTable", zarn, WerkTabel, this);
    KtagTable->setIndexFieldNames(QStringLiteral("Debiteurnummer;ArtikelgroepKode"));
    // A second access to the same work table: loading writes through this one, apart from the
    // range and the position of the table behind the grid.
    LaadKtagTable = controls::named<db::Table>("LaadKtagTable", zarn, WerkTabel, this);
    LaadKtagTable->setIndexFieldNames(QStringLiteral("Debiteurnummer;ArtikelgroepKode"));
    KtagDS = controls::named<db::DataSource>("KtagDS", KtagTable, this);
    ZoekKtagTable = controls::named<db::Table>("ZoekKtagTable", zarn, QStringLiteral("Debkrtag.db"), this);
    ZoekKtagTable->setIndexFieldNames(QStringLiteral("DebiteurNummer;ArtikelgroepKode"));
    ArtgpnTable = controls::named<db::Table>("ArtgpnTable", zarn, QStringLiteral("Artgpn.db"), this);
    ArtgpnTable->setIndexFieldNames(QStringLiteral("Kode"));
    // Only a change of the tick matters here. The test on the field name also keeps the write to
    // Geselecteerd below from starting a new round.
    connect(KtagTable, &db::Dataset::fieldChanged, this, [this](db::Field *veld) {
        if (!veld || veld->fieldName() != JaNee)
            return;
        // The key or click that ticked finishes on the check box first.
        if (veld->asBoolean())
            QMetaObject::invokeMethod(
                this, [this] { GegevensDBGridESC->setSelectedIndex(KortingKolom); }, Qt::QueuedConnection);
        // Ticking selects, unticking deselects.
        if (Modus <= 1)
            KtagTable->fieldByName(Geselecteerd).setAsBoolean(veld->asBoolean());
    });

    // The customer at the top, the buttons on the right.
    const Klantdeel kd = BouwKlantdeel(QStringLiteral("Debnr."), "DebiteurNaamEdit", "DebiteurAdresEdit",
                                       "DebiteurWoonplaatsEdit", "OptiesBitBtn", QStringLiteral("Opties"));
    // A click on this button does not take the focus, so the number box keeps it.
    DebiteurZoekenSpeedButton->setFocusPolicy(Qt::NoFocus);
    DebiteurNaamEdit = kd.Naam;
    DebiteurAdresEdit = kd.Adres;
    DebiteurWoonplaatsEdit = kd.Plaats;
    OptiesBitBtn = kd.Extra;

    auto *grid = controls::named<KtagGrid>("GegevensDBGridESC", this);
    GegevensDBGridESC = grid;
    // Rows come and go through LaadAfspraken, not through the grid.
    grid->setExOptions(eoBooleanAsCheckBox | eoDisableDelete | eoDisableInsert);
    grid->setScrollBars(ssHorizontal);
    grid->setDataSource(KtagDS);
    controls::GridColumn jn(JaNee, QStringLiteral("J/N"), 30);
    controls::GridColumn groep(QStringLiteral("ArtikelgroepKode"), QStringLiteral("Artikelgroep"), 75);
    groep.readOnly = true;
    controls::GridColumn oms(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"), 250);
    oms.readOnly = true;
    controls::GridColumn korting(Korting, QStringLiteral("Korting %"), 70);
    korting.displayFormat = QStringLiteral("0.000");
    grid->setColumns({jn, groep, oms, korting});
    grid->OnEnter = [this] { gridBinnen(); };
    grid->Modus = [this]() -> int { return Modus; };
    grid->OnKeyPress = [this](QChar &c) { toetsFilter(c); };

    PopupMenuOptions = controls::named<QMenu>("PopupMenuOptions", this);
    AllesSelecteren1 = PopupMenuOptions->addAction(QStringLiteral("&Alles selectereren"));
    AllesSelecteren1->setObjectName(QStringLiteral("AllesSelecteren1"));
    SelectieOmkeren1 = PopupMenuOptions->addAction(QStringLiteral("Selectie &omkeren"));
    SelectieOmkeren1->setObjectName(QStringLiteral("SelectieOmkeren1"));
    PrijsafspraakVoorSelectie1 = PopupMenuOptions->addAction(QStringLiteral("&Prijsafspraak voor selectie"));
    PrijsafspraakVoorSelectie1->setObjectName(QStringLiteral("PrijsafspraakVoorSelectie1"));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenuOptions->popup(GegevensDBGridESC->viewport()->mapToGlobal(p)); });
    connect(AllesSelecteren1, &QAction::triggered, this, &GK::SelecteerAlles);
    connect(SelectieOmkeren1, &QAction::triggered, this, &GK::KeerSelectieOm);
    // Leaving the percentage box without an answer leaves the rows as they are.
    connect(PrijsafspraakVoorSelectie1, &QAction::triggered, this, [this] {
        if (VraagKortingsPercentage())
            KortingVoorSelectie();
    });

    Schik(grid);

    connect(FirstBitBtn, &QPushButton::clicked, this, [this] {
        if (Modus == 2)
            naarKlant(klantgrid::EersteKlant(*DebiTable));
    });
    connect(LastBitBtn, &QPushButton::clicked, this, [this] {
        if (Modus == 2)
            naarKlant(klantgrid::LaatsteKlant(*DebiTable));
    });
    // Stepping back starts from the number in the box, so an empty box does nothing.
    connect(VorigeBitBtn, &QPushButton::clicked, this, [this] {
        if (Modus == 2 && !DebiteurnummerEdit->text().isEmpty())
            naarKlant(klantgrid::VorigeKlant(*DebiTable, DebiteurnummerEdit->text()));
    });
    connect(VolgendeBitBtn, &QPushButton::clicked, this, [this] {
        if (!bewerkt(*KtagTable))
            naarKlant(klantgrid::VolgendeKlant(*DebiTable, DebiteurnummerEdit->text()));
    });
    connect(InvoegenBitBtn, &QPushButton::clicked, this, &GK::InvoegenBitBtnClick);
    connect(WijzigenBitbtn, &QPushButton::clicked, this, &GK::WijzigenBitbtnClick);
    connect(VerwijderenBitBtn, &QPushButton::clicked, this, &GK::VerwijderenBitBtnClick);
    connect(OptiesBitBtn, &QPushButton::clicked, this, &GK::OptiesBitBtnClick);
    connect(OpslaanBitBtn, &QPushButton::clicked, this, &GK::OpslaanBitBtnClick);
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &GK::AnnulerenBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, [this] { close(); });

    // Opening: the lowest customer, or none.
    for (db::Table *t : {DebiTable, ArtgpnTable, ZoekKtagTable, KtagTable})
        t->open();
    // The mode has to be 2 before the number is set, since only then does NummerGewijzigd load the
    // rows of that customer.
    ZetModus(2);
    if (const auto eerste = klantgrid::EersteKlant(*DebiTable)) {
        DebiteurnummerEdit->setText(QString::number(*eerste));
    } else {
        // Without customers no number is set, so the filtering, the empty name and the loading are
        // done here directly.
        FilterOpKlant(std::nullopt);
        ToonKlantGegevens(QString(), false);
        LaadAfspraken(std::nullopt);
    }
    ZetModus(2);
    ZetKnoppen();
    KortingsPercentage = 0;
    resize(620, 460);
}

GK::~TOnderhoudPrijsAfsprakenPerArtikelgroepPerDebiteurForm()
{
    // The work table is this window's alone: it goes with it.
    KtagTable->close();
    LaadKtagTable->close();
    // An exception that leaves a destructor ends the program, so a failed removal stops here.
    try {
        groepkorting::VerwijderWerkTabel(*HoofdDataModule->ZarnDatabase, WerkTabel);
    } catch (const std::exception &) {
        // Left behind for the next opening of this process to replace.
    }
}

void GK::FilterOpKlant(std::optional<int> nummer)
{
    // A change still open in a row is dropped, not saved; callers that want to keep it must post
    // first.
    if (bewerkt(*KtagTable))
        KtagTable->cancel();
    // Customer 1204 gives the range 1204 to 1204. Without a number the lower bound 1 lies above
    // the upper bound 0, so no row can fit.
    if (nummer)
        KtagTable->setRange({*nummer}, {*nummer});
    else
        KtagTable->setRange({1}, {0});  // no customer: no rows
}

void GK::herlaad()
{
    // The rows were written through LaadKtagTable, so KtagTable has to read again before the
    // grid's model does.
    KtagTable->refresh();
    KtagTable->first();
    GegevensDBGridESC->datasetModel()->reload();
}

void GK::LaadAfspraken(std::optional<int> nummer)
{
    if (bewerkt(*KtagTable))
        KtagTable->cancel();
    // Fills the work table but leaves the range of KtagTable alone: what the grid shows still
    // depends on the last FilterOpKlant.
    groepkorting::LaadAfspraken(*LaadKtagTable, *ZoekKtagTable, *ArtgpnTable, nummer);
    herlaad();
}

void GK::NummerGewijzigd()
{
    // In Modus 1 the rows go, because they belonged to the earlier number; they return once the
    // grid is entered. In Modus 0 only the customer's details are renewed. While browsing, the
    // range is set before the loading, so that the reload at its end shows the right customer.
    const QString tekst = DebiteurnummerEdit->text();
    if (Modus == 1) {
        FilterOpKlant(std::nullopt);
        ToonKlantGegevens(tekst, false);
    } else if (Modus == 0) {
        ToonKlantGegevens(tekst, false);
    } else {
        FilterOpKlant(Klant());
        ToonKlantGegevens(tekst, false);
        LaadAfspraken(Klant());
    }
    ZetKnoppen();
}

void GK::naarKlant(const std::optional<int> &nummer)
{
    dlg::WaitCursor wacht;
    // Setting the text is enough to load the customer. Without a result, as at the end of the
    // list, the current customer stays and only the focus moves.
    if (nummer)
        DebiteurnummerEdit->setText(QString::number(*nummer));
    DebiteurnummerEdit->setFocus();
}

void GK::ZetKnoppen()
{
    const bool bladeren = Modus >= 2;
    const bool bewerken = Modus <= 1;
    // Changing and deleting need at least one visible row, while a new entry needs an existing
    // customer.
    const bool rijen = KtagTable->active() && !KtagTable->isEmpty();
    for (QPushButton *b : {ZoekenBitBtn, FirstBitBtn, VorigeBitBtn, VolgendeBitBtn, LastBitBtn})
        b->setEnabled(bladeren);
    InvoegenBitBtn->setEnabled(bladeren && KlantBestaat(DebiteurnummerEdit->text()));
    WijzigenBitbtn->setEnabled(bladeren && rijen);
    VerwijderenBitBtn->setEnabled(bladeren && rijen);
    for (QPushButton *b : {OpslaanBitBtn, AnnulerenBitBtn, OptiesBitBtn})
        b->setEnabled(bewerken);
    for (QAction *a : {AllesSelecteren1, SelectieOmkeren1, PrijsafspraakVoorSelectie1})
        a->setEnabled(bewerken);
    AfsluitenBitBtn->setEnabled(Modus == 2);
    // In Modus 0 the customer is fixed. In Modus 1 the panel stays open until gridBinnen has
    // accepted the number.
    ZoekPanel->setEnabled(Modus == 1 || Modus == 2);
    DebiteurZoekenSpeedButton->setEnabled(Modus == 1);
    using namespace controls;
    // While editing, the user works cell by cell; while browsing, whole rows are selected and
    // nothing can be typed.
    const GridOptions opties = bewerken
        ? dgEditing | dgTitles | dgIndicator | dgColLines | dgRowLines | dgTabs | dgConfirmDelete | dgCancelOnExit
        : dgTitles | dgIndicator | dgColLines | dgRowLines | dgTabs | dgRowSelect | dgConfirmDelete | dgCancelOnExit;
    // Set only on a difference, because this method also runs at each change of the number and
    // should then leave the grid alone.
    if (GegevensDBGridESC->options() != opties)
        GegevensDBGridESC->setOptions(opties);
    if (GegevensDBGridESC->readOnly() != !bewerken)
        GegevensDBGridESC->setReadOnly(!bewerken);
}

void GK::gridBinnen()
{
    // In Modus 1 the number is checked on entering the grid: filled in, no stored rows yet, and an
    // existing customer. Each refusal returns before the panel is locked, so the number can still
    // be corrected.
    if (Modus == 1) {
        const QString tekst = DebiteurnummerEdit->text();
        const auto n = Klant();
        if (tekst.trimmed().isEmpty()) {
            Waarschuw(QStringLiteral("Geef een klantnummer op!"));
            return;
        }
        if (n && klantgrid::HeeftRijen(*ZoekKtagTable, *n)) {
            Waarschuw(QStringLiteral("Voor deze klant zijn er al prijsafspraken.\rGeef een ander klantnummer op en druk op ENTER."));
            return;
        }
        if (!KlantBestaat(tekst)) {
            Waarschuw(QStringLiteral(
                "Het opgegeven klantnummer komt niet in het klantenbestand voor.\rGeef een bestaande klantnummer op."));
            return;
        }
        // Only an empty grid is filled, so that coming back into it does not wipe out earlier
        // ticks. The rows stand under -1 for the time being; the real number is handed over on
        // saving. The last reload is needed because the range is set after the loading.
        if (KtagTable->isEmpty()) {
            LaadAfspraken(-1);
            ToonKlantGegevens(tekst, false);
            FilterOpKlant(-1);
            herlaad();
        }
    }
    if (Modus <= 1)
        ZoekPanel->setEnabled(false);
}

void GK::toetsFilter(QChar &toets)
{
    // Keys in the other columns pass unchanged.
    if (GegevensDBGridESC->selectedIndex() != KortingKolom)
        return;
    // A row without a tick takes no discount: the key is replaced by an empty character.
    if (!KtagTable->fieldByName(JaNee).asBoolean()) {
        toets = QChar();
        return;
    }
    QLineEdit *e = GegevensDBGridESC->inplaceEditor();
    const QString tekst = e ? e->text() : QString();
    // With the whole text selected, the next key replaces it instead of adding to it, and the
    // filter has to know the difference.
    const bool alles = e && !tekst.isEmpty() && e->selectedText() == tekst;
    toets = klantgrid::FilterDecimaleToets(tekst, alles, toets, 3);
}

void GK::elkeRij(const std::function<void()> &werk)
{
    // Works on the rows within the current range, so on one customer. An open change is saved
    // first, because the walk leaves the current row.
    if (bewerkt(*KtagTable))
        KtagTable->post();
    // The two index fields are remembered to find the row again afterwards. This works as long as
    // the given work does not change them.
    const QVariantList terug{KtagTable->fieldByName(QStringLiteral("Debiteurnummer")).value(),
                             KtagTable->fieldByName(QStringLiteral("ArtikelgroepKode")).value()};
    // Keeps the grid from following each step of the walk.
    KtagTable->disableControls();
    try {
        for (KtagTable->first(); !KtagTable->eof(); KtagTable->next()) {
            KtagTable->edit();
            werk();
            KtagTable->post();
        }
    } catch (...) {
        // The row that failed is dropped, but rows already posted stay changed. The controls are
        // switched on again before the exception goes on, or the grid would stay frozen.
        KtagTable->cancel();
        KtagTable->enableControls();
        throw;
    }
    KtagTable->findKey(terug);
    KtagTable->enableControls();
    // Reads the rows into the grid again, as it did not follow the walk.
    GegevensDBGridESC->datasetModel()->reload();
}

void GK::SelecteerAlles()
{
    elkeRij([this] {
        KtagTable->fieldByName(JaNee).setAsBoolean(true);
        KtagTable->fieldByName(Geselecteerd).setAsBoolean(true);
    });
}

void GK::KeerSelectieOm()
{
    elkeRij([this] {
        // Read once beforehand, since in Modus 0 and 1 the new tick already changes Geselecteerd.
        // A ticked row that lost its selection after receiving a discount has false here, so it
        // stays ticked and is selected again.
        const bool was = KtagTable->fieldByName(Geselecteerd).asBoolean();
        KtagTable->fieldByName(JaNee).setAsBoolean(!was);
        KtagTable->fieldByName(Geselecteerd).setAsBoolean(!was);
    });
}

void GK::KortingVoorSelectie()
{
    elkeRij([this] {
        // Leaves only the work on this row; elkeRij still posts it, unchanged, and goes on.
        if (!KtagTable->fieldByName(Geselecteerd).asBoolean())
            return;
        KtagTable->fieldByName(Korting).setAsFloat(KortingsPercentage);
        // The row keeps its tick but leaves the selection, so a following percentage applies only
        // to rows selected after this. Its colour goes from navy to light green.
        KtagTable->fieldByName(Geselecteerd).setAsBoolean(false);
    });
}

bool GK::VraagKortingsPercentage()
{
    // Declared outside the loop, so a refused entry comes back in the box to be corrected.
    QString tekst = QStringLiteral("0");
    for (;;) {
        if (!dlg::inputQuery(QStringLiteral("Geef een kortingspercentage op."), QStringLiteral("Korting"), tekst))
            return false;
        bool ok = false;
        // The comma is replaced in a copy, so "7,5" gives 7.5 while the typed text stays as it
        // was. "7.5" converts too, but the test on the point refuses it, and the question is put
        // again.
        const double waarde = QString(tekst).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        // A decimal comma only, as the box asks for.
        if (ok && !tekst.contains(QLatin1Char('.'))) {
            KortingsPercentage = waarde;
            return true;
        }
    }
}

void GK::InvoegenBitBtnClick()
{
    const QString nr = DebiteurnummerEdit->text();
    if (nr.isEmpty()) {
        dlg::showMessage(QStringLiteral("Geef een bestaand debiteurnummer op en klik op \"nieuw\"!"));
        return;
    }
    // The mode comes before the clearing, so that the change of text is treated as a new entry and
    // does not load a customer.
    ZetModus(1);
    DebiteurnummerEdit->clear();
    FilterOpKlant(std::nullopt);
    ToonKlantGegevens(QString(), false);
    LaadAfspraken(std::nullopt);
    ZetModus(1);
    ZetKnoppen();
    // The number returns while Modus is 1, so only the customer's details appear. The focus must
    // come last: entering the grid starts gridBinnen, which checks this number and fills the rows.
    DebiteurnummerEdit->setText(nr);
    GegevensDBGridESC->setFocus();
}

void GK::WijzigenBitbtnClick()
{
    // ZetKnoppen must run before the focus moves, because it makes the grid editable. Entering the
    // grid then locks the customer panel, and the cursor starts on the tick.
    ZetModus(0);
    ZetKnoppen();
    GegevensDBGridESC->setFocus();
    GegevensDBGridESC->setSelectedIndex(0);
}

void GK::OpslaanBitBtnClick()
{
    dlg::WaitCursor wacht;
    // The text still open in a cell counts.
    GegevensDBGridESC->commitEditor();
    // The text taken from the cell can leave the row open, and TeBewaren should see it posted.
    if (bewerkt(*KtagTable))
        KtagTable->post();
    if (Modus <= 1) {
        const auto n = Klant();
        // Without a usable number nothing is written, and the window stays in its mode.
        if (!n)
            return;
        // The work rows stay as they are until the stored rows are replaced:
        // a save that fails keeps what the user typed, and the mode.
        groepkorting::SchrijfAfspraken(*ZoekKtagTable, *n, groepkorting::TeBewaren(*KtagTable));
        ZetModus(2);
        // Needed after a new entry, whose rows were shown under -1; from here the range follows
        // the real number.
        FilterOpKlant(n);
        LaadAfspraken(n);
    }
    ZetModus(2);
    ZetKnoppen();
    DebiteurnummerEdit->setFocus();
}

void GK::VerwijderenBitBtnClick()
{
    if (dlg::messageDlg(QStringLiteral("Weet u zeker dat u alle prijsafspraken van deze klant wilt verwijderen?"),
                        dlg::MsgType::Warning, dlg::mbYes | dlg::mbNo) == dlg::mrYes) {
        dlg::WaitCursor wacht;
        // Removes the stored rows of this customer only.
        if (const auto n = Klant())
            klantgrid::VerwijderRijen(*ZoekKtagTable, *n);
        LaadAfspraken(std::nullopt);
        ZetModus(2);
        // The window goes on with the lowest customer that still has rows, or with an empty number
        // when none is left.
        const auto eerste = klantgrid::LaagsteKlantMetRijen(*ZoekKtagTable);
        const QString tekst = eerste ? QString::number(*eerste) : QString();
        // A line edit does not report a change when it gets the text it already has, so the
        // loading is then started directly.
        if (DebiteurnummerEdit->text() == tekst)
            NummerGewijzigd();
        else
            DebiteurnummerEdit->setText(tekst);
    }
    ZetModus(2);
    ZetKnoppen();
}

void GK::AnnulerenBitBtnClick()
{
    dlg::WaitCursor wacht;
    // Thrown away before the cancel, so that the text in an open cell does not reach the row.
    GegevensDBGridESC->discardEditor();
    if (bewerkt(*KtagTable))
        KtagTable->cancel();
    if (Modus == 1) {
        // A cancelled new entry goes to the lowest customer with stored rows, or to 0 when there
        // are none.
        const auto eerste = klantgrid::LaagsteKlantMetRijen(*ZoekKtagTable).value_or(0);
        ZetModus(2);
        const QString tekst = QString::number(eerste);
        if (DebiteurnummerEdit->text() == tekst)
            NummerGewijzigd();
        else
            DebiteurnummerEdit->setText(tekst);
    } else {
        ZetModus(2);
        // The customer has not changed, so loading the stored rows again undoes the edits in the
        // work table.
        LaadAfspraken(Klant());
    }
    ZetModus(2);
    ZetKnoppen();
    DebiteurnummerEdit->setFocus();
}

void GK::OptiesBitBtnClick()
{
    auto *opties = new TPrijsAfsprakenPerArtikelgroepOptionForm(nullptr);
    // The form frees itself on closing, so it is not deleted here and its pointer is of no use
    // afterwards.
    opties->setAttribute(Qt::WA_DeleteOnClose);
    opties->Doel = this;
    dlg::execModal(opties);
}

bool GK::formKeyDown(QKeyEvent *event)
{
    const int k = event->key();
    if (k == Qt::Key_F2 && Modus == 2) {
        if (DebiteurnummerEdit->hasFocus() && DebiteurZoekenSpeedButton->isEnabled())
            DebiteurZoekenSpeedButton->click();
        else
            ZoekenBitBtnClick();
        return true;
    }
    // The base gets the key first; what follows handles only what it leaves.
    if (TKlantGridBasisForm::formKeyDown(event))
        return true;
    if (DebiteurnummerEdit->hasFocus()) {
        // Up goes to the next customer and Down to the previous one. A click on a disabled button
        // does nothing, so while editing the keys are merely taken.
        if (k == Qt::Key_Up) {
            VolgendeBitBtn->click();
            return true;
        }
        if (k == Qt::Key_Down) {
            VorigeBitBtn->click();
            return true;
        }
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab) {
            // Enter or Tab on the number goes on to the grid by the shortest way: a customer
            // without rows starts a new entry, one with rows a change. In Modus 1 entering the
            // grid starts the check of the number.
            if (Modus == 2 && KtagTable->isEmpty()) {
                // Called directly, not through the button, so an unknown number gets this far too;
                // gridBinnen then gives the warning.
                if (!DebiteurnummerEdit->text().isEmpty())
                    InvoegenBitBtnClick();
                GegevensDBGridESC->setFocus();
            } else if (Modus == 2) {
                WijzigenBitbtnClick();
            } else if (Modus == 1) {
                GegevensDBGridESC->setFocus();
            }
            return true;
        }
    }
    // With a cell editor open, Enter is left to the editor.
    if (GegevensDBGridESC->hasFocus() && (k == Qt::Key_Return || k == Qt::Key_Enter) && Modus <= 1
        && !GegevensDBGridESC->inplaceEditor()) {
        // Enter acts as Tab in the grid.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(GegevensDBGridESC, &tab);
        return true;
    }
    return false;
}

TPrijsAfsprakenPerArtikelgroepOptionForm::TPrijsAfsprakenPerArtikelgroepOptionForm(QWidget *owner)
    : controls::Form(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("PrijsAfsprakenPerArtikelgroepOptionForm"));
    setWindowTitle(QStringLiteral("Opties"));
    OptionRadioGroup = controls::named<QGroupBox>("OptionRadioGroup", QStringLiteral("Keuze"), this);
    // The layout and the button group must exist before ZetItems, which adds the radio buttons to
    // both.
    new QVBoxLayout(OptionRadioGroup);
    m_groep = new QButtonGroup(this);
    ZetItems({QStringLiteral("Alles selectereren"), QStringLiteral("Selectie omkeren"),
              QStringLiteral("Prijsafspraak voor selectie")},
             2);
    OKBitBtn = controls::named<QPushButton>("OKBitBtn", QStringLiteral("OK"), this);
    OKBitBtn->setDefault(true);
    CancelBitBtn = controls::named<QPushButton>("CancelBitBtn", QStringLiteral("Annulerern"), this);
    auto *knoppen = new QHBoxLayout;
    knoppen->addStretch();
    knoppen->addWidget(OKBitBtn);
    knoppen->addWidget(CancelBitBtn);
    auto *l = new QVBoxLayout(this);
    l->addWidget(OptionRadioGroup);
    l->addLayout(knoppen);
    connect(OKBitBtn, &QPushButton::clicked, this, [this] { OKBitBtnClick(); });
    connect(CancelBitBtn, &QPushButton::clicked, this, [this] { CancelBitBtnClick(); });
}

// Gives the position in the list, or -1 when nothing is chosen, which matches none of the choices
// in OKBitBtnClick.
int TPrijsAfsprakenPerArtikelgroepOptionForm::ItemIndex() const { return m_groep->checkedId(); }

void TPrijsAfsprakenPerArtikelgroepOptionForm::setItemIndex(int index)
{
    // An index without a button leaves the choice as it was.
    if (QAbstractButton *b = m_groep->button(index))
        b->setChecked(true);
}

void TPrijsAfsprakenPerArtikelgroepOptionForm::ZetItems(const QStringList &items, int gekozen)
{
    // Deleting the buttons also takes them out of the layout and the group. The list has to be
    // emptied as well, or it would keep pointers to deleted buttons.
    qDeleteAll(Items);
    Items.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto *r = new QRadioButton(items.at(i), OptionRadioGroup);
        r->setObjectName(QStringLiteral("Item%1").arg(i));
        OptionRadioGroup->layout()->addWidget(r);
        // The position serves as id, so the order of the texts decides what OKBitBtnClick carries
        // out.
        m_groep->addButton(r, i);
        Items << r;
    }
    setItemIndex(gekozen);
}

void TPrijsAfsprakenPerArtikelgroepOptionForm::OKBitBtnClick()
{
    // Window and choice are put in local variables before the form closes, because it may be
    // deleted on closing. Without a Doel the current window is used.
    GK *v = Doel ? Doel.data() : GK::Huidig();
    const int keuze = ItemIndex();
    // The window the choice works on first closes this one: the percentage
    // box is shown on its own.
    dlg::done(this, dlg::mrOk);
    if (!v)
        return;
    // The numbers follow the order given to ZetItems in the constructor: 0 selects all, 1 inverts
    // and 2 asks for a percentage.
    if (keuze == 0)
        v->SelecteerAlles();
    else if (keuze == 1)
        v->KeerSelectieOm();
    else if (keuze == 2 && v->VraagKortingsPercentage())
        v->KortingVoorSelectie();
}

void TPrijsAfsprakenPerArtikelgroepOptionForm::CancelBitBtnClick() { dlg::done(this, dlg::mrCancel); }
