// Backup and restore: the lettered places of the drive box, a round trip
// with the real archiver, a hostile archive refused, failures reported.

#include "core/beheer/backupmaken.h"
#include "core/beheer/backupophalen.h"
#include "core/start/programmamap.h"

#include "platform/shell/archiver.h"
#include "toolsfixture.h"
#include "vijandigarchief.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace tools;

namespace {

// Clicks through the backup and restore windows on temporary folders and compares the texts shown
// and the table contents that result. Plaatsen sets the lettered places, Root stands for the
// installation with its companies, and testenv::script() takes the answers to questions beforehand
// and keeps what was shown. A typical test fills company 1, makes or alters an archive, changes
// the table, restores, and reads the table back to see which state won. Places are set before a
// window is made, because its drive box has its selection right after construction. Shown texts
// pile up until the script is cleared, so a test that backs up first clears it before checking the
// restore.
db::TableDef art() { return db::fields::table("art", {db::fields::text("Kode", 20), db::fields::text("Omschrijving", 20)}, "Kode"); }

// Three fresh folders as places A, C and D for as long as the object lives. There is no B, so the
// positions in the drive box are A 0, C 1 and D 2; the tests that choose a place by index rely on
// this order.
struct Plaatsen {
    QString a = testenv::freshDir(QStringLiteral("stick"));
    QString c = testenv::freshDir(QStringLiteral("thuis"));
    QString d = testenv::freshDir(QStringLiteral("schijf d"));
    Plaatsen()
    {
        ZetBackupLocaties({{QChar(u'A'), a, QStringLiteral("A:  stick")},
                           {QChar(u'C'), c, QStringLiteral("C:  thuis")},
                           {QChar(u'D'), d, QStringLiteral("D:  schijf d")}});
    }
    // The list of places is shared by the windows, so it is emptied here: otherwise it would still
    // name this test's folders after the test.
    ~Plaatsen() { ZetBackupLocaties({}); }
};

// The restore through the window, its question answered Yes: what the
// window said.
QStringList zetTerugMetJa()
{
    // Clearing first drops the texts of an earlier backup, so the list returned holds this restore
    // alone. The answer is queued before the click, since the question comes up while the click is
    // being handled.
    testenv::script().clear();
    TBackupOphalenForm ophalen;
    testenv::script().answer(dlg::IDYES);
    QTest::mouseClick(ophalen.BackupBitBtn, Qt::LeftButton);
    return testenv::script().texts();
}

// Company 1 holding article A1, backed up through the window onto "D":
// the archive's path.
QString backupVanEenArtikel(const Plaatsen &p, Root &r)
{
    // The drive box is left as it opens, so the Root passed in must have "D" as its standard
    // letter; with an empty or unknown one the box would stand at C. The backup's own message
    // stays in the script, and callers clear it before they check theirs.
    maakTabel(r.bedrijf(1), art(), {{QStringLiteral("A1"), QStringLiteral("Brood")}});
    TBackupMakenForm maken;
    QTest::mouseClick(maken.BackupBitBtn, Qt::LeftButton);
    return QDir(p.d).filePath(QStringLiteral("zarnback.arj"));
}

} // namespace

TEST(BackupLocaties, LettersForTheMachinesPlaces)
{
    // The root, /boot/efi, /run/user/1000 and the entry marked true must get no letter. Of the
    // three sticks, the first two in path order take A and B; /run/media/jan/STICK1 comes after C,
    // at F, behind /data and /mnt/backup.
    const QList<Volume> volumes = {
        {QStringLiteral("/"), QStringLiteral("root"), false},
        {QStringLiteral("/boot/efi"), QString(), false},
        {QStringLiteral("/run/user/1000"), QString(), false},
        {QStringLiteral("/mnt/backup"), QStringLiteral("backup"), false},
        {QStringLiteral("/media/jan/STICK2"), QStringLiteral("STICK2"), false},
        {QStringLiteral("/media/jan/CDROM"), QStringLiteral("CDROM"), true},
        {QStringLiteral("/run/media/jan/STICK1"), QStringLiteral("STICK1"), false},
        {QStringLiteral("/data"), QString(), false},
        {QStringLiteral("/media/jan/STICK3"), QString(), false},
    };
    const QList<BackupLocatie> l = BackupLocatiesVan(volumes, QStringLiteral("/home/jan"));
    QStringList got;
    for (const BackupLocatie &b : l)
        got << QString(b.letter) + QLatin1Char('=') + b.pad;
    EXPECT_EQ(got, QStringList({QStringLiteral("A=/media/jan/STICK2"), QStringLiteral("B=/media/jan/STICK3"),
                                QStringLiteral("C=/home/jan"), QStringLiteral("D=/data"), QStringLiteral("E=/mnt/backup"),
                                QStringLiteral("F=/run/media/jan/STICK1")}));
    // The text in the box is the letter, a colon, two blanks and the path, with the volume's name
    // in brackets.
    EXPECT_EQ(l[0].naam, QStringLiteral("A:  /media/jan/STICK2 (STICK2)"));
    // Without removable volumes the home folder still is "C".
    const QList<BackupLocatie> alleen = BackupLocatiesVan({}, QStringLiteral("/home/jan"));
    // The size is asserted, not merely expected, because the next line indexes the list.
    ASSERT_EQ(alleen.size(), 1);
    EXPECT_EQ(alleen[0].letter, QChar(u'C'));
}

TEST(BackupDialogs, ProposeTheCompanysStandardLetter)
{
    const struct {
        // The index follows the places A 0, C 1, D 2. An empty letter and one without a place, Q,
        // both fall back to C, and a small "d" finds D.
        const char *letter;
        int index;
    } cases[] = {{"", 1}, {"A", 0}, {"d", 2}, {"Q", 1}};
    Plaatsen p;
    for (const auto &c : cases) {
        // The letter is given when the Root is made, so each case needs a new one, and both
        // windows are made after it.
        Root r({1}, QString::fromLatin1(c.letter));
        TBackupMakenForm maken;
        TBackupOphalenForm ophalen;
        EXPECT_EQ(maken.BackupDriveComboBox->currentIndex(), c.index) << c.letter;
        EXPECT_EQ(ophalen.BackupDriveComboBox->currentIndex(), c.index) << c.letter;
        EXPECT_EQ(maken.windowTitle(), QStringLiteral("Een backup van de database maken"));
        EXPECT_EQ(ophalen.windowTitle(), QStringLiteral("Een backup van de database ophalen"));
        EXPECT_EQ(maken.BackupBitBtn->text(), QStringLiteral("&Backup maken"));
        EXPECT_EQ(ophalen.BackupBitBtn->text(), QStringLiteral("&Backup ophalen"));
    }
}

TEST(Backup, RoundTripWithTheArchiver)
{
    ASSERT_FALSE(shell::archiverProgram().isEmpty());
    Plaatsen p;
    Root r({1, 2}, QStringLiteral("D"));
    maakTabel(r.bedrijf(1), art(), {{QStringLiteral("A1"), QStringLiteral("Brood")}});
    maakTabel(r.bedrijf(2), art(), {{QStringLiteral("B1"), QStringLiteral("Bol")}});
    // The company's table is open and holds a write not yet checkpointed.
    r.dm->ArtikelTabel->open();
    // A2 is posted through the open table and the table stays open, so the backup has to pick up a
    // record that a program is still working beside.
    r.dm->ArtikelTabel->append();
    r.dm->ArtikelTabel->fieldByName(QStringLiteral("Kode")).setAsString(QStringLiteral("A2"));
    r.dm->ArtikelTabel->post();

    TBackupMakenForm maken;
    QTest::mouseClick(maken.BackupBitBtn, Qt::LeftButton);
    const QString archief = QDir(p.d).filePath(QStringLiteral("zarnback.arj"));
    ASSERT_TRUE(QFile::exists(archief)) << testenv::script().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(testenv::script().texts(), QStringList{QStringLiteral("De backup is gemaakt: ") + archief});
    QStringList leden;
    ASSERT_TRUE(shell::listArchive(archief, &leden).ok());
    // The -wal and -shm files are SQLite's side files to an open database. They must stay out of
    // the archive, yet A2 has to come back after the restore, so its write must be in the archived
    // data.sqlite itself.
    for (const QString &l : leden)
        EXPECT_FALSE(l.endsWith(QStringLiteral("-wal")) || l.endsWith(QStringLiteral("-shm"))) << l.toStdString();
    // Member names are relative to "Data": the company's database lies under its number, the
    // shared one at the top.
    EXPECT_TRUE(leden.contains(QStringLiteral("1/data.sqlite")));
    EXPECT_TRUE(leden.contains(QStringLiteral("data.sqlite")));

    // Later work is lost again by the restore.
    maakTabel(r.bedrijf(2), art(), {{QStringLiteral("X"), QStringLiteral("later")}});
    // The first record by key is A1, so company 1 is left with A2 alone, while company 2 now holds
    // X instead of B1. Both differ from the backup, and the checks below can tell a restore from
    // no restore.
    r.dm->ArtikelTabel->first();
    r.dm->ArtikelTabel->deleteRecord();

    EXPECT_EQ(zetTerugMetJa(), (QStringList{TerugzettenVraag(archief, r.data), QStringLiteral("De backup is teruggezet.")}));
    // The restore replaces the files under both databases, so it has to leave the two connections
    // open again for the running program.
    EXPECT_TRUE(r.dm->ZarnDatabase->connected());
    EXPECT_TRUE(r.dm->ZarnBedrijfDatabase->connected());
    EXPECT_EQ(lees(r.bedrijf(1), QStringLiteral("art"), {QStringLiteral("Kode")}),
              Rows({{QStringLiteral("A1")}, {QStringLiteral("A2")}}));
    EXPECT_EQ(lees(r.bedrijf(2), QStringLiteral("art"), {QStringLiteral("Kode")}), Rows({{QStringLiteral("B1")}}));
    // The working folder ZarnHerstel-* in the root must be gone after a successful restore; a size
    // of 0 counts as false.
    EXPECT_FALSE(QDir(r.root).entryList({QStringLiteral("ZarnHerstel-*")}, QDir::Dirs).size());
}

TEST(Backup, HostileArchiveIsRefusedAndNothingWritten)
{
    // Archives whose member climbs out of the folder it is read into, or
    // that the archiver cannot extract (it loops for ever on a part of dots
    // and blanks), or whose name holds a control character; the second name
    // has a line break before its ".." parts.
    const QString buiten = QStringLiteral(" bevat een bestand buiten de map Data: ");
    const QString punten = QStringLiteral(" bevat een bestand met een mapnaam van alleen punten of spaties, dat niet "
                                          "kan worden teruggezet: ");
    const QString stuurteken = QStringLiteral(" bevat een bestand met een stuurteken (zoals een tab of een "
                                              "regelovergang) in de naam, dat niet kan worden teruggezet: ");
    const struct {
        const char *name; // as stored, from the working folder
        // A reference to one of the three sentences above, which therefore have to outlive the
        // table of cases.
        const QString &zin;
    } cases[] = {
        {"../boos.txt", buiten}, {"a\nb/../../boos.txt", buiten}, {".. /x", buiten},     {"..\t/x", buiten},
        {". /x", punten},        {"d/ ... /x", punten},          {"tab\tin.txt", stuurteken},
    };
    // The limit holds for the whole program, so the old value is kept and set again after the
    // loop.
    const int limiet = shell::archiverTimeLimit();
    // An archiver that loops is stopped long before the test's own limit.
    shell::setArchiverTimeLimit(20000);
    for (const auto &c : cases) {
        Plaatsen p;
        Root r({1});
        testenv::script().clear();
        maakTabel(r.bedrijf(1), art(), {{QStringLiteral("A1"), QStringLiteral("Brood")}});
        const QString werk = QDir(p.a).filePath(QStringLiteral("werk"));
        QDir().mkpath(werk);
        // This file lies beside the working folder, so the member name "../boos.txt", taken from
        // that folder, points at a file that exists.
        QFile boos(QDir(p.a).filePath(QStringLiteral("boos.txt")));
        ASSERT_TRUE(boos.open(QIODevice::WriteOnly));
        boos.write("boos");
        boos.close();
        const QString name = QString::fromLatin1(c.name);
        // The capital differs from the zarnback.arj that a backup writes. The restore must still
        // find the file, and its message must give the name as it is on disk.
        const QString archief = QDir(p.a).filePath(QStringLiteral("Zarnback.arj"));
        ASSERT_EQ(vijandig::MaakArchief(werk, archief, {name}), 0) << c.name;

        TBackupOphalenForm ophalen;
        // Index 0 is place A, where the archive was put.
        ophalen.BackupDriveComboBox->setCurrentIndex(0);
        QTest::mouseClick(ophalen.BackupBitBtn, Qt::LeftButton);
        const QStringList t = testenv::script().texts();
        // One text and no answer queued: the refusal comes before the question whether to restore.
        ASSERT_EQ(t.size(), 1) << c.name;
        // The sentence also shows which check goes first. "..\t/x" and the name with the line
        // break hold a control character too, yet are reported as lying outside "Data"; only
        // "tab\tin.txt", which stays inside, gets the sentence on control characters.
        EXPECT_EQ(t[0], QStringLiteral("De backup ") + archief + c.zin + name + QStringLiteral("\rEr is niets teruggezet."))
            << t[0].toStdString();
        EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
        // Read into a folder directly under the root, "../boos.txt" would land in the root itself,
        // so that is searched as well as "Data".
        EXPECT_FALSE(QFile::exists(QDir(r.root).filePath(QStringLiteral("boos.txt")))) << c.name;
        EXPECT_FALSE(QFile::exists(QDir(r.data).filePath(QStringLiteral("boos.txt")))) << c.name;
        EXPECT_EQ(lees(r.bedrijf(1), QStringLiteral("art"), {QStringLiteral("Kode")}), Rows({{QStringLiteral("A1")}}));
        // The pattern has no dash and takes files too, so anything left whose name begins with
        // ZarnHerstel fails the test.
        EXPECT_TRUE(QDir(r.root).entryList({QStringLiteral("ZarnHerstel*")}, QDir::Dirs | QDir::Files).isEmpty());
    }
    shell::setArchiverTimeLimit(limiet);
}

// A name longer than the listing shows (a header written by hand) is
// refused before the extractor meets it; the message shows its beginning.
TEST(Backup, ANameLongerThanTheListingIsRefusedBeforeTheExtractorRuns)
{
    Plaatsen p;
    Root r({1});
    maakTabel(r.bedrijf(1), art(), {{QStringLiteral("A1"), QStringLiteral("Brood")}});
    const QString archief = QDir(p.a).filePath(QStringLiteral("zarnback.arj"));
    // The archive is first made with an ordinary name; the next step then puts the long one into
    // the header of its first member.
    ASSERT_EQ(vijandig::MaakArchief(QDir(p.a).filePath(QStringLiteral("werk")), archief, {QStringLiteral("data.sqlite")}), 0);
    // The name is 600 times d plus 18 characters, 618 in all. The ".." parts start after position
    // 600, beyond the 511 characters the message speaks of, so the part that is listed looks like
    // a plain name.
    ASSERT_TRUE(vijandig::HernoemEersteLid(archief, QByteArray(600, 'd') + "/../../../boos.txt"));
    testenv::script().clear();
    TBackupOphalenForm ophalen;
    ophalen.BackupDriveComboBox->setCurrentIndex(0);
    QTest::mouseClick(ophalen.BackupBitBtn, Qt::LeftButton);
    // Only the first 120 characters of the name are quoted, followed by an ellipsis, which keeps
    // the message readable.
    EXPECT_EQ(testenv::script().texts(),
              QStringList{QStringLiteral("De backup ") + archief +
                          QStringLiteral(" bevat een bestand met een naam van 511 tekens of meer, die niet kan worden "
                                         "gecontroleerd: ") +
                          QString(120, u'd') + QChar(0x2026) + QStringLiteral("\rEr is niets teruggezet.")});
    EXPECT_EQ(lees(r.bedrijf(1), QStringLiteral("art"), {QStringLiteral("Kode")}), Rows({{QStringLiteral("A1")}}));
    EXPECT_TRUE(QDir(r.root).entryList({QStringLiteral("ZarnHerstel*")}, QDir::Dirs | QDir::Files).isEmpty());
}

// Links in the archive (one pointing outside, one to nowhere): the archiver
// makes no file of them, so the restore names them and restores nothing.
TEST(Backup, AnArchiveWithLinksNamesThemAndRestoresNothing)
{
    ASSERT_FALSE(shell::archiverProgram().isEmpty());
    Plaatsen p;
    Root r({1}, QStringLiteral("D"));
    // A real backup is unpacked, given two links and packed again, so the links are what sets this
    // archive apart from one that can be restored.
    const QString archief = backupVanEenArtikel(p, r);
    const QString werk = testenv::freshDir(QStringLiteral("backup-met-links"));
    ASSERT_TRUE(shell::extractArchive(archief, werk).ok());
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc/passwd"), QDir(werk).filePath(QStringLiteral("1/wachtwoorden"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("../../x"), QDir(werk).filePath(QStringLiteral("nergens"))));
    // The old archive is removed first, so that what stands at this path afterwards can only be
    // the one with the links.
    QFile::remove(archief);
    ASSERT_EQ(vijandig::MaakArchief(werk, archief,
                                    {QStringLiteral("data.sqlite"), QStringLiteral("1/data.sqlite"),
                                     QStringLiteral("1/wachtwoorden"), QStringLiteral("nergens")},
                                    {QStringLiteral("-a")}),
              0);
    // X takes the place of A1 after the backup. Finding X at the end proves that nothing was
    // restored; A1 would mean that the database had been replaced in spite of the links.
    maakTabel(r.bedrijf(1), art(), {{QStringLiteral("X"), QStringLiteral("later")}});

    testenv::script().clear();
    TBackupOphalenForm ophalen;
    QTest::mouseClick(ophalen.BackupBitBtn, Qt::LeftButton);
    // Both links are named in one message, with their paths inside the archive, and no question
    // was asked before it.
    EXPECT_EQ(testenv::script().texts(),
              QStringList{QStringLiteral("De backup ") + archief +
                          QStringLiteral(" bevat bestanden die niet kunnen worden teruggezet (koppelingen naar andere "
                                         "bestanden in plaats van de bestanden zelf): 1/wachtwoorden, nergens.\rEr is "
                                         "niets teruggezet.")});
    EXPECT_EQ(lees(r.bedrijf(1), QStringLiteral("art"), {QStringLiteral("Kode")}), Rows({{QStringLiteral("X")}}));
}

TEST(Backup, ArchiverFailuresAreReported)
{
    Plaatsen p;
    Root r({1});
    // No archive at the place, and then one that is no archive.
    TBackupOphalenForm ophalen;
    // Index 2 is place D, whose folder is still empty at the first click.
    ophalen.BackupDriveComboBox->setCurrentIndex(2);
    QTest::mouseClick(ophalen.BackupBitBtn, Qt::LeftButton);
    QFile f(QDir(p.d).filePath(QStringLiteral("zarnback.arj")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("geen archief");
    f.close();
    // The same window is used again after the first failure, now with a text file under the
    // archive's name.
    QTest::mouseClick(ophalen.BackupBitBtn, Qt::LeftButton);
    // No archiver to run.
    shell::setArchiverProgram(QStringLiteral("/nonexistent/arj"));
    TBackupMakenForm maken;
    QTest::mouseClick(maken.BackupBitBtn, Qt::LeftButton);
    // The program setting is changed back before the checks, because a failing ASSERT leaves the
    // test at once and the setting would reach the tests after it.
    shell::setArchiverProgram(QString());

    // The script is not cleared between the clicks, so the messages stand in click order: no
    // archive, no valid archive, no archiver.
    const QStringList t = testenv::script().texts();
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0], QStringLiteral("Er staat geen backup zarnback.arj in ") + p.d + QLatin1Char('.'));
    EXPECT_TRUE(t[1].startsWith(QStringLiteral("Het ophalen van de backup "))) << t[1].toStdString();
    // The archiver's own English words have to be passed on inside the Dutch message, so that the
    // user sees the cause.
    EXPECT_TRUE(t[1].contains(QStringLiteral("not an ARJ archive"))) << t[1].toStdString();
    EXPECT_TRUE(t[2].startsWith(QStringLiteral("Het maken van de backup "))) << t[2].toStdString();
    for (const dlg::Shown &s : testenv::script().shown())
        EXPECT_EQ(s.icon, dlg::Icon::Error);
}

// A file whose name starts with a dot directly in "Data" (a file manager's
// ".directory", say) is named, and nothing is backed up.
TEST(Backup, ADotFileDirectlyInDataIsNamedAndNothingIsBackedUp)
{
    Plaatsen p;
    Root r({1}, QStringLiteral("D"));
    // The place matters: the message speaks of names that start with a dot directly in "Data", not
    // of those deeper down.
    const QString vreemd = QDir(core::dataFolder(r.root)).filePath(QStringLiteral(".directory"));
    QFile f(vreemd);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Desktop Entry]");
    f.close();
    TBackupMakenForm maken;
    QTest::mouseClick(maken.BackupBitBtn, Qt::LeftButton);

    const QStringList t = testenv::script().texts();
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].startsWith(QStringLiteral("Het maken van de backup "))) << t[0].toStdString();
    // The end of the text is compared in full: it gives the whole path of the file, what the user
    // can do about it, and that no backup was made.
    EXPECT_TRUE(t[0].endsWith(QStringLiteral(" is mislukt.\rHet bestand ") + vreemd +
                              QStringLiteral(" kan niet in een backup worden opgenomen: een naam die met een punt "
                                             "begint, direct in de map Data, kan het archiefprogramma niet opslaan. "
                                             "Verwijder of hernoem het bestand.\rEr is geen backup gemaakt.")))
        << t[0].toStdString();
    // The place must hold no archive at all, not even one without the file that was named.
    EXPECT_TRUE(QDir(p.d).entryList(QDir::Files).isEmpty());
}

// The restore asks once, naming the archive and that the data in "Data" is
// replaced, before anything is written; No changes nothing.
TEST(Backup, TheRestoreAsksOnceBeforeWritingAndNoChangesNothing)
{
    ASSERT_FALSE(shell::archiverProgram().isEmpty());
    Plaatsen p;
    Root r({1}, QStringLiteral("D"));
    const QString archief = backupVanEenArtikel(p, r);
    ASSERT_TRUE(QFile::exists(archief));
    // The table now differs from the backup, so X after No and A1 after Yes tell the two outcomes
    // apart.
    maakTabel(r.bedrijf(1), art(), {{QStringLiteral("X"), QStringLiteral("later")}});

    testenv::script().clear();
    TBackupOphalenForm ophalen;
    testenv::script().answer(dlg::IDNO);
    QTest::mouseClick(ophalen.BackupBitBtn, Qt::LeftButton);
    // The question is written out here instead of taken from TerugzettenVraag, so this test also
    // guards its wording, with both paths in the platform's own notation.
    const QString vraag = QStringLiteral("Alle gegevens in de map \"Data\" (") + QDir::toNativeSeparators(r.data) +
                          QStringLiteral(") worden vervangen door die uit de backup ") +
                          QDir::toNativeSeparators(archief) + QStringLiteral(".\r\rWilt u de backup terugzetten?");
    EXPECT_EQ(testenv::script().texts(), QStringList{vraag});
    ASSERT_EQ(testenv::script().shown().size(), 1);
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Warning);
    EXPECT_EQ(testenv::script().last()->buttons, (QList<int>{dlg::IDYES, dlg::IDNO}));
    // No is the default button, so pressing Enter without reading does not replace the data.
    EXPECT_EQ(testenv::script().last()->defaultButton, dlg::IDNO);
    EXPECT_EQ(lees(r.bedrijf(1), QStringLiteral("art"), {QStringLiteral("Kode")}), Rows({{QStringLiteral("X")}}));
    // After No there must be no working folder in the root either.
    EXPECT_FALSE(QDir(r.root).entryList({QStringLiteral("ZarnHerstel-*")}, QDir::Dirs).size());

    testenv::script().clear();
    testenv::script().answer(dlg::IDYES);
    // The same window is clicked again, so an answer of No must leave it fit for another try,
    // which asks the same question anew.
    QTest::mouseClick(ophalen.BackupBitBtn, Qt::LeftButton);
    EXPECT_EQ(testenv::script().texts(), (QStringList{vraag, QStringLiteral("De backup is teruggezet.")}));
    EXPECT_EQ(lees(r.bedrijf(1), QStringLiteral("art"), {QStringLiteral("Kode")}), Rows({{QStringLiteral("A1")}}));
}

// The lock registries in "Data" belong to the programs working now: an
// archive that holds such files (another tool's backup, a hand-made one)
// is restored without them, and the live registries stay as they are.
TEST(Backup, TheRestoreNeverWritesIntoTheLockFolders)
{
    ASSERT_FALSE(shell::archiverProgram().isEmpty());
    Plaatsen p;
    Root r({1}, QStringLiteral("D"));
    const QString archief = backupVanEenArtikel(p, r);
    ASSERT_TRUE(QFile::exists(archief));
    const QString werk = testenv::freshDir(QStringLiteral("backup-met-sloten"));
    ASSERT_TRUE(shell::extractArchive(archief, werk).ok());
    // One file for the lock folder of "Data" itself and two for that of company 1, so both levels
    // are covered.
    const QStringList vreemd{QStringLiteral("locks/registry.db"), QStringLiteral("1/locks/registry.db"),
                             QStringLiteral("1/locks/Paradox.lck")};
    for (const QString &rel : vreemd) {
        // Opening a file for writing does not create its folder, so the folder is made first.
        QDir().mkpath(QFileInfo(QDir(werk).filePath(rel)).absolutePath());
        QFile f(QDir(werk).filePath(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // This text marks the files that came from the archive; the search at the end looks for
        // it.
        f.write("uit de backup");
    }
    ASSERT_TRUE(shell::createArchive(archief, werk).ok());
    QStringList leden;
    ASSERT_TRUE(shell::listArchive(archief, &leden).ok());
    // Makes sure the archive really holds a lock file; without one, the checks below would pass
    // without testing anything.
    ASSERT_TRUE(leden.contains(QStringLiteral("1/locks/registry.db")));
    maakTabel(r.bedrijf(1), art(), {{QStringLiteral("X"), QStringLiteral("later")}});
    // The company's table is open during the restore, so the program has the company in use when
    // its database is replaced.
    r.dm->ArtikelTabel->open();

    EXPECT_EQ(zetTerugMetJa(), (QStringList{TerugzettenVraag(archief, r.data), QStringLiteral("De backup is teruggezet.")}));
    EXPECT_EQ(lees(r.bedrijf(1), QStringLiteral("art"), {QStringLiteral("Kode")}), Rows({{QStringLiteral("A1")}}));
    // Both lock folders are searched by content, not by name, because a live registry may bear the
    // same name as a file in the archive. A lock folder that does not exist yields no files and
    // passes.
    for (const QString &map : {r.data, r.bedrijf(1)}) {
        QDirIterator it(QDir(map).filePath(QStringLiteral("locks")), QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_FALSE(f.readAll().contains("uit de backup")) << f.fileName().toStdString();
        }
    }
    // The lock files that were left out must not stay behind in a working folder either.
    EXPECT_TRUE(QDir(r.root).entryList({QStringLiteral("ZarnHerstel*")}, QDir::Dirs | QDir::Files).isEmpty());
}
