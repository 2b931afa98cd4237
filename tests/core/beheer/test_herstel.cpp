// Restore and backup under faults, with real second programs: a restore
// refused while another program works, others kept out while it runs, a
// damaged database refusing the whole restore or backup, and kills at
// random points that leave every company whole.

#include "core/beheer/backupmaken.h"
#include "core/beheer/backupophalen.h"
#include "core/beheer/installatie.h"
#include "core/beheer/tabellenophalen.h"

#include "platform/shell/archiver.h"
#include "toolsfixture.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

using namespace tools;

namespace {

// Kode is the key, so the rows a test writes for one company need distinct codes. Several tests
// fill in only Kode, since the version checks look at nothing else.
db::TableDef art() { return db::fields::table("art", {db::fields::text("Kode", 20), db::fields::text("Omschrijving", 20)}, "Kode"); }

QString helper() { return testenv::binaryDir() + QStringLiteral("/tests/core/herstel_helper"); }

// A second program with table "art" of a folder open.
struct AnderProgramma {
    QProcess p;
    // The first line the helper prints: "open" when it has the table, or a text starting with
    // "refused " when it was kept out. It stays empty when nothing arrives in time, which fails
    // either check.
    QString antwoord;
    // Waits up to 20 seconds for the helper's first line, so that a test goes on only once the
    // other program has the table open or has been turned away. Without that wait a restore could
    // run before the helper counts as being at work.
    AnderProgramma(const QString &map, const QString &gebruiker)
    {
        p.start(helper(), {QStringLiteral("open"), map, gebruiker});
        p.waitForReadyRead(20000);
        antwoord = QString::fromUtf8(p.readLine()).trimmed();
    }
    // Closing the write channel gives the helper end of file on its input, and it then has ten
    // seconds to leave before it is killed. Because this waits, the end of the object's scope is
    // the point from which a test may count on the other program being gone.
    ~AnderProgramma()
    {
        p.closeWriteChannel();
        if (!p.waitForFinished(10000))
            p.kill();
        p.waitForFinished(10000);
    }
};

// The companies' articles, one text per company: "oud" or "nieuw" when the
// company holds that version whole.
QString Versie(const Root &r, int n)
{
    // The whole row list is compared, in order of Kode. Company 2 is "oud" with just OUD2 and
    // "nieuw" with NIEUW2 followed by NIEUW2B; a mixture such as OUD2 with NIEUW2B, or only one of
    // the new rows, gives "anders".
    const Rows rows = lees(r.bedrijf(n), QStringLiteral("art"), {QStringLiteral("Kode")});
    if (rows == Rows({{QStringLiteral("OUD%1").arg(n)}}))
        return QStringLiteral("oud");
    if (rows == Rows({{QStringLiteral("NIEUW%1").arg(n)}, {QStringLiteral("NIEUW%1B").arg(n)}}))
        return QStringLiteral("nieuw");
    return QStringLiteral("anders");
}

// Tests call this repeatedly on the same company, so it counts on maakTabel replacing the rows
// already there. If rows were added instead, Versie would answer "anders".
void ZetVersie(const Root &r, int n, bool nieuw)
{
    if (nieuw)
        maakTabel(r.bedrijf(n), art(), {{QStringLiteral("NIEUW%1").arg(n)}, {QStringLiteral("NIEUW%1B").arg(n)}});
    else
        maakTabel(r.bedrijf(n), art(), {{QStringLiteral("OUD%1").arg(n)}});
}

// A backup of companies 1 and 2 in their new version, at `plaats`; then
// both are set back to the old one.
void MaakNieuweBackup(const Root &r, const QString &plaats)
{
    // The backup has to be made between the two versions: only then does a restore show as a
    // change from "oud" to "nieuw". A failing ASSERT leaves just this function, with the companies
    // still new, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ZetVersie(r, 1, true);
    ZetVersie(r, 2, true);
    QString fout;
    ASSERT_TRUE(MaakBackup(r.root, plaats, &fout)) << fout.toStdString();
    ZetVersie(r, 1, false);
    ZetVersie(r, 2, false);
}

// Spoils pages of a database file past its first, so that it still opens.
void Beschadig(const QString &bestand)
{
    QFile f(bestand);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 grootte = f.size();
    // A file of 4096 bytes or less would pass through the loop unspoiled, and the test would then
    // run on a sound database.
    ASSERT_GT(grootte, 4096);
    // Overwrites four bytes at 4104, 4201, 4298 and so on to the end, so that every later page is
    // hit many times.
    for (qint64 at = 4096 + 8; at < grootte; at += 97) {
        f.seek(at);
        // The length is given because the last byte is zero; written as a plain string, the data
        // would stop after three bytes.
        f.write("\xff\x13\x77\x00", 4);
    }
}

// Names whatever a restore or backup has left in the program's root, files and folders alike. An
// empty list is the sign that it cleared up after itself.
QStringList Overblijfsels(const Root &r)
{
    return QDir(r.root).entryList({QStringLiteral("ZarnHerstel-*"), QStringLiteral("ZarnHerstel.todo*"),
                                   QStringLiteral("ZarnHerstel.lock"),
                                   QStringLiteral("ZarnBackup-*")},
                                  QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
}

} // namespace

TEST(Herstel, IsRefusedWhileAnotherProgramWorksNamingItsUser)
{
    Root r({1, 2});
    const QString plaats = testenv::freshDir(QStringLiteral("herstel-plaats"));
    ASSERT_NO_FATAL_FAILURE(MaakNieuweBackup(r, plaats));
    {
        // Jan works in company 2 only, yet company 1 must stay old as well: the refusal holds for
        // the restore as a whole.
        AnderProgramma jan(r.bedrijf(2), QStringLiteral("Jan"));
        ASSERT_EQ(jan.antwoord, QStringLiteral("open"));
        QString fout;
        EXPECT_FALSE(HaalBackupOp(r.root, plaats, &fout));
        EXPECT_EQ(fout, QStringLiteral("De backup kan niet worden teruggezet: Jan werkt nog in het programma."));
        EXPECT_EQ(Versie(r, 1), QStringLiteral("oud"));
        EXPECT_EQ(Versie(r, 2), QStringLiteral("oud"));
    }
    QString fout;
    EXPECT_TRUE(HaalBackupOp(r.root, plaats, &fout)) << fout.toStdString();
    EXPECT_EQ(Versie(r, 1), QStringLiteral("nieuw"));
    EXPECT_EQ(Versie(r, 2), QStringLiteral("nieuw"));
    EXPECT_TRUE(Overblijfsels(r).isEmpty()) << Overblijfsels(r).join(QLatin1Char(' ')).toStdString();
}

TEST(Herstel, TheFetchOfTablesIsRefusedWhileAnotherProgramWorks)
{
    Root r({1, 2});
    ZetVersie(r, 1, false);
    ZetVersie(r, 2, false);
    const QString bron = testenv::freshDir(QStringLiteral("zarn5"));
    maakTabel(bron, art(), {{QStringLiteral("NIEUW1")}});
    AnderProgramma jan(r.bedrijf(2), QStringLiteral("Jan"));
    ASSERT_EQ(jan.antwoord, QStringLiteral("open"));
    // Empties the recorded messages, so that the comparison below sees only what this click brings
    // up.
    testenv::script().clear();
    auto *w = new TOphalenZarn5TabellenForm;
    w->BronDirEdit->setText(bron);
    w->show();
    QTest::mouseClick(w->OkButton, Qt::LeftButton);
    EXPECT_EQ(testenv::script().texts(),
              QStringList{QStringLiteral("De tabellen kunnen niet worden opgehaald: Jan werkt nog in het programma.")});
    EXPECT_EQ(Versie(r, 1), QStringLiteral("oud"));
    // Only EXPECT checks stand between the creation of the form and this line, so it is reached
    // even when one of them fails.
    delete w;
}

TEST(Herstel, KeepsOtherProgramsOutUntilItIsDone)
{
    Root r({1, 2});
    ZetVersie(r, 1, false);
    {
        InstallatieSlot slot(r.root);
        QString melding;
        ASSERT_TRUE(slot.neem(QStringLiteral("Bezig"), &melding)) << melding.toStdString();
        // Declared after the slot and therefore destroyed before it: this helper is gone by the
        // time the slot is released. The same request after the block must succeed, which shows
        // that the slot was what kept Piet out.
        AnderProgramma piet(r.bedrijf(1), QStringLiteral("Piet"));
        EXPECT_TRUE(piet.antwoord.startsWith(QStringLiteral("refused "))) << piet.antwoord.toStdString();
    }
    AnderProgramma piet(r.bedrijf(1), QStringLiteral("Piet"));
    EXPECT_EQ(piet.antwoord, QStringLiteral("open"));
}

TEST(Herstel, ADamagedDatabaseInTheBackupRefusesTheWholeRestore)
{
    Root r({1, 2});
    const QString bron = testenv::freshDir(QStringLiteral("herstel-bron"));
    Rows veel;
    // The 400 long rows make the file grow well past its first page, which Beschadig needs in
    // order to have something to spoil.
    for (int i = 0; i < 400; ++i)
        veel << QVariantList{QStringLiteral("NIEUW%1").arg(i), QStringLiteral("een lange omschrijving %1").arg(i)};
    maakTabel(QDir(bron).filePath(QStringLiteral("1")), art(), {{QStringLiteral("NIEUW1")}});
    maakTabel(QDir(bron).filePath(QStringLiteral("2")), art(), veel);
    ASSERT_NO_FATAL_FAILURE(Beschadig(QDir(bron).filePath(QStringLiteral("2/data.sqlite"))));
    const QString plaats = testenv::freshDir(QStringLiteral("herstel-plaats"));
    // The archive is packed directly from the folders, because MaakBackup refuses a damaged
    // company and would not produce this one.
    ASSERT_TRUE(shell::createArchive(QDir(plaats).filePath(BackupArchiefNaam), bron).ok());
    ZetVersie(r, 1, false);
    ZetVersie(r, 2, false);

    QString fout;
    EXPECT_FALSE(HaalBackupOp(r.root, plaats, &fout));
    EXPECT_TRUE(fout.startsWith(QStringLiteral("De backup kan niet worden teruggezet: de database van bedrijf 2 is "
                                               "beschadigd (")))
        << fout.toStdString();
    EXPECT_TRUE(fout.endsWith(QStringLiteral(") in de backup.\rEr is niets teruggezet."))) << fout.toStdString();
    // Company 1 is sound in the backup, so its staying old shows that the damage in company 2
    // stops the restore before either company is replaced.
    EXPECT_EQ(Versie(r, 1), QStringLiteral("oud"));
    EXPECT_EQ(Versie(r, 2), QStringLiteral("oud"));
    EXPECT_TRUE(Overblijfsels(r).isEmpty());
}

TEST(Herstel, AKillAtAnyPointLeavesEveryCompanyWholeAfterTheNextStart)
{
    Root r({1, 2});
    const QString plaats = testenv::freshDir(QStringLiteral("herstel-plaats"));
    ASSERT_NO_FATAL_FAILURE(MaakNieuweBackup(r, plaats));
    // The data module's own connections stay out of the way of the helper.
    r.dm->ZarnDatabase->close();
    r.dm->ZarnBedrijfDatabase->close();

    // How long a whole restore takes here; the kills fall within it.
    QElapsedTimer klok;
    klok.start();
    ASSERT_EQ(QProcess::execute(helper(), {QStringLiteral("restore"), r.root, plaats}), 0);
    // The lower bound also keeps the divisor of the random delay below from being zero.
    const int duur = std::max<int>(10, int(klok.elapsed()));
    ASSERT_EQ(Versie(r, 1), QStringLiteral("nieuw"));

    // A fixed seed repeats the same row of random numbers, but the delays also depend on the
    // measured duration, and where a kill lands still varies.
    std::srand(18);
    int oud = 0, nieuw = 0;
    for (int proef = 0; proef < 12; ++proef) {
        ZetVersie(r, 1, false);
        ZetVersie(r, 2, false);
        QProcess p;
        // Runs in the child before the helper starts and puts it in a process group of its own, so
        // that killGroup can take the helper and its children without hitting the test program.
        p.setChildProcessModifier([] { ::setpgid(0, 0); });
        p.start(helper(), {QStringLiteral("restore"), r.root, plaats});
        ASSERT_TRUE(p.waitForStarted());
        QThread::msleep(std::rand() % duur);
        testenv::killGroup(p);

        // Stands in for the next start of the program. A kill may leave the companies halfway, so
        // their versions may be read only after this has finished or undone the restore.
        RondHerstelAf(r.root);
        const QString een = Versie(r, 1), twee = Versie(r, 2);
        ASSERT_NE(een, QStringLiteral("anders")) << "trial " << proef;
        // Two whole companies are not enough: one old and one new would mean that half of the
        // backup was restored.
        ASSERT_EQ(een, twee) << "trial " << proef << ": one company restored, the other not";
        (een == QStringLiteral("oud") ? oud : nieuw)++;
        ASSERT_TRUE(Overblijfsels(r).isEmpty()) << proef << ": " << Overblijfsels(r).join(QLatin1Char(' ')).toStdString();
        for (int n : {1, 2})
            ASSERT_TRUE(DatabaseFout(QDir(r.bedrijf(n)).filePath(QStringLiteral("data.sqlite")), QString()).isEmpty());
    }
    // Each completed trial adds one to either count. How the trials divide over old and new
    // depends on timing, so no share is demanded.
    EXPECT_GT(oud + nieuw, 0);
}

TEST(Backup, ADamagedCompanyIsNamedAndNothingIsBackedUp)
{
    Root r({1, 2});
    Rows veel;
    for (int i = 0; i < 400; ++i)
        veel << QVariantList{QStringLiteral("A%1").arg(i), QStringLiteral("een lange omschrijving %1").arg(i)};
    // Company 1 stays sound, so the message has to pick out company 2 and cannot simply name the
    // first one.
    maakTabel(r.bedrijf(1), art(), {{QStringLiteral("A1")}});
    maakTabel(r.bedrijf(2), art(), veel);
    r.dm->ZarnDatabase->close();
    ASSERT_NO_FATAL_FAILURE(Beschadig(QDir(r.bedrijf(2)).filePath(QStringLiteral("data.sqlite"))));
    const QString plaats = testenv::freshDir(QStringLiteral("backup-plaats"));
    QString fout;
    EXPECT_FALSE(MaakBackup(r.root, plaats, &fout));
    const QString kop = QStringLiteral("Het maken van de backup ") + QDir(plaats).filePath(BackupArchiefNaam) +
                        QStringLiteral(" is mislukt.\rDe database van bedrijf 2 ");
    EXPECT_TRUE(fout.startsWith(kop)) << fout.toStdString();
    EXPECT_TRUE(fout.endsWith(r.bedrijf(2) + QStringLiteral(".\rEr is geen backup gemaakt."))) << fout.toStdString();
    // Not even a partial archive may be left at the destination.
    EXPECT_TRUE(QDir(plaats).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(Overblijfsels(r).isEmpty());
}

TEST(Backup, AKilledBackupLeavesNothingThatTheNextOneDoesNotClear)
{
    Root r({1, 2});
    Rows veel;
    for (int i = 0; i < 1000; ++i)
        veel << QVariantList{QStringLiteral("A%1").arg(i), QStringLiteral("omschrijving %1").arg(i)};
    maakTabel(r.bedrijf(1), art(), veel);
    maakTabel(r.bedrijf(2), art(), {{QStringLiteral("B1")}});
    const QString plaats = testenv::freshDir(QStringLiteral("backup-plaats"));
    QString fout;
    // A whole archive must exist before the first kill, because every trial below expects to find
    // a readable one, whether the earlier or a newly finished one.
    ASSERT_TRUE(MaakBackup(r.root, plaats, &fout)) << fout.toStdString();
    std::srand(7);
    for (int proef = 0; proef < 12; ++proef) {
        QProcess p;
        p.setChildProcessModifier([] { ::setpgid(0, 0); });
        p.start(helper(), {QStringLiteral("backup"), r.root, plaats});
        ASSERT_TRUE(p.waitForStarted());
        // Waits 5 to 104 milliseconds.
        QThread::msleep(5 + std::rand() % 100);
        testenv::killGroup(p);
        QStringList leden;
        ASSERT_TRUE(shell::listArchive(QDir(plaats).filePath(BackupArchiefNaam), &leden).ok()) << proef;
        ASSERT_TRUE(leden.contains(QStringLiteral("1/data.sqlite"))) << proef;
    }
    ASSERT_TRUE(MaakBackup(r.root, plaats, &fout)) << fout.toStdString();
    // Leftovers are not checked between the kills; it is the next completed backup that must have
    // removed them, leaving the archive as the only file.
    EXPECT_EQ(QDir(plaats).entryList(QDir::Files), QStringList{BackupArchiefNaam});
    EXPECT_TRUE(Overblijfsels(r).isEmpty()) << Overblijfsels(r).join(QLatin1Char(' ')).toStdString();
}
