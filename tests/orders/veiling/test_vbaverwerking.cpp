// Line items of an auction invoice turned into orders: one order per clock
// customer with its numbers from the counter, the lines and container lines
// with their remarks, VAT and account, an unknown customer, a missing
// article 999999, wrong codes, a run that fails, numbers of stored orders
// passed over, and a run racing with order entry in another process for
// numbers.

#include "veiling/vbafixture.h"

#include "orders/veiling/vbaverwerking.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QSet>

#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>

using namespace vbaverwerking;

namespace {

// Runs VBAVerwerking on line items, customers and clock customers that each test stores first,
// then compares the order headers, the order lines, the counter and the messages. Maak collects
// the messages in meldingen, so a test can also require that a run had nothing to report.
class VBAVerwerkingTest : public VBAFixture {
protected:
    QStringList meldingen;

    // ControleerKodes goes first because it rewrites the codes in upper case, and MaakOrders
    // groups by code: without it "ab" and "AB" in one test would not be the same stored code.
    // Tests that expect a wrong code or an exception with its own type build the object themselves
    // or catch what passes through here.
    QList<int> Maak()
    {
        VBAVerwerking v(Zarn(), Bedrijven(), Bedrijf);
        v.meld = [this](const QString &t) { meldingen << t; };
        EXPECT_TRUE(v.ControleerKodes());
        return v.MaakOrders(QDate(2008, 5, 12));
    }
    // Three clock customers of one customer, a line item each: three orders.
    void DrieKlanten()
    {
        VeilingArtikel();
        Klant(100, QStringLiteral("Bloemenhuis Flora"));
        KlokKlant("AB", 100);
        KlokKlant("CD", 100);
        KlokKlant("EF", 100);
        Item(10, "AB", "1", "ROSA", 10, 1);
        Item(20, "CD", "2", "TULP", 10, 1);
        Item(30, "EF", "3", "IRIS", 10, 1);
    }
};

TEST_F(VBAVerwerkingTest, EachClockCustomerGetsOneOrderWithTheNextNumbers)
{
    VeilingArtikel();
    Klant(100, QStringLiteral("Bloemenhuis Flora"));
    Klant(200, QStringLiteral("Tuincentrum Groen"));
    KlokKlant("AB", 100);
    KlokKlant("CD", 200);
    KlokKlant("EF", 100);
    ZetTeller(500);
    // The counter holds the last number given, so 500 makes 501 the first order. "ab" and "AB"
    // together become order 501 with two lines, CD becomes 502 and "ef" 503. The line without a
    // code belongs to no customer and gives neither an order nor a message.
    Item(10, "ab", "12345", "ROSA", 300, 0.2);
    Item(20, "CD", "22", "TULP", 50, 0.15);
    Item(30, "AB", "7", "LELIE", 10, 1.1);
    Item(40, "ef", "8", "IRIS", 20, 0.5);
    Item(50, QString(), "9", "NIEMAND", 20, 0.5);

    EXPECT_EQ(Maak(), (QList<int>{501, 502, 503}));
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join('|').toStdString();
    EXPECT_EQ(Teller(), 503);

    const QList<QVariantMap> h = Hoofden();
    ASSERT_EQ(h.size(), 3);
    // In code order; two codes of one customer give two orders.
    EXPECT_EQ(h[0]["DebiteurNummer"].toInt(), 100);
    EXPECT_EQ(h[1]["DebiteurNummer"].toInt(), 200);
    EXPECT_EQ(h[2]["DebiteurNummer"].toInt(), 100);
    EXPECT_EQ(Regels(501).size(), 2);
    EXPECT_EQ(Regels(502).size(), 1);
    EXPECT_EQ(Regels(503).size(), 1);
    // The codes are stored in upper case; a line item without one stays as it is.
    const QList<QVariantMap> items = Items();
    EXPECT_EQ(items[0]["Klant"].toString(), "AB");
    EXPECT_EQ(items[3]["Klant"].toString(), "EF");
    EXPECT_TRUE(items[4]["Klant"].isNull());
    EXPECT_EQ(items.size(), 5);
}

TEST_F(VBAVerwerkingTest, TheHeaderCopiesTheCustomerAndStartsEntered)
{
    VeilingArtikel();
    // The cash flag "J" and invoice code "3" differ from what a customer gets when the arguments
    // are left out, and from the fixed values of an unknown customer, so finding them on the
    // header shows that they were copied from this customer.
    Klant(100, QStringLiteral("Bloemenhuis Flora"), QStringLiteral("J"), QStringLiteral("3"));
    KlokKlant("AB", 100);
    ZetTeller(0);
    Item(10, "AB", "12345", "ROSA", 300, 0.2);
    ASSERT_EQ(Maak(), QList<int>{1});

    // value(0) gives an empty map when there is no header, so the comparisons below fail one by
    // one instead of reading past the end of the list.
    const QVariantMap h = Hoofden().value(0);
    const QList<std::pair<const char *, QVariant>> verwacht = {
        {"OrderNummer", 1},
        {"DebiteurNummer", 100},
        {"OrderDatum", QDate(2008, 5, 12)},
        {"AfleverDatum", QDate(2008, 5, 12)},
        {"LumDebiteurNaam", "Bloemenhuis Flora"},
        {"LumDebiteurNaam2", "t.a.v. inkoop"},
        {"LumDebiteurAdres", "Veilingweg 12"},
        {"LumDebiteurPostcode", "1431 GN"},
        {"LumDebiteurWoonplaats", "Aalsmeer"},
        {"ZarnDebiteurNaam", "Bloemenhuis Flora winkel"},
        {"ZarnDebiteurNaam2", "achterom"},
        {"ZarnDebiteurAdres", "Dorpsstraat 3a"},
        {"ZarnDebiteurPostcode", "1432 AB"},
        {"ZarnDebiteurWoonplaats", "Kudelstaart"},
        {"RouteKode", 4},
        {"KontantKeuze", "J"},
        {"PassantKeuze", "N"},
        {"KortingKeuze", "J"},
        {"RetourKeuze", "J"},
        {"BestelBonKeuze", "J"},
        {"FaktuurKode", "3"},
        {"AfleverBonKeuze", "N"},
        {"PrijsOpABKeuze", "J"},
        {"AfhalenOfBrengenKeuze", "B"},
        {"ProduktieNummer", 1},
        {"KassaLocatie", QVariant()},
        // Entered, whatever the customer's settings (a cash customer would start at 2).
        {"Status", 1},
        {"UitKassa", false},
    };
    // Compared as text, because the variant type read from the table need not be the type written
    // in the list. An expected QVariant() therefore matches both null and an empty text.
    for (const auto &[veld, waarde] : verwacht)
        EXPECT_EQ(h.value(veld).toString(), waarde.toString()) << veld;
}

TEST_F(VBAVerwerkingTest, ALineItemBecomesAnArticleLineWithItsRemarkQuantityPriceAndVat)
{
    VeilingArtikel();
    Klant(100, QStringLiteral("Bloemenhuis Flora"));
    KlokKlant("AB", 100);
    ZetTeller(500);
    // The article number goes through a whole number, so "0012345" appears in the remark as 12345.
    // The stored amount of 99 does not fit 300 x 0,2 = 60; the line takes over the quantity and
    // the price, and the price is not derived from the amount. VAT "H" comes from the line item.
    Item(10, "AB", "0012345", "ROSA", 300, 0.2, {{"Btw", QStringLiteral("H")}, {"Bedrag", 99.0}});
    Maak();

    const QList<QVariantMap> r = Regels(501);
    ASSERT_EQ(r.size(), 1);
    const QList<std::pair<const char *, QVariant>> verwacht = {
        {"RegelNummer", 1},
        {"ArtikelKode", 999999},
        {"AfleverDatum", QDate(2008, 5, 12)},
        {"Status", 1},
        {"DebiteurNummer", 100},
        {"BRCKode", "B"},
        {"Type", "N"},
        {"ArtikelOmschrijving", "Veilingartikel"},
        {"Opmerking", "12345/ROSA"},
        {"ArtikelGroepKode", "BLOEM"},
        {"ArtikelEenheid", "stuks"},
        {"BTW", "H"},
        {"Aantal", 300.0},
        {"Kostprijs", 0.0},
        {"Prijs", 0.2},
        {"Korting", 0.0},
        {"KontantKeuze", "N"},
        {"PassantKeuze", "N"},
        {"FaktuurKode", "1"},
        {"KortingKeuze", "J"},
        {"RetourKeuze", "J"},
        {"AfleverBonKeuze", "N"},
        {"BestelBonKeuze", "J"},
        {"UitKassa", false},
        // An article line books on the article's own account.
        {"RekeningNrOmzet", QVariant()},
    };
    for (const auto &[veld, waarde] : verwacht)
        EXPECT_EQ(r[0].value(veld).toString(), waarde.toString()) << veld;
}

TEST_F(VBAVerwerkingTest, ContainersOfOneKindTextAndPriceAreSummedIntoLinesAfterTheArticles)
{
    VeilingArtikel();
    Klant(100, QStringLiteral("Bloemenhuis Flora"));
    KlokKlant("AB", 100);
    ZetTeller(500);
    const QString t = QStringLiteral("Deense kar");
    // Kind, text and price together decide whether containers are added up. "Deense kar" occurs
    // four times: twice as AH at 1,25, giving 2 + 2 = 4, once as AS, and once as AH at 9,99. With
    // the "Hoes" that leaves four container lines.
    Item(10, "AB", "1", "ROSA", 10, 1, Fust(1, "AH", t, 2, 1.25) + Fust(2, "AS", t, 1, 5));
    // The same kind and text at another price is billed at its own price.
    Item(20, "AB", "2", "TULP", 10, 1, Fust(1, "AH", t, 3, 9.99) + Fust(2, "AE", QStringLiteral("Hoes"), 4, 0.1));
    Item(30, "AB", "3", "IRIS", 10, 1, Fust(1, "AH", t, 2, 1.25));
    Maak();

    const QList<QVariantMap> r = Regels(501);
    ASSERT_EQ(r.size(), 7);
    struct Verwacht {
        int regel;
        const char *opmerking;
        double aantal;
        double prijs;
        const char *btw;
    };
    // The lines follow the order in which each combination was first met, numbered on from the
    // three article lines. The second letter of the code picks the word in brackets, and the
    // deposit kind is the one with VAT "N" instead of "L".
    const Verwacht tabel[] = {
        {4, "Deense kar (Huur)", 4, 1.25, "L"},
        {5, "Deense kar (Statiegeld)", 1, 5, "N"},
        {6, "Deense kar (Huur)", 3, 9.99, "L"},
        {7, "Hoes (Eenmalig)", 4, 0.1, "L"},
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(r[i]["RegelNummer"].toInt(), i + 1);
    double gefactureerd = 0;
    for (const Verwacht &v : tabel) {
        // Line numbers start at 1 and the list at 0. This indexing needs Regels to return the
        // lines in number order, which the next check confirms.
        const QVariantMap &l = r[v.regel - 1];
        EXPECT_EQ(l["RegelNummer"].toInt(), v.regel);
        EXPECT_EQ(l["Opmerking"].toString(), v.opmerking);
        EXPECT_DOUBLE_EQ(l["Aantal"].toDouble(), v.aantal) << v.opmerking;
        EXPECT_DOUBLE_EQ(l["Prijs"].toDouble(), v.prijs) << v.opmerking;
        EXPECT_EQ(l["BTW"].toString(), v.btw) << v.opmerking;
        // Container lines use the same article 999999 as the article lines but carry their own
        // revenue account, where an article line leaves the field null.
        EXPECT_EQ(l["RekeningNrOmzet"].toInt(), 80810);
        EXPECT_EQ(l["ArtikelKode"].toInt(), 999999);
        EXPECT_EQ(l["DebiteurNummer"].toInt(), 100);
        EXPECT_EQ(l["ArtikelOmschrijving"].toString(), "Veilingartikel");
        gefactureerd += l["Aantal"].toDouble() * l["Prijs"].toDouble();
    }
    // What the auction charged for the containers: 4 x 1,25 + 1 x 5 + 3 x 9,99 + 4 x 0,10.
    EXPECT_NEAR(gefactureerd, 40.37, 1e-9);
}

TEST_F(VBAVerwerkingTest, AContainerRemarkTakesTheFirst39CharactersAndAnyNumberOfContainersIsKept)
{
    // Only the text is cut, at 39 characters, and the kind is added afterwards, so " (Huur)" stays
    // complete even behind a text of 45 characters. Spaces around the text are removed as well.
    EXPECT_EQ(FustOpmerking({"H", QString(45, 'x'), 1, 1}), QString(39, 'x') + " (Huur)");
    EXPECT_EQ(FustOpmerking({"E", "  Hoes  ", 1, 1}), "Hoes (Eenmalig)");
    // A code without a kind letter: the text alone, VAT "L".
    EXPECT_EQ(FustOpmerking({"", "Doos", 1, 1}), "Doos");
    EXPECT_EQ(FustBtw({"", "Doos", 1, 1}), "L");
    QList<FustPost> lijst;
    // 150 different texts give 150 entries, each with quantity 1 at price 1. Adding text "7" again
    // at the same price finds the entry at index 7 and raises it to 3 without lengthening the
    // list.
    for (int i = 0; i < 150; ++i)
        VoegFustToe(lijst, "AH", QString::number(i), 1, 1);
    VoegFustToe(lijst, "AH", "7", 2, 1);
    EXPECT_EQ(lijst.size(), 150);
    EXPECT_EQ(lijst[7].aantal, 3);
    EXPECT_EQ(lijst[7].prijs, 1);
    // At price 3 the same text no longer matches, so a new entry goes to the end and the one at
    // index 7 keeps its quantity of 3.
    VoegFustToe(lijst, "AH", "7", 2, 3);
    ASSERT_EQ(lijst.size(), 151);
    EXPECT_EQ(lijst[7].aantal, 3);
    EXPECT_EQ(lijst[150].aantal, 2);
    EXPECT_EQ(lijst[150].prijs, 3);
}

// One way in which a clock customer leads to no known customer. A null debNr means that no number
// was filled in; melding is the message expected for it, and vast the word that takes the place of
// the name and address fields.
struct OnbekendGeval {
    const char *naam;
    QVariant debNr;
    QString melding;
    QString vast;
};

// Combines the tables and helpers of the fixture with a case as parameter; gtest builds a new
// instance, with its own SetUp, for every case.
class OnbekendeKlant : public VBAVerwerkingTest, public ::testing::WithParamInterface<OnbekendGeval> {};

TEST_P(OnbekendeKlant, TakesTheFixedValuesOnHeaderAndLines)
{
    const OnbekendGeval g = GetParam();
    VeilingArtikel();
    // Other customers with other flags, one of them possibly current.
    Klant(100, QStringLiteral("Bloemenhuis Flora"), QStringLiteral("J"), QStringLiteral("1"));
    Klant(300, QStringLiteral("Hovenier Plant"), QStringLiteral("J"), QStringLiteral("3"));
    // AA sorts before ZZ, so the known customer is handled just before the unknown one and the
    // unknown one gets order 502. The two stored customers have invoice codes "1" and "3" and cash
    // flag "J", while "2" and "N" are expected, so a value left over from either of them would
    // show.
    KlokKlant("AA", 100);
    KlokKlant("ZZ", g.debNr);
    ZetTeller(500);
    Item(10, "AA", "1", "ROSA", 10, 1);
    Item(20, "ZZ", "2", "TULP", 10, 1, Fust(1, "AS", "Kar", 1, 5));
    Maak();

    // Exactly one message: the known customer causes none, and the unknown one is reported once
    // for its order, although that order has both an article line and a container line.
    EXPECT_EQ(meldingen, QStringList{g.melding});
    const QVariantMap h = Hoofden().value(1);
    ASSERT_EQ(h["OrderNummer"].toInt(), 502);
    for (const char *veld : {"LumDebiteurNaam", "LumDebiteurNaam2", "LumDebiteurAdres", "LumDebiteurWoonplaats",
                             "ZarnDebiteurNaam", "ZarnDebiteurNaam2", "ZarnDebiteurAdres", "ZarnDebiteurWoonplaats"})
        EXPECT_EQ(h.value(veld).toString(), g.vast) << veld;
    // The postcodes are the exception among the address fields: they stay null instead of taking
    // the fixed word.
    EXPECT_TRUE(h["LumDebiteurPostcode"].isNull());
    EXPECT_TRUE(h["ZarnDebiteurPostcode"].isNull());
    EXPECT_EQ(h["RouteKode"].toInt(), 0);
    // A number that is not among the customers is still stored on the header as it was entered; a
    // missing number stays null and does not become 0.
    EXPECT_EQ(h["DebiteurNummer"], g.debNr.isNull() ? QVariant() : g.debNr);
    const QList<std::pair<const char *, const char *>> vast = {
        {"KontantKeuze", "N"},   {"PassantKeuze", "N"}, {"KortingKeuze", "N"}, {"RetourKeuze", "N"},
        {"BestelBonKeuze", "N"}, {"FaktuurKode", "2"},  {"AfleverBonKeuze", "J"},
    };
    for (const auto &[veld, waarde] : vast)
        EXPECT_EQ(h.value(veld).toString(), waarde) << veld;
    EXPECT_EQ(h["PrijsOpABKeuze"].toString(), "N");
    const QList<QVariantMap> r = Regels(502);
    ASSERT_EQ(r.size(), 2);
    // The article line and the container line must carry the same fixed flags as the header, so
    // both loops share one list.
    for (const QVariantMap &l : r)
        for (const auto &[veld, waarde] : vast)
            EXPECT_EQ(l.value(veld).toString(), waarde) << veld;
    EXPECT_EQ(r[1]["Opmerking"].toString(), "Kar (Statiegeld)");
}

// The function at the end turns naam into the last part of the test name. gtest accepts only
// letters, digits and underscores there, so a new case needs a name without spaces. The second
// message ends in a space because the number that follows it is empty.
INSTANTIATE_TEST_SUITE_P(
    Gevallen, OnbekendeKlant,
    ::testing::Values(OnbekendGeval{"NotInTheCustomers", 77, "Het klantnummer komt niet voor! 77", "Onbekend"},
                      OnbekendGeval{"WithoutNumber", QVariant(), "Het klantnummer is ongeldig! ", "Ongeldig"}),
    [](const ::testing::TestParamInfo<OnbekendGeval> &i) { return std::string(i.param.naam); });

TEST_F(VBAVerwerkingTest, WithoutArticle999999EveryLineSaysSoAndIsWrittenWithoutPrice)
{
    Klant(100, QStringLiteral("Bloemenhuis Flora"));
    KlokKlant("AB", 100);
    ZetTeller(500);
    Item(10, "AB", "1", "ROSA", 10, 1.5, Fust(1, "AH", "Kar", 2, 3));
    Item(20, "AB", "2", "TULP", 10, 2.5);
    Maak();

    // Two messages for three lines: each article line reports the missing article, the container
    // line does not.
    EXPECT_EQ(meldingen, QStringList(2, PluKomtNietVoorMelding));
    const QList<QVariantMap> r = Regels(501);
    ASSERT_EQ(r.size(), 3);
    for (const QVariantMap &l : r) {
        EXPECT_EQ(l["ArtikelOmschrijving"].toString(), "Onbekend");
        EXPECT_TRUE(l["ArtikelGroepKode"].isNull());
        // The prices 1,5, 2,5 and 3 of the line items are all dropped, while the quantities
        // checked below are kept.
        EXPECT_EQ(l["Prijs"].toDouble(), 0);
    }
    EXPECT_EQ(r[0]["Aantal"].toDouble(), 10);
    EXPECT_EQ(r[2]["Opmerking"].toString(), "Kar (Huur)");
    EXPECT_EQ(r[2]["Aantal"].toDouble(), 2);
}

TEST_F(VBAVerwerkingTest, AWrongCodeIsFoundAfterEveryCodeIsStoredInUpperCase)
{
    KlokKlant("AB", 100);
    Item(10, "ab", "1", "ROSA", 10, 1);
    Item(20, "xy", "2", "TULP", 10, 1);
    Item(30, QString(), "3", "IRIS", 10, 1);
    VBAVerwerking v(Zarn(), Bedrijven(), Bedrijf);
    // Called directly, since Maak expects the check to succeed. The result is false because of
    // "xy", yet that code and the correct "ab" are both stored in upper case, and the line without
    // a code is neither counted as wrong nor filled in.
    EXPECT_FALSE(v.ControleerKodes());
    const QList<QVariantMap> items = Items();
    EXPECT_EQ(items[0]["Klant"].toString(), "AB");
    EXPECT_EQ(items[1]["Klant"].toString(), "XY");
    EXPECT_TRUE(items[2]["Klant"].isNull());
}

TEST_F(VBAVerwerkingTest, ARunThatFailsWritesNoOrderAndGivesItsNumbersBack)
{
    DrieKlanten();
    ZetTeller(500);
    // The third header is refused, as a full disk would.
    Zarn().execSql(QStringLiteral("CREATE TRIGGER weiger BEFORE INSERT ON ordhg WHEN NEW.OrderNummer = 503 "
                                  "BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
    // The trigger lets 501 and 502 through and refuses 503, so the failure falls inside a run that
    // has work to undo. The exception must reach the caller, and the headers, the lines and the
    // counter must all be back where they were.
    EXPECT_THROW(Maak(), db::DbError);

    EXPECT_TRUE(Hoofden().isEmpty());
    EXPECT_TRUE(Rijen("SELECT * FROM ordrg").isEmpty());
    EXPECT_EQ(Teller(), 500);
    // A transaction left open would take later writes on this connection along with it, so the
    // failed run has to end its own.
    EXPECT_FALSE(Zarn().inTransaction());
}

TEST_F(VBAVerwerkingTest, NumbersThatStoredOrdersHaveArePassedOver)
{
    DrieKlanten();
    // The counter typed back behind orders 501 and 503.
    ZetTeller(500);
    Voeg(Zarn(), "ordhg.DB", {{"OrderNummer", 501}, {"DebiteurNummer", 9}, {"Status", 1}});
    Voeg(Zarn(), "ordhg.DB", {{"OrderNummer", 503}, {"DebiteurNummer", 9}, {"Status", 1}});
    // From 500 the next number is 501, which exists, so AB gets 502; 503 exists too, so CD gets
    // 504 and EF 505. The counter ends on the last number used, not on 500 plus the three new
    // orders.
    EXPECT_EQ(Maak(), (QList<int>{502, 504, 505}));
    EXPECT_EQ(Teller(), 505);
    // The two orders stored beforehand belong to customer 9 and have no lines, so this filter and
    // the line count below see only what the run made.
    EXPECT_EQ(Rijen("SELECT * FROM ordhg WHERE DebiteurNummer = 100").size(), 3);
    EXPECT_EQ(Rijen("SELECT * FROM ordrg").size(), 3);
}

TEST_F(VBAVerwerkingTest, AnArticleNumberThatIsNoWholeNumberStopsTheRunBeforeAnythingIsWritten)
{
    VeilingArtikel();
    Klant(100, QStringLiteral("Bloemenhuis Flora"));
    KlokKlant("AB", 100);
    KlokKlant("CD", 100);
    ZetTeller(500);
    Item(10, "AB", "1", "ROSA", 10, 1);
    // The bad number is on the second customer, so the order for AB could have been made. The
    // whole run is refused all the same, and the text of the error names the value that caused it.
    Item(20, "CD", "12a", "TULP", 10, 1);
    try {
        Maak();
        FAIL() << "no error";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.message(), "'12a' is not a valid integer value");
    }
    EXPECT_TRUE(Hoofden().isEmpty());
    EXPECT_EQ(Teller(), 500);
}

TEST_F(VBAVerwerkingTest, WithoutAValidInvoiceDateNothingIsWrittenAndTheReasonIsDutch)
{
    VeilingArtikel();
    Klant(100, QStringLiteral("Bloemenhuis Flora"));
    KlokKlant("AB", 100);
    ZetTeller(500);
    Item(10, "AB", "1", "ROSA", 10, 1);
    VBAVerwerking v(Zarn(), Bedrijven(), Bedrijf);
    try {
        // A default QDate is invalid. This is refused with std::invalid_argument and not with a
        // database error, and its text is UTF-8, so it has to be read back with fromUtf8.
        v.MaakOrders(QDate());
        FAIL() << "no error";
    } catch (const std::invalid_argument &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "De VBA-factuur heeft geen geldige factuurdatum; er zijn geen orders aangemaakt.");
    }
    EXPECT_TRUE(Hoofden().isEmpty());
    EXPECT_EQ(Teller(), 500);
}

// --- An invoice processed twice -------------------------------------------------

class NogmaalsVerwerken : public VBAVerwerkingTest {
protected:
    void SetUp() override
    {
        VBAVerwerkingTest::SetUp();
        VeilingArtikel();
        Klant(100, QStringLiteral("Bloemenhuis Flora"));
        Klant(200, QStringLiteral("Tuincentrum Groen"));
        KlokKlant("AB", 100);
        KlokKlant("CD", 200);
        ZetTeller(500);
        KlokKlant("EF", 100);
        KlokKlant("GH", 200);
        // 40 line items for 4 clock customers, as the auction sends them.
        const QStringList kodes{"AB", "CD", "EF", "GH"};
        // Row numbers run from 10 to 400 and the codes take turns, so each of the four customers
        // has ten lines. A complete run therefore makes 4 orders with 40 lines, and the first one
        // ends with the counter at 504.
        for (int i = 0; i < 40; ++i)
            Item(10 * (i + 1), kodes.at(i % 4), QString::number(100 + i), "ROSA", 10, 1);
    }
    // An antwoord of true or false is what the user replies; nullopt leaves vraagNogmaals unset,
    // as if nobody can be asked. The questions put are added to vragen when it is given.
    // NietNogmaals is copied to the fixture because the object that holds it ends with this call.
    QList<int> Run(std::optional<bool> antwoord, QStringList *vragen = nullptr)
    {
        VBAVerwerking v(Zarn(), Bedrijven(), Bedrijf);
        if (antwoord)
            v.vraagNogmaals = [&](const QString &id, const QDate &d) {
                if (vragen)
                    *vragen << NogmaalsVraag(id, d);
                return *antwoord;
            };
        const QList<int> nummers = v.MaakOrders(QDate(2008, 5, 12));
        nietNogmaals = v.NietNogmaals();
        return nummers;
    }
    bool nietNogmaals = false;
};

TEST_F(NogmaalsVerwerken, TheQuestionNamesTheInvoiceAndItsDate)
{
    EXPECT_EQ(NogmaalsVraag("F2008-0512", QDate(2008, 5, 13)),
              "De VBA-factuur F2008-0512 is al verwerkt op 13-05-2008.\rWilt u deze factuur nogmaals verwerken?");
}

TEST_F(NogmaalsVerwerken, ASecondRunOfTheSameInvoiceIsAskedAboutAndNoChangesNothing)
{
    QStringList vragen;
    // The answer is set to no, but on a first run there is no record of the invoice, so nothing is
    // asked and the orders are made.
    ASSERT_EQ(Run(false, &vragen).size(), 4);
    EXPECT_TRUE(vragen.isEmpty());
    EXPECT_FALSE(nietNogmaals);
    const QList<QVariantMap> verwerkt = Rijen("SELECT * FROM VBAVerwerkt");
    ASSERT_EQ(verwerkt.size(), 1);
    EXPECT_EQ(verwerkt[0]["Factuur-ID"].toString(), "F2008-0512");
    // The record holds the day of processing, not the order date of 12 May 2008 that was passed
    // in; the question later shows this day.
    EXPECT_EQ(verwerkt[0]["Datum"].toDate(), QDate::currentDate());

    // No, and no answer at all: nothing is written.
    EXPECT_TRUE(Run(false, &vragen).isEmpty());
    EXPECT_TRUE(nietNogmaals);
    // Still one question after two refused attempts would be wrong to expect in general; here it
    // is read before the attempt without an answer function, which is counted as a no.
    EXPECT_EQ(vragen, QStringList{NogmaalsVraag("F2008-0512", QDate::currentDate())});
    EXPECT_TRUE(Run(std::nullopt).isEmpty());
    EXPECT_TRUE(nietNogmaals);
    EXPECT_EQ(Hoofden().size(), 4);
    EXPECT_EQ(Rijen("SELECT * FROM ordrg").size(), 40);
    EXPECT_EQ(Teller(), 504);
    EXPECT_EQ(Rijen("SELECT * FROM VBAVerwerkt"), verwerkt);

    // Yes makes the orders again.
    EXPECT_EQ(Run(true), (QList<int>{505, 506, 507, 508}));
    EXPECT_FALSE(nietNogmaals);
    EXPECT_EQ(Hoofden().size(), 8);
}

TEST_F(NogmaalsVerwerken, ACompanyMadeBeforeTheTableGetsItFromItsFirstRun)
{
    Zarn().dropTable(VerwerktTabelNaam);
    ASSERT_FALSE(Zarn().tableExists(VerwerktTabelNaam));
    VBAVerwerking v(Zarn(), Bedrijven(), Bedrijf);
    // Asking about an earlier run must work without the table and simply find nothing; the table
    // is created by the run, not by the question.
    EXPECT_FALSE(v.EerderVerwerkt("F2008-0512").has_value());
    ASSERT_EQ(Run(false).size(), 4);
    EXPECT_TRUE(Zarn().tableExists(VerwerktTabelNaam));
    // The same object now finds the record, so the absence of the table seen earlier is not
    // remembered.
    EXPECT_EQ(v.EerderVerwerkt("F2008-0512"), std::optional<QDate>(QDate::currentDate()));
    EXPECT_TRUE(Run(false).isEmpty());
    EXPECT_EQ(Hoofden().size(), 4);
}

TEST_F(NogmaalsVerwerken, ARunThatFailsRecordsNothing)
{
    // Row 400 is the last of the forty and belongs to GH, so the other three customers are in
    // order when the run fails. The record may only be kept together with the orders; otherwise a
    // new attempt would be asked about orders that do not exist.
    db::Query q(&Zarn(), QStringLiteral("UPDATE VBAFact SET ArtKode = '12a' WHERE RegelNr = 400"));
    q.execSql();
    EXPECT_THROW(Run(false), db::DbError);
    EXPECT_TRUE(Rijen("SELECT * FROM VBAVerwerkt").isEmpty());
    EXPECT_TRUE(Hoofden().isEmpty());
}

TEST_F(NogmaalsVerwerken, ARecordMadeByAnotherRunAfterTheQuestionStopsThisOne)
{
    ASSERT_EQ(Run(false).size(), 4);
    VBAVerwerking v(Zarn(), Bedrijven(), Bedrijf);
    // Yes; meanwhile another run processes it once more and records a new date.
    v.vraagNogmaals = [&](const QString &, const QDate &) {
        db::Query q(&Zarn(), QStringLiteral("UPDATE VBAVerwerkt SET Datum = '2099-01-01'"));
        q.execSql();
        return true;
    };
    try {
        v.MaakOrders(QDate(2008, 5, 12));
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "De VBA-factuur F2008-0512 is intussen door een andere gebruiker "
                                               "verwerkt; er zijn geen orders aangemaakt.");
    }
    EXPECT_EQ(Hoofden().size(), 4);
    EXPECT_EQ(Teller(), 504);
}

// A run in another program killed after its commit, or at any moment, and
// the run started again here: the invoice's orders exist once.
TEST_F(NogmaalsVerwerken, ARunKilledAfterItsCommitOrAnyMomentIsNotDoubledByTheNextRun)
{
    qint64 looptijd = 0; // of a whole run in the other program, to spread the kills over
    for (int poging = 0; poging < 10; ++poging) {
        // The first four trials kill the peer after it has reported its orders and so measure how
        // long a run takes. They must come before the other six, which use looptijd for their
        // waiting time.
        const bool naCommit = poging < 4;
        QElapsedTimer klok;
        klok.start();
        QProcess peer;
        peer.start(QStringLiteral(VBAPEER), {QStringLiteral("verwerk"), BedrijfsMap(), data, QString::number(Bedrijf),
                                             QStringLiteral("2008-05-12")});
        ASSERT_TRUE(peer.waitForStarted(10000)) << poging;
        if (naCommit) {
            ASSERT_TRUE(peer.waitForReadyRead(30000)) << poging;
            ASSERT_EQ(peer.readLine().trimmed(), "verwerkt 4") << poging;
            looptijd = qMax(looptijd, klok.elapsed());
        } else {
            // Somewhere in the run: before, during or after its transaction.
            QTest::qWait(int(looptijd * (poging - 4) / 5));
        }
        peer.kill();
        ASSERT_TRUE(peer.waitForFinished(10000)) << poging;

        // With no as the answer, this run may only make orders when the killed one left no record.
        // Either way there must be 4 orders and 40 lines afterwards; 8 would mean a doubled
        // invoice, fewer a half-written one.
        const QList<int> opnieuw = Run(false);
        EXPECT_EQ(Hoofden().size(), 4) << poging;
        EXPECT_EQ(Rijen("SELECT * FROM ordrg").size(), 40) << poging;
        EXPECT_EQ(Rijen("SELECT * FROM VBAVerwerkt").size(), 1) << poging;
        EXPECT_TRUE(nietNogmaals || opnieuw.size() == 4) << poging;
        if (naCommit) {
            EXPECT_TRUE(nietNogmaals) << poging;
        }

        // The next trial starts without the invoice's orders.
        for (const char *sql : {"DELETE FROM ordhg", "DELETE FROM ordrg", "DELETE FROM VBAVerwerkt"}) {
            db::Query leeg(&Zarn(), QString::fromLatin1(sql));
            leeg.execSql();
        }
    }
}

TEST_F(VBAVerwerkingTest, AnImportRacingWithOrderEntryInAnotherProcessGivesNoNumberTwice)
{
    VeilingArtikel();
    for (int k = 0; k < 50; ++k) {
        // Gives AA to AZ for the first 26 and BA to BX for the rest. With four lines for each code
        // the row numbers run without overlap from 10 to 2000.
        const QString kode = QString(QChar('A' + k / 26)) + QChar('A' + k % 26);
        KlokKlant(kode, 100);
        for (int i = 0; i < 4; ++i)
            Item(k * 40 + i * 10 + 10, kode, QString::number(i), "ROSA", 10, 1);
    }
    Klant(100, QStringLiteral("Bloemenhuis Flora"));
    ZetTeller(1000);

    // Order entry on another PC, taking 300 numbers one at a time.
    QProcess peer;
    peer.start(QStringLiteral(NUMMERPEER), {data, QString::number(Bedrijf), QStringLiteral("300"), BedrijfsMap()});
    ASSERT_TRUE(peer.waitForStarted(10000));
    ASSERT_TRUE(peer.waitForReadyRead(10000));
    // The peer reports ready and waits for "go", so its start-up time is over before the import
    // begins and both really take numbers during the same period.
    ASSERT_EQ(peer.readLine().trimmed(), "ready");
    peer.write("go\n");
    peer.waitForBytesWritten(10000);
    const QList<int> vanImport = Maak();
    peer.closeWriteChannel();
    ASSERT_TRUE(peer.waitForFinished(120000));
    ASSERT_EQ(peer.exitCode(), 0);
    QList<int> vanInvoer;
    // One number on each line; the split leaves an empty piece after the last line end, which
    // would otherwise be read as 0.
    for (const QByteArray &r : peer.readAllStandardOutput().split('\n'))
        if (!r.trimmed().isEmpty())
            vanInvoer << r.trimmed().toInt();

    ASSERT_EQ(vanImport.size(), 50);
    ASSERT_EQ(vanInvoer.size(), 300);
    QSet<int> alle(vanImport.begin(), vanImport.end());
    alle.unite(QSet<int>(vanInvoer.begin(), vanInvoer.end()));
    // A number given to both sides, or twice to one, would make the set smaller than 50 + 300. The
    // counter at 1000 + 350 shows in addition that no number was lost.
    EXPECT_EQ(alle.size(), 350);
    EXPECT_EQ(Teller(), 1350);
    // The orders carry the numbers the import took, each with its four lines.
    const QList<QVariantMap> h = Hoofden();
    ASSERT_EQ(h.size(), 50);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(h[i]["OrderNummer"].toInt(), vanImport[i]);
        EXPECT_FALSE(vanInvoer.contains(vanImport[i]));
    }
    EXPECT_EQ(Rijen("SELECT * FROM ordrg").size(), 200);
}

} // namespace
