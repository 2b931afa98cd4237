// The recipe rules without a window: what a row's code does to its line, the
// total rounded half to even, and the 14-line limit of the preparation text.

#include "recipes/recepten/receptregels.h"

#include <gtest/gtest.h>

namespace {

using recepten::CodeActie;

TEST(ReceptRegels, ARowsCodeChangesOrAddsItsLineWhenKnownAndDeletesItOtherwise)
{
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
    const QString dertien = QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm");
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

} // namespace
