// The main window while the companies are on a database server: every
// command that works on the companies opens from the menu and from its
// shortcut button as it does with a folder, without a word (the menu tests
// cover the folder).

#include "hoofdvensterfixture.h"
#include "menukit.h"
#include "serverfixture.h"

#include "core/hoofdvenster/vensteropdrachten.h"

namespace {

struct Opdracht {
    const char *pad;      // the menu item
    const char *opens;    // the window it opens; "" for the table update's action
    const char *knop;     // the shortcut button's label, or ""
};

const Opdracht kOpdrachten[] = {
    {"&Systeem/Update tabellen", "", ""},
    {"&Systeem/Reservekopie &maken", "TBackupMakenForm", "RESERVEKOPIE MAKEN"},
    {"&Systeem/Reservekopie &lezen", "TBackupOphalenForm", ""},
    {"&Extra/Sys&teem/&Ophalen van zarn 5 tabellen", "TOphalenZarn5TabellenForm", ""},
    {"&Extra/Sys&teem/Systeem &monitor", "TSysMonForm", ""}, // modeless
    {"&Verkoop/VBA facturen verwerken", "TVBAFacturenForm", "VBA FACTUREN"},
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

    // How often a window was opened: shown modal, or standing open beside the
    // main window (the system monitor is modeless).
    static int geopend(const QString &naam)
    {
        int n = modalsOf(naam);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == naam && w->isVisible())
                ++n;
        return n;
    }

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
        for (const Opdracht &o : kOpdrachten)
            if (*o.opens && !hfd::hasWindow(QString::fromLatin1(o.opens)))
                registerStub(QString::fromLatin1(o.opens));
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
};

TEST_F(HfdOpServer, EveryCommandOpensFromItsMenuItemWithoutAWord)
{
    openMainWindow();
    for (const Opdracht &o : kOpdrachten) {
        SCOPED_TRACE(o.pad);
        QAction *a = vind(form->menuBar()->actions(), QString::fromUtf8(o.pad));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        testenv::script().clear();
        if (QString::fromUtf8(o.pad).startsWith(QLatin1String("&Extra")))
            menukit::kiesMetLetters(form, a);
        else
            a->trigger();
        settle();
        EXPECT_TRUE(testenv::script().texts().isEmpty()) << testenv::script().texts().join(QLatin1Char('|')).toStdString();
        if (*o.opens)
            EXPECT_EQ(geopend(QString::fromLatin1(o.opens)), 1);
    }
    EXPECT_TRUE(actieGedaan);
}

TEST_F(HfdOpServer, TheShortcutButtonsOpenTheirWindowsToo)
{
    openMainWindow();
    for (const Opdracht &o : kOpdrachten) {
        if (!*o.knop)
            continue;
        SCOPED_TRACE(o.knop);
        int gevonden = 0;
        testenv::script().clear();
        for (int i = 0; i < form->shortcutLabels().size(); ++i)
            if (form->shortcutLabels()[i]->text() == QLatin1String(o.knop)) {
                ++gevonden;
                QTest::mouseClick(form->shortcutButtons()[i], Qt::LeftButton);
            }
        settle();
        EXPECT_EQ(gevonden, 1);
        EXPECT_TRUE(testenv::script().texts().isEmpty());
        EXPECT_EQ(modalsOf(QString::fromLatin1(o.opens)), 1);
    }
}

} // namespace
