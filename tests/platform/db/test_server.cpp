// The PostgreSQL backend's own promises: chosen by an alias that begins with
// "postgresql:", refusing a password in the alias, and the errors a user
// meets, each a Dutch message naming the alias and the server; after a lost
// connection a transaction is whole or absent. Runs on the test server only
// (the "_pg" copy); the engine's other tests run on both backends.

#include "fixtures.h"
#include "platform/db/appender.h"
#include "platform/db/dialectops.h"
#include "platform/db/readwatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QFile>
#include <QSet>
#include <QRegularExpression>

using namespace db;

namespace {

class Server : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!dbtest::onServer())
            GTEST_SKIP() << "PostgreSQL only (the test_server_pg copy)";
    }
    // The server as the messages name it: the host of the test server's
    // connection string (its socket folder).
    static QString host()
    {
        return QRegularExpression(QStringLiteral("host=(\\S+)")).match(dbtest::serverConnection()).captured(1);
    }
    static QString server() { return dbtest::serverLocation(); }
    // The error of opening alias "Kantoor" with the value given.
    static DbError openError(const QString &value)
    {
        dbtest::AliasDatabase d(QStringLiteral("Kantoor"), value);
        return dbtest::errorOf([&] { d.database.open(); });
    }
};

// A table's definition, as the catalog tells it, is read once while the
// table stays as it is (a look-up of its signature at each open instead of
// three), and anew once another PC changed it and committed: a conversion
// that made it anew, or a change by hand of a column or an index.
TEST_F(Server, ATablesDefinitionIsReadOnceWhileItStaysAndAnewOnceAnotherPcChangedIt)
{
    const struct {
        const char *naam;
        std::function<void(Database &)> wijzig;
        std::function<void(backend::Connection &)> ziet;
    } gevallen[] = {
        {"a conversion made the table anew with a field more",
         [](Database &ander) {
             TableDef d = dbtest::customers();
             d.fields.append(fields::text("Telefoon", 15));
             ander.dropTable(d.name);
             ander.createTable(d);
         },
         [](backend::Connection &c) {
             const TableDef d = c.readTableDef(QStringLiteral("debavl"));
             ASSERT_EQ(d.fields.size(), 5);
             EXPECT_EQ(d.fields.last().name, QStringLiteral("Telefoon"));
         }},
        {"a field made required by hand",
         [](Database &ander) { ander.connection().exec(QStringLiteral("ALTER TABLE debavl ALTER COLUMN debiteurnaam SET NOT NULL")); },
         [](backend::Connection &c) {
             const TableDef d = c.readTableDef(QStringLiteral("debavl"));
             ASSERT_TRUE(d.field(QStringLiteral("DebiteurNaam")));
             EXPECT_TRUE(d.field(QStringLiteral("DebiteurNaam"))->required);
         }},
        {"a unique index added by hand",
         [](Database &ander) { ander.connection().exec(QStringLiteral("CREATE UNIQUE INDEX debavl_naam ON debavl (debiteurnaam)")); },
         [](backend::Connection &c) { EXPECT_TRUE(c.mayHaveOtherUniqueIndexes(QStringLiteral("debavl"))); }},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        dbtest::Env env(QStringLiteral("definitie"));
        env.database->createTable(dbtest::customers());
        dbtest::AliasDatabase anderePc(QStringLiteral("AnderePc"), env.location);
        Database &ander = anderePc.database;
        ander.open();
        backend::Connection &c = env.database->connection();
        EXPECT_EQ(c.readTableDef(QStringLiteral("debavl")).fields.size(), 4);
        EXPECT_FALSE(c.mayHaveOtherUniqueIndexes(QStringLiteral("debavl")));
        // Unchanged: one look-up each.
        for (int i = 0; i < 2; ++i) {
            const quint64 voor = backend::serverStatementsRun(c);
            EXPECT_EQ(c.readTableDef(QStringLiteral("debavl")).fields.size(), 4);
            EXPECT_FALSE(c.mayHaveOtherUniqueIndexes(QStringLiteral("debavl")));
            EXPECT_EQ(backend::serverStatementsRun(c) - voor, 2u);
        }
        // In a write transaction, whose lock keeps every table change of the
        // program out, one look-up for all that follows in it.
        for (int i = 0; i < 2; ++i) {
            env.database->startTransaction();
            const quint64 voor = backend::serverStatementsRun(c);
            EXPECT_EQ(c.readTableDef(QStringLiteral("debavl")).fields.size(), 4);
            EXPECT_EQ(c.readTableDef(QStringLiteral("debavl")).fields.size(), 4);
            EXPECT_FALSE(c.mayHaveOtherUniqueIndexes(QStringLiteral("debavl")));
            EXPECT_EQ(backend::serverStatementsRun(c) - voor, 1u);
            env.database->rollback();
        }
        g.wijzig(ander);
        g.ziet(c);
        // And kept again as it is now.
        const TableDef nu = c.readTableDef(QStringLiteral("debavl"));
        const quint64 voor = backend::serverStatementsRun(c);
        EXPECT_EQ(c.readTableDef(QStringLiteral("debavl")).fields.size(), nu.fields.size());
        EXPECT_EQ(backend::serverStatementsRun(c) - voor, 1u);
        g.ziet(c);
    }
}

// A read sent ahead outside a transaction: the connection is in none while
// it is on its way, a write transaction begun then is whole (its rollback
// leaves nothing), and the read tells what was committed when it was sent.
TEST_F(Server, AReadSentAheadOutsideATransactionLeavesTheNextTransactionWhole)
{
    dbtest::Env env(QStringLiteral("vooruit"));
    Database &d = *env.database;
    d.createTable(dbtest::customers());
    d.execSql(QStringLiteral("INSERT INTO debavl (DebiteurNummer, DebiteurNaam) VALUES (1, 'Jansen')"));
    backend::Connection &c = d.connection();
    auto lees = c.prepare(QStringLiteral("SELECT DebiteurNaam FROM debavl WHERE DebiteurNummer = ?"));
    lees->bind(1, 1);
    lees->sendAhead();
    EXPECT_FALSE(d.inTransaction());
    d.startTransaction();
    d.execSql(QStringLiteral("UPDATE debavl SET DebiteurNaam = 'Pietersen' WHERE DebiteurNummer = 1"));
    ASSERT_TRUE(lees->step());
    EXPECT_EQ(lees->columnText(0), QStringLiteral("Jansen"));
    lees->reset();
    d.rollback();
    EXPECT_FALSE(d.inTransaction());
    dbtest::AliasDatabase anderePc(QStringLiteral("AnderePc"), env.location);
    anderePc.database.open();
    db::Query q(&anderePc.database, QStringLiteral("SELECT DebiteurNaam FROM debavl WHERE DebiteurNummer = 1"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("DebiteurNaam")).asString(), QStringLiteral("Jansen"));
}

TEST_F(Server, AnAliasOnTheServerOpensAndAFolderStaysSqlite)
{
    dbtest::Env env(QStringLiteral("server-alias"));
    EXPECT_TRUE(env.database->connected());
    EXPECT_TRUE(env.database->isServer());
    env.database->createTable(dbtest::customers());
    EXPECT_TRUE(env.database->tableExists(QStringLiteral("Debavl.DB")));
    EXPECT_FALSE(QFile::exists(env.folder + QLatin1Char('/') + Database::databaseFileName()));

    dbtest::AliasDatabase folder(QStringLiteral("Map"), env.folder);
    Database &map = folder.database;
    map.open();
    EXPECT_FALSE(map.isServer());
    EXPECT_FALSE(map.tableExists(QStringLiteral("debavl")));
    EXPECT_TRUE(QFile::exists(env.folder + QLatin1Char('/') + Database::databaseFileName()));
}

TEST_F(Server, OpeningFailsWithADutchMessageNamingTheAliasAndTheServer)
{
    const struct {
        QString value;
        ErrorKind kind;
        QString message;
    } cases[] = {
        {server() + QStringLiteral(" password=geheim"), ErrorKind::General,
         QStringLiteral("De verbindingsgegevens van database Kantoor bevatten een wachtwoord. Een wachtwoord hoort in "
                        "~/.pgpass of in het servicebestand, niet in de alias.")},
        {QStringLiteral("postgresql:host=/bestaat/niet dbname=postgres"), ErrorKind::ServerUnreachable,
         QStringLiteral("Database Kantoor: de server /bestaat/niet is niet bereikbaar.")},
        {server() + QStringLiteral(" dbname=bestaatniet"), ErrorKind::DatabaseNotFound,
         QStringLiteral("Database Kantoor: de database bestaatniet bestaat niet op de server %1.").arg(host())},
        {server() + QStringLiteral(" user=onbekend"), ErrorKind::AuthenticationFailed,
         QStringLiteral("Database Kantoor: de server %1 weigert de aanmelding. Controleer de gebruiker en het wachtwoord "
                        "in ~/.pgpass of in het servicebestand.")
             .arg(host())},
        {server() + QStringLiteral(" options='-csearch_path=bestaatniet'"), ErrorKind::DatabaseNotFound,
         QStringLiteral("Database Kantoor: het schema bestaatniet bestaat niet op de server %1.").arg(host())},
        {QStringLiteral("postgresql:host='/tmp"), ErrorKind::DatabaseNotFound, QString()},
    };
    for (const auto &c : cases) {
        const DbError e = openError(c.value);
        EXPECT_EQ(e.kind(), c.kind) << c.value.toStdString() << ": " << e.message().toStdString();
        if (!c.message.isEmpty())
            EXPECT_EQ(e.message(), c.message) << c.value.toStdString();
        else
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("De verbindingsgegevens van database Kantoor zijn onleesbaar")))
                << e.message().toStdString();
    }
}

TEST_F(Server, ADatabaseInAnotherCollationIsRefused)
{
    // Order and case folding would differ from the embedded database's.
    const QString name = QStringLiteral("fact_collatie_%1").arg(QCoreApplication::applicationPid());
    dbtest::AliasDatabase beheer;
    Database &admin = beheer.database;
    admin.open();
    admin.connection().exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    admin.connection().exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'").arg(name));
    const DbError e = openError(server() + QStringLiteral(" dbname=") + name);
    admin.connection().exec(QStringLiteral("DROP DATABASE %1").arg(name));
    EXPECT_EQ(e.kind(), ErrorKind::General);
    EXPECT_EQ(e.message(), QStringLiteral("Database Kantoor op de server %1 heeft collatie C.UTF-8 en ctype C.UTF-8; het "
                                          "programma vraagt een database in collatie en ctype \"C\".")
                               .arg(host()));
}

TEST_F(Server, ALostConnectionSaysSoAndLeavesTheTransactionAbsent)
{
    dbtest::Env env(QStringLiteral("server-lost"));
    Database &d = *env.database;
    d.createTable(dbtest::customers());
    Table t(&d, QStringLiteral("debavl"));
    t.open();
    dbtest::addCustomer(t, 1, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Bakkerij"));

    Query pid(&d, QStringLiteral("SELECT pg_backend_pid() AS pid"));
    pid.open();
    const qint64 ours = pid.fieldByName(QStringLiteral("pid")).asInteger();
    pid.close();

    d.startTransaction();
    dbtest::addCustomer(t, 2, QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("Bloemist"));
    // The server ends the connection, as when the network goes.
    dbtest::AliasDatabase beheer;
    beheer.database.open();
    beheer.database.connection().exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(ours));

    const DbError e = dbtest::errorOf([&] { dbtest::addCustomer(t, 3, "E", "F", "Groente"); });
    EXPECT_EQ(e.kind(), ErrorKind::ConnectionLost);
    EXPECT_EQ(e.message(), QStringLiteral("Database ZarnDatabase: de verbinding met de server %1 is verbroken.").arg(host()));
    EXPECT_FALSE(d.connected());

    // Opened again: the transaction's rows are absent, the committed one stays.
    d.close();
    d.open();
    Table again(&d, QStringLiteral("debavl"));
    again.open();
    EXPECT_EQ(dbtest::column(again, QStringLiteral("DebiteurNaam")), QStringList{QStringLiteral("Bakkerij")});
}

TEST_F(Server, AQueryReadForAFewFieldsInsideATransactionLeavesTheTransactionWhole)
{
    // Past its first rows a query read for some of its fields would narrow
    // itself after comparing SQLite's query plans; on the server that
    // question is an error, which would end the transaction.
    dbtest::Env env(QStringLiteral("server-narrow"));
    Database &d = *env.database;
    d.createTable(dbtest::customers());
    Table t(&d, QStringLiteral("debavl"));
    t.open();
    d.startTransaction();
    for (int i = 1; i <= 100; ++i)
        dbtest::addCustomer(t, i, QStringLiteral("Z%1").arg(i), QStringLiteral("Y"), QStringLiteral("Klant %1").arg(i));
    Query q(&d, QStringLiteral("SELECT * FROM debavl ORDER BY DebiteurNummer"));
    q.open();
    int n = 0;
    while (!q.eof()) {
        n += q.fieldByName(QStringLiteral("DebiteurNummer")).asInteger() > 0;
        q.next();
    }
    EXPECT_EQ(n, 100);
    dbtest::addCustomer(t, 101, QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Na de query"));
    d.commit();
    EXPECT_EQ(t.recordCount(), 101);
}

TEST_F(Server, ASeekOnAKeyIsServedByTheKeysIndex)
{
    // The engine's equality of a seek, a range or a master link, blank equal
    // to blank: IS NOT DISTINCT FROM would make every find-key a scan.
    dbtest::Env env(QStringLiteral("server-seek"));
    Database &d = *env.database;
    d.createTable(dbtest::customers());
    backend::Connection &c = d.connection();
    const QString where =
        c.dialect().compare(c.quoteIdentifier(QStringLiteral("DebiteurNummer")), backend::kEqualTerm, QStringLiteral("?"), false);
    for (const QVariant &key : {QVariant(qint64(7)), QVariant()}) {
        auto st = c.prepare(QStringLiteral("EXPLAIN SELECT * FROM debavl WHERE %1").arg(where));
        st->bind(1, key);
        QString plan;
        while (st->step())
            plan += st->columnText(0) + QLatin1Char('\n');
        EXPECT_TRUE(plan.contains(QStringLiteral("Index"))) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("Seq Scan"))) << plan.toStdString();
    }
    // And it finds a blank key as SQLite's IS does.
    TableDef open;
    open.name = QStringLiteral("vrij");
    open.fields = {fields::field(QStringLiteral("DebiteurNummer"), FieldType::Integer),
                   fields::field(QStringLiteral("DebiteurNaam"), FieldType::String, 30)};
    open.primaryKey = {QStringLiteral("DebiteurNummer")};
    d.createTable(open);
    d.execSql(QStringLiteral("INSERT INTO vrij (DebiteurNummer, DebiteurNaam) VALUES (1, 'Een'), (NULL, 'Zonder nummer')"));
    auto st = c.prepare(QStringLiteral("SELECT DebiteurNaam FROM vrij WHERE %1").arg(where));
    st->bind(1, QVariant());
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->columnText(0), QStringLiteral("Zonder nummer"));
    EXPECT_FALSE(st->step());
}

TEST_F(Server, AWalkInAnIndexsOrderIsServedByTheIndexBothWays)
{
    // The row id ends every walk's order and every index the engine makes;
    // written with NULLS FIRST it was an order no index gives, and a search
    // keystroke or a walk sorted what it read.
    dbtest::Env env(QStringLiteral("server-walkorder"));
    Database &d = *env.database;
    d.createTable(dbtest::customers());
    backend::Connection &c = d.connection();
    const backend::Dialect &dl = c.dialect();
    const QString z1 = c.quoteIdentifier(QStringLiteral("Zoekveld1")), z2 = c.quoteIdentifier(QStringLiteral("Zoekveld2"));
    c.exec(QStringLiteral("SET enable_sort = off"));
    c.exec(QStringLiteral("SET enable_seqscan = off"));
    for (const bool desc : {false, true}) {
        const QString engine = QStringLiteral("SELECT * FROM debavl ORDER BY %1, %2, %3")
                                   .arg(dl.orderTerm(z1, true, desc), dl.orderTerm(z2, true, desc), dl.orderTerm(c.rowIdColumn(), false, desc));
        const QString program = QStringLiteral("SELECT * FROM debavl ORDER BY Zoekveld1 COLLATE NOCASE%1, Zoekveld2 COLLATE NOCASE%1, rowid%1")
                                    .arg(desc ? QStringLiteral(" DESC") : QString());
        for (const QString &sql : {engine, program}) {
            auto st = c.prepare(QStringLiteral("EXPLAIN ") + sql);
            QString plan;
            while (st->step())
                plan += st->columnText(0) + QLatin1Char('\n');
            EXPECT_TRUE(plan.contains(QStringLiteral("Index Scan"))) << sql.toStdString() << "\n" << plan.toStdString();
            EXPECT_FALSE(plan.contains(QStringLiteral("Sort"))) << sql.toStdString() << "\n" << plan.toStdString();
        }
    }
}

TEST_F(Server, ALongWalkGoesOnPageAfterPageWithEveryRecordOnce)
{
    // A statement's whole result comes at once from a server, so a walk
    // reads in pages, each going on after the last record of the one
    // before: records with the same index value (and blanks) across the
    // pages' edges come each once, in order, also with a write between.
    dbtest::Env env(QStringLiteral("server-pages"));
    Database &d = *env.database;
    d.createTable(dbtest::customers());
    Table t(&d, QStringLiteral("debavl"));
    t.open();
    constexpr int n = 6000; // pages of 256, 1,024, 4,096 and on
    d.startTransaction();
    for (int i = 1; i <= n; ++i)
        dbtest::addCustomer(t, i, i % 7 == 0 ? QString() : QStringLiteral("Z%1").arg(i / 500), QStringLiteral("Y"),
                            QStringLiteral("Klant %1").arg(i));
    d.commit();
    Table w(&d, QStringLiteral("debavl"));
    w.setIndexName(QStringLiteral("ZoekIndex"));
    w.open();
    Table ander(&d, QStringLiteral("debavl"));
    ander.open();
    QSet<int> seen;
    QString last;
    int walked = 0;
    for (w.first(); !w.eof(); w.next(), ++walked) {
        const int nr = w.fieldByName(QStringLiteral("DebiteurNummer")).asInteger();
        EXPECT_FALSE(seen.contains(nr)) << nr;
        seen.insert(nr);
        const QString z = w.fieldByName(QStringLiteral("Zoekveld1")).asString();
        EXPECT_LE(last.compare(z, Qt::CaseInsensitive), 0) << last.toStdString() << " before " << z.toStdString();
        last = z;
        if (walked == 3000) { // another dataset writes a record the walk has passed
            ASSERT_TRUE(ander.findKey({7}));
            ander.edit();
            ander.fieldByName(QStringLiteral("DebiteurNaam")).setAsString(QStringLiteral("Gewijzigd"));
            ander.post();
        }
    }
    EXPECT_EQ(walked, n);
    EXPECT_EQ(seen.size(), n);
}

TEST_F(Server, ARequiredFieldLeftBlankIsNamedAsDefined)
{
    dbtest::Env env(QStringLiteral("server-required"));
    env.database->createTable(dbtest::customers());
    const DbError e = dbtest::errorOf([&] { env.database->execSql(QStringLiteral("INSERT INTO debavl (DebiteurNaam) VALUES ('x')")); });
    EXPECT_EQ(e.kind(), ErrorKind::RequiredField);
    EXPECT_EQ(e.message(), QStringLiteral("Field 'DebiteurNummer' must have a value"));
    EXPECT_EQ(e.subject(), QStringLiteral("DebiteurNummer"));
}

// Names are stored lower-case and quoted; a double quote in one is doubled,
// and a name beyond ASCII is lower-cased as well.
TEST_F(Server, NamesAreQuotedLowerCase)
{
    dbtest::Env env(QStringLiteral("server-quoted"));
    const backend::Connection &c = env.database->connection();
    const struct
    {
        QString name, quoted;
    } cases[] = {
        {QStringLiteral("OrderNummer"), QStringLiteral("\"ordernummer\"")},
        {QStringLiteral("ordrg"), QStringLiteral("\"ordrg\"")},
        {QStringLiteral("Veld_2$"), QStringLiteral("\"veld_2$\"")},
        {QStringLiteral("Naam\"X"), QStringLiteral("\"naam\"\"x\"")},
        {QString::fromUtf8("Überweisung"), QString::fromUtf8("\"überweisung\"")},
        {QString(), QStringLiteral("\"\"")},
    };
    for (const auto &k : cases)
        EXPECT_EQ(c.quoteIdentifier(k.name), k.quoted) << k.name.toStdString();
}

// An INSERT from a SELECT in an order, returning what it inserted: the
// blank-first order ends where RETURNING begins.
TEST_F(Server, AnInsertFromAnOrderedSelectReturnsItsRows)
{
    dbtest::Env env(QStringLiteral("server-returning"));
    env.database->createTable(dbtest::customers());
    env.database->execSql(QStringLiteral("INSERT INTO debavl (DebiteurNummer, DebiteurNaam) VALUES (1, 'b'), (2, NULL), (3, 'a')"));
    auto st = env.database->connection().prepare(
        QStringLiteral("INSERT INTO debavl (DebiteurNummer, DebiteurNaam) SELECT DebiteurNummer + 10, DebiteurNaam FROM debavl"
                       " ORDER BY DebiteurNaam DESC RETURNING DebiteurNummer"));
    QList<qint64> returned;
    while (st->step())
        returned << st->columnInt64(0);
    std::sort(returned.begin(), returned.end());
    EXPECT_EQ(returned, (QList<qint64>{11, 12, 13}));
}

// A text with a zero character in it is refused whole, with a Dutch
// message, by a post and by rows appended in a batched transaction: the
// server would store it cut short at that character, or fail in English.
TEST_F(Server, ATextWithAZeroCharacterIsRefusedWholeNotStoredCutShort)
{
    dbtest::Env env(QStringLiteral("server-nul"));
    Database &d = *env.database;
    d.createTable(dbtest::customers());
    const QString metNul = QStringLiteral("voor") + QChar(0) + QStringLiteral("na");
    const QString bericht = QStringLiteral("Een tekst bevat een nulteken (teken 0); de server kan zo'n tekst niet bewaren.");
    const auto aantal = [&] {
        Query q(&d, QStringLiteral("SELECT COUNT(*) AS n FROM debavl"));
        q.open();
        return q.fieldByName(QStringLiteral("n")).asInteger();
    };

    Table t(&d, QStringLiteral("debavl"));
    t.open();
    const DbError gepost = dbtest::errorOf([&] { dbtest::addCustomer(t, 1, QStringLiteral("a"), QStringLiteral("b"), metNul); });
    EXPECT_EQ(gepost.message(), bericht);
    t.cancel();
    EXPECT_EQ(aantal(), 0);

    d.startTransaction(Database::WritesBatched);
    {
        Appender a(t, {QStringLiteral("DebiteurNummer"), QStringLiteral("DebiteurNaam")});
        const DbError toegevoegd = dbtest::errorOf([&] {
            for (int nr = 2; nr <= 4; ++nr) {
                a.setInteger(0, nr);
                a.setString(1, nr == 4 ? metNul : QStringLiteral("gewoon"));
                a.append();
            }
            aantal();
        });
        EXPECT_EQ(toegevoegd.message(), bericht);
    }
    d.rollback();
    EXPECT_EQ(aantal(), 0);
    t.refresh();
    dbtest::addCustomer(t, 5, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("voor"));
    EXPECT_EQ(aantal(), 1);
}

} // namespace
