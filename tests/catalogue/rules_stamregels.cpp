// The master-data rules without a window: the checks before saving, in
// their order, and the search filter with the typed text taken literally.

#include "catalogue/stamregels.h"
#include "platform/db/fields.h"
#include "platform/db/db.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using stamregels::Fout;

// Feeds tables of input to the rule functions and compares the returned Fout value, the message
// text or the filter text. The check functions only name the first error they find, and Melding
// turns that value into the text for the user. Only the subgroup check needs data, so that test
// builds a small database of its own in a temporary directory.
TEST(Stamregels, RouteChecksInOrder)
{
    // A code of one space counts as missing and is reported before the empty description. "0" is
    // accepted: the check looks for a blank text, not for a zero number.
    const struct {
        const char *kode, *omschrijving;
        Fout fout;
    } gevallen[] = {{"", "NOORD", Fout::GeenKode}, {" ", "", Fout::GeenKode}, {"7", "", Fout::GeenOmschrijving},
                    {"7", "   ", Fout::GeenOmschrijving}, {"7", "NOORD", Fout::Geen}, {"0", "N", Fout::Geen}};
    for (const auto &g : gevallen)
        EXPECT_EQ(stamregels::ControleerRoute(QString::fromLatin1(g.kode), QString::fromLatin1(g.omschrijving)), g.fout)
            << g.kode << "/" << g.omschrijving;
}

TEST(Stamregels, TitleNeedsACodeAndOneOfItsTexts)
{
    // Either text is enough on its own; the error comes only when both are empty or blank.
    const struct {
        const char *kode, *titel, *aanhef;
        Fout fout;
    } gevallen[] = {{"", "De heer", "", Fout::GeenKode},   {"DHR", "", "", Fout::GeenTekst},
                    {"DHR", " ", " ", Fout::GeenTekst},    {"DHR", "De heer", "", Fout::Geen},
                    {"DHR", "", "Geachte heer", Fout::Geen}};
    for (const auto &g : gevallen)
        EXPECT_EQ(stamregels::ControleerTitulatuur(QString::fromLatin1(g.kode), QString::fromLatin1(g.titel),
                                                   QString::fromLatin1(g.aanhef)),
                  g.fout)
            << g.kode << "/" << g.titel << "/" << g.aanhef;
}

TEST(Stamregels, SubGroupNeedsAMainGroupWithExactlyThatCode)
{
    // Declared first and therefore destroyed last: the table, database and session that use the
    // directory are gone before it is removed.
    QTemporaryDir map;
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Regels"));
    d.setPath(map.path());
    d.open();
    const db::TableDef def = db::fields::table(QStringLiteral("prdgpn"), {db::fields::text(QStringLiteral("Kode"), 6),
        db::fields::text(QStringLiteral("Omschrijving"), 30)}, QStringLiteral("Kode"));
    d.createTable(def);
    db::Table hoofdgroepen(&d, QStringLiteral("prdgpn"));
    hoofdgroepen.open();
    hoofdgroepen.append();
    // BR is the only main group, so every other code counts as unknown.
    hoofdgroepen.fieldByName(QStringLiteral("Kode")).setAsString(QStringLiteral("BR"));
    hoofdgroepen.post();
    // "br" is refused although BR exists: upper and lower case must match. An empty code is
    // reported even when the main group is right.
    const struct {
        const char *kode, *hoofdgroep;
        Fout fout;
    } gevallen[] = {{"", "BR", Fout::GeenKode},           {"WIT", "", Fout::GeenHoofdgroep},
                    {"WIT", "  ", Fout::GeenHoofdgroep},  {"WIT", "XX", Fout::OnbekendeHoofdgroep},
                    {"WIT", "br", Fout::OnbekendeHoofdgroep}, {"WIT", "BR", Fout::Geen}};
    for (const auto &g : gevallen)
        EXPECT_EQ(stamregels::ControleerSubgroep(QString::fromLatin1(g.kode), QString::fromLatin1(g.hoofdgroep),
                                                 hoofdgroepen),
                  g.fout)
            << g.kode << "/" << g.hoofdgroep;
}

TEST(Stamregels, MessagesOfTheChecks)
{
    EXPECT_EQ(stamregels::Melding(Fout::GeenKode), QStringLiteral("U moet een kode invullen!"));
    // A missing main group has its own Fout value but shares its text with a missing code.
    EXPECT_EQ(stamregels::Melding(Fout::GeenHoofdgroep), QStringLiteral("U moet een kode invullen!"));
    EXPECT_EQ(stamregels::Melding(Fout::OnbekendeHoofdgroep), QStringLiteral("De door u opgegeven omzetgroep bestaat niet!"));
    EXPECT_EQ(stamregels::Melding(Fout::GeenOmschrijving), QStringLiteral("U moet een omschrijving invullen!"));
    EXPECT_TRUE(stamregels::Melding(Fout::Geen).isEmpty());
}

TEST(Stamregels, TheSearchFilterTakesTheTextLiterally)
{
    // The last star is added by the function: "A*" becomes 'A**', where the first star is the
    // typed one. A quote is doubled so that it does not end the quoted text. An empty text gives
    // an empty filter, not one with a lone star.
    const struct {
        const char *tekst, *filter;
    } gevallen[] = {{"", ""},
                    {"NO", "Omschrijving = 'NO*'"},
                    {"O'B", "Omschrijving = 'O''B*'"},
                    {"A*", "Omschrijving = 'A**'"},
                    {"50%", "Omschrijving = '50%*'"}};
    for (const auto &g : gevallen)
        EXPECT_EQ(stamregels::OmschrijvingBegintMet(QString::fromLatin1(g.tekst)), QString::fromLatin1(g.filter))
            << g.tekst;
}

} // namespace
