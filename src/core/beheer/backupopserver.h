#pragma once
// The backup of companies on a database server, in the archive of a folder
// installation: the archive holds the folder "Data" as it would be in a
// folder, so that a backup made on a server restores into company folders
// and back. On the server each database of that folder is a schema:
//   the folder's own database   the company list   (schema "bedrijven")
//   Default                     the template       (schema "dflt")
//   <number>                    that company       (schema "c<number>")
// Other folders and files of an archive have no place on a server and are
// left out.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Database;
}

namespace backupopserver {

// A database of the folder "Data" and its schema on a server.
struct Onderdeel {
    QString map;    // relative to "Data": "" for the company list, "Default", "3"
    QString schema; // "bedrijven", "dflt", "c3"
};

// The databases of a folder laid out as "Data", in name order.
QList<Onderdeel> OnderdelenInMap(const QString &dataMap);

// Writes the company list, the template and every company of the server
// database that `server` (the alias's value) names into `dataMap`, laid
// out as "Data". Everything is read in one snapshot, while others may go on
// working, so the backup is of one moment. Throws db::DbError.
void SchrijfNaarMap(const QString &server, const QString &dataMap);

// Puts the databases of `dataMap` (an unpacked backup, laid out as "Data")
// in place of their schemas on the server, all in one transaction: each
// schema is made anew with the backup's tables and rows, and the company
// list's records name the companies' schemas. A schema the backup holds no
// database for stays as it is. `naam` names a part of the backup for a
// message ("bedrijf 3", from its folder).
// False, nothing changed, with the reason in *fout: a value that does not
// fit its field on the server, or the server's refusal (a part of a
// sentence, without its full stop).
// The caller keeps the other programs out meanwhile (InstallatieSlot).
bool ZetOpServer(const QString &server, const QString &dataMap, const std::function<QString(const QString &)> &naam,
                 QString *fout);

// The engine's message as part of a sentence: without its full stop.
QString Zinsdeel(QString melding);

// Sets each record's "ZarnDirectory" in the company list `lijst` to
// `voorvoegsel` followed by its number: where this installation keeps the
// company ("c" on a server, the folder "Data/" in a folder). Nothing when
// the list has no such field.
void ZetBedrijfsPlaatsen(db::Database &lijst, const QString &voorvoegsel);

} // namespace backupopserver
