// The article searches and the lowest free article number on 10,000
// articles, through the program and through the sqlite3 C API on the same
// data, in one run:
//  - the article search, per keystroke: the window's list narrowed as a user
//    types, the engine's narrowing alone (filter, first block of 100 rows),
//    and the raw query the engine runs for it;
//  - the word search, per keystroke of the text and "Start zoeken": the
//    window, the query alone (first 100 rows) and the raw query;
//  - "&Nieuw"'s lowest free number on 10,000 contiguous numbers: the rule's
//    walk in key order, the same walk raw, and one raw look-up per number.
//  - the customer search, per keystroke of both search keys: the window,
//    the engine's narrowing alone (range and filter, first 100 rows) and the
//    raw query the engine runs for it, on 10,000 customers;
//  - the customer window's lowest free number on 10,000 contiguous customers.
// Times are the best of five runs; the ratios program / raw are printed.
// The searches are measured on 1,000 articles as well: a list that reads
// blocks costs no more per keystroke on ten times the articles.
//
//   bench_catalogue [folder]      (default: a temporary folder)

#include "bestof.h"
#include "catalogusmap.h"
#include "rawsqlite.h"
#include "catalogue/artikelen/artikelregels.h"
#include "catalogue/artikelen/zoekenartikel.h"
#include "catalogue/artikelen/zoekenartikeloptekst.h"
#include "catalogue/artikelen/zoekregels.h"
#include "catalogue/catalogtables.h"
#include "catalogue/klanten/klantregels.h"
#include "catalogue/klanten/zoekenklant.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/programmamap.h"
#include "core/tabellen/tabelcatalogus.h"
#include "platform/db/aliases.h"
#include "platform/db/db.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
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

// Descriptions are built from these 30 words in pairs, the first word chosen by i % 30 and the
// second by (i / 30) % 30. The pairs repeat after 900 rows. Customers take their name and search
// keys from the same list. The searches below type words from this list, so changing or reordering
// it changes how many rows they find.
const char *const kWoorden[] = {"BRUIN", "WIT",    "KRENTEN", "BOL",  "BROOD", "TAART",  "APPEL",  "ROZIJNEN",
                                "SPELT", "ROGGE",  "MEERGRANEN", "CAKE", "VLAAI", "KERST", "PAAS",   "SUIKER",
                                "BOTER", "AMANDEL", "NOTEN",  "MAIS", "ZADEN", "VOLKOREN", "TARWE", "HAVER",
                                "ZOET",  "ZOUT",   "PISTOLET", "STOL", "BANKET", "MOKKA"};
// Counted from the array itself, so the modulo below stays within it when words are added or
// removed.
constexpr int kAantalWoorden = int(sizeof kWoorden / sizeof *kWoorden);

// A company folder with the catalogue's tables and n articles numbered 1..n.
void maakArtikelen(const QString &map, int n)
{
    // m owns the database that d refers to. It is declared before the table t, so t is destroyed
    // first and never outlives its database.
    bench::CatalogusMap m(map);
    db::Database &d = m.database;
    db::Table t(&d, QStringLiteral("art"));
    t.open();
    // The fill is one transaction. Without it SQLite would commit each row separately, and filling
    // 10,000 rows would take far longer than the measurements.
    d.startTransaction();
    for (int i = 1; i <= n; ++i) {
        t.append();
        t.fieldByName(QStringLiteral("Kode")).setAsInteger(i);
        // The two words go in through one arg call and the number through a second. Article 90 has
        // 90 % 30 = 0 and 90 / 30 = 3, which gives "BRUIN BOL 90". The number at the end keeps
        // descriptions unique although the word pairs repeat.
        t.fieldByName(QStringLiteral("Omschrijving"))
            .setAsString(QStringLiteral("%1 %2 %3")
                             .arg(QLatin1String(kWoorden[i % kAantalWoorden]),
                                  QLatin1String(kWoorden[(i / kAantalWoorden) % kAantalWoorden]))
                             .arg(i));
        // The operators work from left to right, so this is 1 + (i % 50) / 10.0: prices run from
        // 1.0 to 5.9, and article 49 costs 5.9.
        t.fieldByName(QStringLiteral("Verkoopprijs")).setAsFloat(1 + i % 50 / 10.0);
        t.fieldByName(QStringLiteral("Type")).setAsString(i % 20 == 0 ? QStringLiteral("S") : QStringLiteral("N"));
        t.post();
    }
    d.commit();
}

// n customers numbered 1..n in the company folder, search keys spread over
// the alphabet.
void maakKlanten(const QString &map, int n)
{
    // This function creates no tables. The folder must already hold debavl, which is why main
    // calls maakArtikelen on the same folder first.
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Bedrijf"));
    d.setPath(map);
    d.open();
    db::Table t(&d, QStringLiteral("debavl"));
    t.open();
    d.startTransaction();
    for (int i = 1; i <= n; ++i) {
        t.append();
        t.fieldByName(QStringLiteral("DebiteurNummer")).setAsInteger(i);
        // The name's word is also the source of the first search key. Customers 30, 60 and so on
        // up to 9990 get BRUIN, which is 333 of the 10,000.
        const QString naam = QLatin1String(kWoorden[i % kAantalWoorden]);
        t.fieldByName(QStringLiteral("DebiteurNaam")).setAsString(QStringLiteral("%1 %2").arg(naam).arg(i));
        // Both keys pass through ZoekSleutel, the customer code's own key rule, so the stored keys
        // have the form that code expects. Customer 90 is built from BRUIN and BOL, and so are
        // 990, 1890 and on to 9990: 12 customers for the full search text.
        t.fieldByName(QStringLiteral("Zoekveld1")).setAsString(klanten::ZoekSleutel(naam));
        t.fieldByName(QStringLiteral("Zoekveld2"))
            .setAsString(klanten::ZoekSleutel(QLatin1String(kWoorden[(i / kAantalWoorden) % kAantalWoorden])));
        t.post();
    }
    d.commit();
}

// What a reader of a row takes from it.
qint64 g_som = 0;

// The keystrokes of typing a text: each prefix in turn.
QStringList toetsen(const QString &tekst)
{
    // "WIT" gives "W", "WI", "WIT". An empty text gives an empty list, and since the searches
    // divide their time by the number of steps, the texts typed must not be empty.
    QStringList p;
    for (int i = 1; i <= tekst.size(); ++i)
        p << tekst.left(i);
    return p;
}

// Eight keystrokes. In the descriptions a space follows KRENTEN, so no article starts with the
// last prefix, KRENTENB: the average includes one search that finds nothing.
const QString kArtikelTekst = QStringLiteral("KRENTENB");
// Eleven keystrokes, two of them spaces. A space is timed as a step of its own, like a letter.
const QString kWoordTekst = QStringLiteral("BRUIN BOL 1");

// Milliseconds per keystroke for the window, the engine alone and the raw query. The fields have
// no default value, so a search function must set all three before main prints them or divides by
// them.
struct Zoekcijfers {
    double venster, motor, raw;
};

// The article search per keystroke.
Zoekcijfers artikelZoeken(const QString &map)
{
    // This is a separate table object on the module's database, so its index and filter leave the
    // module's own article table alone. HoofdDataModule must exist, so the searches run inside
    // metDataModule.
    db::Table t(HoofdDataModule->ZarnDatabase, QStringLiteral("art.DB"));
    t.setIndexName(QStringLiteral("OpOmschrijving"));
    // Matches the COLLATE NOCASE of the raw query below; otherwise the two sides would not do the
    // same comparison.
    t.setFilterOptions(db::FilterCaseInsensitive);
    t.open();
    const QStringList stappen = toetsen(kArtikelTekst);
    Zoekcijfers z;
    z.motor = best([&] {
        for (const QString &s : stappen) {
            t.setFilter(artikelzoeken::ZoekFilter(s, artikelzoeken::Beperking::Geen));
            t.setFiltered(true);
            t.first();
            // The fields are looked up once per keystroke and then read for each row, so the
            // look-up by name is not counted a hundred times.
            db::Field &k = t.fieldByName(QStringLiteral("Kode"));
            db::Field &o = t.fieldByName(QStringLiteral("Omschrijving"));
            // Stops after 100 rows or at the end of the table, whichever comes first. Adding the
            // values to g_som makes the loop really fetch the columns.
            for (int i = 0; i < 100 && !t.eof(); ++i, t.next())
                g_som += k.asInteger() + o.asString().size();
        }
    }) / stappen.size();

    Raw raw(map);
    z.raw = best([&] {
        for (const QString &s : stappen) {
            // The prefix length is part of the SQL text, so each keystroke prepares a new
            // statement, and that cost is in the raw time. s.size() counts UTF-16 units while
            // substr counts characters; the two agree for the plain letters typed here.
            const QByteArray p = s.toUtf8();
            // The engine's own query for the filter: prefix by substr, in the
            // index's order.
            sqlite3_stmt *st = raw.prepare(
                QByteArray("SELECT rowid, * FROM art WHERE (Omschrijving IS NOT NULL AND "
                           "substr(Omschrijving, 1, ") +
                QByteArray::number(s.size()) +
                ") = ?1 COLLATE NOCASE) ORDER BY Omschrijving COLLATE NOCASE, rowid LIMIT 200");
            sqlite3_bind_text(st, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
            // Column 0 is the rowid selected in front of the *, so the table's own columns start
            // at 1. The query allows 200 rows, but the loop steps through 100 at most, as the
            // engine loop does.
            for (int i = 0; i < 100 && sqlite3_step(st) == SQLITE_ROW; ++i)
                g_som += sqlite3_column_int(st, 1) +
                         QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2))).size();
            sqlite3_finalize(st);
        }
    }) / stappen.size();

    // Opened before the timing starts, so the window's figure does not include opening this table.
    HoofdDataModule->ArtikelTabel->open();
    z.venster = best([&] {
        // Creating, showing and closing the window fall inside the timed part. Their cost is
        // spread over the keystrokes, so the window figure is more than the typing alone.
        auto *w = new TZoekenArtikelForm;
        w->show();
        QApplication::processEvents();
        for (const QString &s : stappen) {
            // s is the whole prefix, but the field already holds the characters before it, so only
            // the last one is typed.
            QTest::keyClick(w->ArtikelOmschrijvingEdit, s.back().toLatin1());
            QApplication::processEvents();
        }
        w->close();
        // processEvents does not carry out deferred deletions. Sending them here removes a window
        // that close() left waiting for deletion, so that windows do not pile up over the runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }) / stappen.size();
    return z;
}

// The word search per keystroke, each followed by "Start zoeken".
Zoekcijfers woordZoeken(const QString &map)
{
    const QStringList stappen = toetsen(kWoordTekst);
    Zoekcijfers z;
    db::Query q(HoofdDataModule->ZarnDatabase);
    z.motor = best([&] {
        for (const QString &s : stappen) {
            // The same query object serves each step, so the time covers running the search again
            // and reading its first 100 rows.
            artikelzoeken::ZoekOpWoorden(q, artikelzoeken::SplitsWoorden(s));
            db::Field &k = q.fieldByName(QStringLiteral("Kode"));
            db::Field &o = q.fieldByName(QStringLiteral("Omschrijving"));
            for (int i = 0; i < 100 && !q.eof(); ++i, q.next())
                g_som += k.asInteger() + o.asString().size();
        }
    }) / stappen.size();
    q.close();

    Raw raw(map);
    // The program's SQL names the table art.db, which plain SQLite would read as table db in a
    // schema called art. The replacement works on a copy, so the program's text stays as it is.
    const QByteArray sql = QString(artikelzoeken::WoordZoekSql()).replace(QStringLiteral("art.db"), QStringLiteral("art")).toUtf8();
    z.raw = best([&] {
        for (const QString &s : stappen) {
            const artikelzoeken::ZoekWoorden w = artikelzoeken::SplitsWoorden(s);
            sqlite3_stmt *st = raw.prepare(sql);
            // Each of the kMaxWoorden parameters is bound, also when fewer words were typed; the
            // remaining entries go through WoordPatroon as well. SQLite numbers parameters from 1,
            // hence i + 1.
            for (int i = 0; i < artikelzoeken::kMaxWoorden; ++i) {
                const QByteArray p = artikelzoeken::WoordPatroon(w.woorden[i]).toUtf8();
                sqlite3_bind_text(st, i + 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
            }
            for (int i = 0; i < 100 && sqlite3_step(st) == SQLITE_ROW; ++i)
                g_som += sqlite3_column_int(st, 0) +
                         QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))).size();
            sqlite3_finalize(st);
        }
    }) / stappen.size();

    z.venster = best([&] {
        auto *w = new TZoekenArtikelOpTekstForm;
        w->show();
        QApplication::processEvents();
        for (const QString &s : stappen) {
            QTest::keyClick(w->OmschrijvingZoekveldEdit, s.back().toLatin1());
            // Return stands in for the start button, so a full search follows each typed
            // character.
            QTest::keyClick(w->OmschrijvingZoekveldEdit, Qt::Key_Return);
            QApplication::processEvents();
        }
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }) / stappen.size();
    return z;
}

// The two keys give 5 + 3 = 8 steps. The first five narrow on the first key alone; the last three
// keep BRUIN and narrow on the second.
const QString kKlantZ1 = QStringLiteral("BRUIN");
const QString kKlantZ2 = QStringLiteral("BOL");

// The customer search per keystroke: the first key typed, then the second.
Zoekcijfers klantZoeken(const QString &map)
{
    // Each step holds the contents of both fields after a keystroke. An empty second text means
    // that the first field is still being typed, and the loops below test for exactly that.
    QList<QPair<QString, QString>> stappen;
    for (const QString &z1 : toetsen(kKlantZ1))
        stappen << qMakePair(z1, QString());
    for (const QString &z2 : toetsen(kKlantZ2))
        stappen << qMakePair(kKlantZ1, z2);
    Zoekcijfers z;
    db::Table t(HoofdDataModule->ZarnDatabase, klanten::DebiteurenTabelNaam);
    t.setIndexFieldNames(klanten::ZoekVolgorde);
    t.setFilterOptions(db::FilterCaseInsensitive);
    t.open();
    z.motor = best([&] {
        for (const auto &[z1, z2] : stappen) {
            // Sets the table up for both keys in one call; first() must follow, so that reading
            // starts at the first row of the new selection.
            klanten::PasZoekregelToe(t, z1, z2);
            t.first();
            db::Field &k = t.fieldByName(QStringLiteral("DebiteurNummer"));
            db::Field &o = t.fieldByName(QStringLiteral("DebiteurNaam"));
            for (int i = 0; i < 100 && !t.eof(); ++i, t.next())
                g_som += k.asInteger() + o.asString().size();
        }
    }) / stappen.size();
    t.close();

    Raw raw(map);
    z.raw = best([&] {
        for (const auto &[z1, z2] : stappen) {
            // The engine's own query: the range on the index and the prefix
            // tests, in the index's order.
            QByteArray sql = "SELECT rowid, * FROM debavl WHERE Zoekveld1 >= ?1 COLLATE NOCASE AND "
                             "(Zoekveld1 IS NULL OR Zoekveld1 <= ?2 COLLATE NOCASE) AND "
                             "(Zoekveld1 IS NOT NULL AND substr(Zoekveld1, 1, " +
                             QByteArray::number(z1.size()) + ") = ?1 COLLATE NOCASE)";
            // ?3 is in the statement only when a second key is given. The bind further down has
            // the same condition, because binding a parameter the statement lacks is an error.
            if (!z2.isEmpty())
                sql += " AND (Zoekveld2 IS NOT NULL AND substr(Zoekveld2, 1, " + QByteArray::number(z2.size()) +
                       ") = ?3 COLLATE NOCASE)";
            sql += " ORDER BY Zoekveld1 COLLATE NOCASE, Zoekveld2 COLLATE NOCASE, rowid LIMIT 200";
            sqlite3_stmt *st = raw.prepare(sql);
            const QByteArray a = z1.toUtf8();
            // The upper end of the range is the prefix followed by the highest Unicode code point.
            // For "BRU" the range therefore takes in BRUIN, since an ordinary character in the
            // fourth place sorts before that code point.
            const QByteArray e = (z1 + QString::fromUcs4(U"\U0010FFFF")).toUtf8();
            const QByteArray b = z2.toUtf8();
            sqlite3_bind_text(st, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, e.constData(), int(e.size()), SQLITE_TRANSIENT);
            if (!z2.isEmpty())
                sqlite3_bind_text(st, 3, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            for (int i = 0; i < 100 && sqlite3_step(st) == SQLITE_ROW; ++i)
                g_som += sqlite3_column_int(st, 1) +
                         QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2))).size();
            sqlite3_finalize(st);
        }
    }) / stappen.size();

    z.venster = best([&] {
        auto *w = new TZoekenDebiteurenForm;
        w->show();
        QApplication::processEvents();
        for (const auto &[z1, z2] : stappen) {
            // For the step (BRUIN, BO) the second field is chosen and the letter O typed into it;
            // for (BRU, empty) the first field gets the U.
            QLineEdit *e = z2.isEmpty() ? w->DebiteurenZoekveld1Edit : w->DebiteurenZoekveld2Edit;
            QTest::keyClick(e, (z2.isEmpty() ? z1 : z2).back().toLatin1());
            QApplication::processEvents();
        }
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }) / stappen.size();
    return z;
}

// Unlike Zoekcijfers, these times are for one whole search for a free number. nummer is the answer
// the rule gave, printed so that the result can be checked.
struct Nummercijfers {
    int nummer = 0;
    double regel, rawWandeling, rawPerNummer;
};

// Finds the first gap in three ways. With articles 1 to 10,000 there is no gap, so each way must
// pass all the numbers and end at 10,001: the longest search this table can give.
Nummercijfers laagsteVrije(const QString &map)
{
    Nummercijfers n;
    n.regel = best([&] { n.nummer = artikelen::LaagsteVrijeNummer(*HoofdDataModule->ZarnDatabase); });
    Raw raw(map);
    n.rawWandeling = best([&] {
        sqlite3_stmt *st = raw.prepare("SELECT Kode FROM art WHERE Kode >= 1 ORDER BY Kode");
        int verwacht = 1;
        // Counts on while the codes follow each other without a gap. Codes 1, 2, 4 stop at 3, and
        // an empty table gives 1. The column is read only after a row has been fetched, as the &&
        // ensures.
        while (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == verwacht)
            ++verwacht;
        sqlite3_finalize(st);
        g_som += verwacht;
    });
    n.rawPerNummer = best([&] {
        sqlite3_stmt *st = raw.prepare("SELECT 1 FROM art WHERE Kode = ?1");
        int k = 1;
        for (;; ++k) {
            sqlite3_bind_int(st, 1, k);
            const bool bestaat = sqlite3_step(st) == SQLITE_ROW;
            // The statement must be reset before the next number can be bound. The result of the
            // step is kept in bestaat first, because the reset drops the current row.
            sqlite3_reset(st);
            if (!bestaat)
                break;
        }
        sqlite3_finalize(st);
        g_som += k;
    });
    return n;
}

// The customer window's lowest free number, and the raw walk.
Nummercijfers laagsteVrijeKlant(const QString &map)
{
    Nummercijfers n;
    n.regel = best([&] { n.nummer = klanten::LaagsteVrijeNummer(*HoofdDataModule->ZarnDatabase); });
    Raw raw(map);
    n.rawWandeling = best([&] {
        sqlite3_stmt *st = raw.prepare("SELECT DebiteurNummer FROM debavl WHERE DebiteurNummer >= 1 ORDER BY DebiteurNummer");
        int verwacht = 1;
        while (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == verwacht)
            ++verwacht;
        sqlite3_finalize(st);
        g_som += verwacht;
    });
    // The look-up per number is not measured for customers. Zero marks that, and main neither
    // prints this field nor divides by it.
    n.rawPerNummer = 0;
    return n;
}

// Sets the global HoofdDataModule for the duration of f only. The tables and queries that f opens
// on its database must be gone before f returns, because the module is deleted straight after.
// Both aliases point at the same folder.
void metDataModule(const QString &map, const std::function<void()> &f)
{
    auto aliases = std::make_unique<db::MemoryAliasConfig>();
    aliases->setPath(QStringLiteral("ZarnDatabase"), map);
    aliases->setPath(QStringLiteral("ZarnBedrijven"), map);
    HoofdDataModule = new THoofddatamodule(std::move(aliases));
    f();
    delete HoofdDataModule;
    HoofdDataModule = nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the QApplication is made, since Qt picks its platform plugin in that
    // constructor. With "offscreen" the windows need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    // A folder given as argument stays on disk after the run; the temporary one is removed when
    // tmp goes out of scope.
    const QString basis = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    const QString groot = QDir(basis).filePath(QStringLiteral("10000"));
    const QString klein = QDir(basis).filePath(QStringLiteral("1000"));
    maakArtikelen(groot, 10000);
    maakArtikelen(klein, 1000);
    maakKlanten(groot, 10000);

    Zoekcijfers a, w, ak, wk;
    Zoekcijfers k;
    Nummercijfers n, nk;
    // The folders are measured one after the other, each with its own data module. The second run
    // leaves out the customers, because only the large folder was filled with them.
    metDataModule(groot, [&] {
        a = artikelZoeken(groot);
        w = woordZoeken(groot);
        n = laagsteVrije(groot);
        k = klantZoeken(groot);
        nk = laagsteVrijeKlant(groot);
    });
    metDataModule(klein, [&] {
        ak = artikelZoeken(klein);
        wk = woordZoeken(klein);
    });

    std::printf("10,000 articles, best of 5, ms per keystroke\n");
    std::printf("  article search \"%s\": window %.3f, engine %.3f, raw %.3f; window/raw %.2f, engine/raw %.2f\n",
                qPrintable(kArtikelTekst), a.venster, a.motor, a.raw, a.venster / a.raw, a.motor / a.raw);
    std::printf("  word search \"%s\" + Start: window %.3f, query %.3f, raw %.3f; window/raw %.2f, query/raw %.2f\n",
                qPrintable(kWoordTekst), w.venster, w.motor, w.raw, w.venster / w.raw, w.motor / w.raw);
    // A ratio near 1 means the cost per keystroke does not grow with the table; a ratio near 10
    // means that it grows in proportion.
    std::printf("  same on 1,000 articles: article search window %.3f, word search window %.3f; "
                "10,000/1,000: %.2f and %.2f\n",
                ak.venster, wk.venster, a.venster / ak.venster, w.venster / wk.venster);
    std::printf("lowest free number on 10,000 contiguous articles (gives %d), ms\n", n.nummer);
    std::printf("  rule %.3f, raw walk %.3f, raw look-up per number %.3f; rule/raw walk %.2f, rule/raw per number %.2f\n",
                n.regel, n.rawWandeling, n.rawPerNummer, n.regel / n.rawWandeling, n.regel / n.rawPerNummer);
    std::printf("10,000 customers, best of 5\n");
    std::printf("  customer search \"%s\" then \"%s\", ms per keystroke: window %.3f, engine %.3f, raw %.3f; "
                "window/raw %.2f, engine/raw %.2f\n",
                qPrintable(kKlantZ1), qPrintable(kKlantZ2), k.venster, k.motor, k.raw, k.venster / k.raw,
                k.motor / k.raw);
    std::printf("  lowest free number on 10,000 contiguous customers (gives %d), ms: rule %.3f, raw walk %.3f; "
                "rule/raw %.2f\n",
                nk.nummer, nk.regel, nk.rawWandeling, nk.regel / nk.rawWandeling);
    // Using g_som in the exit code gives the sums a visible effect, so the compiler cannot drop
    // them as unused.
    return g_som == 42 ? 1 : 0;
}
