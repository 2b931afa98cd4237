#include "catalogue/klantgrid/klantgrid.h"

#include "catalogue/artikelen/zoekenartikel.h"
#include "catalogue/klantgrid/selectieprijsafspraken.h"
#include "catalogue/klantgrid/verwijderselectie.h"
#include "core/start/foutafhandeling.h"
#include "core/start/hoofddatamodule.h"
#include "core/vensters/zoekenalgemeen.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace klantgrid {

Knoppen MaakKnoppen(QWidget *venster, const char *extraNaam, const QString &extraTekst)
{
    auto knop = [venster](const char *naam, const QString &tekst) {
        auto *b = controls::named<QPushButton>(naam, tekst, venster);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    Knoppen k{};
    k.Zoeken = knop("ZoekenBitBtn", QStringLiteral("  &Zoeken"));
    k.First = knop("FirstBitBtn", QStringLiteral("|◀"));
    k.Vorige = knop("VorigeBitBtn", QStringLiteral("◀"));
    k.Volgende = knop("VolgendeBitBtn", QStringLiteral("▶"));
    k.Last = knop("LastBitBtn", QStringLiteral("▶|"));
    k.First->setToolTip(QStringLiteral("Eerste klant"));
    k.Vorige->setToolTip(QStringLiteral("Vorige klant"));
    k.Volgende->setToolTip(QStringLiteral("Volgende klant"));
    k.Last->setToolTip(QStringLiteral("Laatste klant"));
    k.Invoegen = knop("InvoegenBitBtn", QStringLiteral("&Nieuw"));
    k.Wijzigen = knop("WijzigenBitbtn", QStringLiteral("&Wijzigen"));
    k.Verwijderen = knop("VerwijderenBitBtn", QStringLiteral("&Verwijderen"));
    k.Extra = knop(extraNaam, extraTekst);
    k.Opslaan = knop("OpslaanBitBtn", QStringLiteral("&Opslaan"));
    k.Annuleren = knop("AnnulerenBitBtn", QStringLiteral("&Annuleren"));
    k.Afsluiten = knop("AfsluitenBitBtn", QStringLiteral("&Afsluiten"));
    return k;
}

void Schik(QWidget *venster, QWidget *zoekPanel, QWidget *grid, const Knoppen &k)
{
    auto *rechts = new QVBoxLayout;
    rechts->addWidget(k.Zoeken);
    auto *nav = new QHBoxLayout;
    nav->setSpacing(2);
    for (QPushButton *b : {k.First, k.Vorige, k.Volgende, k.Last}) {
        b->setFixedWidth(26);
        nav->addWidget(b);
    }
    rechts->addLayout(nav);
    for (QPushButton *b : {k.Invoegen, k.Wijzigen, k.Verwijderen, k.Extra, k.Opslaan, k.Annuleren})
        rechts->addWidget(b);
    rechts->addStretch();
    rechts->addWidget(k.Afsluiten);
    auto *links = new QVBoxLayout;
    links->addWidget(zoekPanel);
    links->addWidget(grid, 1);
    auto *hoofd = new QHBoxLayout(venster);
    hoofd->setContentsMargins(6, 6, 6, 6);
    hoofd->addLayout(links, 1);
    hoofd->addLayout(rechts);
}

ModusNummer::operator int() const
{
    switch (m_b->Huidig()) {
    case bewerking::Modus::Wijzigen:
        return 0;
    case bewerking::Modus::Invoegen:
        return 1;
    case bewerking::Modus::Bladeren:
        break;
    }
    return 2;
}

bewerking::Modus ModusNummer::Van(int nummer)
{
    return nummer == 0 ? bewerking::Modus::Wijzigen
        : nummer == 1  ? bewerking::Modus::Invoegen
                       : bewerking::Modus::Bladeren;
}

controls::GridColumn Kolom(const char *veld, const char *titel, int breedte, const char *formaat)
{
    controls::GridColumn k(QString::fromLatin1(veld), QString::fromUtf8(titel), breedte);
    k.displayFormat = QString::fromLatin1(formaat);
    return k;
}

} // namespace klantgrid

namespace {

const QString Nr = QStringLiteral("DebiteurNummer");
const QString Kode = QStringLiteral("ArtikelKode");
// The grey of the read-only fields and the computed columns.
const QColor Licht3D(227, 227, 227);

} // namespace

namespace klantgrid {

KlantPaneel MaakKlantPaneel(QWidget *venster, const QString &label, const char *naamNaam, const char *adresNaam,
                            const char *plaatsNaam)
{
    KlantPaneel k;
    k.Paneel = controls::named<QWidget>("ZoekPanel", venster);
    auto *top = new QGridLayout(k.Paneel);
    top->setContentsMargins(0, 0, 0, 0);
    k.Nummer = controls::named<QLineEdit>("DebiteurnummerEdit", k.Paneel);
    k.Nummer->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), k.Nummer));
    k.Nummer->setFixedWidth(k.Nummer->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10 + 12);
    k.Zoeken = controls::named<QPushButton>("DebiteurZoekenSpeedButton", QStringLiteral("..."), k.Paneel);
    k.Zoeken->setToolTip(QStringLiteral("Een debiteur zoeken"));
    k.Naam = controls::named<QLineEdit>(naamNaam, k.Paneel);
    k.Adres = controls::named<QLineEdit>(adresNaam, k.Paneel);
    k.Plaats = controls::named<QLineEdit>(plaatsNaam, k.Paneel);
    for (QLineEdit *e : {k.Naam, k.Adres, k.Plaats}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, Licht3D);
        e->setPalette(p);
    }
    top->addWidget(new QLabel(label, k.Paneel), 0, 0);
    top->addWidget(k.Nummer, 0, 1);
    top->addWidget(k.Zoeken, 0, 2);
    top->addWidget(k.Naam, 0, 3);
    top->addWidget(k.Adres, 1, 3);
    top->addWidget(k.Plaats, 2, 3);
    top->setColumnStretch(3, 1);
    return k;
}

void ZoekKlant(QLineEdit *nummer)
{
    const QString sql = QStringLiteral(
        "SELECT DISTINCT DebiteurNummer as Debnr, DebiteurNaam as Naam, Zoekveld1, Zoekveld2, DebiteurStraatnaam as "
        "Straat, DebiteurHuisnummer as Huisnr, DebiteurWoonplaats as Woonplaats FROM  \"Debavl.db\" ");
    const QString nr = ZoekenAlgemeen(QStringLiteral("Zoek klant"), QStringLiteral("ZarnDatabase"), sql, QString(),
                                      {QStringLiteral("Zoekveld1"), QStringLiteral("Zoekveld2")}, QStringLiteral("Debnr"),
                                      nummer->text(), {QString(), QString()}, {50, 150, 60, 60, 100, 50, 125}, 0);
    if (!nr.isEmpty())
        nummer->setText(nr);
}

} // namespace klantgrid

namespace {

// The grid of the window, which tells when the focus comes into it.
class KlantGridESC : public TDBGridESC {
public:
    using TDBGridESC::TDBGridESC;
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
    bool &vlag;
    bool oud;
    explicit ZonderKontrole(bool &v) : vlag(v), oud(v) { vlag = false; }
    ~ZonderKontrole() { vlag = oud; }
};

} // namespace

TKlantGridForm::TKlantGridForm(QWidget *owner)
    : controls::Form(owner, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    // Closing in a mode is refused without a word; Esc asks first.
    m_bewerking.ZetAnnuleerVraag(QStringLiteral("Wilt u de huidige bewerking ongedaan maken?"));
}

TKlantGridForm::~TKlantGridForm()
{
    // The views close before the widgets that show them go.
    if (RijenTable)
        RijenTable->close();
}

std::optional<int> TKlantGridForm::klant() const { return klantgrid::Nummer(DebiteurnummerEdit->text()); }

void TKlantGridForm::Bouw(const KlantGridOpties &opties)
{
    m_opties = opties;
    setKeyPreview(true);
    db::Database *zarn = HoofdDataModule->ZarnDatabase;
    const QString sleutel = Nr + QStringLiteral(";") + Kode;

    RijenTable = controls::named<db::Table>(opties.tabelNaamIntern.toLatin1().constData(), zarn, opties.tabelNaam, this);
    RijenTable->setIndexFieldNames(sleutel);
    BerekendeVelden(*RijenTable);
    RijenTable->onCalcFields = [this](db::Dataset &ds) { BerekenVelden(ds); };
    RijenTable->onNewRecord = [this](db::Dataset &ds) {
        db::Field &nr = ds.fieldByName(Nr);
        if (nr.isNull() && klant())
            nr.setAsInteger(*klant());
    };
    RijenTable->beforePost = [this](db::Dataset &ds) {
        m_nieuwePost = ds.state() == db::DatasetState::Insert;
        voorPost(ds);
    };
    // After a new row the grid stands on the last row.
    RijenTable->afterPost = [this](db::Dataset &ds) {
        if (std::exchange(m_nieuwePost, false))
            ds.last();
    };
    connect(RijenTable, &db::Dataset::fieldChanged, this, [this](db::Field *veld) {
        if (veld && veld->fieldName().compare(Kode, Qt::CaseInsensitive) == 0)
            ontbrekendeKode(veld);
    });
    ZoekRijenTable = controls::named<db::Table>(("Zoek" + opties.tabelNaamIntern).toLatin1().constData(), zarn,
                                                opties.tabelNaam, this);
    ZoekRijenTable->setIndexFieldNames(sleutel);
    RijenDS = controls::named<db::DataSource>("RijenDS", RijenTable, this);
    DebiTable = controls::named<db::Table>("DebiTable", zarn, QStringLiteral("debavl.db"), this);
    DebiTable->setIndexFieldNames(Nr);
    ArtTable = controls::named<db::Table>("ArtTable", zarn, QStringLiteral("art.DB"), this);
    ArtTable->setIndexFieldNames(QStringLiteral("Kode"));
    KopieArtTable = controls::named<db::Table>("KopieArtTable", zarn, QStringLiteral("art.DB"), this);
    KopieArtTable->setIndexFieldNames(QStringLiteral("Kode"));

    // The customer at the top.
    const klantgrid::KlantPaneel kp =
        klantgrid::MaakKlantPaneel(this, QStringLiteral("klantnr."), "DebiteurenDebiteurNaamEdit",
                                   "DebiteurenDebiteurAdresEdit", "DebiteurenDebiteurWoonplaatsEdit");
    ZoekPanel = kp.Paneel;
    DebiteurnummerEdit = kp.Nummer;
    DebiteurZoekenSpeedButton = kp.Zoeken;
    DebiteurZoekenSpeedButton->hide();
    DebiteurenDebiteurNaamEdit = kp.Naam;
    DebiteurenDebiteurAdresEdit = kp.Adres;
    DebiteurenDebiteurWoonplaatsEdit = kp.Plaats;

    auto *grid = controls::named<KlantGridESC>(opties.gridNaam.toLatin1().constData(), this);
    Grid = grid;
    Grid->setDataSource(RijenDS);
    Grid->setColumns(opties.kolommen);
    grid->OnEnter = [this] { gridBinnen(); };
    Grid->OnKeyPress = [this](QChar &c) { toetsFilter(c); };
    connect(Grid, &controls::DBGrid::editButtonClick, this, [this] { ArtikelZoeken(); });
    for (int i = 0; i < opties.kolommen.size(); ++i)
        if (db::Field *f = RijenTable->findField(opties.kolommen.at(i).fieldName); f && f->calculated())
            Grid->column(i).color = Licht3D;
    Grid->setColumns(Grid->columns());
    RightPopupMenu = controls::named<QMenu>("RightPopupMenu", this);
    Verwijderen1 = RightPopupMenu->addAction(QStringLiteral("Verwijderen"));
    Verwijderen1->setObjectName(QStringLiteral("Verwijderen1"));
    Verwijderen1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    Verwijderen1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Grid->addAction(Verwijderen1);
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { RightPopupMenu->popup(Grid->viewport()->mapToGlobal(p)); });
    connect(Verwijderen1, &QAction::triggered, this, [this] {
        if (RijenTable->active() && !RijenTable->isEmpty())
            RijenTable->deleteRecord();
        ZetKnoppen();
    });

    // The buttons on the right.
    const klantgrid::Knoppen k = klantgrid::MaakKnoppen(this, "CopyGegevensBitBtn", QStringLiteral("&Gegev. kopiëren"));
    ZoekenBitBtn = k.Zoeken;
    FirstBitBtn = k.First;
    VorigeBitBtn = k.Vorige;
    VolgendeBitBtn = k.Volgende;
    LastBitBtn = k.Last;
    InvoegenBitBtn = k.Invoegen;
    InvoegenBitBtn->hide();
    WijzigenBitbtn = k.Wijzigen;
    VerwijderenBitBtn = k.Verwijderen;
    CopyGegevensBitBtn = k.Extra;
    OpslaanBitBtn = k.Opslaan;
    AnnulerenBitBtn = k.Annuleren;
    AfsluitenBitBtn = k.Afsluiten;
    klantgrid::Schik(this, ZoekPanel, Grid, k);

    connect(ZoekenBitBtn, &QPushButton::clicked, this, &TKlantGridForm::ZoekenBitBtnClick);
    connect(DebiteurZoekenSpeedButton, &QPushButton::clicked, this, &TKlantGridForm::ZoekenBitBtnClick);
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
    connect(DebiteurnummerEdit, &QLineEdit::textChanged, this, [this] { nummerGewijzigd(); });

    // Opening: the lowest customer number, or nothing.
    // The look-ups first: the rows' calculated fields read them.
    for (db::Table *t : {DebiTable, ArtTable, KopieArtTable, ZoekRijenTable, RijenTable})
        t->open();
    ZetModus(2);
    if (const auto eerste = klantgrid::EersteKlant(*DebiTable)) {
        DebiteurnummerEdit->setText(QString::number(*eerste));
    } else {
        filterOpKlant(QString());
        toonKlantGegevens(QString());
    }
    ZetModus(2);
    ZetKnoppen();
    m_gridBevestigd = false;
}

// Shows a number in the edit; the same number shown again still shows the
// customer anew.
static void toonNummer(QLineEdit *edit, const QString &tekst, const std::function<void()> &opnieuw)
{
    if (edit->text() == tekst)
        opnieuw();
    else
        edit->setText(tekst);
}

bool TKlantGridForm::KlantBestaat(const QString &tekst) { return klantgrid::KlantBestaat(*DebiTable, tekst); }

bool TKlantGridForm::ArtikelBestaat(const QVariant &kode)
{
    bool ok = false;
    const int k = kode.toInt(&ok);
    return ok && !kode.isNull() && ArtTable->active() && ArtTable->findKey({k});
}

void TKlantGridForm::nummerGewijzigd()
{
    const QString tekst = DebiteurnummerEdit->text();
    if (tekst.trimmed().compare(QStringLiteral("NULL"), Qt::CaseInsensitive) == 0) {
        DebiteurnummerEdit->clear();
        return;
    }
    if (Modus == 0 || Modus == 1) {
        toonKlantGegevens(tekst);
        // New rows stay out of sight until the grid is entered with a customer that passes.
        if (Modus == 1)
            filterOpKlant(QString());
    } else if (Modus == 2) {
        filterOpKlant(tekst);
        toonKlantGegevens(tekst);
    }
    ZetKnoppen();
}

void TKlantGridForm::toonKlantGegevens(const QString &tekst)
{
    QString naam, adres, plaats;
    const auto n = klantgrid::Nummer(tekst);
    if (n && DebiTable->findKey({*n})) {
        auto veld = [this](const char *v) { return DebiTable->fieldByName(QString::fromLatin1(v)).asString(); };
        naam = veld("DebiteurNaam").trimmed();
        adres = (veld("DebiteurStraatnaam") + QLatin1Char(' ') + veld("DebiteurHuisnummer")).trimmed();
        plaats = (veld("DebiteurPostcode") + QLatin1Char(' ') + veld("DebiteurWoonplaats")).trimmed();
    }
    DebiteurenDebiteurNaamEdit->setText(naam);
    DebiteurenDebiteurAdresEdit->setText(adres);
    DebiteurenDebiteurWoonplaatsEdit->setText(plaats);
}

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

void TKlantGridForm::herlaadGrid()
{
    RijenTable->first();
    Grid->datasetModel()->reload();
}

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
    const GridOptions opties = Modus <= 1
        ? dgEditing | dgTitles | dgIndicator | dgColLines | dgRowLines | dgTabs | dgConfirmDelete | dgCancelOnExit
        : dgTitles | dgIndicator | dgColLines | dgRowLines | dgTabs | dgRowSelect | dgConfirmDelete | dgCancelOnExit
              | dgMultiSelect;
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

void TKlantGridForm::naarKlant(const std::optional<int> &nummer, QPushButton *knop)
{
    if (RijenTable->state() == db::DatasetState::Edit || RijenTable->state() == db::DatasetState::Insert)
        return;
    knop->setEnabled(false);
    if (nummer)
        DebiteurnummerEdit->setText(QString::number(*nummer));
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

void TKlantGridForm::ZoekenBitBtnClick()
{
    klantgrid::ZoekKlant(DebiteurnummerEdit);
}

void TKlantGridForm::WijzigenBitbtnClick()
{
    if (RijenTable->active() && !RijenTable->isEmpty()) {
        m_kopieSoort = m_kopieKlant = -1;
        m_momentopname = klantgrid::LeesRijen(*ZoekRijenTable, klant().value_or(0));
        MomentopnameGenomen();
        ZetModus(0);
        ZetKnoppen();
        RijenTable->edit();
        Grid->setFocus();
    } else {
        const QString nr = DebiteurnummerEdit->text();
        nieuweRijen(false);
        DebiteurnummerEdit->setText(nr);
        Grid->setFocus();
    }
    Grid->setSelectedIndex(0);
}

void TKlantGridForm::InvoegenBitBtnClick() { nieuweRijen(false); }

void TKlantGridForm::nieuweRijen(bool viaEnter)
{
    if (!viaEnter) {
        m_kopieSoort = m_kopieKlant = -1;
        filterOpKlant(QString());
        DebiteurnummerEdit->clear();
    } else {
        filterOpKlant(DebiteurnummerEdit->text());
    }
    RijenTable->insert();
    ZetModus(1);
    ZetKnoppen();
    if (!viaEnter) {
        m_gridBevestigd = false;
        DebiteurnummerEdit->setFocus();
    }
}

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
        waarschuw(QStringLiteral("Geef een klantnummer op!"));
        return;
    }
    if (!KlantBestaat(DebiteurnummerEdit->text())) {
        waarschuw(m_opties.meldingOnbekendeKlant);
        return;
    }
    nieuweRijen(true);
}

bool TKlantGridForm::waarschuw(const QString &tekst)
{
    dlg::messageDlg(tekst, dlg::MsgType::Warning, dlg::mbOK);
    ZoekPanel->setEnabled(true);
    DebiteurnummerEdit->setFocus();
    return false;
}

void TKlantGridForm::gridBinnen()
{
    RijenBinnen({QStringLiteral("Geef een klantnummer op!"), m_opties.meldingAlRijen, m_opties.meldingOnbekendeKlant});
}

bool TKlantGridForm::RijenBinnen(const BinnenMeldingen &meldingen)
{
    m_gridBevestigd = false;
    if (Modus == 1) {
        const QString tekst = DebiteurnummerEdit->text().trimmed();
        if (tekst.isEmpty())
            return waarschuw(meldingen.geenKlant);
        const auto n = klantgrid::Nummer(tekst);
        // Rows this window entered for the customer are no reason to refuse it.
        const bool eigenRijen = m_bereikGezet && m_bereik == n;
        if (!eigenRijen && m_kopieSoort == -1 && klantgrid::HeeftRijen(*ZoekRijenTable, n.value_or(0)))
            return waarschuw(meldingen.alRijen);
        if (!KlantBestaat(tekst))
            return waarschuw(meldingen.onbekendeKlant);
        filterOpKlant(tekst);
        // The new row to type in, now under the customer.
        if (RijenTable->isEmpty())
            RijenTable->insert();
    }
    if (Modus <= 1)
        ZoekPanel->setEnabled(false);
    Grid->setReadOnly(Modus >= 2);
    m_gridBevestigd = true;
    return true;
}

void TKlantGridForm::ontbrekendeKode(db::Field *veld)
{
    if (!m_artikelKontrole)
        return;
    if (veld->isNull() || !ArtikelBestaat(veld->value()))
        throw UnknownArtKode(QStringLiteral("A"));
}

void TKlantGridForm::voorPost(db::Dataset &ds)
{
    const QVariant nr = ds.fieldByName(Nr).value();
    const QVariant kode = ds.fieldByName(Kode).value();
    if (nr.isNull() || kode.isNull())
        return;
    const bool nieuw = ds.state() == db::DatasetState::Insert;
    ZoekRijenTable->cancelRange();
    if (!ZoekRijenTable->findKey({nr, kode}))
        return;
    if (!nieuw && ds.currentRow() && ZoekRijenTable->currentRow()->rowId == ds.currentRow()->rowId)
        return;
    // The customer has this article already: the user chooses, and the post ends without a further word.
    const int antwoord = dlg::messageDlg(DubbeleArtikelVraag(ds.fieldByName(Kode).asString()), dlg::MsgType::Warning,
                                         dlg::mbYes | dlg::mbNo);
    if (antwoord == dlg::mrYes) {
        ZonderKontrole zonder(m_artikelKontrole);
        ds.fieldByName(Kode).clear();
    } else {
        ds.cancel();
    }
    QTimer::singleShot(0, this, [this] { Grid->setSelectedIndex(0); });
    throw SilentAbort();
}

void TKlantGridForm::toetsFilter(QChar &toets)
{
    if (!m_opties.decimaleKolommen.contains(Grid->selectedIndex()))
        return;
    QLineEdit *e = Grid->inplaceEditor();
    const QString tekst = e ? e->text() : QString();
    const bool alles = e && !tekst.isEmpty() && e->selectedText() == tekst;
    toets = klantgrid::FilterDecimaleToets(tekst, alles, toets, m_opties.decimalen);
}

void TKlantGridForm::ArtikelZoeken()
{
    if (Modus > 1 || Grid->selectedIndex() != 0)
        return;
    if (!KiesArtikel(this, artikelzoeken::Beperking::Geen))
        return;
    const QString kode = HoofdDataModule->ArtikelTabel->fieldByName(QStringLiteral("Kode")).asString();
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
    RijenTable->checkBrowseMode();
    if (const auto n = klant())
        OpschonenBijOpslaan(*n);
    RijenTable->checkBrowseMode();
    ZetModus(2);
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
    toonNummer(DebiteurnummerEdit, n ? QString::number(*n) : QString(), [this] { nummerGewijzigd(); });
}

void TKlantGridForm::AnnulerenBitBtnClick()
{
    Grid->discardEditor();
    ZonderKontrole zonder(m_artikelKontrole);
    dlg::WaitCursor wacht;
    const auto n = klant();
    RijenTable->cancel();
    if (Modus == 1) {
        if (n && klantgrid::HeeftRijen(*ZoekRijenTable, *n)) {
            klantgrid::VerwijderRijen(*ZoekRijenTable, *n);
            ZetModus(2);
            m_bereikGezet = false;
            toonLaagsteKlantMetRijen();
        } else {
            ZetModus(2);
            m_bereikGezet = false;
            const auto eerste = klantgrid::EersteKlant(*DebiTable);
            toonNummer(DebiteurnummerEdit, eerste ? QString::number(*eerste) : QString(), [this] { nummerGewijzigd(); });
        }
    } else if (Modus == 0) {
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
    const int keuze = dialoog ? dialoog->Keuze : -1;
    delete dialoog;
    dlg::WaitCursor wacht;
    const auto n = klant();
    if (keuze == 0 && n) {
        klantgrid::VerwijderRijen(*ZoekRijenTable, *n);
        ZetModus(2);
        toonLaagsteKlantMetRijen();
    } else if (keuze == 1) {
        const int nr = RijenTable->fieldByName(Nr).index();
        const int kode = RijenTable->fieldByName(Kode).index();
        QList<QVariantList> sleutels;
        for (const db::Row &r : Grid->selectedRecords())
            sleutels << QVariantList{r.values.value(nr), r.values.value(kode)};
        klantgrid::VerwijderSleutels(*ZoekRijenTable, sleutels);
    }
    ZetModus(2);
    herlaadGrid();
    ZetKnoppen();
}

void TKlantGridForm::CopyGegevensBitBtnClick()
{
    m_kopieSoort = m_kopieKlant = -1;
    ZonderKontrole zonder(m_artikelKontrole);
    const QString tekst = DebiteurnummerEdit->text().trimmed();
    if (tekst.isEmpty()) {
        waarschuw(QStringLiteral("Geef eerst een klantnummer op!"));
        return;
    }
    const int n = klantgrid::Nummer(tekst).value_or(0);
    if (klantgrid::HeeftRijen(*ZoekRijenTable, n) && !m_gridBevestigd) {
        waarschuw(m_opties.kopieMeldingAlRijen);
        return;
    }
    if (!KlantBestaat(tekst)) {
        waarschuw(m_opties.kopieMeldingOnbekendeKlant);
        return;
    }
    QPointer<TSelectiePrijsAfsprakenForm> dialoog = new TSelectiePrijsAfsprakenForm(this);
    dialoog->ZetKopieerModus(quint8(m_opties.kopieerModus));
    dlg::execModal(dialoog);
    m_kopieSoort = dialoog ? dialoog->BronSoort : -1;
    m_kopieKlant = dialoog ? dialoog->BronKlant : -1;
    delete dialoog;
    dlg::WaitCursor wacht;
    if (m_kopieSoort == 0) {
        RijenTable->cancel();
        klantgrid::KopieerVanArtikelen(*ZoekRijenTable, *KopieArtTable, n, [this](db::Table &t) { VulKopieRij(t); });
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

bool TKlantGridForm::formCloseQuery() { return !m_bewerking.SluitWeigering(); }

bool TKlantGridForm::formKeyDown(QKeyEvent *event)
{
    QWidget *fw = QApplication::focusWidget();
    const bool inGrid = fw && (fw == Grid || Grid->isAncestorOf(fw));
    const bool inNummer = fw == DebiteurnummerEdit;
    switch (event->key()) {
    case Qt::Key_F2:
        if (Modus == 2) {
            ZoekenBitBtnClick();
            return true;
        }
        if (inGrid && Modus <= 1 && Grid->selectedIndex() == 0) {
            ArtikelZoeken();
            return true;
        }
        if (inNummer && DebiteurZoekenSpeedButton->isEnabled()) {
            ZoekenBitBtnClick();
            return true;
        }
        return false;
    case Qt::Key_Escape:
        if (const auto vraag = m_bewerking.AnnuleerVraag()) {
            if (dlg::messageDlg(*vraag, dlg::MsgType::Confirmation, dlg::mbYes | dlg::mbNo) == dlg::mrYes)
                AnnulerenBitBtnClick();
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (inGrid) {
            // Enter in the grid goes on to the next column.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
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
    case Qt::Key_Shift:
        if (inGrid && m_opties.shiftVan >= 0 && Grid->selectedIndex() == m_opties.shiftVan)
            Grid->setSelectedIndex(m_opties.shiftNaar);
        return false;
    default:
        return false;
    }
}
