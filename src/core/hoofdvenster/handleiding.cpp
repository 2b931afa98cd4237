/*
 * Finds the manual's folder and turns a help context into the path of a page in it. Pagina asks
 * Map on each call, so a folder given to ZetMap counts from the next call on.
 */
#include "core/hoofdvenster/handleiding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace handleiding {

namespace {

// Returned by reference so that ZetMap can write it; the local static is created on first use,
// whatever the order in which files are initialised.
QString &gezetteMap()
{
    static QString folder;
    return folder;
}

const QString kInhoud = QStringLiteral("index.html");

} // namespace

void ZetMap(const QString &folder) { gezetteMap() = folder; }

QString Map()
{
    if (!gezetteMap().isEmpty())
        return gezetteMap();
    const QDir programma(QCoreApplication::applicationDirPath());
    // cleanPath resolves the "..": a program in /opt/x/bin gives
    // /opt/x/share/facturering/handleiding.
    const QString geinstalleerd =
        QDir::cleanPath(programma.filePath(QStringLiteral("../share/facturering/handleiding")));
    const QString bouwmap = programma.filePath(QStringLiteral("handleiding"));
    if (QFileInfo::exists(QDir(geinstalleerd).filePath(kInhoud)))
        return geinstalleerd;
    if (QFileInfo::exists(QDir(bouwmap).filePath(kInhoud)))
        return bouwmap;
    // Neither: the message names where an installed program keeps it.
    return programma.dirName() == QLatin1String("bin") ? geinstalleerd : bouwmap;
}

QString Pagina(int context)
{
    QString naam = kInhoud;
    switch (context) {
    case 46:
        naam = QStringLiteral("functietoetsen.html");
        break;
    default:
        break;
    }
    const QDir folder(Map());
    // A page that is missing falls back on the contents.
    if (naam != kInhoud && !QFileInfo::exists(folder.filePath(naam)))
        naam = kInhoud;
    return folder.filePath(naam);
}

} // namespace handleiding
