#pragma once
// Work on the files of the whole installation (restore, fetch of tables,
// table update): others kept out while it runs, databases checked before
// they are put in place, and a restore that a kill or a power cut
// interrupts finished at the next start.
//
//   InstallatieSlot slot(programmaMap);
//   QString melding;
//   if (!slot.neem("De backup kan niet worden teruggezet", &melding))
//       return melding;   // "...: Jan werkt nog in het programma."

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace db {
class Database;
class LockRegistry;
class Session;
}

// Keeps every other program out of the databases of the installation (the
// company list, the template and every company folder) for its lifetime.
// With the companies on a database server: out of that database, on every
// PC (the server holds the gate for this program's connection, so a
// program that ends or is cut off lets the others in at once).
class InstallatieSlot {
public:
    explicit InstallatieSlot(const QString &programmaMap);
    ~InstallatieSlot();
    InstallatieSlot(const InstallatieSlot &) = delete;
    InstallatieSlot &operator=(const InstallatieSlot &) = delete;

    // True when no other program has a database of the installation open;
    // from then on none can open one until the slot goes. False, nobody
    // kept out, with the message in *melding: `wat` (what cannot be done)
    // + ": Jan, Piet werkt nog in het programma.".
    bool neem(const QString &wat, QString *melding);
    // The same for the server database that `server` (the alias's value)
    // names, for work that is told its server: false, nobody kept out, with
    // the users of the others in *anderen. Throws db::DbError when the
    // server cannot be reached.
    bool neemOpServer(const QString &server, QStringList *anderen);

private:
    void geefVrij();

    QString m_programmaMap;
    QList<std::shared_ptr<db::LockRegistry>> m_dicht;
    // On a server: a connection of its own that holds the gate.
    std::unique_ptr<db::Session> m_sessie;
    std::unique_ptr<db::Database> m_server;
};

// The refusal while others work: `wat` + ": Jan, Piet werkt nog in het
// programma.".
QString NogAanHetWerk(const QString &wat, const QStringList &gebruikers);

// The part of the installation a path below "Data" belongs to, for a
// message: "bedrijf 3", "de bedrijvenlijst", "de sjabloonmap Default".
QString OnderdeelVan(const QString &relatiefPad);

// Whether a path below "Data" is a file of a lock registry ("locks/..."
// beside a database): those belong to the programs running now, so a backup
// holds none and a restore writes none.
bool HoortBijSloten(const QString &relatiefPad);

// What is wrong with the database file, as a sentence part naming the
// part of the installation ("de database van bedrijf 3 is beschadigd
// (...)"); empty when it is whole.
QString DatabaseFout(const QString &bestand, const QString &relatiefPad);

// A folder of work beside "Data" ("<root>/<voorvoegsel>XXXXXX") that shows,
// by a kernel lock on "<folder>.lock", that its program is alive. Folders
// of the same kind whose program died are removed when a new one is made.
class WerkMap {
public:
    WerkMap(const QString &programmaMap, const QString &voorvoegsel);
    ~WerkMap();   // removes the folder
    WerkMap(const WerkMap &) = delete;
    WerkMap &operator=(const WerkMap &) = delete;

    // Removes the folders of that kind whose program has gone.
    static void RuimOp(const QString &programmaMap, const QString &voorvoegsel);

    bool isValid() const { return m_fd >= 0; }
    QString pad() const { return m_pad; }

private:
    QString m_pad;
    int m_fd = -1;
};

// The work folders of a restore.
inline const QString HerstelVoorvoegsel = QStringLiteral("ZarnHerstel-");
// Inside one: what is put in place, paths relative to "Data".
inline const QString HerstelNieuw = QStringLiteral("nieuw");

// Removes the lock registries' files from werkMap/nieuw (the work folder of
// a restore) and checks each database there: what is wrong with the first
// that is damaged ("de database van bedrijf 3 is beschadigd (...) in de
// backup"), empty when all are whole.
QString HerstelFout(const QString &werkMap);

// Puts the databases and files unpacked in werkMap/nieuw (the work folder
// of a restore, beside "Data") in place of the installation's, every one of
// them or none. Each database is checked first; the old files are kept
// until the last one is in place; a marker beside "Data" lets RondHerstelAf
// finish the work when the program is ended half way. False with the reason
// in *fout, every company as it was.
bool ZetHerstelInPlaats(const QString &programmaMap, const QString &werkMap, QString *fout);

// At the start of a program and before every restore: finishes a restore
// that was interrupted and removes what it left. Does nothing while another
// program is restoring.
void RondHerstelAf(const QString &programmaMap);
