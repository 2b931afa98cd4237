// The dough of the production list: per order line the article's recipe or
// else its production group's, scaled and added up per production group and
// raw material; every failure says so for its line and clears the flag
// that prints the dough report.

#include "../produktiefixture.h"

#include "production/drogestof/grondstofberekening.h"

#include <utility>
#include <vector>

namespace {

using drogestof::MeldingSoort;

// Drives the dough calculation against real tables and reads back what it booked. The fixture
// stores raw materials, articles and recipes; a test then calls BerekenGrondstoffen once per order
// line with a production group, an article and a number of pieces. Results come back by two ways:
// rows in Bklgrdst, read through Rijen, and messages, which the calculation from Berekening puts
// in meldingen. Bklgrdst is opened in SetUp, so the calculation receives an open table.
class Grondstoffen : public produktiefixture::Bedrijf
{
protected:
    void SetUp() override
    {
        Bedrijf::SetUp();
        // 87 is the percentage of dry matter, and 2.5 the price of 1000 grams, so 469 grams of
        // flour cost 1.1725.
        Voeg("gsn", {"MEEL", "Tarwebloem", 87, 1000, 2.5});
        // Water has neither grams nor price (both null), which must come out as cost 0 and not as
        // a failure.
        Voeg("gsn", {"WATER", "Water", 0, QVariant(), QVariant()});
        Voeg("gsn", {"GIST", "Gist", 30, 500, 0});
        // 1: own recipe of flour and water, 2% yeast loss.
        Artikel(1, "Wit", "BR", 0, 0, 40, 2.0);
        Regels(1, {{"MEEL", 100}, {"WATER", 60}});
        // 2: no recipe of its own; its group has one.
        Artikel(2, "Bruin", "BR", 0, 0, 20, QVariant(), 1.0);
        // The key is the group handed over with the order line, not the "BR" stored with the
        // article; a line for "brood" finds it too.
        Voeg("recp", {"BROOD", 0});
        Voeg("recpign", {"BROOD", 1, "MEEL", 100});
        Voeg("recpign", {"BROOD", 2, "GIST", 10});
        bklgrdst.setTableName(QStringLiteral("Bklgrdst"));
        bklgrdst.open();
    }

    // Stores an own recipe: one header and its lines, numbered from 1 in the order given. Call it
    // once per article, because a second call would start at line number 1 again.
    void Regels(int artikel, const std::vector<std::pair<const char *, double>> &regels)
    {
        Voeg("rec", {artikel, 0});
        int volgNr = 0;
        for (const auto &[kode, verhouding] : regels)
            Voeg("recign", {artikel, ++volgNr, verhouding, kode});
    }

    struct Rij {
        QString groep, grondstof, oms;
        // deeg and drogeStof hold the figures of the last line booked on the row, while sum adds
        // up the dough of all its lines.
        qint64 deeg, drogeStof, sum;
        // aantal adds up as well: lines of 10 and 20 pieces give 30.
        double aantal, prijs;
    };

    // Reads through a table object of its own, so the position of bklgrdst, which the calculation
    // works with, is left alone. The tests count on the order of the rows: by group, then by raw
    // material, as in BANKET before BROOD and GIST before MEEL.
    std::vector<Rij> Rijen()
    {
        std::vector<Rij> uit;
        db::Table t(&zarn, QStringLiteral("Bklgrdst"));
        t.open();
        for (; !t.eof(); t.next())
            uit.push_back({t.fieldByName(QStringLiteral("ProduktieGroepKode")).asString(),
                           t.fieldByName(QStringLiteral("GrondStofKode")).asString(),
                           t.fieldByName(QStringLiteral("GrondstofOmschrijving")).asString(),
                           t.fieldByName(QStringLiteral("GrammenDeeg")).asInteger(),
                           t.fieldByName(QStringLiteral("GrammenDrogeStof")).asInteger(),
                           t.fieldByName(QStringLiteral("SUMGrammenDeeg")).asInteger(),
                           t.fieldByName(QStringLiteral("Aantal")).asFloat(),
                           t.fieldByName(QStringLiteral("Prijs")).asFloat()});
        return uit;
    }

    // The callback keeps a pointer to the fixture and appends to meldingen, so messages of several
    // calculations pile up in one test unless it clears them.
    drogestof::GrondstofBerekening Berekening()
    {
        return drogestof::GrondstofBerekening(
            zarn, bklgrdst, [this](MeldingSoort soort, const QString &tekst) { meldingen.emplace_back(soort, tekst); });
    }

    db::Table bklgrdst{&zarn};
    std::vector<std::pair<MeldingSoort, QString>> meldingen;
};

using Meldingen = std::vector<std::pair<MeldingSoort, QString>>;

// Closes the messages of kind Informatie. The leading \r puts it on a line of its own; the message
// of kind Fout has its own ending and goes without.
const QString kanNiet = QStringLiteral("\rDe Droge stof berekening kan niet worden uitgevoerd");

TEST_F(Grondstoffen, TheArticlesOwnRecipeIsScaledAndFiledUnderTheLinesProductionGroup)
{
    // An empty callback is allowed: the calculation then runs without anyone to tell.
    drogestof::GrondstofBerekening b(zarn, bklgrdst, {});
    b.BerekenGrondstoffen(QStringLiteral("BANKET"), 1, 10);
    EXPECT_TRUE(b.GrondstofBerekenen);
    const std::vector<Rij> rijen = Rijen();
    ASSERT_EQ(rijen.size(), 2u);
    EXPECT_EQ(rijen[0].groep, QStringLiteral("BANKET"));
    EXPECT_EQ(rijen[0].grondstof, QStringLiteral("MEEL"));
    EXPECT_EQ(rijen[0].oms, QStringLiteral("Tarwebloem"));
    // Dry matter 87 less 2 % is 85.26; 40 x 10 / 85.26 = 4.6915 grams per part, so 100 parts are
    // 469.15, rounded to 469.
    EXPECT_EQ(rijen[0].deeg, 469);
    EXPECT_EQ(rijen[0].drogeStof, 408);
    EXPECT_EQ(rijen[0].sum, 469);
    EXPECT_DOUBLE_EQ(rijen[0].aantal, 10);
    // The price is taken from the rounded 469 grams, not from 469.15.
    EXPECT_DOUBLE_EQ(rijen[0].prijs, 469.0 / 1000 * 2.5);
    EXPECT_EQ(rijen[1].grondstof, QStringLiteral("WATER"));
    EXPECT_EQ(rijen[1].deeg, 281);
    EXPECT_EQ(rijen[1].prijs, 0);
}

TEST_F(Grondstoffen, TwoLinesOfOneGroupAndRawMaterialShareARowThatKeepsTheSecondLinesFigures)
{
    drogestof::GrondstofBerekening b(zarn, bklgrdst, {});
    b.BerekenGrondstoffen(QStringLiteral("BROOD"), 1, 10);
    b.BerekenGrondstoffen(QStringLiteral("brood"), 1, 20); // the row is found without regard to case
    b.BerekenGrondstoffen(QStringLiteral("BANKET"), 1, 10);
    const std::vector<Rij> rijen = Rijen();
    ASSERT_EQ(rijen.size(), 4u);
    EXPECT_EQ(rijen[2].groep, QStringLiteral("BROOD"));
    EXPECT_EQ(rijen[2].grondstof, QStringLiteral("MEEL"));
    // For 20 pieces the factor is 9.3831: 938 grams of flour and 563 of water. These replace the
    // first line's 469 and 281, while sum keeps both.
    EXPECT_EQ(rijen[2].deeg, 938);
    EXPECT_EQ(rijen[2].sum, 469 + 938);
    EXPECT_DOUBLE_EQ(rijen[2].aantal, 30);
    EXPECT_EQ(rijen[3].sum, 281 + 563);
    EXPECT_EQ(rijen[0].sum, 469); // BANKET apart
}

TEST_F(Grondstoffen, WithoutARecipeOfItsOwnTheGroupsRecipeTakesTheArticlesDryMatterAndLosses)
{
    drogestof::GrondstofBerekening b = Berekening();
    b.BerekenGrondstoffen(QStringLiteral("brood"), 2, 10);
    EXPECT_TRUE(b.GrondstofBerekenen);
    EXPECT_TRUE(meldingen.empty());
    // D = 87 + 3 = 90, less 1 % = 89.1; F = 20 x 10 / 89.1.
    const double f = 200 / 89.1;
    const std::vector<Rij> rijen = Rijen();
    ASSERT_EQ(rijen.size(), 2u);
    // The row takes the group as the line spelled it, not as the recipe's key BROOD has it.
    EXPECT_EQ(rijen[0].groep, QStringLiteral("brood"));
    EXPECT_EQ(rijen[0].grondstof, QStringLiteral("GIST"));
    // The factor is about 2.2447, so 10 parts of yeast are 22 grams and 100 parts of flour 224.
    EXPECT_EQ(rijen[0].deeg, std::llround(10 * f));
    EXPECT_EQ(rijen[0].prijs, 0); // price 0 costs nothing
    EXPECT_EQ(rijen[1].grondstof, QStringLiteral("MEEL"));
    EXPECT_EQ(rijen[1].deeg, std::llround(100 * f));
}

TEST_F(Grondstoffen, EachFailureSaysSoForItsLineAndClearsTheFlag)
{
    // 3: no recipe at all; 4: a recipe but no article; 5: no dry matter;
    // 6: a recipe without dry matter; 7: own recipe with an unknown raw
    // material; 8: group recipe with an unknown one; 9: article missing
    // with only a group recipe.
    Regels(4, {{"MEEL", 100}});
    Artikel(3, "Zonder", "XX", 0, 0, 40);
    Artikel(5, "Leeg", "BR", 0, 0, 0);
    Regels(5, {{"MEEL", 100}});
    Artikel(6, "Nat", "BR", 0, 0, 40);
    Regels(6, {{"WATER", 100}});
    Artikel(7, "Vreemd", "BR", 0, 0, 40);
    Regels(7, {{"MEEL", 100}, {"ZOUT", 2}});
    Artikel(8, "Groep", "KR", 0, 0, 40);
    Voeg("recp", {"KRENT", 0});
    Voeg("recpign", {"KRENT", 1, "MEEL", 100});
    Voeg("recpign", {"KRENT", 2, "KRENT", 20});
    // Each case lists the exact messages in order and the rows left in Bklgrdst. An unknown raw
    // material does not undo the flour booked before it, hence 1 row there. The group recipe names
    // the unknown code twice for one line, the own recipe once.
    const struct {
        const char *geval;
        const char *groep;
        int artikel;
        Meldingen verwacht;
        size_t rijen;
    } gevallen[] = {
        {"no recipe", "BANKET", 3,
         {{MeldingSoort::Informatie, QStringLiteral("Van artikelkode 3 bestaat geen recept!") + kanNiet}}, 0},
        {"no article", "BROOD", 4,
         {{MeldingSoort::Informatie, QStringLiteral("Artikelkode 4 bestaat niet!") + kanNiet}}, 0},
        {"no dry matter", "BROOD", 5,
         {{MeldingSoort::Fout, QStringLiteral("De hoeveelheid droge stof voor dit artikel is nul.\r\rKan de "
                                              "drogestofberekening niet uitvoeren")}},
         0},
        {"recipe without dry matter", "BROOD", 6,
         {{MeldingSoort::Informatie, QStringLiteral("De droge stof van het recept van artikelkode 6 is nul!") + kanNiet}},
         0},
        {"own recipe, unknown raw material", "BROOD", 7,
         {{MeldingSoort::Informatie, QStringLiteral("Kan Grondstofkode ZOUT niet vinden!") + kanNiet}}, 1},
        {"group recipe, unknown raw material", "krent", 8,
         {{MeldingSoort::Informatie, QStringLiteral("Kan Grondstofkode KRENT niet vinden!") + kanNiet},
          {MeldingSoort::Informatie, QStringLiteral("Kan Grondstofkode KRENT niet vinden!") + kanNiet}},
         1},
        {"group recipe, no article", "BROOD", 9,
         {{MeldingSoort::Informatie, QStringLiteral("Artikelkode 9 bestaat niet!") + kanNiet}}, 0},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.geval);
        meldingen.clear();
        db::emptyTable(zarn, QStringLiteral("Bklgrdst"));
        // The rows went by another way than this open table, so it has to be read again before the
        // next calculation uses it.
        bklgrdst.refresh();
        // A new calculation for each case, because a flag once cleared stays cleared.
        drogestof::GrondstofBerekening b = Berekening();
        b.BerekenGrondstoffen(QString::fromLatin1(g.groep), g.artikel, 10);
        EXPECT_FALSE(b.GrondstofBerekenen);
        EXPECT_EQ(meldingen, g.verwacht);
        EXPECT_EQ(Rijen().size(), g.rijen);
    }
}

TEST_F(Grondstoffen, AFailingLineLeavesTheOthersBookedAndTheFlagCleared)
{
    Artikel(3, "Zonder", "XX", 0, 0, 40);
    drogestof::GrondstofBerekening b = Berekening();
    b.BerekenGrondstoffen(QStringLiteral("BROOD"), 1, 10);
    b.BerekenGrondstoffen(QStringLiteral("BANKET"), 3, 10);
    b.BerekenGrondstoffen(QStringLiteral("BANKET"), 3, 5);
    b.BerekenGrondstoffen(QStringLiteral("BROOD"), 1, 10);
    // The last line succeeds, yet the flag does not come back: one failure anywhere holds for the
    // whole run.
    EXPECT_FALSE(b.GrondstofBerekenen);
    EXPECT_EQ(meldingen.size(), 2u); // once per line
    const std::vector<Rij> rijen = Rijen();
    ASSERT_EQ(rijen.size(), 2u);
    // Both good lines of 10 pieces are in: 469 + 469, the second booked after the failures.
    EXPECT_EQ(rijen[0].sum, 938);
}

} // namespace
