#include "core/bedrijven/bedrijfsmap.h"

#include "core/start/mapnamen.h"
#include "platform/db/errors.h"
#include "platform/db/lockregistry.h"
#include "platform/db/session.h"
#include "platform/db/tableops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace bedrijfsmap {

namespace {

bool isDatabaseBijbestand(const QString &naam)
{
    return db::Database::databaseSideFileNames().contains(naam, Qt::CaseInsensitive);
}

// One consistent copy of a folder's database: a snapshot taken in one read,
// so a writer elsewhere never leaves a half-written copy.
bool kopieerDatabase(const QString &vanMap, const QString &naarMap)
{
    const QString doel = QDir(naarMap).filePath(db::Database::databaseFileName());
    if (QFileInfo::exists(doel) && !QFile::remove(doel))
        return false;
    try {
        db::snapshotFolderDatabase(vanMap, doel);
        return QFileInfo::exists(doel);
    } catch (const db::DbError &) {
        return false;
    }
}

} // namespace

QString OngeldigNummerMelding()
{
    return QStringLiteral("Een bedrijfsnummer ligt tussen %1 en %2. Type een ander bedrijfsnummer in.")
        .arg(kLaagsteNummer)
        .arg(kHoogsteNummer);
}

QString MapNaam(const QString &nummerTekst)
{
    bool ok = false;
    const qlonglong n = nummerTekst.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : QString();
}

QString BedrijfsMap(const QString &programmaMap, const QString &nummerTekst)
{
    return QDir(core::dataFolder(programmaMap)).filePath(MapNaam(nummerTekst));
}

Aanmaak MaakBedrijfsMap(const QString &sjabloonMap, const QString &map, const std::function<void()> &stap)
{
    if (QFileInfo::exists(map) || !QDir().mkdir(map))
        return Aanmaak::MapBestaat;
    const QFileInfoList bestanden = QDir(sjabloonMap).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &f : bestanden) {
        const QString naam = f.fileName();
        if (isDatabaseBijbestand(naam))
            continue; // goes with the database itself
        bool gelukt;
        if (naam.compare(db::Database::databaseFileName(), Qt::CaseInsensitive) == 0) {
            gelukt = kopieerDatabase(sjabloonMap, map);
        } else {
            const QString doel = QDir(map).filePath(naam);
            QFile::remove(doel);
            gelukt = QFile::copy(f.filePath(), doel);
        }
        if (!gelukt)
            return Aanmaak::KopieMislukt;
        if (stap)
            stap();
    }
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
