// Every SQL text of the program runs on both backends (this test and its
// "_pg" copy on the PostgreSQL server), against the program's own table
// definitions and a few rows. A text of a rules function is run by calling
// the function; a text that a window or the data module holds is run as it
// stands there (the table names its place), with representative values
// bound to its parameters.

#include "app/alltables.h"
#include "catalogue/artikelen/zoekregels.h"
#include "catalogue/stamregels.h"
#include "core/tabellen/tabelcatalogus.h"
#include "fixtures.h"
#include "invoicing/faktuurnummers.h"
#include "invoicing/statistieken/omzetregels.h"
#include "invoicing/tafelstatistiek/tafelstatistiekregels.h"
#include "invoicing/verwerking/lumoverboeking.h"
#include "orders/ordernummers.h"
#include "orders/standaard/standaardbestellingenlijst.h"
#include "orders/zoeken/orderzoekregels.h"
#include "platform/db/db.h"
#include "production/bonnen/bonselectie.h"
#include "production/etiketten/besteletiketten.h"
#include "production/etiketten/produktetiketten.h"
#include "production/lijsten/orderlijsten.h"
#include "recipes/inkoop/bestelregels.h"
#include "recipes/inkoop/inkoopregels.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Waarden = QList<QPair<QString, QVariant>>;

// A text as the program holds it, its parameters' values, and the rows it
// gives (-1: not checked; a write gives none).
struct Tekst {
    // The source the text was taken from. It is only shown with a failure, so a text that changes
    // there has to be changed here by hand.
    const char *waar;
    QString sql;
    // The values go by parameter name, without the colon that the name has in the text.
    Waarden waarden;
    int rijen = -1;
};

// The delivery date of both orders and of their three lines in SetUp(). The texts that select by
// delivery day bind it as ISO text, with the same day as both ends of a range, so they also show
// that the ends are included.
const QString Datum = QStringLiteral("2024-03-05");

// googletest makes a new fixture object for each test, so each test starts with the rows of
// SetUp() and nothing of another test. The row counts expected below are worked out from those
// rows by hand: a row added or changed there can move counts in all three tests.
class SqlTeksten : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every table of every folder in one database: no two share a name.
        for (const core::CatalogTable &t : app::allTables().tables())
            db().createTable(t.def);
        // The rows are chosen to tell cases apart. The last order number is 10 while orders 11 and
        // 12 exist already; article 102 has no label and its group WI has no row in artgpn; order
        // 11 has two lines of type N and order 12 one of type S; one turnover row has no article
        // group and one falls in the year before. Tables without a row here, such as debkrtar and
        // gsn, stay empty.
        const QStringList rijen = {
            "INSERT INTO bdrksn (Nummer, Naam, LaatsteOrderNummer, LaatsteFaktuurNummer) VALUES (1, 'Bakkerij', 10, 500)",
            "INSERT INTO debavl (DebiteurNummer, DebiteurNaam, Zoekveld1, Zoekveld2, DebiteurWoonplaats) VALUES "
            "(1, 'Jansen', 'JAN', 'J1', 'Emmen'), (2, 'Pietersen', 'PIET', 'P1', 'Assen')",
            "INSERT INTO art (Kode, Omschrijving, Verkoopprijs, Artikelgroepkode, Etiket) VALUES "
            "(101, 'Bruin brood', 2.5, 'BR', 'Bruin'), (102, 'Wit brood', 2.25, 'WI', NULL)",
            "INSERT INTO artgpn (Kode, Omschrijving) VALUES ('BR', 'Brood')",
            "INSERT INTO rts (Kode, Omschrijving) VALUES (1, 'Route een')",
            "INSERT INTO ordhg (OrderNummer, DebiteurNummer, ZarnDebiteurNaam, AfleverDatum, OrderDatum, Status, RouteKode, "
            "ProduktieNummer) VALUES (11, 1, 'Jansen', '2024-03-05', '2024-03-01', 1, 1, 1), "
            "(12, 2, 'Pietersen', '2024-03-05', '2024-03-01', 1, 1, 1)",
            "INSERT INTO ordrg (OrderNummer, RegelNummer, ArtikelKode, ArtikelOmschrijving, Aantal, Prijs, Type, "
            "AfleverDatum, DebiteurNummer, BRCKode, TafelNr) VALUES (11, 1, 101, 'Bruin brood', 3, 2.5, 'N', '2024-03-05', "
            "1, 'B', 4), (11, 2, 102, 'Wit brood', 1, 2.25, 'N', '2024-03-05', 1, 'B', 4), "
            "(12, 1, 101, 'Bruin brood', 2, 2.5, 'S', '2024-03-05', 2, 'B', 5)",
            "INSERT INTO omzstat (DebiteurNummer, DebiteurNaam, ArtikelgroepKode, Datum, Aantal, Bedrag) VALUES "
            "(1, 'Jansen', 'BR', '2024-03-05', 3, 7.5), (1, 'Jansen', NULL, '2024-03-06', 1, 2.25), "
            "(2, 'Pietersen', 'BR', '2023-03-05', 2, 5)",
            "INSERT INTO ftrrgr (FaktuurNummer, FaktuurDatum) VALUES (401, '2024-03-05')",
            "INSERT INTO fkrlum (Faktnr, OrderNummer, Volgnr, Soort, Debnr, FaktDatum, periode, jaar, Naam) VALUES "
            "(401, 11, 0, 'D', 1, '2024-03-05', 3, 2024, 'Jansen')",
            "INSERT INTO grh (GroothandelNummer, Naam) VALUES (7, 'Grossier')",
            "INSERT INTO ass (GrondstofNummer, GroothandelNummer, AssortimentOmschrijving, Aantal) VALUES (1, 7, 'Meel', 2)",
        };
        // One statement at a time, so an INSERT that a backend refuses ends the set-up at that
        // statement.
        for (const QString &sql : rijen)
            db().execSql(sql);
    }
    db::Database &db() { return *env.database; }

    // Prepares and runs the text with its values; the rows it gives.
    int Voer(const Tekst &t)
    {
        // The query is local, so it is gone before the caller rolls back its transaction.
        db::Query q(&db(), t.sql);
        for (const auto &[naam, waarde] : t.waarden)
            q.paramByName(naam).setValue(waarde);
        // The first word decides whether the text gives rows. It ends at a space, so a text must
        // have a space, not a line break, after its SELECT or WITH; otherwise it would be run as a
        // write. Leading white space and small letters do no harm.
        const QString eerste = t.sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
        if (eerste != QLatin1String("SELECT") && eerste != QLatin1String("WITH")) {
            // A write has no rows to walk through, so 0 comes back whatever number of rows it
            // changed. The invoicing test below checks that number for its own statements.
            q.execSql();
            return 0;
        }
        q.open();
        int n = 0;
        // The rows are counted by walking to the end, not by asking for a record count, so moving
        // through the result is tried as well.
        for (; !q.eof(); q.next())
            ++n;
        return n;
    }

    // A member of the fixture, so the database exists before SetUp() fills it and goes with the
    // fixture object after the test.
    dbtest::Env env{QStringLiteral("sqlteksten")};
};

// The texts that windows, lists and the data module hold, as they stand there
// (built texts with their pieces filled in as the window fills them).
TEST_F(SqlTeksten, TheTextsOfWindowsAndListsRun)
{
    // How the counts follow from the rows of SetUp(): articles 100 to 101 give only 101; groups A
    // to C take in BR but not WI, so the price lists give one article, also with "a" and "c",
    // since both sides go through upper(); the bake matrix leaves out the S line of order 12 and
    // keeps 2 of the 3 lines. Where 0 is expected a table in the text is empty, or no row meets
    // its condition, and the test shows that the backend accepts the text with its names and
    // parameters, not that it selects well.
    const Tekst teksten[] = {
        {"catalogue/klanten/zoekenroute.cpp", "SELECT Kode, Omschrijving FROM rts\nORDER BY Omschrijving", {}, 1},
        {"catalogue/klantgrid/klantgridbasis.cpp",
         "SELECT DISTINCT DebiteurNummer as Debnr, DebiteurNaam as Naam, Zoekveld1, Zoekveld2, DebiteurStraatnaam as "
         "Straat, DebiteurHuisnummer as Huisnr, DebiteurWoonplaats as Woonplaats FROM  \"Debavl.db\" ",
         {},
         2},
        {"catalogue/klantgrid/selectieprijsafspraken.cpp (debkrtar)",
         "SELECT DISTINCT d.DebiteurNummer as Debnr, d.DebiteurNaam as Naam, d.Zoekveld1, d.Zoekveld2, "
         "d.DebiteurStraatnaam as Straat, d.DebiteurHuisnummer as Huisnr, d.DebiteurWoonplaats as "
         "Woonplaats FROM debavl d WHERE d.DebiteurNummer IN (SELECT DebiteurNummer FROM debkrtar)",
         {},
         0},
        {"catalogue/klantgrid/selectieprijsafspraken.cpp (stdbst)",
         "SELECT DISTINCT d.DebiteurNummer as Debnr, d.DebiteurNaam as Naam, d.Zoekveld1, d.Zoekveld2, "
         "d.DebiteurStraatnaam as Straat, d.DebiteurHuisnummer as Huisnr, d.DebiteurWoonplaats as "
         "Woonplaats FROM debavl d WHERE d.DebiteurNummer IN (SELECT DebiteurNummer FROM stdbst)",
         {},
         0},
        {"catalogue/kortingperklant/kortingzoeken.cpp (per artikel)",
         "SELECT Debkrtar.DebiteurNummer, DebAvl.DebiteurNaam, DebAvl.DebiteurWoonplaats, "
         "Debkrtar.ArtikelKode, Art.Omschrijving FROM Art, Debkrtar, DebAvl "
         "WHERE Art.Kode = Debkrtar.Artikelkode AND Debkrtar.DebiteurNummer = DebAvl.DebiteurNummer "
         "ORDER BY DebAvl.DebiteurNaam, DebAvl.DebiteurWoonplaats, Art.Omschrijving",
         {},
         0},
        {"catalogue/kortingperklant/kortingzoeken.cpp (per artikelgroep)",
         "SELECT Debkrtag.DebiteurNummer, DebAvl.DebiteurNaam, DebAvl.DebiteurWoonplaats, "
         "Debkrtag.ArtikelgroepKode, ArtGpn.Omschrijving FROM ArtGpn, Debkrtag, DebAvl "
         "WHERE ArtGpn.Kode = Debkrtag.Artikelgroepkode "
         "AND Debkrtag.DebiteurNummer = DebAvl.DebiteurNummer "
         "ORDER BY DebAvl.DebiteurNaam, DebAvl.DebiteurWoonplaats, ArtGpn.Omschrijving",
         {},
         0},
        {"catalogue/lijsten/artikelenlijst.cpp (op nummer)",
         "SELECT * FROM art WHERE Kode BETWEEN :dVan AND :dTotEnMet ORDER BY Kode",
         {{"dVan", 100}, {"dTotEnMet", 101}},
         1},
        {"catalogue/lijsten/artikelenlijst.cpp (op omschrijving)", "SELECT * FROM art ORDER BY Kode", {}, 2},
        {"catalogue/lijsten/kortinglijsten.cpp (per artikel)",
         "SELECT debkrtar.DebiteurNummer, debavl.DebiteurNaam, debkrtar.ArtikelKode, art.Omschrijving, debkrtar.Prijs, "
         "debkrtar.Korting FROM debkrtar, debavl, art\n"
         "WHERE (debkrtar.DebiteurNummer = debavl.DebiteurNummer AND debkrtar.ArtikelKode = art.Kode AND "
         "debkrtar.DebiteurNummer BETWEEN :dVanDebiteurNummer AND :dTotEnMetDebiteurNummer)\n"
         "ORDER BY debkrtar.DebiteurNummer, debkrtar.ArtikelKode",
         {{"dVanDebiteurNummer", 1}, {"dTotEnMetDebiteurNummer", 99999999}},
         0},
        {"catalogue/lijsten/kortinglijsten.cpp (per artikelgroep)",
         "SELECT debkrtag.DebiteurNummer, debavl.DebiteurNaam, debkrtag.ArtikelgroepKode, artgpn.Omschrijving, "
         "debkrtag.Korting FROM debkrtag, debavl, artgpn\n"
         "WHERE debkrtag.DebiteurNummer = debavl.DebiteurNummer AND debkrtag.ArtikelgroepKode = artgpn.Kode AND "
         "debkrtag.DebiteurNummer BETWEEN :dVanDebiteurNummer AND :dTotEnMetDebiteurNummer\n"
         "ORDER BY debkrtag.DebiteurNummer, debkrtag.ArtikelgroepKode",
         {{"dVanDebiteurNummer", 1}, {"dTotEnMetDebiteurNummer", 99999999}},
         0},
        {"catalogue/lijsten/prijsniveaulijsten.cpp (prijsniveaus)",
         "SELECT DISTINCT artprsnv.ArtikelKode, art.Omschrijving, art.Artikelgroepkode, artprsnv.PrijsNiveau, "
         "artprsnv.VerkoopPrijs, art.Verkoopprijs AS Standaard_prijs FROM artprsnv, art "
         "WHERE art.Kode = artprsnv.ArtikelKode AND artprsnv.ArtikelKode >= :Van AND artprsnv.ArtikelKode <= :Tot "
         "ORDER BY artprsnv.ArtikelKode, artprsnv.PrijsNiveau, artprsnv.VerkoopPrijs, art.Omschrijving, "
         "art.Artikelgroepkode, Standaard_prijs",
         {{"Van", 0}, {"Tot", 99999999}},
         0},
        {"catalogue/lijsten/prijsniveaulijsten.cpp (actieprijzen)",
         "SELECT DISTINCT artprsac.ArtikelKode, art.Omschrijving, art.Artikelgroepkode, artprsac.Prijs AS Actieprijs, "
         "artprsac.Van, artprsac.TotEnMet, art.Verkoopprijs AS standaardprijs FROM artprsac, art "
         "WHERE art.Kode = artprsac.ArtikelKode AND artprsac.ArtikelKode >= :Van AND artprsac.ArtikelKode <= :Tot "
         "ORDER BY artprsac.ArtikelKode, Actieprijs, artprsac.Van, artprsac.TotEnMet, art.Omschrijving, "
         "art.Artikelgroepkode, standaardprijs",
         {{"Van", 0}, {"Tot", 99999999}},
         0},
        {"catalogue/mailing/mailingregels.cpp (DebiteurWoonplaats)",
         "SELECT DebiteurNummer, DebiteurWoonplaats FROM debavl ORDER BY DebiteurNummer", {}, 2},
        {"catalogue/prijslijst/prijslijstperklant.cpp",
         "SELECT Kode, Omschrijving, Verkoopprijs, Artikelgroepkode, BTW FROM art.DB "
         "WHERE upper(Artikelgroepkode) BETWEEN upper(coalesce(:dVanArtikelgroep, '')) "
         "AND upper(coalesce(:dTotEnMetArtikelgroep, '')) ORDER BY Kode",
         {{"dVanArtikelgroep", "A"}, {"dTotEnMetArtikelgroep", "C"}},
         1},
        {"catalogue/zoekenopomschrijving.cpp (artgpn)", "SELECT Kode, Omschrijving FROM artgpn ORDER BY Omschrijving", {}, 1},
        {"core/start/hoofddatamodule.cpp AfdrukkenArtikelQuery", "SELECT * FROM art", {}, 2},
        {"core/start/hoofddatamodule.cpp (order lines by article)",
         "SELECT * FROM ordrg, ordhg WHERE ordrg.OrderNummer = ordhg.OrderNummer ORDER BY ordrg.ArtikelKode", {}, 3},
        {"core/start/hoofddatamodule.cpp OverzichtBestellingenQuery",
         "SELECT * FROM ordhg, ordrg WHERE ordhg.OrderNummer = ordrg.OrderNummer ORDER BY ordhg.OrderNummer", {}, 3},
        {"core/start/hoofddatamodule.cpp PrijslijstPerDebiteurQuery",
         "SELECT debavl.DebiteurNummer, debavl.DebiteurNaam, debavl.KortingKeuze,debavl.PrijsNiveau,"
         "art.Kode,art.Omschrijving,art.Verkoopprijs,art.Artikelgroepkode,art.BTW FROM debavl,art\n"
         "WHERE debavl.DebiteurNummer BETWEEN :dVanDebiteurNummer AND :dTotEnMetDebiteurNummer AND "
         "upper(art.Artikelgroepkode) BETWEEN upper(:dVanArtikelgroep) AND "
         "upper(:dTotEnMetArtikelgroep)",
         {{"dVanDebiteurNummer", 1}, {"dTotEnMetDebiteurNummer", 1}, {"dVanArtikelgroep", "a"}, {"dTotEnMetArtikelgroep", "c"}},
         1},
        {"core/start/hoofddatamodule.cpp OverzichtKortingenPerKlantPerArtikelQuery",
         "SELECT debkrtar.*, debavl.DebiteurNaam, art.Omschrijving FROM debkrtar, debavl, art "
         "WHERE debkrtar.DebiteurNummer = debavl.DebiteurNummer AND debkrtar.ArtikelKode = art.Kode "
         "ORDER BY debkrtar.DebiteurNummer, debkrtar.ArtikelKode",
         {},
         0},
        {"core/start/hoofddatamodule.cpp OverzichtKortingenPerKlantPerArtikelgroepQuery",
         "SELECT debkrtag.*, debavl.DebiteurNaam, artgpn.Omschrijving FROM debkrtag, debavl, artgpn "
         "WHERE debkrtag.DebiteurNummer = debavl.DebiteurNummer AND "
         "debkrtag.ArtikelgroepKode = artgpn.Kode "
         "ORDER BY debkrtag.DebiteurNummer, debkrtag.ArtikelgroepKode",
         {},
         0},
        {"invoicing/statistieken/omzetstatistiekontwerp.cpp",
         "SELECT * FROM omzsum WHERE DebiteurNummer >= :van AND DebiteurNummer <= :tm "
         "ORDER BY DebiteurNummer, ArtikelgroepKode",
         {{"van", 0}, {"tm", 99999999}},
         0},
        {"orders/standaard/standaardbestellingenlijst.cpp", StandaardBestellingenSql,
         {{"dVanDebiteur", 1}, {"dTotEnMetDebiteur", 99999999}, {"dVanArtikel", 0}, {"dTotEnMetArtikel", 99999999}},
         0},
        {"orders/veiling/vbasplitsing.cpp", "SELECT RegelNr FROM VBAFact WHERE RegelNr > :van AND RegelNr < :tot",
         {{"van", 1}, {"tot", 10}},
         0},
        {"orders/veiling/vbaverwerking.cpp (invoice ids)",
         "SELECT DISTINCT \"Factuur-ID\" FROM VBAFact WHERE Klant IS NOT NULL AND Klant <> '' AND \"Factuur-ID\" <> '' "
         "ORDER BY \"Factuur-ID\"",
         {},
         0},
        {"orders/veiling/vbaverwerking.cpp (codes)", "SELECT Kode FROM Commis", {}, 0},
        {"orders/veiling/vbaverwerking.cpp (codes and customers)", "SELECT Kode, DebNr FROM Commis", {}, 0},
        {"production/baklijst/produktielijst.cpp",
         "SELECT ordhg.OrderNummer, ordhg.AfleverDatum, ordhg.ProduktieNummer, ordhg.RouteKode, ordrg.Type, "
         "ordrg.Aantal, ordrg.BRCKode, ordrg.ArtikelKode, ordrg.ArtikelOmschrijving, ordrg.ArtikelGroepKode, "
         "ordrg.Opmerking FROM ordhg\n"
         "JOIN ordrg ON ordrg.OrderNummer = ordhg.OrderNummer\n"
         "WHERE ordhg.AfleverDatum BETWEEN :van AND :totEnMet\n"
         "ORDER BY ordhg.OrderNummer, ordrg.RegelNummer, ordrg.ArtikelKode",
         {{"van", Datum}, {"totEnMet", Datum}},
         3},
        {"production/bakmatrix/bakmatrix.cpp (customers)",
         "SELECT DISTINCT ordhg.DebiteurNummer FROM ordhg WHERE "
         "ordhg.AfleverDatum BETWEEN :van AND :totEnMet AND ordhg.ProduktieNummer = :nummer"
         " AND ordhg.DebiteurNummer IS NOT NULL ORDER BY ordhg.DebiteurNummer",
         {{"van", Datum}, {"totEnMet", Datum}, {"nummer", 1}},
         2},
        {"production/bakmatrix/bakmatrix.cpp (lines)",
         "SELECT ordrg.DebiteurNummer, ordrg.Type, ordrg.Aantal, ordrg.BRCKode, "
         "ordrg.ArtikelKode, ordrg.ArtikelOmschrijving, ordrg.ArtikelGroepKode, "
         "ordrg.Opmerking FROM ordhg\n"
         "JOIN ordrg ON ordrg.OrderNummer = ordhg.OrderNummer\nWHERE "
         "ordhg.AfleverDatum BETWEEN :van AND :totEnMet AND ordhg.ProduktieNummer = :nummer"
         " AND (ordrg.Type = 'N' OR ordrg.Type = 'B')"
         " AND (ordrg.BRCKode IS NULL OR ordrg.BRCKode <> 'C')"
         " AND ordrg.Aantal <> 0\n"
         "ORDER BY ordhg.DebiteurNummer, ordhg.OrderNummer, ordrg.RegelNummer, ordrg.ArtikelKode",
         {{"van", Datum}, {"totEnMet", Datum}, {"nummer", 1}},
         2},
        {"production/bonnen/bonselectie.cpp (company)", "SELECT * FROM bdrksn WHERE Nummer = :nummer", {{"nummer", 1}}, 1},
        {"production/lijsten/orderlijsten.cpp VerdeellijstSql", orderlijsten::VerdeellijstSql,
         {{"dProduktieNummer", 1.0}, {"dAfleverDatum", Datum}, {"dVanArtikelKode", 0}, {"dTotEnMetArtikelKode", 999}},
         2},
        {"production/lijsten/orderlijsten.cpp RoutelijstSql", orderlijsten::RoutelijstSql,
         {{"dVanRoute", 0}, {"dTotEnMetRoute", 99}, {"dAfleverDatum", Datum}, {"dProduktieNummer", 1.0}},
         2},
        {"production/lijsten/orderlijsten.cpp OverzichtBestellingenSql", orderlijsten::OverzichtBestellingenSql,
         {{"dOrderDatum", Datum}},
         3},
        {"recipes/assortiment/assortimentzoeken.cpp",
         "SELECT GrondstofNummer, GroothandelNummer, AssortimentOmschrijving FROM ass "
         "WHERE GroothandelNummer = 7 ORDER BY AssortimentOmschrijving",
         {},
         1},
        {"recipes/bestellingen/bestellingenontwerp.cpp",
         "SELECT bsl.*, grh.* FROM bsl\nJOIN grh ON grh.GroothandelNummer = bsl.BestGrhNr\n"
         "ORDER BY bsl.BestGrhNr, bsl.BestOrderNr, bsl.BestGrMemo",
         {},
         0},
        {"recipes/groothandel/groothandelzoeken.cpp", "SELECT GroothandelNummer, Naam, Woonplaats FROM grh ORDER BY Naam", {}, 1},
        {"recipes/grossierprijzen/grondstofzoeken2.cpp",
         "SELECT Kode, Omschrijving, PercentageDrogeStof, Gram, Prijs FROM gsn ORDER BY Omschrijving", {}, 0},
        {"recipes/grossierprijzen/inkoopgrondstofzoeken.cpp",
         "SELECT Grstvolgnr, Grstoms, Grstprspe FROM inkgsn WHERE Grstgrhnd = 7 ORDER BY Grstoms", {}, 0},
        {"recipes/recepten/receptzoeken.cpp (by description)",
         "SELECT rec.ArtikelKode,art.Omschrijving FROM rec,art WHERE UPPER(art.Omschrijving) LIKE "
         "UPPER(:dSearch) AND art.Kode = rec.ArtikelKode ORDER BY art.Omschrijving",
         {{"dSearch", "br%"}},
         0},
        {"recipes/recepten/receptzoeken.cpp (per production group)",
         "SELECT DISTINCT d.ProduktiegroepKode, d1.Omschrijving\nFROM Recp d, Prdgpn d1\nWHERE\n"
         "(d1.Kode = d.ProduktiegroepKode)\nORDER BY d.ProduktiegroepKode, d1.Omschrijving",
         {},
         0},
    };
    // The texts do not build on each other: each runs in a transaction of its own on the rows of
    // SetUp(), so their order is free and a new one can go anywhere in the table.
    for (const Tekst &t : teksten) {
        SCOPED_TRACE(t.waar);
        // Writes are undone, so that each text sees the same rows.
        db().startTransaction();
        // An exception is caught for each text apart, so one that a backend refuses is reported
        // with its place and the ones after it still run.
        try {
            const int n = Voer(t);
            // A negative number leaves the count unchecked; the text then only has to run.
            if (t.rijen >= 0)
                EXPECT_EQ(n, t.rijen);
        } catch (const std::exception &e) {
            // ADD_FAILURE() marks the test as failed without leaving it, so the rollback below is
            // still reached.
            ADD_FAILURE() << e.what();
        }
        // Stands after the catch so that it runs in both cases. PostgreSQL refuses further
        // statements in a transaction in which one has failed, so without it the first error would
        // make the next texts fail too.
        db().rollback();
    }
}

// The statements that the invoicing run prepares once and runs per order
// (verwerkloop.cpp, lumoverboeking.cpp through SchrijfOpdracht), with
// their values by position.
TEST_F(SqlTeksten, TheStatementsOfTheInvoicingRunRun)
{
    // Unlike Tekst, the values go by position, in the order of the question marks, and the number
    // is that of the rows changed, not of rows given.
    struct Opdracht {
        const char *waar;
        QString sql;
        QVariantList waarden;
        int rijen; // rows changed
    };
    // Order 11 has two lines, so the status update changes 2 rows; order 12 has one, so the delete
    // takes 1. Each INSERT adds 1. In the customer row Volgnr and Soort are written in the text
    // itself, so 14 values fill 16 columns and the third value, 2, is Debnr. In the journal row
    // Volgnr is a parameter, so there the third value is Volgnr and Debnr comes fourth. The
    // amounts are those of order 12: 2 times 2.50 is 5.00, and with 0.45 added 5.45.
    const Opdracht opdrachten[] = {
        {"invoicing/verwerking/verwerkloop.cpp (line status)", "UPDATE ordrg SET Status = ? WHERE OrderNummer = ?", {2, 11}, 2},
        {"invoicing/verwerking/verwerkloop.cpp (lines gone)", "DELETE FROM ordrg WHERE OrderNummer = ?", {12}, 1},
        {"invoicing/verwerking/verwerkloop.cpp (customer row)",
         "INSERT INTO fkrlum (Faktnr, OrderNummer, Volgnr, Soort, Debnr, FaktDatum, periode, "
         "jaar, Naam, Adres, PostKode, Woonplaats, BedrExclBtw, BTWH, BTWL, BedrInclBtw) "
         "VALUES (?, ?, 0, 'D', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
         {402, 12, 2, Datum, 3, 2024, "Pietersen", "Weg 1", "9400 AA", "Assen", 5.0, 0.45, 0.0, 5.45},
         1},
        {"invoicing/verwerking/verwerkloop.cpp (journal row)",
         "INSERT INTO fkrlum (Faktnr, OrderNummer, Volgnr, Soort, Debnr, FaktDatum, periode, "
         "jaar, rekeningnummer, Omschrijving, Type, Bedrag) "
         "VALUES (?, ?, ?, 'G', ?, ?, ?, ?, ?, ?, ?, ?)",
         {402, 12, 1, 2, Datum, 3, 2024, "8000", "Omzet", "C", 5.0},
         1},
        {"invoicing/verwerking/lumoverboeking.cpp (ledger)", "INSERT INTO DoorbFkt (Faktnr, OrderNummer) VALUES (?, ?)",
         {402, 12},
         1},
    };
    // Each statement is undone before the next, so the inserts for order 12 do not depend on the
    // delete before them, nor on each other.
    for (const Opdracht &o : opdrachten) {
        SCOPED_TRACE(o.waar);
        try {
            db().startTransaction();
            // The statement is held by reference and belongs to the database, not to this loop, so
            // it must be left ready for another use; that is what the reset below is for.
            db::backend::Statement &st = db().cachedStatement(o.sql);
            // Positions of parameters start at 1, those of the list at 0: the update binds 2 at
            // position 1 and 11 at position 2.
            for (int i = 0; i < o.waarden.size(); ++i)
                st.bind(i + 1, o.waarden[i]);
            // A write gives no rows, so the first step carries it out and the loop ends without a
            // body.
            while (st.step()) {
            }
            // Ends this run of the statement before the transaction is rolled back, so that it
            // does not stay active on the connection.
            st.reset();
            // The count belongs to the last write on the connection, so it is read before anything
            // else is run there and before the rollback.
            EXPECT_EQ(db().connection().changes(), o.rijen);
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
        // Also reached after an exception, so that a refused statement does not leave its
        // transaction open for the next startTransaction().
        db().rollback();
    }
}

// The texts of the rules functions, run by calling the functions.
TEST_F(SqlTeksten, TheTextsOfTheRulesFunctionsRun)
{
    // One name for the database in all the functions below, which capture it by reference and run
    // while it is alive.
    db::Database &d = db();
    // A name to show with a failure and the call with its own checks. There is no general row
    // count here, since each function gives something else.
    struct Functie {
        const char *waar;
        std::function<void()> doe;
    };
    // These run in this order on one database, and what a function commits stays for the ones
    // after it; this differs from the two tests above. The order number reserved first is the one
    // given back next, and the turnover summary needs the row of 2023, so it stands before the
    // call of OpschonenOmzet for that year. A new function can best be added where it does not
    // change rows that a later one counts.
    const Functie functies[] = {
        {"orders/ordernummers.cpp ReserveerOrderNummer (first free number past the taken ones)",
         [&] {
             // Puts the counter at a known value, whatever ran before this function.
             d.execSql(QStringLiteral("UPDATE bdrksn SET LaatsteOrderNummer = 10"));
             // The number after 10 is 11, but orders 11 and 12 are there already, so 13 is the
             // first free one. The database is passed twice because the company list and the
             // orders share one database in this test.
             EXPECT_EQ(orders::ReserveerOrderNummer(d, 1, d), 13);
         }},
        {"orders/ordernummers.cpp GeefOrderNummerTerug",
         [&] {
             // Takes back the 13 that was reserved just before. The same number a second time is
             // refused, so this entry only holds directly after the reservation.
             EXPECT_TRUE(orders::GeefOrderNummerTerug(d, 1, 13));
             EXPECT_FALSE(orders::GeefOrderNummerTerug(d, 1, 13));
         }},
        {"invoicing/faktuurnummers.cpp",
         [&] {
             // Both database arguments are the same one here as well; 1 is the company in bdrksn,
             // whose last invoice number is 500.
             invoicing::FaktuurNummers nummers(d, d, 1);
             EXPECT_EQ(nummers.LaatsteFaktuurNummer(), 500);
             // Both numbers are taken within one transaction and count on from 500, so the second
             // sees the first before anything is committed. An exception before the commit leaves
             // the transaction open; the end of the loop below clears that up.
             d.startTransaction();
             EXPECT_EQ(nummers.NieuwFaktuurNummer(), 501);
             EXPECT_EQ(nummers.NieuwFaktuurNummer(), 502);
             d.commit();
             // Called after the commit, and the last number is then expected to be 502, the second
             // of the two taken.
             nummers.VolgBedrijfsKonstanten();
             EXPECT_EQ(nummers.LaatsteFaktuurNummer(), 502);
         }},
        {"invoicing/statistieken/omzetregels.cpp BerekenOmzetSummary",
         [&] {
             // The same month in two years: March 2024 as the chosen period and March 2023 as the
             // one to compare with. Each of the three rows of omzstat falls in exactly one of
             // them.
             statistieken::OmzetSelectie s;
             s.gekozenJaar = 2024;
             s.periodeVan = QDate(2024, 3, 1);
             s.periodeTotEnMet = QDate(2024, 3, 31);
             s.vorigJaarVan = QDate(2023, 3, 1);
             s.vorigJaarTotEnMet = QDate(2023, 3, 31);
             // The function leaves its result in the table omzsum, so that is read back with a
             // statement of its own instead of from a return value.
             statistieken::BerekenOmzetSummary(d, s);
             auto st = d.connection().prepare(QStringLiteral(
                 "SELECT DebiteurNummer, DebiteurNaam, ArtikelgroepOmschrijving, BedragPM, BedragVJ FROM omzsum"
                 " ORDER BY DebiteurNummer, ArtikelgroepKode"));
             // The rows are turned into text to compare them in one go, order included. A number
             // is written without trailing zeros, so 7.5 stays "7.5" and 5.0 becomes "5".
             QStringList rijen;
             while (st->step())
                 rijen << QStringLiteral("%1 %2 %3 %4 %5")
                              .arg(st->columnInt64(0))
                              .arg(st->columnText(1), st->columnText(2))
                              .arg(st->columnDouble(3))
                              .arg(st->columnDouble(4));
             // Jansen's 2.25 of 6 March has no article group and comes out as "Onbekend", ahead of
             // the 7.5 for Brood. Pietersen sold nothing in March 2024, yet has a row, with 0 for
             // the period and the 5 of March 2023 in the last column.
             EXPECT_EQ(rijen, QStringList({"1 Jansen Onbekend 2.25 0", "1 Jansen Brood 7.5 0", "2 Pietersen Brood 0 5"}));
         }},
        {"invoicing/statistieken/omzetregels.cpp OmzetPerArtikelgroep",
         [&] {
             // Over the whole of 2024 two turnover rows are in range, but only the one of group BR
             // lies between A and Z; the one without a group adds no entry, so one is left.
             statistieken::GrafiekSelectie s;
             s.periodeVan = QDate(2024, 1, 1);
             s.periodeTotEnMet = QDate(2024, 12, 31);
             s.groepVan = QStringLiteral("A");
             s.groepTotEnMet = QStringLiteral("Z");
             EXPECT_EQ(statistieken::OmzetPerArtikelgroep(d, s).size(), 1);
         }},
        {"invoicing/statistieken/omzetregels.cpp FaktuurRegisterSelectie",
         [&] {
             // The query comes back unopened, and the caller opens it. The one invoice in ftrrgr,
             // 401 of 5 March, lies within the month.
             auto q = statistieken::FaktuurRegisterSelectie(d, QDate(2024, 3, 1), QDate(2024, 3, 31));
             q->open();
             EXPECT_EQ(q->recordCount(), 1);
         }},
        {"invoicing/statistieken/omzetregels.cpp OpschonenOmzet",
         [&] { EXPECT_EQ(statistieken::OpschonenOmzet(d, 2023), 1); }},
        {"invoicing/tafelstatistiek/tafelstatistiekregels.cpp MaakTafelStatistiek",
         [&] {
             // The three order lines name two tables, 4 twice and 5 once, and the result has two
             // entries.
             tafelstatistiek::Selectie s;
             s.Van = QDate(2024, 3, 1);
             s.TotEnMet = QDate(2024, 3, 31);
             EXPECT_EQ(tafelstatistiek::MaakTafelStatistiek(d, s).size(), 2);
         }},
        {"invoicing/verwerking/lumoverboeking.cpp OverboekenNaarLum",
         [&] {
             // The bookkeeping's tables in a database of their own, as its alias has.
             dbtest::Env lum(QStringLiteral("sqltekstenlum"));
             // Only the tables of the bookkeeping are made here, so a text that looks for one of
             // the company's tables on this side fails. The name differs from that of the
             // fixture's database, which is open at the same time.
             for (const core::CatalogTable *t : app::allTables().tables(core::TableFolder::Bookkeeping))
                 lum.database->createTable(t->def);
             // One row is waiting in fkrlum, that of invoice 401, and one is reported as carried
             // over.
             EXPECT_EQ(invoicing::OverboekenNaarLum(d, *lum.database), 1);
         }},
        {"catalogue/stamregels.cpp LaagsteVrijeNummer",
         [&] { EXPECT_EQ(stamregels::LaagsteVrijeNummer(d, QStringLiteral("debavl"), QStringLiteral("DebiteurNummer")), 3); }},
        {"recipes/inkoop/inkoopregels.cpp HoogsteNummer",
         [&] { EXPECT_EQ(inkoop::HoogsteNummer(d, QStringLiteral("art"), QStringLiteral("Kode")), 102); }},
        {"production/etiketten/produktetiketten.cpp ArtikelEtiket",
         [&] { EXPECT_EQ(produktetiketten::ArtikelEtiket(d, 101).value_or(QString()), QStringLiteral("Bruin")); }},
        {"recipes/inkoop/bestelregels.cpp NieuweBestelling",
         [&] {
             // Wholesaler 7 is the one in grh. The same order is made twice below, which takes the
             // path for an order that is there already.
             inkoop::LopendeBestelling b;
             b.groothandel = 7;
             b.orderNummer = 1;
             b.bestelDatum = QDate(2024, 3, 5);
             b.leverDatum = QDate(2024, 3, 6);
             inkoop::NieuweBestelling(d, b, true);
             inkoop::NieuweBestelling(d, b, true); // the first moves to bsltot
             // Two counts in one row, so a single step gives both: one order in bsl, the second,
             // and one in bsltot, the first.
             auto st = d.connection().prepare(QStringLiteral("SELECT (SELECT count(*) FROM bsl), (SELECT count(*) FROM bsltot)"));
             // A fatal check leaves only this function, not the test: the loop below goes on with
             // the next one.
             ASSERT_TRUE(st->step());
             EXPECT_EQ(st->columnInt64(0), 1);
             EXPECT_EQ(st->columnInt64(1), 1);
         }},
        {"production/etiketten/besteletiketten.cpp BouwWerkTabel",
         [&] {
             // The range 0 to 999 takes in both articles, so all three order lines count. The
             // fields that are not set keep their defaults.
             besteletiketten::Selectie s;
             s.vanArtikel = 0;
             s.totEnMetArtikel = 999;
             EXPECT_EQ(besteletiketten::BouwWerkTabel(d, s), 3);
         }},
        {"production/bonnen/bonselectie.cpp BonHoofden",
         [&] {
             // Orders 11 and 12 are both delivered on 5 March, so there are two headers, although
             // there are three lines.
             bonnen::BonSelectie s;
             s.afleverDatum = QDate(2024, 3, 5);
             auto q = bonnen::BonHoofden(d, s);
             q->open();
             EXPECT_EQ(q->recordCount(), 2);
         }},
        {"catalogue/artikelen/zoekregels.cpp WoordZoekSql",
         [&] {
             // The text has five parameters, Zoekoms1 to Zoekoms5, and each needs a value. Those
             // that are not used get "%", which matches any description, so only the first narrows
             // the search. "%brood%" fits both articles.
             db::Query q(&d, artikelzoeken::WoordZoekSql());
             for (int i = 1; i <= 5; ++i)
                 q.paramByName(QStringLiteral("Zoekoms%1").arg(i)).setAsString(i == 1 ? QStringLiteral("%brood%") : QStringLiteral("%"));
             q.open();
             EXPECT_EQ(q.recordCount(), 2);
         }},
        {"orders/zoeken/orderzoekregels.cpp ZoekSql, every search field",
         [&] {
             // Runs from the first to the last value of the search fields, both included, so a
             // field added between them is tried without a change here; one added after Zoekveld2
             // is not.
             for (int veld = orderzoeken::Adres; veld <= orderzoeken::Zoekveld2; ++veld) {
                 // The number of the field is shown with a failure, next to the name of the
                 // function that the outer loop gives.
                 SCOPED_TRACE(veld);
                 db::Query q(&d, orderzoeken::ZoekSql(veld));
                 q.open();
                 // No search value is given, so the choice of field must not lose an order: both
                 // come back each time.
                 EXPECT_EQ(q.recordCount(), 2);
             }
         }},
    };
    // As in the tests above, an exception is reported and the rest still runs. A function that
    // fails may leave rows that a later one counts on, however, so the first failure is the one to
    // look at first.
    for (const Functie &f : functies) {
        SCOPED_TRACE(f.waar);
        try {
            f.doe();
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
        // Most functions leave no transaction open, so it is asked first. One is left when an
        // exception comes between a start and its commit, for instance while the second invoice
        // number is taken; without this rollback the functions after it would work inside that
        // transaction.
        if (d.inTransaction())
            d.rollback();
    }
}

} // namespace
