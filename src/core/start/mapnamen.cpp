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

} // namespace core
