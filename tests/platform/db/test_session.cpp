/*
 * Exercises the session layer: alias names, finding and reopening databases, transactions, and
 * waiting for a writer in another process. Many of the tests build an Env from the fixtures, which
 * carries a session, a database and a location, create a small table in it and then compare what a
 * Table or Query reads back. The same tests run on SQLite or on a PostgreSQL server, and
 * onServer() picks the expectation where the two differ. The busy tests depend on order: the other
 * process must report that it holds its write before this one tries its own.
 */
#include "platform/db/fields.h"
#include "fixtures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <functional>

#include <gtest/gtest.h>

using namespace dbtest;
using db::FieldType;

namespace {

TEST(Aliases, KeptInTheIniFileAndMatchedWithoutCase)
{
    const QString file = testenv::freshDir("aliases") + "/aliases.ini";
    {
        // The inner block ends a's life before b is made on the same path, so b answers from what
        // was stored and not from a's memory.
        db::IniAliasConfig a(file);
        a.setPath("ZarnDatabase", "/data/Data/Default");
        a.setPath("ZarnBedrijven", "/data/Data");
        a.setPath("QelReken", "/qel");
        // The same alias in another case replaces the first entry: four calls leave three aliases,
        // and the path set last is the one read back.
        a.setPath("zarndatabase", "/data/Data/default");
    }
    db::IniAliasConfig b(file);
    EXPECT_EQ(b.path("ZARNDATABASE"), "/data/Data/default");
    EXPECT_EQ(b.aliases().size(), 3);
    EXPECT_TRUE(b.path("Lum").isEmpty());
    // A new object must miss the alias while b is still alive, so the removal may not wait for b's
    // destructor.
    b.remove("QelReken");
    EXPECT_FALSE(db::IniAliasConfig(file).contains("qelreken"));
    EXPECT_TRUE(db::IniAliasConfig::defaultFile().endsWith("/facturering/aliases.ini"));
    EXPECT_TRUE(db::IniAliasConfig::defaultFile().startsWith(testenv::home()));
}

TEST(Databases, AServerLocationIsTheServerPrefixInAnyCaseAndNothingElse)
{
    const struct {
        const char *location;
        bool server;
    } cases[] = {
        {"postgresql:service=facturering", true},
        {"PostgreSQL:host=kantoor dbname=facturering", true},
        {"POSTGRESQL:", true},
        {"/data/1", false},
        {"", false},
        {"p", false},
        {"postgres:service=facturering", false},
        {"pad/postgresql:service=x", false},
        {" postgresql:service=x", false},
        {"C:/data/postgresql:x", false},
    };
    // The prefix counts with its colon and only at the very start: "POSTGRESQL:" alone is enough,
    // while "postgres:", a leading space or a folder in front makes the location a plain path.
    for (const auto &c : cases)
        EXPECT_EQ(db::isServerLocation(QString::fromUtf8(c.location)), c.server) << c.location;
}

TEST(Databases, ATableThatOutlivesItsDatabaseIsClosedAndForgetsIt)
{
    Env env("outlives");
    env.database->createTable(customers());
    // One table is left open and one is closed before the database goes, because both keep a
    // pointer to it and both must lose it.
    db::Table open(env.database.get(), "debavl"), closed(env.database.get(), "debavl");
    open.open();
    addCustomer(open, 1, "A", "B", "Bakkerij");
    closed.open();
    closed.close();

    // Destroys the database under the two tables. A pointer left behind in either would dangle, so
    // database() has to give null afterwards.
    env.database.reset();
    for (db::Table *t : {&open, &closed}) {
        EXPECT_FALSE(t->active());
        EXPECT_EQ(t->database(), nullptr);
    }
    // Opened again, the table finds its database by name in the session.
    open.open();
    EXPECT_EQ(open.fieldByName("DebiteurNaam").asString(), "Bakkerij");
    open.close();
}

TEST(Databases, ReconnectWithANewPath)
{
    Env env("reconnect");
    // A second, empty location. Creating the same table in both makes it visible which of the two
    // a connection reads.
    const QString company = dbtest::freshLocation(testenv::freshDir("company3"), "company3");
    db::Database &zarn = *env.database;
    EXPECT_EQ(zarn.directory(), env.location);
    zarn.createTable(customers());
    db::Table t(&zarn, "debavl");
    t.open();
    addCustomer(t, 1, "A", "B", "In de template");

    zarn.close();
    EXPECT_FALSE(t.active()); // closing the database closes its datasets
    // PATH in the parameters goes before the path of the alias. It is set while the database is
    // closed, so the open that follows already uses it.
    zarn.setParams({"PATH=" + company});
    zarn.open();
    EXPECT_EQ(zarn.directory(), company);
    // The table made at the first location is missing here, which proves that the database was
    // opened somewhere else and not merely given another name.
    EXPECT_FALSE(zarn.tableExists("debavl.DB"));
    zarn.createTable(customers());
    t.open();
    EXPECT_TRUE(t.isEmpty());
    // On a server the location is no folder with a database file in it, so the file is looked for
    // on SQLite only.
    if (!dbtest::onServer())
        EXPECT_TRUE(QFile::exists(company + "/" + db::Database::databaseFileName()));

    // Called on a connected database, without a close by the caller. The customer added at the
    // start is back, so the work at the second location left the first one alone.
    zarn.reconnect(env.location);
    t.open();
    EXPECT_EQ(t.fieldByName("DebiteurNaam").asString(), "In de template");
    // While connected, the folder is the one opened: a new path counts from
    // the next open.
    zarn.setParams({"PATH=" + company});
    EXPECT_EQ(zarn.directory(), env.location);
    zarn.close();
    EXPECT_EQ(zarn.directory(), company);
    zarn.setParams({});
    EXPECT_EQ(zarn.directory(), env.location); // the alias's own path
}

TEST(Databases, NamesResolveThroughTheSession)
{
    Env env("resolve");
    const QString qel = testenv::freshDir("qelreken");
    // The alias is added when the session already exists; the lookup below must find it without a
    // new session.
    env.session->aliases().setPath("QelReken", qel);
    EXPECT_EQ(env.session->findDatabase("ZARNDATABASE"), env.database.get());
    db::Database *q = env.session->openDatabase("qelreken");
    EXPECT_EQ(q->directory(), qel);
    // The same pointer comes back for another spelling: a session keeps one database object per
    // name, whatever its case.
    EXPECT_EQ(env.session->openDatabase("QelReken"), q);
    try {
        env.session->openDatabase("Lum");
        FAIL();
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::DatabaseNotFound);
    }
    // The folder in this path was not made beforehand. Opening must throw and leave the database
    // disconnected instead of half open.
    db::Database missing(env.session.get(), "Weg");
    missing.setPath(env.folder + "/bestaat-niet");
    EXPECT_THROW(missing.open(), db::DbError);
    EXPECT_FALSE(missing.connected());
}

// A table's fill factor is the server's storage alone: its own, or the
// program's for a definition without one, kept and read back there; SQLite
// makes the same table as without it.
TEST(Databases, AFillFactorIsTheServersAndSqliteMakesTheTableAsWithout)
{
    // The program's fill factors are global state. A destructor clears them, so they are also gone
    // when an ASSERT leaves the test early, and later tests create their tables without them.
    struct ProgramsBack {
        ~ProgramsBack() { db::setProgramFillFactors({}); }
    } back;
    const struct {
        int own, programs, made;
    } cases[] = {
        {50, 0, 50},  // the definition's
        {0, 60, 60},  // none in the definition: the program's
        {40, 60, 40}, // the definition's before the program's
        {0, 0, 0},    // the server's own
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "own " << c.own << ", program's " << c.programs);
        Env env("fillfactor");
        // The factor is entered as Debavl.DB and the table is looked up below as debavl, so the
        // row {0, 60, 60} passes on a server only if case and suffix play no part in the match.
        db::setProgramFillFactors({{QStringLiteral("Debavl.DB"), c.programs}});
        db::TableDef def = customers();
        def.fillFactor = c.own;
        env.database->createTable(def);
        // A second table from the same definition, under a name for which the program has no
        // factor. It is the yardstick for the SQLite branch.
        db::TableDef plain = customers();
        plain.name = QStringLiteral("zonder");
        env.database->createTable(plain);
        db::Database &d = *env.database;
        if (onServer()) {
            auto st = d.connection().prepare(QStringLiteral(
                "SELECT coalesce(array_to_string(c.reloptions, ','), '') FROM pg_class c JOIN pg_namespace n ON "
                "n.oid = c.relnamespace WHERE n.nspname = current_schema() AND c.relname = ?"));
            st->bind(1, QStringLiteral("debavl"));
            ASSERT_TRUE(st->step());
            // For made = 0 the expected value is a null QString, which Qt counts as equal to the
            // empty text that coalesce gives for a table without options.
            EXPECT_EQ(st->columnText(0), c.made ? QStringLiteral("fillfactor=%1").arg(c.made) : QString());
            EXPECT_EQ(d.tableDef(QStringLiteral("debavl")).fillFactor, c.made);
        } else {
            auto st = d.connection().prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"));
            st->bind(1, QStringLiteral("debavl"));
            ASSERT_TRUE(st->step());
            const QString made = st->columnText(0);
            // SQLite takes no new bindings on a statement that still stands on a row, so it is
            // reset before the second name is bound.
            st->reset();
            st->bind(1, QStringLiteral("zonder"));
            ASSERT_TRUE(st->step());
            // The two CREATE statements differ in the table name at least, so zonder is turned
            // into debavl first. Whatever difference remains would come from the fill factor.
            EXPECT_EQ(made, st->columnText(0).replace(QStringLiteral("zonder"), QStringLiteral("debavl")));
            EXPECT_EQ(d.tableDef(QStringLiteral("debavl")).fillFactor, 0);
        }
        // The table works as any other.
        db::Table t(&d, QStringLiteral("debavl"));
        t.open();
        addCustomer(t, 1, "BAK", "AMS", "Bakker");
        EXPECT_EQ(t.recordCount(), 1);
    }
}

TEST(Transactions, RollbackUndoesAndCommitKeeps)
{
    Env env("tx");
    env.database->createTable(customers());
    db::Table t(env.database.get(), "debavl");
    t.open();
    env.database->startTransaction();
    EXPECT_TRUE(env.database->inTransaction());
    addCustomer(t, 1, "A", "A", "Weg");
    env.database->rollback();
    // Rereads the rows, so that the check is about what the database holds after the rollback and
    // not about what the table took along when it posted.
    t.refresh();
    EXPECT_TRUE(t.isEmpty());
    env.database->startTransaction();
    addCustomer(t, 2, "B", "B", "Blijft");
    env.database->commit();
    t.refresh();
    EXPECT_EQ(t.recordCount(), 1);
}

// Those who watch for writes hear of a transaction as it begins and of each
// write outside one as it begins; the posts inside a transaction come under
// its notice. A query read half-way inside the transaction still sees the
// rows as they were before a post there.
TEST(Transactions, AWriteIsAnnouncedAsItsTransactionBeginsOrAsItBeginsOutsideOne)
{
    Env env("announced");
    env.database->createTable(customers());
    db::Table t(env.database.get(), "debavl");
    t.open();
    // These posts come before the counter is connected, so the notices below start from zero.
    for (int nr = 1; nr <= 3; ++nr)
        addCustomer(t, nr, "A", "A", QStringLiteral("Klant %1").arg(nr));
    int notices = 0;
    QObject::connect(env.database.get(), &db::Database::aboutToWrite, [&] { ++notices; });
    // One whole write: find by primary key, edit, post. Outside a transaction it should give
    // exactly one notice, inside one none of its own.
    const auto rename = [&](int nr, const QString &naam) {
        ASSERT_TRUE(t.findKey({nr}));
        t.edit();
        t.fieldByName("DebiteurNaam").setAsString(naam);
        t.post();
    };
    rename(1, "Een");
    EXPECT_EQ(notices, 1);
    rename(2, "Twee");
    EXPECT_EQ(notices, 2);

    env.database->startTransaction();
    EXPECT_EQ(notices, 3);
    // Opened inside the transaction but before its renames, so it should go on showing Een, Twee
    // and Klant 3 while the table already holds the new names.
    db::Query q(env.database.get(), "SELECT DebiteurNummer, DebiteurNaam FROM debavl ORDER BY DebiteurNummer");
    q.open();
    EXPECT_EQ(q.fieldByName("DebiteurNaam").asString(), QStringLiteral("Een"));
    for (int nr = 1; nr <= 3; ++nr)
        rename(nr, QStringLiteral("Nieuw %1").arg(nr));
    EXPECT_EQ(notices, 3);
    // The loop goes on from the row the query stands on, without a first(). Row 1 was looked at
    // before the renames; rows 2 and 3 are reached only after them.
    QStringList seen;
    for (; !q.eof(); q.next())
        seen << q.fieldByName("DebiteurNaam").asString();
    EXPECT_EQ(seen, QStringList({"Een", "Twee", "Klant 3"}));
    env.database->commit();
    EXPECT_EQ(notices, 3);
    EXPECT_EQ(column(t, "DebiteurNaam"), QStringList({"Nieuw 1", "Nieuw 2", "Nieuw 3"}));
    // With the transaction over, a post is announced by itself again. The count runs 1, 2 for the
    // single posts, 3 for the begin, and 4 here.
    rename(3, "Drie");
    EXPECT_EQ(notices, 4);
}

// A statement refused inside a transaction (a duplicate key, a blank
// required field) fails alone: what the transaction wrote before and writes
// after it is committed, on SQLite and on the server alike.
TEST(Transactions, AStatementRefusedInsideATransactionLeavesTheTransactionWhole)
{
    const auto add = [](db::Table &t, int nr, const QString &code) {
        t.append();
        t.fieldByName("Nr").setAsInteger(nr);
        t.fieldByName("Code").setAsString(code);
        t.post();
    };
    struct Case {
        const char *what;
        // Does the forbidden write and lets the error out, so the loop can compare its kind. It
        // gets both the database and the table because some cases go through SQL and one through a
        // record.
        std::function<void(db::Database &, db::Table &)> refused;
        db::ErrorKind kind;
    };
    const Case cases[] = {
        {"a record posted with a key in use",
         [&](db::Database &, db::Table &t) {
             try {
                 add(t, 1, "D");
             } catch (...) {
                 // A refused post leaves the table in its insert. The record must be dropped
                 // before add() can append the next one, and the error is thrown on so the loop
                 // still sees it.
                 t.cancel();
                 throw;
             }
         },
         db::ErrorKind::KeyViolation},
        {"an INSERT with a key in use",
         [](db::Database &d, db::Table &) { d.execSql("INSERT INTO regel (Nr, Code) VALUES (1, 'x')"); },
         db::ErrorKind::KeyViolation},
        {"an UPDATE onto a key in use",
         [](db::Database &d, db::Table &) { d.execSql("UPDATE regel SET Nr = 1 WHERE Nr = 2"); },
         db::ErrorKind::KeyViolation},
        {"an INSERT without a required field",
         [](db::Database &d, db::Table &) { d.execSql("INSERT INTO regel (Nr) VALUES (9)"); },
         db::ErrorKind::RequiredField},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Env env("statementrollback");
        db::TableDef d;
        d.name = "regel";
        // Both fields are required, so an INSERT of Nr 9 without Code breaks that rule and no key
        // rule.
        d.fields = {db::fields::field("Nr", FieldType::Integer, 0, true), db::fields::field("Code", FieldType::String, 4, true)};
        d.primaryKey = {"Nr"};
        env.database->createTable(d);
        db::Table t(env.database.get(), "regel");
        t.open();
        env.database->startTransaction();
        add(t, 1, "A");
        add(t, 2, "B");
        EXPECT_EQ(errorOf([&] { c.refused(*env.database, t); }).kind(), c.kind);
        EXPECT_TRUE(env.database->inTransaction());
        // Writes after the refusal go on in the same transaction. Had the error undone or blocked
        // it, rows 1 and 2 or these two changes would be missing; expected are A, BB and C.
        add(t, 3, "C");
        env.database->execSql("UPDATE regel SET Code = 'BB' WHERE Nr = 2");
        env.database->commit();
        t.refresh();
        EXPECT_EQ(column(t, "Nr"), QStringList({"1", "2", "3"}));
        EXPECT_EQ(column(t, "Code"), QStringList({"A", "BB", "C"}));
    }
}

// A second process that writes to the same location, needed because the lock must be held by a
// connection outside this program. The arguments are the location, the Id to write and how many
// milliseconds to hold. Call holding() before relying on the lock: starting the process does not
// mean that it has begun to write.
struct Writer
{
    QProcess proc;
    explicit Writer(const QString &folder, int id, int holdMs)
    {
        proc.setProgram(testenv::binaryDir() + "/tests/platform/db/db_writer");
        proc.setArguments({folder, QString::number(id), QString::number(holdMs)});
        proc.start();
    }
    bool holding()
    {
        if (!proc.waitForStarted(10000))
            return false;
        // Output can arrive in pieces, so it waits until a complete line is there. Ten seconds
        // without new output count as failure.
        while (!proc.canReadLine())
            if (!proc.waitForReadyRead(10000))
                return false;
        return proc.readLine().trimmed() == "holding";
    }
    ~Writer()
    {
        // QProcess kills a program that still runs when it is destroyed, so the writer first gets
        // time to finish. The wait also gives false for a process that has already ended; kill()
        // then has nothing to do.
        if (!proc.waitForFinished(20000))
            proc.kill();
    }
};

// The smallest table with a key, shared by the tests with a second process: one required integer
// as primary key.
db::TableDef simple()
{
    db::TableDef d;
    d.name = "t";
    d.fields = {db::fields::field("Id", FieldType::Integer, 0, true)};
    d.primaryKey = {"Id"};
    return d;
}

TEST(Transactions, ASecondWriterWaitsForTheFirst)
{
    Env env("busy");
    env.database->createTable(simple());
    db::Table t(env.database.get(), "t");
    t.open();
    // Id 1 is the other process's row and 2 is this test's, so the two writes clash over the lock
    // and not over the key.
    Writer other(env.location, 1, 700);
    ASSERT_TRUE(other.holding());
    QElapsedTimer clock;
    clock.start();
    t.append();
    t.fieldByName("Id").setAsInteger(2);
    t.post(); // waits for the other process instead of failing
    // The clock starts after the report of holding, when part of the 700 ms may have passed. The
    // bound of 300 leaves room for that and still rules out a post that did not wait.
    EXPECT_GE(clock.elapsed(), 300);
    t.refresh();
    EXPECT_EQ(column(t, "Id").join(','), "1,2");
    EXPECT_TRUE(other.proc.waitForFinished(10000));
    EXPECT_EQ(other.proc.exitCode(), 0);
}

// The database opened again with a busy time of 200 ms, table t made and
// open on it.
void openBusyAfter200ms(Env &env, db::Table &t)
{
    // Set before the close and open below, so that the connection in use was opened with the new
    // time already in force.
    env.session->setBusyTimeoutMs(200);
    env.database->close();
    env.database->open();
    env.database->createTable(simple());
    // The callers construct t before its table exists. Only after createTable can it be opened.
    t.open();
}

TEST(Transactions, ABusyDatabaseFailsAfterTheTimeoutAndLosesNothing)
{
    Env env("timeout");
    db::Table t(env.database.get(), "t");
    openBusyAfter200ms(env, t);
    // The hold of 1500 ms is far longer than the 200 ms timeout, so the post below gives up while
    // the other process is still writing.
    Writer other(env.location, 1, 1500);
    ASSERT_TRUE(other.holding());
    t.append();
    t.fieldByName("Id").setAsInteger(2);
    try {
        t.post();
        FAIL();
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::Busy);
    }
    EXPECT_EQ(t.state(), db::DatasetState::Insert); // the input is still there
    // The lock has to be gone before the second post. That post sends the record as it was typed
    // in; nothing is appended or filled in again.
    EXPECT_TRUE(other.proc.waitForFinished(10000));
    t.post();
    t.refresh();
    EXPECT_EQ(column(t, "Id").join(','), "1,2");
}

// A transaction begun while another process writes fails busy after the
// timeout: at its begin, or, begun with its first statement on a server,
// at that statement (the input is still there; on SQLite the begin itself
// fails all the same). Either way the caller rolls back, nothing is
// written, and the next try stores.
TEST(Transactions, ATransactionWhileAnotherWritesFailsBusyAndLosesNothing)
{
    // One way to begin, with the step at which it should fail on a server. On SQLite the expected
    // step is the begin in both rows.
    struct Case {
        const char *name;
        db::Database::Begin begin;
        const char *failsAtOnServer;
    };
    const Case cases[] = {
        {"begun at once", db::Database::BeginNow, "begin"},
        {"begun with the first statement", db::Database::BeginWithFirstStatement, "post"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Env env("busytxn");
        db::Table t(env.database.get(), "t");
        openBusyAfter200ms(env, t);
        Writer other(env.location, 1, 1500);
        ASSERT_TRUE(other.holding());
        QString failedAt;
        const auto save = [&] {
            // failedAt is set before each step, so after an exception it names the step that
            // threw.
            failedAt = QStringLiteral("begin");
            env.database->startTransaction(db::Database::WritesOneByOne, c.begin);
            try {
                failedAt = QStringLiteral("post");
                t.append();
                t.fieldByName("Id").setAsInteger(2);
                t.post();
                failedAt = QStringLiteral("commit");
                env.database->commit();
            } catch (...) {
                // The error may come from a post or a commit, so it is checked whether a
                // transaction is still running before it is rolled back. A begin that fails lies
                // outside the try and has nothing to undo.
                if (env.database->inTransaction())
                    env.database->rollback();
                throw;
            }
        };
        const db::DbError e = dbtest::errorOf(save);
        EXPECT_EQ(e.kind(), db::ErrorKind::Busy);
        EXPECT_EQ(failedAt, QLatin1String(dbtest::onServer() ? c.failsAtOnServer : "begin"));
        EXPECT_FALSE(env.database->inTransaction());
        // Only when the begin succeeded was a record appended. It is cancelled here because the
        // next save() appends its own.
        if (failedAt == QLatin1String("post")) {
            EXPECT_EQ(t.state(), db::DatasetState::Insert); // the input is still there
            t.cancel();
        }
        EXPECT_TRUE(other.proc.waitForFinished(10000));
        // Called bare this time: an exception would fail the test. The lock is free, so begin,
        // post and commit all have to succeed.
        save();
        t.refresh();
        EXPECT_EQ(column(t, "Id").join(','), "1,2");
    }
}

} // namespace
