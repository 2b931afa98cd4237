// The rules of the single-record price windows: the display of stored
// values, the two preview rules, the search filter with a quote typed, and
// a text that is no number.

#include "catalogue/kortingperklant/kortingperklantregels.h"
#include "platform/db/errors.h"

#include <gtest/gtest.h>

namespace kpk = kortingperklant;

TEST(KortingPerKlantRegels, StoredValuesShowWithTheirDecimalsAndEmptyStaysEmpty)
{
    // The second argument is the number of decimals. A stored 0 shows as "0,000" while a null
    // shows as an empty text, so the two stay distinguishable on screen.
    EXPECT_EQ(kpk::WaardeTekst(12.5, 3), QStringLiteral("12,500"));
    EXPECT_EQ(kpk::WaardeTekst(7.5, 2), QStringLiteral("7,50"));
    EXPECT_EQ(kpk::WaardeTekst(0.0, 3), QStringLiteral("0,000"));
    EXPECT_EQ(kpk::WaardeTekst(QVariant(), 3), QString());
    EXPECT_EQ(kpk::HerschrijfGetal(QStringLiteral("7,5"), 2), QStringLiteral("7,50"));
    EXPECT_EQ(kpk::HerschrijfGetal(QStringLiteral("  "), 2), QString());
    // A text that is no number comes back as it was, so reformatting loses nothing the user typed.
    EXPECT_EQ(kpk::HerschrijfGetal(QStringLiteral("abc"), 3), QStringLiteral("abc"));
    // The preview rounds to two decimals and then shows three: 1234.5678 becomes 1234.57 and reads
    // "1234,570".
    EXPECT_EQ(kpk::VoorbeeldTekst(1234.5678), QStringLiteral("1234,570"));
    EXPECT_EQ(kpk::VoorbeeldTekst(-1.75), QStringLiteral("-1,750"));
}

// Price and discount are the texts of the fields, `verkoop` is the sales price. 12,50 less 10%
// gives 11.25. "abc" counts as 0: the shown preview is then 0, while the typing preview falls back
// on 20 and gives 18. With both fields empty there is no typing preview at all.
TEST(KortingPerKlantRegels, ThePreviewOfAShownAgreementAndWhileTyping)
{
    const struct {
        const char *prijs, *korting;
        double verkoop, getoond;
        std::optional<double> typend;
    } gevallen[] = {
        {"12,50", "10", 13.0, 11.25, 11.25},
        {"", "10", 20.0, 18.0, 18.0},
        {"12,5", "", 13.0, 12.5, 12.5},
        // A stored price 0 with a discount shows 0; typed, the sales price counts.
        {"0,000", "10,000", 20.0, 0.0, 18.0},
        {"12,5", "0", 13.0, 12.5, 12.5},
        {"", "", 13.0, 13.0, std::nullopt},
        {"abc", "10", 20.0, 0.0, 18.0},
    };
    for (const auto &g : gevallen) {
        const QString p = QString::fromUtf8(g.prijs), k = QString::fromUtf8(g.korting);
        EXPECT_DOUBLE_EQ(kpk::GetoondePrijs(p, k, g.verkoop), g.getoond) << g.prijs << " " << g.korting;
        const std::optional<double> t = kpk::TypendePrijs(p, k, g.verkoop);
        // Must stop the test on a mismatch, since the value of an empty optional may not be read
        // below.
        ASSERT_EQ(t.has_value(), g.typend.has_value()) << g.prijs << " " << g.korting;
        if (t) {
            EXPECT_DOUBLE_EQ(*t, *g.typend) << g.prijs << " " << g.korting;
        }
    }
}

TEST(KortingPerKlantRegels, TheSearchFilterTakesTheTextsLiterally)
{
    EXPECT_EQ(kpk::ZoekFilter({}, {}), QString());
    EXPECT_EQ(kpk::ZoekFilter(QStringLiteral("BAK"), {}), QStringLiteral("DebiteurNaam = 'BAK*'"));
    EXPECT_EQ(kpk::ZoekFilter({}, QStringLiteral("UTR")), QStringLiteral("DebiteurWoonplaats = 'UTR*'"));
    // A quote inside the text is doubled, so D'A becomes D''A and stays part of the value. The "*"
    // goes inside the closing quote, and two filled fields are joined by AND.
    EXPECT_EQ(kpk::ZoekFilter(QStringLiteral("D'A"), QStringLiteral("'S-G")),
              QStringLiteral("DebiteurNaam = 'D''A*' AND DebiteurWoonplaats = '''S-G*'"));
}

TEST(KortingPerKlantRegels, ATypedValueIsEmptyANumberOrAConversionError)
{
    EXPECT_TRUE(kpk::LeesWaarde(QStringLiteral(" ")).isNull());
    EXPECT_DOUBLE_EQ(kpk::LeesWaarde(QStringLiteral("12,5")).toDouble(), 12.5);
    // Caught by hand instead of with EXPECT_THROW, because the kind and the message of the error
    // are checked too.
    try {
        kpk::LeesWaarde(QStringLiteral("12a"));
        ADD_FAILURE() << "no error";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::InvalidValue);
        EXPECT_EQ(e.message(), QStringLiteral("'12a' is not a valid float value"));
    }
}
