// The rules of composing a sorting on their own, without a window.

#include "catalogue/sorteringen/sorteringregels.h"

#include <gtest/gtest.h>

using namespace sorteringen;

namespace {

// An empty result covers both nothing typed and text that is no plain number, such as "1a" or
// "-3". A caller that needs to tell these apart has to look at the typed text as well.
TEST(SorteringNummer, StoredAsThePlainNumber)
{
    const struct {
        const char *getypt, *opgeslagen;
    } gevallen[] = {{"7", "7"}, {"007", "7"}, {" 12 ", "12"}, {"0", "0"}, {"", ""}, {"1a", ""}, {"-3", ""}, {"1,5", ""}};
    for (const auto &g : gevallen)
        EXPECT_EQ(OpgeslagenNummer(QString::fromUtf8(g.getypt)), QString::fromUtf8(g.opgeslagen)) << g.getypt;
}

// The outcome follows a fixed order: empty, invalid, in use. The first three rows say the number
// is in use and still expect Leeg or Ongeldig, so the earlier check has to win.
TEST(SorteringNummer, NewNumberChecksInOrder)
{
    const struct {
        const char *getypt;
        bool inGebruik;
        NummerFout fout;
    } gevallen[] = {{"", true, NummerFout::Leeg},      {"  ", true, NummerFout::Leeg},
                    {"12x", true, NummerFout::Ongeldig}, {"12", true, NummerFout::InGebruik},
                    {"012", false, NummerFout::Geen}};
    for (const auto &g : gevallen) {
        QString gevraagd;
        // The callback stands in for the lookup of existing numbers and keeps what it was asked.
        // For "012" it must be asked about "12", the form in which numbers are stored.
        const NummerFout f = ControleerNieuwNummer(QString::fromUtf8(g.getypt), [&](const QString &n) {
            gevraagd = n;
            return g.inGebruik;
        });
        EXPECT_EQ(f, g.fout) << g.getypt;
        if (f == NummerFout::Geen || f == NummerFout::InGebruik)
            EXPECT_EQ(gevraagd, OpgeslagenNummer(QString::fromUtf8(g.getypt)));
        else
            EXPECT_TRUE(gevraagd.isEmpty()) << "asked before the number was valid";
    }
    EXPECT_EQ(Melding(NummerFout::Leeg), QStringLiteral("U moet een artikelnummer opgegeven."));
    EXPECT_EQ(Melding(NummerFout::Ongeldig), QStringLiteral("U heeft een ongeldige artikelnummer opgegeven."));
    EXPECT_EQ(Melding(NummerFout::InGebruik),
              QStringLiteral("Dit artikelnummer is al in gebruik.\rVul een ander artikelnummer in."));
    EXPECT_EQ(Melding(NummerFout::Geen), QString());
}

// A half goes to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2, 3.5 gives 4. An empty
// ratio counts as 0.
TEST(SorteringTotaal, HalvesGoToTheEvenNumber)
{
    const struct {
        std::optional<double> verhouding;
        qint64 afgerond;
    } gevallen[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {2.4999, 2}, {2.5001, 3}, {std::nullopt, 0}, {7, 7}};
    // The -1 only labels an empty ratio in the failure text; it takes no part in the rounding.
    for (const auto &g : gevallen)
        EXPECT_EQ(AfgerondeVerhouding(g.verhouding), g.afgerond) << g.verhouding.value_or(-1);
    // Each line is rounded before adding: 2 + 4 + 0 + 0 = 6.
    EXPECT_EQ(Totaal({{1, "10", 2.5}, {2, "11", 3.5}, {3, "12", std::nullopt}, {4, "13", 0.5}}), 6);
    EXPECT_EQ(Totaal({}), 0);
    EXPECT_EQ(QString::fromUtf8(kTotaalNulMelding),
              QStringLiteral("Het totaal van de verhoudingen is 0.\rKan de sortering zo niet opslaan!"));
}

TEST(SorteringVerhouding, TheFirstLineWithoutARatioAboveZeroIsFound)
{
    const std::optional<double> leeg;
    const struct {
        const char *wat;
        std::vector<Regel> regels;
        int volgNr;   // 0: none
    } gevallen[] = {
        {"all ratios", {{1, "10", 2}, {2, "11", 0.5}}, 0},
        {"no lines", {}, 0},
        {"ratio 0", {{1, "10", 2}, {2, "11", 0}}, 2},
        {"empty ratio", {{1, "10", 2}, {2, "11", leeg}}, 2},
        {"negative ratio", {{1, "10", -1}, {2, "11", 1}}, 1},
        {"the first by VolgNr", {{4, "13", 0}, {2, "11", leeg}, {1, "10", 1}}, 2},
    };
    for (const auto &g : gevallen) {
        const std::optional<Regel> r = ZonderVerhouding(g.regels);
        EXPECT_EQ(r ? r->volgNr : 0, g.volgNr) << g.wat;
    }
    // The space before 11 is trimmed, otherwise the message would show two.
    EXPECT_EQ(GeenVerhoudingMelding(QStringLiteral(" 11")),
              QStringLiteral("Artikelnummer 11 heeft geen verhouding groter dan 0.\rVul een verhouding in of wis het "
                             "artikelnummer.\rKan de sortering zo niet opslaan!"));
}

std::vector<int> nummers(const Hernummering &h)
{
    std::vector<int> v;
    for (const Regel &r : h.regels)
        v.push_back(r.volgNr);
    return v;
}
std::vector<QString> kodes(const Hernummering &h)
{
    std::vector<QString> v;
    for (const Regel &r : h.regels)
        v.push_back(r.artikelKode);
    return v;
}

TEST(SorteringHernummeren, LinesNumberedOneToNInVolgNrOrder)
{
    // Stored out of order, with a gap where a middle line was deleted.
    const Hernummering h = Hernummer({{5, "30", 1}, {2, "20", 2}, {1, "10", 3}});
    EXPECT_EQ(nummers(h), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(kodes(h), (std::vector<QString>{"10", "20", "30"}));
    EXPECT_TRUE(h.herhaald.empty());
}

TEST(SorteringHernummeren, RepeatDroppedFirstKeptWithItsRatio)
{
    const Hernummering h = Hernummer({{1, "10", 3}, {2, "20", 1}, {3, "10", 5}, {4, "x", 1}, {5, "", 1}, {6, "30", 2}});
    EXPECT_EQ(nummers(h), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(kodes(h), (std::vector<QString>{"10", "20", "30"}));
    // The first line keeps its own 3; the 5 of the repeat is neither added nor taken over.
    EXPECT_EQ(h.regels[0].verhouding, 3);
    EXPECT_EQ(h.herhaald, (std::vector<QString>{"10"}));
    EXPECT_EQ(HerhalingMelding("10"), QStringLiteral("Artikelnummer 10 mag maar één keer voorkomen!\r"
                                                     "Dit wordt nu gecorrigeerd!\r"
                                                     "Loop de sortering door of verhoudingen kloppen!"));
}

} // namespace
