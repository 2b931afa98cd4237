// Order entry without a window: the header step's checks in their order,
// which customer address goes into the order (the walk-in case), the one
// order header the lines are written against, the number reserved once and
// given back on cancel, a change of a printed order, the save with the
// lines' status, and delete; the orders the window shows, what its buttons
// tell and ask before they act, the company record in use, the questions
// of the header step, and the save's outcome with the cash invoice.

#include "core/tabellen/tabelcatalogus.h"
#include "orders/faktureringsdienst.h"
#include "orders/invoer/orderinvoer.h"
#include "orders/ordertables.h"
#include "platform/db/db.h"
#include "platform/db/fields.h"
#include "platform/db/registrylocks.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace db::fields;

// Two days in a row, used as order date and delivery date; swapped, they make the wrong order of
// dates.
const QDate kMaandag(2026, 12, 14);
const QDate kDinsdag(2026, 12, 15);

// Gives OrderInvoer the two databases and the two linked tables it works on, configured here by
// hand. A test seeds rows with SQL, calls Open so that the tables read them, and then checks both
// the cached records and, by separate queries, what reached the database.
class OrderInvoerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(map.isValid());
        bedrijven.setPath(map.path());
        bedrijven.open();
        // Only the order counter is needed from the company list. At 100, the next number is 101.
        bedrijven.createTable(table("bdrksn", {integer("Nummer"), integer("LaatsteOrderNummer")}, "Nummer"));
        bedrijven.execSql(QStringLiteral("INSERT INTO bdrksn VALUES (1, 100)"));
        // The company's folder must exist before its database is opened below.
        ASSERT_TRUE(QDir().mkpath(map.filePath(QStringLiteral("1"))));
        zarn.setPath(map.filePath(QStringLiteral("1")));
        zarn.open();
        core::TableCatalog catalogus;
        orders::registerOrderTables(catalogus);
        for (const char *naam : {"ordhg.DB", "ordrg.DB", "stdbst.db"})
            zarn.createTable(*catalogus.table(QString::fromLatin1(naam)));
        // Three numbers, then six address parts in two versions, then eight choices of one
        // character: 23 columns. The customer's own parts are 50 wide and the delivery parts 30.
        QList<db::FieldDef> velden{integer("DebiteurNummer"), integer("RouteKode"), smallInt("VolgNummerInRoute")};
        for (const char *veld : {"Naam", "Naam2", "Straatnaam", "Huisnummer", "Postcode", "Woonplaats"}) {
            velden << text(QStringLiteral("Debiteur") + QString::fromLatin1(veld), 50)
                   << text(QStringLiteral("Aflever") + QString::fromLatin1(veld), 30);
        }
        for (const char *veld : {"PassantKeuze", "KontantKeuze", "FaktuurKode", "KortingKeuze", "RetourKeuze",
                                 "AfleverBonKeuze", "BestelBonKeuze", "PrijsOpABKeuze"})
            velden << text(QString::fromLatin1(veld), 1);
        zarn.createTable(table("debavl", velden, "DebiteurNummer"));
        // 1 prints delivery notes, 2 prints nothing, 3 walks in and pays cash.
        Klant(1, "N", "N", "1", "J");
        // The four letters are, in order, walk-in, cash, invoice code and delivery note.
        Klant(2, "N", "N", "1", "N");
        Klant(3, "J", "J", "0", "N");

        hoofd.setTableName(QStringLiteral("ordhg.DB"));
        hoofd.setIndexFieldNames(QStringLiteral("OrderNummer"));
        // Posted records stay in memory until a save applies them, which is why the tests can tell
        // the cache from the database.
        hoofd.setCachedUpdates(true);
        // Hides orders at status 4 from this table; they stay in the database and a query still
        // finds them.
        hoofd.setFilter(QStringLiteral("Status < 4"));
        hoofd.setFiltered(true);
        regels.setTableName(QStringLiteral("ordrg.DB"));
        regels.setIndexFieldNames(QStringLiteral("OrderNummer;RegelNummer;ArtikelKode"));
        regels.setCachedUpdates(true);
        // Lines of another type, such as the B lines stored by the tests, are hidden but remain
        // part of the order.
        regels.setFilter(QStringLiteral("Type = 'N' OR Type = 'S' OR Type = 'T'"));
        regels.setFiltered(true);
        // Ties the lines to the current header by order number, so moving in hoofd also changes
        // which lines regels shows.
        regels.setMasterSource(&hoofdDS);
        regels.setMasterFields(QStringLiteral("OrderNummer"));
    }

    void Klant(int nummer, const char *passant, const char *kontant, const char *faktuur, const char *aflever)
    {
        // The first arg fills %1 wherever it occurs, also inside the names, and the second call
        // fills %2 to %5. The street is 47 characters long on purpose, more than the 40 an order's
        // address line takes.
        zarn.execSql(QStringLiteral(
                         "INSERT INTO debavl (DebiteurNummer, RouteKode, VolgNummerInRoute, DebiteurNaam, DebiteurNaam2, "
                         "DebiteurStraatnaam, DebiteurHuisnummer, DebiteurPostcode, DebiteurWoonplaats, AfleverNaam, "
                         "AfleverNaam2, AfleverStraatnaam, AfleverHuisnummer, AfleverPostcode, AfleverWoonplaats, "
                         "PassantKeuze, KontantKeuze, FaktuurKode, KortingKeuze, RetourKeuze, AfleverBonKeuze, "
                         "BestelBonKeuze, PrijsOpABKeuze) VALUES (%1, 7, 3, 'Klant %1', 'Fa.', "
                         "'Lange Nieuwstraat aan de overkant van de gracht', '120a', '3512AB', 'Utrecht', 'Winkel %1', '', "
                         "'Dorpsstraat', '1', '3990AA', 'Houten', '%2', '%3', '%4', 'N', 'N', '%5', 'N', 'J')")
                         .arg(nummer)
                         .arg(QString::fromLatin1(passant), QString::fromLatin1(kontant), QString::fromLatin1(faktuur),
                              QString::fromLatin1(aflever)));
    }
    // Leaves the Lum columns and UitKassa unset; a test that needs them updates the row itself.
    void Order(int nummer, int klant, int status, const char *aflever = "N", const char *bestel = "N")
    {
        zarn.execSql(QStringLiteral("INSERT INTO ordhg (OrderNummer, DebiteurNummer, Status, AfleverDatum, FaktuurKode, "
                                    "AfleverBonKeuze, BestelBonKeuze, KontantKeuze, ZarnDebiteurNaam) "
                                    "VALUES (%1, %2, %3, '2026-12-15', '1', '%4', '%5', 'N', 'Klant %2')")
                         .arg(nummer)
                         .arg(klant)
                         .arg(status)
                         .arg(QString::fromLatin1(aflever), QString::fromLatin1(bestel)));
    }
    // Stores article 10, two pieces at 2.5, whatever the type, so lines differ only in number,
    // type and status.
    void Regel(int order, int nummer, const char *type, int status = 2)
    {
        zarn.execSql(QStringLiteral("INSERT INTO ordrg (OrderNummer, RegelNummer, ArtikelKode, Type, Aantal, Prijs, Status) "
                                    "VALUES (%1, %2, 10, '%3', 2, 2.5, %4)")
                         .arg(order)
                         .arg(nummer)
                         .arg(QString::fromLatin1(type))
                         .arg(status));
    }
    void Open()
    {
        // The header table opens first because the lines follow its current record. last() then
        // puts both on the highest order number shown.
        hoofd.open();
        regels.open();
        hoofd.last();
    }
    QVariant Opgeslagen(const QString &sql)
    {
        // A query of its own does not see records that are still in the cache of hoofd or regels.
        // Without a row it returns an invalid QVariant.
        db::Query q(&zarn, sql);
        q.open();
        return q.eof() ? QVariant() : q.field(0).value();
    }
    int Teller()
    {
        db::Query q(&bedrijven, QStringLiteral("SELECT LaatsteOrderNummer FROM bdrksn WHERE Nummer = 1"));
        q.open();
        return q.field(0).asInteger();
    }
    // A complete header as the user would type it. Customer and transport can be varied; the name,
    // address and town reach the order only for a walk-in customer.
    static orders::HoofdInvoer Getypt(const char *klant = "2", const char *vervoer = "Brengen")
    {
        orders::HoofdInvoer h;
        h.orderDatum = kMaandag;
        h.afleverDatum = kDinsdag;
        h.produktieNummer = QStringLiteral("2");
        h.debiteurNummer = QString::fromLatin1(klant);
        h.vervoer = QString::fromLatin1(vervoer);
        h.tijd = QStringLiteral("10:30");
        h.locatie = QStringLiteral("KASSA1");
        h.naam = QStringLiteral("Mevr. de Boer");
        h.adres = QStringLiteral("Kerkplein 4");
        h.woonplaats = QStringLiteral("Zeist");
        return h;
    }

    // Members are destroyed from the bottom up: tables before databases, databases before the
    // session, and the folder last.
    QTemporaryDir map;
    db::Session sessie{std::make_unique<db::MemoryAliasConfig>()};
    db::Database bedrijven{&sessie, QStringLiteral("ZarnBedrijfDatabase")};
    db::Database zarn{&sessie, QStringLiteral("ZarnDatabase")};
    db::Table hoofd{&zarn};
    // Links regels to hoofd, so it stands between them: it needs hoofd to exist and must outlast
    // regels.
    db::DataSource hoofdDS{&hoofd};
    db::Table regels{&zarn};
};

// The checks run in a fixed order and the first refusal wins. The early rows therefore have
// several things wrong at once, and the expected field shows which check came first.
TEST(OrderInvoerChecks, TheHeaderStepRefusesInItsOrderWithTheFieldToFocus)
{
    using W = orders::HoofdWeigering;
    // The row "12a" has no dates and a wrong transport too, yet the customer is reported. With
    // "99" the dates are next, then their order, then the transport, and last whether the customer
    // exists. Equal dates pass, and so does transport in other capitals or left empty.
    const struct {
        const char *klant;
        QDate orderDatum, afleverDatum;
        const char *vervoer;
        bool klantBestaat;
        W::Veld veld;
        QString melding;
    } gevallen[] = {
        {"12a", QDate(), QDate(), "X", true, W::Klant, orders::KlantOnjuistMelding},
        {"", kMaandag, kDinsdag, "", true, W::Klant, orders::KlantOnjuistMelding},
        {"99", QDate(), QDate(), "X", true, W::OrderDatum, orders::DatumOngeldigMelding},
        {"99", kMaandag, QDate(), "X", true, W::AfleverDatum, orders::DatumOngeldigMelding},
        {"99", kDinsdag, kMaandag, "X", true, W::OrderDatum, orders::DatumVolgordeMelding},
        {"99", kDinsdag, kDinsdag, "X", false, W::Vervoer, orders::VervoerMelding},
        {"99", kDinsdag, kDinsdag, "brengen", false, W::Klant, orders::KlantOnjuistMelding},
        {" 99 ", kMaandag, kDinsdag, "AFHALEN", true, W::Geen, QString()},
        {"99", kMaandag, kDinsdag, "", true, W::Geen, QString()},
    };
    for (const auto &g : gevallen) {
        orders::HoofdInvoer h;
        h.debiteurNummer = QString::fromLatin1(g.klant);
        h.orderDatum = g.orderDatum;
        h.afleverDatum = g.afleverDatum;
        h.vervoer = QString::fromLatin1(g.vervoer);
        int gevraagd = 0;
        // Takes the place of the customer lookup and remembers the number it was asked for.
        const W w = orders::ControleerHoofd(h, [&](int nummer) {
            gevraagd = nummer;
            return g.klantBestaat;
        });
        EXPECT_EQ(w.veld, g.veld) << g.klant << " " << g.vervoer;
        EXPECT_EQ(w.melding, g.melding) << g.klant << " " << g.vervoer;
        if (g.veld == W::Geen) {
            // The typed " 99 " reaches the lookup as 99, so blanks around the number do no harm.
            EXPECT_EQ(gevraagd, 99);
        }
    }
    // The message is compared with its full text once, including the carriage return; the rows
    // above only compare it with the constant.
    EXPECT_EQ(orders::DatumVolgordeMelding,
              QStringLiteral("De door u ingevoerde orderdatum is groter dan de afleverdatum!\rDat kan niet! Voer alsnog "
                             "de juiste orderdatum in."));
}

// Writes the header for three customers and compares both address sets. Only customer 3 is a
// walk-in, so only there do the typed name, address and town appear.
TEST_F(OrderInvoerTest, AWalkInCustomersAddressesAreBothAsTypedAndAnyOtherCustomersComeFromItsRow)
{
    Open();
    orders::OrderInvoer invoer(zarn, bedrijven, 1, hoofd, regels);
    // lum and zarnAdres hold name, address and town joined by slashes, as the lambda drie builds
    // them.
    const struct {
        int klant;
        const char *vervoer;
        QString lum, zarnAdres, ab;
    } gevallen[] = {
        {3, "Afhalen", QStringLiteral("Mevr. de Boer/Kerkplein 4/Zeist"), QStringLiteral("Mevr. de Boer/Kerkplein 4/Zeist"),
         QStringLiteral("A")},
        // Street and number as one line of at most 40.
        {2, "Brengen", QStringLiteral("Klant 2/Lange Nieuwstraat aan de overkant van de/Utrecht"),
         QStringLiteral("Winkel 2/Dorpsstraat 1/Houten"), QStringLiteral("B")},
        // Only the exact words are stored; anything else keeps what was there.
        {1, "afhalen", QStringLiteral("Klant 1/Lange Nieuwstraat aan de overkant van de/Utrecht"),
         QStringLiteral("Winkel 1/Dorpsstraat 1/Houten"), QStringLiteral("B")},
    };
    // One record serves all three cases without being posted. That is how the last case can show
    // that "afhalen" leaves the B written by the case before it.
    hoofd.append();
    for (const auto &g : gevallen) {
        // The typed customer number is empty here; the number checked below can therefore come
        // only from the customer's row.
        orders::SchrijfHoofd(hoofd, *invoer.Klant(g.klant), Getypt("", g.vervoer));
        auto drie = [&](const char *voor) {
            const QString p = QString::fromLatin1(voor);
            return QStringList{hoofd.fieldByName(p + "DebiteurNaam").asString(), hoofd.fieldByName(p + "DebiteurAdres").asString(),
                               hoofd.fieldByName(p + "DebiteurWoonplaats").asString()}
                .join(u'/');
        };
        // The street's 47 characters plus " 120a" make 52; cut at 40 the text ends at "van de".
        EXPECT_EQ(drie("Lum"), g.lum) << g.klant;
        EXPECT_EQ(drie("Zarn"), g.zarnAdres) << g.klant;
        EXPECT_EQ(hoofd.fieldByName(QStringLiteral("AfhalenOfBrengenKeuze")).asString(), g.ab) << g.klant;
        EXPECT_EQ(hoofd.fieldByName(QStringLiteral("DebiteurNummer")).asInteger(), g.klant);
        // The 7 and 3 are the route and the place in it that Klant gives each customer.
        EXPECT_EQ(hoofd.fieldByName(QStringLiteral("RouteKode")).asInteger(), 7);
        EXPECT_EQ(hoofd.fieldByName(QStringLiteral("RouteVolgnummer")).asInteger(), 3);
        EXPECT_EQ(hoofd.fieldByName(QStringLiteral("ProduktieNummer")).asInteger(), 2);
        EXPECT_EQ(hoofd.fieldByName(QStringLiteral("PrijsOpABKeuze")).asString(), QStringLiteral("J"));
        EXPECT_EQ(hoofd.fieldByName(QStringLiteral("Tijd")).asString() + hoofd.fieldByName(QStringLiteral("KassaLocatie")).asString(),
                  QStringLiteral("10:30KASSA1"));
    }
    // Drops the record that was never posted.
    hoofd.cancel();
}

// Follows the counter through preview, reservation, a repeated step and a cancel, and then through
// a cancel after the counter has moved on.
TEST_F(OrderInvoerTest, ANewOrderReservesOnceHandsOneHeaderToTheLinesAndCancelGivesTheNumberBack)
{
    Open();
    orders::OrderInvoer invoer(zarn, bedrijven, 1, hoofd, regels);
    EXPECT_EQ(invoer.VoorbeeldNummer(), 101);
    EXPECT_EQ(Teller(), 100) << "the preview reserves nothing";
    invoer.Nieuw({});
    EXPECT_TRUE(invoer.Bewerking().InvoegModus());
    // The first header step is what reserves: the counter goes from 100 to 101 and the header
    // enters the cache.
    invoer.SchrijfHoofdStap(Getypt("3"), *invoer.Klant(3));
    // Repeated (after a correction), the one header keeps its number.
    invoer.SchrijfHoofdStap(Getypt("3"), *invoer.Klant(3));
    EXPECT_TRUE(invoer.NummerGereserveerd());
    EXPECT_TRUE(invoer.HoofdInCache());
    EXPECT_EQ(invoer.GereserveerdOrderNummer(), 101);
    EXPECT_EQ(Teller(), 101);
    // The second step has changed the existing header instead of adding another.
    EXPECT_EQ(hoofd.recordCount(), 1);
    // The lines take their order number, delivery date, customer and status from this one object,
    // so it must agree with the cached header.
    const orders::OrderKop &kop = invoer.RegelKop();
    EXPECT_EQ(kop.orderNummer, 101);
    EXPECT_EQ(kop.afleverDatum, kDinsdag);
    EXPECT_EQ(kop.debiteurNummer, 3);
    EXPECT_EQ(kop.status, 2) << "a cash customer starts at 2";
    EXPECT_EQ(kop.vlaggen.value(QStringLiteral("PassantKeuze")), QStringLiteral("J"));
    EXPECT_EQ(kop.vlaggen.value(QStringLiteral("FaktuurKode")), QStringLiteral("0"));
    EXPECT_EQ(Opgeslagen(QStringLiteral("SELECT COUNT(*) FROM ordhg")).toInt(), 0) << "only in the cache";

    invoer.Annuleer();
    EXPECT_FALSE(invoer.Bewerking().InModus());
    EXPECT_FALSE(invoer.NummerGereserveerd());
    EXPECT_FALSE(invoer.HoofdInCache());
    // The counter still stood at our 101, so the cancel could set it back to 100.
    EXPECT_EQ(Teller(), 100);
    EXPECT_TRUE(hoofd.isEmpty());

    // Another PC took the next number meanwhile: ours is not given back.
    invoer.Nieuw({});
    invoer.SchrijfHoofdStap(Getypt("2"), *invoer.Klant(2));
    // The new order has taken 101 again; this raises the counter to 102 behind its back. Lowering
    // it on cancel would let a number already in use be handed out a second time.
    bedrijven.execSql(QStringLiteral("UPDATE bdrksn SET LaatsteOrderNummer = 102"));
    invoer.Annuleer();
    EXPECT_EQ(Teller(), 102);
}

// Stores two lines whose numbers and status differ from what the save should leave, so that the
// result can only come from the save.
TEST_F(OrderInvoerTest, SavingGivesEveryLineTheHeadersStatusInOneTransaction)
{
    Open();
    orders::RegelBewerking bewerking(zarn, regels);
    orders::OrderInvoer invoer(zarn, bedrijven, 1, hoofd, regels);
    invoer.Nieuw({});
    invoer.SchrijfHoofdStap(Getypt("1"), *invoer.Klant(1));
    for (int k : {1, 2}) {
        regels.append();
        regels.fieldByName(QStringLiteral("OrderNummer")).setAsInteger(invoer.RegelKop().orderNummer);
        regels.fieldByName(QStringLiteral("RegelNummer")).setAsInteger(k * 5);
        regels.fieldByName(QStringLiteral("ArtikelKode")).setAsInteger(10 + k);
        regels.fieldByName(QStringLiteral("Type")).setAsString(QStringLiteral("N"));
        regels.fieldByName(QStringLiteral("Aantal")).setAsFloat(k);
        // Status 3 differs from the header's 1 on purpose; the stored lines must end at 1.
        regels.fieldByName(QStringLiteral("Status")).setAsInteger(3);
        regels.post();
    }
    QStringList meldingen;
    invoer.PasToe(bewerking, meldingen);
    EXPECT_TRUE(meldingen.isEmpty());
    EXPECT_FALSE(invoer.Bewerking().InModus());
    EXPECT_EQ(Teller(), 101) << "the number stays used";
    // One text checks number, status and name together. The name is the delivery name, as customer
    // 1 is not a walk-in.
    EXPECT_EQ(Opgeslagen(QStringLiteral("SELECT OrderNummer || '/' || Status || '/' || ZarnDebiteurNaam FROM ordhg")).toString(),
              QStringLiteral("101/1/Winkel 1"));
    EXPECT_EQ(Opgeslagen(QStringLiteral("SELECT GROUP_CONCAT(RegelNummer || ':' || Status) FROM ordrg")).toString(),
              QStringLiteral("1:1,2:1"));
}

// Takes an order at status 2 through the question, the change to another customer and the save,
// while an order at status 3 is refused.
TEST_F(OrderInvoerTest, AChangeOfAPrintedOrderAsksAndThenPutsHeaderAndLinesBack)
{
    Order(10, 2, 2);
    Regel(10, 1, "N");
    Regel(10, 2, "B");  // a component line, hidden but changed too
    Order(11, 1, 3, "J");
    Open();
    orders::OrderInvoer invoer(zarn, bedrijven, 1, hoofd, regels);
    ASSERT_TRUE(hoofd.findKey({11}));
    EXPECT_EQ(invoer.Wijzigbaar().soort, orders::WijzigBesluit::Geweigerd) << "invoiced";
    ASSERT_TRUE(hoofd.findKey({10}));
    // Fills RegelKop from the current header, so the lines have their order's data before a change
    // begins.
    invoer.ToonKop();
    EXPECT_EQ(invoer.RegelKop().debiteurNummer, 2);
    EXPECT_EQ(invoer.RegelKop().orderNummer, 10);
    const orders::WijzigBesluit besluit = invoer.Wijzigbaar();
    EXPECT_EQ(besluit.soort, orders::WijzigBesluit::Vragen);
    EXPECT_EQ(besluit.tekst, orders::GeenBonVraag);
    // Order 10 prints no notes and customer 2 neither, which gives 2 here; the change to customer
    // 1 below turns it into 1.
    EXPECT_EQ(invoer.BeginStatus, 2);
    bool naModus = false;
    // False is the good outcome: the change has begun. The callback shows that the mode was
    // reached.
    EXPECT_FALSE(invoer.Wijzig([&] { naModus = true; }));
    EXPECT_TRUE(naModus);
    EXPECT_TRUE(invoer.Bewerking().WijzigModus());
    // While the order is being changed its record stays locked.
    EXPECT_TRUE(invoer.Bewerking().HeeftSlot());
    // The database still holds 2; the lower status is written only when the order is saved.
    EXPECT_EQ(hoofd.fieldByName(QStringLiteral("Status")).asInteger(), 1) << "back to 1 in the cache";
    invoer.SchrijfHoofdStap(Getypt("1", ""), *invoer.Klant(1));
    // An order being changed keeps its number 10, so nothing is reserved and the counter stays at
    // 100 to the end.
    EXPECT_FALSE(invoer.NummerGereserveerd());
    EXPECT_EQ(invoer.BeginStatus, 1) << "customer 1 prints delivery notes";
    EXPECT_EQ(invoer.RegelKop().orderNummer, 10);
    EXPECT_EQ(invoer.RegelKop().debiteurNummer, 1);
    orders::RegelBewerking bewerking(zarn, regels);
    QStringList meldingen;
    invoer.PasToe(bewerking, meldingen);
    EXPECT_EQ(Teller(), 100);
    EXPECT_EQ(Opgeslagen(QStringLiteral("SELECT Status || '/' || DebiteurNummer FROM ordhg WHERE OrderNummer = 10")).toString(),
              QStringLiteral("1/1"));
    // The save drops the component line and numbers the rest.
    EXPECT_EQ(Opgeslagen(QStringLiteral("SELECT GROUP_CONCAT(RegelNummer || ':' || Status) FROM ordrg")).toString(),
              QStringLiteral("1:1"));
}

// Order 20 has lines of types N, S and B, and the B line is not shown by regels. Order 21 is there
// to prove that the delete stops at its own order.
TEST_F(OrderInvoerTest, DeleteTakesTheLinesWithTheHeader)
{
    Order(20, 1, 1);
    Regel(20, 1, "N");
    Regel(20, 2, "S");
    Regel(20, 3, "B");
    Order(21, 1, 1);
    Regel(21, 1, "N");
    Open();
    orders::OrderInvoer invoer(zarn, bedrijven, 1, hoofd, regels);
    ASSERT_TRUE(hoofd.findKey({20}));
    QStringList fouten;
    // False with no text passed to the callback means the delete went through.
    EXPECT_FALSE(invoer.Verwijder([&](const QString &f) { fouten << f; }));
    EXPECT_TRUE(fouten.isEmpty());
    EXPECT_EQ(Opgeslagen(QStringLiteral("SELECT GROUP_CONCAT(OrderNummer) FROM ordhg")).toString(), QStringLiteral("21"));
    // A hidden line left behind would show up as an extra 20 in this list.
    EXPECT_EQ(Opgeslagen(QStringLiteral("SELECT GROUP_CONCAT(OrderNummer) FROM ordrg")).toString(), QStringLiteral("21"));
    EXPECT_EQ(hoofd.fieldByName(QStringLiteral("OrderNummer")).asInteger(), 21) << "on the last order";
}

// Checks the set of orders and lines shown, the search by typed number, and the state the tables
// are left in after closing.
TEST_F(OrderInvoerTest, TheWindowShowsOrdersNotProcessedAndLinesWithoutComponentsFromTheLast)
{
    Order(5, 1, 1);
    Order(7, 2, 2);
    Order(8, 1, 4);  // processed
    Regel(7, 1, "N");
    Regel(7, 2, "B");
    // The fixture has set the filters already; switching them off shows that OpenTabellen puts
    // them on itself.
    hoofd.setFiltered(false);
    regels.setFiltered(false);
    orders::OrderInvoer invoer(zarn, bedrijven, 1, hoofd, regels);
    invoer.OpenTabellen();
    ASSERT_TRUE(hoofd.active() && regels.active());
    // Order 8 is higher but at status 4, so the last one shown is 7.
    EXPECT_EQ(hoofd.fieldByName(QStringLiteral("OrderNummer")).asInteger(), 7);
    EXPECT_EQ(regels.recordCount(), 1);
    EXPECT_EQ(invoer.StatusTekst(), orders::StatusTekst(2));

    // The number field: a shown order is moved to, another leaves the table.
    const struct {
        const char *getypt;
        std::optional<int> nummer;
        bool getoond;
        int daarna;
    } gevallen[] = {
        {"5", 5, true, 5}, {"8", 8, false, 5}, {"x", std::nullopt, false, 5}, {" 7 ", 7, true, 7}, {"", std::nullopt, false, 7},
    };
    for (const auto &g : gevallen) {
        bool getoond = false;
        EXPECT_EQ(invoer.ZoekOrder(QString::fromLatin1(g.getypt), getoond), g.nummer) << g.getypt;
        EXPECT_EQ(getoond, g.getoond) << g.getypt;
        EXPECT_EQ(hoofd.fieldByName(QStringLiteral("OrderNummer")).asInteger(), g.daarna) << g.getypt;
    }

    invoer.SluitTabellen();
    EXPECT_FALSE(hoofd.active() || regels.active());
    // The filters go off with the closing; the table opened again then shows all three orders, the
    // processed one included.
    EXPECT_FALSE(hoofd.filtered() || regels.filtered());
    hoofd.open();
    EXPECT_EQ(hoofd.recordCount(), 3);
    hoofd.close();
}

// Goes through the answers the buttons get before acting, first without orders and then for four
// orders that each differ in one respect.
TEST_F(OrderInvoerTest, ButtonsRefuseWarnAndAskBeforeTheyAct)
{
    orders::OrderInvoer invoer(zarn, bedrijven, 1, hoofd, regels);
    Open();
    EXPECT_EQ(invoer.StatusTekst(), QString()) << "no orders";
    // On an empty table both buttons are refused with a message that is not marked as an error,
    // unlike the refusal of the invoiced order further down.
    for (const orders::KnopBesluit &b : {invoer.VoorWijzigen(), invoer.VoorVerwijderen()}) {
        EXPECT_EQ(b.weigering, QStringLiteral("Er zijn geen gegevens ingevoerd"));
        EXPECT_FALSE(b.fout);
    }
    // Closed before the rows are stored with SQL and opened again after it, so that the tables
    // read them.
    hoofd.close();
    regels.close();
    Order(10, 1, 1);
    Order(11, 2, 2);                 // prints nothing: asked
    Order(12, 1, 3, "J");            // invoiced: refused
    Order(13, 1, 1);
    // Order has no parameter for this column, so the mark of an order from the till is set
    // separately.
    zarn.execSql(QStringLiteral("UPDATE ordhg SET UitKassa = 1 WHERE OrderNummer = 13"));
    Open();
    // weigering, fout and vraag are what changing must answer; waarschuwing belongs to deleting.
    // Changing gives no warning in any of the four cases.
    const struct {
        int order;
        QString weigering;
        bool fout;
        QString vraag;
        QString waarschuwing;
    } gevallen[] = {
        {10, {}, false, {}, {}},
        {11, {}, false, orders::GeenBonVraag, {}},
        {12, orders::NietMeerWijzigenMelding, true, {}, {}},
        {13, {}, false, {}, QStringLiteral("Let op! \rDeze order is geimporteerd van de kassa.\rVoor een goede werking van "
                                           "de kassakoppeling is het niet verstandig deze order te verwijderen!")},
    };
    for (const auto &g : gevallen) {
        ASSERT_TRUE(hoofd.findKey({g.order}));
        const orders::KnopBesluit w = invoer.VoorWijzigen();
        EXPECT_EQ(w.weigering, g.weigering) << g.order;
        EXPECT_EQ(w.fout, g.fout) << g.order;
        EXPECT_EQ(w.vraag, g.vraag) << g.order;
        EXPECT_TRUE(w.waarschuwing.isEmpty()) << g.order;
        // Deleting refuses none of the four and asks the same question each time; only order 13
        // gets a warning first.
        const orders::KnopBesluit v = invoer.VoorVerwijderen();
        EXPECT_TRUE(v.weigering.isEmpty()) << g.order;
        EXPECT_EQ(v.waarschuwing, g.waarschuwing) << g.order;
        EXPECT_EQ(v.vraag, QStringLiteral("Wilt u deze Order verwijderen?")) << g.order;
    }
}

// Separates three outcomes: a customer, no customer without a message, and no customer with one.
// Only text that is not a number gives the message; an empty field and the unknown 99 stay silent.
TEST_F(OrderInvoerTest, TheTypedCustomerNumber)
{
    orders::OrderInvoer invoer(zarn, bedrijven, 1, hoofd, regels);
    const struct {
        const char *getypt;
        int klant;  // 0: none
        QString melding;
    } gevallen[] = {
        {"", 0, {}}, {"12a", 0, QStringLiteral("Het klantnummer is ongeldig!")}, {"99", 0, {}}, {" 2", 2, {}},
    };
    for (const auto &g : gevallen) {
        QString melding;
        const db::Dataset *k = invoer.GetyptKlant(QString::fromLatin1(g.getypt), melding);
        // A missing customer comes back as a null pointer, shown as 0 in the table of cases.
        EXPECT_EQ(k ? k->fieldByName(QStringLiteral("DebiteurNummer")).asInteger() : 0, g.klant) << g.getypt;
        EXPECT_EQ(melding, g.melding) << g.getypt;
    }
}

// Holds the company's record in a second table object and checks that the header step stops there
// before it looks at what was typed.
TEST_F(OrderInvoerTest, TheHeaderStepFirstNeedsTheCompanyRecordFree)
{
    // The refusal names the holder by this user name, so it must be set before the record is
    // locked.
    db::setConfiguredUserName(QStringLiteral("Kees"));
    sessie.setLockManager(&db::RegistryLockManager::instance());
    // Takes the lock manager off the session however the test ends, also after a failed ASSERT.
    // Declared before invoer and anderePc, it runs after they are gone.
    const auto terug = qScopeGuard([this] { sessie.setLockManager(nullptr); });
    Open();
    orders::OrderInvoer invoer(zarn, bedrijven, 1, hoofd, regels);
    invoer.Nieuw({});
    db::Table anderePc(&bedrijven, QStringLiteral("bdrksn"));
    anderePc.open();
    ASSERT_TRUE(anderePc.findKey({1}));
    // Editing takes the lock on the company's record, as another PC would.
    anderePc.edit();
    orders::HoofdWeigering w;
    // Customer 2 and the rest of the header are in order, so the lock is the only reason for a
    // refusal.
    EXPECT_EQ(invoer.ControleerHoofdStap(Getypt("2"), w), nullptr);
    EXPECT_EQ(w.veld, orders::HoofdWeigering::Bezet);
    EXPECT_EQ(w.melding, QStringLiteral("Scherm is in gebruik door: Kees.\rProbeer het later nog eens"));
    anderePc.cancel();

    // Free again: the fields' checks, then the customer's row.
    EXPECT_EQ(invoer.ControleerHoofdStap(Getypt("99"), w), nullptr);
    EXPECT_EQ(w.veld, orders::HoofdWeigering::Klant);
    EXPECT_EQ(w.melding, orders::KlantOnjuistMelding);
    const db::Dataset *klant = invoer.ControleerHoofdStap(Getypt("2"), w);
    ASSERT_TRUE(klant);
    // The same w held a refusal a moment ago; a step that passes has to leave it empty.
    EXPECT_FALSE(w);
    EXPECT_EQ(klant->fieldByName(QStringLiteral("DebiteurNummer")).asInteger(), 2);
    EXPECT_EQ(Teller(), 100) << "the checks reserve nothing";
}

// Customer 2 has one standard order and customer 1 none. The test passes through browsing, a new
// order for each of them, and a change, to show when each question is asked.
TEST_F(OrderInvoerTest, TheHeaderStepAsksForNewPricesWhenChangingAndOffersStandardOrdersOnceForANewOrder)
{
    zarn.execSql(QStringLiteral("INSERT INTO stdbst (DebiteurNummer, ArtikelKode) VALUES (2, 10)"));
    // Gives the table an order to return to after each cancel.
    Order(10, 2, 1);
    Open();
    orders::OrderInvoer invoer(zarn, bedrijven, 1, hoofd, regels);
    EXPECT_FALSE(invoer.PrijzenVraag()) << "browsing";

    // A new order of a customer with standard orders: offered after its first step only.
    invoer.Nieuw({});
    EXPECT_FALSE(invoer.PrijzenVraag());
    invoer.HoofdStap(Getypt("2"), *invoer.Klant(2), false);
    EXPECT_EQ(invoer.StandaardVraag(), QStringLiteral("Wilt U de Standaard-bestellingen voor deze klant ophalen ?"));
    invoer.HoofdStap(Getypt("2"), *invoer.Klant(2), false);
    // The first step has already made the offer; going back to correct the header must not make it
    // again.
    EXPECT_FALSE(invoer.StandaardVraag()) << "the step repeated";
    invoer.Annuleer();
    invoer.Herlees();
    // Herlees after the cancel leads back from the dropped order to one that is stored.
    EXPECT_EQ(hoofd.fieldByName(QStringLiteral("OrderNummer")).asInteger(), 10) << "on the last order again";
    // One without standard orders is not asked.
    invoer.Nieuw({});
    invoer.HoofdStap(Getypt("1"), *invoer.Klant(1), false);
    EXPECT_FALSE(invoer.StandaardVraag());
    invoer.Annuleer();
    invoer.Herlees();

    // A change asks for the prices and is never offered standard orders.
    ASSERT_TRUE(hoofd.findKey({10}));
    // False again means that the change has started; the price question depends on it.
    ASSERT_FALSE(invoer.Wijzig({}));
    EXPECT_EQ(invoer.PrijzenVraag(), QStringLiteral("Artikelprijzen opnieuw ophalen ?"));
    invoer.HoofdStap(Getypt("2"), *invoer.Klant(2), false);
    // Customer 2 does have a standard order, so it is the change mode that holds the offer back.
    EXPECT_FALSE(invoer.StandaardVraag());
    invoer.Annuleer();
}

// Saves an order on account and a cash order, prints the invoice of the latter through a recording
// service, and then lets the database refuse a save.
TEST_F(OrderInvoerTest, ASaveTellsTheCashInvoiceAndAFailedOneKeepsTheOrder)
{
    Open();
    orders::RegelBewerking bewerking(zarn, regels);
    orders::OrderInvoer invoer(zarn, bedrijven, 1, hoofd, regels);
    // A saved order keeps its number, so the second case gets 102. Only customer 3 pays cash.
    const struct {
        const char *klant;
        int nummer;
        bool kontant;
    } gevallen[] = {{"1", 101, false}, {"3", 102, true}};
    for (const auto &g : gevallen) {
        invoer.Nieuw({});
        invoer.HoofdStap(Getypt(g.klant), *invoer.Klant(QString::fromLatin1(g.klant).toInt()), false);
        // The orders have no lines; a header alone can be saved.
        const orders::OpslagUitkomst u = invoer.Opslaan(bewerking);
        EXPECT_TRUE(u.fout.isEmpty()) << u.fout.toStdString();
        EXPECT_TRUE(u.meldingen.isEmpty());
        EXPECT_EQ(u.orderNummer, g.nummer);
        EXPECT_EQ(u.afleverDatum, kDinsdag);
        EXPECT_EQ(u.kontant, g.kontant);
        EXPECT_FALSE(invoer.Bewerking().InModus());
    }
    EXPECT_EQ(orders::KontanteFaktuurMelding,
              QStringLiteral("Deze klant moet een kontante factuur hebben. Druk op OK om de factuur nu af te drukken."));
    // Records the requests for an invoice, so that the test can read them instead of printing.
    orders::OpnemendeFakturering dienst;
    orders::FaktureringsDienst *vorige = orders::InstalleerFakturering(&dienst);
    // The service is installed for the whole program, so the previous one is put back at the end
    // of the test, also after a failed ASSERT.
    const auto terug = qScopeGuard([vorige] { orders::InstalleerFakturering(vorige); });
    orders::OpslagUitkomst kontant;
    kontant.orderNummer = 102;
    kontant.afleverDatum = kDinsdag;
    kontant.kontant = true;
    EXPECT_FALSE(invoer.DrukKontanteFaktuurAf(kontant, kMaandag));
    ASSERT_EQ(dienst.verzoeken.size(), 1u);
    // The request carries the order, its delivery date and the date given to the call, in that
    // order.
    EXPECT_EQ(dienst.verzoeken.front(), (orders::OpnemendeFakturering::Verzoek{102, kDinsdag, kMaandag}));
    invoer.HerleesOrder(101);
    EXPECT_EQ(hoofd.fieldByName(QStringLiteral("OrderNummer")).asInteger(), 101);

    // The database refuses the header: the order stays in the caches and the mode.
    zarn.execSql(QStringLiteral("CREATE TRIGGER weiger BEFORE INSERT ON ordhg BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
    invoer.Nieuw({});
    invoer.HoofdStap(Getypt("2"), *invoer.Klant(2), false);
    const orders::OpslagUitkomst u = invoer.Opslaan(bewerking);
    EXPECT_FALSE(u.fout.isEmpty());
    // After the failure the user can try again or cancel: mode and cached header are both still
    // there.
    EXPECT_TRUE(invoer.Bewerking().InvoegModus());
    EXPECT_TRUE(invoer.HoofdInCache());
    invoer.Annuleer();
    // The refused order had reserved 103; the cancel gives it back and leaves the two saved
    // numbers in use.
    EXPECT_EQ(Teller(), 102);
}

} // namespace
