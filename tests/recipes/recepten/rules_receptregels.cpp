// The recipe rules without a window: what a row's code does to its line and
// how the line is written (a code, a ratio, into the cache of the current
// recipe's lines only), the total rounded half to even, and the 14-line
// limit of the preparation text.

#include "recipes/recepten/receptregels.h"

#include "platform/db/aliases.h"
#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/db/session.h"
#include "platform/db/table.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using recepten::CodeActie;

// Checks the recipe rules at two levels. The plain functions (BijCodeWijziging, Totaal,
// BegrensBereidingswijze) are run over tables of input and expected result. The writing functions
// work on a small database in a temporary folder, where the line table is a detail of the header
// table and keeps its changes in a cache. There the tests compare what the line table shows with
// what a second table object reads as stored, and the two may only come together once SlaOp has
// run.
TEST(ReceptRegels, ARowsCodeChangesOrAddsItsLineWhenKnownAndDeletesItOtherwise)
{
    // The four combinations of a known code and an existing line. An unknown code where no line
    // exists asks for no action, so an empty row can be typed in without touching the table.
    const struct {
        bool bekend, regel;
        CodeActie actie;
    } gevallen[] = {
        {true, true, CodeActie::Wijzig},
        {true, false, CodeActie::VoegToe},
        {false, true, CodeActie::Verwijder},
        {false, false, CodeActie::Geen},
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(recepten::BijCodeWijziging(g.bekend, g.regel), g.actie) << g.bekend << g.regel;
}

TEST(ReceptRegels, TheTotalAddsTheRatiosEachRoundedHalfToEven)
{
    // Each ratio is rounded before adding, a half going to the even neighbour: 0.5, 1.5, 2.5 and
    // 3.5 become 0, 2, 2 and 4, together 8, where rounding halves up would give 10. A missing
    // ratio counts as nothing: 12 + 14 = 26.
    const struct {
        std::vector<std::optional<double>> verhoudingen;
        qint64 totaal;
    } gevallen[] = {
        {{12.5, 13.5, 1.0}, 27},
        {{12.5, std::nullopt, 13.5}, 26},
        {{0.5, 1.5, 2.5, 3.5}, 8},
        {{0.49, 0.51}, 1},
        {{-2.5, 2.5}, 0},
        {{}, 0},
        {{std::nullopt}, 0},
        {{100.0, 250.0}, 350},
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(recepten::Totaal(g.verhoudingen), g.totaal);
}

TEST(ReceptRegels, ThePreparationTextLosesItsFourteenthLineOnly)
{
    // Thirteen lines, so twelve line breaks.
    const QString dertien = QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm");
    // No value in blijft means that the text may stay as it is. A line break after the thirteenth
    // line already counts as a fourteenth, empty line and is cut off. A text of fifteen lines is
    // left whole: the rule takes away one line just added and does not shorten longer texts.
    const struct {
        QString tekst;
        std::optional<QString> blijft;
    } gevallen[] = {
        {QString(), std::nullopt},
        {QStringLiteral("deeg kneden"), std::nullopt},
        {dertien, std::nullopt},
        {dertien + QStringLiteral("\n"), dertien},
        {dertien + QStringLiteral("\nn"), dertien},
        {dertien + QStringLiteral("\nn\no"), std::nullopt},
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(recepten::BegrensBereidingswijze(g.tekst), g.blijft) << g.tekst.toStdString();
}

// Two recipes (articles 1 and 2) with their lines; the line table a detail
// of the header in cached updates, standing on recipe 1, as in the window.
class ReceptLijnen : public ::testing::Test {
protected:
    // The tables are created and filled before they are opened, and the header is placed on recipe
    // 1 last, which brings the detail table to that recipe's two lines.
    void SetUp() override
    {
        ASSERT_TRUE(map.isValid());
        database.setPath(map.path());
        database.open();
        using namespace db::fields;
        database.createTable(table(QStringLiteral("rec"),
                                   {integer(QStringLiteral("ArtikelKode")), real(QStringLiteral("Totaal")),
                                    memo(QStringLiteral("BereidingsWijze"))},
                                   QStringLiteral("ArtikelKode")));
        database.createTable(table(QStringLiteral("recign"),
                                   {integer(QStringLiteral("ArtikelKode")), smallInt(QStringLiteral("VolgNr")),
                                    real(QStringLiteral("Verhouding")), text(QStringLiteral("GrondstofKode"), 5)},
                                   QStringLiteral("ArtikelKode;VolgNr")));
        database.execSql(QStringLiteral("INSERT INTO rec VALUES (1, 60, NULL), (2, 3, NULL)"));
        database.execSql(QStringLiteral("INSERT INTO recign VALUES (1, 1, 50, 'MEEL'), (1, 2, 10, 'GIST'), (2, 1, 3, 'SUI')"));
        kop.setIndexFieldNames(QStringLiteral("ArtikelKode"));
        regels.setIndexFieldNames(QStringLiteral("ArtikelKode;VolgNr"));
        // From here on, posting a line changes the cache only; the stored rows stay as they are
        // until the updates are applied.
        regels.setCachedUpdates(true);
        // Ties the lines to the header's current record through ArtikelKode, which is also the
        // first field of the index set above. Lines of recipe 2 therefore do not show while the
        // header stands on 1.
        regels.setMasterSource(&bron);
        regels.setMasterFields(QStringLiteral("ArtikelKode"));
        kop.open();
        regels.open();
        ASSERT_TRUE(kop.locate(QStringLiteral("ArtikelKode"), 1));
    }

    // The lines as "recipe:VolgNr:code=ratio" ("-": no ratio): those the
    // table holds with its cache, or those stored.
    static QStringList lijnen(db::Table &t)
    {
        // Walks the table from first to last, so the cursor of the table passed in is left at the
        // end.
        QStringList uit;
        for (t.first(); !t.eof(); t.next()) {
            const db::Field &v = t.fieldByName(QStringLiteral("Verhouding"));
            uit << QStringLiteral("%1:%2:%3=%4")
                       .arg(t.fieldByName(QStringLiteral("ArtikelKode")).asInteger())
                       .arg(t.fieldByName(QStringLiteral("VolgNr")).asInteger())
                       .arg(t.fieldByName(QStringLiteral("GrondstofKode")).asString(),
                            v.isNull() ? QStringLiteral("-") : QString::number(v.asFloat()));
        }
        return uit;
    }
    QStringList opgeslagen()
    {
        // A table object of its own, with neither cache nor master: it shows the rows of both
        // recipes as the database has them, whatever regels still holds back.
        db::Table t(&database, QStringLiteral("recign"));
        t.setIndexFieldNames(QStringLiteral("ArtikelKode;VolgNr"));
        t.open();
        return lijnen(t);
    }

    // The order of these members matters. Each is built from ones above it and destroyed before
    // them, so the tables go before the database and the session, and the temporary folder goes
    // last.
    QTemporaryDir map;
    db::Session session{std::make_unique<db::MemoryAliasConfig>()};
    db::Database database{&session, QStringLiteral("ZarnDatabase")};
    db::Table kop{&database, QStringLiteral("rec")};
    db::DataSource bron{&kop};
    db::Table regels{&database, QStringLiteral("recign")};
};

const QStringList Opgeslagen{"1:1:MEEL=50", "1:2:GIST=10", "2:1:SUI=3"};

TEST_F(ReceptLijnen, ACodeChangesAddsOrDeletesTheRowsLineInTheCacheOfItsRecipe)
{
    // Changing a code keeps the ratio (MEEL=50 becomes ZOUT=50), while an added line starts
    // without one. An empty code and an unknown one both delete. Recipe 2 never shows in the
    // result, as the table is limited to recipe 1.
    const struct {
        int volgNr;
        const char *code;
        bool bekend;
        CodeActie actie;
        QStringList lijnen;
    } gevallen[] = {
        {1, "ZOUT", true, CodeActie::Wijzig, {"1:1:ZOUT=50", "1:2:GIST=10"}},
        {3, "ZOUT", true, CodeActie::VoegToe, {"1:1:MEEL=50", "1:2:GIST=10", "1:3:ZOUT=-"}},
        {2, "ZO", false, CodeActie::Verwijder, {"1:1:MEEL=50"}},
        {2, "", false, CodeActie::Verwijder, {"1:1:MEEL=50"}},
        {5, "ZO", false, CodeActie::Geen, {"1:1:MEEL=50", "1:2:GIST=10"}},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(testing::Message() << g.volgNr << " " << g.code);
        EXPECT_EQ(recepten::SchrijfCode(regels, g.volgNr, QString::fromLatin1(g.code), g.bekend), g.actie);
        EXPECT_EQ(lijnen(regels), g.lijnen);
        EXPECT_EQ(opgeslagen(), Opgeslagen) << "stored when the recipe is saved";
        // Throws away the cached change and reads the rows again, so the next case starts from the
        // stored lines.
        regels.cancelUpdates();
        regels.refresh();
    }
}

TEST_F(ReceptLijnen, ARatioIsStoredOrClearedInTheRowsLineAndARowWithoutLineStoresNothing)
{
    // geschreven tells whether the row had a line to write to. Clearing a ratio counts as written;
    // row 3 has no line, so its 7.0 is dropped and no line is made for it.
    const struct {
        int volgNr;
        std::optional<double> verhouding;
        bool geschreven;
        QStringList lijnen;
    } gevallen[] = {
        {1, 12.5, true, {"1:1:MEEL=12.5", "1:2:GIST=10"}},
        {2, std::nullopt, true, {"1:1:MEEL=50", "1:2:GIST=-"}},
        {1, std::nullopt, true, {"1:1:MEEL=-", "1:2:GIST=10"}},
        {3, 7.0, false, {"1:1:MEEL=50", "1:2:GIST=10"}},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.volgNr);
        EXPECT_EQ(recepten::SchrijfVerhouding(regels, g.volgNr, g.verhouding), g.geschreven);
        EXPECT_EQ(lijnen(regels), g.lijnen);
        EXPECT_EQ(opgeslagen(), Opgeslagen);
        regels.cancelUpdates();
        regels.refresh();
    }
}

TEST_F(ReceptLijnen, SavedTheWrittenLinesAreStoredUnderTheirRecipe)
{
    recepten::SchrijfCode(regels, 3, QStringLiteral("ZOUT"), true);
    recepten::SchrijfVerhouding(regels, 3, 2.0);
    recepten::SchrijfCode(regels, 1, QString(), false);
    recepten::SlaOp(database, kop, regels, {QStringLiteral("ArtikelKode"), 1, 12, QString()});
    EXPECT_EQ(opgeslagen(), QStringList({"1:2:GIST=10", "1:3:ZOUT=2", "2:1:SUI=3"}));
}

} // namespace
