/*
 * Keeps other programs out of the databases and swaps restored files into "Data" by renaming, in a
 * way that a later run can finish after an interruption. InstallatieSlot shuts the others out, on
 * the server or folder by folder, and WerkMap provides a locked folder beside "Data" in which the
 * caller unpacks the backup. ZetHerstelInPlaats checks those files, writes a marker, lets Plaats
 * move them and removes the marker; when a move fails, DraaiTerug moves files back first.
 * RondHerstelAf looks for a marker left behind and runs Plaats again on the folder it names.
 */
#include "core/beheer/installatie.h"

#include "core/algemeen/bestandslot.h"
#include "core/start/mapnamen.h"
#include "core/start/programmamap.h"
#include "platform/db/aliases.h"
#include "platform/db/errors.h"
#include "platform/db/lockregistry.h"
#include "platform/db/serverlocks.h"
#include "platform/db/session.h"
#include "platform/db/tableops.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Beside "Data": held by the program that restores, and the marker that a
// restore has begun to put its files in place (it names the work folder).
const QString HerstelSlotNaam = QStringLiteral("ZarnHerstel.lock");
const QString HerstelMarkerNaam = QStringLiteral("ZarnHerstel.todo");
const QString HerstelOud = QStringLiteral("oud");
// Beside a work folder, not in it: the archiver loops on some names that
// start with a dot.
QString WerkSlot(const QString &map) { return map + QStringLiteral(".lock"); }

// The folders whose databases make up the installation: "Data" and every
// folder in it that holds a database.
QStringList DatabaseMappen(const QString &programmaMap)
{
    const QString data = core::dataFolder(programmaMap);
    QStringList mappen{data};
    for (const QString &m : QDir(data).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (QFile::exists(QDir(data).filePath(m + QLatin1Char('/') + db::Database::databaseFileName())))
            mappen << QDir(data).filePath(m);
    return mappen;
}

// Makes the parent folder first, since rename does not. An existing target file is replaced in one
// step, and nothing is copied, so both paths must lie on one file system.
bool Verplaats(const QString &van, const QString &naar, QString *fout)
{
    QDir().mkpath(QFileInfo(naar).absolutePath());
    if (::rename(QFile::encodeName(van).constData(), QFile::encodeName(naar).constData()) == 0)
        return true;
    if (fout)
        *fout = naar + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

// Every file below a folder, relative to it, in name order.
QStringList BestandenIn(const QString &map)
{
    // The list is complete before a caller starts to move or remove files, so the iterator never
    // walks a folder that is changing. A missing folder gives an empty list.
    QStringList uit;
    QDirIterator it(map, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        uit << QDir(map).relativeFilePath(it.next());
    std::sort(uit.begin(), uit.end());
    return uit;
}

// Writes the marker under a temporary name, forces it to disk and only then renames it, so that a
// reader finds either no marker or a whole one. It holds just the name of the work folder, which
// RondHerstelAf looks up below the program root. An older marker is overwritten.
bool SchrijfMarker(const QString &programmaMap, const QString &werkMap)
{
    const QString marker = QDir(programmaMap).filePath(HerstelMarkerNaam);
    const QString tijdelijk = marker + QStringLiteral(".nieuw");
    QFile f(tijdelijk);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray inhoud = QFile::encodeName(QFileInfo(werkMap).fileName()) + '\n';
    if (f.write(inhoud) != inhoud.size() || !f.flush() || ::fsync(f.handle()) != 0)
        return false;
    f.close();
    return ::rename(QFile::encodeName(tijdelijk).constData(), QFile::encodeName(marker).constData()) == 0;
}

// Puts werkMap/nieuw in place; what is replaced goes to werkMap/oud. Safe
// to run again on what an interrupted run left: a file already in place
// is no longer in "nieuw".
bool Plaats(const QString &programmaMap, const QString &werkMap, QString *fout, QString *onderdeel)
{
    // Only files present in "nieuw" are handled: other files in "Data" stay, apart from the side
    // files of a replaced database.
    const QString data = core::dataFolder(programmaMap);
    const QDir nieuw(QDir(werkMap).filePath(HerstelNieuw));
    const QDir oud(QDir(werkMap).filePath(HerstelOud));
    const QString dbNaam = db::Database::databaseFileName();
    for (const QString &rel : BestandenIn(nieuw.path())) {
        // Set before the moves, so that after a failure it names the part that could not be
        // replaced.
        if (onderdeel)
            *onderdeel = OnderdeelVan(rel);
        const QString doel = QDir(data).filePath(rel);
        QStringList weg{rel};
        // A database replaced without its journal must not meet the old one's.
        if (QFileInfo(rel).fileName() == dbNaam)
            for (const QString &bij : db::Database::databaseSideFileNames())
                weg << QDir::cleanPath(QFileInfo(rel).dir().filePath(bij));
        // The old file goes aside before the new one takes its name. If the program dies between
        // the two, the next run finds nothing at the path in "Data", skips this step and only
        // moves the new file in.
        for (const QString &w : std::as_const(weg)) {
            const QString pad = QDir(data).filePath(w);
            if (!QFileInfo::exists(pad))
                continue;
            if (QFileInfo::exists(oud.filePath(w)))
                QFile::remove(oud.filePath(w));   // a file met again after an interruption
            if (!Verplaats(pad, oud.filePath(w), fout))
                return false;
        }
        if (!Verplaats(nieuw.filePath(rel), doel, fout))
            return false;
    }
    return true;
}

// Undoes Plaats: what was put in place goes back to "nieuw", what it
// replaced comes back from "oud".
void DraaiTerug(const QString &programmaMap, const QString &werkMap, const QStringList &geplaatst)
{
    const QString data = core::dataFolder(programmaMap);
    const QDir nieuw(QDir(werkMap).filePath(HerstelNieuw));
    const QDir oud(QDir(werkMap).filePath(HerstelOud));
    // geplaatst lists everything the restore meant to place, not what it got done. A file counts
    // as placed when it is in "Data" and gone from "nieuw". This loop has to come before the next:
    // with the old files back first, it would take those for placed ones and carry them off.
    for (const QString &rel : geplaatst)
        if (QFileInfo::exists(QDir(data).filePath(rel)) && !QFileInfo::exists(nieuw.filePath(rel)))
            Verplaats(QDir(data).filePath(rel), nieuw.filePath(rel), nullptr);
    for (const QString &rel : BestandenIn(oud.path()))
        Verplaats(oud.filePath(rel), QDir(data).filePath(rel), nullptr);
}

// Without the marker the work folder is no longer kept for RondHerstelAf, and RuimOp may delete it
// once its lock is free.
void VerwijderMarker(const QString &programmaMap)
{
    QFile::remove(QDir(programmaMap).filePath(HerstelMarkerNaam));
}

} // namespace

// ------------------------------------------------------------ InstallatieSlot

InstallatieSlot::InstallatieSlot(const QString &programmaMap) : m_programmaMap(programmaMap) {}

InstallatieSlot::~InstallatieSlot() { geefVrij(); }

// Also cleans up after a half-taken lock, and may run more than once, since it empties what it
// releases. Errors are swallowed because the destructor calls it, and an exception leaving a
// destructor ends the program. The database goes before the session it was made with.
void InstallatieSlot::geefVrij()
{
    if (m_server) {
        try {
            db::ServerLockManager::instance().letOthersIn(*m_server);
        } catch (...) {
            // The gate goes with the connection, closed now.
        }
        m_server.reset();
        m_sessie.reset();
    }
    for (const auto &r : std::as_const(m_dicht)) {
        try {
            r->letOthersIn();
        } catch (...) {
            // The gate goes with this program's session at the latest.
        }
    }
    m_dicht.clear();
}

// On true the connection stays open, because the gate lasts no longer than the connection does. On
// false, and before an exception goes on to the caller, everything taken here is released.
bool InstallatieSlot::neemOpServer(const QString &server, QStringList *anderen)
{
    try {
        m_sessie = std::make_unique<db::Session>(std::make_unique<db::MemoryAliasConfig>());
        // The server's refusals name the alias the user knows.
        m_server = std::make_unique<db::Database>(m_sessie.get(), QStringLiteral("Installatie"),
                                                  QStringLiteral("ZarnDatabase"));
        m_server->setPath(core::companyListPlace(server));
        m_server->open();
        if (db::ServerLockManager::instance().shutOthersOut(*m_server, anderen))
            return true;
    } catch (const db::DbError &) {
        geefVrij();
        throw;
    }
    geefVrij();
    return false;
}

bool InstallatieSlot::neem(const QString &wat, QString *melding)
{
    // The other PCs work on the server, not in these folders.
    QStringList anderen;
    if (const QString server = ServerVanHetProgramma(); !server.isEmpty()) {
        try {
            if (neemOpServer(server, &anderen))
                return true;
        } catch (const db::DbError &e) {
            if (melding)
                *melding = wat + QStringLiteral(": ") + e.message();
            return false;
        }
        if (melding)
            *melding = NogAanHetWerk(wat, anderen);
        return false;
    }
    try {
        // A refused folder does not end the loop, so the message can name the users of all
        // folders; someone at work in three companies is listed once. If anyone is found, the
        // folders already taken are released below.
        for (const QString &map : DatabaseMappen(m_programmaMap)) {
            auto r = db::LockRegistry::forFolder(map);
            QList<db::LockHolder> wie;
            if (r->shutOthersOut(&wie))
                m_dicht << r;
            for (const db::LockHolder &h : std::as_const(wie))
                if (!anderen.contains(h.user))
                    anderen << h.user;
        }
    } catch (const db::LockRegistryError &e) {
        geefVrij();
        if (melding)
            *melding = wat + QStringLiteral(": ") + QString::fromUtf8(e.what());
        return false;
    }
    if (anderen.isEmpty())
        return true;
    geefVrij();
    if (melding)
        *melding = NogAanHetWerk(wat, anderen);
    return false;
}

QString NogAanHetWerk(const QString &wat, const QStringList &gebruikers)
{
    return wat + QStringLiteral(": ") + gebruikers.join(QStringLiteral(", ")) + QStringLiteral(" werkt nog in het programma.");
}

// ------------------------------------------------------------ checks

QString OnderdeelVan(const QString &relatiefPad)
{
    // A path without a folder belongs to the company list, whatever the file is called. "3/x"
    // gives "bedrijf 3" and "Archief/x" gives "de map Archief". Any name that reads as an int is
    // called a company here, as this only words a message.
    const QStringList delen = QDir::cleanPath(relatiefPad).split(QLatin1Char('/'));
    if (delen.size() < 2)
        return QStringLiteral("de bedrijvenlijst");
    const QString map = delen.first();
    if (map.compare(QFileInfo(core::templateFolder(QStringLiteral("/"))).fileName(), Qt::CaseInsensitive) == 0)
        return QStringLiteral("de sjabloonmap ") + map;
    bool getal = false;
    map.toInt(&getal);
    return getal ? QStringLiteral("bedrijf ") + map : QStringLiteral("de map ") + map;
}

// Compares whole parts of the path, at any depth, so a name that merely contains the lock folder's
// name does not match.
bool HoortBijSloten(const QString &relatiefPad)
{
    const QString sloten = QFileInfo(db::LockRegistry::lockFolder(QStringLiteral("/"))).fileName();
    return QDir::cleanPath(relatiefPad).split(QLatin1Char('/')).contains(sloten);
}

QString DatabaseFout(const QString &bestand, const QString &relatiefPad)
{
    const QString fout = db::databaseFileFault(bestand);
    if (fout.isEmpty())
        return QString();
    return QStringLiteral("de database van ") + OnderdeelVan(relatiefPad) + QStringLiteral(" is beschadigd (") + fout +
           QStringLiteral(")");
}

// ------------------------------------------------------------ WerkMap

WerkMap::WerkMap(const QString &programmaMap, const QString &voorvoegsel)
{
    // Leftovers of programs that are gone are cleared before a new folder is made.
    RuimOp(programmaMap, voorvoegsel);
    QTemporaryDir map(QDir(programmaMap).filePath(voorvoegsel + QStringLiteral("XXXXXX")));
    if (!map.isValid())
        return;
    BestandSlot slot(WerkSlot(map.path()));
    if (!slot.vast())
        return;
    // Until here the temporary folder removes itself on an early return. From now on the
    // destructor does that, and the lock has to outlive the local slot, so its descriptor is taken
    // over.
    map.setAutoRemove(false);
    m_pad = map.path();
    m_fd = slot.neemOver();
}

WerkMap::~WerkMap()
{
    if (m_fd < 0)
        return;
    // The descriptor is closed last, so that the lock is still held while the folder disappears
    // and RuimOp in another program keeps off it.
    QDir(m_pad).removeRecursively();
    QFile::remove(WerkSlot(m_pad));
    ::close(m_fd);
}

void WerkMap::RuimOp(const QString &programmaMap, const QString &voorvoegsel)
{
    const QDir root(programmaMap);
    // The folder of an interrupted restore waits for RondHerstelAf.
    QString gemarkeerd;
    QFile marker(root.filePath(HerstelMarkerNaam));
    if (marker.open(QIODevice::ReadOnly))
        gemarkeerd = QFile::decodeName(marker.readLine().trimmed());
    for (const QString &m : root.entryList({voorvoegsel + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (m == gemarkeerd)
            continue;
        const QString pad = root.filePath(m);
        // A folder whose lock can be had has lost its program (or never got
        // as far as taking it).
        BestandSlot slot(WerkSlot(pad));
        if (slot.vast()) {
            QDir(pad).removeRecursively();
            QFile::remove(WerkSlot(pad));
        }
    }
    // Lock files whose folder went before them.
    for (const QString &f : root.entryList({voorvoegsel + QStringLiteral("*.lock")}, QDir::Files)) {
        // Taking off the 5 characters of ".lock" gives the folder: "abc.lock" belongs to "abc". A
        // folder that still exists was dealt with by the loop above.
        const QString map = root.filePath(f.chopped(5));
        if (QDir(map).exists())
            continue;
        BestandSlot slot(root.filePath(f));
        if (slot.vast())
            QFile::remove(root.filePath(f));
    }
}

// ------------------------------------------------------------ restore

QString HerstelFout(const QString &werkMap)
{
    // Besides checking, this changes the unpacked copy: lock files that came along in the backup
    // are deleted, so they never reach "Data". The first damaged database ends the check, and an
    // empty result means none was found.
    const QString nieuw = QDir(werkMap).filePath(HerstelNieuw);
    for (const QString &rel : BestandenIn(nieuw))
        if (HoortBijSloten(rel))
            QFile::remove(QDir(nieuw).filePath(rel));
    const QString dbNaam = db::Database::databaseFileName();
    for (const QString &rel : BestandenIn(nieuw)) {
        if (QFileInfo(rel).fileName() != dbNaam)
            continue;
        const QString fout = DatabaseFout(QDir(nieuw).filePath(rel), rel);
        if (!fout.isEmpty())
            return fout + QStringLiteral(" in de backup");
    }
    return QString();
}

bool ZetHerstelInPlaats(const QString &programmaMap, const QString &werkMap, QString *fout)
{
    auto mislukt = [&](const QString &waarom) {
        if (fout)
            *fout = waarom;
        return false;
    };
    const QString nieuw = QDir(werkMap).filePath(HerstelNieuw);
    if (const QString fout = HerstelFout(werkMap); !fout.isEmpty())
        return mislukt(fout);
    // Taken after HerstelFout has removed the lock files and before Plaats empties "nieuw",
    // because DraaiTerug needs the full list.
    const QStringList bestanden = BestandenIn(nieuw);
    // Renames only stay within one file system.
    struct stat a, b;
    const QString data = core::dataFolder(programmaMap);
    QDir().mkpath(data);
    if (::stat(QFile::encodeName(nieuw).constData(), &a) != 0 || ::stat(QFile::encodeName(data).constData(), &b) != 0 ||
        a.st_dev != b.st_dev)
        return mislukt(QStringLiteral("de map ") + werkMap + QStringLiteral(" ligt niet op dezelfde schijf als ") + data);

    // Held until the return, so that RondHerstelAf in another program leaves the marker and the
    // work folder alone.
    BestandSlot slot(QDir(programmaMap).filePath(HerstelSlotNaam));
    if (!slot.vast())
        return mislukt(QStringLiteral("er wordt al een backup teruggezet"));
    // Must precede the first move. Killed before this point, the program leaves the files in
    // "Data" as they were; killed after it, RondHerstelAf carries the restore on.
    if (!SchrijfMarker(programmaMap, werkMap))
        return mislukt(QStringLiteral("het bestand ") + QDir(programmaMap).filePath(HerstelMarkerNaam) +
                       QStringLiteral(" kan niet worden geschreven"));
    QString waarom, onderdeel;
    if (!Plaats(programmaMap, werkMap, &waarom, &onderdeel)) {
        DraaiTerug(programmaMap, werkMap, bestanden);
        // A marker left here would make RondHerstelAf start again on a restore that was reported
        // as failed.
        VerwijderMarker(programmaMap);
        return mislukt(onderdeel + QStringLiteral(" kan niet worden vervangen (") + waarom + QLatin1Char(')'));
    }
    // The replaced files are still in "oud" and go when the work folder is removed.
    VerwijderMarker(programmaMap);
    return true;
}

// Call this before a new restore begins, since SchrijfMarker would overwrite the marker of the
// interrupted one.
void RondHerstelAf(const QString &programmaMap)
{
    BestandSlot slot(QDir(programmaMap).filePath(HerstelSlotNaam));
    if (!slot.vast())
        return;   // another program is restoring right now
    QFile marker(QDir(programmaMap).filePath(HerstelMarkerNaam));
    if (marker.open(QIODevice::ReadOnly)) {
        const QString naam = QFile::decodeName(marker.readLine().trimmed());
        marker.close();
        // Three outcomes follow. When Plaats finishes, the marker goes. When the name is empty or
        // its folder is gone, there is nothing to finish and the marker goes too. When the folder
        // is there but a move fails, the marker stays, and a later call tries again.
        const QString werkMap = QDir(programmaMap).filePath(naam);
        // The marker is only written once every database has been checked:
        // from there on the restore goes forward.
        if (!naam.isEmpty() && naam.startsWith(HerstelVoorvoegsel) && QDir(werkMap).exists() &&
            Plaats(programmaMap, werkMap, nullptr, nullptr))
            VerwijderMarker(programmaMap);
        else if (naam.isEmpty() || !QDir(werkMap).exists())
            VerwijderMarker(programmaMap);
    }
    // A marker that was being written when its program died never counted.
    QFile::remove(marker.fileName() + QStringLiteral(".nieuw"));
    // Cleaning up waits until no marker is left, so an unfinished restore keeps its files.
    if (!QFile::exists(marker.fileName()))
        WerkMap::RuimOp(programmaMap, HerstelVoorvoegsel);
}
