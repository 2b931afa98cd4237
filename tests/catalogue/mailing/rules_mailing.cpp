// The rules of the mailing export on their own: the criteria, the list kept
// sorted as text, the walk over the customers, the export's lines, its code
// page and line ends, and writing it in place whole.

#include "catalogue/mailing/mailingregels.h"
#include "mailingbestanden.h"
#include "platform/db/db.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace mailing;

namespace {

// Tests the mailing export from the typed criterion to the bytes on disk. Bounds are read into a
// criterion, the criterion is matched against customers, matching numbers are collected in a
// selection, and the numbers become quoted lines that are encoded and written to a file. The
// matching tests work on customers built in memory, the selection and export tests on tables in a
// temporary folder, and the file tests on real files. Literals pass through this helper as UTF-8,
// which is why accented letters appear as byte escapes.
QString t(const char *s) { return QString::fromUtf8(s); }

TEST(MailingCriteria, TheStartingBoundsOfEachCriterion)
{
    // Just two descriptions for ten selection fields: a field beyond the end of the list, such as
    // the tenth, must get an empty description.
    const QStringList omschrijvingen = {t("Soort zaak"), t("Regio")};
    // Nummer and Postcode, followed by the ten selection fields, so index 11 is field 10.
    EXPECT_EQ(SelectieOpItems().size(), 12);
    EXPECT_EQ(SelectieOpItems().at(0), t("Nummer"));
    EXPECT_EQ(SelectieOpItems().at(1), t("Postcode"));
    EXPECT_EQ(SelectieOpItems().at(11), t("Selectieveld 10"));
    const struct {
        int keuze;
        const char *omschrijving, *van, *tm;
    } gevallen[] = {
        {kNummer, "Nummer van de klant", "1", "99999999"},
        {kPostcode, "Postcode van de klant", "0000 AA", "9999 ZZ"},
        {kSelectieveld1, "Soort zaak", "          ", "ZZZZZZZZZZ"},
        {kSelectieveld1 + 1, "Regio", "          ", "ZZZZZZZZZZ"},
        {kSelectieveld1 + 9, "", "          ", "ZZZZZZZZZZ"},
    };
    for (const auto &g : gevallen) {
        const BeginWaarden b = Begin(g.keuze, omschrijvingen);
        EXPECT_EQ(b.omschrijving, t(g.omschrijving)) << g.keuze;
        EXPECT_EQ(b.van, t(g.van)) << g.keuze;
        EXPECT_EQ(b.totEnMet, t(g.tm)) << g.keuze;
    }
}

TEST(MailingCriteria, BoundsThatAreNoWholeNumberWithNummer)
{
    EXPECT_EQ(t(kGeenKlantnummerMelding), t("De waarde van of tot en met is geen geldig klantnummer!"));
    // Only Nummer demands whole numbers; the same kind of text is accepted for the other criteria.
    // Spaces around a number are allowed, but "1,5", "1a" and "9e9" are not. The lower bound is
    // judged first, so "x" with "y" reports Van.
    const struct {
        int keuze;
        const char *van, *tm;
        CriteriumFout fout;
    } gevallen[] = {
        {kNummer, "1", "99999999", CriteriumFout::Geen},
        {kNummer, " 5 ", "7", CriteriumFout::Geen},
        {kNummer, "", "7", CriteriumFout::Van},
        {kNummer, "1a", "7", CriteriumFout::Van},
        {kNummer, "1,5", "7", CriteriumFout::Van},
        {kNummer, "x", "y", CriteriumFout::Van},
        {kNummer, "1", "", CriteriumFout::TotEnMet},
        {kNummer, "1", "9e9", CriteriumFout::TotEnMet},
        {kPostcode, "x", "", CriteriumFout::Geen},
        {kSelectieveld1, "", "", CriteriumFout::Geen},
    };
    for (const auto &g : gevallen) {
        Criterium c;
        EXPECT_EQ(LeesCriterium(Soort::Brieven, g.keuze, t(g.van), t(g.tm), c), g.fout) << g.van << "|" << g.tm;
    }
}

// Takes the same route as a user's input, from text through LeesCriterium to Voldoet. Bounds that
// cannot be read are reported as a failure here, so use it only with valid ones.
bool voldoet(Soort soort, int keuze, const char *van, const char *tm, const Klant &k)
{
    Criterium c;
    EXPECT_EQ(LeesCriterium(soort, keuze, t(van), t(tm), c), CriteriumFout::Geen);
    return Voldoet(c, k);
}

Klant metNummer(qint64 n) { return {n, {}, {}}; }
Klant metPostcode(const char *p) { return {1, t(p), {}}; }
// n counts from 1 to 10, as in the field names, while the list counts from 0. The other nine
// fields stay empty, so a match can only come from field n.
Klant metVeld(int n, const char *s)
{
    Klant k{1, {}, QStringList(10, QString())};
    k.selectievelden[n - 1] = t(s);
    return k;
}

TEST(MailingCriteria, NumberBounds)
{
    // Both bounds are included: 10 and 20 pass for 10..20, 9 and 21 do not. Reversed bounds are
    // not swapped, so 20..10 selects nothing, not even 15. Negative bounds are valid.
    const struct {
        const char *van, *tm;
        qint64 nummer;
        bool gekozen;
    } gevallen[] = {
        {"1", "99999999", 1, true},       {"1", "99999999", 99999999, true}, {"1", "99999999", 100000000, false},
        {"10", "20", 9, false},           {"10", "20", 10, true},            {"10", "20", 20, true},
        {"10", "20", 21, false},          {"20", "10", 15, false},           {"-5", "0", 0, true},
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(voldoet(Soort::Brieven, kNummer, g.van, g.tm, metNummer(g.nummer)), g.gekozen)
            << g.van << ".." << g.tm << " " << g.nummer;
}

TEST(MailingCriteria, PostcodeBoundsCompareByCharacterCode)
{
    // Plain text comparison, so a postcode needs no full form: "3511" lies between "3500 AA" and
    // "3599 ZZ" and passes. An empty postcode sorts before "0000 AA" and drops out.
    const struct {
        const char *van, *tm, *postcode;
        bool gekozen;
    } gevallen[] = {
        {"0000 AA", "9999 ZZ", "3511 AB", true},  {"0000 AA", "9999 ZZ", "0000 AA", true},
        {"0000 AA", "9999 ZZ", "9999 ZZ", true},  {"0000 AA", "9999 ZZ", "", false},
        {"0000 AA", "9999 ZZ", "9999 zz", false}, // small letters come after "Z"
        {"3500 AA", "3599 ZZ", "3499 ZZ", false}, {"3500 AA", "3599 ZZ", "3511", true},
        {"3500 AA", "3599 ZZ", "3600 AA", false},
    };
    // Letters and labels must agree on postcodes, unlike on the selection fields below.
    for (const auto &g : gevallen)
        for (Soort s : {Soort::Brieven, Soort::Etiketten})
            EXPECT_EQ(voldoet(s, kPostcode, g.van, g.tm, metPostcode(g.postcode)), g.gekozen)
                << g.van << ".." << g.tm << " " << g.postcode;
}

TEST(MailingCriteria, SelectionFieldsInCapitalsForLettersAndAsStoredForLabels)
{
    const char *spaties = "          ";
    const char *zetten = "ZZZZZZZZZZ";
    // For letters, the field and the bounds are compared in capitals and only over the length of
    // the bounds: with "ba".."bb", "BAL" becomes "BA" and passes. Labels compare the whole field
    // as stored, so "BAL" falls below "ba". In the same way "Cz" passes for letters under
    // "B".."C", but for labels it lies above "C".
    const struct {
        const char *van, *tm, *veld;
        bool brief, etiket;
    } gevallen[] = {
        {spaties, zetten, "BAKKER", true, true},
        {spaties, zetten, "bakker", true, false}, // a small letter is above "ZZZ..." as stored
        {spaties, zetten, "Bakker", true, true},
        {spaties, zetten, "", false, false},      // an empty field is never selected
        {spaties, zetten, " x", true, true},
        {spaties, zetten, "~", false, false},
        {spaties, zetten, "\xC3\xA9", false, false}, // é is no letter a to z: not made a capital
        {"", "", "", false, false},
        {"", "", "A", true, false},               // letters: the first 0 characters pass
        {"b", "c", "bakker", true, true},
        {"B", "C", "Cz", true, false},            // letters compare the first character only
        {"B", "C", "C", true, true},
        {"B", "C", "D", false, false},
        {"B", "C", "abc", false, false},
        {"ba", "bb", "BAL", true, false},
    };
    // The first, a middle and the last field, to catch a shift in the numbering.
    for (const auto &g : gevallen)
        for (int n : {1, 4, 10}) {
            EXPECT_EQ(voldoet(Soort::Brieven, kSelectieveld1 + n - 1, g.van, g.tm, metVeld(n, g.veld)), g.brief)
                << "letters " << n << " [" << g.van << ".." << g.tm << "] " << g.veld;
            EXPECT_EQ(voldoet(Soort::Etiketten, kSelectieveld1 + n - 1, g.van, g.tm, metVeld(n, g.veld)), g.etiket)
                << "labels " << n << " [" << g.van << ".." << g.tm << "] " << g.veld;
        }
    // Only the chosen field counts.
    EXPECT_FALSE(voldoet(Soort::Brieven, kSelectieveld1 + 1, spaties, zetten, metVeld(1, "A")));
}

TEST(MailingSelection, KeptSortedAsTextEachOnce)
{
    // Numbers are held as text, so "10" comes between "1" and "2". Adding a number already there,
    // or removing one that is not, returns false and changes nothing.
    Selectie s;
    EXPECT_TRUE(s.VoegToe(t("2")));
    EXPECT_TRUE(s.VoegToe(t("10")));
    EXPECT_TRUE(s.VoegToe(t("1")));
    EXPECT_FALSE(s.VoegToe(t("10")));
    EXPECT_EQ(s.Nummers(), (QStringList{"1", "10", "2"}));
    EXPECT_TRUE(s.Bevat(t("2")));
    EXPECT_TRUE(s.Verwijder(t("10")));
    EXPECT_FALSE(s.Verwijder(t("10")));
    EXPECT_EQ(s.Nummers(), (QStringList{"1", "2"}));
    EXPECT_EQ(s.Aantal(), 2);
}

// A company folder with debavl and titaan holding a few customers.
class MailingTabellen : public ::testing::Test {
protected:
    // The order of these members matters: the database takes the address of the session, and
    // members are destroyed in reverse, so the database goes first, then the session, then the
    // folder with the table files.
    QTemporaryDir map;
    db::Session session{std::make_unique<db::MemoryAliasConfig>()};
    db::Database database{&session, QStringLiteral("Regels")};

    void SetUp() override
    {
        // The path must be set before the tables are created, as they belong in the temporary
        // folder.
        database.setPath(map.path());
        database.open();
        db::TableDef debavl;
        debavl.name = QStringLiteral("debavl");
        debavl.fields = {{QStringLiteral("DebiteurNummer"), db::FieldType::Integer, 0, false, {}}};
        for (const char *v : {"DebiteurNaam", "DebiteurNaam2", "DebiteurStraatnaam", "DebiteurHuisnummer",
                              "DebiteurPostcode", "DebiteurWoonplaats", "AfleverNaam", "AfleverNaam2",
                              "AfleverStraatnaam", "AfleverHuisnummer", "AfleverPostcode", "AfleverWoonplaats",
                              "AfleverKontaktpersoon", "TitulatuurEnAanhefKode"})
            debavl.fields << db::FieldDef{t(v), db::FieldType::String, 30, false, {}};
        for (int i = 1; i <= 10; ++i)
            debavl.fields << db::FieldDef{QStringLiteral("SelectieVeld%1").arg(i), db::FieldType::String, 10, false, {}};
        debavl.primaryKey = {QStringLiteral("DebiteurNummer")};
        database.createTable(debavl);
        db::TableDef titaan;
        titaan.name = QStringLiteral("titaan");
        titaan.fields = {{QStringLiteral("Kode"), db::FieldType::String, 4, false, {}},
                         {QStringLiteral("TitulatuurTekst"), db::FieldType::String, 10, false, {}},
                         {QStringLiteral("AanhefTekst"), db::FieldType::String, 40, false, {}}};
        titaan.primaryKey = {QStringLiteral("Kode")};
        database.createTable(titaan);
        db::Table titels(&database, QStringLiteral("titaan.db"));
        titels.open();
        // Only these two codes have a salutation; a customer with another code tests the lookup
        // that finds nothing.
        for (const auto &[kode, aanhef] : {std::pair{"DHR", "Geachte heer"}, std::pair{"MEVR", "Geachte mevrouw"}}) {
            titels.append();
            titels.fieldByName("Kode").setAsString(t(kode));
            titels.fieldByName("AanhefTekst").setAsString(t(aanhef));
            titels.post();
        }
    }

    // Adds one customer through its own table object. Fields that are not named are not set, which
    // the tests use for customers without an address or title.
    void klant(int nummer, std::initializer_list<std::pair<const char *, const char *>> velden)
    {
        db::Table k(&database, QStringLiteral("debavl.DB"));
        k.open();
        k.append();
        k.fieldByName("DebiteurNummer").setAsInteger(nummer);
        for (const auto &[veld, waarde] : velden)
            k.fieldByName(t(veld)).setAsString(t(waarde));
        k.post();
    }

    void verwijder(int nummer)
    {
        db::Table k(&database, QStringLiteral("debavl.DB"));
        k.open();
        // The assertion guards the next line: deleteRecord works on the current record, so without
        // a found key it could remove another customer.
        ASSERT_TRUE(k.findKey({nummer}));
        k.deleteRecord();
    }
};

TEST_F(MailingTabellen, SelectingWalksEveryCustomerAndAddsNothingTwice)
{
    // Odd numbers get "Winkel" in field 3, so 1, 11 and 25 are shops and 2 and 10 have an empty
    // field.
    for (int n : {1, 2, 10, 11, 25})
        klant(n, {{"SelectieVeld3", n % 2 ? "Winkel" : ""}});
    Criterium alle;
    ASSERT_EQ(LeesCriterium(Soort::Brieven, kNummer, t("1"), t("99999999"), alle), CriteriumFout::Geen);
    Selectie s;
    QList<std::pair<int, int>> stappen;
    // The flag before the selection chooses between adding (true) and removing (false). The
    // callback receives the customers done so far and the total, once per customer, and may be
    // left out.
    Selecteer(database, alle, true, s, [&](int gedaan, int totaal) { stappen << std::pair{gedaan, totaal}; });
    EXPECT_EQ(s.Nummers(), (QStringList{"1", "10", "11", "2", "25"}));
    EXPECT_EQ(stappen, (QList<std::pair<int, int>>{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
    // The same criterion again finds five numbers already present, so the count stays 5.
    Selecteer(database, alle, true, s);
    EXPECT_EQ(s.Aantal(), 5);

    Criterium winkels;
    // "W" to "W" matches "Winkel" because letters compare over the length of the bound, here one
    // character.
    LeesCriterium(Soort::Brieven, kSelectieveld1 + 2, t("W"), t("W"), winkels);
    // Removing the shops 1, 11 and 25 leaves 10 and 2; the run after it puts the same three back
    // in their sorted places.
    Selecteer(database, winkels, false, s);
    EXPECT_EQ(s.Nummers(), (QStringList{"10", "2"}));
    Selecteer(database, winkels, true, s);
    EXPECT_EQ(s.Nummers(), (QStringList{"1", "10", "11", "2", "25"}));
}

TEST_F(MailingTabellen, TheExportLinesOfBothKinds)
{
    // Fills every source of a line: the title code leads to the salutation, street and house
    // number form the address, postcode and town form the place. The quotes in the name must come
    // out doubled.
    klant(2, {{"TitulatuurEnAanhefKode", "DHR"},
              {"AfleverKontaktpersoon", "Jan"},
              {"AfleverNaam", "Bakkerij \"De Zon\""},
              {"AfleverNaam2", "t.a.v. inkoop"},
              {"AfleverStraatnaam", "Dorpsstraat"},
              {"AfleverHuisnummer", "12a"},
              {"AfleverPostcode", "3511 AB"},
              {"AfleverWoonplaats", "Utrecht"},
              {"DebiteurNaam", "Zon B.V."},
              {"DebiteurStraatnaam", "Postbus"},
              {"DebiteurHuisnummer", "7"},
              {"DebiteurPostcode", "3500 AA"},
              {"DebiteurWoonplaats", "Utrecht"}});
    // Has a name but no address. The space between street and number stays, so the address is
    // expected as " " and not as an empty text.
    klant(10, {{"AfleverNaam", "Caf\xC3\xA9 H\xC3\xA9l\xC3\xA8ne"}});
    // "XX" has no row in titaan: the salutation stays empty, but the customer keeps its line.
    klant(1, {{"TitulatuurEnAanhefKode", "XX"}, {"AfleverNaam", "Onbekende titel"}});
    klant(7, {{"AfleverNaam", "Weg"}});
    verwijder(7); // deleted by another user after it was listed

    // The lines follow this list and not the order in which the customers were added. Number 7 no
    // longer has a record and gets no line at all, not even an empty one.
    const QStringList nummers = {"1", "10", "2", "7"};
    EXPECT_EQ(ExportRegels(database, Soort::Brieven, nummers),
              (QStringList{
                  t(R"("Aanhef";"Kontaktpersoon";"Naam";"Naam2";"Adres";"Plaats";"DebNaam";"DebNaam2";"DebAdres";"DebPlaats")"),
                  t(R"("";"";"Onbekende titel";"";" ";" ";"";"";" ";" ")"),
                  t("\"\";\"\";\"Caf\xC3\xA9 H\xC3\xA9l\xC3\xA8ne\";\"\";\" \";\" \";\"\";\"\";\" \";\" \""),
                  t(R"("Geachte heer";"Jan";"Bakkerij ""De Zon""";"t.a.v. inkoop";"Dorpsstraat 12a";"3511 AB Utrecht";"Zon B.V.";"";"Postbus 7";"3500 AA Utrecht")"),
              }));
    // Labels carry the first six columns of the letters and leave out the four with the customer's
    // own name and address.
    EXPECT_EQ(ExportRegels(database, Soort::Etiketten, nummers),
              (QStringList{
                  t(R"("Aanhef";"Kontaktpersoon";"Naam";"Naam2";"Adres";"Plaats")"),
                  t(R"("";"";"Onbekende titel";"";" ";" ")"),
                  t("\"\";\"\";\"Caf\xC3\xA9 H\xC3\xA9l\xC3\xA8ne\";\"\";\" \";\" \""),
                  t(R"("Geachte heer";"Jan";"Bakkerij ""De Zon""";"t.a.v. inkoop";"Dorpsstraat 12a";"3511 AB Utrecht")"),
              }));
    // Without numbers the heading line is still there.
    EXPECT_EQ(ExportRegels(database, Soort::Etiketten, {}), QStringList{KopRegel(Soort::Etiketten)});
}

TEST(MailingFile, Windows1252WithAQuestionMarkForWhatItCannotHold)
{
    // Some literals are split in two, as in "\xF3" "d?", because a hex escape takes in every hex
    // digit that follows: an unsplit "d" or "b" would become part of the byte value.
    const struct {
        const char *tekst;
        QByteArray bytes;
    } gevallen[] = {
        {"Bakker", "Bakker"},
        {"Caf\xC3\xA9", "Caf\xE9"},
        {"\xC3\xAB\xC3\xAF\xC3\xBC\xC3\x84", "\xEB\xEF\xFC\xC4"},
        {"\xE2\x82\xAC 5", "\x80 5"},                  // euro sign
        {"\xE2\x80\x9Cja\xE2\x80\x9D", "\x93ja\x94"},  // curly quotes
        {"\xC5\xA0\xC5\x93\xC5\xB8", "\x8A\x9C\x9F"},
        {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "?\xF3" "d?"},      // Polish letters outside the code page
        {"a\xF0\x9F\x8D\x9E" "b", "a?b"},                // one character beyond 16 bits: one "?"
        {"\xC2\x81", "?"},                             // a control character the code page lacks
        {"\xC2\xA0\xC3\xBF", "\xA0\xFF"},
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(NaarWindows1252(t(g.tekst)), g.bytes) << g.tekst;
    // Built from a QChar, since half a surrogate pair has no valid UTF-8 form and could not come
    // through t().
    EXPECT_EQ(NaarWindows1252(QString(QChar(0xD800))), QByteArray("?")); // a lone half of a pair
}

TEST(MailingFile, WrittenWithCrLfInPlaceOfTheOldFile)
{
    QTemporaryDir root;
    const QString pad = ExportBestand(root.path());
    EXPECT_EQ(pad, root.path() + QStringLiteral("/EXPORT/SELECTIE.TXT"));
    ASSERT_TRUE(SchrijfBestand(pad, {t("\"a\";\"b\""), t("\"Caf\xC3\xA9\";\"\"")})); // EXPORT is made
    // Each line ends in CR LF, the last one included, and é is one byte here instead of the two it
    // has in UTF-8.
    EXPECT_EQ(lees(pad), QByteArray("\"a\";\"b\"\r\n\"Caf\xE9\";\"\"\r\n"));
    // The second text is shorter than the first, so any remains of the old contents would show up
    // in the comparison below.
    ASSERT_TRUE(SchrijfBestand(pad, {t("\"x\"")}));
    EXPECT_EQ(lees(pad), QByteArray("\"x\"\r\n"));
    // Hidden files are listed as well, so that a temporary file whose name starts with a dot would
    // also be noticed.
    EXPECT_EQ(QDir(root.path() + QStringLiteral("/EXPORT")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"SELECTIE.TXT"});
}

TEST(MailingFile, AFileThatCannotBeReplacedStaysAsItWas)
{
    QTemporaryDir root;
    const QString pad = ExportBestand(root.path());
    ASSERT_TRUE(SchrijfBestand(pad, {t("\"oud\"")}));
    // Setting the flag needs privileges and support from the file system. Without them the write
    // would simply succeed, so the test is skipped rather than failed.
    if (!zetOnveranderlijk(pad, true))
        GTEST_SKIP() << "this file system cannot make a file immutable";
    // The result is kept and the flag cleared before anything is checked: while it is set, the
    // temporary folder could not delete the file when it goes out of scope.
    const bool geschreven = SchrijfBestand(pad, {t("\"nieuw\"")});
    zetOnveranderlijk(pad, false);
    EXPECT_FALSE(geschreven);
    EXPECT_EQ(lees(pad), QByteArray("\"oud\"\r\n"));
    EXPECT_EQ(QDir(root.path() + QStringLiteral("/EXPORT")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"SELECTIE.TXT"}); // no temporary file left
}

TEST(MailingFile, AFolderInItsPlaceIsNotReplaced)
{
    QTemporaryDir root;
    const QString pad = ExportBestand(root.path());
    // mkpath makes a folder with the very name of the export file, so writing has to fail and the
    // folder must survive.
    ASSERT_TRUE(QDir().mkpath(pad));
    EXPECT_FALSE(SchrijfBestand(pad, {t("\"x\"")}));
    EXPECT_TRUE(QFileInfo(pad).isDir());
}

} // namespace
