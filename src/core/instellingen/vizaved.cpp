#include "core/instellingen/vizaved.h"

#include "core/start/programmamap.h"

#include <QDir>
#include <QFileInfo>

namespace vizaved {

QString bestand()
{
    return QDir(InstallatieMap()).filePath(QStringLiteral("VizAved.ini"));
}

} // namespace vizaved
