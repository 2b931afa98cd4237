// The raw-material search and the recipe search per keystroke, on 2,000 raw
// materials and 1,000 recipes, through the program and through the sqlite3
// C API on the same data, in one run:
//  - the raw-material search: the window's list narrowed as a user types,
//    the list's narrowing alone (its query filtered, the first 100 rows) and
//    the same SQL raw;
//  - the recipe search: the window, its bound query alone (the first 100
//    rows) and the same SQL raw with the same bound value.
// Times are the best of five runs; the ratios program / raw are printed.
//
//   bench_recipes [folder]      (default: a temporary folder)

#include "bestof.h"
#include "catalogusmap.h"
#include "rawsqlite.h"
#include "catalogue/stamregels.h"
#include "core/start/hoofddatamodule.h"
#include "platform/db/aliases.h"
#include "platform/db/db.h"
#include "recipes/grondstoffen/grondstofzoeken.h"
#include "recipes/recepten/receptzoeken.h"
#include "recipes/recipetables.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using bench::best;
using bench::Raw;

// The search texts further down are built on these words: "SUIKER B" and "BROOD K" must keep
// matching some pair of them, or the searches would come up empty.
const char *const kWoorden[] = {"BLOEM", "SUIKER", "BOTER", "GIST",  "ZOUT",  "MEEL",   "AMANDEL", "ROZIJN",
                                "KANEEL", "VANILLE", "CACAO", "NOTEN", "ZADEN", "HAVER", "ROGGE",  "SPELT",
                                "BROOD", "BOL",     "KRENT", "TAART", "CAKE",  "VLAAI", "STOL",   "BANKET"};
constexpr int kAantal = int(sizeof kWoorden / sizeof *kWoorden);

qint64 g_som = 0;

// The text as it stands after each key: "BROOD K" gives seven steps, from "B" to the whole. The
// text must not be empty, since the callers divide their times by the number of steps.
QStringList toetsen(const QString &tekst)
{
    QStringList p;
    for (int i = 1; i <= tekst.size(); ++i)
        p << tekst.left(i);
    return p;
}

// Two words and the number: 1 gives "SUIKER BLOEM 1" and 49 gives "SUIKER BOTER 49". The pairs
// come round again after 24 * 24 = 576 numbers, and the number at the end keeps the descriptions
// apart.
QString omschrijving(int i)
{
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(kWoorden[i % kAantal]), QLatin1String(kWoorden[(i / kAantal) % kAantal]))
        .arg(i);
}

// Makes the tables and fills them in one transaction. Recipe i points to article i, so the join in
// kReceptSql finds one row per recipe.
void maakMap(const QString &map, int grondstoffen, int recepten)
{
    bench::CatalogusMap m(map);
    core::TableCatalog catalogus;
    recipes::registerRecipeTables(catalogus);
    core::createMissingTables(m.database, catalogus, core::TableFolder::Company);
    db::Database &d = m.database;
    d.startTransaction();
    bench::vul(d, QStringLiteral("gsn"), grondstoffen, [](db::Table &t, int i) {
        t.fieldByName(QStringLiteral("Kode")).setAsString(QStringLiteral("G%1").arg(i));
        t.fieldByName(QStringLiteral("Omschrijving")).setAsString(omschrijving(i));
    });
    bench::vul(d, QStringLiteral("art"), recepten, [](db::Table &t, int i) {
        t.fieldByName(QStringLiteral("Kode")).setAsInteger(i);
        // Steps of 7 give the articles another spread than the raw materials, and as 7 and 24
        // share no factor every first word still turns up.
        t.fieldByName(QStringLiteral("Omschrijving")).setAsString(omschrijving(i * 7));
        t.fieldByName(QStringLiteral("Type")).setAsString(QStringLiteral("N"));
    });
    bench::vul(d, QStringLiteral("rec"), recepten, [](db::Table &t, int i) {
        t.fieldByName(QStringLiteral("ArtikelKode")).setAsInteger(i);
        t.fieldByName(QStringLiteral("Totaal")).setAsFloat(100);
    });
    d.commit();
}

// Times per keystroke: the whole window, the program's query alone, and the C API.
struct Cijfers {
    double venster, motor, raw;
};

const QString kGrondstofTekst = QStringLiteral("SUIKER B");
const QString kReceptTekst = QStringLiteral("BROOD K");

// Opens a new window for each run and types the steps into it. Opening and closing are inside the
// measured time, so the figure per keystroke carries its share of both.
template <class Venster>
double venster(const QStringList &stappen)
{
    return best([&] {
        auto *w = new Venster;
        w->show();
        QApplication::processEvents();
        // The two windows name their edit differently, so the second name is tried when the first
        // isn't found.
        auto *e = w->template findChild<QLineEdit *>(QStringLiteral("GrondstofOmschrijvingEdit"));
        if (!e)
            e = w->template findChild<QLineEdit *>(QStringLiteral("ReceptOmschrijvingEdit"));
        for (const QString &s : stappen) {
            // The edit still holds the earlier keys, so just the last character of a step is
            // typed. The events are then handled at once, to have the list's work fall within the
            // run.
            QTest::keyClick(e, s.back().toLatin1());
            QApplication::processEvents();
        }
        w->close();
        // Carries out any deletion that closing has queued, so it falls in this run and not in the
        // next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }) / stappen.size();
}

Cijfers grondstofZoeken(const QString &map)
{
    const QStringList stappen = toetsen(kGrondstofTekst);
    Cijfers c;
    // Opened once, outside the timing; the steps change its filter and not its SQL. The filter
    // option ignores case, as COLLATE NOCASE does on the raw side.
    db::Query q(HoofdDataModule->ZarnDatabase, QStringLiteral("SELECT Kode, Omschrijving FROM Gsn ORDER BY Omschrijving"));
    q.setFilterOptions(db::FilterCaseInsensitive);
    q.open();
    c.motor = best([&] {
        for (const QString &s : stappen) {
            q.setFilter(stamregels::OmschrijvingBegintMet(s));
            q.setFiltered(true);
            q.first();
            db::Field &k = q.fieldByName(QStringLiteral("Kode"));
            db::Field &o = q.fieldByName(QStringLiteral("Omschrijving"));
            // Stops at 100 rows, or sooner when fewer match. The raw loop has the same limit, so
            // both sides fetch equally many.
            for (int i = 0; i < 100 && !q.eof(); ++i, q.next())
                g_som += k.asString().size() + o.asString().size();
        }
    }) / stappen.size();
    q.close();

    Raw raw(map);
    c.raw = best([&] {
        for (const QString &s : stappen) {
            const QByteArray p = s.toUtf8();
            // The length is written into the SQL, so the text differs per step and is prepared
            // anew inside the timing: for "SUI" it compares the first 3 characters. Counting with
            // size() fits because the search text is plain ASCII.
            sqlite3_stmt *st = raw.prepare(QByteArray("SELECT Kode, Omschrijving FROM gsn WHERE substr(Omschrijving, 1, ") +
                                           QByteArray::number(s.size()) +
                                           ") = ?1 COLLATE NOCASE ORDER BY Omschrijving");
            sqlite3_bind_text(st, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
            for (int i = 0; i < 100 && sqlite3_step(st) == SQLITE_ROW; ++i)
                g_som += sqlite3_column_bytes(st, 0) + sqlite3_column_bytes(st, 1);
            sqlite3_finalize(st);
        }
    }) / stappen.size();

    // The table is opened before the window is made, and outside its timing.
    HoofdDataModule->GrondstoffenTabel->open();
    c.venster = venster<TZoekenGrondstofForm>(stappen);
    return c;
}

// One text for both sides: the program binds :dSearch by name, and the raw side replaces it by ?1.
// UPPER on both sides of LIKE makes the case of the typed text irrelevant.
const char *const kReceptSql = "SELECT rec.ArtikelKode,art.Omschrijving FROM rec,art WHERE UPPER(art.Omschrijving) LIKE "
                               "UPPER(:dSearch) AND art.Kode = rec.ArtikelKode ORDER BY art.Omschrijving";

Cijfers receptZoeken(const QString &map)
{
    const QStringList stappen = toetsen(kReceptTekst);
    Cijfers c;
    db::Query q(HoofdDataModule->ZarnDatabase);
    c.motor = best([&] {
        for (const QString &s : stappen) {
            // Closed, set and opened again for each step, so the program pays for a new query per
            // key, just as the raw side prepares its statement per key.
            q.close();
            q.setSql(QString::fromLatin1(kReceptSql));
            // The percent sign at the end makes it a search on the beginning: "BR%" finds "BROOD"
            // and what follows it.
            q.paramByName(QStringLiteral("dSearch")).setValue(s + QStringLiteral("%"));
            q.open();
            db::Field &k = q.fieldByName(QStringLiteral("ArtikelKode"));
            db::Field &o = q.fieldByName(QStringLiteral("Omschrijving"));
            for (int i = 0; i < 100 && !q.eof(); ++i, q.next())
                g_som += k.asInteger() + o.asString().size();
        }
    }) / stappen.size();
    q.close();

    Raw raw(map);
    c.raw = best([&] {
        for (const QString &s : stappen) {
            const QByteArray p = (s + QStringLiteral("%")).toUtf8();
            sqlite3_stmt *st = raw.prepare(QByteArray(kReceptSql).replace(":dSearch", "?1"));
            sqlite3_bind_text(st, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
            for (int i = 0; i < 100 && sqlite3_step(st) == SQLITE_ROW; ++i)
                g_som += sqlite3_column_int(st, 0) + sqlite3_column_bytes(st, 1);
            sqlite3_finalize(st);
        }
    }) / stappen.size();

    HoofdDataModule->ReceptenTabel->open();
    c.venster = venster<TZoekenReceptenForm>(stappen);
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, so that the windows need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString map = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path()).filePath(QStringLiteral("recepten"));
    maakMap(map, 2000, 1000);

    auto aliases = std::make_unique<db::MemoryAliasConfig>();
    // Both names lead to the one folder that maakMap filled, which is also the folder the raw side
    // opens.
    aliases->setPath(QStringLiteral("ZarnDatabase"), map);
    aliases->setPath(QStringLiteral("ZarnBedrijven"), map);
    HoofdDataModule = new THoofddatamodule(std::move(aliases));
    const Cijfers g = grondstofZoeken(map);
    const Cijfers r = receptZoeken(map);
    // Goes before the application object and the temporary folder, which are cleaned up when main
    // returns.
    delete HoofdDataModule;
    HoofdDataModule = nullptr;

    std::printf("2,000 raw materials and 1,000 recipes, best of 5, ms per keystroke\n");
    std::printf("  raw-material search \"%s\": window %.3f, list %.3f, raw %.3f; window/raw %.2f, list/raw %.2f\n",
                qPrintable(kGrondstofTekst), g.venster, g.motor, g.raw, g.venster / g.raw, g.motor / g.raw);
    std::printf("  recipe search \"%s\": window %.3f, query %.3f, raw %.3f; window/raw %.2f, query/raw %.2f\n",
                qPrintable(kReceptTekst), r.venster, r.motor, r.raw, r.venster / r.raw, r.motor / r.raw);
    return g_som == -1;
}
