// Import of the older program's export files: the value rule, the checks
// with their messages, the import with its question on a bad record, and the
// order of the thirteen files; and the same import into a company on a
// database server.

#include "core/beheer/tabellenconverteren.h"

#include "serverfixture.h"
#include "toolsfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace tools;
using db::FieldType;

namespace {

// Writes the bytes as they are, without text mode, so the \r\n line ends and Latin-1 bytes of a
// test reach the importer unchanged. Truncate lets a test write the same name twice. The ASSERT
// needs a function that returns void, and it leaves only this helper, not the test that called it.
// The file is closed when f goes out of scope, before the importer opens it.
void schrijf(const QString &pad, const QByteArray &inhoud)
{
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhoud);
}

// Customers with a number that is no number (line 3) and a number twice
// (line 4).
const QByteArray kSlechteRecords = "DebiteurNummer@DebiteurNaam\r\n1@a\r\nabc@b\r\n1@dubbel\r\n2@c\r\n";

// The question on a bad record of `bestand`; %1 its line.
QString slechtRecordVraag(const QString &bestand)
{
    // The %1 stays in the result, so one template serves several lines: vraag.arg(3) and
    // vraag.arg(4) give the two questions that kSlechteRecords leads to.
    return QStringLiteral("Er is op regel %1 in bestand ") + bestand +
           QStringLiteral(" een verkeerd record gevonden. Dit record kan niet opgenomen worden in de "
                          "tabel. Wilt u doorgaan met de conversie?");
}

// One field for each kind of conversion: an integer key that loses its leading zeros, a trimmed
// text, a telephone number that must keep its leading zero, a real with a decimal comma and a memo
// with line breaks. The key on DebiteurNummer is what makes a number that comes twice a bad
// record.
db::TableDef debavl()
{
    return db::fields::table("debavl",
                 {db::fields::integer("DebiteurNummer"), db::fields::text("DebiteurNaam", 30),
                  db::fields::text("TelefoonNummer", 11), db::fields::real("Korting"),
                  db::fields::memo("Opmerking")},
                 "DebiteurNummer");
}

// Gives each test its own root folder, an empty debavl in company 1 and a fresh folder for the
// export files. The checks refuse a table that holds records, so a test that wants a filled table
// must fill it itself.
class ConversieTest : public ::testing::Test {
protected:
    Root r;
    QString map = testenv::freshDir(QStringLiteral("zarn4"));
    QString pad(const char *naam) const { return QDir(map).filePath(QString::fromLatin1(naam)); }
    void SetUp() override { maakTabel(r.bedrijf(1), debavl()); }
    // Each call gives a new converter on the same company database, so what one import wrote is
    // there for the next converter.
    Zarn4Conversie conversie() { return Zarn4Conversie(*r.dm->ZarnDatabase); }
};

} // namespace

// Pins how one value is cut out of a line. Positions count from 1 and values are separated by @; a
// position outside the line gives an empty text instead of an error.
TEST(Zarn4Waarde, TheValueRule)
{
    // For a number the leading zeros go: "0012" gives "12" and "0,50" gives ",50". A single "0"
    // stays "0", but "00" and " 0" give an empty text, so they count as not filled in. A text
    // keeps its zeros ("0201234567", "00"), loses the spaces around it, and has each $ turned into
    // a line break together with the spaces beside it.
    const struct {
        const char *regel;
        int k;
        bool numeriek;
        const char *waarde;
    } cases[] = {
        {"0012@00@0@ 5", 1, true, "12"},
        {"0012@00@0@ 5", 2, true, ""},
        {"0012@00@0@ 5", 3, true, "0"},
        {"0012@00@0@ 5", 4, true, "5"},
        {"a@ 0@b", 2, true, ""},
        {"0,50", 1, true, ",50"},
        {"007", 1, true, "7"},
        {"0201234567", 1, false, "0201234567"},
        {"00", 1, false, "00"},
        {"  Bakker Bol  @x", 1, false, "Bakker Bol"},
        {"eerste $ tweede", 1, false, "eerste\r\ntweede"},
        {"a@b", 3, false, ""},
        {"a@b", 0, false, ""},
        {"a@b", -1, false, ""},
        {"a@@c", 2, false, ""},
    };
    // The message names the line and the position, because several cases share the same line and
    // the values alone would not tell which one failed.
    for (const auto &c : cases)
        EXPECT_EQ(Zarn4Waarde(QString::fromLatin1(c.regel), c.k, c.numeriek), QString::fromLatin1(c.waarde))
            << c.regel << " #" << c.k;
    // The count is the number of separators plus one: "a@b@" has two of them, so three values, the
    // last one empty. An empty line therefore still counts as one value. The check on corrupt
    // records depends on such a count, so a trailing @ matters.
    EXPECT_EQ(AantalWaarden(QStringLiteral("a@b@")), 3);
    EXPECT_EQ(AantalWaarden(QString()), 1);
}

TEST_F(ConversieTest, ImportsEveryRecordWithNumbersTextsAndMemoLines)
{
    // The first line names the columns, and the records follow. \xe9 is the é in Latin-1, so the
    // bytes must be decoded as that and not as UTF-8. The last line is empty and must be passed
    // over without a question.
    schrijf(pad("BDA.ASC"), "DebiteurNummer@DebiteurNaam@TelefoonNummer@Korting@Opmerking\r\n"
                            "0012@ Bakker Bol @0201234567@0,50@eerste$tweede\r\n"
                            "13@Caf\xe9 Hoek@@00@\r\n"
                            "\r\n");
    // The callbacks are set before the check, as both the check and the import report through
    // them. status collects each text, while maximum and positie keep just the last value
    // reported.
    auto c = conversie();
    QStringList status;
    int maximum = 0, positie = 0;
    c.status = [&](const QString &s) { status << s; };
    c.voortgangMaximum = [&](int m) { maximum = m; };
    c.voortgang = [&](int p) { positie = p; };
    const QString tabel = QStringLiteral("debavl.DB");
    ASSERT_TRUE(c.Controleer(pad("BDA.ASC"), tabel));
    ASSERT_TRUE(c.Importeer(pad("BDA.ASC"), tabel));
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    // These are the values left after both steps: the last position reported is 6 with a maximum
    // of 8, so the bar is not expected to end at its maximum.
    EXPECT_EQ(maximum, 8);
    EXPECT_EQ(positie, 6);
    // Both steps first report what they are busy with, with the full path, and then put the idle
    // text back. A caller can therefore show the status as it comes, without resetting it.
    EXPECT_EQ(status, QStringList({QStringLiteral("Bezig met controleren ") + pad("BDA.ASC") + QStringLiteral("..."),
                                   Zarn4NietActief,
                                   QStringLiteral("Bezig met converteren ") + pad("BDA.ASC") + QStringLiteral("..."),
                                   Zarn4NietActief}));
    // Traced for the first record: "0012" becomes 12, the spaces around the name go, the telephone
    // number keeps its zero because its field is a text, "0,50" becomes 0.5 and the $ becomes a
    // line break. In the second record the empty telephone number, the "00" and the empty memo are
    // stored as null, not as zero or an empty text.
    EXPECT_EQ(lees(r.bedrijf(1), QStringLiteral("debavl"),
                   {QStringLiteral("DebiteurNummer"), QStringLiteral("DebiteurNaam"), QStringLiteral("TelefoonNummer"),
                    QStringLiteral("Korting"), QStringLiteral("Opmerking")}),
              Rows({{12, QStringLiteral("Bakker Bol"), QStringLiteral("0201234567"), 0.5, QStringLiteral("eerste\r\ntweede")},
                    {13, QStringLiteral("Caf\u00e9 Hoek"), QVariant(), QVariant(), QVariant()}}));
}

// Gives each reason for refusal a file of its own, so that a case shows the messages of one check
// alone. GEEN.ASC is not written, which makes it the file that cannot be opened.
TEST_F(ConversieTest, ChecksWithTheirMessages)
{
    // One record is enough to make the table count as filled; VOL.ASC itself is in order, so its
    // refusal comes from the table and not from the file.
    maakTabel(r.bedrijf(1), db::fields::table("rts", {db::fields::text("Kode", 20), db::fields::text("Omschrijving", 20)}, "Kode"),
              {{QStringLiteral("R1"), QStringLiteral("al ingevoerd")}});
    schrijf(pad("LEEG.ASC"), "");
    // Two of the four column names do not exist in debavl, and each gives its own message, so the
    // same text is expected twice.
    schrijf(pad("NAMEN.ASC"), "DebiteurNummer@Fout1@DebiteurNaam@Fout2\r\n1@a@b@c\r\n");
    schrijf(pad("RECORD.ASC"), "DebiteurNummer@DebiteurNaam\r\n1@a\r\n2@b@c\r\n3@d\r\n");
    schrijf(pad("VOL.ASC"), "Kode@Omschrijving\r\nR2@x\r\n");
    const QString p = QStringLiteral(" (");
    const struct {
        const char *bestand;
        const char *tabel;
        QStringList meldingen;
    } cases[] = {
        {"GEEN.ASC", "debavl.DB",
         {QStringLiteral("Er is een fout opgetreden bij het openen van een ZARN 4 tabel. (") + pad("GEEN.ASC") + ")"}},
        {"LEEG.ASC", "debavl.DB",
         {QStringLiteral("Er kan niets worden gelezen uit een ZARN 4 bestand. (") + pad("LEEG.ASC") + ")"}},
        {"NAMEN.ASC", "debavl.DB",
         {QStringLiteral("Een ZARN 4 tabel is corrupt. (") + pad("NAMEN.ASC") + ")",
          QStringLiteral("Een ZARN 4 tabel is corrupt. (") + pad("NAMEN.ASC") + ")"}},
        {"RECORD.ASC", "debavl.DB",
         {QStringLiteral("Een ZARN 4 tabel bevat corrupte record(s). (") + pad("RECORD.ASC") + ")"}},
        {"VOL.ASC", "rts.db",
         {QStringLiteral("Een ZARN 5 tabel is (nog) niet leeg. U heeft waarschijnlijk al gegevens ingevoerd. "
                         "Verwijder deze gegevens voordat u deze conversie uitvoert.")}},
    };
    for (const auto &c : cases) {
        // Clearing the script and taking a new converter keeps the messages of one case out of the
        // next, as texts() is compared as a whole.
        testenv::script().clear();
        auto conv = conversie();
        EXPECT_FALSE(conv.Controleer(pad(c.bestand), QString::fromLatin1(c.tabel))) << c.bestand;
        EXPECT_EQ(testenv::script().texts(), c.meldingen) << c.bestand;
        for (const dlg::Shown &s : testenv::script().shown())
            EXPECT_EQ(s.icon, dlg::Icon::Error);
    }
    // The check only reads: after the four cases on debavl, even those with usable records in the
    // file, nothing has been written to it.
    EXPECT_TRUE(lees(r.bedrijf(1), QStringLiteral("debavl"), {QStringLiteral("DebiteurNummer")}).isEmpty());
}

TEST_F(ConversieTest, BadRecordAsksAndNoStops)
{
    schrijf(pad("BDA.ASC"), kSlechteRecords);
    const QString vraag = slechtRecordVraag(pad("BDA.ASC"));
    testenv::script().answer(dlg::IDYES);
    testenv::script().answer(dlg::IDNO);
    auto c = conversie();
    EXPECT_FALSE(c.Importeer(pad("BDA.ASC"), QStringLiteral("debavl.DB")));
    EXPECT_EQ(testenv::script().texts(), QStringList({vraag.arg(3), vraag.arg(4)}));
    EXPECT_EQ(testenv::script().shown().first().icon, dlg::Icon::Warning);
    EXPECT_EQ(lees(r.bedrijf(1), QStringLiteral("debavl"), {QStringLiteral("DebiteurNummer")}), Rows({{1}}));
}

// The counterpart of the test above: for this table the records are held back until the end, so a
// no leaves nothing behind, not even the first, correct record.
TEST_F(ConversieTest, CachedLineTableIsAllOrNothing)
{
    // The key is both fields together, so the second A@1 is a duplicate, while another article
    // with number 1 would be accepted.
    maakTabel(r.bedrijf(1), db::fields::table("recign", {db::fields::text("ArtikelKode", 20), db::fields::integer("VolgNr")},
                                                    "ArtikelKode;VolgNr"));
    schrijf(pad("BRE.ASC"), "ArtikelKode@VolgNr\r\nA@1\r\nA@1\r\n");
    testenv::script().answer(dlg::IDNO);
    auto c = conversie();
    EXPECT_FALSE(c.Importeer(pad("BRE.ASC"), QStringLiteral("recign.DB")));
    EXPECT_TRUE(lees(r.bedrijf(1), QStringLiteral("recign"), {QStringLiteral("VolgNr")}).isEmpty());
}

TEST_F(ConversieTest, StopsAtTheFirstFileThatFails)
{
    maakTabel(r.bedrijf(1), db::fields::table("artgpn", {db::fields::text("Kode", 20), db::fields::text("Omschrijving", 20)}, "Kode"));
    maakTabel(r.bedrijf(1), db::fields::table("prdgpn", {db::fields::text("Kode", 20), db::fields::text("Omschrijving", 20)}, "Kode"),
              {{QStringLiteral("P"), QStringLiteral("er al")}});
    schrijf(pad("BAG.ASC"), "Kode@Omschrijving\r\nG1@Brood\r\n");
    schrijf(pad("BPR.ASC"), "Kode@Omschrijving\r\nP1@Bakkerij\r\n");
    schrijf(pad("BAR.ASC"), "Kode\r\nA1\r\n");

    TConverterenTabellenForm w;
    w.Directory->setText(map);
    QTest::mouseClick(w.OKBitBtn, Qt::LeftButton);
    const QStringList t = testenv::script().texts();
    // Exactly two messages: the refusal of the table and the closing message that the conversion
    // failed. A run that went on after the refusal could add more, so the count is asserted before
    // t is indexed.
    ASSERT_EQ(t.size(), 2);
    EXPECT_TRUE(t[0].startsWith(QStringLiteral("Een ZARN 5 tabel is (nog) niet leeg.")));
    EXPECT_EQ(t[1], Zarn4ConversieFout);
    EXPECT_EQ(w.StatusLabel->text(), Zarn4NietActief);
    // The label is disabled in a new window and stays enabled after a run, although its text is
    // back to idle.
    EXPECT_TRUE(w.StatusLabel->isEnabled());
    // Files are not undone together: what came in before the failing file stays in the company. A
    // second run would then find artgpn filled.
    EXPECT_EQ(lees(r.bedrijf(1), QStringLiteral("artgpn"), {QStringLiteral("Kode")}), Rows({{QStringLiteral("G1")}}));
    EXPECT_EQ(lees(r.bedrijf(1), QStringLiteral("prdgpn"), {QStringLiteral("Kode")}), Rows({{QStringLiteral("P")}}));
}

TEST_F(ConversieTest, WindowControls)
{
    TConverterenTabellenForm w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Converteren van ZARN 4 tabellen"));
    EXPECT_EQ(w.StatusLabel->text(), QStringLiteral("(niet actief)"));
    EXPECT_FALSE(w.StatusLabel->isEnabled());
    EXPECT_FALSE(w.ConversieProgressBar->isEnabled());
    // Takes the closing slash off if there is one, so that it is surely DirectoryExit that puts it
    // there. With no slash, chopped(0) gives the folder unchanged.
    w.Directory->setText(map.chopped(map.endsWith(QLatin1Char('/')) ? 1 : 0));
    w.DirectoryExit();
    EXPECT_TRUE(w.Directory->text().endsWith(QLatin1Char('/')));
    QTest::mouseClick(w.CancelBitBtn, Qt::LeftButton);
    EXPECT_EQ(testenv::script().texts(), QStringList{Zarn4NietGewijzigd});
}

namespace {

// The table whose import is all or nothing, with a key over both fields, here registered in the
// catalogue instead of being made in a folder.
db::TableDef recign()
{
    return db::fields::table("recign", {db::fields::text("ArtikelKode", 20), db::fields::integer("VolgNr")},
                             "ArtikelKode;VolgNr");
}

// The same import with the company on a database server. The export files still come from a local
// folder; only the target differs, and lees reads it back through companyPlace(1).
class ConversieOpServer : public ServerBedrijfFixture {
protected:
    QString map;

    // The two test tables are registered as company tables beside the core tables. The tests do
    // not make them with maakTabel, so they depend on this registration.
    void Tabellen(core::TableCatalog &catalogus) override
    {
        core::registerCoreTables(catalogus);
        catalogus.addTable(QStringLiteral("test"), core::TableFolder::Company, debavl());
        catalogus.addTable(QStringLiteral("test"), core::TableFolder::Company, recign());
    }
    void SetUp() override
    {
        ServerBedrijfFixture::SetUp();
        // A skip in the base SetUp returns from that function only, so without this test the lines
        // below would run with no server to work on.
        if (IsSkipped())
            return;
        // The order counts: the company must exist before the company database is pointed at its
        // place, and a test builds its converter on that database afterwards.
        addCompany(1, QStringLiteral("Bakkerij Een"), QStringLiteral("Delft"));
        HuidigBedrijfsNummer = 1;
        HoofdDataModule->ZetZarnDatabaseMap(companyPlace(1));
        map = testenv::freshDir(QStringLiteral("zarn4"));
    }
    QString pad(const char *naam) const { return QDir(map).filePath(QString::fromLatin1(naam)); }
};

// Expects the same rows as the import into a folder, so the conversion of zeros, commas, line
// breaks and empty values must not depend on the kind of database.
TEST_F(ConversieOpServer, ImportsEveryRecordIntoTheCompanysSchema)
{
    schrijf(pad("BDA.ASC"), "DebiteurNummer@DebiteurNaam@TelefoonNummer@Korting@Opmerking\r\n"
                            "0012@ Bakker Bol @0201234567@0,50@eerste$tweede\r\n"
                            "13@Caf\xe9 Hoek@@00@\r\n");
    Zarn4Conversie c(*HoofdDataModule->ZarnDatabase);
    const QString tabel = QStringLiteral("debavl.DB");
    ASSERT_TRUE(c.Controleer(pad("BDA.ASC"), tabel));
    ASSERT_TRUE(c.Importeer(pad("BDA.ASC"), tabel));
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    EXPECT_EQ(lees(companyPlace(1), QStringLiteral("debavl"),
                   {QStringLiteral("DebiteurNummer"), QStringLiteral("DebiteurNaam"), QStringLiteral("TelefoonNummer"),
                    QStringLiteral("Korting"), QStringLiteral("Opmerking")}),
              Rows({{12, QStringLiteral("Bakker Bol"), QStringLiteral("0201234567"), 0.5, QStringLiteral("eerste\r\ntweede")},
                    {13, QStringLiteral("Caf\u00e9 Hoek"), QVariant(), QVariant(), QVariant()}}));
    // A second import finds the table filled.
    testenv::script().clear();
    EXPECT_FALSE(c.Controleer(pad("BDA.ASC"), tabel));
    EXPECT_EQ(testenv::script().texts(),
              QStringList{QStringLiteral("Een ZARN 5 tabel is (nog) niet leeg. U heeft waarschijnlijk al gegevens "
                                         "ingevoerd. Verwijder deze gegevens voordat u deze conversie uitvoert.")});
}

TEST_F(ConversieOpServer, ABadRecordAsksAndTheCachedLineTableIsAllOrNothing)
{
    schrijf(pad("BDA.ASC"), kSlechteRecords);
    const QString vraag = slechtRecordVraag(pad("BDA.ASC"));
    testenv::script().answer(dlg::IDYES);
    testenv::script().answer(dlg::IDYES);
    Zarn4Conversie c(*HoofdDataModule->ZarnDatabase);
    // The result is true although two records were left out: it tells that the import ran to its
    // end, not that every record was taken.
    EXPECT_TRUE(c.Importeer(pad("BDA.ASC"), QStringLiteral("debavl.DB")));
    EXPECT_EQ(testenv::script().texts(), QStringList({vraag.arg(3), vraag.arg(4)}));
    EXPECT_EQ(lees(companyPlace(1), QStringLiteral("debavl"), {QStringLiteral("DebiteurNummer")}), Rows({{1}, {2}}));

    schrijf(pad("BRE.ASC"), "ArtikelKode@VolgNr\r\nA@1\r\nB@1\r\nA@1\r\n");
    testenv::script().clear();
    testenv::script().answer(dlg::IDNO);
    EXPECT_FALSE(c.Importeer(pad("BRE.ASC"), QStringLiteral("recign.DB")));
    EXPECT_TRUE(lees(companyPlace(1), QStringLiteral("recign"), {QStringLiteral("VolgNr")}).isEmpty());
}

} // namespace
