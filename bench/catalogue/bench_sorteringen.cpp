// The mass price change and saving a sorting, side by side with the same
// work written on the sqlite3 C API, in one run.
//  - The mass change on 10,000 articles in 100 groups, 50 of them ticked
//    (prijswijziging::VoerUit: one pass over art.DB in one transaction),
//    against one plain UPDATE statement and against a prepared row-by-row
//    pass (read in Kode order, update the matching ones).
//  - Saving a sorting of 200 lines: a new one (its lines in the cache) and a
//    changed one whose lines are renumbered first (stored as 2, 4, ... 400),
//    through sorteringen::Hernummer and SlaOp, against plain INSERTs or
//    UPDATEs of the same rows in one transaction.
// Best of five; the ratio engine/raw.
//
//   bench_sorteringen [folder]      (default: a temporary folder)

#include "bestof.h"
#include "catalogusmap.h"
#include "catalogue/catalogtables.h"
#include "catalogue/prijswijziging/prijswijzigingregels.h"
#include "catalogue/sorteringen/sorteringregels.h"
#include "core/start/programmamap.h"
#include "core/tabellen/tabelcatalogus.h"
#include "platform/db/db.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

using bench::best;

// Divided over kGroepen these give 100 articles per group, so ticking 50 groups selects 5,000
// articles, half the table.
constexpr int kArtikelen = 10000;
constexpr int kGroepen = 100;
constexpr int kAangevinkt = 50;
constexpr int kRegels = 200;

// Wraps the number over the groups and pads it to three digits: 7 gives G007, 100 gives G000 and
// 102 gives G002. Articles and ticked groups both get their codes here, so they match as text.
QString groep(int i) { return QStringLiteral("G%1").arg(i % kGroepen, 3, 10, QLatin1Char('0')); }

// Fills art with the rows that both sides of the mass change work on, all posts inside one
// transaction.
void maakGegevens(db::Database &d)
{
    d.startTransaction();
    db::Table art(&d, QStringLiteral("art"));
    art.open();
    for (int i = 1; i <= kArtikelen; ++i) {
        art.append();
        art.fieldByName("Kode").setAsInteger(i);
        art.fieldByName("Artikelgroepkode").setAsString(groep(i));
        // The remainder is taken first and then divided as a double, so prices run from 1.0 to
        // 5.9: article 57 gives 7 / 10.0 and costs 1.7.
        art.fieldByName("Verkoopprijs").setAsFloat(1 + i % 50 / 10.0);
        art.fieldByName("Type").setAsString("N");
        art.post();
    }
    d.commit();
}

// A second connection to the database file that the engine has open, so both sides work on the
// same rows. It owns the handle; statements from prepare belong to the caller, who must finalize
// them.
class Raw {
public:
    explicit Raw(const QString &map)
    {
        // Without SQLITE_OPEN_CREATE the file must already exist, so the engine has to make the
        // database first. SQLITE_OPEN_NOMUTEX leaves out SQLite's own locking, so only one thread
        // at a time may use this connection.
        sqlite3_open_v2(QDir(map).filePath(db::Database::databaseFileName()).toUtf8().constData(), &m_h,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        // The engine's connection can hold a lock on the same file; this one then retries for up
        // to five seconds before it gives up.
        sqlite3_busy_timeout(m_h, 5000);
    }
    ~Raw() { sqlite3_close_v2(m_h); }
    void exec(const char *sql) { sqlite3_exec(m_h, sql, nullptr, nullptr, nullptr); }
    sqlite3_stmt *prepare(const QByteArray &sql)
    {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(m_h, sql.constData(), -1, &s, nullptr);
        return s;
    }

private:
    sqlite3 *m_h = nullptr;
};

// Builds the inside of an SQL IN list, such as 'G000','G002'. The names are quoted but not
// escaped, so they may not contain a quote; those from groep don't. The set has no fixed order,
// which IN does not mind.
QByteArray groepenLijst(const QSet<QString> &groepen)
{
    QStringList g(groepen.cbegin(), groepen.cend());
    for (QString &s : g)
        s = QLatin1Char('\'') + s + QLatin1Char('\'');
    return g.join(QLatin1Char(',')).toUtf8();
}

// What the window stores for a sorting of kRegels lines, new or changed.
void nieuweSortering(db::Table &str, db::Table &regels, const QString &nummer)
{
    // The new str record is left unposted here; SlaOp is called with the table in this state.
    str.insert();
    regels.setRange({nummer}, {nummer});
    for (int v = 1; v <= kRegels; ++v) {
        regels.append();
        regels.fieldByName("SorteringKode").setAsString(nummer);
        regels.fieldByName("VolgNr").setAsInteger(v);
        regels.fieldByName("ArtikelKode").setAsString(QString::number(v));
        regels.fieldByName("Verhouding").setAsFloat(v % 7 + 1);
        regels.post();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString map = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    bench::CatalogusMap bedrijf(map);
    db::Database &d = bedrijf.database;
    maakGegevens(d);
    // Opened after the data is in place. Being declared last of the three, it is also destroyed
    // before the engine's database and the temporary folder.
    Raw raw(map);

    // --- The mass change --------------------------------------------------------
    QSet<QString> groepen;
    // Doubling picks the even groups G000, G002, ... G098, which are 50 different codes because 2
    // * 49 stays below kGroepen.
    for (int i = 0; i < kAangevinkt; ++i)
        groepen.insert(groep(2 * i));
    const prijswijziging::Mutatie m{prijswijziging::Richting::Verhoging, prijswijziging::Soort::Bedrag, 3, 0.01};
    int gewijzigd = 0;
    // Each repetition raises the prices that the previous one left. The amount of work stays
    // equal, since articles are chosen by group and not by price.
    const double regel = best([&] { gewijzigd = prijswijziging::VoerUit(d, groepen, m).gewijzigd; });
    const QByteArray update = "UPDATE art SET Verkoopprijs = round(Verkoopprijs + 0.01, 3) WHERE Artikelgroepkode IN (" +
                              groepenLijst(groepen) + ")";
    const double plain = best([&] {
        // IMMEDIATE takes the write lock at the start, so waiting for another connection happens
        // here and not halfway through the changes.
        raw.exec("BEGIN IMMEDIATE");
        raw.exec(update.constData());
        raw.exec("COMMIT");
    });
    // Both statements are prepared outside the timing, whereas the plain UPDATE above is compiled
    // again in each repetition.
    sqlite3_stmt *lees = raw.prepare("SELECT Kode, Artikelgroepkode, Verkoopprijs FROM art ORDER BY Kode");
    sqlite3_stmt *schrijf = raw.prepare("UPDATE art SET Verkoopprijs = ? WHERE Kode = ?");
    const double pass = best([&] {
        raw.exec("BEGIN IMMEDIATE");
        // The table is updated while this walk is still reading it. That works because only
        // Verkoopprijs changes and the walk follows Kode, so no row moves ahead of the cursor to
        // be met twice.
        while (sqlite3_step(lees) == SQLITE_ROW) {
            const QString g = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(lees, 1)));
            if (!groepen.contains(g))
                continue;
            // Rounds to three decimals as the SQL does: 1.7 + 0.01 becomes 1710 after scaling and
            // rounding, then 1.71.
            sqlite3_bind_double(schrijf, 1, std::round((sqlite3_column_double(lees, 2) + 0.01) * 1000) / 1000);
            sqlite3_bind_int(schrijf, 2, sqlite3_column_int(lees, 0));
            sqlite3_step(schrijf);
            sqlite3_reset(schrijf);
        }
        // Ends the read before the commit and puts the walk back at the first article for the next
        // repetition.
        sqlite3_reset(lees);
        raw.exec("COMMIT");
    });
    sqlite3_finalize(lees);
    sqlite3_finalize(schrijf);
    std::printf("mass change, %d articles, %d of %d groups ticked (%d changed)\n", kArtikelen, kAangevinkt, kGroepen,
                gewijzigd);
    std::printf("  VoerUit                %8.2f ms\n", regel);
    std::printf("  plain UPDATE           %8.2f ms   ratio %.1f\n", plain, regel / plain);
    std::printf("  prepared row pass      %8.2f ms   ratio %.1f\n", pass, regel / pass);

    // --- Saving a sorting ---------------------------------------------------------
    db::Table art(&d, QStringLiteral("art"));
    db::Table str(&d, QStringLiteral("str"));
    db::Table regels(&d, QStringLiteral("strign"));
    regels.setIndexFieldNames(QStringLiteral("SorteringKode;VolgNr"));
    regels.setCachedUpdates(true);
    for (db::Table *t : {&art, &str, &regels})
        t->open();
    // Numbers start above the article codes 1 to 10,000, because a saved sorting also has a row in
    // art under its own number. Every later part of the run counts on from here.
    int nummer = 20000;
    double nieuw = 1e300;
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(++nummer);
        nieuweSortering(str, regels, n);
        QElapsedTimer t;
        // The clock starts after the lines are entered, so only renumbering, totalling and saving
        // are measured.
        t.start();
        sorteringen::Hernummer(regels);
        const qint64 totaal = sorteringen::Totaal(sorteringen::LeesRegels(regels));
        sorteringen::SlaOp(d, art, str, regels, {n, QStringLiteral("BENCH"), totaal});
        nieuw = std::min(nieuw, t.nsecsElapsed() / 1e6);
    }
    // Changed: the stored lines numbered 2, 4, ... are renumbered 1..200.
    double gewijzigdOpslaan = 1e300;
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(++nummer);
        nieuweSortering(str, regels, n);
        // Stores the sorting first, so that the timed save below meets existing rows. The total of
        // 1 is a placeholder that the later save replaces.
        sorteringen::SlaOp(d, art, str, regels, {n, QStringLiteral("BENCH"), 1});
        raw.exec(QStringLiteral("UPDATE strign SET VolgNr = VolgNr + 1000 WHERE SorteringKode = '%1'; "
                                "UPDATE strign SET VolgNr = (VolgNr - 1000) * 2 WHERE SorteringKode = '%1'")
                     .arg(n)
                     .toUtf8()
                     .constData());
        // The numbers were changed through the other connection, so the engine's tables are read
        // again before the records are put in edit state.
        regels.refresh();
        regels.setRange({n}, {n});
        art.refresh();
        str.refresh();
        art.locate(QStringLiteral("Kode"), n.toInt());
        art.edit();
        str.locate(QStringLiteral("Kode"), n);
        str.edit();
        QElapsedTimer t;
        t.start();
        sorteringen::Hernummer(regels);
        const qint64 totaal = sorteringen::Totaal(sorteringen::LeesRegels(regels));
        sorteringen::SlaOp(d, art, str, regels, {n, QStringLiteral("BENCH"), totaal});
        gewijzigdOpslaan = std::min(gewijzigdOpslaan, t.nsecsElapsed() / 1e6);
    }
    sqlite3_stmt *insArt = raw.prepare("INSERT INTO art (Kode, Omschrijving, BTW, THTEtiket, Type) VALUES (?, 'BENCH', 'L', 'J', 'S')");
    sqlite3_stmt *insStr = raw.prepare("INSERT INTO str (Kode, Totaal) VALUES (?, 800)");
    sqlite3_stmt *insRegel = raw.prepare("INSERT INTO strign (SorteringKode, VolgNr, ArtikelKode, Verhouding) VALUES (?, ?, ?, ?)");
    const double rawNieuw = best([&] {
        // A fresh number per repetition keeps the inserts from meeting rows of an earlier one. It
        // is bound as an integer for art and as text for str and strign.
        const QByteArray n = QByteArray::number(++nummer);
        raw.exec("BEGIN IMMEDIATE");
        sqlite3_bind_int(insArt, 1, nummer);
        sqlite3_step(insArt);
        sqlite3_reset(insArt);
        sqlite3_bind_text(insStr, 1, n.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insStr);
        sqlite3_reset(insStr);
        for (int v = 1; v <= kRegels; ++v) {
            const QByteArray a = QByteArray::number(v);
            sqlite3_bind_text(insRegel, 1, n.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insRegel, 2, v);
            // SQLITE_TRANSIENT makes SQLite copy the text; the binding outlasts the reset, while
            // the buffer ends with this pass of the loop.
            sqlite3_bind_text(insRegel, 3, a.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insRegel, 4, v % 7 + 1);
            sqlite3_step(insRegel);
            sqlite3_reset(insRegel);
        }
        raw.exec("COMMIT");
    });
    sqlite3_stmt *hernummer = raw.prepare("UPDATE strign SET VolgNr = ? WHERE SorteringKode = ? AND VolgNr = ?");
    double rawGewijzigd = 1e300;
    for (int i = 0; i < 5; ++i) {
        const QByteArray n = QByteArray::number(nummer);
        raw.exec("UPDATE strign SET VolgNr = VolgNr + 1000 WHERE SorteringKode = '" + n + "'");
        raw.exec("UPDATE strign SET VolgNr = (VolgNr - 1000) * 2 WHERE SorteringKode = '" + n + "'");
        QElapsedTimer t;
        t.start();
        raw.exec("BEGIN IMMEDIATE");
        // Going up, each line moves onto a number already given up.
        for (int v = 1; v <= kRegels; ++v) {
            sqlite3_bind_int(hernummer, 1, v);
            sqlite3_bind_text(hernummer, 2, n.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(hernummer, 3, 2 * v);
            sqlite3_step(hernummer);
            sqlite3_reset(hernummer);
        }
        raw.exec("UPDATE str SET Totaal = 800 WHERE Kode = '" + n + "'");
        raw.exec("COMMIT");
        rawGewijzigd = std::min(rawGewijzigd, t.nsecsElapsed() / 1e6);
    }
    for (sqlite3_stmt *st : {insArt, insStr, insRegel, hernummer})
        sqlite3_finalize(st);
    std::printf("saving a sorting of %d lines\n", kRegels);
    std::printf("  new: Hernummer + SlaOp       %8.2f ms\n", nieuw);
    std::printf("  new: plain INSERTs           %8.2f ms   ratio %.1f\n", rawNieuw, nieuw / rawNieuw);
    std::printf("  renumbered: Hernummer + SlaOp %7.2f ms\n", gewijzigdOpslaan);
    std::printf("  renumbered: plain UPDATEs    %8.2f ms   ratio %.1f\n", rawGewijzigd, gewijzigdOpslaan / rawGewijzigd);
    return 0;
}
