// "Omzetstatistiek" > "Opschonen" of the main window: a year asked, a text
// that is no year refused, the question, then every row of that year and
// before removed.

#include "faktuurfixture.h"
#include "statistiekfixture.h"

#include "core/hoofdvenster/vensteropdrachten.h"
#include "invoicing/vensterregistratie.h"

namespace {

using namespace statistiekfixture;

QString S(const char *t) { return QString::fromUtf8(t); }

class OmzetOpschonen : public FaktuurFixture {
protected:
    void SetUp() override
    {
        // The database that receives the rows below comes from the base fixture, so its set-up has
        // to run first.
        FaktuurFixture::SetUp();
        invoicing::registerWindows();
        // One row in each year from 2002 to 2006 leaves years on both sides of 2004, the year used
        // for the removal.
        for (int j = 2002; j <= 2006; ++j)
            Omzet(zarn(), 1, S("BR"), QDate(j, 6, 1), 1, 1);
    }
    void TearDown() override
    {
        // The action is registered outside the fixture object and would outlast the test, so it is
        // taken out by name before the base fixture is torn down.
        hfd::unregisterAction(S("OpschonenOmzetClick"));
        FaktuurFixture::TearDown();
    }
    db::Database &zarn() { return *HoofdDataModule->ZarnDatabase; }
    // Runs the command the way the main window would: look it up, check that it is available, then
    // call its action. The assertions end only this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE. Answers must be queued before the call.
    void opschonen()
    {
        const hfd::CommandInfo *c = hfd::command(S("OpschonenOmzetClick"));
        ASSERT_TRUE(c);
        ASSERT_TRUE(hfd::available(*c));
        hfd::action(S("OpschonenOmzetClick"))();
    }
    // Gives one entry per row rather than per distinct year, so that a lost or doubled row is
    // noticed as well.
    QStringList jaren()
    {
        db::Query q(&zarn(), S("SELECT Datum FROM omzstat ORDER BY Datum"));
        q.open();
        QStringList r;
        for (; !q.eof(); q.next())
            r << QString::number(q.fieldByName(S("Datum")).asDate().year());
        return r;
    }
    static QString vraag(const char *jaar)
    {
        return S("Wilt u de omzetstatistieken echt opschonen? (hiermee worden alle gegevens van de omzetstatistieken "
                 "tot en met het jaar %1 verwijderd.)")
            .arg(S(jaar));
    }
    const QStringList alle = {S("2002"), S("2003"), S("2004"), S("2005"), S("2006")};
};

TEST_F(OmzetOpschonen, CancellingTheYearChangesNothing)
{
    // The second argument false means that the input box is cancelled.
    testenv::script().answerInput(QString(), false);
    ASSERT_NO_FATAL_FAILURE(opschonen());
    ASSERT_EQ(testenv::script().shown().size(), 1);
    const dlg::Shown &invoer = testenv::script().shown().first();
    EXPECT_EQ(invoer.kind, dlg::Kind::Input);
    EXPECT_EQ(invoer.caption, S("Opschonen omzetstatistieken"));
    EXPECT_EQ(invoer.text, S("Opschonen t/m jaar"));
    // The input box is recorded in shown() but not in texts(), so an empty list here means that no
    // message or question followed.
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    EXPECT_EQ(jaren(), alle);
}

TEST_F(OmzetOpschonen, ATextThatIsNoYearIsRefusedAndChangesNothing)
{
    // Two of these begin with digits: "20o4" has a letter in it and "2004,5" a fraction. A
    // conversion that stopped at the first odd character would accept them and remove rows.
    for (const char *tekst : {"", "abc", "20o4", "2004,5"}) {
        testenv::script().clear();
        testenv::script().answerInput(S(tekst));
        ASSERT_NO_FATAL_FAILURE(opschonen());
        EXPECT_EQ(testenv::script().texts(), QStringList{S("Ongeldig jaar opgegeven. Omzetstatistieken zijn niet veranderd.")})
            << tekst;
        EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
        EXPECT_EQ(jaren(), alle);
    }
}

TEST_F(OmzetOpschonen, TheQuestionAnsweredNoChangesNothingAndYesRemovesTheYearAndBefore)
{
    testenv::script().answerInput(S("2004"));
    testenv::script().answer(dlg::IDNO);
    ASSERT_NO_FATAL_FAILURE(opschonen());
    EXPECT_EQ(testenv::script().texts(), QStringList{vraag("2004")});
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Information);
    EXPECT_EQ(jaren(), alle);

    // The first round must leave nothing behind, neither texts nor answers, or the second could
    // not be judged by itself.
    testenv::script().clear();
    testenv::script().answerInput(S("2004"));
    testenv::script().answer(dlg::IDYES);
    ASSERT_NO_FATAL_FAILURE(opschonen());
    // After Yes there is no closing message, so the question remains the only text. The year typed
    // is itself removed: with 2004, the rows of 2005 and 2006 are left.
    EXPECT_EQ(testenv::script().texts(), QStringList{vraag("2004")});
    EXPECT_EQ(jaren(), QStringList({S("2005"), S("2006")}));
}

} // namespace
