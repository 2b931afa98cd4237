// A second user for the multi-process tests: reads one command per line on
// standard input, answers one line on standard output ("ok", "refused
// <message>", "error <message>"), and keeps its locks until it is told to
// quit or is killed.

#include "platform/db/aliases.h"
#include "platform/db/errors.h"
#include "platform/db/lockregistry.h"
#include "platform/db/registrylocks.h"
#include "platform/db/session.h"
#include "platform/db/db.h"

#include <QString>
#include <QStringList>

#include <iostream>
#include <map>
#include <memory>
#include <string>

namespace {

// Null until the "registry" command. From then on run() gives "open", "close" and the like to the
// registry; before that they go to the engine.
std::shared_ptr<db::LockRegistry> g_registry;
// One id for the whole process: locks taken by one command can be given back by a later one
// because both name the same holder.
const std::uint64_t g_holder = db::LockRegistry::newHolderId();

// Writes a carriage return as a backslash and an r, so that it stays visible as text within the
// reply.
QString oneLine(QString s) { return s.replace(QLatin1Char('\r'), QLatin1String("\\r")); }

// The engine side: one database on a folder, tables by name, each opened on
// first use (keyed on its first field, which the tests make the primary key).
std::unique_ptr<db::Session> g_session;
// Holds a plain pointer to the session, as the tables do to the database. Declared in this order,
// they are destroyed in the reverse one: tables, database, session.
std::unique_ptr<db::Database> g_db;
std::map<QString, std::unique_ptr<db::Table>> g_tables;

// The two flags count only when the name is opened for the first time. Later calls return the
// table as it is, so "openx" on a table already open does not make it exclusive; "close" has to
// come first.
db::Table &table(const QString &name, bool exclusive = false, bool cached = false)
{
    auto &t = g_tables[name];
    if (!t) {
        t = std::make_unique<db::Table>(g_db.get(), name);
        t->setExclusive(exclusive);
        t->setCachedUpdates(cached);
        try {
            t->open();
        } catch (...) {
            t.reset();
            // Without this an empty entry would stay behind in the map. With it, the next command
            // for this name starts from nothing and tries to open the table again. The reference t
            // is dead after the erase, so nothing may use it before the throw.
            g_tables.erase(name);
            throw;
        }
    }
    return *t;
}

// Carries out one engine command. Words that are missing read as empty strings through value(),
// and errors of the engine are not caught here but go up to main(), which makes a reply of them.
QString runEngine(const QStringList &w)
{
    const QString cmd = w.value(0);
    if (cmd == QLatin1String("db")) {
        // A folder, or a server database's "postgresql:" and connection string.
        const QString location = w.mid(1).join(QLatin1Char(' '));
        g_session = std::make_unique<db::Session>(std::make_unique<db::MemoryAliasConfig>());
        // Set before the database opens, so that its tables work with this lock manager from the
        // start.
        g_session->setLockManager(&db::RegistryLockManager::instance());
        g_db = std::make_unique<db::Database>(g_session.get(), QStringLiteral("Peer"));
        g_db->setPath(location);
        g_db->open();
        return QStringLiteral("ok");
    }
    if (!g_db)
        return QStringLiteral("error no database");
    if (cmd == QLatin1String("edit") || cmd == QLatin1String("delete")) {
        db::Table &t = table(w.value(1));
        // A key of digits is a number, any other a text ("BR").
        bool getal = false;
        const int nummer = w.value(2).toInt(&getal);
        if (!t.findKey({getal ? QVariant(nummer) : QVariant(w.value(2))}))
            return QStringLiteral("error not found");
        // An edit stays open after the reply: "set", "post" and "cancel" go on with the same table
        // object, which g_tables keeps between commands. A delete is finished at once.
        cmd == QLatin1String("edit") ? t.edit() : t.deleteRecord();
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("set")) { // set <table> <field> <text>
        // The rest of the line is the text. The line was split on spaces and empty parts were
        // skipped, so "a  b" with two spaces arrives as "a b".
        table(w.value(1)).fieldByName(w.value(2)).setAsString(w.mid(3).join(QLatin1Char(' ')));
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("post")) {
        table(w.value(1)).post();
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("cancel")) {
        table(w.value(1)).cancel();
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("insert")) { // insert <table> <key> <field> <text>
        db::Table &t = table(w.value(1));
        t.insert();
        t.field(0).setAsInteger(w.value(2).toInt());
        if (w.size() > 3)
            t.fieldByName(w.value(3)).setAsString(w.mid(4).join(QLatin1Char(' ')));
        try {
            t.post();
        } catch (...) {
            // Takes the table out of its insert, so that a refused post does not leave a half-made
            // record for the next command. The error itself still goes to main().
            t.cancel();
            throw;
        }
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("openx")) {
        table(w.value(1), true);
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("close")) {
        // Destroying the table object is what closes it. A name that is not open is no error and
        // also gives "ok".
        g_tables.erase(w.value(1));
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("cachefill")) { // cachefill <table> <from> <count>: inserts into the cache
        // Opened with cached updates, provided this is the first use of the table: the posts below
        // then wait in the cache for "apply" or "applycommit". From 10 with count 3 makes the keys
        // 10, 11 and 12.
        db::Table &t = table(w.value(1), false, true);
        const int from = w.value(2).toInt();
        for (int i = 0; i < w.value(3).toInt(); ++i) {
            t.insert();
            t.field(0).setAsInteger(from + i);
            t.post();
        }
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("cachelock")) { // cachelock <table> <key>: held until the cache is done with
        db::Table &t = table(w.value(1), false, true);
        if (!t.findKey({w.value(2).toInt()}))
            return QStringLiteral("error not found");
        t.lockCurrentRecord();
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("cachecancel")) {
        // Asks for no cached updates itself and relies on "cachefill" or "cachelock" having opened
        // the table that way.
        table(w.value(1)).cancelUpdates();
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("apply")) { // apply <table>: in a transaction left open
        // The reply comes while the transaction is still open, so another process can be tested
        // against it until "commit" follows.
        g_db->startTransaction();
        table(w.value(1)).applyUpdates();
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("applycommit")) {
        g_db->startTransaction();
        table(w.value(1)).applyUpdates();
        g_db->commit();
        // The cache is let go after the commit and not before: if the commit throws, the changes
        // are still in it.
        table(w.value(1)).commitUpdates();
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("commit")) {
        g_db->commit();
        return QStringLiteral("ok");
    }
    // batchappend <table> <from> <count> [hold]: appends in one transaction,
    // left open with "hold".
    if (cmd == QLatin1String("batchappend")) {
        db::Table &t = table(w.value(1));
        // The table was opened before the transaction starts, so a failure to open leaves no
        // transaction behind.
        g_db->startTransaction();
        const int from = w.value(2).toInt();
        for (int i = 0; i < w.value(3).toInt(); ++i) {
            t.append();
            t.field(0).setAsInteger(from + i);
            t.post();
        }
        if (w.value(4) != QLatin1String("hold"))
            g_db->commit();
        return QStringLiteral("ok");
    }
    // batchedit <table> <field> <text> [hold]: every record edited and
    // posted in one transaction.
    if (cmd == QLatin1String("batchedit")) {
        db::Table &t = table(w.value(1));
        g_db->startTransaction();
        for (t.first(); !t.eof(); t.next()) {
            t.edit();
            // The new text is a single word here, unlike in "set", because the word after it may
            // be "hold".
            t.fieldByName(w.value(2)).setAsString(w.value(3));
            t.post();
        }
        if (w.value(4) != QLatin1String("hold"))
            g_db->commit();
        return QStringLiteral("ok");
    }
    return QStringLiteral("error unknown command ") + cmd;
}

// Tries the commands in a fixed order. "user", "registry" and "lock" are handled with or without a
// registry; the others go to the engine as long as there is none. Once there is one, its own
// commands come first and what it does not know still reaches the engine, so "close" then always
// means the registry's.
QString run(const QStringList &w)
{
    const QString cmd = w.value(0);
    if (cmd == QLatin1String("user")) {
        db::setConfiguredUserName(w.mid(1).join(QLatin1Char(' ')));
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("registry")) {
        g_registry = db::LockRegistry::forFolder(w.value(1));
        return QStringLiteral("ok");
    }
    // Filled in by the registry when it refuses, to name the user who is in the way.
    db::LockHolder who;
    if (cmd == QLatin1String("lock")) {
        if (!g_registry)
            return QStringLiteral("error no registry");
        if (g_registry->lockRecord(w.value(1), w.value(2), g_holder, &who))
            return QStringLiteral("ok");
        return QStringLiteral("refused ") + oneLine(db::LockRegistry::recordLockedMessage(w.value(1), who.user));
    }
    if (!g_registry)
        return runEngine(w);
    if (cmd == QLatin1String("unlock")) {
        g_registry->unlockRecord(w.value(1), w.value(2), g_holder);
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("open")) {
        // Without the word "excl" the table is opened for shared use.
        if (g_registry->openTable(w.value(1), w.value(2) == QLatin1String("excl"), g_holder, &who))
            return QStringLiteral("ok");
        return QStringLiteral("refused ") + oneLine(db::LockRegistry::tableBusyMessage(w.value(1), who.user));
    }
    if (cmd == QLatin1String("close")) {
        g_registry->closeTable(w.value(1), g_holder);
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("shut")) {
        QList<db::LockHolder> others;
        if (g_registry->shutOthersOut(&others))
            return QStringLiteral("ok");
        // Names the first of the others; value(0) gives an empty holder when the list is empty.
        return QStringLiteral("refused ") + others.value(0).user;
    }
    if (cmd == QLatin1String("letin")) {
        g_registry->letOthersIn();
        return QStringLiteral("ok");
    }
    return runEngine(w);
}

} // namespace

int main()
{
    // Tells the test that commands can be sent. std::endl matters here and below: output to a pipe
    // is buffered, and without the flush the test would wait for a reply that is still in this
    // process.
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList w = QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A blank line gets no reply, so the sender must not wait for one.
        if (w.isEmpty())
            continue;
        if (w[0] == QLatin1String("quit")) {
            // This answer goes out before the tables and the registry are released below. A test
            // that needs the locks gone has to wait for the process to end.
            std::cout << "ok" << std::endl;
            break;
        }
        QString reply;
        try {
            reply = run(w);
        } catch (const db::DbError &e) {
            // A record lock or a table in use is an expected outcome and gives "refused", as the
            // registry commands do; the other kinds give "error". Either way the loop goes on and
            // the locks already held stay.
            reply = (e.kind() == db::ErrorKind::RecordLocked || e.kind() == db::ErrorKind::TableInUse
                         ? QStringLiteral("refused ")
                         : QStringLiteral("error ")) +
                    oneLine(e.message());
        } catch (const std::exception &e) {
            reply = QStringLiteral("error ") + oneLine(QString::fromUtf8(e.what()));
        }
        std::cout << reply.toStdString() << std::endl;
    }
    // Reached after "quit" and also when the input ends. Tables go before their database and the
    // database before its session, since each uses the next; a killed process skips all this.
    g_tables.clear();
    g_db.reset();
    g_session.reset();
    g_registry.reset();
    return 0;
}
