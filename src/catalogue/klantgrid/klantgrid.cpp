/*
 * Shows and edits the rows of one table for one customer at a time, with the table, columns and
 * messages supplied through KlantGridOpties. Bouw has to run before anything else: it makes the
 * tables, the grid and the connections and shows the first customer. Modus steers the rest: 0
 * changes existing rows, 1 enters new ones, 2 browses, and ZetKnoppen brings the controls in line
 * after each switch. The number edit leads, and filterOpKlant limits RijenTable to its customer.
 * ZoekRijenTable is a second cursor on the same table, used to check, copy, delete and restore
 * rows without moving the grid.
 */
#include "catalogue/klantgrid/klantgrid.h"

#include "catalogue/artikelen/zoekenartikel.h"
#include "catalogue/klantgrid/selectieprijsafspraken.h"
#include "catalogue/klantgrid/verwijderselectie.h"
#include "core/start/foutafhandeling.h"
#include "core/start/hoofddatamodule.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>


namespace {

// Together these two fields are the key of a row and the index order of both row tables, so a
// customer's rows lie next to each other.
const QString Nr = QStringLiteral("DebiteurNummer");
const QString Kode = QStringLiteral("ArtikelKode");

} // namespace


namespace {

// The grid of the window, which tells when the focus comes into it.
class KlantGridESC : public TDBGridESC {
public:
    using TDBGridESC::TDBGridESC;
    // Bouw points this at gridBinnen, so the checks on the customer run each time the focus enters
    // the grid; an empty function is skipped.
    std::function<void()> OnEnter;

protected:
    void doEnter() override
    {
        if (OnEnter)
            OnEnter();
    }
};

// The article-code check off while a step runs (and on again however it ends).
struct ZonderKontrole {
    // A reference to the form's own flag, so the guard must not outlive the form. The old value is
    // kept because guards may nest: an inner one then puts back false and only the outermost one
    // puts back true.
    bool &vlag;
    bool oud;
    explicit ZonderKontrole(bool &v) : vlag(v), oud(v) { vlag = false; }
    ~ZonderKontrole() { vlag = oud; }
};

} // namespace

TKlantGridForm::TKlantGridForm(QWidget *owner) : TKlantGridBasisForm(owner) {}

TKlantGridForm::~TKlantGridForm()
{
    // The views close before the widgets that show them go.
    if (RijenTable)
        RijenTable->close();
}

// Builds in a fixed order: the tables and their handlers, then the controls that show them, then
// the connections, and last the opening and the first customer. The grid part asks RijenTable
// which fields are calculated, so the tables have to come first.
void TKlantGridForm::Bouw(const KlantGridOpties &opties)
{
    m_opties = opties;
    db::Database *zarn = HoofdDataModule->ZarnDatabase;
    const QString sleutel = Nr + QStringLiteral(";") + Kode;

    RijenTable = controls::named<db::Table>(opties.tabelNaamIntern.toLatin1().constData(), zarn, opties.tabelNaam, this);
    RijenTable->setIndexFieldNames(sleutel);
    // The calculated fields have to be defined before the table opens and before the columns are
    // coloured below.
    BerekendeVelden(*RijenTable);
    RijenTable->onCalcFields = [this](db::Dataset &ds) { BerekenVelden(ds); };
    // Gives a new row the customer of the window, unless it already has a number. With 12 as the
    // customer the row starts with DebiteurNummer 12; without a customer the field stays null.
    RijenTable->onNewRecord = [this](db::Dataset &ds) {
        db::Field &nr = ds.fieldByName(Nr);
        if (nr.isNull() && Klant())
            nr.setAsInteger(*Klant());
    };
    RijenTable->beforePost = [this](db::Dataset &ds) {
        // Remembered here because after the post the table is no longer in insert state and
        // afterPost could not tell a new row from a changed one.
        m_nieuwePost = ds.state() == db::DatasetState::Insert;
        voorPost(ds);
    };
    // After a new row the grid stands on the last row.
    RijenTable->afterPost = [this](db::Dataset &ds) {
        // The mark is read and cleared in one step, so one new row moves the cursor to the end
        // once.
        if (std::exchange(m_nieuwePost, false))
            ds.last();
    };
    // The signal comes for every field; only the article code is checked, and its name is compared
    // without regard to case.
    connect(RijenTable, &db::Dataset::fieldChanged, this, [this](db::Field *veld) {
        if (veld && veld->fieldName().compare(Kode, Qt::CaseInsensitive) == 0)
            ontbrekendeKode(veld);
    });
    // Searching, deleting or restoring through this second cursor leaves the position and the edit
    // state of RijenTable alone.
    ZoekRijenTable = controls::named<db::Table>(("Zoek" + opties.tabelNaamIntern).toLatin1().constData(), zarn,
                                                opties.tabelNaam, this);
    ZoekRijenTable->setIndexFieldNames(sleutel);
    RijenDS = controls::named<db::DataSource>("RijenDS", RijenTable, this);
    ArtTable = controls::named<db::Table>("ArtTable", zarn, QStringLiteral("art.DB"), this);
    ArtTable->setIndexFieldNames(QStringLiteral("Kode"));
    // A cursor of its own for copying, so walking through the articles does not move ArtTable, on
    // which ArtikelBestaat searches.
    KopieArtTable = controls::named<db::Table>("KopieArtTable", zarn, QStringLiteral("art.DB"), this);
    KopieArtTable->setIndexFieldNames(QStringLiteral("Kode"));

    // The customer at the top, the buttons on the right.
    const Klantdeel kd = BouwKlantdeel(QStringLiteral("klantnr."), "DebiteurenDebiteurNaamEdit",
                                       "DebiteurenDebiteurAdresEdit", "DebiteurenDebiteurWoonplaatsEdit",
                                       "CopyGegevensBitBtn", QStringLiteral("&Gegev. kopiëren"));
    DebiteurZoekenSpeedButton->hide();
    DebiteurenDebiteurNaamEdit = kd.Naam;
    DebiteurenDebiteurAdresEdit = kd.Adres;
    DebiteurenDebiteurWoonplaatsEdit = kd.Plaats;
    CopyGegevensBitBtn = kd.Extra;
    InvoegenBitBtn->hide();

    auto *grid = controls::named<KlantGridESC>(opties.gridNaam.toLatin1().constData(), this);
    Grid = grid;
    Grid->setDataSource(RijenDS);
    Grid->setColumns(opties.kolommen);
    grid->OnEnter = [this] { gridBinnen(); };
    Grid->OnKeyPress = [this](QChar &c) { toetsFilter(c); };
    connect(Grid, &controls::DBGrid::editButtonClick, this, [this] { ArtikelZoeken(); });
    // Columns that show a calculated field get a colour of their own; a column whose field is not
    // found in the table is passed over.
    for (int i = 0; i < opties.kolommen.size(); ++i)
        if (db::Field *f = RijenTable->findField(opties.kolommen.at(i).fieldName); f && f->calculated())
            Grid->column(i).color = klantgrid::Licht3D;
    Grid->setColumns(Grid->columns());
    RightPopupMenu = controls::named<QMenu>("RightPopupMenu", this);
    Verwijderen1 = RightPopupMenu->addAction(QStringLiteral("Verwijderen"));
    Verwijderen1->setObjectName(QStringLiteral("Verwijderen1"));
    Verwijderen1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // With this context Ctrl+D works only while the focus is in the grid or in its cell editor,
    // and it needs the action to be added to the grid, as the next line does.
    Verwijderen1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Grid->addAction(Verwijderen1);
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { RightPopupMenu->popup(Grid->viewport()->mapToGlobal(p)); });
    // Deletes the current row directly in RijenTable. The buttons are set again because the last
    // row may have gone, which changes what is allowed.
    connect(Verwijderen1, &QAction::triggered, this, [this] {
        if (RijenTable->active() && !RijenTable->isEmpty())
            RijenTable->deleteRecord();
        ZetKnoppen();
    });

    Schik(Grid);

    connect(FirstBitBtn, &QPushButton::clicked, this, &TKlantGridForm::FirstBitBtnClick);
    connect(VorigeBitBtn, &QPushButton::clicked, this, &TKlantGridForm::VorigeBitBtnClick);
    connect(VolgendeBitBtn, &QPushButton::clicked, this, &TKlantGridForm::VolgendeBitBtnClick);
    connect(LastBitBtn, &QPushButton::clicked, this, &TKlantGridForm::LastBitBtnClick);
    connect(InvoegenBitBtn, &QPushButton::clicked, this, &TKlantGridForm::InvoegenBitBtnClick);
    connect(WijzigenBitbtn, &QPushButton::clicked, this, &TKlantGridForm::WijzigenBitbtnClick);
    connect(VerwijderenBitBtn, &QPushButton::clicked, this, &TKlantGridForm::VerwijderenBitBtnClick);
    connect(CopyGegevensBitBtn, &QPushButton::clicked, this, &TKlantGridForm::CopyGegevensBitBtnClick);
    connect(OpslaanBitBtn, &QPushButton::clicked, this, &TKlantGridForm::OpslaanBitBtnClick);
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &TKlantGridForm::AnnulerenBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TKlantGridForm::AfsluitenBitBtnClick);

    // Opening: the lowest customer number, or nothing.
    // The look-ups first: the rows' calculated fields read them.
    for (db::Table *t : {DebiTable, ArtTable, KopieArtTable, ZoekRijenTable, RijenTable})
        t->open();
    // Browsing has to be set before a number is shown, because only in mode 2 does NummerGewijzigd
    // set the range as well as show the customer.
    ZetModus(2);
    if (const auto eerste = klantgrid::EersteKlant(*DebiTable)) {
        DebiteurnummerEdit->setText(QString::number(*eerste));
    } else {
        // Without customers no text is set, so no change signal arrives and both steps are done by
        // hand.
        filterOpKlant(QString());
        ToonKlantGegevens(QString());
    }
    ZetModus(2);
    ZetKnoppen();
    m_gridBevestigd = false;
}

// Shows a number in the edit; the same number shown again still shows the
// customer anew.
static void toonNummer(QLineEdit *edit, const QString &tekst, const std::function<void()> &opnieuw)
{
    // QLineEdit gives no change signal for an equal text. When customer 5 is shown and 5 has to be
    // shown again after a cancel, the handler must therefore be called directly.
    if (edit->text() == tekst)
        opnieuw();
    else
        edit->setText(tekst);
}

// A null value, a text that is no whole number or a closed article table counts as not existing.
// The search moves the cursor of ArtTable.
bool TKlantGridForm::ArtikelBestaat(const QVariant &kode)
{
    bool ok = false;
    const int k = kode.toInt(&ok);
    return ok && !kode.isNull() && ArtTable->active() && ArtTable->findKey({k});
}

// In mode 2 the rows follow the number. In modes 0 and 1 only the customer's details do, and in
// mode 1 the rows are hidden as well, until RijenBinnen has accepted the customer.
void TKlantGridForm::NummerGewijzigd()
{
    const QString tekst = DebiteurnummerEdit->text();
    if (tekst.trimmed().compare(QStringLiteral("NULL"), Qt::CaseInsensitive) == 0) {
        // Clearing changes the text and so brings this handler back with an empty one; that second
        // call does the work, and this one stops.
        DebiteurnummerEdit->clear();
        return;
    }
    if (Modus == 0 || Modus == 1) {
        ToonKlantGegevens(tekst);
        // New rows stay out of sight until the grid is entered with a customer that passes.
        if (Modus == 1)
            filterOpKlant(QString());
    } else if (Modus == 2) {
        filterOpKlant(tekst);
        ToonKlantGegevens(tekst);
    }
    ZetKnoppen();
}

// Limits RijenTable to one customer: "12" gives the range 12 to 12 on the first key field, so all
// articles of customer 12. m_bereik alone cannot tell "no customer" from "no range set yet", which
// is why m_bereikGezet exists. Callers put it to false to force the range to be set again for the
// same number.
void TKlantGridForm::filterOpKlant(const QString &tekst)
{
    const auto n = klantgrid::Nummer(tekst);
    if (m_bereikGezet && m_bereik == n)
        return;
    // A new row nobody typed in does not survive the change.
    if (RijenTable->state() == db::DatasetState::Insert && !RijenTable->modified())
        RijenTable->cancel();
    if (n)
        RijenTable->setRange({*n}, {*n});
    else
        RijenTable->setRange({1}, {0});  // no customer: no rows
    m_bereik = n;
    m_bereikGezet = true;
}

// Called after saving, cancelling, deleting and copying, when rows may have changed through
// ZoekRijenTable; the grid's model then reads its rows again.
void TKlantGridForm::herlaadGrid()
{
    RijenTable->first();
    Grid->datasetModel()->reload();
}

// Derives the state of all controls from Modus, whether the customer exists and whether there are
// rows, so it has to be called after any of these changes. For example, browsing at an existing
// customer without rows gives Wijzigen and copying, but no Verwijderen.
void TKlantGridForm::ZetKnoppen()
{
    const bool bestaat = KlantBestaat(DebiteurnummerEdit->text());
    const bool rijen = RijenTable->active() && !RijenTable->isEmpty();
    const bool bladeren = Modus >= 2;
    for (QPushButton *b : {ZoekenBitBtn, InvoegenBitBtn, FirstBitBtn, VorigeBitBtn, VolgendeBitBtn, LastBitBtn})
        b->setEnabled(bladeren);
    WijzigenBitbtn->setEnabled(bladeren && bestaat);
    VerwijderenBitBtn->setEnabled(bladeren && bestaat && rijen);
    OpslaanBitBtn->setEnabled(Modus <= 1);
    AnnulerenBitBtn->setEnabled(Modus <= 1);
    AfsluitenBitBtn->setEnabled(Modus == 2);
    CopyGegevensBitBtn->setEnabled((Modus == 1 || Modus == 2) && bestaat && !rijen);
    ZoekPanel->setEnabled(Modus == 1 || Modus == 2);
    Verwijderen1->setEnabled(Modus <= 1 || Modus == 3);
    DebiteurZoekenSpeedButton->setEnabled(Modus == 1);
    using namespace controls;
    // The working modes edit cell by cell. Browsing selects whole rows, and several at once, which
    // is what VerwijderenBitBtnClick reads as the marked rows.
    const GridOptions opties = Modus <= 1
        ? dgEditing | dgTitles | dgIndicator | dgColLines | dgRowLines | dgTabs | dgConfirmDelete | dgCancelOnExit
        : dgTitles | dgIndicator | dgColLines | dgRowLines | dgTabs | dgRowSelect | dgConfirmDelete | dgCancelOnExit
              | dgMultiSelect;
    // Options and read-only are set only when they differ, so a call while the user is working
    // leaves the grid undisturbed.
    if (Grid->options() != opties)
        Grid->setOptions(opties);
    if (Grid->readOnly() != (Modus >= 2))
        Grid->setReadOnly(Modus >= 2);
    // Rows marked for deletion white on navy while browsing; the cell being
    // worked on light green.
    QPalette p = Grid->palette();
    p.setColor(QPalette::Highlight, Modus == 2 ? QColor(0, 0, 128) : QColor(197, 222, 197));
    p.setColor(QPalette::HighlightedText, Modus == 2 ? QColor(Qt::white) : p.color(QPalette::Text));
    Grid->setPalette(p);
    KnoppenGezet();
}

// Moves to another customer, but not while a row is being changed or entered. Without a number,
// such as no previous customer, the edit keeps its text.
void TKlantGridForm::naarKlant(const std::optional<int> &nummer, QPushButton *knop)
{
    if (RijenTable->state() == db::DatasetState::Edit || RijenTable->state() == db::DatasetState::Insert)
        return;
    knop->setEnabled(false);
    if (nummer)
        DebiteurnummerEdit->setText(QString::number(*nummer));
    // When no number was set, no change handler has switched the button on again, so that is done
    // here. The focus goes back to the edit, as a disabled button cannot hold it.
    knop->setEnabled(Modus >= 2);
    DebiteurnummerEdit->setFocus();
}

void TKlantGridForm::FirstBitBtnClick() { naarKlant(klantgrid::EersteKlant(*DebiTable), FirstBitBtn); }
void TKlantGridForm::LastBitBtnClick() { naarKlant(klantgrid::LaatsteKlant(*DebiTable), LastBitBtn); }
void TKlantGridForm::VorigeBitBtnClick()
{
    naarKlant(klantgrid::VorigeKlant(*DebiTable, DebiteurnummerEdit->text()), VorigeBitBtn);
}
void TKlantGridForm::VolgendeBitBtnClick()
{
    naarKlant(klantgrid::VolgendeKlant(*DebiTable, DebiteurnummerEdit->text()), VolgendeBitBtn);
}

// With rows present this starts changing them (mode 0); without rows it starts new ones for the
// same customer (mode 1).
void TKlantGridForm::WijzigenBitbtnClick()
{
    if (RijenTable->active() && !RijenTable->isEmpty()) {
        // -1 stands for no copy source. RijenBinnen reads it: after a copy it no longer refuses a
        // customer for having rows.
        m_kopieSoort = m_kopieKlant = -1;
        // The snapshot has to be taken before the first change, since AnnulerenBitBtnClick
        // restores the rows from it.
        m_momentopname = klantgrid::LeesRijen(*ZoekRijenTable, Klant().value_or(0));
        MomentopnameGenomen();
        ZetModus(0);
        ZetKnoppen();
        RijenTable->edit();
        Grid->setFocus();
    } else {
        // nieuweRijen(false) empties the edit, so the number is kept here and put back. Setting it
        // in mode 1 shows the customer but no rows; giving the grid the focus then runs the checks
        // and brings them in.
        const QString nr = DebiteurnummerEdit->text();
        nieuweRijen(false);
        DebiteurnummerEdit->setText(nr);
        Grid->setFocus();
    }
    Grid->setSelectedIndex(0);
}

void TKlantGridForm::InvoegenBitBtnClick() { nieuweRijen(false); }

// Starts a new row. Through Enter the customer has already been checked and stays; otherwise the
// number is emptied and the user starts by typing one.
void TKlantGridForm::nieuweRijen(bool viaEnter)
{
    if (!viaEnter) {
        m_kopieSoort = m_kopieKlant = -1;
        filterOpKlant(QString());
        DebiteurnummerEdit->clear();
    } else {
        filterOpKlant(DebiteurnummerEdit->text());
    }
    // Inserted after the range is set, because filterOpKlant drops an untouched new row when the
    // customer changes.
    RijenTable->insert();
    ZetModus(1);
    ZetKnoppen();
    if (!viaEnter) {
        m_gridBevestigd = false;
        DebiteurnummerEdit->setFocus();
    }
}

// Enter or Tab in the number edit. Giving the grid the focus already runs gridBinnen, which does
// the checks in mode 1, so only browsing goes on from here: to changing when there are rows, to
// new rows when there are none.
void TKlantGridForm::nummerEnter()
{
    Grid->setFocus();
    Grid->setSelectedIndex(0);
    if (Modus != 2)
        return;
    if (!RijenTable->isEmpty()) {
        WijzigenBitbtnClick();
        return;
    }
    // New rows only for a customer that exists.
    if (DebiteurnummerEdit->text().trimmed().isEmpty()) {
        Waarschuw(QStringLiteral("Geef een klantnummer op!"));
        return;
    }
    if (!KlantBestaat(DebiteurnummerEdit->text())) {
        Waarschuw(m_opties.meldingOnbekendeKlant);
        return;
    }
    nieuweRijen(true);
}

void TKlantGridForm::gridBinnen()
{
    RijenBinnen({QStringLiteral("Geef een klantnummer op!"), m_opties.meldingAlRijen, m_opties.meldingOnbekendeKlant});
}

// Decides whether the rows may be worked on. m_gridBevestigd is put to false first and to true
// only at the end, so each refusal leaves it false; CopyGegevensBitBtnClick reads it later.
bool TKlantGridForm::RijenBinnen(const BinnenMeldingen &meldingen)
{
    m_gridBevestigd = false;
    if (Modus == 1) {
        const QString tekst = DebiteurnummerEdit->text().trimmed();
        if (tekst.isEmpty())
            return Waarschuw(meldingen.geenKlant);
        const auto n = klantgrid::Nummer(tekst);
        // Rows this window entered for the customer are no reason to refuse it.
        const bool eigenRijen = m_bereikGezet && m_bereik == n;
        if (!eigenRijen && m_kopieSoort == -1 && klantgrid::HeeftRijen(*ZoekRijenTable, n.value_or(0)))
            return Waarschuw(meldingen.alRijen);
        if (!KlantBestaat(tekst))
            return Waarschuw(meldingen.onbekendeKlant);
        filterOpKlant(tekst);
        // The new row to type in, now under the customer.
        if (RijenTable->isEmpty())
            RijenTable->insert();
    }
    // The number is locked while rows are worked on, so the customer cannot change underneath
    // them.
    if (Modus <= 1)
        ZoekPanel->setEnabled(false);
    Grid->setReadOnly(Modus >= 2);
    m_gridBevestigd = true;
    return true;
}

// Refuses an article code that is empty or unknown by throwing. Because an empty code is refused
// too, code that clears the field itself has to hold a ZonderKontrole.
void TKlantGridForm::ontbrekendeKode(db::Field *veld)
{
    if (!m_artikelKontrole)
        return;
    if (veld->isNull() || !ArtikelBestaat(veld->value()))
        throw UnknownArtKode(QStringLiteral("A"));
}

// Runs before each post and keeps the pair of customer and article unique. A row that lacks either
// part of the key is not checked here.
void TKlantGridForm::voorPost(db::Dataset &ds)
{
    const QVariant nr = ds.fieldByName(Nr).value();
    const QVariant kode = ds.fieldByName(Kode).value();
    if (nr.isNull() || kode.isNull())
        return;
    const bool nieuw = ds.state() == db::DatasetState::Insert;
    // A range left on the search cursor would hide rows outside it, so it is lifted before the key
    // is looked up.
    ZoekRijenTable->cancelRange();
    if (!ZoekRijenTable->findKey({nr, kode}))
        return;
    // A changed row finds itself under its own key. The same rowId means there is no double; a new
    // row has no stored self, so any find counts.
    if (!nieuw && ds.currentRow() && ZoekRijenTable->currentRow()->rowId == ds.currentRow()->rowId)
        return;
    // The customer has this article already: the user chooses, and the post ends without a further word.
    const int antwoord = dlg::messageDlg(DubbeleArtikelVraag(ds.fieldByName(Kode).asString()), dlg::MsgType::Warning,
                                         dlg::mbYes | dlg::mbNo);
    // Yes keeps the row open with an empty code, so that another article can be filled in; No
    // drops what was entered.
    if (antwoord == dlg::mrYes) {
        ZonderKontrole zonder(m_artikelKontrole);
        ds.fieldByName(Kode).clear();
    } else {
        ds.cancel();
    }
    // Put off until the event loop runs again, because the throw below first has to unwind the
    // post.
    QTimer::singleShot(0, this, [this] { Grid->setSelectedIndex(0); });
    throw SilentAbort();
}

// Passes typed keys through the decimal filter, in the decimal columns only; the reference lets
// the filter replace the key.
void TKlantGridForm::toetsFilter(QChar &toets)
{
    if (!m_opties.decimaleKolommen.contains(Grid->selectedIndex()))
        return;
    QLineEdit *e = Grid->inplaceEditor();
    const QString tekst = e ? e->text() : QString();
    // When all text is selected the next key replaces it: with "12,50" selected, typing 3 leaves
    // "3". The filter is told so, since the old text then no longer counts.
    const bool alles = e && !tekst.isEmpty() && e->selectedText() == tekst;
    toets = klantgrid::FilterDecimaleToets(tekst, alles, toets, m_opties.decimalen);
}

// Works in the first column and only while rows are being changed or entered. The chosen article
// is read from the current row of the shared ArtikelTabel, so it has to be read directly after
// KiesArtikel.
void TKlantGridForm::ArtikelZoeken()
{
    if (Modus > 1 || Grid->selectedIndex() != 0)
        return;
    if (!KiesArtikel(this, artikelzoeken::Beperking::Geen))
        return;
    const QString kode = HoofdDataModule->ArtikelTabel->fieldByName(QStringLiteral("Kode")).asString();
    // An open cell editor gets the text and the field follows when the cell is committed. Without
    // an editor the field is written directly, which needs edit state first.
    if (QLineEdit *e = Grid->inplaceEditor()) {
        e->setText(kode);
        return;
    }
    if (RijenTable->state() == db::DatasetState::Browse)
        RijenTable->edit();
    RijenTable->fieldByName(Kode).setAsString(kode);
}

void TKlantGridForm::OpslaanBitBtnClick()
{
    // What is typed in the open cell counts (its article is checked).
    Grid->commitEditor();
    ZonderKontrole zonder(m_artikelKontrole);
    dlg::WaitCursor wacht;
    // A new row nobody typed in is no row to store.
    if (RijenTable->state() == db::DatasetState::Insert && !RijenTable->modified())
        RijenTable->cancel();
    // A row that is still open is dealt with before the clean-up. If voorPost refuses it, the
    // exception leaves from here with the mode unchanged, so the user can go on with that row.
    RijenTable->checkBrowseMode();
    if (const auto n = Klant())
        OpschonenBijOpslaan(*n);
    RijenTable->checkBrowseMode();
    ZetModus(2);
    // From here on there is nothing to cancel, so the snapshot is dropped.
    m_momentopname.clear();
    herlaadGrid();
    ZetKnoppen();
    DebiteurnummerEdit->setFocus();
    m_gridBevestigd = false;
}

std::optional<int> TKlantGridForm::KlantNaVerwijderen() { return klantgrid::LaagsteKlantMetRijen(*ZoekRijenTable); }

void TKlantGridForm::toonLaagsteKlantMetRijen()
{
    const auto n = KlantNaVerwijderen();
    toonNummer(DebiteurnummerEdit, n ? QString::number(*n) : QString(), [this] { NummerGewijzigd(); });
}

void TKlantGridForm::AnnulerenBitBtnClick()
{
    // The open cell is discarded first, so its text does not reach the row that is about to be
    // cancelled.
    Grid->discardEditor();
    ZonderKontrole zonder(m_artikelKontrole);
    dlg::WaitCursor wacht;
    const auto n = Klant();
    RijenTable->cancel();
    if (Modus == 1) {
        if (n && klantgrid::HeeftRijen(*ZoekRijenTable, *n)) {
            klantgrid::VerwijderRijen(*ZoekRijenTable, *n);
            ZetModus(2);
            m_bereikGezet = false;
            toonLaagsteKlantMetRijen();
        } else {
            // Browsing is set before the number is shown, as the range would stay empty in mode 1.
            // m_bereikGezet is then cleared so that the range is set even for an unchanged number.
            ZetModus(2);
            m_bereikGezet = false;
            const auto eerste = klantgrid::EersteKlant(*DebiTable);
            toonNummer(DebiteurnummerEdit, eerste ? QString::number(*eerste) : QString(), [this] { NummerGewijzigd(); });
        }
    } else if (Modus == 0) {
        // Cancelling the open row undoes only that row; rows posted earlier in this round are put
        // back from the snapshot.
        klantgrid::HerstelRijen(*ZoekRijenTable, n.value_or(0), m_momentopname);
        m_momentopname.clear();
        herlaadGrid();
    }
    ZetModus(2);
    herlaadGrid();
    ZetKnoppen();
    DebiteurnummerEdit->setFocus();
    m_gridBevestigd = false;
}

void TKlantGridForm::VerwijderenBitBtnClick()
{
    QPointer<TDeleteSelectieForm> dialoog = new TDeleteSelectieForm(this);
    dlg::execModal(dialoog);
    // The choice is copied before the dialog is deleted; -1 stands for a dialog that is already
    // gone, and then nothing is deleted.
    const int keuze = dialoog ? dialoog->Keuze : -1;
    delete dialoog;
    dlg::WaitCursor wacht;
    const auto n = Klant();
    // 0 removes all rows of the customer and goes on to the customer that KlantNaVerwijderen
    // names; 1 removes only the marked rows.
    if (keuze == 0 && n) {
        klantgrid::VerwijderRijen(*ZoekRijenTable, *n);
        ZetModus(2);
        toonLaagsteKlantMetRijen();
    } else if (keuze == 1) {
        // A record of the grid holds its values by position, so the places of the two key fields
        // are looked up once.
        const int nr = RijenTable->fieldByName(Nr).index();
        const int kode = RijenTable->fieldByName(Kode).index();
        // All keys are gathered before the first deletion, so the selection is not read while rows
        // are disappearing.
        QList<QVariantList> sleutels;
        for (const db::Row &r : Grid->selectedRecords())
            sleutels << QVariantList{r.values.value(nr), r.values.value(kode)};
        klantgrid::VerwijderSleutels(*ZoekRijenTable, sleutels);
    }
    ZetModus(2);
    herlaadGrid();
    ZetKnoppen();
}

// Fills a customer from the articles or from another customer. The checks run in order: a number
// is given, no rows exist yet unless the grid has already accepted this customer, and the customer
// exists. Only then does the dialog ask for the source.
void TKlantGridForm::CopyGegevensBitBtnClick()
{
    m_kopieSoort = m_kopieKlant = -1;
    ZonderKontrole zonder(m_artikelKontrole);
    const QString tekst = DebiteurnummerEdit->text().trimmed();
    if (tekst.isEmpty()) {
        Waarschuw(QStringLiteral("Geef eerst een klantnummer op!"));
        return;
    }
    const int n = klantgrid::Nummer(tekst).value_or(0);
    if (klantgrid::HeeftRijen(*ZoekRijenTable, n) && !m_gridBevestigd) {
        Waarschuw(m_opties.kopieMeldingAlRijen);
        return;
    }
    if (!KlantBestaat(tekst)) {
        Waarschuw(m_opties.kopieMeldingOnbekendeKlant);
        return;
    }
    QPointer<TSelectiePrijsAfsprakenForm> dialoog = new TSelectiePrijsAfsprakenForm(this);
    dialoog->ZetKopieerModus(quint8(m_opties.kopieerModus));
    dlg::execModal(dialoog);
    // If the dialog is gone both stay -1, so neither branch below runs.
    m_kopieSoort = dialoog ? dialoog->BronSoort : -1;
    m_kopieKlant = dialoog ? dialoog->BronKlant : -1;
    delete dialoog;
    dlg::WaitCursor wacht;
    // From the articles: VulKopieRij fills each row, and the window goes on in mode 0 so the user
    // can adjust the result at once.
    if (m_kopieSoort == 0) {
        RijenTable->cancel();
        klantgrid::KopieerVanArtikelen(*ZoekRijenTable, *KopieArtTable, n, [this](db::Table &t) { VulKopieRij(t); });
        // The number has not changed but the rows have, so without this filterOpKlant would return
        // early and keep the old range.
        m_bereikGezet = false;
        filterOpKlant(tekst);
        herlaadGrid();
        m_momentopname.clear();
        ZetModus(0);
        ZetKnoppen();
        RijenTable->edit();
        Grid->setFocus();
        Grid->setSelectedIndex(0);
    } else if (m_kopieSoort == 1 && m_kopieKlant != -1) {
        RijenTable->cancel();
        klantgrid::KopieerVanKlant(*ZoekRijenTable, m_kopieKlant, n);
        m_bereikGezet = false;
        filterOpKlant(tekst);
        herlaadGrid();
        ZetModus(2);
        Grid->setFocus();
        Grid->setSelectedIndex(0);
        ZetKnoppen();
    }
}

void TKlantGridForm::AfsluitenBitBtnClick() { close(); }

// Answers true when the key has been dealt with here; false lets it go on its normal way.
bool TKlantGridForm::formKeyDown(QKeyEvent *event)
{
    QWidget *fw = QApplication::focusWidget();
    const bool inGrid = fw && (fw == Grid || Grid->isAncestorOf(fw));
    const bool inNummer = fw == DebiteurnummerEdit;
    switch (event->key()) {
    case Qt::Key_F2:
        // F2 follows the place and the mode: the customer search while browsing, the article
        // search in the first column while editing, and the customer search again from the number
        // edit for new rows.
        if (Modus == 2) {
            ZoekenBitBtnClick();
            return true;
        }
        if (inGrid && Modus <= 1 && Grid->selectedIndex() == 0) {
            ArtikelZoeken();
            return true;
        }
        // Bouw hides this button, but its enabled state still tells whether a customer may be
        // searched; ZetKnoppen allows that in mode 1.
        if (inNummer && DebiteurZoekenSpeedButton->isEnabled()) {
            ZoekenBitBtnClick();
            return true;
        }
        return false;
    case Qt::Key_Escape:
        return TKlantGridBasisForm::formKeyDown(event);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (inGrid) {
            // Enter in the grid goes on to the next column.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // sendEvent delivers before it returns, so an event on the stack is enough.
            QCoreApplication::sendEvent(fw, &tab);
            return true;
        }
        if (inNummer) {
            nummerEnter();
            return true;
        }
        return false;
    case Qt::Key_Tab:
        if (inNummer) {
            nummerEnter();
            return true;
        }
        return false;
    case Qt::Key_Up:
        // Up goes to the next customer and Down to the previous one, so the number follows the
        // arrow.
        if (inNummer) {
            VolgendeBitBtnClick();
            return true;
        }
        return false;
    case Qt::Key_Down:
        if (inNummer) {
            VorigeBitBtnClick();
            return true;
        }
        return false;
    // A shiftVan below 0 switches this jump off. The answer is false either way, so Shift keeps
    // its normal effect.
    case Qt::Key_Shift:
        // Only from a column nobody types in (a computed difference): in
        // one that takes text, Shift is the capital letter being typed.
        if (inGrid && m_opties.shiftVan >= 0 && Grid->selectedIndex() == m_opties.shiftVan
            && !(Grid->currentIndex().flags() & Qt::ItemIsEditable))
            Grid->setSelectedIndex(m_opties.shiftNaar);
        return false;
    default:
        return false;
    }
}
