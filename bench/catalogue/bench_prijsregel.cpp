// The customer price rule on 10,000 articles, side by side with the same
// precedence written on the sqlite3 C API (prepared look-ups by key, the
// action prices in key order), in one run. Four customers, each on another
// road through the precedence: without discounts and without level; without
// discounts on level 1; with discounts (agreements for a quarter of the
// articles, a group discount for half of the groups) on level 2; with
// discounts and no rows of his own. A third of the articles has two action
// prices, half has level prices. Every article is asked for every customer
// in both variants. Best of five; calls per second and the ratio rule/raw.
//
//   bench_prijsregel [folder]      (default: a temporary folder)

#include "bestof.h"
#include "catalogusmap.h"
#include "rawsqlite.h"
#include "catalogue/catalogtables.h"
#include "catalogue/prijsregel/klantprijsregel.h"
#include "core/start/programmamap.h"
#include "core/tabellen/tabelcatalogus.h"
#include "platform/db/db.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using bench::best;
using bench::vul;

// Article codes run from 1 to this number. It should stay divisible by 4, because the agreements
// are split into two equal blocks of a quarter each.
constexpr int kArtikelen = 10000;
constexpr int kGroepen = 20;
// A fixed day, so the periods of the action prices, set relative to it, fall the same way on every
// run.
const QDate kDatum(2024, 3, 5);

struct KlantDef {
    int nummer;
    const char *korting;
    int niveau;
};
// The filling reads this table with i - 1 for four rows, so a fifth customer also needs the count
// there raised. Level 0 means that no level price is looked up.
const KlantDef kKlanten[] = {{1, "N", 0}, {2, "N", 1}, {3, "J", 2}, {4, "J", 0}};

// Pads to two digits: article 45 falls in "G05", article 20 in "G00".
QString groep(int i) { return QStringLiteral("G%1").arg(i % kGroepen, 2, 10, QLatin1Char('0')); }


void maakGegevens(const QString &map)
{
    bench::CatalogusMap m(map);
    db::Database &d = m.database;
    d.startTransaction();
    vul(d, "art", kArtikelen, [](db::Table &t, int i) {
        t.fieldByName("Kode").setAsInteger(i);
        t.fieldByName("Artikelgroepkode").setAsString(groep(i));
        // Runs from 1.0 to 5.9; article 37 costs 4.7. Dividing by 10.0 rather than 10 keeps the
        // decimals.
        t.fieldByName("Verkoopprijs").setAsFloat(1 + i % 50 / 10.0);
        t.fieldByName("BTW").setAsString(i % 2 ? "L" : "H");
    });
    vul(d, "debavl", 4, [](db::Table &t, int i) {
        t.fieldByName("DebiteurNummer").setAsInteger(kKlanten[i - 1].nummer);
        t.fieldByName("KortingKeuze").setAsString(kKlanten[i - 1].korting);
        t.fieldByName("PrijsNiveau").setAsInteger(kKlanten[i - 1].niveau);
    });
    // Customers 1 and 3 have agreements for every fourth article.
    vul(d, "debkrtar", kArtikelen / 2, [](db::Table &t, int i) {
        const int klant = i <= kArtikelen / 4 ? 1 : 3;
        // Gives articles 1, 5, 9 up to 9997. Row 2500 is the last of customer 1, and row 2501
        // starts again at article 1 for customer 3.
        const int art = (i - 1) % (kArtikelen / 4) * 4 + 1;
        t.fieldByName("DebiteurNummer").setAsInteger(klant);
        t.fieldByName("ArtikelKode").setAsInteger(art);
        // Articles 1, 9, 17 and so on get an agreement without a price, while 5, 13 and so on get
        // one with a price, so both cases of the agreement are tested.
        if (art % 8 != 1)
            t.fieldByName("Prijs").setAsFloat(0.9 + art % 30 / 100.0);
        t.fieldByName("Korting").setAsFloat(art % 3 * 2.5);
    });
    vul(d, "debkrtag", kGroepen / 2, [](db::Table &t, int i) {
        t.fieldByName("DebiteurNummer").setAsInteger(3);
        // Even groups only: G02 to G18, and for i = 10 the number 20 wraps round to G00.
        t.fieldByName("ArtikelgroepKode").setAsString(groep(2 * i));
        t.fieldByName("Korting").setAsFloat(i);
    });
    vul(d, "artprsnv", kArtikelen, [](db::Table &t, int i) {
        // Integer division puts two rows on each even article: rows 1 and 2 both belong to article
        // 2, the first for level 2 and the second for level 1. Odd articles have no level price.
        t.fieldByName("ArtikelKode").setAsInteger((i + 1) / 2 * 2);
        t.fieldByName("PrijsNiveau").setAsInteger(i % 2 + 1);
        t.fieldByName("VerkoopPrijs").setAsFloat(0.8 + i % 40 / 100.0);
    });
    vul(d, "artprsac", 2 * (kArtikelen / 3), [](db::Table &t, int i) {
        const int art = (i + 1) / 2 * 3;
        t.fieldByName("ArtikelKode").setAsInteger(art);
        t.fieldByName("Prijs").setAsFloat(0.7 + i % 20 / 100.0);
        // Each third article gets a period that ended the day before kDatum and one that covers
        // it. For article 3 these are 24 February to 4 March and 2 to 9 March, so a search in
        // order of start date first has to pass an expired row.
        t.fieldByName("Van").setAsDate(kDatum.addDays(i % 2 ? -10 : -3));
        t.fieldByName("TotEnMet").setAsDate(kDatum.addDays(i % 2 ? -1 : 4));
    });
    d.commit();
}

// The same precedence, straight on SQLite.
class RawRegel {
public:
    // Every statement is prepared once and reused by all calls, so bepaal has to leave each one
    // reset.
    explicit RawRegel(const QString &map) : m_raw(map)
    {
        m_art = m_raw.prepare("SELECT Verkoopprijs, Artikelgroepkode FROM art WHERE Kode = ?");
        m_klant = m_raw.prepare("SELECT PrijsNiveau FROM debavl WHERE DebiteurNummer = ?");
        m_afspraak = m_raw.prepare("SELECT Prijs, Korting FROM debkrtar WHERE DebiteurNummer = ? AND ArtikelKode = ?");
        m_groep = m_raw.prepare("SELECT Korting FROM debkrtag WHERE DebiteurNummer = ? AND ArtikelgroepKode = ?");
        m_niveau = m_raw.prepare("SELECT VerkoopPrijs FROM artprsnv WHERE ArtikelKode = ? AND PrijsNiveau = ?");
        // The order matters: bepaal takes the first period that fits, so with overlapping periods
        // the earliest start wins.
        m_actie = m_raw.prepare("SELECT Prijs, Van, TotEnMet FROM artprsac WHERE ArtikelKode = ? ORDER BY Van");
    }
    ~RawRegel()
    {
        // Runs before the member m_raw is destroyed, so the statements are gone before their
        // connection is.
        for (sqlite3_stmt *s : {m_art, m_klant, m_afspraak, m_groep, m_niveau, m_actie})
            sqlite3_finalize(s);
    }

    // Starts from the article's own price and lets the first road that applies decide: agreement,
    // group discount (only with discounts), level price, action price. The date comes in as ISO
    // text because it is compared with the stored text.
    prijsregel::PrijsEnKorting bepaal(int art, int klant, bool korting, const QByteArray &datum)
    {
        sqlite3_bind_int(m_art, 1, art);
        // An unknown article keeps price 0 and an empty group.
        double vp = 0;
        QByteArray grp;
        if (sqlite3_step(m_art) == SQLITE_ROW) {
            vp = sqlite3_column_double(m_art, 0);
            // Copied, because SQLite's pointer is no longer valid after the reset below.
            grp = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(m_art, 1)));
        }
        sqlite3_reset(m_art);
        sqlite3_bind_int(m_klant, 1, klant);
        // An unknown customer or an empty level counts as level 0, which skips the level price.
        const int niveau = sqlite3_step(m_klant) == SQLITE_ROW ? sqlite3_column_int(m_klant, 0) : 0;
        sqlite3_reset(m_klant);

        // Rounds to three decimals, so 4.6999999 becomes 4.7.
        const auto r3 = [](double p) { return std::round(p * 1000) / 1000; };
        prijsregel::PrijsEnKorting pk{r3(vp), 0};
        bool beslist = false;
        sqlite3_bind_int(m_afspraak, 1, klant);
        sqlite3_bind_int(m_afspraak, 2, art);
        const bool afspraak = sqlite3_step(m_afspraak) == SQLITE_ROW;
        // An empty price and a price of 0 both count as no price. The statement stays on its row
        // until the last read of it below, so its reset comes only after the branches.
        const bool prijs = afspraak && sqlite3_column_type(m_afspraak, 0) != SQLITE_NULL &&
                           sqlite3_column_double(m_afspraak, 0) != 0;
        // Without discounts an agreement counts only through its price, and its discount is
        // ignored. Customer 1 with article 1 has an agreement without a price and so goes on to
        // the later roads.
        if (!korting) {
            if (prijs) {
                pk.prijs = r3(sqlite3_column_double(m_afspraak, 0));
                beslist = true;
            }
        } else if (afspraak) {
            pk.korting = sqlite3_column_double(m_afspraak, 1);
            if (prijs)
                pk.prijs = r3(sqlite3_column_double(m_afspraak, 0));
            // With discounts any agreement decides, even one without a price: customer 3 with
            // article 1 pays the ordinary 1.1 with discount 2.5, and no level or action price is
            // tried.
            beslist = true;
        } else {
            sqlite3_bind_int(m_groep, 1, klant);
            // SQLite keeps only the pointer, so grp has to live until the step is done. The next
            // call binds its own value before it steps again.
            sqlite3_bind_text(m_groep, 2, grp.constData(), int(grp.size()), SQLITE_STATIC);
            if (sqlite3_step(m_groep) == SQLITE_ROW) {
                // Sets the discount only. Customer 3 with article 2 (G02) keeps price 1.2 with
                // discount 1, although that article also has a price on his level.
                pk.korting = sqlite3_column_double(m_groep, 0);
                beslist = true;
            }
            sqlite3_reset(m_groep);
        }
        sqlite3_reset(m_afspraak);
        if (!beslist && niveau > 0) {
            sqlite3_bind_int(m_niveau, 1, art);
            sqlite3_bind_int(m_niveau, 2, niveau);
            if (sqlite3_step(m_niveau) == SQLITE_ROW) {
                // Customer 2 with article 2 ends here at 0.82.
                pk.prijs = r3(sqlite3_column_double(m_niveau, 0));
                beslist = true;
            }
            sqlite3_reset(m_niveau);
        }
        if (!beslist) {
            sqlite3_bind_int(m_actie, 1, art);
            while (sqlite3_step(m_actie) == SQLITE_ROW) {
                const char *van = reinterpret_cast<const char *>(sqlite3_column_text(m_actie, 1));
                const char *tm = reinterpret_cast<const char *>(sqlite3_column_text(m_actie, 2));
                // ISO dates sort as text in date order, and both ends count as inside the period.
                // A missing start is open, but a row without an end never applies. For customer 2
                // and article 3 the first row ended on 2024-03-04 and is passed over; the second
                // gives 0.72.
                if ((!van || qstrcmp(van, datum.constData()) <= 0) && tm && qstrcmp(tm, datum.constData()) >= 0) {
                    pk.prijs = r3(sqlite3_column_double(m_actie, 0));
                    break;
                }
            }
            // Also needed after the break, which leaves the statement halfway through its rows.
            sqlite3_reset(m_actie);
        }
        return pk;
    }

private:
    bench::Raw m_raw;
    sqlite3_stmt *m_art, *m_klant, *m_afspraak, *m_groep, *m_niveau, *m_actie;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString map = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    maakGegevens(map);

    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Bedrijf"));
    d.setPath(map);
    d.open();
    prijsregel::KlantPrijsRegel regel(d, {false, 21, 6});
    constexpr int kAanroepen = kArtikelen * int(std::size(kKlanten));

    double somRegel = 0, somRaw = 0;
    const double order = best([&] {
        // Cleared per run, so the sum left at the end is that of one run and can be laid beside
        // the raw sum.
        somRegel = 0;
        for (const KlantDef &k : kKlanten)
            for (int a = 1; a <= kArtikelen; ++a) {
                const auto pk = regel.BepaalPrijsEnKorting(a, k.nummer, QString::fromLatin1(k.korting), kDatum);
                somRegel += pk.prijs + pk.korting;
            }
    });
    // Opened and prepared outside the measured time, so the raw figure holds look-ups only.
    RawRegel raw(map);
    const QByteArray datum = kDatum.toString(Qt::ISODate).toLatin1();
    const double rawTijd = best([&] {
        somRaw = 0;
        for (const KlantDef &k : kKlanten)
            for (int a = 1; a <= kArtikelen; ++a) {
                // Customers and articles go by in the same order as for the rule, so rounding in
                // the additions builds up alike on both sides.
                const auto pk = raw.bepaal(a, k.nummer, qstrcmp(k.korting, "J") == 0, datum);
                somRaw += pk.prijs + pk.korting;
            }
    });
    // The price list walks its rows and hands them over.
    std::vector<prijsregel::Artikel> artikelen;
    // The articles are read once, before the clock starts; the timed part below only uses them.
    for (int a = 1; a <= kArtikelen; ++a)
        artikelen.push_back(regel.LeesArtikel(a));
    double somLijst = 0;
    const double lijst = best([&] {
        somLijst = 0;
        for (const KlantDef &k : kKlanten) {
            // Read once per customer in each run, not once per article.
            const prijsregel::Klant klant = regel.LeesKlant(k.nummer);
            for (const prijsregel::Artikel &a : artikelen)
                somLijst += regel.PrijsVoorDebiteur(a, klant, kDatum);
        }
    });

    // Milliseconds to calls per second: 40,000 calls in 400 ms make 100,000.
    const auto perSeconde = [](double ms) { return kAanroepen / (ms / 1000); };
    std::printf("price rule, %d articles x %d customers = %d calls, best of 5\n", kArtikelen,
                int(std::size(kKlanten)), kAanroepen);
    std::printf("  BepaalPrijsEnKorting (reads article and customer by key): %.0f ms, %.0f calls/s\n", order,
                perSeconde(order));
    std::printf("  raw sqlite3, same precedence and look-ups:                 %.0f ms, %.0f calls/s\n", rawTijd,
                perSeconde(rawTijd));
    std::printf("  PrijsVoorDebiteur (rows handed over by the list):          %.0f ms, %.0f calls/s\n", lijst,
                perSeconde(lijst));
    std::printf("  rule/raw %.2f; sums %.3f (rule) %.3f (raw) %s\n", order / rawTijd, somRegel, somRaw,
                std::abs(somRegel - somRaw) < 1e-6 ? "equal" : "DIFFER");
    // Prices have three decimals, so one differing price shifts the sum by at least 0.001, far
    // above this margin for floating-point noise. A difference gives exit code 1, so a calling
    // script notices it too.
    return std::abs(somRegel - somRaw) < 1e-6 ? 0 : 1;
}
