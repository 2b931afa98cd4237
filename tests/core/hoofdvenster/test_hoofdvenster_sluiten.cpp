// The data module seen from the main window: the edition kind from the
// sibling program's table, and closing the databases with the window.

#include "hoofdvensterfixture.h"

#include "core/start/hoofddatamodule.h"
#include "platform/db/aliases.h"
#include "toolsfixture.h"

#include <QAction>

namespace {

// A one-column table with the given values in a folder, in that order.
void makeTable(const QString &folder, const QString &name, const QString &field, const QStringList &values)
{
    tools::Rows rows;
    // Each value becomes a row of one field, so an empty list gives a table that exists but has no
    // rows.
    for (const QString &v : values)
        rows << QVariantList{v};
    tools::maakTabel(folder, db::fields::table(name, {db::fields::text(field, 20)}), rows);
}

} // namespace

// Adds a real data module to the main window fixture. A test calls createDataModule() before
// openMainWindow(), and may then let the window free the module or leave that to TearDown().
class HfdClose : public HfdFixture {
protected:
    QString data, templ, qelreken;
    // Becomes null as soon as the module is destroyed, so a test can tell a freed module from a
    // global pointer that was merely cleared.
    QPointer<THoofddatamodule> module;

    // The data module as start-up leaves it: session active, company
    // database connected, the company list on "ZarnBedrijven".
    void createDataModule(bool withQelReken)
    {
        data = QDir(dir).filePath(QStringLiteral("Data"));
        templ = QDir(data).filePath(QStringLiteral("Default"));
        qelreken = QDir(dir).filePath(QStringLiteral("QelReken"));
        QDir().mkpath(templ);
        QDir().mkpath(qelreken);
        auto aliases = std::make_unique<db::MemoryAliasConfig>();
        aliases->setPath(QStringLiteral("ZarnDatabase"), templ);
        aliases->setPath(QStringLiteral("ZarnBedrijven"), data);
        // Without the alias the program has no path to the sibling's tables, which is the "no
        // QelReken" case.
        if (withQelReken)
            aliases->setPath(QStringLiteral("QelReken"), qelreken);
        HoofdDataModule = new THoofddatamodule(std::move(aliases));
        module = HoofdDataModule;
        HoofdDataModule->ZarnBedrijfDatabase->open();
    }

    // The window goes before the module it works with. If closing the window already freed the
    // module, the QPointer is null and the delete does nothing.
    void TearDown() override
    {
        HfdFixture::TearDown();
        delete module.data();
        HoofdDataModule = nullptr;
    }
};

TEST_F(HfdClose, EditionKindChoosesTheBrandAfterAKey)
{
    // The first row decides: K followed by Q gives WYM, while Q alone gives QEL. An empty table or
    // a missing alias leaves the kind empty and also gives QEL.
    const struct {
        bool qelReken;
        QStringList soort;
        const char *brand;
    } cases[] = {
        {true, {QStringLiteral("K"), QStringLiteral("Q")}, "WYM"},
        {true, {QStringLiteral("Q")}, "QEL"},
        {true, {}, "QEL"},
        {false, {}, "QEL"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.soort.join(QLatin1Char(',')).toStdString() + (c.qelReken ? "" : " no QelReken"));
        createDataModule(c.qelReken);
        if (c.qelReken)
            makeTable(qelreken, QStringLiteral("Systeem"), QStringLiteral("Soort"), c.soort);
        // Must be scripted before the window opens, because its first showing asks for the company
        // at once.
        chooseCompany(3, QStringLiteral("Bakkerij Bol"));
        openMainWindow();
        EXPECT_EQ(form->editionKind(), c.soort.value(0));
        EXPECT_FALSE(HoofdDataModule->SysteemTable->active());
        // Sent to the native window handle, so the key travels through Qt's window delivery
        // instead of going straight to one widget.
        QTest::keyClick(form->windowHandle(), Qt::Key_Space);
        EXPECT_EQ(form->windowTitle(),
                  QString::fromLatin1(c.brand) + QStringLiteral(" Facturering versie (1.2.3)     3 - Bakkerij Bol"));
        // TearDown() runs only once, after the last case, so each case removes its own window and
        // module, in that same order, and takes a new folder for the next one.
        delete form.data();
        delete module.data();
        HoofdDataModule = nullptr;
        dir = testenv::freshDir(QStringLiteral("hfd"));
    }
}

TEST_F(HfdClose, AfsluitenClosesTheDatabasesAndFreesTheModule)
{
    createDataModule(true);
    openMainWindow();
    // Counts only changes to disconnected; one from each of the two databases makes 2.
    int disconnected = 0;
    for (db::Database *d : {module->ZarnDatabase, module->ZarnBedrijfDatabase}) {
        ASSERT_TRUE(d->connected());
        QObject::connect(d, &db::Database::connectedChanged, [&disconnected](bool on) {
            if (!on)
                ++disconnected;
        });
    }
    auto *afsluiten = form->findChild<QAction *>(QStringLiteral("HoofdfunctiesAfsluitenMI"));
    ASSERT_NE(afsluiten, nullptr);
    // The module must be gone when trigger() returns: no deferred deletes are sent here, unlike in
    // the dialog test below.
    afsluiten->trigger();

    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(disconnected, 2);
    EXPECT_EQ(HoofdDataModule, nullptr);
    EXPECT_TRUE(module.isNull());
}

TEST_F(HfdClose, ClosingFromInsideCompanySelectionClosesAllAndFreesTheModuleAfterTheDialog)
{
    createDataModule(true);
    makeTable(data, QStringLiteral("bdrksn"), QStringLiteral("Nummer"), {QStringLiteral("3")});
    // Every starting value is the opposite of what is expected, so the test also fails if the
    // dialog handler never runs.
    struct {
        bool module = false, table = true, zarn = true, list = true, session = true;
    } during;
    // Runs inside openMainWindow(), while the selection dialog is still on the stack.
    testenv::script().onModal([&](QWidget *) {
        // The dialog has the company list open, as company selection does,
        // and its "&Afsluiten" closes the main window.
        module->BedrijfsKonstantenTabel->open();
        form->close();
        // The dialog's handler may still reach the module's components.
        during.module = !module.isNull();
        // If the module were already freed, this turns a crash into failed expectations.
        if (module) {
            during.table = module->BedrijfsKonstantenTabel->active();
            during.zarn = module->ZarnDatabase->connected();
            during.list = module->ZarnBedrijfDatabase->connected();
            during.session = module->ZarnSession->active();
        }
        return int(dlg::mrCancel);
    });
    openMainWindow();
    EXPECT_TRUE(during.module);
    EXPECT_FALSE(during.table);
    EXPECT_FALSE(during.zarn);
    EXPECT_FALSE(during.list);
    EXPECT_FALSE(during.session);
    EXPECT_EQ(HoofdDataModule, nullptr);
    // No event loop runs in the test, so the pending deletion has to be delivered by hand before
    // the pointer can become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(module.isNull());
}
