// "Consistentie controle klanten TOVRA / LUM" driven as a user does: the
// missing bookkeeping folder, the listed customers read from the captured
// report, the bookkeeping customers written or left alone, and the customers
// that could not be written named at the end.

#include "debprsrijen.h"
#include "faktuurfixture.h"
#include "opdrachtkit.h"
#include "windowsize.h"

#include "invoicing/klantcontrole/klantcontrole.h"
#include "serverfixture.h"

#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Exercises the consistency check between the program's own customers (debavl) and the
// bookkeeping's Debprs table. A test fills both sides with Klant and LumKlant, opens the window,
// picks the radio buttons and presses start. The outcome is then read from the messages shown, the
// captured pages and Debprs itself. MaakLum has to run before LumKlant, which inserts into the
// table made there. Bookkeeping access in the helpers goes through LumMap, so the server fixture
// can repeat the same steps against a schema by overriding LumMap and MaakLum.
QString S(const char *t) { return QString::fromUtf8(t); }

class KlantControle : public VensterFixture<TConstitentieControleLUMKlantenForm, FaktuurFixture> {
protected:
    QString lumRoot;

    void SetUp() override
    {
        VensterFixture::SetUp();
        // Only data/default is made here. The company folder data/1 stays absent until MaakLum
        // runs, which is what the missing-folder test relies on.
        lumRoot = testenv::freshDir(S("lum"));
        QDir(lumRoot).mkpath(S("data/default"));
        // The alias names data/default, while the form is expected to work in data/1 beside it, so
        // it has to derive the company folder itself.
        HoofdDataModule->ZarnSession->aliases().setPath(S("Lum"), lumRoot + S("/data/default"));
    }
    // Virtual because Lum() and Debprs() open whatever place this returns; an override redirects
    // both without further changes.
    virtual QString LumMap() const { return lumRoot + S("/data/1"); }
    // The company's bookkeeping folder with its customer table.
    virtual void MaakLum()
    {
        QDir(lumRoot).mkpath(S("data/1"));
        // A session of its own, with the path set directly, so the table is prepared independently
        // of the alias the form will use. Session and database are locals and are gone when the
        // helper returns.
        db::Session s(std::make_unique<db::MemoryAliasConfig>());
        db::Database d(&s, S("Lum"));
        d.setPath(LumMap());
        d.open();
        core::TableCatalog catalogus;
        invoicing::registerInvoiceTables(catalogus);
        core::createMissingTables(d, catalogus, core::TableFolder::Bookkeeping);
    }
    // Adds a customer to the program's own database. Street, house number, phone and Zoekveld1 are
    // fixed and Zoekveld2 follows the number, so customer 3 must come out as "Dorpsstraat 12a",
    // "ZK1", "Z3" and "030-1234567" wherever it is written.
    static void Klant(int nummer, const char *naam, const char *postcode, const char *plaats)
    {
        db::Table t(HoofdDataModule->ZarnDatabase, S("debavl.DB"));
        voegToe(t, {{"DebiteurNummer", nummer}, {"DebiteurNaam", S(naam)}, {"Zoekveld1", S("ZK1")},
                    {"Zoekveld2", QStringLiteral("Z%1").arg(nummer)}, {"DebiteurStraatnaam", S("Dorpsstraat")},
                    {"DebiteurHuisnummer", S("12a")}, {"DebiteurPostcode", S(postcode)},
                    {"DebiteurWoonplaats", S(plaats)}, {"AfleverTelefoon", S("030-1234567")}});
    }
    // Runs a statement on the bookkeeping database, with the values bound.
    void Lum(const QString &sql, const QVariantList &waarden = {})
    {
        db::Session s(std::make_unique<db::MemoryAliasConfig>());
        db::Database d(&s, S("Lum"));
        d.setPath(LumMap());
        d.open();
        d.execSql(sql, waarden);
    }
    // The name, address, search fields and phone differ from those of Klant on purpose: a row that
    // still reads "Oud" was left alone, and one without it was overwritten. Only the postcode and
    // place can be chosen, as the tests steer the comparison with those two.
    void LumKlant(int nummer, const char *postcode, const char *plaats)
    {
        Lum(S("INSERT INTO Debprs (DebiteurNummer, Naam1, Adres1, PostKode, Woonplaats, Zoekveld1, Zoekveld2, "
              "DebiteurTelefoonnummer) VALUES (?, 'Oud', 'Oude weg 1', ?, ?, 'OUD', 'OUD', '0')"),
            {nummer, S(postcode), S(plaats)});
    }
    // Reads the table back over a new connection, so the result shows what was really stored and
    // not what the form still holds.
    QStringList Debprs()
    {
        db::Session s(std::make_unique<db::MemoryAliasConfig>());
        db::Database d(&s, S("Lum"));
        d.setPath(LumMap());
        d.open();
        return DebprsRijen(d);
    }
    // The captured printing is counted by its text files in map; 0 means that no list was printed.
    int Afdrukken() const { return int(QDir(map).entryList({S("*.txt")}, QDir::Files).size()); }
    // The printed rows of the list (the lines that begin with a number).
    QStringList Rijen()
    {
        // Heading lines such as "Klan-nr." start with a letter and drop out. The empty test comes
        // first because an empty line has no character at position 0.
        QStringList r;
        for (const QString &p : laatsteAfdruk())
            for (const QString &l : p.split(u'\n'))
                if (!l.isEmpty() && l.at(0).isDigit())
                    r << l;
        return r;
    }
    void Kies(const char *knop)
    {
        auto *r = control<QRadioButton>(knop);
        // Clicks near the left edge at half height, where the round indicator is; a wide radio
        // button does not react on the blank space beyond its text.
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
        // ASSERT_TRUE leaves only this helper. The calling test goes on after a failed choice, but
        // is marked as failed.
        ASSERT_TRUE(r->isChecked()) << knop;
    }
};

TEST_F(KlantControle, OpensFromItsCommandWithItsDefaults)
{
    MaakLum();
    // A fatal failure inside the helper would not stop the test by itself; the wrapper does,
    // before form is used below.
    ASSERT_NO_FATAL_FAILURE(openViaOpdracht(form, "ZarnLumklanten1Click"));
    EXPECT_EQ(form->windowTitle(), S("Consistentie controle klanten TOVRA / LUM"));
    // The harmless choices are preset: compare without updating, and show the list on the screen.
    EXPECT_TRUE(control<QRadioButton>("NietBijwerkenRadioButton")->isChecked());
    EXPECT_EQ(control<QRadioButton>("BijwerkenRadioButton")->text(), S("LUM bijwerken"));
    EXPECT_TRUE(control<QRadioButton>("SchermRadioButton")->isChecked());
    EXPECT_EQ(control<QRadioButton>("PrinterRadioButton")->text(), S("Printer"));
    EXPECT_EQ(form->LumMap, LumMap());
    EXPECT_TRUE(form->LumMapBestaat);
    const QSize nodig = windowsize::needed(form);
    EXPECT_LE(nodig.width(), windowsize::kRoom.width());
    EXPECT_LE(nodig.height(), windowsize::kRoom.height());
}

TEST_F(KlantControle, AMissingFolderIsNamedAndNothingIsCompared)
{
    // MaakLum is left out, so data/1 does not exist when start is pressed.
    Klant(5, "Bakker", "3511 AA", "Utrecht");
    open();
    click(form, "StartBitBtn");
    EXPECT_EQ(texts(), QStringList{S("Kan ") + LumMap() + S(" niet vinden!")});
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
    EXPECT_EQ(Afdrukken(), 0);
    // Looking for the folder must not create it.
    EXPECT_FALSE(QDir(LumMap()).exists());
}

TEST_F(KlantControle, UpdatingAddsTheMissingAndOverwritesTheDiffering)
{
    MaakLum();
    // Differs from its bookkeeping row only in upper and lower case of postcode and place, which
    // counts as equal. The other name does not matter either: row 1 is not listed and keeps "Oud".
    Klant(1, "Gelijk", "3511 aa", "utrecht");
    Klant(2, "Nieuw", "3512 BB", "Utrecht");
    // Same postcode as in the bookkeeping but Zeist against Utrecht; one differing field is enough
    // to list the customer and overwrite the whole row.
    Klant(3, "Verhuisd", "3700 AA", "Zeist");
    LumKlant(1, "3511 AA", "Utrecht");
    LumKlant(3, "3700 AA", "Utrecht");
    open();
    Kies("BijwerkenRadioButton");
    Kies("PrinterRadioButton");
    click(form, "StartBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    ASSERT_EQ(Afdrukken(), 1);
    const QString pagina = laatsteAfdruk().value(0);
    EXPECT_TRUE(pagina.contains(S("Controle rapport klanten Zarn / Lum")));
    EXPECT_TRUE(pagina.contains(S("Bakkerij De Korenschoof")));
    EXPECT_TRUE(pagina.contains(S("Geprint op: ") + QDate::currentDate().toString(S("dd-MM-yyyy"))));
    EXPECT_TRUE(pagina.contains(S("Pagina nr : 1")));
    EXPECT_TRUE(pagina.contains(S("Klan-nr.\tNaam\tAdres\tPostcode/Woonplaats\tTelefoon\tNiet in Lum")));
    // The last column holds X for a customer missing from the bookkeeping. Customer 3 is present
    // but different, so its line ends in a tab with nothing after it.
    EXPECT_EQ(Rijen(), (QStringList{S("2\tNieuw\tDorpsstraat 12a\t3512 BB\tUtrecht\t030-1234567\tX"),
                                    S("3\tVerhuisd\tDorpsstraat 12a\t3700 AA\tZeist\t030-1234567\t")}));
    EXPECT_EQ(Debprs(), (QStringList{S("1|Oud|Oude weg 1|3511 AA|Utrecht|OUD|OUD|0"),
                                     S("2|Nieuw|Dorpsstraat 12a|3512 BB|Utrecht|ZK1|Z2|030-1234567"),
                                     S("3|Verhuisd|Dorpsstraat 12a|3700 AA|Zeist|ZK1|Z3|030-1234567")}));
    // Both buttons must be usable again once the run has ended.
    EXPECT_TRUE(control("StartBitBtn")->isEnabled());
    EXPECT_TRUE(control("AfsluitenBitBtn")->isEnabled());
}

TEST_F(KlantControle, NotUpdatingLeavesTheBookkeepingAlone)
{
    MaakLum();
    Klant(2, "Nieuw", "3512 BB", "Utrecht");
    Klant(3, "Verhuisd", "3700 AA", "Zeist");
    LumKlant(3, "3700 AA", "Utrecht");
    // Taken before the window opens, so that a change made by opening it would show as well.
    const QStringList voor = Debprs();
    open();
    click(form, "StartBitBtn");
    ASSERT_EQ(Afdrukken(), 1);
    // One missing and one differing customer are still listed; only the writing is left out.
    EXPECT_EQ(Rijen().size(), 2);
    EXPECT_EQ(Debprs(), voor);
}

TEST_F(KlantControle, WhenAllAreEqualTheListHasNoRows)
{
    MaakLum();
    Klant(1, "Gelijk", "3511 AA", "Utrecht");
    // The case difference now lies on the bookkeeping side, so the comparison has to ignore case
    // in both directions.
    LumKlant(1, "3511 aa", "UTRECHT");
    open();
    Kies("BijwerkenRadioButton");
    click(form, "StartBitBtn");
    ASSERT_EQ(Afdrukken(), 1);
    // The page with its headings is printed even when there is nothing to list.
    EXPECT_TRUE(laatsteAfdruk().value(0).contains(S("Niet in Lum")));
    EXPECT_TRUE(Rijen().isEmpty());
}

TEST_F(KlantControle, ACustomerWithoutNameIsNamedInTheClosingMessage)
{
    MaakLum();
    // Without a name this customer cannot be written. The run must not stop there: customer 6
    // comes later and is still added.
    Klant(4, "", "3512 BB", "Utrecht");
    Klant(6, "Zes", "3512 BB", "Utrecht");
    open();
    Kies("BijwerkenRadioButton");
    click(form, "StartBitBtn");
    EXPECT_EQ(texts(), QStringList{S("De volgende klanten konden niet in LUM worden bijgewerkt: 4")});
    // Both customers are on the list, since the list shows the differences found and not what was
    // written.
    EXPECT_EQ(Rijen().size(), 2);
    EXPECT_EQ(Debprs().size(), 1);
    EXPECT_TRUE(Debprs().value(0).startsWith(S("6|Zes|")));
}

TEST_F(KlantControle, AFolderWithoutTheCustomerTableIsReportedAndLeftAsItWas)
{
    QDir(lumRoot).mkpath(S("data/1"));
    open();
    click(form, "StartBitBtn");
    EXPECT_EQ(texts(), QStringList{S("De tabel Debprs ontbreekt in ") + LumMap() + S(".")});
    // The folder stays without files: neither a database nor the absent table is made in it.
    EXPECT_TRUE(QDir(LumMap()).entryList(QDir::Files).isEmpty());
}

// The bookkeeping on a database server: the alias "Lum" names its database,
// the company's customers are in its schema c1.
class KlantControleOpServer : public KlantControle {
protected:
    QString lum, dbName;

    void SetUp() override
    {
        // Skips before the base SetUp has run, so TearDown must not undo a set-up that never took
        // place.
        SERVERFIXTURE_SKIP_WITHOUT_SERVER();
        KlantControle::SetUp();
        lum = serverfixture::freshDatabase(serverfixture::testName(), &dbName);
        // Has to follow the base SetUp, which points the alias at a folder; this replaces it with
        // the server database.
        HoofdDataModule->ZarnSession->aliases().setPath(S("Lum"), lum);
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        // The window and its data module are taken down first, and only then is the database
        // dropped that they worked on.
        KlantControle::TearDown();
        serverfixture::dropDatabase(dbName);
    }
    QString LumMap() const override { return core::companyPlace(lum, S("1")); }
    void MaakLum() override
    {
        {
            // The schema must exist before a place inside it is opened. The inner block ends this
            // connection to public before the one to c1 is made.
            serverfixture::Place p(core::schemaPlace(lum, S("public")));
            p.database.execSql(S("CREATE SCHEMA c1"));
        }
        serverfixture::Place p(LumMap());
        core::TableCatalog catalogus;
        invoicing::registerInvoiceTables(catalogus);
        core::createMissingTables(p.database, catalogus, core::TableFolder::Bookkeeping);
    }
};

TEST_F(KlantControleOpServer, TheCustomersAreComparedAndUpdatedInTheBookkeepingsSchema)
{
    MaakLum();
    Klant(2, "Nieuw", "3512 BB", "Utrecht");
    // Customer 3 exists only in the bookkeeping. It must be neither listed nor removed, because
    // the check starts from the program's own customers.
    LumKlant(3, "3700 AA", "Utrecht");
    open();
    EXPECT_EQ(form->LumMap, LumMap());
    Kies("BijwerkenRadioButton");
    Kies("PrinterRadioButton");
    click(form, "StartBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(Rijen(), QStringList{S("2\tNieuw\tDorpsstraat 12a\t3512 BB\tUtrecht\t030-1234567\tX")});
    EXPECT_EQ(Debprs(), (QStringList{S("2|Nieuw|Dorpsstraat 12a|3512 BB|Utrecht|ZK1|Z2|030-1234567"),
                                     S("3|Oud|Oude weg 1|3700 AA|Utrecht|OUD|OUD|0")}));
}

TEST_F(KlantControleOpServer, AMissingSchemaIsNamedWithItsServer)
{
    // The database is there but MaakLum has not made c1, so the message must name the schema
    // instead of a folder.
    open();
    click(form, "StartBitBtn");
    // The message is expected to show the server place without its first 11 characters.
    EXPECT_EQ(texts(), QStringList{S("Kan schema c1 op de server ") + lum.mid(11) + S(" niet vinden!")});
    EXPECT_EQ(Afdrukken(), 0);
}

} // namespace
