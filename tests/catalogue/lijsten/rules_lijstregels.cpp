// The rules of the printed lists without a window: the selection line,
// ranges of texts compared without regard to case or accents, the bounds
// of the price lists and the customer list's texts.

#include "catalogue/lijsten/lijstregels.h"

#include <gtest/gtest.h>

namespace {

using namespace lijstregels;

TEST(Lijstregels, SelectionLineKeepsWhatWasTyped)
{
    // The bounds go in untrimmed between double spaces, so a bound of one space gives five spaces
    // in a row after "van".
    EXPECT_EQ(SelectieTekst(QStringLiteral(" "), QStringLiteral("ZZZZZZ")),
              QStringLiteral("SELECTIE  van     tot en met  ZZZZZZ"));
    EXPECT_EQ(SelectieTekst(QStringLiteral("1"), QStringLiteral("99")), QStringLiteral("SELECTIE  van  1  tot en met  99"));
}

TEST(Lijstregels, RangesFoldCaseAndAccents)
{
    // As long as the start values that the article dialog uses for descriptions.
    const QString blanco(33, u' '), zzz(33, u'Z');
    // Both bounds belong to the range, after folding: "Crème" lies in creme..creme and "Dé" in
    // d..DE. An empty text sorts before a single space and falls outside, and "ZZZZZZA" falls
    // outside because it is longer than an upper bound it otherwise equals.
    const struct {
        const char *tekst, *van, *tot;
        bool binnen;
    } gevallen[] = {
        {"appel", " ", "ZZZZZZ", true},     {"Éclair", " ", "ZZZZZZ", true},   {"zeeuwse bol", " ", "ZZZZZZ", true},
        {"ÉCLAIR", "e", "f", true},         {"bakker", "C", "Z", false},       {"", " ", "ZZZZZZ", false},
        {"Crème", "creme", "creme", true}, {"Dé", "d", "DE", true},           {"ZZZZZZA", " ", "ZZZZZZ", false},
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(InBereik(QString::fromUtf8(g.tekst), QString::fromUtf8(g.van), QString::fromUtf8(g.tot)), g.binnen)
            << g.tekst << " " << g.van << ".." << g.tot;
    EXPECT_TRUE(InBereik(QStringLiteral("appeltaart"), blanco, zzz));
    EXPECT_EQ(Gevouwen(QStringLiteral("Ça va, señor")), QStringLiteral("CA VA, SENOR"));
}

TEST(Lijstregels, ABoundThatIsNoNumberBecomesTheHighest)
{
    EXPECT_EQ(GrensOfHoogste(QStringLiteral("12")), 12);
    EXPECT_EQ(GrensOfHoogste(QStringLiteral(" 7 ")), 7);
    // The largest 32-bit signed number; an empty bound gives it too, while spaces around a number
    // are ignored.
    EXPECT_EQ(GrensOfHoogste(QStringLiteral("abc")), 2147483647);
    EXPECT_EQ(GrensOfHoogste(QStringLiteral("")), 2147483647);
}

TEST(Lijstregels, CustomerTexts)
{
    // A missing code, a space and "0" all mean no invoice. An unknown code such as "9" gives an
    // empty text instead of one of the known ones.
    const struct {
        QVariant kode;
        const char *tekst;
    } faktuur[] = {{QVariant(), "Geen factuur"},  {QStringLiteral(" "), "Geen factuur"},
                   {QStringLiteral("0"), "Geen factuur"}, {QStringLiteral("1"), "Week factuur"},
                   {QStringLiteral("2"), "Verzamelfactuur per order"},
                   {QStringLiteral("3"), "Verzamelfactuur per artikel"}, {QStringLiteral("9"), ""}};
    for (const auto &f : faktuur)
        EXPECT_EQ(FaktuurTekst(f.kode), QString::fromLatin1(f.tekst)) << f.kode.toString().toStdString();
    EXPECT_EQ(KontantTekst(QStringLiteral("J")), "Kontant");
    EXPECT_EQ(KontantTekst(QStringLiteral("N")), "Op rekening");
    // Anything but a capital "J" counts as no: a missing value here, a lower-case "j" for the
    // discount below.
    EXPECT_EQ(KontantTekst(QVariant()), "Op rekening");
    EXPECT_EQ(KortingTekst(QStringLiteral("J")), "Korting");
    EXPECT_EQ(KortingTekst(QStringLiteral("j")), "Geen korting");
    int n = 0;
    EXPECT_TRUE(RouteNummer(5, &n));
    EXPECT_EQ(n, 5);
    // A missing route and one that is no number are both reported through the return value, so
    // callers must test it before they use n.
    EXPECT_FALSE(RouteNummer(QVariant(), &n));
    EXPECT_FALSE(RouteNummer(QStringLiteral("a1"), &n));
}

} // namespace
