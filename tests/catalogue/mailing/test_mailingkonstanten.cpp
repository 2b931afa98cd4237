// The mailing constants window driven as a user would: shown on the current
// company, the two folders changed and saved, cancelled, another company
// reached by the navigator, closing refused during a change, and a company
// that another user holds.

#include "catalogusfixture.h"
#include "onderhoudkit.h"
#include "windowsize.h"

#include "catalogue/mailing/mailingkonstanten.h"
#include "platform/controls/dbcontrols.h"

namespace {

using onderhoudkit::browsing;
using onderhoudkit::inMode;

// Adds a second company with known folders and makes it the current one, so tests can tell the
// current company from the first in the table. Changes are made through the window and then
// checked with veld(), which gives the stored value.
class Mailingkonstanten : public CatalogusVensterFixture<TOnderhoudMailingkonstantenForm> {
protected:
    void SetUp() override
    {
        VensterFixture::SetUp();
        addCompany(2, QStringLiteral("Bloemen Twee"), QStringLiteral("Aalsmeer"), false);
        db::Table &b = tabel();
        b.open();
        ASSERT_TRUE(b.locate(QStringLiteral("Nummer"), 2));
        b.edit();
        b.fieldByName("BrievenDirectory").setAsString(QStringLiteral("/srv/brieven"));
        b.fieldByName("EtikettenDirectory").setAsString(QStringLiteral("/srv/etiketten"));
        b.fieldByName("Adres").setAsString(QStringLiteral("Veilingweg 1"));
        b.post();
        b.close();
        // Set before a test opens the window, as this number decides which company it starts on.
        HuidigBedrijfsNummer = 2;
    }

    QLineEdit *edit(const char *naam) const { return control<QLineEdit>(naam); }

    // Replaces the text by keystrokes, so the field sees the same events as from a user. Backspace
    // clears it first, which also makes an empty new text work.
    static void vervang(QLineEdit *e, const QString &tekst)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, tekst);
    }
};

TEST_F(Mailingkonstanten, OpensOnTheCurrentCompany)
{
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Onderhoud mailingkonstanten"));
    EXPECT_TRUE(browsing(form));
    // While browsing the whole panel is disabled; "Wijzigen" opens it for input.
    EXPECT_FALSE(control("BedrijfsKonstantenPanel")->isEnabled());
    EXPECT_EQ(edit("BrievenDirectoryDBEdit")->text(), QStringLiteral("/srv/brieven"));
    EXPECT_EQ(edit("EtikettenDirectoryDBEdit")->text(), QStringLiteral("/srv/etiketten"));
    EXPECT_EQ(edit("NummerDBEdit")->text(), QStringLiteral("2"));
    EXPECT_EQ(edit("NaamDBEdit")->text(), QStringLiteral("Bloemen Twee"));
    EXPECT_EQ(edit("AdresDBEdit")->text(), QStringLiteral("Veilingweg 1"));
    EXPECT_EQ(edit("WoonplaatsDBEdit")->text(), QStringLiteral("Aalsmeer"));
    // Only "&Wijzigen": no search field, "&Nieuw" or "&Verwijderen".
    EXPECT_TRUE(form->NieuwBitBtn->isHidden());
    EXPECT_TRUE(form->VerwijderenBitBtn->isHidden());
    EXPECT_TRUE(form->ZoekEdit->isHidden());
    const QSize nodig = windowsize::needed(form);
    EXPECT_LE(nodig.width(), windowsize::kRoom.width());
    EXPECT_LE(nodig.height(), windowsize::kRoom.height());
}

TEST_F(Mailingkonstanten, TheFoldersAreChangedAndSaved)
{
    open();
    click(form, "WijzigenBitBtn");
    ASSERT_TRUE(inMode(form));
    EXPECT_TRUE(edit("BrievenDirectoryDBEdit")->hasFocus());
    // The name and address fields show which company is open. They stay disabled during a change,
    // so just the two folders can be altered here.
    for (const char *vast : {"NummerDBEdit", "NaamDBEdit", "AdresDBEdit", "WoonplaatsDBEdit", "TelefoonDBEdit"})
        EXPECT_FALSE(control(vast)->isEnabled()) << vast;
    vervang(edit("BrievenDirectoryDBEdit"), QStringLiteral("/home/bakker/Brieven"));
    vervang(edit("EtikettenDirectoryDBEdit"), QStringLiteral("/home/bakker/Etiketten"));
    click(form, "OpslaanBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(veld(2, "BrievenDirectory").toString(), QStringLiteral("/home/bakker/Brieven"));
    EXPECT_EQ(veld(2, "EtikettenDirectory").toString(), QStringLiteral("/home/bakker/Etiketten"));
    // Company 1 has no letters folder, and saving company 2 must leave it that way.
    EXPECT_TRUE(veld(1, "BrievenDirectory").toString().isEmpty());
}

TEST_F(Mailingkonstanten, ClosingDuringAChangeIsRefusedAndCancelKeepsTheRecord)
{
    open();
    click(form, "WijzigenBitBtn");
    vervang(edit("BrievenDirectoryDBEdit"), QStringLiteral("/tmp/ander"));
    click(form, "AfsluitenBitBtn");
    EXPECT_EQ(texts(), QStringList{"U heeft het Record niet opgeslagen"});
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Information);
    // form is tested first because it turns null when the window is destroyed, and isVisible() on
    // it would then crash.
    EXPECT_TRUE(form && form->isVisible());
    EXPECT_TRUE(inMode(form));
    click(form, "AnnulerenBitBtn");
    EXPECT_TRUE(browsing(form));
    // Cancelling has to put back the text on screen, while the stored record was not written at
    // all; hence a check on both.
    EXPECT_EQ(edit("BrievenDirectoryDBEdit")->text(), QStringLiteral("/srv/brieven"));
    EXPECT_EQ(veld(2, "BrievenDirectory").toString(), QStringLiteral("/srv/brieven"));
    click(form, "AfsluitenBitBtn");
    settle();
    // Once no change is open, closing destroys the window, which empties the guarded pointer.
    EXPECT_FALSE(form);
}

TEST_F(Mailingkonstanten, TheNavigatorReachesAnotherCompany)
{
    open();
    auto *nav = control<controls::DBNavigator>("BedrijfsKonstantenDBNavigator");
    // The button is found by its object name inside the navigator. The window opened on company 2,
    // so going to the first record is a real move to company 1.
    auto *eerste = nav->findChild<QWidget *>(QStringLiteral("FirstButton"));
    ASSERT_TRUE(eerste);
    QTest::mouseClick(eerste, Qt::LeftButton);
    EXPECT_EQ(edit("NummerDBEdit")->text(), QStringLiteral("1"));
    click(form, "WijzigenBitBtn");
    vervang(edit("EtikettenDirectoryDBEdit"), QStringLiteral("/srv/een"));
    click(form, "OpslaanBitBtn");
    EXPECT_EQ(veld(1, "EtikettenDirectory").toString(), QStringLiteral("/srv/een"));
    // Saving must follow the navigator and not the current company number, which is still 2.
    EXPECT_EQ(veld(2, "EtikettenDirectory").toString(), QStringLiteral("/srv/etiketten"));
}

TEST_F(Mailingkonstanten, ACompanyThatAnotherUserHoldsCannotBeChanged)
{
    onderhoudkit::OtherPc ander(HoofdDataModule->ZarnSession, QStringLiteral("Jansen"), data);
    ASSERT_TRUE(ander.ready());
    // Holds the record of company 2 from a second session on the same data, before the window
    // opens.
    ASSERT_TRUE(ander.hold(QStringLiteral("bdrksn"), 2));
    // Opening is still allowed while the other user holds the record; the refusal comes when a
    // change is started.
    open();
    click(form, "WijzigenBitBtn");
    EXPECT_EQ(texts(), QStringList{onderhoudkit::inUseBy(QStringLiteral("Jansen"))});
    EXPECT_TRUE(browsing(form));
    // After the release the same window must be able to start the change, without being opened
    // again.
    ASSERT_TRUE(ander.release(QStringLiteral("bdrksn")));
    testenv::script().clear();
    click(form, "WijzigenBitBtn");
    EXPECT_TRUE(inMode(form));
    // Ends the change before the tear-down, since a window in the middle of one refuses to close.
    click(form, "AnnulerenBitBtn");
}

TEST_F(Mailingkonstanten, AnEmptyCompanyListHasNothingToChange)
{
    db::Table &b = tabel();
    b.open();
    // The loop has no next(): deleting a record brings the following one under the cursor, and a
    // step on top of that would skip every second company.
    for (b.first(); !b.eof();)
        b.deleteRecord();
    b.close();
    // The current company number still says 2, but no such record is left, and opening has to cope
    // with that.
    open();
    click(form, "WijzigenBitBtn");
    EXPECT_EQ(texts(), QStringList{"Er zijn geen gegevens ingevoerd"});
    EXPECT_TRUE(browsing(form));
}

TEST_F(Mailingkonstanten, ClosingLeavesTheSharedTableAsItFoundIt)
{
    // The window works on a table that it shares with others. The helper receives that table and
    // the steps to open and close the window, so it can compare the state of the table before and
    // after.
    onderhoudkit::closingLeavesSharedTable(tabel(), [this] { open(); }, [this] {
        click(form, "AfsluitenBitBtn");
        settle();
        EXPECT_FALSE(form);
    });
}

} // namespace
