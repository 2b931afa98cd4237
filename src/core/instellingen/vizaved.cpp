/*
 * Finds the settings file and keeps its shared keys in step with the company database when that is
 * on a server. Both public functions ask lijstOpServer first; without a connected server they work
 * with the local file alone.
 */
#include "core/instellingen/vizaved.h"

#include "core/instellingen/gedeeldeinstellingen.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/programmamap.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"

#include <QDir>
#include <QFileInfo>

namespace vizaved {

namespace {

QString pad() { return QDir(InstallatieMap()).filePath(QStringLiteral("VizAved.ini")); }

// The company list on the server, connected; null in a folder.
db::Database *lijstOpServer()
{
    if (ServerVanHetProgramma().isEmpty() || !HoofdDataModule)
        return nullptr;
    // The data module must exist before its database is touched, hence the test above. A server
    // that is configured but not connected counts as no server.
    db::Database *lijst = HoofdDataModule->ZarnBedrijfDatabase;
    return lijst && lijst->isServer() && lijst->connected() ? lijst : nullptr;
}

} // namespace

QString bestand()
{
    const QString bestand = pad();
    if (db::Database *lijst = lijstOpServer()) {
        try {
            // Every call fetches again, so asking for the path can rewrite the file's contents.
            gedeeldeinstellingen::HaalOp(*lijst, bestand);
        } catch (const db::DbError &) {
            // The copy of the last time stands.
        }
    }
    return bestand;
}

bool BewaarGedeeld(QString *fout)
{
    db::Database *lijst = lijstOpServer();
    if (!lijst)
        return true;
    try {
        gedeeldeinstellingen::Bewaar(*lijst, pad());
        return true;
    } catch (const db::DbError &e) {
        if (fout)
            *fout = e.message();
        return false;
    }
}

} // namespace vizaved
