#include "core/bedrijven/bedrijfsmap.h"

#include "core/algemeen/bestandslot.h"
#include "core/start/mapnamen.h"
#include "platform/db/errors.h"
#include "platform/db/lockregistry.h"
#include "platform/db/session.h"
#include "platform/db/tableops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace bedrijfsmap {

namespace {

// Beside the company folder "<map>": "<map>.nieuw-XXXXXX" is a folder being
// filled, held by its program through a kernel lock on
// "<map>.nieuw-XXXXXX.lock". Once the folder is renamed into place the lock
// stays until the company record is saved, so a lock file whose folder is
// gone, and whose program has gone too, means a company folder without its
// record.
const QString kTijdelijk = QStringLiteral(".nieuw-");
const QString kSlot = QStringLiteral(".lock");

bool isDatabaseBijbestand(const QString &naam)
{
    return db::Database::databaseSideFileNames().contains(naam, Qt::CaseInsensitive);
}

QString tijdelijkeNaam(const QString &map)
{
    static const char tekens[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString naam = map + kTijdelijk;
    for (int i = 0; i < 6; ++i)
        naam += QLatin1Char(tekens[QRandomGenerator::global()->bounded(36)]);
    return naam;
}

// Renames without replacing anything at the target (a plain rename would
// put a folder over an empty one).
bool hernoem(const QString &van, const QString &naar)
{
    const QByteArray a = QFile::encodeName(van), b = QFile::encodeName(naar);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system that cannot refuse: look first.
    return !QFileInfo::exists(naar) && ::rename(a.constData(), b.constData()) == 0;
}

// Data written before the rename is on the disk when the rename is.
bool opSchijf(const QString &pad)
{
    const int fd = ::open(QFile::encodeName(pad).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool gelukt = ::fsync(fd) == 0;
    ::close(fd);
    return gelukt;
}

// Takes a folder away in one step (the rest of its removal, when that is
// interrupted, is a dead temporary folder for the next try).
void haalWeg(const QString &map)
{
    const QString weg = tijdelijkeNaam(map);
    if (::rename(QFile::encodeName(map).constData(), QFile::encodeName(weg).constData()) == 0)
        QDir(weg).removeRecursively();
    else
        QDir(map).removeRecursively();
}

// Removes what dead makings of `map` left. The lock file goes before its
// folder, so that an interruption leaves a folder without lock (taken for
// dead at the next try) and never a lock without folder.
void ruimOp(const QString &map, const std::function<bool()> &inLijst)
{
    const QFileInfo fi(map);
    const QDir ouder = fi.dir();
    const QString patroon = fi.fileName() + kTijdelijk + QLatin1Char('*');
    for (const QString &naam : ouder.entryList({patroon}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString pad = ouder.filePath(naam);
        BestandSlot slot(pad + kSlot);
        if (!slot.vast())
            continue; // its program is still filling it
        QFile::remove(pad + kSlot);
        QDir(pad).removeRecursively();
    }
    for (const QString &naam : ouder.entryList({patroon + kSlot}, QDir::Files | QDir::Hidden)) {
        const QString slotPad = ouder.filePath(naam);
        if (QFileInfo::exists(slotPad.chopped(kSlot.size())))
            continue;
        BestandSlot slot(slotPad);
        if (!slot.vast())
            continue; // its program is saving the record right now
        // The folder was put in place; without its record it is only a copy
        // of the template, and it would block the number for good.
        if (QFileInfo::exists(map)) {
            if (!inLijst) {
                slot.laatStaan();
                continue; // the lock stays: the question is asked later
            }
            if (!inLijst())
                haalWeg(map);
        }
        QFile::remove(slotPad);
    }
}

// The files of a company's making: a temporary folder and its lock, taken
// before the folder exists so that nobody ever sees it without its lock.
// Whatever is left when it ends unfinished goes with it.
class Werk {
public:
    explicit Werk(const QString &map) : m_map(map)
    {
        for (int poging = 0; poging < 10 && !m_slot; ++poging) {
            const QString naam = tijdelijkeNaam(map);
            auto slot = std::make_unique<BestandSlot>(naam + kSlot);
            if (slot->vast() && QDir().mkdir(naam)) {
                m_pad = naam;
                m_slot = std::move(slot);
            }
        }
    }
    ~Werk()
    {
        if (!m_slot)
            return;
        // Placed without its record: the folder goes first, in one step, so
        // that an interruption leaves the lock that says so.
        if (m_geplaatst && !m_klaar)
            haalWeg(m_map);
        QFile::remove(m_pad + kSlot);
        if (!m_geplaatst)
            QDir(m_pad).removeRecursively();
    }
    bool geldig() const { return m_slot != nullptr; }
    QString pad() const { return m_pad; }
    void geplaatst() { m_geplaatst = true; }
    void klaar() { m_klaar = true; }

private:
    QString m_map;
    QString m_pad;
    std::unique_ptr<BestandSlot> m_slot;
    bool m_geplaatst = false;
    bool m_klaar = false;
};

} // namespace

QString OngeldigNummerMelding()
{
    return QStringLiteral("Een bedrijfsnummer ligt tussen %1 en %2. Type een ander bedrijfsnummer in.")
        .arg(kLaagsteNummer)
        .arg(kHoogsteNummer);
}

QString MapNaam(const QString &nummerTekst) { return core::companyNumberName(nummerTekst); }

QString BedrijfsMap(const QString &programmaMap, const QString &nummerTekst)
{
    return QDir(core::dataFolder(programmaMap)).filePath(MapNaam(nummerTekst));
}

QString BedrijfsPlaats(const QString &programmaMap, const QString &zarnDatabase, const QString &nummerTekst)
{
    return core::isServerPlace(zarnDatabase) ? core::companyPlace(zarnDatabase, nummerTekst)
                                             : BedrijfsMap(programmaMap, nummerTekst);
}

bool MapVrij(const QString &map, const std::function<bool()> &inLijst)
{
    ruimOp(map, inLijst);
    return !QFileInfo::exists(map);
}

Aanmaak MaakBedrijfsMap(const QString &sjabloonMap, const QString &map, const std::function<void()> &stap,
                        const std::function<void()> &bewaar, QString *fout)
{
    if (!MapVrij(map))
        return Aanmaak::MapBestaat;
    const QString dbNaam = db::Database::databaseFileName();
    const QString sjabloonDatabase = QDir(sjabloonMap).filePath(dbNaam);
    // Opening a folder without a database would make an empty one there.
    if (!QFileInfo(sjabloonDatabase).isFile())
        return Aanmaak::GeenSjabloon;
    bool sjabloonFout = false;
    const Aanmaak r = MaakBedrijfsMapMet(
        map,
        [&](const QString &pad) {
            const QDir doel(pad);
            const QFileInfoList bestanden =
                QDir(sjabloonMap).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
            for (const QFileInfo &f : bestanden) {
                const QString naam = f.fileName();
                if (isDatabaseBijbestand(naam))
                    continue; // goes with the database itself
                if (naam.compare(dbNaam, Qt::CaseInsensitive) == 0) {
                    // One consistent copy: a snapshot taken in one read, so a
                    // writer elsewhere never leaves a half-written copy.
                    sjabloonFout = true;
                    db::snapshotFolderDatabase(sjabloonMap, doel.filePath(dbNaam));
                    sjabloonFout = false;
                } else if (!QFile::copy(f.filePath(), doel.filePath(naam))) {
                    throw db::DbError(db::ErrorKind::General, QStringLiteral("copy failed: ") + naam);
                }
                if (stap)
                    stap();
            }
            const QString kopieFout = db::databaseFileFault(doel.filePath(dbNaam));
            if (!kopieFout.isEmpty()) {
                sjabloonFout = true;
                throw db::DbError(db::ErrorKind::General, kopieFout);
            }
        },
        bewaar, fout);
    if (r != Aanmaak::KopieMislukt || !sjabloonFout)
        return r;
    // The template's database itself may be at fault.
    const QString fault = db::databaseFileFault(sjabloonDatabase);
    if (fault.isEmpty())
        return Aanmaak::KopieMislukt;
    if (fout)
        *fout = fault;
    return Aanmaak::SjabloonBeschadigd;
}

Aanmaak MaakBedrijfsMapMet(const QString &map, const std::function<void(const QString &)> &vul,
                           const std::function<void()> &bewaar, QString *fout)
{
    if (!MapVrij(map))
        return Aanmaak::MapBestaat;
    Werk werk(map);
    if (!werk.geldig())
        return Aanmaak::KopieMislukt;
    try {
        vul(werk.pad());
    } catch (const db::DbError &e) {
        if (fout)
            *fout = e.message();
        return Aanmaak::KopieMislukt;
    }
    const QDir doel(werk.pad());
    for (const QString &naam : doel.entryList(QDir::Files | QDir::Hidden))
        if (!opSchijf(doel.filePath(naam)))
            return Aanmaak::KopieMislukt;
    if (!opSchijf(werk.pad()))
        return Aanmaak::KopieMislukt;
    if (!hernoem(werk.pad(), map))
        return QFileInfo::exists(map) ? Aanmaak::MapBestaat : Aanmaak::KopieMislukt;
    werk.geplaatst();
    opSchijf(QFileInfo(map).absolutePath());
    if (bewaar)
        bewaar(); // an exception takes the folder away again (~Werk)
    werk.klaar();
    return Aanmaak::Gelukt;
}

bool VerwijderBedrijfsMap(const QString &map)
{
    QDir dir(map);
    bool doorgaan = true;
    for (const QFileInfo &f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!QFile::remove(f.filePath())) {
            doorgaan = false;
            break;
        }
    }
    if (doorgaan) {
        QDir locks(db::LockRegistry::lockFolder(map));
        if (locks.exists())
            locks.removeRecursively();
    }
    dir.rmdir(map);
    return !QFileInfo::exists(map);
}

} // namespace bedrijfsmap
