// A day at the flower auction: an invoice file of 5,000 line items (about
// 20 segments each, with containers) read into VBAFact by the reader
// (vba::TVBAInlezer: exclusive open, one transaction, every rule and
// conversion, a progress call per line), against a plain loop over the same
// bytes that cuts the lines, keeps the same values and inserts them with one
// prepared sqlite3 statement in one transaction. Best of five; ratio
// reader / raw.
//   bench_vba            (BENCH_VBA=n for n line items)

#include "bestof.h"
#include "rawsqlite.h"

#include "core/start/programmamap.h"
#include "core/tabellen/tabelcatalogus.h"
#include "orders/ordertables.h"
#include "orders/veiling/vbalezer.h"
#include "platform/db/db.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

#include <array>
#include <cstdio>
#include <cstring>

namespace {

// A value that is not a number reads as 0, which gives a file without line items.
const int kRegels = qEnvironmentVariableIsSet("BENCH_VBA") ? qEnvironmentVariableIntValue("BENCH_VBA") : 5000;

// Every value follows from the item's number, so the same count gives the same bytes, and both
// sides read equal input. Each segment stands on a line of its own, closed by an apostrophe and CR
// LF; the raw side relies on that.
QByteArray dagBestand(int regels)
{
    QByteArray f;
    f += "UNA:+.? '\r\n";
    f += "UNB+UNOC:3+8713783000007:14+8712345000003:14+080512:0930+12345'\r\n";
    f += "UNH+1+INVOIC:D:96A:UN:EAB005'\r\nBGM+380:::Factuur+FA2008-0512+9'\r\nDTM+3:20080512:102'\r\n";
    for (int i = 1; i <= regels; ++i) {
        const QByteArray n = QByteArray::number(i);
        f += "LIN+" + n + "++" + QByteArray::number(10000 + i % 900) + ":VBN'\r\n";
        f += "PIA+1+Rosa Avalanche " + QByteArray::number(i % 50) + ":VBN'\r\n";
        f += "QTY+47:" + QByteArray::number(50 + i % 200) + "'\r\n";
        // Seven seconds per item from 06:00:00: item 1 is at 06:00:07 and item 5,000 at 15:43:20.
        // QTime wraps at midnight, so from item 9,258 on the clock starts over.
        f += "DTM+97:20080512" + QTime(6, 0).addSecs(i * 7).toString(QStringLiteral("HHmmss")).toLatin1() + ":204'\r\n";
        f += "RFF+FAC:" + QByteArray::number(1 + i % 12) + "'\r\n";
        f += "PAC+" + QByteArray::number(1 + i % 8) + "++575::VBN'\r\n";
        f += "MEA+AAE+X+PCE:" + QByteArray::number(10 + i % 40) + "'\r\n";
        f += "PRI+AAB:0." + QByteArray::number(10 + i % 89) + "'\r\n";
        f += "MOA+203:" + QByteArray::number(20 + i % 500) + ".50'\r\n";
        f += "TAX+7+VAT+++:::6+S'\r\n";
        f += "ALC+C+AH:5'\r\nFTX+ABN+++Huur stapelwagen'\r\nQTY+1:1'\r\nRTE+1:0.50'\r\nMOA+23:0.50'\r\n";
        // The total is worked out from the same count as the quantity: for i = 3 that is 4 pieces
        // at 1.25, total 5.
        f += "ALC+C+AS:5'\r\nFTX+ABN+++Statiegeld fust 575'\r\nQTY+1:" + QByteArray::number(1 + i % 8) +
             "'\r\nRTE+1:1.25'\r\nMOA+23:" + QByteArray::number((1 + i % 8) * 1.25) + "'\r\n";
    }
    f += "UNS+S'\r\nUNT+1+1'\r\nUNZ+1+12345'\r\n";
    return f;
}

// The plain side: the same cutting and values, bound as they are.
struct Raw {
    static constexpr int kVelden = 41;
    std::array<QByteArray, 10> veld;
    std::array<QByteArray, kVelden> waarde;

    // Cuts at '+' and ':' alike, so element and component numbers run on in one row:
    // "LIN+1++10001:VBN'" gives LIN, 1, an empty field, 10001 and VBN, with the article in v[3].
    // The last character, the closing apostrophe, is left out. Fields past the tenth are dropped,
    // and an empty line gives 0.
    static int knip(const QByteArray &regel, std::array<QByteArray, 10> &v)
    {
        int n = 0;
        qsizetype begin = 0;
        const qsizetype eind = regel.size() - 1;
        for (qsizetype i = 0; i <= eind && n < 10; ++i)
            if (i == eind || regel[i] == '+' || regel[i] == ':') {
                v[n++] = regel.mid(begin, i - begin);
                begin = i + 1;
            }
        // The caller reuses one array for all lines, so fields of a longer line before this one
        // must not remain.
        for (int i = n; i < 10; ++i)
            v[i].clear();
        return n;
    }
};

double raw(const QString &map, const QByteArray &inhoud)
{
    bench::Raw r(map);
    sqlite3_stmt *ins = r.prepare(
        "INSERT INTO VBAFact (FactDatum, FactTijd, \"Factuur-ID\", RegelNr, KlokNr, Tijd, ArtKode, ArtOmschr, "
        "AantEenh, AantPerEenh, AantTot, Prijs, Bedrag, FustCode, Btw, FustCode1, FustOmschr1, FustAantal1, "
        "FustPrijs1, FustTotaal1, FustCode2, FustOmschr2, FustAantal2, FustPrijs2, FustTotaal2) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    const double ms = bench::best([&] {
        // Emptying the table belongs to the timed run and to its transaction, so every run inserts
        // into an empty VBAFact.
        sqlite3_exec(r.h, "BEGIN IMMEDIATE; DELETE FROM VBAFact", nullptr, nullptr, nullptr);
        std::array<QByteArray, 10> v;
        // Slots of the item being gathered: 0 clock, 1 time, 2 article, 3 description, 4 to 8 the
        // five numbers in column order, 9 container code. Each of the two containers holds code,
        // description, quantity, price and total.
        QByteArray item[10], fust[2][5];
        // vak is the container now being filled; -1 means that the segments still belong to the
        // item itself.
        int vak = -1, teller = 0;
        bool gehouden = false;
        // Writes the gathered item and clears everything for the next. Line numbers go up by ten:
        // 10, 20, 30.
        auto schrijf = [&] {
            teller += 10;
            sqlite3_bind_text(ins, 1, "2008-05-12", -1, SQLITE_STATIC);
            sqlite3_bind_text(ins, 2, "09:30:00", -1, SQLITE_STATIC);
            sqlite3_bind_text(ins, 3, "FA2008-0512", -1, SQLITE_STATIC);
            sqlite3_bind_int(ins, 4, teller);
            sqlite3_bind_int(ins, 5, item[0].toInt());
            // SQLITE_TRANSIENT makes sqlite take a copy, needed because these buffers are
            // temporaries or are cleared below. The literals above never change, so SQLITE_STATIC
            // spares the copy.
            sqlite3_bind_text(ins, 6, item[1].constData(), -1, SQLITE_TRANSIENT);
            // The trip through int drops leading zeros, while the column still gets text.
            sqlite3_bind_text(ins, 7, QByteArray::number(item[2].toInt()).constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 8, item[3].left(20).constData(), -1, SQLITE_TRANSIENT);
            // Slots 4 to 8 go to parameters 9 to 13, AantEenh up to Bedrag.
            for (int i = 0; i < 5; ++i)
                sqlite3_bind_double(ins, 9 + i, item[4 + i].toDouble());
            sqlite3_bind_int(ins, 14, item[9].toInt());
            sqlite3_bind_text(ins, 15, "L", -1, SQLITE_STATIC);
            for (int s = 0; s < 2; ++s) {
                // The first container takes parameters 16 to 20, the second 21 to 25. An unused
                // one is written as empty texts and zeros, not NULL.
                sqlite3_bind_text(ins, 16 + 5 * s, fust[s][0].constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(ins, 17 + 5 * s, fust[s][1].constData(), -1, SQLITE_TRANSIENT);
                for (int i = 2; i < 5; ++i)
                    sqlite3_bind_double(ins, 16 + 5 * s + i, fust[s][i].toDouble());
            }
            sqlite3_step(ins);
            sqlite3_reset(ins);
            for (QByteArray &b : item)
                b.clear();
            for (auto &s : fust)
                for (QByteArray &b : s)
                    b.clear();
            vak = -1;
        };
        qsizetype begin = 0;
        while (begin < inhoud.size()) {
            qsizetype eind = inhoud.indexOf('\n', begin);
            if (eind < 0)
                eind = inhoud.size();
            QByteArray regel = inhoud.mid(begin, eind - begin);
            // knip drops the last character of what it gets, so the CR must go first or the
            // apostrophe would stay in the last field.
            if (regel.endsWith('\r'))
                regel.chop(1);
            begin = eind + 1;
            Raw::knip(regel, v);
            const QByteArray &tag = v[0];
            if (tag == "LIN") {
                // An item is complete only when the next LIN appears, so it is written here. At
                // the first LIN there is none yet.
                if (gehouden)
                    schrijf();
                gehouden = true;
                item[2] = v[3];
            } else if (tag == "PIA") {
                item[3] = v[2];
            } else if (tag == "QTY") {
                if (v[1] == "47")
                    item[6] = v[2];
                // Once an ALC has been seen, quantities belong to its container. The item's own
                // QTY+47 comes before the first ALC, when vak is still -1.
                if (vak >= 0)
                    fust[vak][2] = v[2];
            } else if (tag == "DTM" && v[1] == "97") {
                // The time follows the eight digits of the date: 20080512060007 becomes 06:00:07.
                // The qualifier 97 keeps out the invoice date in the heading.
                item[1] = v[2].mid(8, 2) + ':' + v[2].mid(10, 2) + ':' + v[2].mid(12, 2);
            } else if (tag == "RFF") {
                item[0] = v[2];
            } else if (tag == "PAC") {
                item[4] = v[1];
                item[9] = v[3];
            } else if (tag == "MEA") {
                item[5] = v[4];
            } else if (tag == "PRI") {
                item[7] = v[2];
            } else if (tag == "MOA") {
                // The item's amount has qualifier 203; the amounts that follow an ALC fall to the
                // container.
                if (v[1] == "203")
                    item[8] = v[2];
                if (vak >= 0)
                    fust[vak][4] = v[2];
            } else if (tag == "ALC") {
                // There is room for two containers, so a third ALC would write over the second.
                vak = qMin(vak + 1, 1);
                fust[vak][0] = v[2];
            } else if (tag == "FTX" && vak >= 0) {
                fust[vak][1] = v[4];
            } else if (tag == "RTE" && vak >= 0) {
                fust[vak][3] = v[2];
            }
        }
        // No LIN follows the last item. Without this call 5,000 items would give 4,999 rows.
        if (gehouden)
            schrijf();
        sqlite3_exec(r.h, "COMMIT", nullptr, nullptr, nullptr);
    });
    sqlite3_finalize(ins);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString map = tmp.path();
    db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
    db::Database zarn(&sessie, QStringLiteral("ZarnDatabase"));
    zarn.setPath(map);
    zarn.open();
    core::TableCatalog catalogus;
    orders::registerOrderTables(catalogus);
    core::createMissingTables(zarn, catalogus, core::TableFolder::Company);

    const QByteArray inhoud = dagBestand(kRegels);
    const QString pad = QDir(map).filePath(QStringLiteral("dag.edi"));
    QFile f(pad);
    f.open(QIODevice::WriteOnly);
    f.write(inhoud);
    f.close();
    // Five heading lines, twenty per item and three at the end: 100,008 for 5,000 items.
    const int regels = int(inhoud.count('\n'));

    int records = 0;
    QString melding;
    const double lezer = bench::best([&] {
        vba::TVBAInlezer inlezer(zarn);
        int stappen = 0;
        // A callback that only counts keeps the cost of the progress calls in the time, without
        // any drawing.
        inlezer.Voortgang = [&](int) { ++stappen; };
        const vba::Uitkomst u = inlezer.LeesIn(pad);
        records = u.records;
        melding = u.melding;
    });
    // The raw side gets the bytes from memory, while the reader opens the file by its path in each
    // run.
    const double plat = raw(map, inhoud);
    std::printf("VBA file: %d line items, %d lines, %.1f MB\n", kRegels, regels, inhoud.size() / 1e6);
    std::printf("%-44s %9s %9s %7s\n", "operation", "reader ms", "raw ms", "ratio");
    std::printf("%-44s %9.1f %9.1f %7.2f\n", "read the day's file into VBAFact", lezer, plat, lezer / plat);
    // Checks the count of the reader's last run and prints its message when it differs, so that a
    // refused file does not pass as a fast one.
    if (records != kRegels) {
        std::printf("wrong: %d records %s\n", records, qPrintable(melding));
        return 1;
    }
    return 0;
}
