// The recipe calculations and the recipe list, through the program and
// through the sqlite3 C API on the same data, in one run:
//  - 100 dry-matter calculations of a 20-line recipe: its lines, article
//    and raw materials read, drgstf emptied and filled in one transaction;
//    raw: the same reads and writes as statements;
//  - the list of 1,000 recipes of 8 lines each made to PDF; raw: the same
//    reads (recipes in order, per recipe its article and lines, per line its
//    raw material), without making pages.
// Times are the best of five runs; the ratios program / raw are printed.
//
//   bench_calculatie [folder]      (default: a temporary folder)

#include "bestof.h"
#include "catalogusmap.h"
#include "programmaroot.h"
#include "rawsqlite.h"

#include "catalogue/catalogtables.h"
#include "core/vensters/afdrukdialoog.h"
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

constexpr int kGrondstoffen = 200, kRecepten = 1000, kRegels = 8, kGroot = 5000, kGrootRegels = 20;
qint64 g_som = 0;

QString grondstof(int i) { return QStringLiteral("G%1").arg(i % kGrondstoffen + 1); }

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

Cijfers berekeningen(const QString &map)
{
    db::Database &zarn = *HoofdDataModule->ZarnDatabase;
    db::Table drgstf(&zarn, QStringLiteral("drgstf"));
    drgstf.setExclusive(true);
    drgstf.open();
    db::Table regels(&zarn, QStringLiteral("recign"));
    regels.setIndexFieldNames(QStringLiteral("ArtikelKode;VolgNr"));
    regels.open();
    Cijfers c;
    c.motor = best([&] {
        for (int n = 0; n < 100; ++n) {
            regels.setRange({kGroot}, {kGroot});
            std::vector<drogestof::CalculatieRegel> lijnen;
            for (regels.first(); !regels.eof(); regels.next())
                lijnen.push_back({regels.fieldByName(QStringLiteral("VolgNr")).asInteger(),
                                  regels.fieldByName(QStringLiteral("GrondstofKode")).asString(),
                                  regels.fieldByName(QStringLiteral("Verhouding")).asFloat()});
            g_som += drogestof::Bereken(zarn, drgstf, drogestof::Calculatie::DrogeStof, kGroot, lijnen, 100)
                         .totalen.totaalDeeg;
        }
    });
    drgstf.close();

    Raw raw(map);
    sqlite3_stmt *lijnen = raw.prepare("SELECT VolgNr, GrondstofKode, Verhouding FROM recign WHERE ArtikelKode = ?1 "
                                       "ORDER BY VolgNr");
    sqlite3_stmt *art = raw.prepare("SELECT Drogestof, Gistverlies, Afweegspeling, Omschrijving FROM art WHERE Kode = ?1");
    sqlite3_stmt *gsn = raw.prepare("SELECT Omschrijving, PercentageDrogeStof, Gram, Prijs FROM gsn WHERE Kode = ?1");
    sqlite3_stmt *schrijf = raw.prepare("INSERT INTO drgstf (VolgNummer, GrondstofOmschrijving, PercentageDeeg, "
                                        "GrammenDeeg, PercentageDrogeStof, GrammenDrogeStof, Prijs) VALUES "
                                        "(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    c.raw = best([&] {
        for (int n = 0; n < 100; ++n) {
            sqlite3_bind_int(art, 1, kGroot);
            sqlite3_step(art);
            const double droog = sqlite3_column_double(art, 0);
            sqlite3_reset(art);
            struct R {
                int volgNr;
                double verhouding, pct;
                QByteArray oms;
            };
            std::vector<R> rijen;
            double d = 0;
            sqlite3_bind_int(lijnen, 1, kGroot);
            while (sqlite3_step(lijnen) == SQLITE_ROW) {
                R r{sqlite3_column_int(lijnen, 0), sqlite3_column_double(lijnen, 2), 0, {}};
                sqlite3_bind_text(gsn, 1, reinterpret_cast<const char *>(sqlite3_column_text(lijnen, 1)), -1,
                                  SQLITE_TRANSIENT);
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
            sqlite3_exec(raw.h, "BEGIN IMMEDIATE; DELETE FROM drgstf", nullptr, nullptr, nullptr);
            for (const R &r : rijen) {
                sqlite3_bind_int(schrijf, 1, r.volgNr);
                sqlite3_bind_text(schrijf, 2, r.oms.constData(), int(r.oms.size()), SQLITE_TRANSIENT);
                sqlite3_bind_double(schrijf, 3, r.verhouding);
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
    });
    for (sqlite3_stmt *st : {lijnen, art, gsn, schrijf})
        sqlite3_finalize(st);
    return c;
}

Cijfers lijst(const QString &map, const QString &pdf)
{
    Cijfers c;
    TOntwerpOverzichtReceptenForm ontwerp;
    ontwerp.QuickRep.showProgress = false;
    c.motor = best([&] {
        Herstel herstel;
        ontwerp.Bereik(herstel, 1, 999999999);
        QString fout;
        if (!ontwerp.QuickRep.exportPdf(pdf, &fout))
            std::fprintf(stderr, "PDF: %s\n", qPrintable(fout));
    });

    Raw raw(map);
    sqlite3_stmt *rec = raw.prepare("SELECT ArtikelKode, Totaal, BereidingsWijze FROM rec ORDER BY ArtikelKode");
    sqlite3_stmt *art = raw.prepare("SELECT Omschrijving FROM art WHERE Kode = ?1");
    sqlite3_stmt *lijnen = raw.prepare("SELECT GrondstofKode, Verhouding FROM recign WHERE ArtikelKode = ?1 "
                                       "ORDER BY VolgNr");
    sqlite3_stmt *gsn = raw.prepare("SELECT Omschrijving FROM gsn WHERE Kode = ?1");
    c.raw = best([&] {
        while (sqlite3_step(rec) == SQLITE_ROW) {
            const int kode = sqlite3_column_int(rec, 0);
            g_som += sqlite3_column_bytes(rec, 2);
            sqlite3_bind_int(art, 1, kode);
            if (sqlite3_step(art) == SQLITE_ROW)
                g_som += sqlite3_column_bytes(art, 0);
            sqlite3_reset(art);
            sqlite3_bind_int(lijnen, 1, kode);
            while (sqlite3_step(lijnen) == SQLITE_ROW) {
                sqlite3_bind_text(gsn, 1, reinterpret_cast<const char *>(sqlite3_column_text(lijnen, 0)), -1,
                                  SQLITE_TRANSIENT);
                if (sqlite3_step(gsn) == SQLITE_ROW)
                    g_som += sqlite3_column_bytes(gsn, 0);
                sqlite3_reset(gsn);
            }
            sqlite3_reset(lijnen);
        }
        sqlite3_reset(rec);
    });
    for (sqlite3_stmt *st : {rec, art, lijnen, gsn})
        sqlite3_finalize(st);
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString root = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path()).filePath(QStringLiteral("calculatie"));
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
    bench::StartHoofdDataModule(root);
    const QString map = QDir(core::dataFolder(root)).filePath(QStringLiteral("1"));
    const Cijfers b = berekeningen(map);
    const Cijfers l = lijst(map, QDir(root).filePath(QStringLiteral("recepten.pdf")));
    delete HoofdDataModule;
    HoofdDataModule = nullptr;

    std::printf("best of 5, ms\n");
    std::printf("  100 calculations of a %d-line recipe: program %.1f, raw %.1f; program/raw %.2f\n", kGrootRegels,
                b.motor, b.raw, b.motor / b.raw);
    std::printf("  list of %d recipes of %d lines to PDF: program %.1f, raw reads %.1f; program/raw %.2f\n", kRecepten,
                kRegels, l.motor, l.raw, l.motor / l.raw);
    return g_som == -1;
}
