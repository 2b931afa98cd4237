// The import of the older program's export files into a company on a
// database server: the records with their numbers, texts and memo lines, the
// question on a bad record, and the cached line table all or nothing.

#include "core/beheer/tabellenconverteren.h"

#include "serverfixture.h"
#include "toolsfixture.h"

using namespace tools;

namespace {

// Writes the bytes unchanged, since the tests depend on exact \r\n line ends and a Latin-1 byte. A
// failed open ends this helper only, and the test goes on. The file is closed on return, so the
// importer can read it at once.
void schrijf(const QString &pad, const QByteArray &inhoud)
{
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhoud);
}

// The integer key refuses a second record with the same number, and the other fields each bring
// their own conversion: text, a number with a decimal comma, and a memo with line breaks.
db::TableDef debavl()
{
    return db::fields::table("debavl",
                             {db::fields::integer("DebiteurNummer"), db::fields::text("DebiteurNaam", 30),
                              db::fields::text("TelefoonNummer", 11), db::fields::real("Korting"),
                              db::fields::memo("Opmerking")},
                             "DebiteurNummer");
}

// The key takes both fields, so A with 1 and B with 1 can stand side by side, while a second A
// with 1 is a bad record.
db::TableDef recign()
{
    return db::fields::table("recign", {db::fields::text("ArtikelKode", 20), db::fields::integer("VolgNr")},
                             "ArtikelKode;VolgNr");
}

// Sets up one company on the server and a local folder for the export files. Each test builds its
// own converter on the company database of HoofdDataModule.
class ConversieOpServer : public ServerBedrijfFixture {
protected:
    QString map;

    // Registering the tables for the company folder is what brings them into the company; no test
    // makes them itself.
    void Tabellen(core::TableCatalog &catalogus) override
    {
        core::registerCoreTables(catalogus);
        catalogus.addTable(QStringLiteral("test"), core::TableFolder::Company, debavl());
        catalogus.addTable(QStringLiteral("test"), core::TableFolder::Company, recign());
    }
    void SetUp() override
    {
        ServerBedrijfFixture::SetUp();
        // The skip of the base class leaves only its own SetUp. Without a server there is no
        // company to add, so this one must stop too.
        if (IsSkipped())
            return;
        addCompany(1, QStringLiteral("Bakkerij Een"), QStringLiteral("Delft"));
        HuidigBedrijfsNummer = 1;
        // From here on the company database works in the company's place on the server, which is
        // where the converter writes. It has to come after addCompany, which makes that place.
        HoofdDataModule->ZetZarnDatabaseMap(companyPlace(1));
        map = testenv::freshDir(QStringLiteral("zarn4"));
    }
    QString pad(const char *naam) const { return QDir(map).filePath(QString::fromLatin1(naam)); }
};

// Follows two records through check and import. "0012" ends as 12, "0,50" as 0.5 and the $ as a
// line break; the telephone number is a text and keeps its zero. The empty values and the "00" of
// the second record come back as null.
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
    // The file is the same and was accepted before, so the refusal comes only from the records
    // that the first import left in the table.
    EXPECT_FALSE(c.Controleer(pad("BDA.ASC"), tabel));
    EXPECT_EQ(testenv::script().texts(),
              QStringList{QStringLiteral("Een ZARN 5 tabel is (nog) niet leeg. U heeft waarschijnlijk al gegevens "
                                         "ingevoerd. Verwijder deze gegevens voordat u deze conversie uitvoert.")});
}

// Shows two ways to treat a bad record: leave it out and go on, or stop and keep nothing of the
// cached table.
TEST_F(ConversieOpServer, ABadRecordAsksAndTheCachedLineTableIsAllOrNothing)
{
    schrijf(pad("BDA.ASC"), "DebiteurNummer@DebiteurNaam\r\n1@a\r\nabc@b\r\n1@dubbel\r\n2@c\r\n");
    const QString vraag = QStringLiteral("Er is op regel %1 in bestand ") + pad("BDA.ASC") +
                          QStringLiteral(" een verkeerd record gevonden. Dit record kan niet opgenomen worden in de "
                                         "tabel. Wilt u doorgaan met de conversie?");
    testenv::script().answer(dlg::IDYES);
    testenv::script().answer(dlg::IDYES);
    Zarn4Conversie c(*HoofdDataModule->ZarnDatabase);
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
