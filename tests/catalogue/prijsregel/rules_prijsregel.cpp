// The customer price rule on its own: every step of the precedence and its
// pitfalls in one table of cases, asked in both variants, then the VAT
// conversion of the price list in a table of its own.

#include "catalogue/prijsregel/klantprijsregel.h"
#include "platform/db/db.h"
#include "platform/db/fields.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

using namespace prijsregel;
using namespace db::fields;

namespace {

// Checks the customer price rule against a database in a temporary folder, through its two
// answers: a price with a separate discount for order entry, and one net price for the price list.
// The test bodies turn each row of a case table into records and then put the same customer and
// article to a KlantPrijsRegel. Tables have to be created and filled before the rule is asked. The
// VAT cases use the same fixture but first read company settings from bdrksn. The remaining tests
// cover records that do not exist and the positions of other open cursors.
constexpr int Klantnummer = 7;
constexpr int Artikelkode = 100;

// The day comes first, then the month. The fixed year is a leap year, so D(29, 2) is a valid date
// and really is the day before D(1, 3).
QDate D(int dag, int maand) { return QDate(2024, maand, dag); }

// A company folder with the tables the rule reads (only the fields it reads
// and their keys), and company 1 in its own bdrksn.
class PrijsRegelFixture : public ::testing::Test {
protected:
    // Gives each test its own empty tables. The path is set before the database is opened, and the
    // tables are created after that.
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test continues without
        // a folder.
        ASSERT_TRUE(m_map.isValid());
        m_database.setPath(m_map.path());
        m_database.open();
        // The text after each field list names the key fields. Agreements are keyed by customer
        // and article together, and actions by article and start date, so one article can have
        // several actions as long as they start on different days. Aanvdeb is left out on purpose
        // of this list, because the VAT cases need a company with the table and one without it.
        for (const db::TableDef &t : {
                 table("art", {integer("Kode"), text("Omschrijving", 30), text("Artikelgroepkode", 6),
                               real("Verkoopprijs"), text("BTW", 1)}, "Kode"),
                 table("debavl", {integer("DebiteurNummer"), text("DebiteurNaam", 30), text("KortingKeuze", 1),
                                  integer("PrijsNiveau")}, "DebiteurNummer"),
                 table("debkrtar", {integer("DebiteurNummer"), integer("ArtikelKode"), real("Prijs"), real("Korting")},
                       "DebiteurNummer;ArtikelKode"),
                 table("debkrtag", {integer("DebiteurNummer"), text("ArtikelgroepKode", 6), real("Korting")},
                       "DebiteurNummer;ArtikelgroepKode"),
                 table("artprsnv", {integer("ArtikelKode"), integer("PrijsNiveau"), real("VerkoopPrijs")},
                       "ArtikelKode;PrijsNiveau"),
                 table("artprsac", {integer("ArtikelKode"), real("Prijs"), date("Van"), date("TotEnMet")},
                       "ArtikelKode;Van"),
                 table("bdrksn", {integer("Nummer"), text("Naam", 40), real("BTWHoog"), real("BTWLaag"),
                                  text("PrijsExclusiefBTWKeuze", 1)}, "Nummer"),
             })
            m_database.createTable(t);
    }

    // Called only by cases that want the table, before the first row goes into it and before the
    // rule is constructed.
    void MaakAanvdeb()
    {
        m_database.createTable(
            table("Aanvdeb", {integer("Debiteurnummer"), text("PrijsLijstExclusiefBTW", 1)}, "Debiteurnummer"));
    }

    // Appends one record through a table object of its own, so a call leaves no cursor behind for
    // the next. Fields that are not named are never assigned; several tests count on that, for
    // instance for a customer without a price level.
    void voegToe(const QString &tabel, std::initializer_list<std::pair<const char *, QVariant>> waarden)
    {
        db::Table t(&m_database, tabel);
        t.open();
        t.append();
        for (const auto &[naam, waarde] : waarden)
            t.fieldByName(naam).setValue(waarde);
        t.post();
    }

    // Members are constructed in this order and destroyed in reverse. The database holds a pointer
    // to the session, so the session has to come first, and the folder has to outlive both.
    QTemporaryDir m_map;
    db::Session m_sessie{std::make_unique<db::MemoryAliasConfig>()};
    db::Database m_database{&m_sessie, QStringLiteral("Prijsregel")};
};

// Both dates belong to the period: the cases expect the action price on the first day and on the
// last day, and the sales price one day outside either end.
struct Actie {
    double prijs;
    QDate van, totEnMet;
};

// The defaults describe a customer without discounts or price level and an article of 2.00, so a
// case names only what differs. Designated initializers must follow the order of declaration,
// which also fixes where a new field can be named in the cases. The expected results default to
// zero, so a new case has to fill in both order and lijst.
struct Geval {
    const char *wat;
    const char *kortingKeuze = "N";   // the customer's, and the order header's
    int prijsNiveau = 0;              // the customer's
    double verkoopprijs = 2.00;
    bool afspraak = false;
    // Without a value the row gets an empty QVariant, whereas 0 is written as a number. The cases
    // need both, since an agreement can lack a price or carry a price of 0.
    std::optional<double> afspraakPrijs = {};
    std::optional<double> afspraakKorting = {};
    const char *groep = nullptr;      // a group-discount row for this group code
    double groepKorting = 0;
    std::optional<double> niveauPrijs = {};   // a price-level row ...
    int niveauRij = 2;                    // ... at this level
    std::vector<Actie> acties = {};       // appended in this order
    // Lies inside the period of 1 to 7 March that most actions use, so a case about something else
    // does not need to name a date.
    QDate datum = D(5, 3);
    // The price is expected rounded to three decimals, with the discount beside it and not yet
    // taken off.
    PrijsEnKorting order = {};        // BepaalPrijsEnKorting
    // The discount is already taken off and nothing is rounded: 1.25 with 10 % gives 1.125 here,
    // while order holds {1.25, 10}.
    double lijst = 0;                 // PrijsVoorDebiteur, article without VAT code
};

const Geval Gevallen[] = {
    {.wat = "sales price when nothing else applies", .order = {2.00, 0}, .lijst = 2.00},
    {.wat = "no discounts: the agreed price, its discount ignored", .afspraak = true, .afspraakPrijs = 1.25,
     .afspraakKorting = 10, .order = {1.25, 0}, .lijst = 1.25},
    {.wat = "no discounts: an agreement without price falls through", .afspraak = true, .afspraakKorting = 10,
     .niveauPrijs = 1.90, .order = {2.00, 0}, .lijst = 2.00},
    {.wat = "no discounts: agreed price 0 is no agreed price, the level applies", .prijsNiveau = 2,
     .afspraak = true, .afspraakPrijs = 0, .niveauPrijs = 1.90, .order = {1.90, 0}, .lijst = 1.90},
    {.wat = "no discounts: agreed price 0 is no agreed price, the action applies", .afspraak = true,
     .afspraakPrijs = 0, .acties = {{1.50, D(1, 3), D(7, 3)}}, .order = {1.50, 0}, .lijst = 1.50},
    {.wat = "no discounts: the group discount is not looked at", .groep = "BR", .groepKorting = 10,
     .order = {2.00, 0}, .lijst = 2.00},
    {.wat = "a lower-case j grants no discounts", .kortingKeuze = "j", .afspraak = true, .afspraakKorting = 5,
     .groep = "BR", .groepKorting = 10, .order = {2.00, 0}, .lijst = 2.00},
    {.wat = "an empty choice grants no discounts", .kortingKeuze = "", .groep = "BR", .groepKorting = 10,
     .order = {2.00, 0}, .lijst = 2.00},
    {.wat = "discounts: agreed price and discount", .kortingKeuze = "J", .afspraak = true, .afspraakPrijs = 1.25,
     .afspraakKorting = 10, .order = {1.25, 10}, .lijst = 1.125},
    {.wat = "discounts: a discount-only agreement decides over level and action", .kortingKeuze = "J",
     .prijsNiveau = 2, .afspraak = true, .afspraakKorting = 5, .niveauPrijs = 1.90,
     .acties = {{1.50, D(1, 3), D(7, 3)}}, .order = {2.00, 5}, .lijst = 1.90},
    {.wat = "discounts: an agreement of 0 and 0 decides", .kortingKeuze = "J", .prijsNiveau = 2, .afspraak = true,
     .afspraakPrijs = 0, .afspraakKorting = 0, .niveauPrijs = 1.90, .acties = {{1.50, D(1, 3), D(7, 3)}},
     .order = {2.00, 0}, .lijst = 2.00},
    {.wat = "discounts: an empty agreement decides", .kortingKeuze = "J", .prijsNiveau = 2, .afspraak = true,
     .niveauPrijs = 1.90, .order = {2.00, 0}, .lijst = 2.00},
    {.wat = "discounts: the agreement decides over the group", .kortingKeuze = "J", .afspraak = true,
     .afspraakPrijs = 1.60, .groep = "BR", .groepKorting = 10, .order = {1.60, 0}, .lijst = 1.60},
    {.wat = "discounts: the group discount", .kortingKeuze = "J", .groep = "BR", .groepKorting = 10,
     .order = {2.00, 10}, .lijst = 1.80},
    {.wat = "discounts: a group row of 0 % decides", .kortingKeuze = "J", .prijsNiveau = 2, .groep = "BR",
     .groepKorting = 0, .niveauPrijs = 1.90, .acties = {{1.50, D(1, 3), D(7, 3)}}, .order = {2.00, 0},
     .lijst = 2.00},
    {.wat = "discounts: the group code compares exactly", .kortingKeuze = "J", .prijsNiveau = 2, .groep = "br",
     .groepKorting = 10, .niveauPrijs = 1.90, .order = {1.90, 0}, .lijst = 1.90},
    {.wat = "discounts: no agreement and no group row fall through to the action", .kortingKeuze = "J",
     .acties = {{1.50, D(1, 3), D(7, 3)}}, .order = {1.50, 0}, .lijst = 1.50},
    {.wat = "the price level", .prijsNiveau = 2, .niveauPrijs = 1.90, .order = {1.90, 0}, .lijst = 1.90},
    {.wat = "a price level beats an action price", .prijsNiveau = 2, .niveauPrijs = 1.90,
     .acties = {{1.50, D(1, 3), D(7, 3)}}, .order = {1.90, 0}, .lijst = 1.90},
    {.wat = "a level without a row for the article", .prijsNiveau = 3, .niveauPrijs = 1.90,
     .acties = {{1.50, D(1, 3), D(7, 3)}}, .order = {1.50, 0}, .lijst = 1.50},
    {.wat = "level 0 gives no level price", .prijsNiveau = 0, .niveauPrijs = 1.90, .niveauRij = 0,
     .order = {2.00, 0}, .lijst = 2.00},
    {.wat = "a negative level gives no level price", .prijsNiveau = -1, .niveauPrijs = 1.90, .niveauRij = -1,
     .order = {2.00, 0}, .lijst = 2.00},
    {.wat = "an action on its first day", .acties = {{1.50, D(1, 3), D(7, 3)}}, .datum = D(1, 3),
     .order = {1.50, 0}, .lijst = 1.50},
    {.wat = "an action on its last day", .acties = {{1.50, D(1, 3), D(7, 3)}}, .datum = D(7, 3),
     .order = {1.50, 0}, .lijst = 1.50},
    {.wat = "an action the day after", .acties = {{1.50, D(1, 3), D(7, 3)}}, .datum = D(8, 3),
     .order = {2.00, 0}, .lijst = 2.00},
    {.wat = "an action the day before", .acties = {{1.50, D(1, 3), D(7, 3)}}, .datum = D(29, 2),
     .order = {2.00, 0}, .lijst = 2.00},
    {.wat = "overlapping actions: the earliest start wins, whatever was stored first",
     .acties = {{1.60, D(3, 3), D(10, 3)}, {1.50, D(1, 3), D(7, 3)}}, .order = {1.50, 0}, .lijst = 1.50},
    {.wat = "overlapping actions: a later one once the first has ended",
     .acties = {{1.60, D(3, 3), D(10, 3)}, {1.50, D(1, 3), D(7, 3)}}, .datum = D(8, 3), .order = {1.60, 0},
     .lijst = 1.60},
    {.wat = "no valid date matches no action", .acties = {{1.50, D(1, 3), D(7, 3)}}, .datum = QDate(),
     .order = {2.00, 0}, .lijst = 2.00},
    {.wat = "order entry rounds the sales price to three decimals", .verkoopprijs = 2.0005, .order = {2.001, 0},
     .lijst = 2.0005},
    {.wat = "order entry rounds the agreed price, not the discount", .kortingKeuze = "J", .afspraak = true,
     .afspraakPrijs = 1.23449, .afspraakKorting = 12.345, .order = {1.234, 12.345},
     .lijst = 1.23449 * (1 - 12.345 / 100)},
    {.wat = "order entry rounds the level price", .prijsNiveau = 2, .niveauPrijs = 1.9996, .order = {2.000, 0},
     .lijst = 1.9996},
    {.wat = "order entry rounds the action price", .acties = {{1.4444, D(1, 3), D(7, 3)}}, .order = {1.444, 0},
     .lijst = 1.4444},
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Geval. Without it a failing case would be shown as raw bytes instead of its description.
void PrintTo(const Geval &g, std::ostream *os) { *os << g.wat; }

// The parameter comes in through a second base class, so PrijsRegelFixture itself stays usable for
// the TEST_F tests, which have no parameter.
class PrijsRegel : public PrijsRegelFixture, public ::testing::WithParamInterface<Geval> {};

// Writes the records a case describes, adds rows that belong to others, and asks both variants of
// one rule object. Since both read the same records, a difference between order and lijst comes
// from the variant and not from the data.
TEST_P(PrijsRegel, BothVariantsFollowThePrecedence)
{
    const Geval &g = GetParam();
    // The customer has no name and the article no description: they exist
    // by their key.
    voegToe("art", {{"Kode", Artikelkode}, {"Artikelgroepkode", "BR"}, {"Verkoopprijs", g.verkoopprijs},
                    {"BTW", "N"}});
    // The customer's stored choice is the same as the one passed below as the header's, so both
    // variants work with one choice. A separate test lets the two differ.
    voegToe("debavl", {{"DebiteurNummer", Klantnummer}, {"KortingKeuze", g.kortingKeuze},
                       {"PrijsNiveau", g.prijsNiveau}});
    if (g.afspraak) {
        // An agreement row is written even when price and discount are both empty, because under
        // "J" the mere presence of the row decides.
        voegToe("debkrtar", {{"DebiteurNummer", Klantnummer}, {"ArtikelKode", Artikelkode},
                             {"Prijs", g.afspraakPrijs ? QVariant(*g.afspraakPrijs) : QVariant()},
                             {"Korting", g.afspraakKorting ? QVariant(*g.afspraakKorting) : QVariant()}});
    }
    // Rows of another customer and another article must not count.
    voegToe("debkrtar", {{"DebiteurNummer", Klantnummer + 1}, {"ArtikelKode", Artikelkode}, {"Prijs", 0.10}});
    // The prices 0.10, 0.20 and 0.30 of these foreign rows occur in no expected result, so a
    // lookup on half a key shows up in the failing value.
    voegToe("debkrtar", {{"DebiteurNummer", Klantnummer}, {"ArtikelKode", Artikelkode + 1}, {"Prijs", 0.20}});
    // The pointer decides whether there is a row, not the percentage: a group row of 0 % has to be
    // written, because it stops the search before the level and the action.
    if (g.groep)
        voegToe("debkrtag", {{"DebiteurNummer", Klantnummer}, {"ArtikelgroepKode", g.groep}, {"Korting", g.groepKorting}});
    // The row's level is independent of the customer's. Customer level 3 with a row at level 2
    // finds nothing, and the cases for 0 and -1 store a matching row to show that such levels are
    // not looked up.
    if (g.niveauPrijs)
        voegToe("artprsnv", {{"ArtikelKode", Artikelkode}, {"PrijsNiveau", g.niveauRij}, {"VerkoopPrijs", *g.niveauPrijs}});
    for (const Actie &a : g.acties)
        voegToe("artprsac", {{"ArtikelKode", Artikelkode}, {"Prijs", a.prijs}, {"Van", a.van}, {"TotEnMet", a.totEnMet}});
    // This action runs through the whole year, so for the valid dates in the table only the
    // article code keeps it out.
    voegToe("artprsac", {{"ArtikelKode", Artikelkode + 1}, {"Prijs", 0.30}, {"Van", D(1, 1)}, {"TotEnMet", D(31, 12)}});

    // No VAT settings are passed here, and the list prices are expected without any conversion.
    KlantPrijsRegel regel(m_database);
    const PrijsEnKorting pk =
        regel.BepaalPrijsEnKorting(Artikelkode, Klantnummer, QString::fromLatin1(g.kortingKeuze), g.datum);
    EXPECT_DOUBLE_EQ(pk.prijs, g.order.prijs) << g.wat;
    EXPECT_DOUBLE_EQ(pk.korting, g.order.korting) << g.wat;
    // The discount comes off the unrounded price. For 1.23449 with 12.345 % that gives about
    // 1.0821, where starting from the rounded 1.234 would give about 1.0817.
    EXPECT_DOUBLE_EQ(regel.PrijsVoorDebiteur(Artikelkode, Klantnummer, g.datum), g.lijst) << g.wat;
}

// Each entry of the table becomes a test of its own with a fresh fixture, so a new row in Gevallen
// is enough to add a case and no records carry over.
INSTANTIATE_TEST_SUITE_P(Gevallen, PrijsRegel, ::testing::ValuesIn(Gevallen));

// The stored choice is "N" while the header says "J". That must give 2.00 with the group's 10 %;
// with "N" in the header the group row is skipped and level 2, taken from the customer, gives
// 1.90.
TEST_F(PrijsRegelFixture, OrderEntryTakesTheDiscountChoiceOfTheHeaderAndTheLevelOfTheCustomer)
{
    voegToe("art", {{"Kode", Artikelkode}, {"Artikelgroepkode", "BR"}, {"Verkoopprijs", 2.00}});
    voegToe("debavl", {{"DebiteurNummer", Klantnummer}, {"KortingKeuze", "N"}, {"PrijsNiveau", 2}});
    voegToe("debkrtag", {{"DebiteurNummer", Klantnummer}, {"ArtikelgroepKode", "BR"}, {"Korting", 10}});
    voegToe("artprsnv", {{"ArtikelKode", Artikelkode}, {"PrijsNiveau", 2}, {"VerkoopPrijs", 1.90}});
    KlantPrijsRegel regel(m_database);

    const PrijsEnKorting metKorting = regel.BepaalPrijsEnKorting(Artikelkode, Klantnummer, "J", D(5, 3));
    EXPECT_DOUBLE_EQ(metKorting.prijs, 2.00);
    EXPECT_DOUBLE_EQ(metKorting.korting, 10);
    EXPECT_DOUBLE_EQ(regel.BepaalPrijsEnKorting(Artikelkode, Klantnummer, "N", D(5, 3)).prijs, 1.90);
    // A customer who is not there has level 0.
    EXPECT_DOUBLE_EQ(regel.BepaalPrijsEnKorting(Artikelkode, Klantnummer + 5, "N", D(5, 3)).prijs, 2.00);
    // An article that is not there: sales price 0.
    EXPECT_DOUBLE_EQ(regel.BepaalPrijsEnKorting(Artikelkode + 9, Klantnummer, "N", D(5, 3)).prijs, 0);
}

// The rule reads the same tables that other code may have open. Three cursors are put on the
// second record, the rule is asked for other keys, and the cursors must still be there afterwards.
TEST_F(PrijsRegelFixture, ReadsByKeyAndLeavesOtherCursorsWhereTheyWere)
{
    // Three rows per table make the second record neither the first nor the last, so a cursor that
    // was reset or run to the end would be noticed.
    for (int k = 1; k <= 3; ++k) {
        voegToe("art", {{"Kode", k}, {"Verkoopprijs", 1.0 * k}});
        voegToe("debavl", {{"DebiteurNummer", k}});
        voegToe("debkrtar", {{"DebiteurNummer", k}, {"ArtikelKode", k}, {"Prijs", 0.5 * k}});
        voegToe("artprsac", {{"ArtikelKode", k}, {"Prijs", 0.1}, {"Van", D(1, 1)}, {"TotEnMet", D(2, 1)}});
    }
    db::Table art(&m_database, "art");
    db::Table afspraken(&m_database, "debkrtar");
    db::Table acties(&m_database, "artprsac");
    for (db::Table *t : {&art, &afspraken, &acties}) {
        t->open();
        t->next();
    }
    KlantPrijsRegel regel(m_database);
    // The agreement for customer 3 and article 3 is 0.5 * 3 = 1.5. It goes before the action price
    // of 0.1, although that action is running on 1 January.
    EXPECT_DOUBLE_EQ(regel.PrijsVoorDebiteur(3, 3, D(1, 1)), 1.5);
    // Customer 2 has an agreement for article 2 but none for article 1, and no level, so the
    // search ends at the action of article 1 and not at its sales price of 1.0.
    EXPECT_DOUBLE_EQ(regel.BepaalPrijsEnKorting(1, 2, "N", D(1, 1)).prijs, 0.1);
    EXPECT_EQ(art.fieldByName("Kode").asInteger(), 2);
    EXPECT_EQ(afspraken.fieldByName("ArtikelKode").asInteger(), 2);
    EXPECT_EQ(acties.fieldByName("ArtikelKode").asInteger(), 2);
}

// The price list's VAT conversion of a net price of 1.80 (2.00 less a group
// discount of 10 %), rates 21 and 6.
struct BTWGeval {
    const char *wat;
    const char *bedrijfExclusief;    // PrijsExclusiefBTWKeuze
    bool aanvdeb;                    // the company has the table
    // A blank choice is a different case from nullptr: there the row exists but says nothing. Both
    // end with the company's setting.
    const char *klantKeuze;          // nullptr: no row for the customer
    const char *btw;
    double prijs;
    // Expected separately from the price, because the list can be without VAT while the price is
    // not converted, as with an unknown VAT code.
    bool lijstExclusief;
};

// A conversion takes place only where the customer's choice differs from the company's. Removing 6
// % from 1.80 gives 1.80 / 106 * 100, about 1.698; adding 21 % gives 1.80 + 0.378 = 2.178.
// Lower-case choices count here, unlike the discount choice, where "j" grants nothing.
const BTWGeval BTWGevallen[] = {
    {"no Aanvdeb, stored without VAT", "J", false, nullptr, "H", 1.80, true},
    {"no Aanvdeb, stored with VAT", "N", false, nullptr, "L", 1.80, false},
    {"a lower-case j in the company", "j", false, nullptr, "H", 1.80, true},
    {"VAT removed, low", "N", true, "J", "L", 1.80 / 106 * 100, true},
    {"VAT removed, high, lower-case choice and code", "N", true, "j", "h", 1.80 / 121 * 100, true},
    {"VAT added, low", "J", true, "N", "L", 1.80 + 1.80 * 6 / 100, false},
    {"VAT added, high", "J", true, "N", "H", 1.80 + 1.80 * 21 / 100, false},
    {"both without VAT", "J", true, "J", "H", 1.80, true},
    {"both with VAT", "N", true, "N", "H", 1.80, false},
    {"a blank choice follows the company", "J", true, " ", "H", 1.80, true},
    {"no row follows the company", "N", true, nullptr, "H", 1.80, false},
    {"no VAT code converts nothing", "N", true, "J", "N", 1.80, true},
    {"an unknown VAT code converts nothing", "J", true, "N", "X", 1.80, false},
};

void PrintTo(const BTWGeval &g, std::ostream *os) { *os << g.wat; }

class PrijslijstBTW : public PrijsRegelFixture, public ::testing::WithParamInterface<BTWGeval> {};

// Sets up one customer whose net price is 1.80 and varies only the company's setting, the
// customer's list choice and the article's VAT code.
TEST_P(PrijslijstBTW, ConvertsTheNetPriceForTheCustomersList)
{
    const BTWGeval &g = GetParam();
    voegToe("bdrksn", {{"Nummer", 1}, {"BTWHoog", 21}, {"BTWLaag", 6}, {"PrijsExclusiefBTWKeuze", g.bedrijfExclusief}});
    voegToe("art", {{"Kode", Artikelkode}, {"Artikelgroepkode", "BR"}, {"Verkoopprijs", 2.00}, {"BTW", g.btw}});
    // The "J" is needed for the group discount of 10 %, which brings 2.00 down to the 1.80 all
    // cases start from.
    voegToe("debavl", {{"DebiteurNummer", Klantnummer}, {"KortingKeuze", "J"}});
    voegToe("debkrtag", {{"DebiteurNummer", Klantnummer}, {"ArtikelgroepKode", "BR"}, {"Korting", 10}});
    if (g.aanvdeb) {
        MaakAanvdeb();
        if (g.klantKeuze)
            voegToe("Aanvdeb", {{"Debiteurnummer", Klantnummer}, {"PrijsLijstExclusiefBTW", g.klantKeuze}});
    }
    // The settings are read after the company row is written and handed to the rule, which does
    // the conversion with them.
    const BTWInstellingen btw = LeesBTWInstellingen(m_database, 1);
    KlantPrijsRegel regel(m_database, btw);
    EXPECT_EQ(regel.AanvdebAanwezig(), g.aanvdeb) << g.wat;
    EXPECT_EQ(regel.PrijsLijstExclusiefBTW(Klantnummer), g.lijstExclusief) << g.wat;
    // No date is passed here. No action rows were added, so the result does not depend on the day
    // the test runs.
    EXPECT_DOUBLE_EQ(regel.PrijsVoorDebiteur(Artikelkode, Klantnummer), g.prijs) << g.wat;
}

INSTANTIATE_TEST_SUITE_P(Gevallen, PrijslijstBTW, ::testing::ValuesIn(BTWGevallen));

// Only company 1 exists, so reading company 2 must give both rates 0 and prices with VAT. The last
// check asks for a list without VAT, which differs from that setting, and a rate of 0 still leaves
// 1.80 as it was.
TEST_F(PrijsRegelFixture, ACompanyThatIsNotThereConvertsNothing)
{
    voegToe("bdrksn", {{"Nummer", 1}, {"BTWHoog", 21}, {"BTWLaag", 6}, {"PrijsExclusiefBTWKeuze", "J"}});
    const BTWInstellingen b = LeesBTWInstellingen(m_database, 2);
    EXPECT_FALSE(b.prijsExclusiefBTW);
    EXPECT_EQ(b.hoog, 0);
    EXPECT_EQ(b.laag, 0);
    EXPECT_DOUBLE_EQ(ZetOmVoorBTW(1.80, "H", true, b), 1.80);
}

} // namespace
