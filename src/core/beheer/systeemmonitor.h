#pragma once
// TSysMonForm ("Systeem monitor"): a technical window that looks into the
// table engine while the program runs: the sizes of its three lock files,
// the databases of the session with their open datasets, and the windows
// that exist. With the company on a database server there are no lock
// files: the server's sessions and locks are listed in their place (who,
// user and PC, and what, record or table), their counts in the three boxes. Modeless and on top; closing only hides it. It lists nothing
// until the first refresh, by hand ("Refresh") or by its timer
// ("Automatic"), and a hidden window never refreshes.
//
// The listing itself is made by plain functions (namespace sysmon), so it is
// used and tested without the window.

#include "core/vensters/venster.h"
#include "platform/controls/form.h"
#include "platform/db/dataset.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QTimer;

namespace db {
class Database;
class Session;
}

namespace sysmon {

// A lock file's size in blocks of 128 bytes, as the window shows it: the
// number, or "Fout" when the file cannot be opened for reading.
QString BlokGrootte(const QString &bestand);

// The name of a dataset state as the listing writes it ("dsBrowse" ...).
QString StaatNaam(db::DatasetState staat);

struct Weergave {
    bool active = true;
    bool state = true;
    bool owner = true;
};

// "Databases", an empty line, per database its alias name and an empty
// line followed by one line per open dataset, and a closing empty line.
QStringList DatabaseRegels(const db::Session &sessie, const Weergave &weergave);

// "Components", an empty line, and a line per window of the program met in
// a walk five levels deep from the application's own objects: the level's
// prefix ("1  ", "2    " ...), the window's name, " : " and its class.
QStringList ComponentRegels();
// The same walk from the given objects (level 1).
QStringList ComponentRegels(const QList<QObject *> &wortels);

// The folder where the engine keeps the lock files of the session's
// company database ("ZarnDatabase", else its first database); empty when
// the session has no database.
QString LockMap(const db::Session *sessie);

// The session's database on a server that the listing asks ("ZarnDatabase",
// else its first database, when that is on a server), connected or not;
// null when the session works in folders.
db::Database *ServerDatabase(const db::Session *sessie);

// "Server <server>", an empty line, "Sessies", an empty line, a line per
// connection to the server database ("<pid> <user@PC> <address or lokaal>
// sinds <start> <state>"), an empty line, "Vergrendelingen", an empty line,
// a line per lock ("<pid> <user@PC> : record <row id> in <schema.table>",
// "... : tabel <t> geopend", "... exclusief geopend", "... : schrijft in
// <schema>", "... : houdt de andere programma's buiten"), followed by " (wacht)" while not given yet), and a closing
// empty line. A server that cannot be asked gives its reason instead of
// the two lists. *aantallen, when given: sessions, record locks, opens.
QStringList ServerRegels(db::Database &database, int (*aantallen)[3] = nullptr);

} // namespace sysmon

class TSysMonForm : public hfd::Venster<TSysMonForm, controls::Form> {
    Q_OBJECT
public:
    // The session looked into; without one, the data module's session.
    explicit TSysMonForm(QWidget *owner = nullptr, db::Session *sessie = nullptr);
    ~TSysMonForm() override;

    QPlainTextEdit *Memo1 = nullptr;
    QLineEdit *Edit1 = nullptr;  // "Paradox.lck"
    QLineEdit *Edit2 = nullptr;  // "Pdoxusrs.lck"
    QLineEdit *Edit3 = nullptr;  // "Pdoxusrs.net"
    QTimer *Timer1 = nullptr;
    QMenuBar *MainMenu1 = nullptr;

    QAction *Automatic1 = nullptr;
    QAction *Manual1 = nullptr;
    QAction *Rate1 = nullptr;
    QAction *Refresh1 = nullptr;
    QAction *Active1 = nullptr;
    QAction *State1 = nullptr;
    QAction *Owner1 = nullptr;
    QAction *Databasedir1 = nullptr;
    QAction *Netdir1 = nullptr;
    QAction *Databases1 = nullptr;
    QAction *Components1 = nullptr;

    // The private directory ("Paradox.lck", "Pdoxusrs.lck") and the network
    // control directory ("Pdoxusrs.net").
    QString PrivateDir;
    QString NetDir;

    // The menu commands, as choosing them runs them.
    void Automatic1Click();
    void Manual1Click();
    void Rate1Click();
    void Refresh1Click();
    void Databasedir1Click();
    void Netdir1Click();
    void Timer1Timer();

    // One refresh; nothing happens while the window is hidden.
    void Vernieuw();

private:
    QAction *menuItem(const char *name, const QString &text, bool checkable, bool checked);

    QPointer<db::Session> m_sessie;
};
