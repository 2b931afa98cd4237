/*
 * Lists a letters folder, copies a model letter and deletes letters, working straight on the file
 * system and keeping no state between calls. MaakBrief finds its source through
 * ZonderHoofdletters, and VerwijderBrief asks Beveiligd before it removes anything. Copying and
 * deleting report failure as a plain false, so choosing a message is left to the caller.
 */
#include "catalogue/mailing/brievenregels.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <unistd.h>

namespace brieven {

QString MapMelding(const QString &map)
{
    if (!map.trimmed().isEmpty() && QFileInfo(map).isDir())
        return QString();
    return QStringLiteral("De brievenmap ") + map + QStringLiteral(" bestaat niet.");
}

QString ModelBrief(const QString &map) { return QDir(map).filePath(QStringLiteral("Brief1.DOC")); }

QString NieuweBrief(const QString &map) { return QDir(map).filePath(QStringLiteral("Nieuw.DOC")); }

QStringList Mappen(const QString &map)
{
    return QDir(map).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

QStringList Bestanden(const QString &map)
{
    return QDir(map).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
}

QString ZonderHoofdletters(const QString &pad)
{
    const QFileInfo info(pad);
    if (info.exists())
        return pad;
    const QDir map = info.dir();
    // Several names may differ only in case; the first one in the listing is then taken.
    for (const QString &naam : map.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (naam.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return map.filePath(naam);
    return pad;
}

bool MaakBrief(const QString &model, const QString &nieuw)
{
    if (nieuw.trimmed().isEmpty() || QFileInfo::exists(nieuw))
        return false;
    QFile bron(ZonderHoofdletters(model));
    if (!bron.open(QIODevice::ReadOnly))
        return false;
    // Written completely under a temporary name, then linked under the new
    // name, which fails when that name exists by then: nothing is overwritten.
    QTemporaryFile kopie(QFileInfo(nieuw).absoluteDir().filePath(QStringLiteral("nieuw-XXXXXX")));
    if (!kopie.open())
        return false;
    while (!bron.atEnd()) {
        const QByteArray blok = bron.read(1 << 16);
        // An empty block can also mean that nothing was left to read; error() tells a failed read
        // apart from that.
        if (blok.isEmpty() && bron.error() != QFileDevice::NoError)
            return false;
        if (kopie.write(blok) != blok.size())
            return false;
    }
    // Buffered bytes must be in the file before it gets its final name; a full disk may show only
    // here.
    if (!kopie.flush())
        return false;
    // A temporary file starts out accessible to its owner alone, so the model's permissions are
    // copied. Owner write is added because a copy of a read-only model would otherwise count as
    // Beveiligd and could not be deleted.
    kopie.setPermissions(bron.permissions() | QFileDevice::WriteOwner);
    // Both names now refer to the same data; when kopie is destroyed it removes the temporary name
    // and the letter stays.
    return ::link(QFile::encodeName(kopie.fileName()).constData(), QFile::encodeName(nieuw).constData()) == 0;
}

bool Beveiligd(const QString &pad) { return !(QFile::permissions(pad) & QFileDevice::WriteOwner); }

bool VerwijderBrief(const QString &pad)
{
    const QFileInfo info(pad);
    if (!info.isFile() || Beveiligd(pad))
        return false;
    return QFile::remove(pad);
}

} // namespace brieven
