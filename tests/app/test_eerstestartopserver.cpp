// The program's first start on a database server, as an office meets it,
// every window linked as the program links them and driven with clicks and
// keys: the first start makes the company list and the template in the
// server database; the company constants window makes company 1 (its
// schema from the template); the company list chooses it; the order window
// enters one order of one line; the invoicing window prints its invoice,
// which the report capture holds. The customer and the article are put in
// their tables as the master-data windows would store them.

#include "app/alltables.h"
#include "app/allwindows.h"
#include "core/bedrijven/bedrijfselectie.h"
#include "core/bedrijven/bedrijfskonstanten.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/mapnamen.h"
#include "core/start/programmamap.h"
#include "invoicing/fakturering.h"
#include "orders/invoer/onderhoudorders.h"
#include "platform/db/aliases.h"
#include "platform/db/db.h"
#include "platform/db/registrylocks.h"
#include "platform/dialogs/dialogs.h"
#include "keuzekit.h"
#include "serverfixture.h"
#include "testenv.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Compared literally, carriage returns included, with the whole list of messages, so a changed
// text or a second message fails the test.
const QString kLeegVraag =
    QStringLiteral("Er zijn nog geen bedrijven ingevoerd in de Bedrijfskonstanten.\r\rWilt u nu toevoegen?");

// Handling an event can post new ones, such as queued calls; several rounds let such chains run
// out before the test looks at the result.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Throws instead of returning null, so a renamed control, or one of another class than T, ends the
// test with its name and not with a crash.
template<class T = QWidget>
T *control(QWidget *venster, const char *naam)
{
    T *w = venster->findChild<T *>(QString::fromLatin1(naam));
    if (!w)
        throw std::runtime_error(std::string("no control ") + naam);
    return w;
}

void klik(QWidget *venster, const char *naam)
{
    auto *b = control<QAbstractButton>(venster, naam);
    // A click on a disabled button does nothing; without this check the test would fail only
    // later, at a step that has nothing to do with the cause.
    EXPECT_TRUE(b->isEnabled()) << naam;
    QTest::mouseClick(b, Qt::LeftButton);
    settle();
}

// Everything selected, then the text, as a user types over a field.
void typ(QWidget *venster, const char *naam, const QString &tekst)
{
    // Focus is settled before the text is selected, so that whatever a window does on entering the
    // field cannot undo the selection. The field keeps the focus afterwards; what happens on
    // leaving it waits for the next typ, tab or click that moves the focus.
    auto *e = control<QLineEdit>(venster, naam);
    e->setFocus();
    settle();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, tekst);
    settle();
}

// Goes to the control that has the focus, so it belongs directly after typ; something must have
// the focus.
void tab()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
}

void voegToe(db::Table &t, std::initializer_list<std::pair<const char *, QVariant>> velden)
{
    // A table that was closed is closed again afterwards; one that was open stays open.
    const bool wasOpen = t.active();
    if (!wasOpen)
        t.open();
    t.append();
    for (const auto &[veld, waarde] : velden)
        t.fieldByName(QString::fromLatin1(veld)).setValue(waarde);
    t.post();
    if (!wasOpen)
        t.close();
}

// The first field of the first row, or an invalid value when there is no row. toInt() turns that
// into 0, so a missing row also fails a comparison with 1.
QVariant waarde(db::Database *d, const QString &sql)
{
    db::Query q(d, sql);
    q.open();
    return q.eof() ? QVariant() : q.field(0).value();
}

// Gives a test its own server database, report folder, program folder and data module. The data
// module and the current company are globals, so TearDown puts them back for the next test.
class EersteStartOpServer : public ::testing::Test {
protected:
    QString server;
    QString dbName;
    QString rapporten;

    void SetUp() override
    {
        // Without a server SetUp stops here, before anything is made; TearDown still runs and
        // returns at once for a skipped test.
        SERVERFIXTURE_SKIP_WITHOUT_SERVER();
        app::registerAllWindows();
        core::setProgramTables(&app::allTables());
        server = serverfixture::freshDatabase(serverfixture::testName(), &dbName);
        rapporten = testenv::freshDir(QStringLiteral("rapporten"));
        // Set before a window can print; the test later reads the captured reports from this
        // folder.
        qputenv("FACTURERING_RAPPORT_MAP", QFile::encodeName(rapporten));
        ZetInstallatieMap(testenv::freshDir(QStringLiteral("programma")));
        // The first start of a PC whose alias names the server.
        auto aliases = std::make_unique<db::MemoryAliasConfig>();
        // The alias must name the server before the program root is prepared, and the data module
        // comes last because it takes over the alias object.
        aliases->setPath(QStringLiteral("ZarnDatabase"), server);
        core::prepareProgramRoot(*aliases, app::allTables(), testenv::freshDir(QStringLiteral("root")));
        HoofdDataModule = new THoofddatamodule(std::move(aliases));
        HoofdDataModule->ZarnSession->setLockManager(&db::RegistryLockManager::instance());
        // No company is current at the start; the test has to choose one in the company list.
        HuidigBedrijfsNummer = 0;
        HuidigeBedrijfsNaam.clear();
    }

    void TearDown() override
    {
        if (IsSkipped())
            return;
        // An ASSERT that fails leaves the test body with its windows still open, so they are
        // closed here.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        settle();
        // The windows delete themselves on closing, but later, through a posted event. It is
        // forced now, so that they are gone before the data module they use is deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete HoofdDataModule;
        HoofdDataModule = nullptr;
        HuidigBedrijfsNummer = 0;
        HuidigeBedrijfsNaam.clear();
        ZetInstallatieMap(QString());
        qunsetenv("FACTURERING_RAPPORT_MAP");
        // Comes after the data module is deleted, so that it no longer uses the database being
        // dropped.
        serverfixture::dropDatabase(dbName);
    }

    template<class W>
    W *toon()
    {
        // The window has no owner and deletes itself when it closes, so the returned pointer must
        // not be used after sluit.
        auto *w = new W;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        settle();
        return w;
    }
    static void sluit(QWidget *w, const char *knop)
    {
        // Becomes null when the click already deletes the window, so dlg::done only reaches a
        // window that still exists.
        QPointer<QWidget> weg(w);
        klik(w, knop);
        if (weg)
            dlg::done(weg, dlg::mrCancel);
        settle();
    }
    // The messages since the script was last cleared; the checks also print them, to show what
    // stopped a window.
    QStringList meldingen() const { return testenv::script().texts(); }
};

// One chain in which a step needs the result of the one before: company, choice, order, invoice.
// ASSERT is used where going on would make no sense, EXPECT where the later steps can still tell
// something.
TEST_F(EersteStartOpServer, CompanyListNewCompanyOneOrderAndItsInvoicePrinted)
{
    // The first start made the company list and the template on the server.
    EXPECT_TRUE(HoofdDataModule->ZarnBedrijfDatabase->isServer());
    {
        // Lives only within the braces, so it is gone before the company window copies the
        // template.
        serverfixture::Place sjabloon(core::templatePlace(server));
        EXPECT_TRUE(sjabloon.tables().contains(QStringLiteral("ordhg")));
    }

    // "Nieuw bedrijf": the empty list asks to add one; company 1 from the
    // template, with its VAT rates.
    auto *konstanten = toon<TOnderhoudBedrijfsKonstantenForm>();
    konstanten->ZoekEdit->setFocus();
    QTest::keyClicks(konstanten->ZoekEdit, QStringLiteral("1"));
    // The answer has to be ready before the click, because the question appears while the click is
    // being handled.
    testenv::script().answer(dlg::IDYES);
    klik(konstanten, "WijzigenBitBtn");
    ASSERT_TRUE(konstanten->InvoegModus) << meldingen().join('|').toStdString();
    typ(konstanten, "ZoekEdit", QStringLiteral("1"));
    typ(konstanten, "NaamDBEdit", QStringLiteral("Bakkerij De Korenaar"));
    typ(konstanten, "WoonplaatsDBEdit", QStringLiteral("Utrecht"));
    typ(konstanten, "BTWHoogDBEdit", QStringLiteral("21"));
    typ(konstanten, "BTWLaagDBEdit", QStringLiteral("9"));
    klik(konstanten, "OpslaanBitBtn");
    // Exactly one message: the question about the empty list, and nothing from filling in or
    // saving.
    EXPECT_EQ(meldingen(), QStringList{kLeegVraag});
    EXPECT_FALSE(konstanten->InvoegModus);
    sluit(konstanten, "AfsluitenBitBtn");
    {
        serverfixture::Place bedrijf(core::companyPlace(server, QStringLiteral("1")));
        EXPECT_TRUE(bedrijf.tables().contains(QStringLiteral("ordrg")));
    }

    // The company list: company 1 chosen.
    auto *keuze = toon<TSelectBedrijfForm>();
    keuze->BedrijfsnummerEdit->setFocus();
    keuze->BedrijfsnummerEdit->selectAll();
    QTest::keyClicks(keuze->BedrijfsnummerEdit, QStringLiteral("1"));
    // The name appears from typing the number alone, before the company is selected.
    EXPECT_EQ(keuze->BedrijfsnaamEdit->text(), QStringLiteral("Bakkerij De Korenaar"));
    klik(keuze, "SelecterenBitBtn");
    // From here on ZarnDatabase must be the company's database, since the customer, article and
    // order are written there.
    ASSERT_EQ(HuidigBedrijfsNummer, 1);
    ASSERT_TRUE(HoofdDataModule->ZarnDatabase->isServer());

    // The master data: a customer who is invoiced weekly and prints no
    // delivery note, and an article.
    voegToe(*HoofdDataModule->DebiteurenTabel,
            {{"DebiteurNummer", 7}, {"DebiteurNaam", "Hotel De Linde"}, {"AfleverNaam", "Hotel De Linde"},
             {"AfleverStraatnaam", "Dorpsstraat"}, {"AfleverHuisnummer", "1"}, {"AfleverWoonplaats", "Utrecht"},
             {"PassantKeuze", "N"}, {"KontantKeuze", "N"}, {"AfleverBonKeuze", "N"}, {"BestelBonKeuze", "N"},
             {"FaktuurKode", "1"}, {"BTWPlichtig", "J"}, {"KortingKeuze", "N"}, {"OpBakmatrix", "N"}});
    // The price of 2.5 returns in the check of the order line: 4 pieces make 10.0.
    voegToe(*HoofdDataModule->ArtikelTabel,
            {{"Kode", 10}, {"Omschrijving", "Brood"}, {"Verkoopprijs", 2.5}, {"Type", "N"}, {"BTW", "L"}});

    // One order of one line.
    testenv::script().clear();
    auto *orders = toon<TOnderhoudOrdersForm>();
    klik(orders, "NieuwBitBtn");
    ASSERT_TRUE(orders->InvoegModus) << meldingen().join('|').toStdString();
    typ(orders, "OrdersOrderDatumEdit", QStringLiteral("14-12-2026"));
    typ(orders, "OrdersAfleverDatumEdit", QStringLiteral("15-12-2026"));
    typ(orders, "OrdersDebiteurNummerEdit", QStringLiteral("7"));
    EXPECT_EQ(control<QLineEdit>(orders, "DebiteurenNaamEdit")->text(), QStringLiteral("Hotel De Linde"));
    QTest::mouseClick(control<QToolButton>(orders, "HoofdNaarRegelsSpeedButton"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(meldingen().isEmpty()) << meldingen().join('|').toStdString();
    const QString orderNummer = control<QLineEdit>(orders, "OrdersOrderNummerEdit")->text();
    // The new company has no orders yet, so numbering starts at 1.
    EXPECT_EQ(orderNummer, QStringLiteral("1"));
    typ(orders, "ArtikelKodeEdit1", QStringLiteral("10"));
    // Leaves the field, so that the row handles the article code before the quantity is typed.
    tab();
    typ(orders, "AantalRichEdit1", QStringLiteral("4"));
    tab();
    klik(orders, "OpslaanBitBtn");
    EXPECT_TRUE(meldingen().isEmpty()) << meldingen().join('|').toStdString();
    EXPECT_FALSE(orders->InvoegModus);
    sluit(orders, "AfsluitenBitBtn");
    db::Database *bedrijf = HoofdDataModule->ZarnDatabase;
    EXPECT_EQ(waarde(bedrijf, QStringLiteral("SELECT COUNT(*) FROM ordhg")).toInt(), 1);
    // 4 * 2.5 = 10.0, which shows that the article's price reached the line. These values are
    // exact in binary, so comparing doubles with EXPECT_EQ works.
    EXPECT_EQ(waarde(bedrijf, QStringLiteral("SELECT Aantal * Prijs FROM ordrg WHERE ArtikelKode = 10")).toDouble(), 10.0);

    // Its invoice, printed.
    testenv::script().clear();
    auto *faktureren = toon<TFaktureringForm>();
    // The same day as the order's delivery date, so the end day itself has to count.
    typ(faktureren, "FakturerenTotEnMetMaskEdit", QStringLiteral("15-12-2026"));
    keuzekit::kies(control<QComboBox>(faktureren, "SoortVerwerkingComboBox"), QStringLiteral("Afdrukken"));
    klik(faktureren, "VerwerkenBitBtn");
    EXPECT_TRUE(meldingen().isEmpty()) << meldingen().join('|').toStdString();
    // The number must be in two places: on the order line in the company's database and, checked
    // next, as the last number used in the company list's database.
    EXPECT_EQ(waarde(bedrijf, QStringLiteral("SELECT FaktuurNummer FROM ordrg WHERE ArtikelKode = 10")).toInt(), 1);
    EXPECT_EQ(waarde(HoofdDataModule->ZarnBedrijfDatabase,
                     QStringLiteral("SELECT LaatsteFaktuurNummer FROM bdrksn WHERE Nummer = 1"))
                  .toInt(),
              1);
    const QStringList pdf = QDir(rapporten).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    const QStringList txt = QDir(rapporten).entryList({QStringLiteral("*.txt")}, QDir::Files);
    // An ASSERT because txt.first() below needs a file; one text and one PDF mean that a single
    // invoice was printed.
    ASSERT_EQ(txt.size(), 1);
    EXPECT_EQ(pdf.size(), 1);
    QFile f(QDir(rapporten).filePath(txt.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString tekst = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(tekst.contains(QStringLiteral("Hotel De Linde"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Brood"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Bakkerij De Korenaar"))) << tekst.toStdString();
}

} // namespace
