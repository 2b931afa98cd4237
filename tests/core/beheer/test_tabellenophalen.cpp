// The fetch of a folder of tables into the open company.

#include "core/beheer/tabellenophalen.h"
#include "core/hoofdvenster/vensteropdrachten.h"

#include "hoofdvensterfixture.h"
#include "toolsfixture.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace tools;

namespace {

// A text key and one more field are enough: the tests tell old from new by the value of Kode, OUD
// in the company and NIEUW in the source.
db::TableDef art() { return db::fields::table("art", {db::fields::text("Kode", 20), db::fields::text("Omschrijving", 20)}, "Kode"); }

// Company 1 holds one article, OUD, and is the open company; the source folder starts empty. A
// test that expects a refusal or a failure checks that OUD is still the only article.
class OphalenTest : public ::testing::Test {
protected:
    Root r{{1, 2}};
    QString bron = testenv::freshDir(QStringLiteral("zarn5"));

    void SetUp() override
    {
        maakTabel(r.bedrijf(1), art(), {{QStringLiteral("OUD"), QStringLiteral("van bedrijf 1")}});
        // This global number decides where the fetched tables go; the window gets no target from
        // the test.
        HuidigBedrijfsNummer = 1;
    }
    // The window is made on the heap because it can delete itself after OK. The tests hold it in a
    // QPointer, which becomes null at that moment, and a test that does not let it close must
    // delete it.
    TOphalenZarn5TabellenForm *venster()
    {
        auto *w = new TOphalenZarn5TabellenForm;
        w->BronDirEdit->setText(bron);
        return w;
    }
};

} // namespace

TEST_F(OphalenTest, CopiesEveryFileOverTheCompanyAndReopensItsDatabase)
{
    maakTabel(bron, art(), {{QStringLiteral("NIEUW"), QStringLiteral("opgehaald")}});
    // A hidden file is easily left out of a folder listing, so its arrival in the company shows
    // that the fetch takes these files too.
    QFile verborgen(QDir(bron).filePath(QStringLiteral(".verborgen")));
    ASSERT_TRUE(verborgen.open(QIODevice::WriteOnly));
    verborgen.close();
    // The company's own table is open while the fetch runs.
    r.dm->ArtikelTabel->open();
    ASSERT_TRUE(r.dm->ZarnDatabase->connected());

    QPointer<TOphalenZarn5TabellenForm> w = venster();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ophalen van zarn 5 tabellen:"));
    EXPECT_TRUE(ZelfdeMap(w->DoelMap(), r.bedrijf(1)));
    w->show();
    QTest::mouseClick(w->OkButton, Qt::LeftButton);
    EXPECT_EQ(testenv::script().texts(), QStringList{OphalenGeluktMelding});
    // The window is deleted by a deferred event, and no event loop runs here to handle it. Sending
    // these events by hand makes the deletion happen before the QPointer is looked at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());

    // The fetch has to replace the file of a database that was in use, and must leave the
    // connection open again on the new one.
    EXPECT_TRUE(r.dm->ZarnDatabase->connected());
    EXPECT_TRUE(QFile::exists(QDir(r.bedrijf(1)).filePath(QStringLiteral(".verborgen"))));
    r.dm->ArtikelTabel->open();
    r.dm->ArtikelTabel->first();
    EXPECT_EQ(r.dm->ArtikelTabel->fieldByName(QStringLiteral("Kode")).asString(), QStringLiteral("NIEUW"));
    // One record, and it is NIEUW: the company's database was replaced as a whole, not merged with
    // the old one, or OUD would still be counted.
    EXPECT_EQ(r.dm->ArtikelTabel->recordCount(), 1);
}

// The check on a valid database does not apply to a folder with no files at all: the fetch reports
// success, and the company keeps its article.
TEST_F(OphalenTest, EmptyFolderIsASuccessWithNothingCopied)
{
    QPointer<TOphalenZarn5TabellenForm> w = venster();
    QTest::mouseClick(w->OkButton, Qt::LeftButton);
    EXPECT_EQ(testenv::script().texts(), QStringList{OphalenGeluktMelding});
    EXPECT_EQ(lees(r.bedrijf(1), QStringLiteral("art"), {QStringLiteral("Kode")}), Rows({{QStringLiteral("OUD")}}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A folder of that name in the company's folder cannot be overwritten, in
// name order before or after the database: the company keeps its old
// tables, not half of the new ones.
TEST_F(OphalenTest, FailedCopyWarns)
{
    maakTabel(bron, art(), {{QStringLiteral("NIEUW"), QStringLiteral("opgehaald")}});
    // The two names put the file that fails on either side of the database in name order. With
    // zbezet.db the database is handled before the failure, so the old one must be put back.
    for (const char *naam : {"bezet.db", "zbezet.db"}) {
        testenv::script().clear();
        QFile f(QDir(bron).filePath(QString::fromLatin1(naam)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        // Makes a folder in the company with the name of the source file. The x inside keeps it
        // from being empty, so it cannot simply be removed to make room for the file.
        QDir().mkpath(QDir(r.bedrijf(1)).filePath(QString::fromLatin1(naam) + QStringLiteral("/x")));
        QPointer<TOphalenZarn5TabellenForm> w = venster();
        QTest::mouseClick(w->OkButton, Qt::LeftButton);
        EXPECT_EQ(testenv::script().texts(), QStringList{OphalenMisluktMelding}) << naam;
        EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Warning);
        // The connection must be open again after a failure as well, or the program would be left
        // without its company.
        EXPECT_TRUE(r.dm->ZarnDatabase->connected());
        EXPECT_EQ(lees(r.bedrijf(1), QStringLiteral("art"), {QStringLiteral("Kode")}), Rows({{QStringLiteral("OUD")}}))
            << naam;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Takes the blocking file out of the source, so that in the second round only zbezet.db
        // fails. The folder bezet.db stays in the company but no longer meets a file of its name.
        QFile::remove(f.fileName());
    }
}

TEST_F(OphalenTest, TheCompanysOwnFolderIsRefused)
{
    QPointer<TOphalenZarn5TabellenForm> w = venster();
    // The closing slash makes the text differ from the company's folder, so the refusal must come
    // from comparing folders, not texts.
    w->BronDirEdit->setText(r.bedrijf(1) + QStringLiteral("/"));
    QTest::mouseClick(w->OkButton, Qt::LeftButton);
    EXPECT_EQ(testenv::script().texts(), QStringList{OphalenZelfdeMapMelding});
    EXPECT_FALSE(w.isNull());
    EXPECT_EQ(lees(r.bedrijf(1), QStringLiteral("art"), {QStringLiteral("Kode")}), Rows({{QStringLiteral("OUD")}}));
    // After this refusal the window is still there for another choice, so the test deletes it
    // itself.
    delete w.data();
}

// The fetch starts in the user's own folder, not in the temporary folder
// that every user of the machine can write in.
TEST_F(OphalenTest, StartsInTheUsersOwnFolder)
{
    // Made directly and not through venster(), which would overwrite the starting folder that is
    // tested here.
    QPointer<TOphalenZarn5TabellenForm> w = new TOphalenZarn5TabellenForm;
    EXPECT_EQ(w->BronDirEdit->text(), QDir::homePath() + QStringLiteral("/Temp/Zarn"));
    EXPECT_NE(w->BronDirEdit->text(), QDir(QDir::tempPath()).filePath(QStringLiteral("Zarn")));
    delete w.data();
}

// What is fetched is checked before anything is overwritten: a damaged
// database, one that is no company's, or one that cannot be read leaves
// every file of the company as it was, and says why.
TEST_F(OphalenTest, ADatabaseThatIsNoWholeCompanysIsRefusedAndNothingChanges)
{
    const QString dbNaam = db::Database::databaseFileName();
    // A whole database holding articles, its pages then damaged.
    const QString heel = testenv::freshDir(QStringLiteral("heel"));
    // Starts from a real database, so that the damaged copy still has a correct beginning and
    // fails only when its contents are checked.
    maakTabel(heel, art(), {{QStringLiteral("NIEUW"), QStringLiteral("opgehaald")}});
    QByteArray beschadigd;
    {
        QFile f(QDir(heel).filePath(dbNaam));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        beschadigd = f.readAll();
    }
    // The loop below starts at byte 4196. A smaller file would pass through it undamaged, and the
    // case would then test nothing.
    ASSERT_GT(beschadigd.size(), 4096);
    // Overwrites every seventh byte: 4196, 4203, 4210 and so on to the end. The bytes before 4196
    // stay, so the file is still recognised as a database and is reported as damaged, not as
    // unreadable.
    for (qsizetype i = 4096 + 100; i < beschadigd.size(); i += 7)
        beschadigd[i] = char(0x5a);
    // Each content has its own reason. The second begins like a database but goes on with filler,
    // so it cannot be read. The empty file is to SQLite a database without tables, so there the
    // missing article table is named. The first two reasons stop at the bracket because a detail
    // follows that is not pinned here.
    const struct {
        const char *wat;
        QByteArray inhoud;
        const char *reden;
    } gevallen[] = {
        {"damaged pages", beschadigd, "de database is beschadigd ("},
        {"no database at all", QByteArray("SQLite format 3") + QByteArray(5000, 'x'), "de database kan niet worden gelezen ("},
        {"an empty file", QByteArray(), "de tabel art (de artikelen) ontbreekt"},
    };
    for (const auto &g : gevallen) {
        const QString map = testenv::freshDir(QStringLiteral("vreemd"));
        QFile f(QDir(map).filePath(dbNaam));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(g.inhoud);
        f.close();
        // A second, harmless file in the source: if it turned up in the company, the copying would
        // have started before the database was checked.
        QFile ander(QDir(map).filePath(QStringLiteral("rapport.qr2")));
        ASSERT_TRUE(ander.open(QIODevice::WriteOnly));
        ander.write("x");
        ander.close();
        testenv::script().clear();
        QPointer<TOphalenZarn5TabellenForm> w = venster();
        w->BronDirEdit->setText(map);
        QTest::mouseClick(w->OkButton, Qt::LeftButton);
        const QStringList t = testenv::script().texts();
        ASSERT_EQ(t.size(), 1) << g.wat;
        const QString kop = QStringLiteral("De map ") + map + QStringLiteral(" bevat geen geldige database van een bedrijf: ") +
                            QString::fromLatin1(g.reden);
        // Only the beginning and the end of the message are compared, which leaves the detail
        // between the brackets free.
        EXPECT_TRUE(t[0].startsWith(kop)) << g.wat << ": " << t[0].toStdString();
        EXPECT_TRUE(t[0].endsWith(QStringLiteral(". Er is niets overgezet."))) << t[0].toStdString();
        EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
        EXPECT_EQ(lees(r.bedrijf(1), QStringLiteral("art"), {QStringLiteral("Kode")}), Rows({{QStringLiteral("OUD")}}))
            << g.wat;
        EXPECT_FALSE(QFile::exists(QDir(r.bedrijf(1)).filePath(QStringLiteral("rapport.qr2")))) << g.wat;
        EXPECT_TRUE(r.dm->ZarnDatabase->connected());
        // No file or folder with a name that starts with ZarnHerstel may stay behind in the root
        // after a refusal.
        EXPECT_TRUE(QDir(r.root).entryList({QStringLiteral("ZarnHerstel*")}, QDir::Dirs | QDir::Files).isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Goes through the menu command of the main window instead of making the fetch window directly,
// since the test on an open company belongs to the command.
class OphalenCommandTest : public HfdFixture {};

TEST_F(OphalenCommandTest, WithoutAnOpenCompanyNothingOpens)
{
    Root r{{1}};
    hfd::registerForm<TOphalenZarn5TabellenForm>();
    registered << QStringLiteral("TOphalenZarn5TabellenForm");
    chooseCompany(0, QString());
    openMainWindow();
    // Set after the main window is opened, so that the command surely finds no company, whatever
    // opening the window did to the number.
    HuidigBedrijfsNummer = 0;
    testenv::script().clear();
    form->OphalenZarn5tabellen1Click();
    EXPECT_EQ(testenv::script().texts(), QStringList{QStringLiteral("Er is geen bedrijf geopend")});
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
    EXPECT_EQ(modalsOf(QStringLiteral("OphalenZarn5TabellenForm")), 0);

    // With a company the window opens.
    HuidigBedrijfsNummer = 1;
    // Answers the modal window with cancel, so the command returns without a fetch. The count of 1
    // below also covers the first click, which opened nothing.
    testenv::script().onModal([](QWidget *) { return int(dlg::mrCancel); });
    form->OphalenZarn5tabellen1Click();
    EXPECT_EQ(modalsOf(QStringLiteral("OphalenZarn5TabellenForm")), 1);
    delete form.data();
}
