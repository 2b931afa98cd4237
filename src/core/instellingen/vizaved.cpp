#include "core/instellingen/vizaved.h"

#include "core/hoofdvenster/hoofdvenster.h"

#include <QDir>
#include <QFileInfo>

namespace vizaved {

QString bestand()
{
    const QString programma = hfd::Environment::current().effectiveExecutable();
    return QDir(QFileInfo(programma).absolutePath()).filePath(QStringLiteral("VizAved.ini"));
}

} // namespace vizaved
