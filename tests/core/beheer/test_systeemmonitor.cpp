// The diagnostics window over a small session of its own: lock-file sizes,
// the listing of databases and datasets with the View options, the windows
// five levels deep, manual and automatic refresh, "Rate" and the folders.

#include "core/hoofdvenster/vensteropdrachten.h"
#include "platform/db/fields.h"
#include "core/beheer/systeemmonitor.h"
#include "platform/db/aliases.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Creates missing folders first and truncates an existing file, so a second call on the same path
// sets a new size. The ASSERT leaves this helper alone; the calling test goes on after a failure.
void writeFile(const QString &path, int bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
}

// Builds a session, a database and a QObject that owns three tables, so the expected listings have
// known names and states. Tests make the window themselves through open(), after SetUp has put the
// data and the lock files in place.
class SysMon : public ::testing::Test {
protected:
    QString folder;
    std::unique_ptr<db::Session> session;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<QObject> module;
    // The tables are children of module, which deletes them; these pointers dangle once TearDown
    // has reset it.
    db::Table *artikelen = nullptr;
    db::Table *routes = nullptr;
    db::Table *gesloten = nullptr;
    // Becomes null when the window is deleted, which lets a test check that closing left it alive,
    // and makes the delete in TearDown harmless where no window was opened.
    QPointer<TSysMonForm> form;

    void SetUp() override
    {
        folder = testenv::freshDir(QStringLiteral("zarn"));
        auto aliases = std::make_unique<db::MemoryAliasConfig>();
        aliases->setPath(QStringLiteral("ZarnDatabase"), folder);
        session = std::make_unique<db::Session>(std::move(aliases));
        database = std::make_unique<db::Database>(session.get(), QStringLiteral("ZarnDatabase"),
                                                  QStringLiteral("ZarnDatabase"));
        database->open();
        // Three tables with the same single text key. The first two are opened below; the third
        // stays closed so that a test can open it while the window is up.
        for (const char *name : {"art", "rts", "grd"}) {
            const db::TableDef def = db::fields::table(QString::fromLatin1(name), {db::fields::text(QStringLiteral("Kode"), 10)}, QStringLiteral("Kode"));
            database->createTable(def);
        }
        module = std::make_unique<QObject>();
        // The listing prints this name as the owner part, "-TestModule".
        module->setObjectName(QStringLiteral("TestModule"));
        artikelen = table("ArtikelTabel", "art.DB");
        routes = table("RoutesTabel", "rts.DB");
        gesloten = table("GrondstoffenTabel", "grd.DB");
        artikelen->open();
        routes->open();
        // The appended record is left unposted, which keeps this table in the insert state: the
        // listing then has a dsInsert line beside the dsBrowse line of the other table.
        routes->append();
        routes->fieldByName(QStringLiteral("Kode")).setAsString(QStringLiteral("R1"));

        const QString locks = QDir(folder).filePath(QStringLiteral("locks"));
        // Sizes are read in blocks of 128 bytes, rounded down: 384 bytes show as 3, and 130 bytes
        // show as 1 with 2 bytes dropped.
        writeFile(locks + QStringLiteral("/Paradox.lck"), 3 * 128);
        writeFile(locks + QStringLiteral("/Pdoxusrs.lck"), 130);
        // No Pdoxusrs.net.
    }

    void TearDown() override
    {
        // Order matters here. The window was given the session, the tables point to the database
        // and the database to the session, so users go before what they use. The pending insert is
        // cancelled while its table still exists.
        delete form;
        routes->cancel();
        module.reset();
        database.reset();
        session.reset();
    }

    // Makes a closed table on the fixture's database and hands its ownership to module. The object
    // name, not the table name, is what the listing prints.
    db::Table *table(const char *name, const char *tableName)
    {
        auto *t = new db::Table(database.get(), QString::fromLatin1(tableName));
        t->setParent(module.get());
        t->setObjectName(QString::fromLatin1(name));
        return t;
    }

    // Shows a window without a parent and handles the pending events. It does not refresh, so the
    // memo stays empty until a test chooses Refresh or the timer fires.
    TSysMonForm *open()
    {
        form = new TSysMonForm(nullptr, session.get());
        form->show();
        QApplication::processEvents();
        return form;
    }

    // Splitting an empty text would give a list with one empty string; the check returns an empty
    // list instead, so that isEmpty() means nothing is listed.
    QStringList memo() const
    {
        const QString t = form->Memo1->toPlainText();
        return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
    }

    // QAction::trigger() does nothing on a disabled action, so the check turns a silent no-op into
    // a reported failure.
    static void choose(QAction *a)
    {
        ASSERT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        a->trigger();
    }
};

TEST_F(SysMon, OpensInManualModeWithNothingListed)
{
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Systeem monitor"));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form->Manual1->isChecked());
    EXPECT_FALSE(form->Automatic1->isChecked());
    EXPECT_TRUE(form->Refresh1->isEnabled());
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 500);
    for (QAction *a : {form->Active1, form->State1, form->Owner1, form->Databases1})
        EXPECT_TRUE(a->isChecked()) << a->objectName().toStdString();
    EXPECT_FALSE(form->Components1->isChecked());
    EXPECT_TRUE(memo().isEmpty());
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    EXPECT_EQ(form->PrivateDir, QDir(folder).filePath(QStringLiteral("locks")));
    // Both folders start out the same; choosing one later moves it apart from the other.
    EXPECT_EQ(form->NetDir, form->PrivateDir);
}

TEST_F(SysMon, RefreshShowsLockFileBlocksAndFoutForAMissingFile)
{
    open();
    choose(form->Refresh1);
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("3"));
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("1"));
    EXPECT_EQ(form->Edit3->text(), QStringLiteral("Fout"));
    // The rest still refreshed.
    EXPECT_EQ(memo().value(0), QStringLiteral("Databases"));
}

// The flags are the wanted check marks of Active, State and Owner; the strings are the complete
// lines expected for the two open tables.
struct ViewCase {
    bool active, state, owner;
    const char *artikelen;
    const char *routes;
};

class SysMonView : public SysMon, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(SysMonView, ListsEachOpenDatasetWithTheCheckedParts)
{
    const ViewCase &c = GetParam();
    open();
    // Unchecking is choosing the checked item.
    if (!c.active)
        choose(form->Active1);
    if (!c.state)
        choose(form->State1);
    if (!c.owner)
        choose(form->Owner1);
    choose(form->Refresh1);
    // Heading, blank, database name, blank, the open datasets, blank. The closed table has no
    // line.
    const QStringList expected{QStringLiteral("Databases"),         QString(),
                               QStringLiteral("ZarnDatabase"),      QString(),
                               QString::fromLatin1(c.artikelen),    QString::fromLatin1(c.routes),
                               QString()};
    EXPECT_EQ(memo(), expected);
}

// Every checked part adds a space, a dash and its text after "name : ". That is why two spaces
// precede the first part, and why a line with no parts still ends in one space.
INSTANTIATE_TEST_SUITE_P(
    Options, SysMonView,
    ::testing::Values(
        ViewCase{true, true, true, "ArtikelTabel :  -Active -dsBrowse -TestModule",
                 "RoutesTabel :  -Active -dsInsert -TestModule"},
        ViewCase{false, true, true, "ArtikelTabel :  -dsBrowse -TestModule", "RoutesTabel :  -dsInsert -TestModule"},
        ViewCase{true, false, true, "ArtikelTabel :  -Active -TestModule", "RoutesTabel :  -Active -TestModule"},
        ViewCase{true, true, false, "ArtikelTabel :  -Active -dsBrowse", "RoutesTabel :  -Active -dsInsert"},
        ViewCase{false, false, false, "ArtikelTabel : ", "RoutesTabel : "}));

// The listing tests meet just the browse and insert states; the names of the others are checked
// directly here.
TEST_F(SysMon, StateNamesByPosition)
{
    EXPECT_EQ(sysmon::StaatNaam(db::DatasetState::Inactive), QStringLiteral("dsInactive"));
    EXPECT_EQ(sysmon::StaatNaam(db::DatasetState::Browse), QStringLiteral("dsBrowse"));
    EXPECT_EQ(sysmon::StaatNaam(db::DatasetState::Edit), QStringLiteral("dsEdit"));
    EXPECT_EQ(sysmon::StaatNaam(db::DatasetState::Insert), QStringLiteral("dsInsert"));
    EXPECT_EQ(sysmon::StaatNaam(db::DatasetState::SetKey), QStringLiteral("dsSetKey"));
}

TEST_F(SysMon, ANewlyOpenedTableShowsAtTheNextRefresh)
{
    open();
    choose(form->Refresh1);
    EXPECT_FALSE(memo().join(QLatin1Char('|')).contains(QStringLiteral("GrondstoffenTabel")));
    gesloten->open();
    // In manual mode opening a table does not touch the memo; the old text stays until the next
    // refresh.
    EXPECT_FALSE(memo().join(QLatin1Char('|')).contains(QStringLiteral("GrondstoffenTabel")));
    choose(form->Refresh1);
    EXPECT_EQ(memo().value(6), QStringLiteral("GrondstoffenTabel :  -Active -dsBrowse -TestModule"));
}

TEST_F(SysMon, WithBothTypesUncheckedOnlyTheLockFilesRefresh)
{
    open();
    choose(form->Refresh1);
    // The memo must hold text first, or the empty memo at the end would not show that the refresh
    // cleared it.
    ASSERT_FALSE(memo().isEmpty());
    writeFile(QDir(folder).filePath(QStringLiteral("locks/Pdoxusrs.net")), 2 * 128);
    // Components starts unchecked, so switching this one off leaves neither type to list.
    choose(form->Databases1);
    EXPECT_FALSE(form->Databases1->isChecked());
    choose(form->Refresh1);
    EXPECT_TRUE(memo().isEmpty());
    EXPECT_EQ(form->Edit3->text(), QStringLiteral("2"));
}

TEST_F(SysMon, ComponentsListsTheProgramsWindowsFiveLevelsDeep)
{
    // Level 1: a window; under it a window it owns (level 2) and a chain of
    // plain widgets holding a window at level 5 and one at level 6.
    TSysMonForm top(nullptr, session.get());
    top.setObjectName(QStringLiteral("Boven"));
    auto *owned = new TSysMonForm(&top, session.get());
    owned->setObjectName(QStringLiteral("Eigen"));
    // Plain widgets count as a level but get no line of their own: w2, w3 and w4 take levels 2 to
    // 4, which puts l5 at 5 and l6 at 6, past the limit. Destroying top deletes the whole chain.
    auto *w2 = new QWidget(&top);
    auto *w3 = new QWidget(w2);
    auto *w4 = new QWidget(w3);
    auto *l5 = new TSysMonForm(w4, session.get());
    l5->setObjectName(QStringLiteral("Vijf"));
    auto *l6 = new TSysMonForm(l5, session.get());
    l6->setObjectName(QStringLiteral("Zes"));

    // The number is the level, followed by two spaces per level: 2 before Boven, 4 before Eigen,
    // 10 before Vijf.
    const QStringList lines = sysmon::ComponentRegels({&top});
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Components"), QString(),
                                  QStringLiteral("1  Boven : TSysMonForm"),
                                  QStringLiteral("2    Eigen : TSysMonForm"),
                                  QStringLiteral("5          Vijf : TSysMonForm")}));
}

TEST_F(SysMon, ComponentsInTheWindowComeFromTheApplication)
{
    open();
    // With Databases off, the component listing starts at the first line of the memo.
    choose(form->Databases1);
    choose(form->Components1);
    choose(form->Refresh1);
    const QStringList lines = memo();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(0, 2), (QStringList{QStringLiteral("Components"), QString()}));
    EXPECT_TRUE(lines.contains(QStringLiteral("1  SysMonForm : TSysMonForm"))) << lines.join('|').toStdString();
    // Qt's own windows (the menus) are no part of the listing.
    for (const QString &l : lines.mid(2))
        EXPECT_TRUE(l.endsWith(QStringLiteral(" : TSysMonForm"))) << l.toStdString();
}

TEST_F(SysMon, AutomaticRefreshesByTheTimerAndManualStopsIt)
{
    open();
    choose(form->Automatic1);
    EXPECT_TRUE(form->Automatic1->isChecked());
    EXPECT_FALSE(form->Manual1->isChecked());
    EXPECT_FALSE(form->Refresh1->isEnabled());
    EXPECT_TRUE(form->Timer1->isActive());
    // Choosing the checked mode again changes nothing.
    choose(form->Automatic1);
    EXPECT_TRUE(form->Automatic1->isChecked());
    EXPECT_TRUE(form->Timer1->isActive());

    // The timer runs at 500 ms, so 3000 ms leaves room for several ticks on a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !memo().isEmpty(); }, 3000));
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("3"));

    choose(form->Manual1);
    EXPECT_TRUE(form->Manual1->isChecked());
    EXPECT_FALSE(form->Automatic1->isChecked());
    EXPECT_TRUE(form->Refresh1->isEnabled());
    EXPECT_FALSE(form->Timer1->isActive());
    choose(form->Manual1);
    EXPECT_TRUE(form->Manual1->isChecked());
}

TEST_F(SysMon, NothingRefreshesWhileHidden)
{
    open();
    choose(form->Automatic1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !memo().isEmpty(); }, 3000));
    const QStringList before = memo();
    // Closing hides the window; it is not freed.
    form->close();
    QApplication::processEvents();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->isVisible());
    // Both a newly opened table and a larger lock file would change the display, so an unchanged
    // window shows that no refresh took place.
    gesloten->open();
    writeFile(QDir(folder).filePath(QStringLiteral("locks/Paradox.lck")), 9 * 128);
    // Longer than two timer intervals of 500 ms.
    QTest::qWait(1200);
    EXPECT_EQ(memo(), before);
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("3"));
    // A direct call is ignored too: the hidden check holds for the manual refresh as well as for
    // the timer.
    form->Refresh1Click();
    EXPECT_EQ(memo(), before);

    form->show();
    // Automatic mode survived the hiding, so showing the window is enough. The memo gains the
    // third table, and 9 * 128 bytes show as 9.
    EXPECT_TRUE(QTest::qWaitFor([&] { return memo() != before; }, 3000));
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("9"));
}

TEST_F(SysMon, RateSetsTheTimersInterval)
{
    open();
    // The answer is queued before the dialog opens; the script supplies it in place of a user.
    testenv::script().answerInput(QStringLiteral("250"));
    choose(form->Rate1);
    ASSERT_EQ(testenv::script().shown().size(), 1);
    const dlg::Shown &s = testenv::script().shown().first();
    EXPECT_EQ(s.kind, dlg::Kind::Input);
    EXPECT_EQ(s.caption, QStringLiteral("Rate"));
    EXPECT_EQ(s.text, QStringLiteral("Value (ms):"));
    EXPECT_EQ(form->Timer1->interval(), 250);
    // Setting the interval must not start the timer while the window is in manual mode.
    EXPECT_FALSE(form->Timer1->isActive());

    // Cancelling keeps the interval.
    testenv::script().answerInput(QString(), false);
    form->Rate1Click();
    EXPECT_EQ(form->Timer1->interval(), 250);
}

TEST_F(SysMon, RateWithTextThatIsNoWholeNumberRaisesTheConversionError)
{
    open();
    testenv::script().answerInput(QStringLiteral("snel"));
    try {
        // Called directly instead of through the action, because Qt does not support exceptions
        // that pass through its signal delivery.
        form->Rate1Click();
        FAIL() << "no error";
    } catch (const std::invalid_argument &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("'snel' is geen geldige gehele waarde"));
    }
    // The text is converted before the interval is set, so a failed conversion leaves the starting
    // value.
    EXPECT_EQ(form->Timer1->interval(), 500);
}

TEST_F(SysMon, FolderChoicesMoveWhereTheLockFilesAreRead)
{
    const QString priv = testenv::freshDir(QStringLiteral("priv"));
    const QString net = testenv::freshDir(QStringLiteral("net"));
    writeFile(priv + QStringLiteral("/Paradox.lck"), 5 * 128);
    // 4 * 128 + 5 is 517 bytes, which shows as 4; the incomplete block is dropped.
    writeFile(net + QStringLiteral("/Pdoxusrs.net"), 4 * 128 + 5);
    open();
    testenv::script().answerFile(priv);
    choose(form->Databasedir1);
    testenv::script().answerFile(net);
    choose(form->Netdir1);
    EXPECT_EQ(testenv::script().shown().value(0).kind, dlg::Kind::Folder);
    choose(form->Refresh1);
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("5"));
    // Neither chosen folder holds Pdoxusrs.lck, so the copy in the original locks folder is no
    // longer read.
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("Fout"));
    EXPECT_EQ(form->Edit3->text(), QStringLiteral("4"));

    // A cancelled folder dialog keeps the folder.
    testenv::script().answerFile(QString());
    choose(form->Netdir1);
    EXPECT_EQ(form->NetDir, net);
}

TEST_F(SysMon, TheHiddenCommandMakesANewWindowEachTime)
{
    hfd::registerForm<TSysMonForm>();
    ASSERT_TRUE(hfd::hasWindow(QStringLiteral("TSysMonForm")));
    QPointer<QWidget> a = hfd::createWindow(QStringLiteral("TSysMonForm"));
    QPointer<QWidget> b = hfd::createWindow(QStringLiteral("TSysMonForm"));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // Huidig() gives the window made last.
    EXPECT_EQ(TSysMonForm::Huidig(), b.data());
    a->show();
    a->close();
    // Deletes posted by close() would wait for the event loop; handling them here makes the next
    // check meaningful, since a window that deletes itself on closing would be gone by then.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a);
    delete a;
    delete b;
    EXPECT_EQ(TSysMonForm::Huidig(), nullptr);
    // The registration is not part of the fixture, so it is undone by hand to keep it from
    // reaching later tests.
    hfd::unregisterWindow(QStringLiteral("TSysMonForm"));
}

} // namespace
