/*
 * Lets the user compare the program's customers with those in the bookkeeping database and shows
 * or prints the differences. The form's constructor finds the bookkeeping place and opens both
 * customer tables; when that fails it keeps the reason, and the start button reports it instead of
 * running. A run calls ControleerKlanten, which may also write, and passes the resulting list to a
 * report built for that run. The report prints from rows held in memory, so it does not walk the
 * tables itself. Closing and destroying the form both release the bookkeeping table before its
 * database.
 */
#include "invoicing/klantcontrole/klantcontrole.h"

#include "catalogue/lijsten/lijstontwerp.h"
#include "core/algemeen/routines.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/instellingen/printerkeuze.h"
#include "core/start/fouttekst.h"
#include "core/start/hoofddatamodule.h"
#include "core/vensters/afdrukdialoog.h"
#include "core/start/mapnamen.h"
#include "invoicing/boekhoudkoppeling.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using klantcontrole::Klant;

namespace {

// Columns of the list (landscape, 277 mm between the margins).
struct Kolom {
    // An empty title prints no heading.
    const char *titel;
    // Field of the list cursor; it also forms the name of the printed field.
    const char *veld;
    double links;
    double breedte;
};
// Each column must end before the next begins: the name runs from 21 to 91 and the address starts
// at 93.
constexpr Kolom Kolommen[] = {
    {"Klan-nr.", "debiteurnummer", 1, 18},
    {"Naam", "Naam1", 21, 70},
    {"Adres", "Adres1", 93, 60},
    {"Postcode/Woonplaats", "PostKode", 155, 18},
    {"", "Woonplaats", 174, 50},
    {"Telefoon", "debiteurtelefoonnummer", 226, 30},
};
// The telephone ends at 226 + 30 = 256, so the box column starts just after it; its heading, 19
// wide, ends exactly at 277.
constexpr double VinkLinks = 258;
// A4 landscape is 297 mm wide, less the two margins of 10 set in the constructor.
constexpr double Breedte = 277;

} // namespace

TConsistentieControleKlantenQuickReport::TConsistentieControleKlantenQuickReport()
{
    using report::BandType;
    // ZetLijst passes the values of a row in this same order, so change the two together.
    m_lijst.setFields({QStringLiteral("debiteurnummer"), QStringLiteral("Naam1"), QStringLiteral("Adres1"),
                       QStringLiteral("PostKode"), QStringLiteral("Woonplaats"),
                       QStringLiteral("debiteurtelefoonnummer"), QStringLiteral("Ontbreekt")});
    QuickRep.setTitle(QStringLiteral("Controle rapport klanten Zarn / Lum"));
    QuickRep.setPageSize(QPageSize::A4);
    QuickRep.setOrientation(QPageLayout::Landscape);
    QuickRep.setMargins(10, 10, 10, 10);
    QuickRep.setFont(QFont(QStringLiteral("Arial"), 9));
    // An empty list still prints its header: every customer is equal.
    QuickRep.printIfEmpty = true;
    QuickRep.setDataSet(&m_lijst);

    report::Band *kop = QuickRep.addBand(BandType::PageHeader, QStringLiteral("PageHeaderBand"), 16);
    // A lambda because the name is still empty here; beforePrint fills it. It holds the address of
    // this object, which must therefore not move while the report is in use.
    kop->addExpression(QStringLiteral("BedrijfsNaamQRLabel"), [this] { return m_bedrijfsNaam; }, QRectF(0, 0, 100, 5));
    kop->addLabel(QStringLiteral("TitelQRLabel"), QuickRep.title(), QRectF(0, 6, Breedte, 8))
        ->setFontPixelHeight(-16)
        ->setBold()
        ->alignCenter();
    kop->addSysData(QStringLiteral("DatumQRSysData"), report::SysData::Date, QRectF(200, 0, 40, 5),
                    QStringLiteral("Geprint op: "));
    kop->addSysData(QStringLiteral("PaginaQRSysData"), report::SysData::PageNumber, QRectF(242, 0, 35, 5),
                    QStringLiteral("Pagina nr : "))
        ->alignRight();

    report::Band *kolommen = QuickRep.addBand(BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand"), 8);
    kolommen->addFrame(QStringLiteral("KolomQRShape"), QRectF(0, 1, Breedte, 6));
    report::Band *detail = QuickRep.addBand(BandType::Detail, QStringLiteral("DetailBand"), 5);
    int n = 0;
    for (const Kolom &k : Kolommen) {
        // Counts the untitled column too, so the telephone heading is Kolom6QRLabel and there is
        // no Kolom5QRLabel.
        ++n;
        // Headings get 20 mm more than their column: the one for the postcode is 38 wide and
        // reaches 193, over the town column that has no title of its own.
        if (*k.titel)
            kolommen->addLabel(QStringLiteral("Kolom%1QRLabel").arg(n), QString::fromUtf8(k.titel),
                               QRectF(k.links, 2, k.breedte + 20, 4.5))
                ->setBold();
        detail->addField(QString::fromLatin1(k.veld) + QStringLiteral("QRDBText"), QString::fromLatin1(k.veld),
                         QRectF(k.links, 0.5, k.breedte, 4.5));
    }
    kolommen->addLabel(QStringLiteral("NietInLumQRLabel"), QStringLiteral("Niet in Lum"), QRectF(VinkLinks, 2, 19, 4.5))
        ->setBold();
    // The check box: a box, with a cross when the customer is missing.
    detail->addFrame(QStringLiteral("OntbreektQRShape"), QRectF(VinkLinks + 6, 0.5, 4, 4));
    // A customer listed only for another postcode or town gets an empty box.
    detail->addExpression(QStringLiteral("OntbreektQRDBCheckBox"),
                          [this] {
                              return m_lijst.value(QStringLiteral("Ontbreekt")).toBool() ? QStringLiteral("X")
                                                                                           : QString();
                          },
                          QRectF(VinkLinks + 6, 0.5, 4, 4))
        ->alignCenter();

    QuickRep.beforePrint([this](report::Report &r) {
        m_bedrijfsNaam = lijsten::BedrijfsNaam(*HoofdDataModule->BedrijfsKonstantenTabel, HuidigBedrijfsNummer);
        RapportPrinterInstellen(r, QStringLiteral("DiversenPrinter"));
        return true;
    });
}

void TConsistentieControleKlantenQuickReport::ZetLijst(const QList<Klant> &lijst)
{
    // Without this a second call would add to the earlier list instead of replacing it.
    m_lijst.clear();
    for (const Klant &k : lijst)
        m_lijst.addRow({k.DebiteurNummer, k.Naam1, k.Adres1, k.PostKode, k.Woonplaats, k.DebiteurTelefoonnummer,
                        k.Ontbreekt});
}

// Builds the window, then opens the tables and stops at the first obstacle. It shows no message
// itself: LumMapBestaat and m_openFout keep the outcome until StartBitBtnClick looks at them.
TConstitentieControleLUMKlantenForm::TConstitentieControleLUMKlantenForm(QWidget *owner)
    : Venster(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    using controls::named;
    setWindowTitle(QStringLiteral("Consistentie controle klanten TOVRA / LUM"));
    auto *hoofd = new QVBoxLayout(this);
    auto *keuzes = new QHBoxLayout;
    auto *bijwerken = named<QGroupBox>("BijwerkenRadioGroup", QStringLiteral("Keuze"), this);
    auto *bl = new QVBoxLayout(bijwerken);
    NietBijwerkenRadioButton = named<QRadioButton>("NietBijwerkenRadioButton", QStringLiteral("LUM niet bijwerken"), bijwerken);
    BijwerkenRadioButton = named<QRadioButton>("BijwerkenRadioButton", QStringLiteral("LUM bijwerken"), bijwerken);
    // The bookkeeping is written to only after the user picks the other choice.
    NietBijwerkenRadioButton->setChecked(true);
    bl->addWidget(NietBijwerkenRadioButton);
    bl->addWidget(BijwerkenRadioButton);
    // Radio buttons exclude each other within one parent, so each pair needs its own group box; in
    // a shared one, choosing the printer would undo the choice about updating.
    auto *uitvoer = named<QGroupBox>("UitvoerRadioGroup", QStringLiteral("Keuze"), this);
    auto *ul = new QVBoxLayout(uitvoer);
    SchermRadioButton = named<QRadioButton>("SchermRadioButton", QStringLiteral("Scherm"), uitvoer);
    PrinterRadioButton = named<QRadioButton>("PrinterRadioButton", QStringLiteral("Printer"), uitvoer);
    SchermRadioButton->setChecked(true);
    ul->addWidget(SchermRadioButton);
    ul->addWidget(PrinterRadioButton);
    keuzes->addWidget(bijwerken);
    keuzes->addWidget(uitvoer);
    hoofd->addLayout(keuzes);
    VoortgangProgressBar = named<QProgressBar>("VoortgangProgressBar", this);
    VoortgangProgressBar->setValue(0);
    hoofd->addWidget(VoortgangProgressBar);
    auto *knoppen = new QHBoxLayout;
    StartBitBtn = named<QPushButton>("StartBitBtn", QStringLiteral("&Start"), this);
    AfsluitenBitBtn = named<QPushButton>("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    knoppen->addStretch();
    knoppen->addWidget(StartBitBtn);
    knoppen->addWidget(AfsluitenBitBtn);
    hoofd->addLayout(knoppen);
    connect(StartBitBtn, &QPushButton::clicked, this, &TConstitentieControleLUMKlantenForm::StartBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QWidget::close);

    // Made before the early returns below, because formClose closes this table even when the
    // bookkeeping could not be opened.
    ZarnKlantTable = new db::Table(HoofdDataModule->ZarnDatabase, QStringLiteral("debavl.DB"), this);
    ZarnKlantTable->setObjectName(QStringLiteral("ZarnKlantTable"));

    db::Session &sessie = *HoofdDataModule->ZarnSession;
    const QString lumAlias = sessie.aliases().path(invoicing::LumAlias);
    LumMap = invoicing::BoekhoudMap(lumAlias, HuidigBedrijfsNummer);
    // A folder, or on a server the bookkeeping's schema of the company.
    LumMapNaam = invoicing::BoekhoudPlaatsNaam(lumAlias, HuidigBedrijfsNummer);
    LumMapBestaat = invoicing::BoekhoudPlaatsBestaat(LumMap);
    if (!LumMapBestaat)
        return;
    // Opening a folder without a database would leave an empty one behind
    // in the other program's folder.
    const QString ontbreekt = QStringLiteral("De tabel Debprs ontbreekt in ") + LumMapNaam + QLatin1Char('.');
    // A server place has no database file to look for; there the search for the table below has to
    // tell.
    if (!core::isServerPlace(LumMap) && !QFileInfo(QDir(LumMap).filePath(db::Database::databaseFileName())).isFile()) {
        m_openFout = ontbreekt;
        return;
    }
    try {
        LumDatabase = std::make_unique<db::Database>(&sessie, QStringLiteral("LumDatabase"));
        LumDatabase->setParams({QStringLiteral("PATH=") + LumMap});
        LumDatabase->open();
        // Looked up first, so that a missing table gets the message that names the place and not a
        // general database error.
        if (!LumDatabase->tableExists(QStringLiteral("Debprs"))) {
            m_openFout = ontbreekt;
            sluitLum();
            return;
        }
        LUMKlantTabel = std::make_unique<db::Table>(LumDatabase.get(), QStringLiteral("Debprs.DB"));
        LUMKlantTabel->open();
        // Inside the same try: when the program's own table fails to open, the bookkeeping is
        // released as well and no run can start.
        ZarnKlantTable->open();
    } catch (const db::DbError &e) {
        m_openFout = DatabaseFoutTekst(e);
        sluitLum();
    }
}

TConstitentieControleLUMKlantenForm::~TConstitentieControleLUMKlantenForm() { sluitLum(); }

// Runs one check and shows its result. The two refusals must stay in front, since LUMKlantTabel is
// null after a failed opening and is dereferenced below.
void TConstitentieControleLUMKlantenForm::StartBitBtnClick()
{
    if (!LumMapBestaat) {
        FoutMelding(klantcontrole::MapNietGevondenMelding(LumMapNaam));
        return;
    }
    if (!m_openFout.isEmpty()) {
        FoutMelding(m_openFout);
        return;
    }
    // Shuts out a second start, or a close by button, while the check is busy.
    StartBitBtn->setEnabled(false);
    AfsluitenBitBtn->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors form a stack and each restore takes one off. This flag lets only the first
    // call of normaleCursor restore, so a cursor set elsewhere stays in place.
    bool wacht = true;
    const auto normaleCursor = [&wacht] {
        if (wacht)
            QApplication::restoreOverrideCursor();
        wacht = false;
    };
    // Declared after wacht and so destroyed before it, which keeps the lambda's reference to that
    // flag valid.
    Herstel herstel;
    herstel.bijAfloop([this, normaleCursor] {
        normaleCursor();
        StartBitBtn->setEnabled(true);
        AfsluitenBitBtn->setEnabled(true);
        VoortgangProgressBar->setValue(0);
    });
    klantcontrole::Uitkomst uitkomst;
    try {
        uitkomst = klantcontrole::ControleerKlanten(*ZarnKlantTable, *LUMKlantTabel, BijwerkenRadioButton->isChecked(),
                                                    [this](int gedaan, int totaal) {
                                                        // The total is first known here, so the maximum is
                                                        // set along with each step.
                                                        VoortgangProgressBar->setMaximum(totaal);
                                                        VoortgangProgressBar->setValue(gedaan);
                                                    });
    } catch (const db::DbError &e) {
        // The wait cursor has to go before the message, which waits for the user.
        normaleCursor();
        FoutMelding(DatabaseFoutTekst(e));
        return;
    }
    normaleCursor();
    // Filled after any writing is done, with the differences as they were found: a customer just
    // corrected in the bookkeeping is still on the list.
    TConsistentieControleKlantenQuickReport rapport;
    rapport.ZetLijst(uitkomst.Lijst);
    AfdrukkenOfTonen(rapport.QuickRep, SchermRadioButton->isChecked());
    // Refused customers are on the report like the others, so only this message tells them apart.
    if (!uitkomst.NietBijgewerkt.isEmpty())
        dlg::messageDlg(klantcontrole::NietBijgewerktMelding(uitkomst.NietBijgewerkt), dlg::MsgType::Warning,
                        dlg::mbOK);
}

// Releases the table first, because it was built on the address of LumDatabase. A second call
// finds both pointers null and does nothing, as when the form is closed and later destroyed.
void TConstitentieControleLUMKlantenForm::sluitLum()
{
    LUMKlantTabel.reset();
    if (LumDatabase)
        LumDatabase->close();
    LumDatabase.reset();
}

// Only the constructor opens the bookkeeping table, so a check after closing takes a new form.
void TConstitentieControleLUMKlantenForm::formClose()
{
    sluitLum();
    ZarnKlantTable->close();
}
