// The recipe calculations and the recipe list, through the program and
// through the sqlite3 C API on the same data, in one run:
//  - 100 dry-matter calculations of a 20-line recipe on one set of tables:
//    its article, lines and raw materials read, drgstf emptied and filled in
//    one transaction; raw: the same reads and writes as statements;
//  - the list of 1,000 recipes of 8 lines each: the reads as the report
//    makes them (recipes in order, per recipe its article and lines, per
//    line its raw material) without pages, against the same reads raw; and
//    the list made to PDF.
// Times are the best of five runs, program and raw in turns; the ratios
// program / raw are printed.
//
//   bench_calculatie [folder]      (default: a temporary folder in memory,
//                                   /dev/shm, when there is one)
//   BENCH_ONLY=calc|lijst          one of the two
//
// In memory the commits cost no disk syncs: on a disk each calculation's
// commit waits for one on both sides, a wait that varies run to run with
// what else the machine writes.

#include "bestof.h"
#include "catalogusmap.h"
#include "programmaroot.h"
#include "rawsqlite.h"

#include "catalogue/catalogtables.h"
#include "core/vensters/afdrukdialoog.h"
#include "platform/report/report.h"
#include "production/drogestof/calculatie.h"
#include "production/productiontables.h"
#include "recipes/recepten/receptenlijst.h"
#include "recipes/recipetables.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

using bench::best;
using bench::Raw;

// The 20-line recipe has code 5000, outside the codes 1 to 1,000 of the others, so its rows can be
// added to the same tables without a clash. The raw list reads rec without a filter and so passes
// it too, as the last recipe.
constexpr int kGrondstoffen = 200, kRecepten = 1000, kRegels = 8, kGroot = 5000, kGrootRegels = 20;
// Takes in what the runs read, and main's return value depends on it, so the compiler can't drop
// the reads as unused.
qint64 g_som = 0;

// Maps a number from 0 up onto G1 to G200, the codes that vul writes to gsn, so a recipe line
// always finds its raw material. For example 35001 % 200 + 1 gives G2.
QString grondstof(int i) { return QStringLiteral("G%1").arg(i % kGrondstoffen + 1); }

// Fills the company's tables in one transaction. The row functions count on i starting at 1, as
// the codes and the divisions below show.
void vul(db::Database &d)
{
    d.startTransaction();
    bench::vul(d, QStringLiteral("gsn"), kGrondstoffen, [](db::Table &t, int i) {
        t.fieldByName(QStringLiteral("Kode")).setAsString(QStringLiteral("G%1").arg(i));
        t.fieldByName(QStringLiteral("Omschrijving")).setAsString(QStringLiteral("Grondstof %1").arg(i));
        t.fieldByName(QStringLiteral("PercentageDrogeStof")).setAsFloat(50 + i % 40);
        t.fieldByName(QStringLiteral("Gram")).setAsFloat(1000);
        t.fieldByName(QStringLiteral("Prijs")).setAsFloat(1.5);
    });
    // Shared by the 1,000 articles and the one with code kGroot, so they differ in code and
    // description alone. The 2 for Gistverlies comes back as the factor 0.98 in the raw
    // calculation and must be changed there as well.
    const auto artikel = [](db::Table &t, int kode) {
        t.fieldByName(QStringLiteral("Kode")).setAsInteger(kode);
        t.fieldByName(QStringLiteral("Omschrijving")).setAsString(QStringLiteral("Artikel %1").arg(kode));
        t.fieldByName(QStringLiteral("Type")).setAsString(QStringLiteral("N"));
        t.fieldByName(QStringLiteral("Drogestof")).setAsInteger(40);
        t.fieldByName(QStringLiteral("Gistverlies")).setAsFloat(2);
    };
    bench::vul(d, QStringLiteral("art"), kRecepten, artikel);
    bench::vul(d, QStringLiteral("art"), 1, [&](db::Table &t, int) { artikel(t, kGroot); });
    const auto recept = [](db::Table &t, int kode) {
        t.fieldByName(QStringLiteral("ArtikelKode")).setAsInteger(kode);
        t.fieldByName(QStringLiteral("Totaal")).setAsFloat(100);
        t.fieldByName(QStringLiteral("BereidingsWijze")).setAsString(QStringLiteral("Kneden, rijzen en bakken"));
    };
    bench::vul(d, QStringLiteral("rec"), kRecepten, recept);
    bench::vul(d, QStringLiteral("rec"), 1, [&](db::Table &t, int) { recept(t, kGroot); });
    const auto regel = [](db::Table &t, int kode, int volgNr) {
        t.fieldByName(QStringLiteral("ArtikelKode")).setAsInteger(kode);
        t.fieldByName(QStringLiteral("VolgNr")).setAsInteger(volgNr);
        // A next recipe starts seven raw materials further on, so eight lines overlap by one:
        // recipe 1 uses G9 to G16 and recipe 2 uses G16 to G23.
        t.fieldByName(QStringLiteral("GrondstofKode")).setAsString(grondstof(kode * 7 + volgNr));
        t.fieldByName(QStringLiteral("Verhouding")).setAsFloat(10 + volgNr);
    };
    bench::vul(d, QStringLiteral("recign"), kRecepten * kRegels,
               [&](db::Table &t, int i) { regel(t, (i - 1) / kRegels + 1, (i - 1) % kRegels + 1); });
    bench::vul(d, QStringLiteral("recign"), kGrootRegels, [&](db::Table &t, int i) { regel(t, kGroot, i); });
    d.commit();
}

struct Cijfers {
    double motor, raw;
};

// Times 100 calculations on either side. HoofdDataModule must have been started, and map must be
// the folder its ZarnDatabase works in, since the raw side reads and writes the tables there over
// a connection of its own.
Cijfers berekeningen(const QString &map)
{
    db::Database &zarn = *HoofdDataModule->ZarnDatabase;
    db::Table drgstf(&zarn, QStringLiteral("drgstf"));
    drgstf.setExclusive(true);
    drgstf.open();
    // One set of cursors for the run, as a caller making calculations one
    // after another keeps them.
    drogestof::CalculatieTabellen tabellen(zarn, drgstf);
    const auto motor = [&] {
        for (int n = 0; n < 100; ++n)
            g_som += tabellen.BerekenRecept(drogestof::Calculatie::DrogeStof, kGroot, 100)
                         .totalen.totaalDeeg;
    };

    Raw raw(map);
    // The raw statements are prepared once, before the timing starts, to match the program's side,
    // which also keeps its cursors over the runs.
    sqlite3_stmt *lijnen = raw.prepare("SELECT VolgNr, GrondstofKode, Verhouding FROM recign WHERE ArtikelKode = ?1 "
                                       "ORDER BY VolgNr");
    sqlite3_stmt *art = raw.prepare("SELECT Drogestof, Gistverlies, Afweegspeling, Omschrijving FROM art WHERE Kode = ?1");
    sqlite3_stmt *gsn = raw.prepare("SELECT Omschrijving, PercentageDrogeStof, Gram, Prijs FROM gsn WHERE Kode = ?1");
    sqlite3_stmt *schrijf = raw.prepare("INSERT INTO drgstf (VolgNummer, GrondstofOmschrijving, PercentageDeeg, "
                                        "GrammenDeeg, PercentageDrogeStof, GrammenDrogeStof, Prijs) VALUES "
                                        "(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    const auto rauw = [&] {
        for (int n = 0; n < 100; ++n) {
            sqlite3_bind_int(art, 1, kGroot);
            sqlite3_step(art);
            // Read before the reset, as the column values are no longer valid after it.
            const double droog = sqlite3_column_double(art, 0);
            sqlite3_reset(art);
            struct R {
                int volgNr;
                double verhouding, pct;
                QByteArray oms;
            };
            // The lines are held in memory because the factor f depends on the sum over them all,
            // so no weight can be worked out until the last line has been read.
            std::vector<R> rijen;
            double d = 0;
            sqlite3_bind_int(lijnen, 1, kGroot);
            while (sqlite3_step(lijnen) == SQLITE_ROW) {
                R r{sqlite3_column_int(lijnen, 0), sqlite3_column_double(lijnen, 2), 0, {}};
                // The text belongs to lijnen and is gone at its next step or reset.
                // SQLITE_TRANSIENT makes SQLite take its own copy.
                sqlite3_bind_text(gsn, 1, reinterpret_cast<const char *>(sqlite3_column_text(lijnen, 1)), -1,
                                  SQLITE_TRANSIENT);
                // A raw material that isn't found leaves the description empty and the percentage
                // 0, so the line adds no dry matter but is still written.
                if (sqlite3_step(gsn) == SQLITE_ROW) {
                    r.oms = reinterpret_cast<const char *>(sqlite3_column_text(gsn, 0));
                    r.pct = sqlite3_column_double(gsn, 1);
                }
                sqlite3_reset(gsn);
                d += r.verhouding / 100 * r.pct;
                rijen.push_back(r);
            }
            sqlite3_reset(lijnen);
            const double f = droog * 100 / (d * 0.98);
            // The transaction begins after the reads, so the write lock is held just for the
            // delete and the inserts. The delete makes a calculation replace the one before it,
            // and drgstf doesn't grow over the runs.
            sqlite3_exec(raw.h, "BEGIN IMMEDIATE; DELETE FROM drgstf", nullptr, nullptr, nullptr);
            for (const R &r : rijen) {
                sqlite3_bind_int(schrijf, 1, r.volgNr);
                sqlite3_bind_text(schrijf, 2, r.oms.constData(), int(r.oms.size()), SQLITE_TRANSIENT);
                sqlite3_bind_double(schrijf, 3, r.verhouding);
                // Adding 0.5 before the cast rounds to the nearest whole gram; the cast alone
                // would cut the fraction off. This holds for values from zero up, which these are.
                sqlite3_bind_int64(schrijf, 4, qint64(r.verhouding * f + 0.5));
                sqlite3_bind_double(schrijf, 5, r.pct);
                sqlite3_bind_int64(schrijf, 6, qint64(r.verhouding * f / 100 * r.pct + 0.5));
                sqlite3_bind_double(schrijf, 7, 0);
                sqlite3_step(schrijf);
                sqlite3_reset(schrijf);
                g_som += qint64(r.verhouding * f + 0.5);
            }
            sqlite3_exec(raw.h, "COMMIT", nullptr, nullptr, nullptr);
        }
    };
    const std::vector<double> t = bench::bestInTurns({motor, rauw});
    // Finalized while raw is still open, because sqlite3_close refuses a connection that still has
    // statements.
    for (sqlite3_stmt *st : {lijnen, art, gsn, schrijf})
        sqlite3_finalize(st);
    drgstf.close();
    return {t[0], t[1]};
}

// What a band's fields and expressions read on its cursor, as printing the
// band would (an expression looks its description up).
class LeesBand
{
public:
    // Sorts the band's elements once, so that a read per row needs no further look at their kinds.
    // Elements that are neither field nor expression are passed over. The pointers are borrowed,
    // so the band and its cursors must outlive this object.
    explicit LeesBand(const report::Band &band)
    {
        for (const report::Element *e : band.elements()) {
            // A field without a data set of its own reads from the band's cursor.
            if (e->kind() == report::Element::Kind::Field)
                m_velden.push_back({e->dataSet() ? e->dataSet() : band.cursor(), e->field()});
            else if (e->kind() == report::Element::Kind::Expression)
                m_expressies.push_back(e);
        }
    }
    // Reads for the row the cursors stand on now, so the caller moves them first. Adding the
    // results to g_som keeps the calls from being dropped.
    void operator()() const
    {
        for (const auto &[cursor, veld] : m_velden)
            g_som += cursor->value(veld).isNull();
        for (const report::Element *e : m_expressies)
            g_som += e->text().size();
    }

private:
    std::vector<std::pair<report::Cursor *, QString>> m_velden;
    std::vector<const report::Element *> m_expressies;
};

struct LijstCijfers {
    double pdf, motor, raw;
};

// Times the PDF by itself, and then the two ways of reading in turns. The same form serves the PDF
// and the program's reads.
LijstCijfers lijst(const QString &map, const QString &pdf)
{
    LijstCijfers c;
    TOntwerpOverzichtReceptenForm ontwerp;
    ontwerp.QuickRep.showProgress = false;
    c.pdf = best([&] {
        Herstel herstel;
        // The range is wide enough for the codes 1 to 1,000 and for 5000.
        ontwerp.Bereik(herstel, 1, 999999999);
        QString fout;
        // A failed export is reported on stderr and the run goes on, so look there before trusting
        // the PDF time.
        if (!ontwerp.QuickRep.exportPdf(pdf, &fout))
            std::fprintf(stderr, "PDF: %s\n", qPrintable(fout));
    });

    // The engine's part: the list's own cursors walked as the report walks
    // them (each recipe, its lines through the sub-detail's link), every
    // field and description read, no page made.
    const auto motor = [&] {
        Herstel herstel;
        ontwerp.Bereik(herstel, 1, 999999999);
        report::Cursor &recepten = *ontwerp.QuickRep.dataSet();
        const report::SubDetail &sub = *ontwerp.IngredientenSubDetail;
        report::Cursor &regels = *sub.cursor();
        // Built anew in each run, so sorting the elements of the three bands is part of the
        // measured time.
        const LeesBand recept(*ontwerp.DetailBand), regel(*sub.detail()), totaal(*sub.footer());
        for (recepten.first(); !recepten.eof(); recepten.next()) {
            recept();
            // Has to come after the recipe cursor has moved and before regels.first(), so that the
            // lines walked are those of the current recipe.
            sub.link();
            for (regels.first(); !regels.eof(); regels.next())
                regel();
            totaal();
        }
    };

    Raw raw(map);
    sqlite3_stmt *rec = raw.prepare("SELECT ArtikelKode, Totaal, BereidingsWijze FROM rec ORDER BY ArtikelKode");
    sqlite3_stmt *art = raw.prepare("SELECT Omschrijving FROM art WHERE Kode = ?1");
    sqlite3_stmt *lijnen = raw.prepare("SELECT GrondstofKode, Verhouding FROM recign WHERE ArtikelKode = ?1 "
                                       "ORDER BY VolgNr");
    sqlite3_stmt *gsn = raw.prepare("SELECT Omschrijving FROM gsn WHERE Kode = ?1");
    const auto rauw = [&] {
        // Every value the list prints is read: the texts as their bytes.
        const auto tekst = [](sqlite3_stmt *st, int kolom) {
            // The text is asked for first, so that the byte count is that of its UTF-8 form. NULL
            // gives a null pointer and counts as 0.
            return sqlite3_column_text(st, kolom) ? sqlite3_column_bytes(st, kolom) : 0;
        };
        // The three inner statements run while rec stands on its row. They are separate
        // statements, so resetting them leaves the outer walk where it is.
        while (sqlite3_step(rec) == SQLITE_ROW) {
            const int kode = sqlite3_column_int(rec, 0);
            g_som += qint64(sqlite3_column_double(rec, 1)) + tekst(rec, 2);
            sqlite3_bind_int(art, 1, kode);
            if (sqlite3_step(art) == SQLITE_ROW)
                g_som += tekst(art, 0);
            sqlite3_reset(art);
            sqlite3_bind_int(lijnen, 1, kode);
            while (sqlite3_step(lijnen) == SQLITE_ROW) {
                g_som += qint64(sqlite3_column_double(lijnen, 1));
                sqlite3_bind_text(gsn, 1, reinterpret_cast<const char *>(sqlite3_column_text(lijnen, 0)), -1,
                                  SQLITE_TRANSIENT);
                if (sqlite3_step(gsn) == SQLITE_ROW)
                    g_som += tekst(gsn, 0);
                sqlite3_reset(gsn);
            }
            sqlite3_reset(lijnen);
        }
        // Puts the walk back at the first recipe for the next run.
        sqlite3_reset(rec);
    };
    const std::vector<double> t = bench::bestInTurns({motor, rauw});
    for (sqlite3_stmt *st : {rec, art, lijnen, gsn})
        sqlite3_finalize(st);
    c.motor = t[0];
    c.raw = t[1];
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is built, which is when Qt picks its platform. The forms can
    // then be made on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString geheugen = QStringLiteral("/dev/shm");
    QTemporaryDir tmp(QDir(geheugen).exists() ? QDir(geheugen).filePath(QStringLiteral("bench_calculatie-XXXXXX"))
                                              : QDir::tempPath() + QStringLiteral("/bench_calculatie-XXXXXX"));
    const QString map = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    const QString root = QDir(map).filePath(QStringLiteral("calculatie"));
    {
        db::Session s(std::make_unique<db::MemoryAliasConfig>());
        db::Database d(&s, QStringLiteral("Bedrijf"));
        core::TableCatalog tabellen;
        catalogue::registerCatalogueTables(tabellen);
        recipes::registerRecipeTables(tabellen);
        production::registerProductionTables(tabellen);
        bench::MaakBedrijf(root, d, tabellen);
        vul(d);
    }
    // Needed before berekeningen and lijst: the first takes its database from HoofdDataModule.
    bench::StartHoofdDataModule(root);
    // The raw side must open the folder of the company that the program works in, or the two would
    // measure different data.
    const QString bedrijf = QDir(core::dataFolder(root)).filePath(QStringLiteral("1"));
    const QByteArray alleen = qgetenv("BENCH_ONLY");
    // Unset or empty runs both parts. Another word than these two runs neither, and just the
    // heading is printed.
    const bool calc = alleen.isEmpty() || alleen == "calc", lijsten = alleen.isEmpty() || alleen == "lijst";
    std::printf("best of 5, ms, in %s\n", qPrintable(map));
    if (calc) {
        const Cijfers b = berekeningen(bedrijf);
        std::printf("  100 calculations of a %d-line recipe: program %.1f, raw %.1f; program/raw %.2f\n",
                    kGrootRegels, b.motor, b.raw, b.motor / b.raw);
    }
    if (lijsten) {
        const LijstCijfers l = lijst(bedrijf, QDir(root).filePath(QStringLiteral("recepten.pdf")));
        std::printf("  list of %d recipes of %d lines, reads as the report makes them: program %.1f, raw %.1f; "
                    "program/raw %.2f\n",
                    kRecepten, kRegels, l.motor, l.raw, l.motor / l.raw);
        // The share of pages and PDF is found by subtraction: the export does the reads too, so
        // the time of the reads alone is taken off it.
        std::printf("  the same list to PDF: %.1f (pages and PDF %.1f of it; PDF/raw reads %.1f)\n", l.pdf,
                    l.pdf - l.motor, l.pdf / l.raw);
    }
    // Deleted while the application object and the temporary folder still exist, as both are
    // cleaned up when main returns.
    delete HoofdDataModule;
    HoofdDataModule = nullptr;
    // Uses the sum so that the reads count as needed; the exit code is 0 unless the sum happens to
    // be -1.
    return g_som == -1;
}
