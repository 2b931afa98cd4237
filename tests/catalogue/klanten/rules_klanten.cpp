// The customer rules without a window: the invoice kind, the route place,
// the commission, the proposed search keys, the choice letters and the
// search filter's quoting.

#include "catalogue/klanten/klantregels.h"

#include <gtest/gtest.h>

namespace {

// Calls the functions of klanten directly with literal texts and compares what they return, so a
// failure here points at a rule and not at the window. The readers of typed text can answer
// "refused", which is kept apart from a valid answer that is itself empty. Where cases sit in a
// table, the input is printed on failure to show which row broke. The tests share no state and can
// run in any order.
TEST(KlantRegels, TheInvoiceKindIsTheFirstCharacterFromZeroToThree)
{
    // Only the first character counts and nothing is trimmed: "2 - Verzamelen per order" gives 2,
    // while " 1" gives nothing because it starts with a space.
    const struct {
        const char *tekst;
        std::optional<int> item;
    } gevallen[] = {{"0", 0}, {"3", 3}, {"2 - Verzamelen per order", 2}, {"4", std::nullopt}, {"", std::nullopt},
                    {"x", std::nullopt}, {" 1", std::nullopt}};
    for (const auto &g : gevallen)
        EXPECT_EQ(klanten::FaktuurKodeItem(QString::fromLatin1(g.tekst)), g.item) << g.tekst;
    EXPECT_EQ(klanten::FaktuurKodeItems().size(), 4);
}

TEST(KlantRegels, APlaceInTheRouteIsEmptyOrAWholeNumberFromOneTo32767)
{
    // There are two kinds of empty: "" is accepted and yields a QVariant without a value, whereas
    // "0" is refused and yields no QVariant at all.
    const struct {
        const char *tekst;
        bool goed;
        QVariant waarde;
    } gevallen[] = {{"5", true, 5},       {"05", true, 5},     {"", true, QVariant()}, {"32767", true, 32767},
                    {"0", false, {}},     {"-3", false, {}},   {"05.5", false, {}},    {"40000", false, {}},
                    {"5,0", false, {}},   {"1e3", false, {}}};
    for (const auto &g : gevallen) {
        const std::optional<QVariant> v = klanten::LeesVolgNummer(QString::fromLatin1(g.tekst));
        EXPECT_EQ(v.has_value(), g.goed) << g.tekst;
        // A wrong has_value() is already reported above; this guard keeps an empty optional from
        // being dereferenced.
        if (v && g.goed) {
            EXPECT_EQ(*v, g.waarde) << g.tekst;
        }
    }
}

TEST(KlantRegels, TheCommissionIsReadWithTheDecimalCommaAndEmptyIsNoNumber)
{
    EXPECT_EQ(klanten::LeesCommissie(QStringLiteral("12,5")), 12.5);
    EXPECT_EQ(klanten::LeesCommissie(QStringLiteral("-1,25")), -1.25);
    EXPECT_EQ(klanten::LeesCommissie(QStringLiteral("0")), 0.0);
    EXPECT_FALSE(klanten::LeesCommissie(QString()));
    EXPECT_FALSE(klanten::LeesCommissie(QStringLiteral("abc")));
    EXPECT_EQ(klanten::CommissieTekst(12.5), QStringLiteral("12,50"));
}

TEST(KlantRegels, ASearchKeyIsTheTextInCapitalsCutToSix)
{
    EXPECT_EQ(klanten::ZoekSleutel(QStringLiteral("Bakkerij Jansen")), QStringLiteral("BAKKER"));
    EXPECT_EQ(klanten::ZoekSleutel(QStringLiteral("öz")), QStringLiteral("öZ")) << "only ASCII letters change";
    EXPECT_EQ(klanten::ZoekSleutel(QString()), QString());
}

TEST(KlantRegels, TheChoicesTakeTheirLettersAndStepOn)
{
    EXPECT_EQ(klanten::JNKeuze().letters, (QStringList{QStringLiteral("J"), QStringLiteral("N")}));
    EXPECT_TRUE(klanten::JNKeuze().leegToegestaan);
    EXPECT_TRUE(klanten::JNBKeuze().letters.contains(QStringLiteral("B")));
    EXPECT_FALSE(klanten::JNBKeuze().stappen.contains(QStringLiteral("B"))) << "B stays";
    const klanten::Keuze jnc = klanten::JNCKeuze();
    EXPECT_FALSE(jnc.leegToegestaan);
    EXPECT_EQ(jnc.stappen.value(QStringLiteral("N")), QStringLiteral("J"));
    EXPECT_EQ(jnc.stappen.value(QStringLiteral("J")), QStringLiteral("C"));
    EXPECT_EQ(jnc.stappen.value(QStringLiteral("C")), QStringLiteral("N"));
    // N, J and C form a ring that the empty text is not part of, so an empty box has no next
    // letter.
    EXPECT_FALSE(jnc.stappen.contains(QString()));
}

TEST(KlantRegels, TheSaveChecksHaveTheirMessages)
{
    EXPECT_EQ(klanten::Melding(klanten::Fout::AfleverEnBestelbon),
              QStringLiteral("Bestelbon en afleverbon mogen niet allebei geselecteerd zijn."));
    EXPECT_EQ(klanten::Melding(klanten::Fout::GeenFaktuurKode),
              QStringLiteral("U heeft geen faktuurkode ingevuld !\rKan de gegevens zo niet opslaan !"));
    klanten::Opgeslagen o;
    o.gevraagdNummer = 3;
    o.nummer = 4;
    EXPECT_EQ(klanten::HernummerdMelding(o), QStringLiteral("Klantnummer 3 was al in gebruik; de klant krijgt nummer 4."));
}

} // namespace
