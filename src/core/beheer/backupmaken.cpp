/*
 * Works out where a backup can go, writes the backup archive and runs the dialog that starts it.
 * Mounted volumes become lettered locations, which fill the dialog's combo box. MaakBackup first
 * gathers a copy of the company data in a work folder, from the folder "Data" or from a database
 * server, and archives that copy only when it is complete. TBackupVenster holds the window and the
 * click handling and leaves the work and the success message to Uitvoeren and GeluktMelding.
 */
#include "core/beheer/backupmaken.h"
#include "platform/db/tableops.h"

#include "core/algemeen/routines.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/beheer/backupopserver.h"
#include "core/beheer/installatie.h"
#include "core/beheer/mapkeuze.h"
#include "core/vensters/venster.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/mapnamen.h"
#include "core/start/programmamap.h"
#include "platform/db/aliases.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/dialogs/dialogs.h"
#include "platform/shell/archiver.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// While this list has entries, BackupLocaties returns it instead of looking at the mounted
// volumes; setting an empty list brings the volumes back.
QList<BackupLocatie> g_locaties;

// Letter D, path /media/x and name X give "D:  /media/x (X)"; a name that is empty or equal to the
// path is left out.
QString toon(QChar letter, const QString &pad, const QString &naam)
{
    QString t = QString(letter) + QStringLiteral(":  ") + pad;
    if (!naam.isEmpty() && naam != pad)
        t += QStringLiteral(" (") + naam + QLatin1Char(')');
    return t;
}

} // namespace

// The first two removable volumes get A and B, the home folder is C, and the fixed volumes
// followed by the remaining removable ones start at D. With three removable volumes and one fixed,
// the fixed one is D and the third removable one E. C is added whatever the volumes are, so the
// result is never empty.
QList<BackupLocatie> BackupLocatiesVan(const QList<Volume> &volumes, const QString &home)
{
    QList<Volume> los, vast;
    for (const Volume &v : volumes) {
        if (v.alleenLezen || v.root.isEmpty())
            continue;
        // Removable is asked first, so a volume that also counts as a system volume is still
        // offered.
        if (VerwisselbaarVolume(v.root))
            los << v;
        else if (!SysteemVolume(v.root))
            vast << v;
    }
    // Sorting by root keeps the letters independent of the order in which the volumes are listed.
    auto opRoot = [](const Volume &a, const Volume &b) { return a.root < b.root; };
    std::sort(los.begin(), los.end(), opRoot);
    std::sort(vast.begin(), vast.end(), opRoot);

    QList<BackupLocatie> out;
    for (int i = 0; i < los.size() && i < 2; ++i)
        out.append({QChar(u'A' + i), los[i].root, toon(QChar(u'A' + i), los[i].root, los[i].naam)});
    out.append({QChar(u'C'), home, toon(QChar(u'C'), home, QString())});
    QList<Volume> verder = vast;
    for (int i = 2; i < los.size(); ++i)
        verder << los[i];
    // D to Z is 23 letters; volumes beyond that are not offered.
    for (int i = 0; i < verder.size() && i < 23; ++i) {
        const QChar l(u'D' + i);
        out.append({l, verder[i].root, toon(l, verder[i].root, verder[i].naam)});
    }
    return out;
}

QList<BackupLocatie> BackupLocaties()
{
    if (!g_locaties.isEmpty())
        return g_locaties;
    QList<Volume> volumes;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady())
            volumes.append({v.rootPath(), v.displayName(), v.isReadOnly()});
    return BackupLocatiesVan(volumes, QDir::homePath());
}

void ZetBackupLocaties(const QList<BackupLocatie> &locaties) { g_locaties = locaties; }

void VulBackupDriveBox(QComboBox *box, const QString &letter)
{
    box->clear();
    const QList<BackupLocatie> l = BackupLocaties();
    int kies = -1, c = -1;
    // Only the first character counts, in either case: "d:" asks for D.
    const QChar gevraagd = letter.isEmpty() ? QChar() : letter.at(0).toUpper();
    for (int i = 0; i < l.size(); ++i) {
        box->addItem(l[i].naam, l[i].pad);
        // The path sits in Qt::UserRole, where currentData() finds it, so the letter needs a role
        // of its own.
        box->setItemData(i, QString(l[i].letter), Qt::UserRole + 1);
        if (l[i].letter == QLatin1Char('C'))
            c = i;
        if (!gevraagd.isNull() && l[i].letter == gevraagd)
            kies = i;
    }
    // The requested letter wins, then C, then the first entry; -1 selects nothing in an empty
    // list.
    box->setCurrentIndex(kies >= 0 ? kies : c >= 0 ? c : (l.isEmpty() ? -1 : 0));
}

QString StandaardBackupLetter()
{
    if (!HoofdDataModule || HuidigBedrijfsNummer == 0)
        return QString();
    db::Table *t = HoofdDataModule->BedrijfsKonstantenTabel;
    const QString veld = QStringLiteral("StdBackupDriveletter");
    try {
        // An open shared table is used as it is. Otherwise a table local to this call is opened,
        // and the shared one stays closed.
        if (t->active())
            return t->lookup(QStringLiteral("Nummer"), HuidigBedrijfsNummer, veld).toString();
        db::Table eigen(HoofdDataModule->ZarnBedrijfDatabase, QStringLiteral("bdrksn.DB"));
        eigen.open();
        return eigen.lookup(QStringLiteral("Nummer"), HuidigBedrijfsNummer, veld).toString();
    } catch (const db::DbError &) {
        // A failed read costs only the preselection: with an empty letter VulBackupDriveBox falls
        // back to C.
        return QString();
    }
}

namespace {

// The side files are recognised by the last part of the path, so those in a company's subfolder
// are skipped too.
bool overslaan(const QString &relatief)
{
    // The journals are part of the snapshot already.
    return HoortBijSloten(relatief) ||
           db::Database::databaseSideFileNames().contains(relatief.split(QLatin1Char('/')).last());
}

} // namespace

bool MaakBackup(const QString &programmaMap, const QString &plaats, QString *fout, const QString &server)
{
    const QString data = core::dataFolder(programmaMap);
    const QString archief = QDir(plaats).filePath(BackupArchiefNaam);
    // Fills `fout` when there is one and returns false, so that a failing step can return its
    // result directly.
    auto mislukt = [&](const QString &waarom) {
        if (fout)
            *fout = QStringLiteral("Het maken van de backup ") + archief + QStringLiteral(" is mislukt.\r") + waarom;
        return false;
    };
    // With a server the folder "Data" is not read and may be absent.
    if (server.isEmpty() && !QDir(data).exists())
        return mislukt(QStringLiteral("De map ") + data + QStringLiteral(" bestaat niet."));
    if (!QDir(plaats).exists())
        return mislukt(QStringLiteral("De map ") + plaats + QStringLiteral(" bestaat niet."));
    // Beside "Data", so that what a killed backup left is found and removed
    // by the next one.
    WerkMap kopie(programmaMap, QStringLiteral("ZarnBackup-"));
    if (!kopie.isValid())
        return mislukt(QStringLiteral("Er kan geen map worden gemaakt in ") + programmaMap + QLatin1Char('.'));
    const QString nietsGemaakt = QStringLiteral("\rEr is geen backup gemaakt.");
    // True when the archive was made; otherwise mislukt stores the archiver's message and the
    // result is false.
    const auto archiveer = [&] {
        const shell::ArchiveRun r = shell::createArchive(archief, kopie.pad());
        return r.ok() || mislukt(r.message());
    };
    if (!server.isEmpty()) {
        // The server's companies, laid out as the folder "Data" would hold them.
        try {
            backupopserver::SchrijfNaarMap(server, kopie.pad());
        } catch (const db::DbError &e) {
            return mislukt(QStringLiteral("De gegevens op de databaseserver (%1) kunnen niet worden gelezen: %2")
                               .arg(core::serverOfPlace(server), e.message()) +
                           nietsGemaakt);
        }
        // Ends here, because the walk through "Data" below is only for companies kept in folders.
        return archiveer();
    }
    // Hidden files are asked for explicitly, as Qt would otherwise leave them out of the backup
    // without a word.
    QDirIterator it(data, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString bestand = it.next();
        const QFileInfo fi(bestand);
        // A link is not followed, so only files that really lie in "Data" are copied.
        if (fi.isSymLink())
            continue;
        const QString rel = QDir(data).relativeFilePath(bestand);
        if (overslaan(rel))
            continue;
        const QString naar = QDir(kopie.pad()).filePath(rel);
        // QFile::copy makes no folders, so the subfolder must exist first: 12/x needs 12 in the
        // work folder.
        QDir().mkpath(QFileInfo(naar).absolutePath());
        if (fi.fileName() == db::Database::databaseFileName()) {
            // A damaged database is not backed up as if it were whole: the
            // backup stops and says which one it is.
            QString waarom;
            try {
                // The database is taken as a snapshot rather than as a plain file copy, which
                // could catch it halfway through a write. The check then runs on the copy, the one
                // that goes into the archive; an empty answer lets the backup go on.
                db::snapshotFolderDatabase(fi.absolutePath(), naar);
                waarom = DatabaseFout(naar, rel);
            } catch (const db::DbError &e) {
                waarom = QStringLiteral("de database van ") + OnderdeelVan(rel) +
                         QStringLiteral(" kan niet worden gelezen (") + e.message() + QLatin1Char(')');
            }
            if (!waarom.isEmpty()) {
                waarom[0] = waarom[0].toUpper();
                return mislukt(waarom + QStringLiteral(": ") + fi.absolutePath() + QLatin1Char('.') + nietsGemaakt);
            }
        } else if (!QFile::copy(bestand, naar)) {
            return mislukt(QStringLiteral("Kan ") + bestand + QStringLiteral(" niet lezen.") + nietsGemaakt);
        }
    }
    // The archiver cannot store such a name; say which file it is rather
    // than let the archiver fail on it.
    if (const QString vreemd = shell::unarchivableEntry(kopie.pad()); !vreemd.isEmpty())
        return mislukt(QStringLiteral("Het bestand ") + QDir(data).filePath(QFileInfo(vreemd).fileName()) +
                       QStringLiteral(" kan niet in een backup worden opgenomen: een naam die met een punt begint, "
                                      "direct in de map Data, kan het archiefprogramma niet opslaan. Verwijder of "
                                      "hernoem het bestand.") +
                       nietsGemaakt);
    return archiveer();
}

// ------------------------------------------------------------ the dialog

TBackupVenster::TBackupVenster(QWidget *owner, const char *naam, const QString &titel, const QString &label,
                               const QString &knop)
    : controls::Form(owner, Qt::Dialog)
{
    setObjectName(QString::fromLatin1(naam));
    setWindowTitle(titel);
    auto *lay = new QVBoxLayout(this);
    Label1 = controls::named<QLabel>("Label1", label);
    BackupDriveComboBox = controls::named<QComboBox>("BackupDriveComboBox");
    lay->addWidget(Label1);
    lay->addWidget(BackupDriveComboBox);
    auto *knoppen = new QHBoxLayout;
    BackupBitBtn = controls::named<QPushButton>("BackupBitBtn", knop);
    AfsluitenBitBtn = controls::named<QPushButton>("AfsluitenBitBtn", QStringLiteral("&Afsluiten"));
    knoppen->addWidget(BackupBitBtn);
    knoppen->addWidget(AfsluitenBitBtn);
    lay->addLayout(knoppen);
    connect(BackupBitBtn, &QPushButton::clicked, this, &TBackupVenster::BackupBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, [this] { close(); });
    // Folder and server are determined once, when the window is built, and used at each click.
    ProgrammaMap = BepaalProgrammaMap();
    Server = ServerVanHetProgramma();
    VulBackupDriveBox(BackupDriveComboBox, StandaardBackupLetter());
}

void TBackupVenster::BackupBitBtnClick()
{
    // The path comes from the item's data, since the visible text also holds the letter and the
    // volume's name.
    const QString plaats = BackupDriveComboBox->currentData().toString();
    QString fout;
    bool gelukt;
    {
        // The inner block ends before a message appears, so the user does not answer it under a
        // wait cursor.
        dlg::WaitCursor wacht;
        gelukt = Uitvoeren(plaats, &fout);
    }
    if (gelukt)
        dlg::messageDlg(GeluktMelding(plaats), dlg::MsgType::Information, dlg::mbOK);
    else if (!fout.isEmpty()) // empty: the user said no, nothing happened
        FoutMelding(fout);
}

TBackupMakenForm::TBackupMakenForm(QWidget *owner)
    : Venster(owner, "BackupMakenForm", QStringLiteral("Een backup van de database maken"),
                     QStringLiteral("Backup maken op drive"), QStringLiteral("&Backup maken"))
{
}

bool TBackupMakenForm::Uitvoeren(const QString &plaats, QString *fout)
{
    // The server decides the source: empty means the folder "Data" under ProgrammaMap.
    return MaakBackup(ProgrammaMap, plaats, fout, Server);
}

QString TBackupMakenForm::GeluktMelding(const QString &plaats) const
{
    // Built in the same way as the path in MaakBackup, so the message names the archive that was
    // written.
    return QStringLiteral("De backup is gemaakt: ") + QDir(plaats).filePath(BackupArchiefNaam);
}
