// The main window while the companies are on a database server: what works
// on company folders only (reserve copies, the system monitor) is refused
// with its reason, from the menu and from the shortcut buttons, and nothing
// opens;
// shutting the other programs out is refused too. With a folder all opens as
// before (the menu tests).

#include "hoofdvensterfixture.h"
#include "menukit.h"
#include "serverfixture.h"

#include "core/beheer/installatie.h"
#include "core/hoofdvenster/vensteropdrachten.h"

namespace {

struct Geweigerd {
    const char *pad;    // the menu item, or "" for a shortcut button only
    const char *opens;  // the window it would open; "" for an action
    const char *melding;
};

const char *const kServer = "(host=";

const Geweigerd kGeweigerd[] = {
    {"&Systeem/Reservekopie &maken", "TBackupMakenForm",
     "Een reservekopie maken kan nog niet met een bedrijf op een databaseserver %1: de reservekopie bestaat uit de "
     "bestanden van de bedrijfsmappen. Maak de reservekopie van de database op de server."},
    {"&Systeem/Reservekopie &lezen", "TBackupOphalenForm",
     "Een reservekopie lezen kan nog niet met een bedrijf op een databaseserver %1: het lezen zet de bestanden van "
     "de bedrijfsmappen terug, terwijl de bedrijven op de server staan."},
    {"&Extra/Sys&teem/Systeem &monitor", "TSysMonForm",
     "De systeemmonitor kan nog niet met een bedrijf op een databaseserver %1: hij telt de vergrendelbestanden van de "
     "bedrijfsmappen; op de server houdt de server zelf de vergrendelingen bij."},
};

QAction *vind(const QList<QAction *> &acties, const QString &pad, const QString &voor = {})
{
    for (QAction *a : acties) {
        const QString hier = voor + a->text();
        if (hier == pad)
            return a;
        if (QMenu *m = a->menu())
            if (QAction *b = vind(m->actions(), pad, hier + QLatin1Char('/')))
                return b;
    }
    return nullptr;
}

class HfdOpServer : public HfdFixture {
protected:
    QString server;
    QString dbName;
    bool actieGedaan = false;

    void SetUp() override
    {
        SERVERFIXTURE_SKIP_WITHOUT_SERVER();
        HfdFixture::SetUp();
        writeFile(QStringLiteral("Zarn.ini"), "[BEDRIJF]\r\nBEDRIJFSNAAM=Bol\r\n[Menu]\r\nAlleOpdrachten=J\r\n");
        server = serverfixture::freshDatabase(serverfixture::testName(), &dbName);
        auto aliases = std::make_unique<db::MemoryAliasConfig>();
        aliases->setPath(QStringLiteral("ZarnDatabase"), server);
        core::TableCatalog catalogus;
        core::registerCoreTables(catalogus);
        core::prepareProgramRoot(*aliases, catalogus);
        HoofdDataModule = new THoofddatamodule(std::move(aliases));
        for (const Geweigerd &g : kGeweigerd)
            if (*g.opens && !hfd::hasWindow(QString::fromLatin1(g.opens)))
                registerStub(QString::fromLatin1(g.opens));
        hfd::registerAction(QStringLiteral("Updatetabellen1Click"), [this] { actieGedaan = true; });
        HuidigBedrijfsNummer = 1; // fetching tables asks for a company first
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        hfd::unregisterAction(QStringLiteral("Updatetabellen1Click"));
        HfdFixture::TearDown();
        delete HoofdDataModule;
        HoofdDataModule = nullptr;
        serverfixture::dropDatabase(dbName);
    }
    QString melding(const Geweigerd &g) const
    {
        return QString::fromUtf8(g.melding)
            .arg(QStringLiteral("(") + server.mid(QStringLiteral("postgresql:").size()) + QStringLiteral(")"));
    }
};

TEST_F(HfdOpServer, FolderOnlyCommandsAreRefusedWithTheirReasonAndOpenNothing)
{
    openMainWindow();
    for (const Geweigerd &g : kGeweigerd) {
        SCOPED_TRACE(g.pad);
        QAction *a = vind(form->menuBar()->actions(), QString::fromUtf8(g.pad));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        testenv::script().clear();
        if (QString::fromUtf8(g.pad).startsWith(QLatin1String("&Extra")))
            menukit::kiesMetLetters(form, a);
        else
            a->trigger();
        settle();
        EXPECT_EQ(testenv::script().texts(), QStringList{melding(g)});
        ASSERT_NE(testenv::script().last(), nullptr);
        EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
        if (*g.opens)
            EXPECT_EQ(modalsOf(QString::fromLatin1(g.opens)), 0);
    }
    EXPECT_FALSE(actieGedaan);
    EXPECT_TRUE(melding(kGeweigerd[0]).contains(QString::fromLatin1(kServer))) << "names the server";
}

TEST_F(HfdOpServer, TheShortcutButtonOfReserveCopiesSaysTheSame)
{
    openMainWindow();
    const QStringList labels = {QStringLiteral("RESERVEKOPIE MAKEN")};
    const QStringList meldingen = {melding(kGeweigerd[0])};
    int gevonden = 0;
    for (int i = 0; i < form->shortcutLabels().size(); ++i) {
        const int j = labels.indexOf(form->shortcutLabels()[i]->text());
        if (j < 0)
            continue;
        ++gevonden;
        testenv::script().clear();
        QTest::mouseClick(form->shortcutButtons()[i], Qt::LeftButton);
        EXPECT_EQ(testenv::script().texts(), QStringList{meldingen[j]});
    }
    EXPECT_EQ(gevonden, 1);
    EXPECT_EQ(modalsOf(QStringLiteral("TBackupMakenForm")), 0);
}

// The table update, the fetch of tables and the auction invoices work on
// the server's schemas: the menu and the shortcut button run them.
TEST_F(HfdOpServer, TheTableUpdateTheFetchOfTablesAndTheAuctionInvoicesRunOnAServer)
{
    openMainWindow();
    QAction *a = vind(form->menuBar()->actions(), QStringLiteral("&Systeem/Update tabellen"));
    ASSERT_NE(a, nullptr);
    testenv::script().clear();
    a->trigger();
    settle();
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    EXPECT_TRUE(actieGedaan);

    if (!hfd::hasWindow(QStringLiteral("TOphalenZarn5TabellenForm")))
        registerStub(QStringLiteral("TOphalenZarn5TabellenForm"));
    QAction *b = vind(form->menuBar()->actions(), QStringLiteral("&Extra/Sys&teem/&Ophalen van zarn 5 tabellen"));
    ASSERT_NE(b, nullptr);
    menukit::kiesMetLetters(form, b);
    settle();
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    EXPECT_EQ(modalsOf(QStringLiteral("TOphalenZarn5TabellenForm")), 1);

    if (!hfd::hasWindow(QStringLiteral("TVBAFacturenForm")))
        registerStub(QStringLiteral("TVBAFacturenForm"));
    QAction *c = vind(form->menuBar()->actions(), QStringLiteral("&Verkoop/VBA facturen verwerken"));
    ASSERT_NE(c, nullptr);
    c->trigger();
    settle();
    EXPECT_EQ(modalsOf(QStringLiteral("TVBAFacturenForm")), 1);
    for (int i = 0; i < form->shortcutLabels().size(); ++i)
        if (form->shortcutLabels()[i]->text() == QLatin1String("VBA FACTUREN"))
            QTest::mouseClick(form->shortcutButtons()[i], Qt::LeftButton);
    settle();
    EXPECT_EQ(modalsOf(QStringLiteral("TVBAFacturenForm")), 2);
    EXPECT_TRUE(testenv::script().texts().isEmpty());
}

TEST_F(HfdOpServer, ShuttingTheOthersOutIsRefusedNamingTheServer)
{
    InstallatieSlot slot(BepaalProgrammaMap());
    QString m;
    EXPECT_FALSE(slot.neem(QStringLiteral("De reservekopie kan niet worden teruggezet"), &m));
    EXPECT_EQ(m, QStringLiteral("De reservekopie kan niet worden teruggezet: de programma's op de andere PC's kunnen "
                                "op een databaseserver (%1) nog niet worden buitengesloten.")
                     .arg(server.mid(QStringLiteral("postgresql:").size())));
}

} // namespace
