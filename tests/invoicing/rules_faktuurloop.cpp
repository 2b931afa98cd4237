// The walks of the invoicing run without a window: the selection, one
// number per customer per kind, statuses 3, the rows and merges of each
// kind, a broken print that leaves nothing behind, and concepts and copies
// that change nothing.

#include "core/tabellen/tabelcatalogus.h"
#include "invoicing/faktuurloop.h"
#include "invoicing/invoicetables.h"
#include "invoicing/loopweigering.h"
#include "platform/db/db.h"
#include "platform/db/fields.h"
#include "servertestdb.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

using namespace db::fields;
using invoicing::ConceptTeller;
using invoicing::FaktuurLoop;
using invoicing::FaktuurSelectie;
using invoicing::FaktuurSoort;

// Each byte of the literal becomes one character, so texts passed here have to stay within
// Latin-1; a UTF-8 sequence would come out as several wrong characters.
QString S(const char *t) { return QString::fromLatin1(t); }

TEST(Selectie, RangesAndCutoffInOrder)
{
    // Customers 5 to 9, orders 100 to 200, cutoff 15 January 2027. Both ranges include their ends,
    // and the rows below step just inside and just outside each of them.
    const FaktuurSelectie s{5, 9, 100, 200, QDate(2027, 1, 15), 2};
    // Holds one order's customer, number and delivery date, with the answer expected from the
    // ordinary check and from the week check. In this table the week answer is true only where the
    // ordinary one is too: the week check adds a lower bound of cutoff minus 6 days to the same
    // ranges.
    struct Geval { int deb, order; QDate datum; bool gewoon, week; };
    const Geval gevallen[] = {
        {5, 100, QDate(2027, 1, 15), true, true},   // the bounds themselves
        {9, 200, QDate(2027, 1, 9), true, true},    // cutoff - 6: the week's first day
        {9, 200, QDate(2027, 1, 8), true, false},   // cutoff - 7: not in the week
        {4, 150, QDate(2027, 1, 15), false, false},
        {10, 150, QDate(2027, 1, 15), false, false},
        {7, 99, QDate(2027, 1, 15), false, false},
        {7, 201, QDate(2027, 1, 15), false, false},
        {7, 150, QDate(2027, 1, 16), false, false}, // after the cutoff
        {7, 150, QDate(), false, false},            // no delivery date
    };
    // The failing row's values are streamed along, because the expectations stand in a loop and
    // the reported position alone would not tell which row broke.
    for (const Geval &g : gevallen) {
        EXPECT_EQ(invoicing::VoldoetAanSelectieCriteria(s, g.deb, g.order, g.datum), g.gewoon)
            << g.deb << " " << g.order << " " << g.datum.toString().toStdString();
        EXPECT_EQ(invoicing::VoldoetAanSelectieCriteriaVoorWeekFaktuur(s, g.deb, g.order, g.datum), g.week)
            << g.deb << " " << g.order << " " << g.datum.toString().toStdString();
    }
}

// The number of a header's invoice: kind, real print or not, a customer
// other than the header before, the number its lines carry.
TEST(KopNummer, PerKindPrintOrConceptCustomerAndOwnNumber)
{
    using invoicing::KopNummer;
    // Lists the decision row by row, and the precedence shows when rows are compared. A week print
    // with eigen 400 still gives Vorige for the same customer, while a week concept with eigen 501
    // gives Eigen. With eigen 0 the concept falls back on the customer: another customer gives
    // Voorlopig, the same one gives Vorige.
    const struct {
        FaktuurSoort soort;
        bool afdrukken, andereKlant;
        int eigen;
        KopNummer nummer;
    } gevallen[] = {
        // A real print: a new number per customer, whatever the lines carry.
        {FaktuurSoort::Week, true, true, 0, KopNummer::Nieuw},
        {FaktuurSoort::PerOrder, true, true, 0, KopNummer::Nieuw},
        {FaktuurSoort::PerArtikel, true, true, 400, KopNummer::Nieuw},
        {FaktuurSoort::PerOrder, true, false, 0, KopNummer::Vorige},
        {FaktuurSoort::Week, true, false, 400, KopNummer::Vorige},
        // Per-order concepts and copies number line by line.
        {FaktuurSoort::PerOrder, false, true, 0, KopNummer::PerRegel},
        {FaktuurSoort::PerOrder, false, false, 501, KopNummer::PerRegel},
        // Per article and week: the order's own, else provisional per customer.
        {FaktuurSoort::PerArtikel, false, true, 501, KopNummer::Eigen},
        {FaktuurSoort::Week, false, false, 501, KopNummer::Eigen},
        {FaktuurSoort::PerArtikel, false, true, 0, KopNummer::Voorlopig},
        {FaktuurSoort::Week, false, true, 0, KopNummer::Voorlopig},
        {FaktuurSoort::Week, false, false, 0, KopNummer::Vorige},
    };
    // The enum is streamed as an int because it has no text form here; together the four inputs
    // identify the row that failed.
    for (const auto &g : gevallen)
        EXPECT_EQ(invoicing::KiesKopNummer(g.soort, g.afdrukken, g.andereKlant, g.eigen), g.nummer)
            << int(g.soort) << " " << g.afdrukken << " " << g.andereKlant << " " << g.eigen;
}

TEST(Memo, Headings)
{
    // The whole list is compared once, so the rule of 89 dashes and the two closing lines of a
    // single space are pinned too. Second argument 0 gives the wording of a real print.
    EXPECT_EQ(invoicing::MemoKop(FaktuurSoort::Week, 0),
              QStringList({QString(89, u'-'), S("Afdrukken v.d. weekfakturen"), S(" "), S(" ")}));
    // mid(1, 2) skips the dashes and takes the title with the line below it. The second argument
    // picks the verb, 2 for a concept and 3 for a copy, and the kind picks the line below.
    EXPECT_EQ(invoicing::MemoKop(FaktuurSoort::PerOrder, 2).mid(1, 2),
              QStringList({S("Concept maken v.d. verzamelfakturen"), S("per klant per order")}));
    EXPECT_EQ(invoicing::MemoKop(FaktuurSoort::PerArtikel, 3).mid(1, 2),
              QStringList({S("Kopie maken v.d. verzamelfakturen"), S("per klant per artikel")}));
}

// Sets up a company list and one company in a temporary folder, with a FaktuurLoop on top. A test
// fills it through Order and Regel, runs a print or a copy, and reads the stored result back
// through Orders, Rijen, Record and Teller, so the checks look at what reached the tables and not
// only at return values.
class Loop : public ::testing::Test
{
protected:
    // The places come from virtual methods, which works because SetUp runs after construction: a
    // derived fixture's override is reached here, while a call from the constructor would still
    // end in this class.
    void SetUp() override
    {
        ASSERT_TRUE(map.isValid());
        // mkpath also makes the missing parent, so this one call yields both the list's folder
        // Data and the company's folder Data/1.
        QDir(map.path()).mkpath(S("Data/1"));
        bedrijven.setPath(LijstPlaats());
        bedrijven.open();
        bedrijven.createTable(table("bdrksn",
                                    {integer("Nummer"), integer("LaatsteFaktuurNummer"), text("PrijsExclusiefBTWKeuze", 1),
                                     real("BTWHoog"), real("BTWLaag")},
                                    "Nummer"));
        // Company 1 starts at 500, so the first invoice drawn in a test is 501. The VAT rates 21
        // and 6 are what the price tests divide by, as in 1,21 / 1,21 = 1 and 1,06 / 1,06 = 1.
        bedrijven.execSql(S("INSERT INTO bdrksn (Nummer, LaatsteFaktuurNummer, PrijsExclusiefBTWKeuze, BTWHoog, BTWLaag) "
                            "VALUES (1, 500, 'J', 21, 6)"));
        bedrijf.setPath(BedrijfPlaats());
        bedrijf.open();
        bedrijf.createTable(invoicing::FaktuurNummerTabel());
        // The three work tables are created from the definitions the program itself registers, so
        // a field added there reaches these tests unaided. The order tables below are written out
        // by hand and have to be extended here when the loop starts reading another column.
        core::TableCatalog catalogus;
        invoicing::registerInvoiceTables(catalogus);
        for (const char *t : {"fkrwk", "fkrvrzpo", "fkrvrzpa"})
            bedrijf.createTable(*catalogus.table(S(t)));
        bedrijf.createTable(table("ordhg",
                                  {integer("OrderNummer"), integer("DebiteurNummer"), date("AfleverDatum"),
                                   smallInt("Status"), text("FaktuurKode", 1), text("KortingKeuze", 1),
                                   text("LumDebiteurNaam", 30), text("LumDebiteurNaam2", 30),
                                   text("LumDebiteurAdres", 40), text("LumDebiteurPostcode", 7),
                                   text("LumDebiteurWoonplaats", 30)},
                                  "OrderNummer",
                                  {index("OpStatusFaktuurDebOrder", "Status;FaktuurKode;DebiteurNummer;OrderNummer"),
                                   index("OpStatusFaktuurDebiteur", "Status;FaktuurKode;DebiteurNummer")}));
        bedrijf.createTable(table("ordrg",
                                  {integer("OrderNummer"), integer("RegelNummer"), integer("ArtikelKode"),
                                   smallInt("Status"), integer("FaktuurNummer"), text("BRCKode", 1), real("Aantal"),
                                   text("Type", 1), text("ArtikelOmschrijving", 30), text("BTW", 1), real("Prijs"),
                                   real("Korting"), text("Opmerking", 255)},
                                  "OrderNummer;RegelNummer;ArtikelKode"));
        loop = std::make_unique<FaktuurLoop>(bedrijf, bedrijven, 1);
        // Wide enough to take in the orders of most tests, but customers start at 1: a test with
        // customer 0 has to lower DebiteurVan first. The cutoff is a Friday, which the week tests
        // count their columns from.
        loop->Selectie = {1, 999999, 1, 999999, QDate(2027, 1, 15), 2};
        // Collects the progress lines in order, so a test can check which numbers were announced
        // and that a broken print ends with its closing line.
        loop->Memo = [this](const QString &r) { memo << r; };
    }

    // Where the company list and the company are: folders.
    virtual QString LijstPlaats() { return map.filePath(S("Data")); }
    virtual QString BedrijfPlaats() { return map.filePath(S("Data/1")); }

    // By default an order falls on the cutoff date itself with status 2, ready to be invoiced. The
    // address is 40 characters long on purpose: the work table keeps 37 of them, which the
    // per-article test checks.
    void Order(int nummer, int klant, const char *kode, QDate datum = QDate(2027, 1, 15), int status = 2,
               const char *korting = "J")
    {
        bedrijf.execSql(S("INSERT INTO ordhg (OrderNummer, DebiteurNummer, AfleverDatum, Status, FaktuurKode, KortingKeuze, "
                          "LumDebiteurNaam, LumDebiteurAdres, LumDebiteurPostcode, LumDebiteurWoonplaats) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {nummer, klant, datum.toString(Qt::ISODate), status, S(kode), S(korting),
                         QStringLiteral("Klant %1").arg(klant), QString(40, u'a'), S("3500 AA"), S("Utrecht")});
    }
    // An absent discount is stored as NULL and 0.0 as a real zero, a difference the merging
    // depends on. An empty remark is stored as NULL as well; the pointer is read for that, so it
    // may not be null. Nothing here checks that the order has a header.
    void Regel(int order, int regel, int artikel, double aantal, double prijs, std::optional<double> korting = {},
               const char *btw = "L", const char *type = "N", const char *brc = "B", const char *opmerking = "",
               int status = 2, int faktuur = 0)
    {
        bedrijf.execSql(S("INSERT INTO ordrg (OrderNummer, RegelNummer, ArtikelKode, Status, FaktuurNummer, BRCKode, Aantal, "
                          "Type, ArtikelOmschrijving, BTW, Prijs, Korting, Opmerking) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {order, regel, artikel, status, faktuur, S(brc), aantal, S(type),
                         QStringLiteral("Artikel %1").arg(artikel), S(btw), prijs,
                         korting ? QVariant(*korting) : QVariant(), opmerking[0] ? QVariant(S(opmerking)) : QVariant()});
    }

    // "order:status" of every header, "order/regel:status:number" of every line.
    QStringList Orders()
    {
        // Headers come first and lines after them in the one list. Tests that take part of it with
        // mid count on that: with three orders mid(0, 3) gives the headers, with four mid(4) gives
        // the lines.
        QStringList r;
        db::Query h(&bedrijf, S("SELECT OrderNummer, Status FROM ordhg ORDER BY OrderNummer"));
        for (h.open(); !h.eof(); h.next())
            r << QStringLiteral("%1:%2").arg(h.fieldByName(S("OrderNummer")).asInteger()).arg(h.fieldByName(S("Status")).asInteger());
        db::Query l(&bedrijf, S("SELECT OrderNummer, RegelNummer, Status, FaktuurNummer FROM ordrg ORDER BY OrderNummer, RegelNummer"));
        for (l.open(); !l.eof(); l.next())
            r << QStringLiteral("%1/%2:%3:%4")
                     .arg(l.fieldByName(S("OrderNummer")).asInteger())
                     .arg(l.fieldByName(S("RegelNummer")).asInteger())
                     .arg(l.fieldByName(S("Status")).asInteger())
                     .arg(l.fieldByName(S("FaktuurNummer")).asInteger());
        return r;
    }
    int Record()
    {
        // MAX over an empty table gives one row holding NULL, which reads as 0. A result of 0
        // therefore means that no number was recorded, and needs no separate check for an empty
        // table.
        db::Query q(&bedrijf, S("SELECT MAX(LaatsteFaktuurNummer) AS n FROM fkrnum"));
        q.open();
        return q.fieldByName(S("n")).asInteger();
    }
    int Teller()
    {
        // No WHERE is needed, since the list holds the single company made in SetUp.
        db::Query q(&bedrijven, S("SELECT LaatsteFaktuurNummer FROM bdrksn"));
        q.open();
        return q.fieldByName(S("LaatsteFaktuurNummer")).asInteger();
    }
    // The work table's rows, the given fields joined by "|".
    QStringList Rijen(const char *tabel, const char *velden, const char *volgorde)
    {
        QStringList r;
        // The names are pasted into the statement as they are, so pass constants only. The order
        // has to tell the rows apart as far as the test compares them, because the database may
        // return ties in any order.
        db::Query q(&bedrijf, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(S(velden), S(tabel), S(volgorde)));
        for (q.open(); !q.eof(); q.next()) {
            QStringList w;
            // NULL is written as "-" to keep it apart from 0 and from empty text. Amounts come out
            // with a decimal comma, so the expected rows say 1,25 where the test stored 1.25.
            for (int i = 0; i < q.fieldCount(); ++i)
                w << (q.field(i).isNull() ? S("-") : q.field(i).asString());
            r << w.join(u'|');
        }
        return r;
    }

    // Members are destroyed in reverse order: the loop goes before the databases it was given, the
    // databases before their session, and the folder last, when nothing holds its files open any
    // more. Keep that order when adding a member.
    QTemporaryDir map;
    db::Session sessie{std::make_unique<db::MemoryAliasConfig>()};
    db::Database bedrijven{&sessie, QStringLiteral("ZarnBedrijfDatabase")};
    db::Database bedrijf{&sessie, QStringLiteral("ZarnDatabase")};
    std::unique_ptr<FaktuurLoop> loop;
    QStringList memo;
};

// Follows customer 7 over two orders and customer 9 over one. A row collects lines of the same
// invoice, article, price to three decimals and discount; lines that yield no row are still moved
// and numbered with their order.
TEST_F(Loop, PerArticleOneNumberPerCustomerMergesAndMovesToThree)
{
    Order(1, 7, "3");
    Regel(1, 1, 12, 10, 1.25);
    Regel(1, 2, 13, 1, 1.2345);       // four decimals
    Regel(1, 3, 99, 1, 0, {}, "T", "T");
    Order(2, 7, "3", QDate(2027, 1, 14));
    Regel(2, 1, 12, 10, 1.25);
    Regel(2, 2, 13, 2, 1.2346);       // merges with 1.2345 at three decimals
    // Code C counts as a return and is taken off: article 12 ends at 10 + 10 - 3 = 17, and 17 x
    // 1,25 = 21,25 net.
    Regel(2, 3, 12, 3, 1.25, {}, "L", "N", "C");
    Regel(2, 4, 12, 1, 1.25, 7.5);    // other discount, own row
    Regel(2, 5, 12, 1, 1.25, 0.0);    // discount 0 differs from none
    Regel(2, 6, 50, 1, 5, {}, "L", "S");  // sorting line: no row
    Order(3, 9, "3");
    Regel(3, 1, 12, 1, 1.25);
    Order(4, 9, "3", QDate(2027, 1, 16));  // after the cutoff
    Regel(4, 1, 12, 1, 1.25);
    Order(5, 9, "2");                 // another kind
    Regel(5, 1, 12, 1, 1.25);

    // The result is the number of rows in the work table, not of invoices or orders: four for
    // customer 7 and one for customer 9.
    EXPECT_EQ(loop->Afdrukken(FaktuurSoort::PerArtikel), 5);
    EXPECT_EQ(memo, QStringList({S("Opmaken faktuur -> 501"), S("Opmaken faktuur -> 502")}));
    // The merged row of article 13 keeps the price of its first line, 1,2345, so 1 + 2 = 3 pieces
    // come to 3,7035. The row with discount 7,5 shows 1,25 x 0,925 = 1,15625, unrounded.
    EXPECT_EQ(Rijen("fkrvrzpa", "FaktuurNummer, ArtikelKode, DebiteurNummer, Aantal, Prijs, Korting, NettoBedrag, DebiteurAdres, DebiteurPlaats",
                    "FaktuurNummer, ArtikelKode, Korting"),
              QStringList({S("501|12|7|17|1,25|-|21,25|") + QString(37, u'a') + S("|3500 AA Utrecht"),
                           S("501|12|7|1|1,25|0|1,25|") + QString(37, u'a') + S("|3500 AA Utrecht"),
                           S("501|12|7|1|1,25|7,5|1,15625|") + QString(37, u'a') + S("|3500 AA Utrecht"),
                           S("501|13|7|3|1,2345|-|3,7035|") + QString(37, u'a') + S("|3500 AA Utrecht"),
                           S("502|12|9|1|1,25|-|1,25|") + QString(37, u'a') + S("|3500 AA Utrecht")}));
    EXPECT_EQ(Orders(), QStringList({S("1:3"), S("2:3"), S("3:3"), S("4:2"), S("5:2"), S("1/1:3:501"), S("1/2:3:501"),
                                     S("1/3:3:501"), S("2/1:3:501"), S("2/2:3:501"), S("2/3:3:501"), S("2/4:3:501"),
                                     S("2/5:3:501"), S("2/6:3:501"), S("3/1:3:502"), S("4/1:2:0"), S("5/1:2:0")}));
    // The last number is kept in two places, the company's own table and the company list, and a
    // finished print has to leave them equal.
    EXPECT_EQ(Record(), 502);
    EXPECT_EQ(Teller(), 502);
    loop->LeegWerkTabel();
    EXPECT_TRUE(Rijen("fkrvrzpa", "FaktuurNummer", "FaktuurNummer").isEmpty());
}

// The same walks on the throw-away server of the test command (FACT_TEST_PG;
// without it these skip): the company list and the company each a database
// of its own, made for the test and dropped after it.
class LoopOpServer : public Loop
{
protected:
    void SetUp() override
    {
        // The check stands before the base SetUp because that one already creates the databases
        // through LijstPlaats and BedrijfPlaats. GTEST_SKIP returns from this function, so nothing
        // after it runs.
        if (serverfixture::testServer().isEmpty())
            GTEST_SKIP() << "No PostgreSQL server for the tests (FACT_TEST_PG is not set; scripts/test.sh starts one)";
        Loop::SetUp();
    }
    // GoogleTest also calls this after a skipped SetUp; the loop is then still null and the list
    // of names empty. Otherwise the order matters: PostgreSQL by default refuses to drop a
    // database that still has a session, so both connections are closed first.
    void TearDown() override
    {
        loop.reset();
        bedrijf.close();
        bedrijven.close();
        for (const QString &n : m_databases)
            serverfixture::dropDatabase(n);
    }
    QString LijstPlaats() override { return Vers("lijst"); }
    QString BedrijfPlaats() override { return Vers("bedrijf"); }

private:
    // Each call makes another database, so the two places are to be asked for once per test, as
    // SetUp does. The name is kept apart from the place because dropping needs the name.
    QString Vers(const char *naam)
    {
        QString n;
        const QString plaats = serverfixture::freshDatabase(S("loop_") + S(naam), &n);
        m_databases << n;
        return plaats;
    }
    QStringList m_databases;
};

// However the server finds an order's lines, they are walked in line
// order, so that a merged row takes its first line's description: here the
// server reads the lines as stored, the last line first.
TEST_F(LoopOpServer, LinesAreWalkedInLineOrderHoweverTheServerReadsThem)
{
    // Guards the test's premise: on a folder the SET statements below would mean nothing.
    ASSERT_TRUE(bedrijf.isServer());
    Order(1, 7, "3");
    bedrijf.execSql(S("INSERT INTO ordrg (OrderNummer, RegelNummer, ArtikelKode, Status, FaktuurNummer, BRCKode, Aantal, "
                      "Type, ArtikelOmschrijving, BTW, Prijs) VALUES (1, 3, 12, 2, 0, 'B', 2, 'N', 'Brood groot', 'L', 1.25)"));
    Regel(1, 2, 13, 1, 2);
    Regel(1, 1, 12, 1, 1.25);
    // Takes away the planner's index routes, so that it tends to read the table from start to end
    // as stored. The setting lasts for this session, hence it is made on the connection the print
    // works with.
    bedrijf.execSql(S("SET enable_indexscan = off"));
    bedrijf.execSql(S("SET enable_bitmapscan = off"));

    EXPECT_EQ(loop->Afdrukken(FaktuurSoort::PerArtikel), 2);
    EXPECT_EQ(Rijen("fkrvrzpa", "FaktuurNummer, ArtikelKode, ArtikelOmschrijving, Aantal", "ArtikelKode"),
              QStringList({S("501|12|Artikel 12|3"), S("501|13|Artikel 13|1")}));
    EXPECT_EQ(Orders(), QStringList({S("1:3"), S("1/1:3:501"), S("1/2:3:501"), S("1/3:3:501")}));
}

// A walk of more blocks than a few reads on a connection of its own beside
// the print's: every order is moved and counted once, numbered by customer,
// and the connection is gone after the print, also after a refused one.
TEST_F(LoopOpServer, ALongWalkReadsBesideThePrintAndMovesEveryOrderOnce)
{
    const int orders = 900; // more than four blocks of 200
    // One transaction spares a commit for each of the 2700 inserts. It has to be committed before
    // the print, since another connection sees committed rows only.
    bedrijf.startTransaction();
    for (int o = 1; o <= orders; ++o) {
        Order(o, o <= 450 ? 7 : 9, "3");
        Regel(o, 1, 12, 1, 1.25);
        Regel(o, 2, 13, 2, 2);
    }
    bedrijf.commit();
    // Counted from a session of its own, also while the print runs.
    db::Session anders(std::make_unique<db::MemoryAliasConfig>());
    // The counting goes over a separate session, so that it does not pass through the connection
    // that is busy printing. This viewer is a connection to the same database itself and is
    // included in its own count.
    db::Database kijker(&anders, S("Kijker"));
    kijker.setPath(bedrijf.directory());
    kijker.open();
    const auto verbindingen = [&kijker] {
        db::Query q(&kijker, S("SELECT COUNT(*) AS n FROM pg_stat_activity WHERE datname = current_database()"));
        q.open();
        return q.fieldByName(S("n")).asInteger();
    };
    // Taken after the viewer has opened, so that later counts differ from it only by what the
    // print opens or closes.
    const int voor = verbindingen();
    int tijdens = 0;
    // NaOrder is called during the walk, after each order. Order 500 lies well past the first
    // blocks, when the extra connection has to be in use.
    loop->NaOrder = [&](int order) {
        if (order == 500)
            tijdens = verbindingen();
    };

    // Refused at the last order's header, gone after its lines were read:
    // nothing is stored.
    bedrijf.execSql(S("CREATE FUNCTION weg() RETURNS trigger LANGUAGE plpgsql AS "
                      "'BEGIN IF NEW.ordernummer = 900 THEN RETURN NULL; END IF; RETURN NEW; END'"));
    // A BEFORE trigger that returns NULL makes PostgreSQL skip the row without an error: the
    // UPDATE succeeds but touches no row. The print has to notice that from the outcome and
    // refuse, just as when the header had been deleted meanwhile.
    bedrijf.execSql(S("CREATE TRIGGER weg BEFORE UPDATE ON ordhg FOR EACH ROW EXECUTE FUNCTION weg()"));
    EXPECT_THROW(loop->Afdrukken(FaktuurSoort::PerArtikel), db::DbError);
    // The extra connection has to go on the way out through the exception too, else each refused
    // print would leave one behind on the server.
    EXPECT_EQ(verbindingen(), voor);
    {
        // 899 orders had been handled before the refusal, so a single line with another status or
        // number would show that part of the work was kept.
        db::Query q(&bedrijf, S("SELECT COUNT(*) AS n FROM ordrg WHERE Status <> 2 OR FaktuurNummer <> 0"));
        q.open();
        EXPECT_EQ(q.fieldByName(S("n")).asInteger(), 0);
    }
    // The trigger goes first, because PostgreSQL does not drop a function that a trigger still
    // depends on.
    bedrijf.execSql(S("DROP TRIGGER weg ON ordhg"));
    bedrijf.execSql(S("DROP FUNCTION weg()"));
    loop->LeegWerkTabel();

    // Two customers with two articles each make four rows, however many orders were merged into
    // them.
    EXPECT_EQ(loop->Afdrukken(FaktuurSoort::PerArtikel), 4);
    // Order 500 is reached in both prints, so this is the value from the second, completed one:
    // exactly one connection more than before.
    EXPECT_EQ(tijdens, voor + 1);
    EXPECT_EQ(verbindingen(), voor);
    // Each customer has 450 orders, with 1 piece of article 12 and 2 of article 13 in each: 450
    // and 900. An order read twice or missed at the edge of a block would shift these sums.
    EXPECT_EQ(Rijen("fkrvrzpa", "FaktuurNummer, DebiteurNummer, ArtikelKode, Aantal", "FaktuurNummer, ArtikelKode"),
              QStringList({S("501|7|12|450"), S("501|7|13|900"), S("502|9|12|450"), S("502|9|13|900")}));
    db::Query q(&bedrijf, S("SELECT Status, FaktuurNummer, COUNT(*) AS n FROM ordrg GROUP BY Status, FaktuurNummer "
                            "ORDER BY FaktuurNummer"));
    QStringList regels;
    for (q.open(); !q.eof(); q.next())
        regels << QStringLiteral("%1:%2:%3")
                      .arg(q.fieldByName(S("Status")).asInteger())
                      .arg(q.fieldByName(S("FaktuurNummer")).asInteger())
                      .arg(q.fieldByName(S("n")).asInteger());
    // 450 orders of two lines make 900 lines per invoice, and there is no third group, so no line
    // was left at status 2.
    EXPECT_EQ(regels, QStringList({S("3:501:900"), S("3:502:900")}));
    EXPECT_EQ(Teller(), 502);
}

TEST_F(Loop, PerOrderRowsTextRowRemarkAndPriceWithoutVat)
{
    // The company's prices now include VAT, and the table made below marks customer 7 as having a
    // price list without it. Customer 8 has no row there, so the two show both outcomes in one
    // print.
    bedrijven.execSql(S("UPDATE bdrksn SET PrijsExclusiefBTWKeuze = 'N'"));
    bedrijf.createTable(table("Aanvdeb", {integer("Debiteurnummer"), text("PrijsLijstExclusiefBTW", 1)}, "Debiteurnummer"));
    bedrijf.execSql(S("INSERT INTO Aanvdeb (Debiteurnummer, PrijsLijstExclusiefBTW) VALUES (7, 'J')"));
    Order(2, 7, "2");
    Regel(2, 1, 12, 2, 1.06);
    Regel(2, 2, 0, 0, 0, {}, "T", "T", "B", "Bezorgen achterom");
    Regel(2, 3, 13, 1, 1.21, {}, "H", "N", "C");
    Regel(2, 4, 14, 1, 2, {}, "N", "N", "B", "(Huur)");
    // Order 1 is stored after order 2, yet its row has to come first on the invoice they share.
    Order(1, 7, "2");
    Regel(1, 1, 12, 1, 1.06);
    Order(3, 8, "2");
    Regel(3, 1, 12, 1, 1.06);

    EXPECT_EQ(loop->Afdrukken(FaktuurSoort::PerOrder), 6);
    // For customer 7 the price itself loses its VAT: 1,06 / 1,06 = 1 at the low rate and 1,21 /
    // 1,21 = 1 at the high one, while code N leaves 2 as it is. Customer 8 keeps 1,06 as the
    // price, but the net amount is without VAT there too: 1.
    EXPECT_EQ(Rijen("fkrvrzpo", "FaktuurNummer, OrderNummer, RegelNummer, ArtikelOmschrijving, Aantal, Prijs, NettoBedrag",
                    "FaktuurNummer, OrderNummer, RegelNummer"),
              QStringList({S("501|1|1|Artikel 12|1|1|1"), S("501|2|1|Artikel 12|2|1|2"),
                           S("501|2|2|Bezorgen achterom|0|0|0"), S("501|2|3|Artikel 13|-1|1|-1"),
                           S("501|2|4|(Huur)|1|2|2"), S("502|3|1|Artikel 12|1|1,06|1")}));
    EXPECT_EQ(Orders().mid(0, 3), QStringList({S("1:3"), S("2:3"), S("3:3")}));
}

TEST_F(Loop, PerOrderWithoutExtensionTableKeepsPrices)
{
    // As in the test above, but the table Aanvdeb is never made. The print has to manage without
    // it and treat the customer as one without a price list of its own, so 1,06 stays.
    bedrijven.execSql(S("UPDATE bdrksn SET PrijsExclusiefBTWKeuze = 'N'"));
    Order(1, 7, "2");
    Regel(1, 1, 12, 1, 1.06);
    EXPECT_EQ(loop->Afdrukken(FaktuurSoort::PerOrder), 1);
    EXPECT_EQ(Rijen("fkrvrzpo", "Prijs", "Prijs"), QStringList({S("1,06")}));
}

TEST_F(Loop, WeekColumnsForAFridayCutoff)
{
    // Friday 15 January 2027: the week runs from Saturday the 9th.
    Order(1, 7, "1", QDate(2027, 1, 15));
    Regel(1, 1, 12, 2, 1.5);
    Order(2, 7, "1", QDate(2027, 1, 9));
    Regel(2, 1, 12, 3, 1.5);
    Regel(2, 2, 12, 1, 1.5, {}, "L", "N", "C");
    Order(3, 7, "1", QDate(2027, 1, 8));  // a day too early
    Regel(3, 1, 12, 1, 1.5);
    EXPECT_EQ(loop->Afdrukken(FaktuurSoort::Week), 1);
    // A delivery's column is its distance from the first day plus one: the 9th falls in column 1
    // and the 15th in column 7. A day without deliveries stays NULL instead of 0. The total is 2 +
    // 2 = 4, net 4 x 1,5 = 6, and week 2 belongs to the cutoff, as the 9th still lies in week 1.
    EXPECT_EQ(Rijen("fkrwk", "FaktuurNummer, WeekNummer, AantalKolom1, AantalKolom2, AantalKolom6, AantalKolom7, AantalTotaal, NettoBedrag",
                    "FaktuurNummer"),
              QStringList({S("501|2|2|-|-|2|4|6")}));
    EXPECT_EQ(Orders().mid(0, 3), QStringList({S("1:3"), S("2:3"), S("3:2")}));
}

// The week's orders go customer by customer (a blank customer first, then
// 0), each customer's by order number, whatever their delivery dates and
// whether or not the company has the headers' index on delivery date: the
// first line of a merged row gives its VAT code.
class WeekVolgorde : public Loop, public ::testing::WithParamInterface<bool>
{
};

TEST_P(WeekVolgorde, CustomerByCustomerThenOrderNumber)
{
    // The index offers the headers by delivery date. With it in place the walk must still give the
    // same order, so both runs share all expectations below.
    if (GetParam())
        bedrijf.execSql(S("CREATE INDEX \"ordhg.OpStatusFaktuurAfleverDatum\" ON ordhg (Status, FaktuurKode, AfleverDatum)"));
    loop->Selectie.DebiteurVan = 0;
    Order(20, 5, "1", QDate(2027, 1, 13));
    Regel(20, 1, 12, 2, 1.5, {}, "L");
    Order(11, 5, "1", QDate(2027, 1, 15));  // the lower number comes first, though delivered later
    Regel(11, 1, 12, 1, 1.5, {}, "H");
    Order(30, 5, "1", QDate(2027, 1, 8));   // a day too early
    Regel(30, 1, 12, 1, 1.5);
    Order(12, 3, "1", QDate(2027, 1, 9));   // the first day
    Regel(12, 1, 12, 4, 1.5);
    Order(40, 3, "1", QDate(2027, 1, 16));  // after the cutoff
    Regel(40, 1, 12, 1, 1.5);
    Order(13, 3, "1", QDate(2027, 1, 12), 3);  // already invoiced
    Regel(13, 1, 12, 1, 1.5, {}, "L", "N", "B", "", 3, 400);
    Order(14, 3, "2", QDate(2027, 1, 12));  // another kind
    Regel(14, 1, 12, 1, 1.5);
    Order(2, 9, "1", QDate(2027, 1, 10));
    Regel(2, 1, 12, 1, 1.5);
    Order(7, 0, "1", QDate(2027, 1, 14));
    Regel(7, 1, 12, 1, 1.5, {}, "N");
    // Written out by hand because Order always fills in a customer number, and this header needs a
    // NULL there.
    bedrijf.execSql(S("INSERT INTO ordhg (OrderNummer, AfleverDatum, Status, FaktuurKode, KortingKeuze) "
                      "VALUES (8, '2027-01-14', 2, '1', 'J')"));
    Regel(8, 1, 12, 1, 1.5, {}, "H");
    QList<int> volgorde;
    loop->NaOrder = [&](int order) { volgorde << order; };

    EXPECT_EQ(loop->Afdrukken(FaktuurSoort::Week), 4);
    // The blank customer's order 8 comes before order 7 of customer 0, then customers 3, 5 and 9.
    // Within customer 5 order 11 precedes 20, although 20 was delivered two days earlier.
    EXPECT_EQ(volgorde, QList<int>({8, 7, 12, 11, 20, 2}));
    EXPECT_EQ(memo, QStringList({S("Opmaken faktuur -> 501"), S("Opmaken faktuur -> 502"), S("Opmaken faktuur -> 503"),
                                 S("Opmaken faktuur -> 504")}));
    // Blank and 0 count as one customer and share 501, with code H from order 8. Invoice 503 has H
    // from order 11, with column 5 for the 13th and column 7 for the 15th. The piece of order 2
    // falls on the 10th, in column 2, which is not listed here, so it appears only in the total.
    EXPECT_EQ(Rijen("fkrwk", "FaktuurNummer, DebiteurNummer, BTW, AantalKolom1, AantalKolom5, AantalKolom6, AantalKolom7, AantalTotaal",
                    "FaktuurNummer"),
              QStringList({S("501|0|H|-|-|2|-|2"), S("502|3|L|4|-|-|-|4"), S("503|5|H|-|2|-|1|3"), S("504|9|L|-|-|-|-|1")}));
    EXPECT_EQ(Orders(), QStringList({S("2:3"), S("7:3"), S("8:3"), S("11:3"), S("12:3"), S("13:3"), S("14:2"), S("20:3"),
                                     S("30:2"), S("40:2"), S("2/1:3:504"), S("7/1:3:501"), S("8/1:3:501"), S("11/1:3:503"),
                                     S("12/1:3:502"), S("13/1:3:400"), S("14/1:2:0"), S("20/1:3:503"), S("30/1:2:0"),
                                     S("40/1:2:0")}));
}

// Bool() runs the test twice, without the index and with it.
INSTANTIATE_TEST_SUITE_P(MetEnZonderIndex, WeekVolgorde, ::testing::Bool());

// Zero is also what a remembered customer number would naturally start from. If the first header
// were compared with such a 0 it would seem to continue a previous customer, and no number would
// be drawn.
TEST_F(Loop, CustomerZeroFirstStillDrawsANumber)
{
    Order(1, 0, "2");
    Regel(1, 1, 12, 1, 1);
    loop->Selectie.DebiteurVan = 0;
    EXPECT_EQ(loop->Afdrukken(FaktuurSoort::PerOrder), 1);
    EXPECT_EQ(memo, QStringList({S("Opmaken faktuur -> 501")}));
    EXPECT_EQ(Rijen("fkrvrzpo", "FaktuurNummer", "FaktuurNummer"), QStringList({S("501")}));
}

TEST_F(Loop, AFailureHalfwayLeavesNothingBehind)
{
    Order(1, 7, "2");
    Regel(1, 1, 12, 1, 1);
    Order(2, 8, "2");
    Regel(2, 1, 12, 1, 1);
    const QStringList voor = Orders();
    // Thrown after the last order's work, when both customers have their number and rows: as much
    // as possible has to be undone. The exception comes out with its own type, after the closing
    // line in the memo.
    loop->NaOrder = [](int order) {
        if (order == 2)
            throw std::runtime_error("schijf vol");
    };
    EXPECT_THROW(loop->Afdrukken(FaktuurSoort::PerOrder), std::runtime_error);
    EXPECT_EQ(memo.last(), S("Afdrukken afgebroken: er is niets gewijzigd."));
    EXPECT_EQ(Orders(), voor);
    EXPECT_EQ(Record(), 0);
    EXPECT_EQ(Teller(), 500);
    EXPECT_TRUE(Rijen("fkrvrzpo", "FaktuurNummer", "FaktuurNummer").isEmpty());
    // And the next print numbers as if nothing happened.
    loop->NaOrder = nullptr;
    // The work table is not emptied in between. Two rows and a counter of 502 show that the first
    // attempt left neither rows nor used numbers.
    EXPECT_EQ(loop->Afdrukken(FaktuurSoort::PerOrder), 2);
    EXPECT_EQ(Teller(), 502);
}

// A line whose amount is no number, in a later order of a later customer,
// refuses the print of every kind: no number used, no order or line moved,
// no work row, the counter as it was; once the line is mended the print
// numbers as if nothing had happened.
TEST_F(Loop, AnAmountThatIsNoNumberInALaterOrderLeavesEverythingAsItWas)
{
    // For each kind: the invoice code of its orders, its work table, the SET clause that spoils a
    // line, and the message expected. Each kind gets another field and another value, so the three
    // cases together cover quantity, price and discount with nan, inf and -inf.
    struct Geval { FaktuurSoort soort; const char *kode, *werk, *zet, *melding; };
    const Geval gevallen[] = {
        {FaktuurSoort::PerOrder, "2", "fkrvrzpo", "Aantal = 'NaN'", "Order 4, regel 2: het aantal is geen geldig getal (nan)."},
        {FaktuurSoort::PerArtikel, "3", "fkrvrzpa", "Prijs = 1e308 * 10", "Order 4, regel 2: de prijs is geen geldig getal (inf)."},
        {FaktuurSoort::Week, "1", "fkrwk", "Korting = -1e308 * 10", "Order 4, regel 2: de korting is geen geldig getal (-inf)."},
    };
    for (const Geval &g : gevallen) {
        // The three kinds share one database, so the orders of the round before have to go first.
        bedrijf.execSql(S("DELETE FROM ordhg"));
        bedrijf.execSql(S("DELETE FROM ordrg"));
        Order(1, 7, g.kode);
        Regel(1, 1, 12, 1, 1);
        Regel(1, 2, 13, 2, 1.5);
        Order(2, 7, g.kode, QDate(2027, 1, 14));
        Regel(2, 1, 12, 1, 1);
        Order(3, 8, g.kode);
        Regel(3, 1, 12, 1, 1);
        Order(4, 9, g.kode);
        Regel(4, 1, 12, 1, 1);
        Regel(4, 2, 13, 1, 1);
        Regel(4, 3, 14, 1, 1);
        const QStringList voor = Orders();
        // Done after the snapshot was taken; that stays valid because Orders shows statuses and
        // numbers, not amounts.
        bedrijf.execSql(S("UPDATE ordrg SET ") + S(g.zet) + S(" WHERE OrderNummer = 4 AND RegelNummer = 2"));
        memo.clear();
        // Caught by hand instead of with EXPECT_THROW, since the text of the message matters: it
        // has to name the order and line the user must mend.
        try {
            loop->Afdrukken(g.soort);
            ADD_FAILURE() << g.werk << ": printed";
        } catch (const invoicing::LoopWeigering &e) {
            EXPECT_EQ(e.Melding, S(g.melding) + S(" Er is niets gewijzigd; verbeter eerst de regel.")) << g.werk;
        }
        EXPECT_EQ(memo.last(), S("Afdrukken afgebroken: er is niets gewijzigd.")) << g.werk;
        EXPECT_EQ(Orders(), voor) << g.werk;
        EXPECT_EQ(Record(), 0) << g.werk;
        EXPECT_EQ(Teller(), 500) << g.werk;
        EXPECT_TRUE(Rijen(g.werk, "FaktuurNummer", "FaktuurNummer").isEmpty()) << g.werk;

        // Resets all three fields on the whole order, so the same statement mends the damage of
        // any of the cases.
        bedrijf.execSql(S("UPDATE ordrg SET Aantal = 1, Prijs = 1, Korting = NULL WHERE OrderNummer = 4"));
        memo.clear();
        // Only more than zero is asked, because the row count depends on whether the kind merges
        // lines. The numbers below are the same for all three.
        EXPECT_GT(loop->Afdrukken(g.soort), 0) << g.werk;
        EXPECT_EQ(memo, QStringList({S("Opmaken faktuur -> 501"), S("Opmaken faktuur -> 502"), S("Opmaken faktuur -> 503")}))
            << g.werk;
        EXPECT_EQ(Orders().mid(4), QStringList({S("1/1:3:501"), S("1/2:3:501"), S("2/1:3:501"), S("3/1:3:502"),
                                                S("4/1:3:503"), S("4/2:3:503"), S("4/3:3:503")}))
            << g.werk;
        loop->LeegWerkTabel();
        // Puts the numbering back to its start. Without these two statements the next kind would
        // begin at 504, and its check on an untouched record would fail.
        bedrijf.execSql(S("DELETE FROM fkrnum"));
        bedrijven.execSql(S("UPDATE bdrksn SET LaatsteFaktuurNummer = 500"));
    }
}

// A work table that lacks a field the kind fills (a damaged folder) stops
// the print before anything is numbered, instead of printing no rows for
// numbered orders.
TEST_F(Loop, AWorkTableWithoutAFieldOfItsKindLeavesNothingBehind)
{
    Order(1, 7, "2");
    Regel(1, 1, 12, 1, 1);
    const QStringList voor = Orders();
    core::TableCatalog catalogus;
    invoicing::registerInvoiceTables(catalogus);
    // A copy of the definition, so the field is removed from this table only and the catalogue
    // keeps its own.
    db::TableDef zonder = *catalogus.table(S("fkrvrzpo"));
    // The orders here have no second name, so the refusal must come from the missing field itself
    // and not from a value that could not be stored.
    zonder.fields.removeIf([](const db::FieldDef &f) { return f.name == QLatin1String("DebiteurNaam2"); });
    bedrijf.dropTable(S("fkrvrzpo"));
    bedrijf.createTable(zonder);
    try {
        loop->Afdrukken(FaktuurSoort::PerOrder);
        ADD_FAILURE() << "printed";
    } catch (const db::DbError &e) {
        // Kind and subject are checked as well, because another database error, such as a missing
        // table, would otherwise pass for the expected one.
        EXPECT_EQ(e.kind(), db::ErrorKind::FieldNotFound);
        EXPECT_EQ(e.subject(), S("DebiteurNaam2"));
    }
    EXPECT_EQ(memo.last(), S("Afdrukken afgebroken: er is niets gewijzigd."));
    EXPECT_EQ(Orders(), voor);
    EXPECT_EQ(Record(), 0);
    EXPECT_EQ(Teller(), 500);
    EXPECT_TRUE(Rijen("fkrvrzpo", "FaktuurNummer", "FaktuurNummer").isEmpty());
}

// A killed process runs no destructors or handlers, so unlike in the tests above nothing in the
// program can undo the work. What was written up to then has to vanish because it was never
// committed.
TEST_F(Loop, AKilledPrintLeavesNothingBehind)
{
    Order(1, 7, "2");
    Regel(1, 1, 12, 1, 1);
    Order(2, 8, "2");
    Regel(2, 1, 12, 1, 1);
    const QStringList voor = Orders();
    QProcess peer;
    // The helper program gets the company's folder, the list's folder, the company number and the
    // task, and works on the same files that this test holds open.
    peer.start(QStringLiteral(NUMMERPEER), {map.filePath(S("Data/1")), map.filePath(S("Data")), S("1"), S("afdruk")});
    ASSERT_TRUE(peer.waitForStarted(10000));
    QByteArray uit;
    // Output can arrive in pieces, so it is gathered until the word is complete. The wait also
    // ends when the helper stops or stays silent for ten seconds, and the assertion below then
    // shows what it did write.
    while (!uit.contains("halfway") && peer.waitForReadyRead(10000))
        uit += peer.readAll();
    ASSERT_TRUE(uit.contains("halfway")) << uit.toStdString();
    peer.kill();
    // The process has to be really gone before the tables are read, as until then it may still
    // hold its locks.
    ASSERT_TRUE(peer.waitForFinished(10000));
    EXPECT_EQ(Orders(), voor);
    EXPECT_EQ(Record(), 0);
    EXPECT_EQ(Teller(), 500);
    EXPECT_TRUE(Rijen("fkrvrzpo", "FaktuurNummer", "FaktuurNummer").isEmpty());
    // The work table is free again and the numbers start where they were.
    EXPECT_EQ(loop->Afdrukken(FaktuurSoort::PerOrder), 2);
    EXPECT_EQ(memo.first(), S("Opmaken faktuur -> 501"));
}

TEST_F(Loop, ConceptsChangeNothingAndNumberOnAcrossKinds)
{
    Order(1, 7, "1");
    Regel(1, 1, 12, 1, 1);
    Order(2, 9, "1");
    Regel(2, 1, 12, 1, 1);
    Order(3, 12, "2");
    Regel(3, 1, 12, 1, 1);
    Regel(3, 2, 0, 0, 0, {}, "T", "T", "B", "tekst");
    Order(4, 12, "2");
    Regel(4, 1, 12, 1, 1);
    Order(5, 14, "3");
    // Status 2 with a number already on the line, for the case where a concept takes the order's
    // own number.
    Regel(5, 1, 12, 1, 1, {}, "L", "N", "B", "", 2, 777);  // already carries a number
    Order(6, 14, "3");
    Regel(6, 1, 12, 2, 1);
    const QStringList voor = Orders();

    // One teller is handed to all the calls of a run. The first call sets it from the company
    // counter, and the following kinds count on from where the last one stopped, so no two
    // concepts of different customers share a provisional number.
    ConceptTeller teller;
    EXPECT_EQ(loop->KopieMaken(FaktuurSoort::Week, 2, teller), 2);
    EXPECT_EQ(Rijen("fkrwk", "FaktuurNummer, DebiteurNummer", "FaktuurNummer"), QStringList({S("501|7"), S("502|9")}));
    loop->LeegWerkTabel();
    EXPECT_EQ(loop->KopieMaken(FaktuurSoort::PerOrder, 2, teller), 3);
    EXPECT_EQ(Rijen("fkrvrzpo", "FaktuurNummer, OrderNummer, RegelNummer", "OrderNummer, RegelNummer"),
              QStringList({S("503|3|1"), S("503|3|2"), S("503|4|1")}));
    loop->LeegWerkTabel();
    // Order 5 supplies 777 from its line. Order 6 carries 0 and is of the same customer, so it
    // continues with that number, and the two merge to 1 + 2 = 3 pieces. No provisional number is
    // used.
    EXPECT_EQ(loop->KopieMaken(FaktuurSoort::PerArtikel, 2, teller), 1);
    // The order with a number keeps it; the next of the same customer reuses it.
    EXPECT_EQ(Rijen("fkrvrzpa", "FaktuurNummer, Aantal", "FaktuurNummer"), QStringList({S("777|3")}));
    loop->LeegWerkTabel();
    // Counts whole entries equal to this text: one for each of the six orders, not one per
    // invoice.
    EXPECT_EQ(memo.count(S("Opmaken concept faktuur")), 6);
    EXPECT_EQ(Orders(), voor);
    EXPECT_EQ(Record(), 0);
    EXPECT_EQ(Teller(), 500);

    // A new run starts again from the company counter.
    teller.Bepaald = false;
    // With Bepaald off the counter is read afresh. It still stands at 500, since concepts store
    // nothing, so the week starts at 501 again and not at 504.
    EXPECT_EQ(loop->KopieMaken(FaktuurSoort::Week, 2, teller), 2);
    EXPECT_EQ(Rijen("fkrwk", "FaktuurNummer", "FaktuurNummer"), QStringList({S("501"), S("502")}));
}

TEST_F(Loop, CopiesOfPrintedInvoicesCarryTheirNumbers)
{
    Order(1, 7, "3");
    Regel(1, 1, 12, 1, 1);
    Order(2, 7, "3");
    Regel(2, 1, 12, 2, 1);
    ASSERT_EQ(loop->Afdrukken(FaktuurSoort::PerArtikel), 1);
    loop->LeegWerkTabel();
    const QStringList na = Orders();
    memo.clear();
    ConceptTeller teller;
    // Selects status 3, where the orders stand after the print. The numbers come from the lines,
    // so the copy rebuilds invoice 501 with its 1 + 2 pieces.
    EXPECT_EQ(loop->KopieMaken(FaktuurSoort::PerArtikel, 3, teller), 1);
    EXPECT_EQ(Rijen("fkrvrzpa", "FaktuurNummer, Aantal", "FaktuurNummer"), QStringList({S("501|3")}));
    // A copy announces its number per order, so 501 appears twice although there is one invoice.
    EXPECT_EQ(memo, QStringList({S("Opmaken faktuur -> 501"), S("Opmaken faktuur -> 501")}));
    EXPECT_EQ(Orders(), na);
    EXPECT_EQ(Teller(), 501);
    // The teller was set from the company counter, 501 after the print, and not raised, because no
    // provisional number was needed.
    EXPECT_EQ(teller.Nummer, 501);
}

TEST_F(Loop, EmptyConceptCounterCountsOnFromAThousand)
{
    // A NULL counter is taken as 1000 for concepts, which makes the first provisional number 1001.
    bedrijven.execSql(S("UPDATE bdrksn SET LaatsteFaktuurNummer = NULL"));
    Order(1, 7, "1");
    Regel(1, 1, 12, 1, 1);
    ConceptTeller teller;
    EXPECT_EQ(loop->KopieMaken(FaktuurSoort::Week, 2, teller), 1);
    EXPECT_EQ(teller.Nummer, 1001);
}

} // namespace
