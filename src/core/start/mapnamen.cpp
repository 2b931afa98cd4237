#include "core/start/mapnamen.h"

#include <QDir>

namespace core {

QString dataFolder(const QString &root)
{
    return QDir::cleanPath(root + QStringLiteral("/Data"));
}

QString templateFolder(const QString &root)
{
    return QDir::cleanPath(root + QStringLiteral("/Data/Default"));
}

QString programRootOfTemplate(const QString &templateFolder)
{
    QString pad = templateFolder;
    pad.replace(QLatin1Char('\\'), QLatin1Char('/'));
    pad = QDir::cleanPath(pad);
    // "/Data/Default" is 13 characters.
    return pad.size() > 13 ? pad.chopped(13) : QString();
}

} // namespace core
