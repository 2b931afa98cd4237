// The auction-invoice reader without a window: a small invoice of our own
// read into VBAFact with the exact values (dates, times, the ":" cut,
// negative amounts, defaults, the second TAX ignored, a sixth container's
// message once), the same bytes with CR LF, the rules one by one, a file
// that stops halfway leaving the table as it was, no file, and another PC
// importing into the same company at the same time.

#include "peer.h"
#include "testenv.h"

#include "core/start/programmamap.h"
#include "core/tabellen/tabelcatalogus.h"
#include "orders/ordertables.h"
#include "orders/veiling/vbalezer.h"
#include "platform/db/db.h"
#include "platform/db/registrylocks.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTime>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Segments as the auction writes them; the terminator "'" ends each line.
const char *const kFactuur[] = {
    "UNA:+.? '",
    "UNB+UNOC:3+8713783000007:14+8712345000003:14+080512:0930+12345'",
    "UNH+1+INVOIC:D:96A:UN:EAB005'",
    "BGM+380:::Factuur+FA2008-0512+9'",
    "DTM+3:20080512:102'",
    "NAD+BY+1234::VBN'",
    // Line item 1: everything given, a container with a colon in its text.
    "LIN+1++12345:VBN'",
    "PIA+1+ Rosa Avalanche :VBN'",
    "QTY+47:120'",
    "DTM+97:20080512063015:204'",
    "RFF+FAC:7'",
    "PAC+4++575::VBN'",
    "MEA+AAE+X+PCE:30'",
    "PRI+AAB:0.85'",
    "MOA+203:102.00'",
    "TAX+7+VAT+++:::6+S'",
    "TAX+7+VAT+++:::21+H'",
    "ALC+C+AH:5'",
    "FTX+ABN+++Huur fust: stapelwagen'",
    "QTY+1:4'",
    "RTE+1:0.50'",
    "MOA+23:2.00'",
    // Line item 2: negative amounts, a time of another format, no container.
    "LIN+2++054321:VBN'",
    "PIA+1+Chrysant Baltica met een lange naam:VBN'",
    "DTM+97:20080512071500:203'",
    "MOA+203:12.50-'",
    "PRI+AAB:-3.00'",
    "TAX+7+VAT+++:::0+E'",
    "ALC+C+BX:1'",
    "FTX+ABN+++Geen fust'",
    "",
    // Line item 3: no quantities or prices, six containers.
    "LIN+3++777:VBN'",
    "TAX+7+VAT+++:::21+H'",
    "ALC+C+AH'", "FTX+ABN+++Fust 1'", "QTY+1:1'",
    "ALC+C+AE'", "FTX+ABN+++Fust 2'", "QTY+1:2'",
    "ALC+C+AS'", "FTX+ABN+++Fust 3'", "QTY+1:3'",
    "ALC+C+AH'", "FTX+ABN+++Fust 4'", "QTY+1:4'",
    "ALC+C+AE'", "FTX+ABN+++Fust 5'", "QTY+1:5'", "RTE+1:0.25'",
    "ALC+C+AS'", "FTX+ABN+++Fust 6'", "QTY+1:6'",
    "UNS+S'",
    "UNT+60+1'",
    "UNZ+1+12345'",
};
constexpr int kZesdeFust = 50; // the line of the sixth ALC

using Record = std::map<QString, QVariant>;

// Gives each test a company folder of its own with the order tables in it, and the helpers that
// write a file, import it and read VBAFact back. A test usually runs bestand() or kort(), then
// leesIn(), then compares records(), berichten and header with what it expects.
class VBALezer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder has to exist and the database has to point at it before open(), and the
        // tables can be created only after that.
        map = testenv::freshDir(QStringLiteral("bedrijf"));
        db.setPath(map);
        db.open();
        core::TableCatalog catalogus;
        orders::registerOrderTables(catalogus);
        core::createMissingTables(db, catalogus, core::TableFolder::Company);
    }

    // Writes the lines with the given line end and returns the path. The counter gives every call
    // its own name (factuur1.edi, factuur2.edi), so two files in one test do not overwrite each
    // other. The QFile closes when the function returns, so the bytes are on disk before the
    // caller imports them.
    QString bestand(const QList<QByteArray> &regels, const QByteArray &einde = "\n")
    {
        const QString pad = QDir(map).filePath(QStringLiteral("factuur%1.edi").arg(++m_bestanden));
        QFile f(pad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QByteArray &r : regels)
            f.write(r + einde);
        return pad;
    }
    static QList<QByteArray> factuur()
    {
        QList<QByteArray> r;
        for (const char *s : kFactuur)
            r << QByteArray(s);
        return r;
    }
    // A file of a date, a time and these lines.
    QString kort(const QList<QByteArray> &regels)
    {
        QList<QByteArray> alles{"UNB+UNOC:3+1:14+2:14+080512:0930+1'", "DTM+3:20080512:102'"};
        alles << regels;
        return bestand(alles);
    }

    // Each call uses a new importer, so no values carry over from an earlier file; what remains
    // between calls is the table and berichten.
    vba::Uitkomst leesIn(const QString &pad)
    {
        vba::TVBAInlezer inlezer(db);
        // Messages are appended and not cleared here, so a test that imports twice and counts them
        // has to clear berichten in between.
        inlezer.Bericht = [this](const QString &m) { berichten << m; };
        const vba::Uitkomst u = inlezer.LeesIn(pad);
        // Copied out because the importer and its reader are gone when the function returns. It
        // happens whatever the result was.
        header = {inlezer.Lezer().VBAFactuurDatum, inlezer.Lezer().VBAFactuurTijd, inlezer.Lezer().VBAFactuurID};
        return u;
    }

    // Reads the whole table in its own order through a separate db::Table, so the tests see what
    // was stored and not what the importer holds in memory. Each record is keyed by field name,
    // which makes two lists comparable with one ==.
    QList<Record> records()
    {
        db::Table t(&db, QStringLiteral("VBAFact"));
        t.open();
        QList<Record> out;
        for (t.first(); !t.eof(); t.next()) {
            Record r;
            for (const QString &n : t.fieldNames())
                r[n] = t.fieldByName(n).value();
            out << r;
        }
        return out;
    }

    QString map;
    // Declared before db, which keeps a pointer to it: members are destroyed in reverse order, so
    // the session outlives the database.
    db::Session sessie{std::make_unique<db::MemoryAliasConfig>()};
    db::Database db{&sessie, QStringLiteral("ZarnDatabase")};
    QStringList berichten;
    QStringList header;
    int m_bestanden = 0;
};

// Line item 1 shows the plain path, line item 2 the signs, cuts and defaults, line item 3 the
// limit of five container slots.
TEST_F(VBALezer, ReadsTheInvoiceIntoTheTableWithTheExactValues)
{
    const vba::Uitkomst u = leesIn(bestand(factuur()));
    ASSERT_EQ(u.soort, vba::Uitkomst::Ingelezen) << u.melding.toStdString();
    EXPECT_EQ(u.records, 3);
    // The header values are texts already put in display form: 20080512 becomes 12-05-2008 and
    // 0930 becomes 09:30.
    EXPECT_EQ(header, (QStringList{"12-05-2008", "09:30", "FA2008-0512"}));
    // The whole list is compared, so the message must come once although the sixth container has
    // three segments (ALC, FTX and QTY).
    EXPECT_EQ(berichten,
              QStringList{QStringLiteral("Meer dan 5 Fustsoorten bij een artikel!!  in regel: %1").arg(kZesdeFust)});

    const QList<Record> r = records();
    ASSERT_EQ(r.size(), 3);
    // RegelNr goes up by ten per stored line item. "Huur fust: stapelwagen" ends at the colon, the
    // long Chrysant name stops at 20 characters, 054321 loses its leading zero and 12.50- becomes
    // -12.5. In item 1 the first TAX (S) gives L and the later H changes nothing. In item 2 time
    // format 203 is not taken, missing quantities become 1, and BX does not begin with A, so its
    // text is stored nowhere.
    const Record verwacht[] = {
        {{"FactDatum", QDate(2008, 5, 12)}, {"FactTijd", QTime(9, 30)}, {"Factuur-ID", "FA2008-0512"},
         {"RegelNr", 10}, {"KlokNr", 7}, {"Tijd", QTime(6, 30, 15)}, {"ArtKode", "12345"},
         {"ArtOmschr", "Rosa Avalanche"}, {"AantEenh", 4.0}, {"AantPerEenh", 30.0}, {"AantTot", 120.0},
         {"Prijs", 0.85}, {"Bedrag", 102.0}, {"FustCode", 575}, {"Klant", QVariant()}, {"Btw", "L"},
         {"FustCode1", "AH"}, {"FustOmschr1", "Huur fust"}, {"FustAantal1", 4.0}, {"FustPrijs1", 0.5},
         {"FustTotaal1", 2.0}, {"FustCode2", QVariant()}, {"FustAantal2", 0.0}},
        {{"RegelNr", 20}, {"KlokNr", 0}, {"Tijd", QTime(0, 0)}, {"ArtKode", "54321"},
         {"ArtOmschr", "Chrysant Baltica met"}, {"AantEenh", 1.0}, {"AantPerEenh", 1.0}, {"AantTot", 1.0},
         {"Prijs", -3.0}, {"Bedrag", -12.5}, {"FustCode", 0}, {"Btw", "N"}, {"FustCode1", QVariant()},
         {"FustOmschr1", QVariant()}, {"FustAantal1", 0.0}, {"FustPrijs1", 0.0}, {"FustTotaal1", 0.0}},
        {{"RegelNr", 30}, {"ArtKode", "777"}, {"ArtOmschr", QVariant()}, {"AantTot", 1.0}, {"Prijs", 0.0},
         {"Bedrag", 0.0}, {"Btw", "H"}, {"FustCode1", "AH"}, {"FustOmschr1", "Fust 1"}, {"FustAantal1", 1.0},
         {"FustCode2", "AE"}, {"FustAantal2", 2.0}, {"FustCode3", "AS"}, {"FustCode4", "AH"},
         {"FustOmschr4", "Fust 4"}, {"FustAantal4", 4.0},
         // The sixth container's segments fill the fifth slot; its price stays.
         {"FustCode5", "AE"}, {"FustOmschr5", "Fust 6"}, {"FustAantal5", 6.0}, {"FustPrijs5", 0.25}},
    };
    // Compares just the fields named in verwacht, so defaults that matter are written out there.
    // at() throws on a name the table does not have, so a misspelt field cannot pass unnoticed.
    for (int i = 0; i < 3; ++i)
        for (const auto &[veld, waarde] : verwacht[i])
            EXPECT_EQ(r[i].at(veld), waarde) << "record " << i + 1 << " " << veld.toStdString();
    // The 16 invoice and article fields, all named in the first expected record, plus five
    // container slots of five fields each: 16 + 25 = 41. A change to the table's columns has to be
    // followed here.
    EXPECT_EQ(r[0].size(), 41u);
}

TEST_F(VBALezer, TheSameBytesWithCrLfGiveIdenticalRecords)
{
    ASSERT_EQ(leesIn(bestand(factuur(), "\n")).soort, vba::Uitkomst::Ingelezen);
    const QList<Record> lf = records();
    // leesIn() adds to the list, so without this the last check would count the messages of both
    // imports.
    berichten.clear();
    ASSERT_EQ(leesIn(bestand(factuur(), "\r\n")).soort, vba::Uitkomst::Ingelezen);
    EXPECT_EQ(records(), lf);
    EXPECT_EQ(berichten.size(), 1);
}

TEST_F(VBALezer, TheFileIsLatin1)
{
    // The byte 0xE9 is é in Latin-1 but no valid UTF-8 before a colon, so reading the file as
    // UTF-8 would lose the letter. The name has 17 characters and stays below the cut at 20.
    const QString pad = kort({"LIN+1++1:VBN'", "PIA+1+Gerbera Mini Caf\xe9:VBN'"});
    ASSERT_EQ(leesIn(pad).soort, vba::Uitkomst::Ingelezen);
    EXPECT_EQ(records().value(0)["ArtOmschr"], QVariant(QStringLiteral("Gerbera Mini Caf\u00e9")));
}

// Every case is a small file of its own, imported over the result of the one before; that works
// because each import starts from an empty table.
TEST_F(VBALezer, EachRuleOnItsOwn)
{
    const struct {
        const char *wat;
        QList<QByteArray> regels;
        int records;
        // Holds the fields the rule is about and leaves the others unchecked. Only the first
        // record is looked at, while the number of records is compared separately.
        Record verwacht; // of the first record
    } gevallen[] = {
        {"a line time of another format stays 00:00:00",
         {"LIN+1++1:VBN'", "DTM+97:20080512063015:203'"}, 1, {{"Tijd", QTime(0, 0)}}},
        {"segments before the first LIN go into the first line item; TAX and ALC before it do not",
         {"QTY+47:5'", "MOA+203:7.5'", "TAX+7+VAT+++:::21+H'", "ALC+C+AH'", "LIN+1++1:VBN'"}, 1,
         {{"AantTot", 5.0}, {"Bedrag", 7.5}, {"Btw", "L"}, {"FustCode1", QVariant()}}},
        {"a QTY 47 and a MOA 203 in a container group fill the item and the slot",
         {"LIN+1++1:VBN'", "ALC+C+AS'", "QTY+47:9'", "MOA+203:3.00-'"}, 1,
         {{"AantTot", 9.0}, {"FustAantal1", 9.0}, {"Bedrag", -3.0}, {"FustTotaal1", -3.0}}},
        {"an ALC that does not begin with A opens no slot",
         {"LIN+1++1:VBN'", "ALC+C+BH'", "FTX+ABN+++Tekst'", "QTY+1:3'"}, 1,
         {{"FustCode1", QVariant()}, {"FustOmschr1", QVariant()}, {"FustAantal1", 0.0}}},
        {"after such an ALC the slot opened before still takes the segments",
         {"LIN+1++1:VBN'", "ALC+C+AH'", "ALC+C+BH'", "FTX+ABN+++Tekst'"}, 1,
         {{"FustCode1", "AH"}, {"FustOmschr1", "Tekst"}, {"FustCode2", QVariant()}}},
        {"TAX and ALC after the last line item still count for it",
         {"LIN+1++1:VBN'", "UNS+S'", "TAX+7+VAT+++:::0+Z'", "ALC+C+AE'", "MOA+23:1.5'"}, 1,
         {{"Btw", "N"}, {"FustCode1", "AE"}, {"FustTotaal1", 1.5}}},
        {"an unknown VAT category gives L",
         {"LIN+1++1:VBN'", "TAX+7+VAT+++:::9+Q'"}, 1, {{"Btw", "L"}}},
        {"a TAX of another qualifier is not the VAT",
         {"LIN+1++1:VBN'", "TAX+5+VAT+++:::21+H'", "TAX+7+VAT+++:::21+H'"}, 1, {{"Btw", "H"}}},
        {"tags and qualifiers are compared trimmed, BGM not",
         {" BGM+380:::X+ANDERS+9'", " DTM + 97 :20080512101010: 204 '", "LIN+1++1:VBN'"}, 1,
         {{"Factuur-ID", QVariant()}, {"Tijd", QTime(10, 10, 10)}}},
        {"comparisons are case-sensitive", {"LIN+1++1:VBN'", "pia+1+klein:VBN'", "PRI+aab:1.00'"}, 1,
         {{"ArtOmschr", QVariant()}, {"Prijs", 0.0}}},
        {"a LIN without line number holds nothing: its values pass to the next",
         {"LIN+++1:VBN'", "QTY+47:3'", "LIN+2++5:VBN'"}, 1, {{"RegelNr", 10}, {"AantTot", 3.0}, {"ArtKode", "5"}}},
        {"three line items are 10, 20 and 30", {"LIN+1++1:VBN'", "LIN+2++2:VBN'", "LIN+3++3:VBN'"}, 3,
         {{"RegelNr", 10}}},
        {"a line of more than 25 fields is read up to the 25th",
         {"LIN+1++1:VBN'", "PAC+2++3::VBN+a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r+s+t+u+v+w+x+y+z'"}, 1,
         {{"AantEenh", 2.0}, {"FustCode", 3}}},
    };
    // The PAC case shows the field limit: its line has 32 fields, of which 25 are kept, and the
    // values that matter are in the first four. The case of the LIN without a number shows that
    // RegelNr counts stored items: LIN+2 is the first one stored and becomes 10, with the quantity
    // 3 read before it.
    for (const auto &g : gevallen) {
        const vba::Uitkomst u = leesIn(kort(g.regels));
        // Stops at the first case that fails to import, since its records would say nothing about
        // the rule; g.wat tells which case it was.
        ASSERT_EQ(u.soort, vba::Uitkomst::Ingelezen) << g.wat << ": " << u.melding.toStdString();
        const QList<Record> r = records();
        ASSERT_EQ(r.size(), g.records) << g.wat;
        for (const auto &[veld, waarde] : g.verwacht)
            EXPECT_EQ(r[0].at(veld), waarde) << g.wat << ": " << veld.toStdString();
    }
}

// The last character goes first, whatever it is, and then the line is cut. "A+B'X" loses the X, so
// the quote stays in the last field, and "QTY+47:12" keeps 1 instead of 12. An empty line gives
// one empty field, so a caller can look at the first field without a check.
TEST_F(VBALezer, LinesAreCutAtEveryPlusAndColonAndLoseTheirLastCharacter)
{
    const struct {
        const char *regel;
        QStringList velden;
    } gevallen[] = {
        {"FTX+ABN+++Huur: fust'", {"FTX", "ABN", "", "", "Huur", " fust"}},
        {"QTY+47:12", {"QTY", "47", "1"}}, // no terminator: the last character is lost all the same
        {"'", {""}},
        {"", {""}},
        {"A+B'X", {"A", "B'"}},
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(vba::KnipRegel(QString::fromLatin1(g.regel)), g.velden) << g.regel;
    // Builds X+1+2 up to +30, which is 31 fields. With X as the first, the 25 that are kept end at
    // 24.
    QString lang = QStringLiteral("X");
    for (int i = 1; i <= 30; ++i)
        lang += QStringLiteral("+%1").arg(i);
    const QStringList velden = vba::KnipRegel(lang + QLatin1Char('\''));
    ASSERT_EQ(velden.size(), 25);
    EXPECT_EQ(velden.last(), QStringLiteral("24"));
}

// Spaces inside the number are dropped, a comma is read like a point, and a minus may stand before
// or after the digits. A second decimal sign, a letter, or a sign without digits makes the text no
// number.
TEST_F(VBALezer, NumbersTakeThePointAsDecimalAndAMinusAnywhere)
{
    const struct {
        const char *tekst;
        bool ok;
        double waarde;
    } gevallen[] = {
        {"12.50", true, 12.5}, {"0.85", true, 0.85}, {"-3.00", true, -3.0}, {"3.00-", true, -3.0},
        {"12.50-", true, -12.5}, {"7", true, 7.0}, {"12 . 5", true, 12.5}, {"12,5", true, 12.5},
        {"1.2.3", false, 0}, {"12x", false, 0}, {".", false, 0}, {"-", false, 0},
    };
    for (const auto &g : gevallen) {
        double w = 0;
        EXPECT_EQ(vba::LeesGetal(QString::fromLatin1(g.tekst), &w), g.ok) << g.tekst;
        // The value is compared only after success; what w holds after a refusal is left open.
        if (g.ok) {
            EXPECT_DOUBLE_EQ(w, g.waarde) << g.tekst;
        }
    }
}

TEST_F(VBALezer, AFileThatStopsLeavesTheTableAsItWasBeforeTheImport)
{
    ASSERT_EQ(leesIn(bestand(factuur())).soort, vba::Uitkomst::Ingelezen);
    // Three records from a good import, so an emptied table would show up as a difference as much
    // as one with new records would.
    const QList<Record> eerder = records();
    const QByteArray unb = "UNB+UNOC:3+1:14+2:14+080512:0930+1'", dtm = "DTM+3:20080512:102'";
    const struct {
        const char *wat;
        QList<QByteArray> regels;
        QString melding;
    } gevallen[] = {
        {"a number that does not convert",
         {unb, dtm, "LIN+1++1:VBN'", "LIN+2++2:VBN'", "PRI+AAB:1.2.3'", "LIN+3++3:VBN'"},
         "Fout in regel 5 van het VBA-bestand: 1.2.3 is geen geldige waarde voor de stuksprijs (PRI AAB). "
         "Er is niets ingelezen."},
        {"a clock number that is no whole number", {unb, dtm, "LIN+1++1:VBN'", "RFF+FAC:12A'"},
         "Fout in regel 4 van het VBA-bestand: 12A is geen geldige waarde voor het kloknummer (RFF FAC). "
         "Er is niets ingelezen."},
        {"no DTM 3: the date is empty where the first line item is written", {unb, "LIN+1++1:VBN'", "LIN+2++2:VBN'"},
         "Fout in regel 3 van het VBA-bestand: de factuurdatum (DTM 3) ontbreekt. Er is niets ingelezen."},
        {"no UNB with UNOC", {"UNB+UNOA:3+1'", dtm, "LIN+1++1:VBN'", "QTY+47:1'"},
         "Fout in regel 4 van het VBA-bestand: de factuurtijd (UNB) ontbreekt. Er is niets ingelezen."},
        {"a date that is no date", {unb, "DTM+3:20081312:102'", "LIN+1++1:VBN'"},
         "Fout in regel 3 van het VBA-bestand: 12-13-2008 is geen geldige waarde voor de factuurdatum (DTM 3). "
         "Er is niets ingelezen."},
        {"a line time that is no time", {unb, dtm, "LIN+1++1:VBN'", "DTM+97:2008051263:204'"},
         "Fout in regel 4 van het VBA-bestand: 63:: is geen geldige waarde voor de tijd (DTM 97). "
         "Er is niets ingelezen."},
        {"a container's price", {unb, dtm, "LIN+1++1:VBN'", "ALC+C+AH'", "ALC+C+AS'", "RTE+1:1,2,3'", "LIN+2++2:VBN'"},
         "Fout in regel 6 van het VBA-bestand: 1,2,3 is geen geldige waarde voor de prijs van fust 2 (RTE). "
         "Er is niets ingelezen."},
        {"packages", {unb, dtm, "LIN+1++1:VBN'", "PAC+x++575::VBN'"},
         "Fout in regel 4 van het VBA-bestand: x is geen geldige waarde voor het aantal eenheden (PAC). "
         "Er is niets ingelezen."},
        // A value of a whole long line is quoted by its first 40 characters.
        {"a price of 64 KB", {unb, dtm, "LIN+1++1:VBN'", "PRI+AAB:1" + QByteArray(64 * 1024 - 20, 'x') + "'"},
         QStringLiteral("Fout in regel 4 van het VBA-bestand: 1") + QString(39, u'x') +
             QStringLiteral("\u2026 is geen geldige waarde voor de stuksprijs (PRI AAB). Er is niets ingelezen.")},
        {"a value of exactly 40 characters", {unb, dtm, "LIN+1++1:VBN'", "PRI+AAB:1" + QByteArray(39, 'x') + "'"},
         QStringLiteral("Fout in regel 4 van het VBA-bestand: 1") + QString(39, u'x') +
             QStringLiteral(" is geen geldige waarde voor de stuksprijs (PRI AAB). Er is niets ingelezen.")},
    };
    for (const auto &g : gevallen) {
        const vba::Uitkomst u = leesIn(bestand(g.regels));
        EXPECT_EQ(u.soort, vba::Uitkomst::Fout) << g.wat;
        EXPECT_EQ(u.melding, g.melding) << g.wat;
        EXPECT_EQ(records(), eerder) << g.wat;
    }
    // A failed import has to end its transaction as well; one left open would still hold the
    // changes of whatever comes next.
    EXPECT_FALSE(db.inTransaction());
}

// Leeg is a result apart from Fout: the file could be read, but no LIN gave a record. The old
// records must survive this too, although nothing in the file was wrong to convert.
TEST_F(VBALezer, AFileWithoutLineItemsIsRefusedAndLeavesTheTableAsItWas)
{
    ASSERT_EQ(leesIn(bestand(factuur())).soort, vba::Uitkomst::Ingelezen);
    const QList<Record> eerder = records();
    // Bytes of every value from a fixed sequence, as a picture or a program would hold them.
    QByteArray binair;
    // A fixed start value gives the same bytes on every run, so a failure can be repeated. The
    // multiplication wraps at 32 bits, which is defined for unsigned numbers, and the top byte is
    // taken because the low bits of such a sequence repeat quickly.
    quint32 x = 12345;
    for (int i = 0; i < 200000; ++i) {
        x = x * 1103515245u + 12345u;
        binair += char(x >> 24);
    }
    const struct {
        const char *wat;
        QByteArray inhoud;
    } gevallen[] = {
        {"an empty file", {}},
        {"segments but no LIN", "UNB+UNOC:3+1:14+2:14+080512:0930+1'\nDTM+3:20080512:102'\nQTY+47:5'\n\nXYZ+1:2'\n"},
        {"a binary file", binair},
        {"lines of nothing", "\r\n\r\n\n"},
    };
    for (const auto &g : gevallen) {
        // The same name serves all cases because the message quotes it, without the folder.
        // Truncate is needed so that a short case does not keep the tail of a longer one.
        const QString pad = QDir(map).filePath(QStringLiteral("geen.edi"));
        QFile f(pad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(g.inhoud);
        // Closing writes out what is still buffered, before the importer opens the file by its
        // path.
        f.close();
        const vba::Uitkomst u = leesIn(pad);
        EXPECT_EQ(u.soort, vba::Uitkomst::Leeg) << g.wat;
        EXPECT_EQ(u.melding, QStringLiteral("Het bestand geen.edi bevat geen artikelregels van een VBA-factuur. "
                                            "Er is niets ingelezen."))
            << g.wat;
        EXPECT_EQ(u.records, 0) << g.wat;
        EXPECT_EQ(records(), eerder) << g.wat;
    }
    EXPECT_FALSE(db.inTransaction());
}

// A line longer than MaxRegel is kept up to that length with its own last character put behind it,
// because the cutting into fields removes one character from the end. The rest is skipped up to
// the line end, so the next line is read from its beginning.
TEST_F(VBALezer, AVeryLongLineIsReadUpToItsLimitAndKeepsItsTerminator)
{
    // Three times the limit, so the skipped part is itself longer than one full line. QTY+47:7
    // after the two long lines shows that reading is still in step.
    const QByteArray lang(3 * vba::RegelLezer::MaxRegel, 'x');
    for (const QByteArray &einde : {QByteArray("\n"), QByteArray("\r\n")}) {
        const vba::Uitkomst u = leesIn(bestand({"UNB+UNOC:3+1:14+2:14+080512:0930+1'", "DTM+3:20080512:102'",
                                                "LIN+1++1:VBN'", "PIA+1+Rosa " + lang + ":VBN'", "FTX+" + lang + "'",
                                                "QTY+47:7'", "PRI+AAB:" + QByteArray(vba::RegelLezer::MaxRegel, '0') + "1.25'"},
                                               einde));
        ASSERT_EQ(u.soort, vba::Uitkomst::Ingelezen) << u.melding.toStdString();
        const QList<Record> r = records();
        ASSERT_EQ(r.size(), 1);
        // "Rosa " and 15 times x: the 20 characters of a description, well inside the part of the
        // line that is kept.
        EXPECT_EQ(r[0].at("ArtOmschr"), QVariant(QStringLiteral("Rosa xxxxxxxxxxxxxxx")));
        EXPECT_EQ(r[0].at("AantTot"), QVariant(7.0));
        // The price's digits beyond the limit are not read: the zeros that fit and the terminator.
        EXPECT_EQ(r[0].at("Prijs"), QVariant(0.0));
    }
    // Lines of exactly the limit, one more and one less, with and without CR.
    for (const qsizetype n : {vba::RegelLezer::MaxRegel - 1, vba::RegelLezer::MaxRegel, vba::RegelLezer::MaxRegel + 1,
                              vba::RegelLezer::MaxRegel + 2}) {
        for (const QByteArray &einde : {QByteArray("\n"), QByteArray("\r\n")}) {
            // The fixed parts are 6 and 3 characters, so n - 9 times y makes a line of exactly n,
            // the terminator included and the line end not.
            const QByteArray regel = "PIA+1+" + QByteArray(n - 9, 'y') + ":Z'";
            ASSERT_EQ(regel.size(), n);
            QFile f(QDir(map).filePath(QStringLiteral("rand.edi")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(regel + einde + "QTY+47:2'" + einde);
            f.close();
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(vba::TelRegels(f), 2);
            // Counting has moved the file position to the end, and the reader begins where the
            // file stands.
            ASSERT_TRUE(f.seek(0));
            vba::RegelLezer lezer(f);
            QString eerste, tweede, derde;
            ASSERT_TRUE(lezer.Volgende(eerste));
            ASSERT_TRUE(lezer.Volgende(tweede));
            EXPECT_FALSE(lezer.Volgende(derde));
            EXPECT_FALSE(lezer.Fout());
            // The terminator does not count for the limit: a line of MaxRegel + 1 is MaxRegel
            // characters and its quote, and comes back whole. At MaxRegel + 2 one character no
            // longer fits, so the Z is dropped and the quote follows the colon. The CR must not
            // count either, so both line ends expect the same text.
            const QString verwacht = n <= vba::RegelLezer::MaxRegel + 1
                                         ? QString::fromLatin1(regel)
                                         : QString::fromLatin1(regel.first(vba::RegelLezer::MaxRegel)) + u'\'';
            // EXPECT_TRUE instead of EXPECT_EQ keeps a failure readable: it prints the length and
            // the last five characters and not two very long lines.
            EXPECT_TRUE(eerste == verwacht) << n << " " << einde.size() << ": " << eerste.size() << " characters, ending "
                                            << eerste.right(5).toStdString();
            EXPECT_EQ(tweede, QStringLiteral("QTY+47:2'"));
        }
    }
}

// Peak memory of another program that reads a file of this many bytes:
// the invoice, a long run of lines no rule names, and one line of a quarter
// of the bytes without a line end at all.
TEST_F(VBALezer, MemoryStaysFlatWithTheSizeOfTheFile)
{
    // Writes a file of about this size, lets the peer program import it and returns the peak that
    // program reports. A peak belongs to a whole process and does not go down again, so each size
    // needs a new process; measured here, the tests before it would count as well.
    auto piek = [&](qint64 bytes) -> long {
        const QString pad = QDir(map).filePath(QStringLiteral("groot%1.edi").arg(bytes));
        {
            // The block closes the file before the peer starts, so the peer sees all of it.
            QFile f(pad);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            for (const char *r : kFactuur)
                f.write(QByteArray(r) + "\r\n");
            const QByteArray vulling = "FTX+AAI+++Geen segment voor de lezer, alleen vulling van het bestand'\r\n";
            QByteArray blok;
            while (blok.size() < 1024 * 1024)
                blok += vulling;
            // Whole blocks are written until three quarters are reached. For 96 MB that is 72 MB
            // of filler lines, followed by z without a line end up to the full size.
            while (f.size() < bytes * 3 / 4)
                f.write(blok);
            const QByteArray lang(1024 * 1024, 'z');
            while (f.size() < bytes)
                f.write(lang);
        }
        QProcess p;
        p.start(QStringLiteral(VBAPEER), {QStringLiteral("lees"), map, pad});
        // Waits two minutes at most, so a peer that hangs fails the test instead of stopping the
        // run.
        EXPECT_TRUE(p.waitForFinished(120000));
        const QByteArray uit = p.readAllStandardOutput().trimmed();
        QFile::remove(pad);
        // The answer is words separated by spaces: "records", the number of records, a third word
        // and the peak in kB. value() gives an empty text for a word that is not there, so a short
        // answer fails the checks and returns 0 without reading past the list.
        const QList<QByteArray> delen = uit.split(' ');
        EXPECT_EQ(delen.value(0), "records") << uit.constData();
        EXPECT_EQ(delen.value(1), "3") << uit.constData();
        return delen.value(3).toLong();
    };
    const long klein = piek(1024 * 1024);
    const long groot = piek(96 * 1024 * 1024);
    // A peak of 0 means that no number was read, and then the difference below would mean nothing.
    // The limit of 16 * 1024 is in kB, so 16 MB.
    ASSERT_GT(klein, 0);
    // 96 MB more file, at most a few MB more memory (the engine's cache and
    // the allocator's slack), where holding the file would take three times it.
    EXPECT_LT(groot - klein, 16 * 1024) << klein << " kB for 1 MB, " << groot << " kB for 96 MB";
}

TEST_F(VBALezer, NoFileOrAFileThatIsGoneChangesNothing)
{
    ASSERT_EQ(leesIn(bestand(factuur())).soort, vba::Uitkomst::Ingelezen);
    // An empty path, a name that does not exist, and the folder itself, which exists but is not a
    // file. All three must be refused before the table is emptied.
    for (const QString &pad : {QString(), QDir(map).filePath(QStringLiteral("weg.edi")), map}) {
        const vba::Uitkomst u = leesIn(pad);
        EXPECT_EQ(u.soort, vba::Uitkomst::NietGevonden) << pad.toStdString();
        EXPECT_EQ(u.melding, QStringLiteral("VBA-facturenbestand niet gevonden!; Er is niets ingelezen!"));
        EXPECT_EQ(records().size(), 3);
    }
}

TEST_F(VBALezer, EveryImportBeginsWithAnEmptyTable)
{
    ASSERT_EQ(leesIn(bestand(factuur())).soort, vba::Uitkomst::Ingelezen);
    ASSERT_EQ(leesIn(kort({"LIN+1++42:VBN'"})).soort, vba::Uitkomst::Ingelezen);
    const QList<Record> r = records();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].at("ArtKode"), QVariant(QStringLiteral("42")));
}

// Voortgang is called once for each line, the empty one included, with numbers from 1 to n.
TEST_F(VBALezer, TheProgressFollowsTheLinesOfTheFile)
{
    vba::TVBAInlezer inlezer(db);
    QList<int> gezien;
    // Starts at -1, a value no count can have. It is filled inside the callback because the total
    // must already be known while the lines are being read, or a progress bar would have no
    // maximum.
    int aantal = -1;
    inlezer.Voortgang = [&](int regel) {
        gezien << regel;
        aantal = inlezer.AantalRegels();
    };
    ASSERT_EQ(inlezer.LeesIn(bestand(factuur(), "\r\n")).soort, vba::Uitkomst::Ingelezen);
    const int n = int(std::size(kFactuur));
    EXPECT_EQ(aantal, n);
    ASSERT_EQ(gezien.size(), n);
    EXPECT_EQ(gezien.first(), 1);
    EXPECT_EQ(gezien.last(), n);
}

TEST_F(VBALezer, AnImportOfAnotherPcIntoTheSameCompanyRefusesThisOne)
{
    // Makes the table locks count between processes; the peer below is another process with the
    // same folder open.
    sessie.setLockManager(&db::RegistryLockManager::instance());
    ASSERT_EQ(leesIn(bestand(factuur())).soort, vba::Uitkomst::Ingelezen);
    {
        // The other PC's import holds the table exclusively while it reads.
        const std::unique_ptr<Peer> ander = startPeer(QStringLiteral("piet"), QStringLiteral("db ") + map);
        ASSERT_EQ(ander->ask(QStringLiteral("openx VBAFact")), QStringLiteral("ok"));
        const vba::Uitkomst u = leesIn(kort({"LIN+1++42:VBN'"}));
        EXPECT_EQ(u.soort, vba::Uitkomst::InGebruik);
        EXPECT_EQ(u.melding, QStringLiteral("Er wordt al een VBA-bestand ingelezen door: piet"));
        // The peer has to let go first, because records() opens the same table.
        ASSERT_EQ(ander->ask(QStringLiteral("close VBAFact")), QStringLiteral("ok"));
        // Still the three records of the first import: the refusal came before the table was
        // emptied.
        EXPECT_EQ(records().size(), 3);
        // And while this one reads, the other PC cannot open the table.
        vba::TVBAInlezer inlezer(db);
        QString antwoord;
        inlezer.Voortgang = [&](int regel) {
            if (regel == 3)
                antwoord = ander->ask(QStringLiteral("openx VBAFact"));
        };
        EXPECT_EQ(inlezer.LeesIn(kort({"LIN+1++42:VBN'", "QTY+47:2'"})).soort, vba::Uitkomst::Ingelezen);
        EXPECT_TRUE(antwoord.startsWith(QStringLiteral("refused"))) << antwoord.toStdString();
        // The same request now succeeds, so the import gave up its hold on the table when it
        // finished. The peer's own hold ends with the block, before the table is read again below.
        EXPECT_EQ(ander->ask(QStringLiteral("openx VBAFact")), QStringLiteral("ok"));
    }
    sessie.setLockManager(nullptr);
    // One record, from the import that ran while the peer was asking; it replaced the three that
    // the refused one had left.
    EXPECT_EQ(records().size(), 1);
}

} // namespace
