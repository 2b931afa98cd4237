// The wholesaler window and its search by name, driven as a user drives
// them: opening from its command, an empty and an existing number on saving,
// "&Wijzigen" on an unknown number offering to add it and on an empty one
// doing nothing, deleting, closing in a mode, and the search by the first
// letters of a name.

#include "onderhoudkit.h"
#include "opdrachtkit.h"
#include "receptfixture.h"

#include "catalogue/zoekkeuze.h"
#include "platform/controls/dbgrid.h"
#include "recipes/groothandel/groothandel.h"
#include "recipes/groothandel/groothandelzoeken.h"

#include <QLineEdit>
#include <QTest>

namespace {

using onderhoudkit::browsing;
using onderhoudkit::inMode;

// Drives the wholesaler window and its search dialog with real key presses and mouse clicks, then
// checks the window, the messages and the stored records. The fixture stores three wholesalers
// before a test opens the window. Answers to questions and handlers for dialogs are put in the
// test script first, because the click or key that raises them does not return until they are
// dealt with. Stored values are read through the shared GroothandelTabel, and the search tests
// build on the same fixture and records.
const QString GeenNummer = QStringLiteral("U moet een andere waarde opgeven bij groothandelnummer.");

class Groothandel : public ReceptVensterFixture<TOnderhoudGroothandelForm> {
protected:
    void SetUp() override
    {
        VensterFixture::SetUp();
        // The numbers have gaps, so stepping to a neighbour differs from adding one. Two names
        // begin with B, which gives the name search a case with more than one hit.
        groothandel(3, "Bakkersgrondstoffen De Molen", "Zwolle");
        groothandel(7, "Zuivel Noord", "Assen");
        groothandel(12, "Bzzzzzzzzzzzzzzzzzzzz Handel", "Emmen");
    }
    static void groothandel(int nummer, const char *naam, const char *plaats)
    {
        // The customer number is derived from the wholesaler's number, so record 3 has to show 300
        // in the window.
        voegToe(*HoofdDataModule->GroothandelTabel,
                {{"GroothandelNummer", nummer}, {"Naam", naam}, {"Woonplaats", plaats}, {"KlantNummer", nummer * 100}});
    }
    static db::Table &grh() { return *HoofdDataModule->GroothandelTabel; }
    static QVariant opgeslagen(int nummer, const char *veld)
    {
        // The result is an invalid QVariant when no record has this number; the deletion test
        // relies on that to tell a removed record from a kept one.
        return grh().lookup(QStringLiteral("GroothandelNummer"), nummer, QString::fromLatin1(veld));
    }
    QLineEdit *veld(const char *naam) const { return control<QLineEdit>(naam); }
    QLineEdit *naam() const { return veld("NaamDBEdit"); }
    // Delete empties the field before typing, so an empty text really leaves it empty. Typing over
    // the selection alone would keep the old number in that case, since no key would be sent.
    void zoek(const QString &t)
    {
        form->ZoekEdit->setFocus();
        form->ZoekEdit->selectAll();
        QTest::keyClick(form->ZoekEdit, Qt::Key_Delete);
        QTest::keyClicks(form->ZoekEdit, t);
    }
    // Replaces the old text by typing over the selection; with an empty text nothing is typed and
    // the old text stays.
    void typ(QLineEdit *e, const QString &t)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, t);
    }
    void klik(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
};

TEST_F(Groothandel, OpensFromItsCommandOnTheFirstWholesalerAndFits800x600)
{
    // A fatal failure inside the helper ends only the helper, so it is checked here before the
    // form is used.
    ASSERT_NO_FATAL_FAILURE(openViaOpdracht(form, "Groothandel1Click"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Onderhoud groothandel gegevens"));
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("3"));
    EXPECT_EQ(naam()->text(), QStringLiteral("Bakkersgrondstoffen De Molen"));
    EXPECT_EQ(veld("KlantNummerDBEdit")->text(), QStringLiteral("300"));
    EXPECT_EQ(veld("KlantNummerDBEdit")->toolTip(), QStringLiteral("Vul uw debituer nummer bij de groothandel in."));
    EXPECT_EQ(form->ZoekenBitBtn->text(), QStringLiteral("  &Zoeken"));
    EXPECT_TRUE(Past800x600(form));
}

TEST_F(Groothandel, ATypedNumberMovesToItsWholesalerAndUpAndDownStep)
{
    open();
    zoek(QStringLiteral("7"));
    EXPECT_EQ(naam()->text(), QStringLiteral("Zuivel Noord"));
    zoek(QStringLiteral("x"));
    EXPECT_TRUE(form->ZoekEdit->text().isEmpty()) << "no letters in the number";
    // Clearing the field did not move the window off number 7, so Up arrives at 12 and Down
    // returns to 7.
    QTest::keyClick(form->ZoekEdit, Qt::Key_Up);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("12")) << "Up goes to the next one";
    QTest::keyClick(form->ZoekEdit, Qt::Key_Down);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("7"));
}

TEST_F(Groothandel, ANewWholesalerNeedsANumberThatIsNotTaken)
{
    open();
    klik(form->NieuwBitBtn);
    ASSERT_TRUE(form->InvoegModus);
    EXPECT_TRUE(inMode(form));
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
    typ(naam(), QStringLiteral("Meelhandel Oost"));
    // An empty number and the taken number 7 are refused with the same message; 20 is free and is
    // stored. The cases share one insert, so the name typed above must survive both refusals to be
    // stored under 20.
    const struct {
        const char *nummer;
        QStringList meldingen;
    } gevallen[] = {{"", {GeenNummer}}, {"7", {GeenNummer}}, {"20", {}}};
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.nummer);
        // Drops the messages of the previous case, so that the comparison below sees those of this
        // save alone.
        testenv::script().clear();
        zoek(QString::fromLatin1(g.nummer));
        klik(form->OpslaanBitBtn);
        EXPECT_EQ(texts(), g.meldingen);
        if (!g.meldingen.isEmpty()) {
            EXPECT_TRUE(form->InvoegModus);
            EXPECT_EQ(naam()->text(), QStringLiteral("Meelhandel Oost")) << "the input stays";
            EXPECT_TRUE(form->ZoekEdit->hasFocus());
        }
    }
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(opgeslagen(20, "Naam").toString(), QStringLiteral("Meelhandel Oost"));
    // The refused attempt with number 7 must not have overwritten the record that already had it.
    EXPECT_EQ(opgeslagen(7, "Naam").toString(), QStringLiteral("Zuivel Noord"));
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
}

TEST_F(Groothandel, WijzigenOnAnUnknownNumberOffersToAddItUnderThatNumber)
{
    const QString vraag = QStringLiteral("Deze groothandel komt nog niet voor in de groothandeltabel.\r\r"
                                         "Wilt u deze nu toevoegen?");
    open();
    zoek(QStringLiteral("44"));
    testenv::script().answer(dlg::mrNo);
    klik(form->WijzigenBitBtn);
    EXPECT_EQ(texts(), QStringList{vraag});
    EXPECT_TRUE(browsing(form)) << "No adds nothing";

    testenv::script().clear();
    // Typed again so that the second round starts from the same unknown number, this time with
    // Return in place of the button.
    zoek(QStringLiteral("44"));
    testenv::script().answer(dlg::mrYes);
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    EXPECT_EQ(texts(), QStringList{vraag});
    ASSERT_TRUE(form->InvoegModus);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("44"));
    EXPECT_TRUE(naam()->hasFocus());
    // The new record's name is still empty and already has the focus, so the text is typed without
    // selecting anything first.
    QTest::keyClicks(naam(), QStringLiteral("Eierhandel"));
    klik(form->OpslaanBitBtn);
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(opgeslagen(44, "Naam").toString(), QStringLiteral("Eierhandel"));

    // A known number is changed; the name has the focus.
    zoek(QStringLiteral("7"));
    klik(form->WijzigenBitBtn);
    ASSERT_TRUE(form->WijzigModus);
    EXPECT_TRUE(naam()->hasFocus());
    typ(veld("KontaktDBEdit"), QStringLiteral("J. Visser"));
    klik(form->OpslaanBitBtn);
    EXPECT_EQ(opgeslagen(7, "Kontakt").toString(), QStringLiteral("J. Visser"));
}

TEST_F(Groothandel, WijzigenWithAnEmptyNumberDoesNothing)
{
    open();
    zoek(QString());
    testenv::script().clear();
    klik(form->WijzigenBitBtn);
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_TRUE(browsing(form));
}

TEST_F(Groothandel, DeletingAsksAndLeavesTheOthers)
{
    open();
    zoek(QStringLiteral("7"));
    // The first click is answered with No and must keep the record; the second click asks again
    // and gets Yes.
    testenv::script().answer(dlg::mrNo);
    klik(form->VerwijderenBitBtn);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Wilt U het Record verwijderen")});
    EXPECT_TRUE(opgeslagen(7, "Naam").isValid());
    testenv::script().answer(dlg::mrYes);
    klik(form->VerwijderenBitBtn);
    EXPECT_FALSE(opgeslagen(7, "Naam").isValid());
    EXPECT_TRUE(opgeslagen(3, "Naam").isValid());
}

TEST_F(Groothandel, AfsluitenInAModeRefusesAndEscapeCancels)
{
    open();
    klik(form->NieuwBitBtn);
    testenv::script().clear();
    // Afsluiten is off in a mode; closing the window refuses with the message.
    form->close();
    settle();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("U heeft het Record niet opgeslagen")});
    EXPECT_TRUE(form->isVisible());
    QTest::keyClick(form->ZoekEdit, Qt::Key_Escape);
    EXPECT_TRUE(browsing(form));
    // Still the three records of the fixture: the cancelled insert left nothing behind.
    EXPECT_EQ(grh().recordCount(), 3);
}

class ZoekenGroothandel : public Groothandel {
protected:
    // Counts by walking the list from its first record, which leaves it standing at the end.
    static int rijen(db::Dataset &lijst)
    {
        int n = 0;
        for (lijst.first(); !lijst.eof(); lijst.next())
            ++n;
        return n;
    }
};

TEST_F(ZoekenGroothandel, FitsOnAScreenOf800x600)
{
    open();
    // Made directly, without the modal run, so that its size can be measured while it is shown. It
    // is deleted here rather than left to its parent window.
    auto *z = new TZoekenGroothandelForm(form);
    z->show();
    settle();
    EXPECT_TRUE(Past800x600(z));
    delete z;
}

TEST_F(ZoekenGroothandel, TheFirstLettersOfANameListTheWholesalersThatBeginSoAndAChoiceMovesTheWindow)
{
    open();
    bool gezien = false;
    // The handler runs while the dialog is open and its return value becomes the dialog's result.
    // It uses EXPECT_TRUE with an early return, because a fatal assertion cannot be used in a
    // function that returns an int.
    testenv::script().onModal([&](QWidget *w) {
        auto *z = qobject_cast<TZoekenGroothandelForm *>(w);
        EXPECT_TRUE(z);
        if (!z)
            return int(dlg::mrCancel);
        EXPECT_EQ(z->windowTitle(), QStringLiteral("Zoeken van Groothandel op naam"));
        // The typed text turns to capitals, yet "ZUI" finds "Zuivel Noord", so case does not
        // count. "b" finds numbers 3 and 12, "bz" just 12, and an empty text lists all three.
        const struct {
            const char *getypt;
            int rijen;
        } gevallen[] = {{"b", 2}, {"bz", 1}, {"bzzzzzzzzzzzzzzzzz", 1}, {"zui", 1}, {"q", 0}, {"", 3}};
        for (const auto &g : gevallen) {
            z->OmschrijvingEdit->selectAll();
            QTest::keyClick(z->OmschrijvingEdit, Qt::Key_Delete);
            QTest::keyClicks(z->OmschrijvingEdit, QString::fromLatin1(g.getypt));
            EXPECT_EQ(z->OmschrijvingEdit->text(), QString::fromLatin1(g.getypt).toUpper());
            EXPECT_EQ(rijen(*z->ZoekQuery), g.rijen) << g.getypt;
        }
        // The last case left the field empty, so "bz" stands alone and leaves number 12 as the one
        // row to select.
        QTest::keyClicks(z->OmschrijvingEdit, QStringLiteral("bz"));
        QTest::mouseClick(z->SelecterenBitBtn, Qt::LeftButton);
        gezien = true;
        return int(dlg::mrOk);
    });
    QTest::keyClick(form->ZoekEdit, Qt::Key_F2);
    settle();
    // Without this flag the checks in the handler would go unnoticed if the dialog had not opened.
    EXPECT_TRUE(gezien);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("12"));
    EXPECT_EQ(naam()->text(), QStringLiteral("Bzzzzzzzzzzzzzzzzzzzz Handel"));
}

TEST_F(ZoekenGroothandel, AfsluitenLeavesTheWindowWhereItWas)
{
    open();
    zoek(QStringLiteral("7"));
    testenv::script().onModal([&](QWidget *w) {
        auto *z = qobject_cast<TZoekenGroothandelForm *>(w);
        if (z) {
            // "b" lists wholesalers other than number 7, so a window that followed the list would
            // no longer show 7 afterwards.
            QTest::keyClicks(z->OmschrijvingEdit, QStringLiteral("b"));
            QTest::mouseClick(z->SluitenBitBtn, Qt::LeftButton);
        }
        return int(dlg::mrCancel);
    });
    klik(form->ZoekenBitBtn);
    settle();
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("7"));
}

} // namespace
