/*
 * Fills a folder with a fixed, repeatable set of articles, recipes and orders, and opens it over
 * two connections so that the same data can be read through the engine and through raw SQLite.
 * Constructing a Dag does it all: MaakMap creates the registered tables and fills them in one
 * transaction, after which the raw connection and then the engine's database are opened on the
 * same folder. The values are computed from the row number with remainders instead of random
 * numbers, so each run yields the same rows. The code helpers wrap their argument, which keeps
 * references between tables within the codes that were generated.
 */
#pragma once
// The generated busy day the production benchmarks share: 300 customers, one
// order each, 5,000 lines over 200 articles (every tenth a box of another),
// recipes of 6 lines (100 articles their own, the rest their production
// group's), all delivered on one day.

#include "catalogusmap.h"
#include "rawsqlite.h"
#include "orders/ordertables.h"
#include "platform/db/db.h"
#include "production/productiontables.h"
#include "recipes/recipetables.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace productiedag {

constexpr int kKlanten = 300;
// Not a multiple of kKlanten: 5000 = 16 * 300 + 200, so orders 1 to 200 get 17 lines and orders
// 201 to 300 get 16.
constexpr int kRegels = 5000;
constexpr int kArtikelen = 200;
constexpr int kGroepen = 20;
constexpr int kProduktiegroepen = 5;
constexpr int kGrondstoffen = 40;
inline const QDate kDag(2026, 12, 17);

// Wraps at kGroepen and pads to two digits: 7 and 27 both give G07, and 20 gives G00. Filling
// artgpn with rows 1 to 20 therefore makes each code once.
inline QString Groep(int i) { return QStringLiteral("G%1").arg(i % kGroepen, 2, 10, QLatin1Char('0')); }
// Because kProduktiegroepen divides kGroepen, an article and its group lead to the same code:
// article 27 is in G07, and both 27 and 7 give P2.
inline QString Produktiegroep(int i) { return QStringLiteral("P%1").arg(i % kProduktiegroepen); }
inline QString Grondstof(int i) { return QStringLiteral("GS%1").arg(i % kGrondstoffen); }

inline void MaakMap(const QString &map)
{
    bench::CatalogusMap m(map);
    // Tables must be registered before createMissingTables, which works from this catalogue, and
    // must exist before the fills below.
    core::TableCatalog catalogus;
    orders::registerOrderTables(catalogus);
    recipes::registerRecipeTables(catalogus);
    production::registerProductionTables(catalogus);
    core::createMissingTables(m.database, catalogus, core::TableFolder::Company);
    db::Database &d = m.database;
    // One transaction spans all the fills, so the thousands of rows are not committed one at a
    // time.
    d.startTransaction();
    bench::vul(d, QStringLiteral("prdgpn"), kProduktiegroepen, [](db::Table &t, int i) {
        t.fieldByName(QStringLiteral("Kode")).setAsString(Produktiegroep(i));
        t.fieldByName(QStringLiteral("Omschrijving")).setAsString(QStringLiteral("Afdeling %1").arg(i));
    });
    bench::vul(d, QStringLiteral("artgpn"), kGroepen, [](db::Table &t, int i) {
        t.fieldByName(QStringLiteral("Kode")).setAsString(Groep(i));
        t.fieldByName(QStringLiteral("ProduktieGroepKode")).setAsString(Produktiegroep(i));
        t.fieldByName(QStringLiteral("Omschrijving")).setAsString(QStringLiteral("Groep %1").arg(i));
    });
    bench::vul(d, QStringLiteral("art"), kArtikelen, [](db::Table &t, int i) {
        t.fieldByName(QStringLiteral("Kode")).setAsInteger(i);
        t.fieldByName(QStringLiteral("Omschrijving")).setAsString(QStringLiteral("Artikel %1").arg(i));
        t.fieldByName(QStringLiteral("Type")).setAsString(QStringLiteral("N"));
        t.fieldByName(QStringLiteral("Artikelgroepkode")).setAsString(Groep(i));
        // Article 200 is left out because its content would be article 201, which does not exist.
        // Boxes are 10, 20 up to 190 and hold 11, 21 up to 191, so a box never contains another
        // box.
        if (i % 10 == 0 && i < kArtikelen) {
            t.fieldByName(QStringLiteral("BevatKode")).setAsInteger(i + 1);
            t.fieldByName(QStringLiteral("BevatAantal")).setAsFloat(6);
        }
        t.fieldByName(QStringLiteral("Drogestof")).setAsInteger(30 + i % 20);
        t.fieldByName(QStringLiteral("Gistverlies")).setAsFloat(2);
        // Set for odd articles only; for even ones the field is left unfilled, so both cases occur
        // in the data.
        if (i % 2)
            t.fieldByName(QStringLiteral("Afweegspeling")).setAsFloat(1);
    });
    bench::vul(d, QStringLiteral("gsn"), kGrondstoffen, [](db::Table &t, int i) {
        t.fieldByName(QStringLiteral("Kode")).setAsString(Grondstof(i));
        t.fieldByName(QStringLiteral("Omschrijving")).setAsString(QStringLiteral("Grondstof %1").arg(i));
        // Every third raw material gets 0, so the zero case occurs beside the 85.
        t.fieldByName(QStringLiteral("PercentageDrogeStof")).setAsFloat(i % 3 ? 85 : 0);
        t.fieldByName(QStringLiteral("Gram")).setAsFloat(1000);
        t.fieldByName(QStringLiteral("Prijs")).setAsFloat(0.5 + i % 7);
    });
    // Covers articles 1 to 100; articles 101 to 200 get no row here.
    bench::vul(d, QStringLiteral("rec"), kArtikelen / 2, [](db::Table &t, int i) {
        t.fieldByName(QStringLiteral("ArtikelKode")).setAsInteger(i);
    });
    bench::vul(d, QStringLiteral("recign"), kArtikelen / 2 * 6, [](db::Table &t, int i) {
        // Six rows in a run share an article: rows 1 to 6 give article 1 with VolgNr 1 to 6, row 7
        // gives article 2 with VolgNr 1, and row 600 gives article 100 with VolgNr 6.
        t.fieldByName(QStringLiteral("ArtikelKode")).setAsInteger((i - 1) / 6 + 1);
        t.fieldByName(QStringLiteral("VolgNr")).setAsInteger((i - 1) % 6 + 1);
        // 7 and 40 share no factor, so the six lines of one recipe name six different raw
        // materials. The factor 3 in recpign works the same way.
        t.fieldByName(QStringLiteral("GrondstofKode")).setAsString(Grondstof(i * 7));
        t.fieldByName(QStringLiteral("Verhouding")).setAsFloat(10 + i % 90);
    });
    bench::vul(d, QStringLiteral("recp"), kProduktiegroepen, [](db::Table &t, int i) {
        t.fieldByName(QStringLiteral("ProduktiegroepKode")).setAsString(Produktiegroep(i));
    });
    bench::vul(d, QStringLiteral("recpign"), kProduktiegroepen * 6, [](db::Table &t, int i) {
        // The quotient runs from 1 to 5, and 5 wraps to P0, so each production group gets six
        // lines.
        t.fieldByName(QStringLiteral("ProduktiegroepKode")).setAsString(Produktiegroep((i - 1) / 6 + 1));
        t.fieldByName(QStringLiteral("VolgNr")).setAsInteger((i - 1) % 6 + 1);
        t.fieldByName(QStringLiteral("GrondstofKode")).setAsString(Grondstof(i * 3));
        t.fieldByName(QStringLiteral("Verhouding")).setAsFloat(20 + i % 50);
    });
    // Codes 1 to 10 are the range of i % 10 + 1, the route given to most orders below.
    bench::vul(d, QStringLiteral("rts"), 10, [](db::Table &t, int i) {
        t.fieldByName(QStringLiteral("Kode")).setAsInteger(i);
        t.fieldByName(QStringLiteral("Omschrijving")).setAsString(QStringLiteral("Route %1").arg(i));
    });
    bench::vul(d, QStringLiteral("ordhg"), kKlanten, [](db::Table &t, int i) {
        t.fieldByName(QStringLiteral("OrderNummer")).setAsInteger(i);
        t.fieldByName(QStringLiteral("DebiteurNummer")).setAsInteger(i);
        t.fieldByName(QStringLiteral("AfleverDatum")).setAsDate(kDag);
        t.fieldByName(QStringLiteral("ZarnDebiteurNaam")).setAsString(QStringLiteral("Klant %1").arg(i));
        t.fieldByName(QStringLiteral("KassaLocatie")).setAsString(QStringLiteral("Vak %1").arg(i % 12));
        t.fieldByName(QStringLiteral("Status")).setAsInteger(1 + i % 4);
        // Must stay equal to the production number the distribution list benchmark selects on, or
        // its list would miss these orders.
        t.fieldByName(QStringLiteral("ProduktieNummer")).setAsFloat(1);
        // Every 30th on a route that does not exist.
        t.fieldByName(QStringLiteral("RouteKode")).setAsInteger(i % 30 ? i % 10 + 1 : 99);
    });
    bench::vul(d, QStringLiteral("ordrg"), kRegels, [](db::Table &t, int i) {
        // Deals the lines out over the orders in turn: row 300 goes to order 300, and row 301
        // returns to order 1 with RegelNummer 2. The pair of order and line number is thus unique.
        const int order = (i - 1) % kKlanten + 1;
        // 13 and 200 share no factor, so each article appears on 25 of the 5000 lines. Within an
        // order the step is 300 * 13, which is 100 modulo 200, so it alternates between two
        // articles: order 1 has 14, 114, 14 and so on.
        const int artikel = (i * 13) % kArtikelen + 1;
        t.fieldByName(QStringLiteral("OrderNummer")).setAsInteger(order);
        t.fieldByName(QStringLiteral("DebiteurNummer")).setAsInteger(order);
        t.fieldByName(QStringLiteral("RegelNummer")).setAsInteger((i - 1) / kKlanten + 1);
        t.fieldByName(QStringLiteral("AfleverDatum")).setAsDate(kDag);
        t.fieldByName(QStringLiteral("ArtikelKode")).setAsInteger(artikel);
        t.fieldByName(QStringLiteral("Type")).setAsString(QStringLiteral("N"));
        t.fieldByName(QStringLiteral("BRCKode")).setAsString(i % 50 ? QStringLiteral("B") : QStringLiteral("C"));
        t.fieldByName(QStringLiteral("Aantal")).setAsFloat(1 + i % 12);
        t.fieldByName(QStringLiteral("ArtikelOmschrijving")).setAsString(QStringLiteral("Artikel %1").arg(artikel));
        t.fieldByName(QStringLiteral("ArtikelGroepKode")).setAsString(Groep(artikel));
        // Other lines leave the remark unfilled, so readers meet both cases.
        if (i % 7 == 0)
            t.fieldByName(QStringLiteral("Opmerking")).setAsString(QStringLiteral("gesneden"));
    });
    d.commit();
}

// The day made in the folder given first on the command line (default: a
// temporary one), opened by the engine as the data module opens it and raw.
struct Dag {
    // Declared first, so it exists when map asks for its path and is destroyed last, after the
    // connections into the folder are closed.
    QTemporaryDir tijdelijk;
    QString map;
    db::Session sessie{std::make_unique<db::MemoryAliasConfig>()};
    db::Database zarn{&sessie, QStringLiteral("ZarnDatabase")};
    // Must stay below map, since members are initialized in the order of declaration and this one
    // opens the folder named there.
    bench::Raw raw{map};
    Dag(int argc, char **argv) : map(Gemaakt(argc > 1 ? QString::fromLocal8Bit(argv[1]) : tijdelijk.path()))
    {
        zarn.setPath(map);
        zarn.open();
    }
    // Runs MaakMap while map is being initialized, so the tables are filled and the connection
    // used for that is gone before raw opens the folder.
    static QString Gemaakt(const QString &map)
    {
        MaakMap(map);
        return map;
    }
};

} // namespace productiedag
