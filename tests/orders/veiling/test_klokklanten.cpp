// The clock-customer window: codes in capitals found without regard to
// case, a code that is not there begun with Enter, the checks of saving in
// their order, the refusal of a code that exists, a customer number that is
// no whole number, deleting the last one and the close refusal.

#include "catalogusfixture.h"
#include "onderhoudkit.h"

#include "orders/ordertables.h"
#include "orders/veiling/klokklanten.h"

#include <QLineEdit>
#include <QTest>

namespace {

using onderhoudkit::browsing;
using onderhoudkit::inMode;

// Each test starts from two stored clock customers, AB and CD, and works the window with key
// presses and mouse clicks as a user would. The outcome is read in three places: scherm() gives
// the four fields shown, opgeslagen() gives what the table holds, and texts() gives the messages.
// SetUp() stores the records before a test calls open(), so the window already finds them when it
// opens.
class KlokKlanten : public CatalogusVensterFixture<TOnderhoudKlokKlantenForm> {
protected:
    // The base registers its tables first and the order tables are added to them, so this override
    // extends the catalogue instead of replacing it.
    void Tabellen(core::TableCatalog &catalogus) override
    {
        CatalogusFixture::Tabellen(catalogus);
        orders::registerOrderTables(catalogus);
    }
    // The base has to be set up first, because klokKlant() writes through HoofdDataModule.
    void SetUp() override
    {
        VensterFixture::SetUp();
        klokKlant("AB", "Bloemenhuis Aalsmeer", 12, "J");
        klokKlant("CD", "De Dahlia", 40, "N");
    }
    // Puts the record straight into the table, past the window and its checks, so the starting
    // data does not depend on the saving code under test.
    static void klokKlant(const char *kode, const char *naam, int debNr, const char *fust)
    {
        voegToe(tabel(), {{"Kode", QString::fromLatin1(kode)}, {"Naam", QString::fromLatin1(naam)},
                          {"DebNr", debNr}, {"Fust", QString::fromLatin1(fust)}});
    }
    // Follows the data module's pointer at each call, so it can be used only while that module
    // exists.
    static db::Table &tabel() { return *HoofdDataModule->KlokKlantenTabel; }
    // Reads the stored record by its code, not the fields on the screen, so a test can tell a
    // saved change from one that was merely typed.
    QVariant opgeslagen(const char *kode, const char *veld)
    {
        return tabel().lookup(QStringLiteral("Kode"), QString::fromLatin1(kode), QString::fromLatin1(veld));
    }
    // The keys arrive one at a time, so for "cd" the field holds one letter before it holds the
    // whole code. Clearing first keeps the code already shown from standing in front of the new
    // one.
    void zoek(const QString &t)
    {
        form->ZoekEdit->setFocus();
        form->ZoekEdit->clear();
        QTest::keyClicks(form->ZoekEdit, t);
    }
    // Taking the focus makes the field that had it lose it, just as for a user. That matters for
    // ZoekEdit, which can put the current code back when it is left, so the order in which a test
    // fills the fields counts.
    void vul(QLineEdit *e, const QString &t)
    {
        e->setFocus();
        e->selectAll();
        // Typing replaces the selected text, but an empty string sends no keys at all and would
        // leave the old text standing. Delete removes the selection in that case.
        if (t.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, t);
    }
    // The order is code, name, customer number, fust, all as text: a record reads as {"AB",
    // "Bloemenhuis Aalsmeer", "12", "J"} and an empty number as "".
    QStringList scherm() const
    {
        return {form->ZoekEdit->text(), form->NaamEdit->text(), form->DebNrEdit->text(), form->FustEdit->text()};
    }
};

TEST_F(KlokKlanten, OpensOnTheFirstClockCustomerWithItsFields)
{
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Onderhoud klokklanten"));
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(scherm(), (QStringList{"AB", "Bloemenhuis Aalsmeer", "12", "J"}));
    // These are object names, not members: the button is called WijzigenBitbtn here, with a small
    // b, while its member is WijzigenBitBtn.
    for (const char *naam : {"InvoegenBitBtn", "WijzigenBitbtn", "VerwijderenBitBtn", "AfsluitenBitBtn",
                             "AnnulerenBitBtn", "OpslaanBitBtn", "KlokKlantenDBNavigator", "KlokKlantenGegevensPanel"})
        EXPECT_NO_THROW(control(naam)) << naam;
    EXPECT_EQ(form->OpslaanBitBtn->toolTip(), QStringLiteral("Opslaan"));
    EXPECT_EQ(form->AnnulerenBitBtn->toolTip(), QStringLiteral("Annuleren"));
}

TEST_F(KlokKlanten, TypedCodesAreCapitalsAndShowTheirClockCustomer)
{
    open();
    // The cases run one after another in the same window, so their order counts. "x" shows the
    // fields of AB because the case before it made AB current; placed after "cd" it would have to
    // show De Dahlia.
    const struct {
        const char *getypt;
        QStringList scherm;
    } gevallen[] = {
        {"cd", {"CD", "De Dahlia", "40", "N"}},
        {"ab", {"AB", "Bloemenhuis Aalsmeer", "12", "J"}},
        {"x", {"X", "Bloemenhuis Aalsmeer", "12", "J"}}, // no such code: the current one stays
        {"abc", {"AB", "Bloemenhuis Aalsmeer", "12", "J"}}, // two characters at most
    };
    for (const auto &g : gevallen) {
        zoek(QString::fromLatin1(g.getypt));
        EXPECT_EQ(scherm(), g.scherm) << g.getypt;
    }
    // Leaving the search field puts the current code back.
    zoek(QStringLiteral("x"));
    // AB is current after the typing above, so an X still standing here would mean that leaving
    // the field did nothing.
    QTest::keyClick(form->ZoekEdit, Qt::Key_Tab);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("AB"));
}

TEST_F(KlokKlanten, UpAndDownMoveToTheNextAndPreviousClockCustomer)
{
    open();
    // Up goes forward through the codes, from AB to CD, and Down goes back.
    QTest::keyClick(form->ZoekEdit, Qt::Key_Up);
    EXPECT_EQ(scherm(), (QStringList{"CD", "De Dahlia", "40", "N"}));
    // With the code selected, the next key typed replaces it instead of being added behind it.
    EXPECT_EQ(form->ZoekEdit->selectedText(), QStringLiteral("CD"));
    QTest::keyClick(form->ZoekEdit, Qt::Key_Down);
    EXPECT_EQ(scherm(), (QStringList{"AB", "Bloemenhuis Aalsmeer", "12", "J"}));
}

TEST_F(KlokKlanten, EnterOnACodeThatIsNotThereBeginsThatClockCustomer)
{
    open();
    zoek(QStringLiteral("ef"));
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    EXPECT_TRUE(texts().isEmpty());
    // The rest of the test types into a new record, so it stops here if entering did not begin.
    ASSERT_TRUE(form->InvoegModus);
    EXPECT_TRUE(inMode(form));
    // The code typed in the search field becomes the code of the new record, in capitals, and fust
    // starts as N. The last check below finds that N stored although the test never types it.
    EXPECT_EQ(scherm(), (QStringList{"EF", "", "", "N"}));
    EXPECT_TRUE(form->NaamEdit->hasFocus());
    QTest::keyClicks(form->NaamEdit, QStringLiteral("Eef Flora"));
    QTest::keyClicks(form->DebNrEdit, QStringLiteral("77"));
    QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(browsing(form));
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
    EXPECT_EQ(opgeslagen("EF", "Naam").toString(), QStringLiteral("Eef Flora"));
    EXPECT_EQ(opgeslagen("EF", "DebNr").toInt(), 77);
    EXPECT_EQ(opgeslagen("EF", "Fust").toString(), QStringLiteral("N"));
}

TEST_F(KlokKlanten, SavingChecksCodeNameCustomerNumberAndFustInThisOrder)
{
    // Each case fails at the first check that is not met. In the second, name, number and fust are
    // all empty, yet just the name is reported, which fixes the order. A name of two spaces counts
    // as empty.
    const struct {
        const char *kode, *naam, *debNr, *fust;
        const char *melding;
        const char *focus;
    } gevallen[] = {
        {"", "", "", "", "U moet een kode invullen!", "ZoekEdit"},
        {"EF", "", "", "", "U moet een naam invullen!", "NaamEdit"},
        {"EF", "  ", "5", "J", "U moet een naam invullen!", "NaamEdit"},
        {"EF", "Eef", "", "", "U moet een klantnummer invullen!", "DebNrEdit"},
        {"EF", "Eef", "5", "", "Fustkode moet J of N zijn!", "FustEdit"},
        {"EF", "Eef", "5", "x", "Fustkode moet J of N zijn!", "FustEdit"},
    };
    open();
    QTest::mouseClick(form->NieuwBitBtn, Qt::LeftButton);
    ASSERT_TRUE(form->InvoegModus);
    EXPECT_EQ(scherm(), (QStringList{"", "", "", "N"}));
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
    // A refused save leaves the window entering, so the same window serves all the cases and vul()
    // overwrites what the previous one left.
    for (const auto &g : gevallen) {
        // The script keeps earlier messages; without clearing it texts() would also hold those of
        // the previous cases.
        testenv::script().clear();
        vul(form->ZoekEdit, QString::fromLatin1(g.kode));
        vul(form->NaamEdit, QString::fromLatin1(g.naam));
        vul(form->DebNrEdit, QString::fromLatin1(g.debNr));
        vul(form->FustEdit, QString::fromLatin1(g.fust));
        QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
        EXPECT_EQ(texts(), QStringList{QString::fromLatin1(g.melding)}) << g.kode << "/" << g.naam << "/" << g.fust;
        EXPECT_EQ(QApplication::focusWidget(), control(g.focus)) << g.melding;
        EXPECT_TRUE(form->InvoegModus);
    }
    // Still AB and CD: none of the refused saves left a record behind.
    EXPECT_EQ(tabel().recordCount(), 2);
    // A lower-case j is a J.
    testenv::script().clear();
    // Code EF, name Eef and number 5 are still there from the last case, so correcting the fust is
    // enough to save.
    vul(form->FustEdit, QStringLiteral("j"));
    EXPECT_EQ(form->FustEdit->text(), QStringLiteral("J"));
    QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(opgeslagen("EF", "Fust").toString(), QStringLiteral("J"));
    EXPECT_EQ(opgeslagen("EF", "DebNr").toInt(), 5);
}

TEST_F(KlokKlanten, ACodeThatExistsIsRefusedNamingItAndTheWindowStaysEntering)
{
    open();
    // Insert begins a new record from the keyboard, as NieuwBitBtn does with the mouse.
    QTest::keyClick(form->ZoekEdit, Qt::Key_Insert);
    QTest::keyClicks(form->ZoekEdit, QStringLiteral("cd"));
    vul(form->NaamEdit, QStringLiteral("Tweede Dahlia"));
    vul(form->DebNrEdit, QStringLiteral("41"));
    QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
    EXPECT_TRUE(FoutGemeld(QStringLiteral("De klant CD bestaat reeds.\r\r"
                                          "U moet een nieuwe, niet bestaande, klantkode invoeren")));
    EXPECT_TRUE(form->InvoegModus);
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
    // The stored CD keeps its own name, so the refused record did not overwrite it.
    EXPECT_EQ(opgeslagen("CD", "Naam").toString(), QStringLiteral("De Dahlia"));
    // Another code saves what was typed.
    testenv::script().clear();
    // Name and number survive the refusal, so a new code is all that is needed, and GH is stored
    // with the name typed for CD.
    vul(form->ZoekEdit, QStringLiteral("GH"));
    QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_EQ(opgeslagen("GH", "Naam").toString(), QStringLiteral("Tweede Dahlia"));
}

TEST_F(KlokKlanten, ACustomerNumberThatIsNoWholeNumberGetsTheApplicationsErrorMessage)
{
    open();
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return); // AB found: changing
    ASSERT_TRUE(form->WijzigModus);
    EXPECT_TRUE(form->NaamEdit->hasFocus());
    // The field takes the letter while typing; the number is judged when saving.
    vul(form->DebNrEdit, QStringLiteral("12a"));
    QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
    // first() may not be called on an empty list, so the test stops here unless there is exactly
    // one message.
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts().first().contains(QStringLiteral("'12a' is geen geldige gehele waarde"))) << texts().first().toStdString();
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
    EXPECT_TRUE(form->WijzigModus);
    EXPECT_TRUE(form->DebNrEdit->hasFocus());
    EXPECT_EQ(opgeslagen("AB", "DebNr").toInt(), 12);
}

TEST_F(KlokKlanten, ChangingCanGiveAClockCustomerAnotherCode)
{
    open();
    zoek(QStringLiteral("cd"));
    QTest::mouseClick(form->WijzigenBitBtn, Qt::LeftButton);
    ASSERT_TRUE(form->WijzigModus);
    // A negative whole number is accepted, as the stored -3 shows below.
    vul(form->DebNrEdit, QStringLiteral("-3"));
    // The new code typed last: leaving the search field would put the
    // current code back.
    vul(form->ZoekEdit, QStringLiteral("DD"));
    QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(browsing(form));
    // CD must be gone: the record itself gets the new code, and no copy stays behind under the old
    // one.
    EXPECT_FALSE(tabel().locate(QStringLiteral("Kode"), QStringLiteral("CD")));
    EXPECT_EQ(opgeslagen("DD", "Naam").toString(), QStringLiteral("De Dahlia"));
    EXPECT_EQ(opgeslagen("DD", "DebNr").toInt(), -3);
}

TEST_F(KlokKlanten, EscapeCancelsAndShowsTheRecordAsItWas)
{
    open();
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    vul(form->NaamEdit, QStringLiteral("Weg"));
    // Escape works from the name field too, not just from the search field, and gives the focus
    // back to the search field.
    QTest::keyClick(form->NaamEdit, Qt::Key_Escape);
    EXPECT_TRUE(browsing(form));
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
    EXPECT_EQ(scherm(), (QStringList{"AB", "Bloemenhuis Aalsmeer", "12", "J"}));
}

TEST_F(KlokKlanten, DeletingTheLastClockCustomerLeavesEmptyFieldsAndFustN)
{
    open();
    // Nothing is searched between the two rounds: after the first deletion the remaining clock
    // customer is the current one, and the second round deletes that.
    for (int i = 0; i < 2; ++i) {
        testenv::script().clear();
        // The answer must be ready before the click, since the question is asked while the click
        // is being handled.
        testenv::script().answer(dlg::IDYES);
        QTest::mouseClick(form->VerwijderenBitBtn, Qt::LeftButton);
        EXPECT_EQ(texts(), QStringList{QStringLiteral("Wilt u deze klant verwijderen ?")});
    }
    EXPECT_EQ(tabel().recordCount(), 0);
    EXPECT_EQ(scherm(), (QStringList{"", "", "", "N"}));
    EXPECT_TRUE(browsing(form));
    testenv::script().clear();
    // With an empty table the question is not asked, so no answer is prepared and the notice is
    // the single message.
    QTest::mouseClick(form->VerwijderenBitBtn, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Er zijn geen gegevens ingevoerd")});
}

TEST_F(KlokKlanten, DeletingAfterNoKeepsTheClockCustomerAndTheCodeIsSelected)
{
    open();
    zoek(QStringLiteral("CD"));
    testenv::script().answer(dlg::IDNO);
    QTest::mouseClick(form->VerwijderenBitBtn, Qt::LeftButton);
    EXPECT_EQ(tabel().recordCount(), 2);
    EXPECT_EQ(form->ZoekEdit->selectedText(), QStringLiteral("CD"));
}

TEST_F(KlokKlanten, AfsluitenWhileEnteringIsRefused)
{
    open();
    QTest::mouseClick(form->NieuwBitBtn, Qt::LeftButton);
    // The window refuses to close while a record is being entered and stays visible. After
    // Annuleren the same wish to close is granted.
    form->close();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("U heeft het record niet opgeslagen")});
    EXPECT_TRUE(form->isVisible());
    QTest::mouseClick(form->AnnulerenBitBtn, Qt::LeftButton);
    QTest::mouseClick(form->AfsluitenBitBtn, Qt::LeftButton);
    // Lets the closed window be deleted, after which form tests as null.
    settle();
    EXPECT_FALSE(form);
}

TEST_F(KlokKlanten, AClockCustomerThatAnotherPcHoldsIsNeitherChangedNorDeleted)
{
    // The other user's hold on AB lasts as long as this object, so it has to live until both
    // attempts have been made.
    onderhoudkit::OtherPc ander(HoofdDataModule->ZarnSession, QStringLiteral("piet"), BedrijfsMap());
    ASSERT_TRUE(ander.ready());
    ASSERT_TRUE(ander.hold(QStringLiteral("Commis"), QStringLiteral("AB")));
    open();
    QTest::mouseClick(form->WijzigenBitBtn, Qt::LeftButton);
    EXPECT_TRUE(browsing(form));
    QTest::mouseClick(form->VerwijderenBitBtn, Qt::LeftButton);
    // The same message twice, once for changing and once for deleting. The question whether to
    // delete is not among them, so the hold is found before anything is asked.
    EXPECT_EQ(texts(), QStringList(2, onderhoudkit::inUseBy(QStringLiteral("piet"))));
    EXPECT_EQ(tabel().recordCount(), 2);
}

} // namespace
