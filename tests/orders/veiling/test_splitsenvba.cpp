// The split window: the line item and its rows as it opens, whole packages
// only, totals following the packages, its two messages with the focus, and
// its answer.

#include "veiling/vbafixture.h"
#include "windowsize.h"

#include "orders/veiling/splitsenvba.h"
#include "platform/controls/alignedit.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The tests open the split window directly on a line item, without the window that normally calls
// it, and find its controls by object name. The five rows share one pattern, Naam1 to Naam5
// followed by the kind of field, so a row number is enough to reach any of them. SetUp() supplies
// the codes for the lists, and after the window hides itself a test reads the answer from
// Geaccepteerd and Rijen.
class SplitsenVBA : public VBAFixture {
protected:
    QPointer<TSplitsenVBAForm> form;

    void SetUp() override
    {
        VBAFixture::SetUp();
        // Stored out of order on purpose for the first test, which expects AB at the top of each
        // list and EF at the bottom.
        KlokKlant("CD", 200);
        KlokKlant("AB", 100);
        KlokKlant("EF", 300);
    }

    // The window is closed and given time to go before the fixture beneath it is taken down. The
    // QPointer is null if the window was already deleted.
    void TearDown() override
    {
        if (form)
            form->close();
        settle();
        VBAFixture::TearDown();
    }

    // The default agrees with itself: 10 packages of 50 make 500 pieces.
    void Open(const TSplitsenVBAForm::Regel &regel = {10, 50, 500, QStringLiteral("ROSA")})
    {
        form = new TSplitsenVBAForm(nullptr, regel);
        form->show();
        settle();
    }

    // Throws the missing name instead of returning null, so a misspelled control fails its test
    // with a clear message rather than a crash.
    template<class T = QWidget>
    T *Control(const QString &naam)
    {
        T *w = form->findChild<T *>(naam);
        if (!w)
            throw std::runtime_error("no control " + naam.toStdString());
        return w;
    }
    QString Tekst(const QString &naam) { return Control<QLineEdit>(naam)->text(); }

    void Typ(const QString &naam, const QString &tekst)
    {
        QLineEdit *e = Control<QLineEdit>(naam);
        e->setFocus();
        e->selectAll();
        // Empties the field first, so that an empty text clears it: keyClicks() sends nothing for
        // "".
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, tekst);
    }

    // Chooses by typing the first letter in the closed list, which works as long as no two codes
    // begin alike, as with AB, CD and EF. Check the result in new tests too: a failed ASSERT here
    // leaves just this helper, not the test.
    void Kies(int rij, const QString &kode)
    {
        QComboBox *c = Control<QComboBox>(QStringLiteral("Naam%1ComboBox").arg(rij));
        c->setFocus();
        QTest::keyClicks(c, kode.left(1));
        ASSERT_EQ(c->currentText(), kode);
    }
};

TEST_F(SplitsenVBA, OpensWithTheLineItemOnTheFirstRow)
{
    Open();
    EXPECT_EQ(form->windowTitle(), "Splisen regel VBA");
    EXPECT_EQ(Tekst("TotAantalEenhedenEdit"), "10");
    EXPECT_EQ(Tekst("TotAantalPerEenheidEdit"), "50");
    EXPECT_EQ(Tekst("TotAantalTotaalEdit"), "500");
    EXPECT_EQ(Tekst("OmschrijvingEdit"), "ROSA");
    EXPECT_EQ(Tekst("Naam1AantalEenhedenEdit"), "10");
    EXPECT_EQ(Tekst("Naam1AantalTotaalEdit"), "500");
    // The whole line item starts on row 1. Rows 2 to 5 have 0 packages and a total of 0, but
    // already show the 50 per package from which their totals will be worked out.
    for (int i = 1; i <= 5; ++i) {
        const QString n = QString::number(i);
        EXPECT_EQ(Tekst("Naam" + n + "AantalPerEenheidEdit"), "50");
        if (i > 1) {
            EXPECT_EQ(Tekst("Naam" + n + "AantalEenhedenEdit"), "0");
            EXPECT_EQ(Tekst("Naam" + n + "AantalTotaalEdit"), "0");
        }
        QComboBox *c = Control<QComboBox>("Naam" + n + "ComboBox");
        EXPECT_FALSE(c->isEditable());
        EXPECT_EQ(c->currentIndex(), -1);
        ASSERT_EQ(c->count(), 3);
        EXPECT_EQ(c->itemText(0), "AB");
        EXPECT_EQ(c->itemText(2), "EF");
        EXPECT_EQ(Control<TAlignEdit>("Naam" + n + "AantalEenhedenEdit")->Alignment(), Qt::AlignRight);
        EXPECT_TRUE(Control<QLineEdit>("Naam" + n + "AantalTotaalEdit")->isReadOnly());
    }
    EXPECT_TRUE(Control<QLineEdit>("TotAantalEenhedenEdit")->isReadOnly());
    const QSize s = windowsize::needed(form);
    EXPECT_LE(s.width(), windowsize::kRoom.width());
    EXPECT_LE(s.height(), windowsize::kRoom.height());
}

TEST_F(SplitsenVBA, TabGoesFromARowsListToItsPackagesAndOnToTheNextRow)
{
    Open();
    Control("Naam1ComboBox")->setFocus();
    const char *volgorde[] = {"Naam1AantalEenhedenEdit", "Naam2ComboBox", "Naam2AantalEenhedenEdit", "Naam3ComboBox"};
    // Each Tab goes to whichever control has the focus at that moment, so the chain also proves
    // that the fields for pieces per package and totals are passed over.
    for (const char *naam : volgorde) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget()->objectName(), naam);
    }
}

TEST_F(SplitsenVBA, OnlyDigitsGoInAndEveryTotalFollowsItsPackages)
{
    Open();
    Typ("Naam1AantalEenhedenEdit", "6");
    // The letter, the separators and the minus sign are dropped and 4 remains, giving 4 x 50 = 200
    // beside 6 x 50 = 300 on row 1.
    Typ("Naam2AantalEenhedenEdit", "4x,.-");
    EXPECT_EQ(Tekst("Naam2AantalEenhedenEdit"), "4");
    EXPECT_EQ(Tekst("Naam1AantalTotaalEdit"), "300");
    EXPECT_EQ(Tekst("Naam2AantalTotaalEdit"), "200");
    // An empty field counts as 0 packages.
    Typ("Naam2AantalEenhedenEdit", "");
    EXPECT_EQ(Tekst("Naam2AantalTotaalEdit"), "0");
}

TEST_F(SplitsenVBA, APartSplitOrARowWithoutCodeIsRefusedWithItsMessage)
{
    Open();
    Kies(1, "AB");
    // 6 + 3 leaves one of the 10 packages over. Row 2 has no code either, yet the total is the one
    // message, so it is checked first.
    Typ("Naam1AantalEenhedenEdit", "6");
    Typ("Naam2AantalEenhedenEdit", "3");
    QTest::mouseClick(Control<QPushButton>("VerwerkenBitBtn"), Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{"Totaal aantal niet volledig uitgesplitst !!"});
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_EQ(Tekst("Naam2AantalEenhedenEdit"), "3");

    testenv::script().clear();
    // Now 6 + 4 = 10, and the missing code on row 2 comes to light.
    Typ("Naam2AantalEenhedenEdit", "4");
    QTest::mouseClick(Control<QPushButton>("VerwerkenBitBtn"), Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{"Naam niet ingevuld !!"});
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Control("Naam2ComboBox"));
    EXPECT_FALSE(form->Geaccepteerd);
}

TEST_F(SplitsenVBA, AcceptedGivesEachRowsCodeAndPackages)
{
    Open();
    Kies(1, "AB");
    Typ("Naam1AantalEenhedenEdit", "6");
    Kies(3, "CD");
    Typ("Naam3AantalEenhedenEdit", "4");
    // An emptied row without a code is no obstacle to accepting. Rows keep their place in the
    // answer: row 2 comes back with 0 packages and CD of row 3 stands at index 2.
    Typ("Naam2AantalEenhedenEdit", "");
    QTest::mouseClick(Control<QPushButton>("VerwerkenBitBtn"), Qt::LeftButton);
    // The window hides but is not deleted on accepting, so its answer can still be read.
    ASSERT_TRUE(form);
    EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
    EXPECT_TRUE(form->Geaccepteerd);
    ASSERT_EQ(form->Rijen.size(), 5);
    EXPECT_EQ(form->Rijen[0].kode, "AB");
    EXPECT_EQ(form->Rijen[0].eenheden, 6);
    EXPECT_EQ(form->Rijen[1].eenheden, 0);
    EXPECT_EQ(form->Rijen[2].kode, "CD");
    EXPECT_EQ(form->Rijen[2].eenheden, 4);
    EXPECT_TRUE(form->Rijen[4].kode.isEmpty());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SplitsenVBA, AfsluitenAnswersNo)
{
    Open();
    // A code already chosen makes no difference to the answer.
    Kies(1, "AB");
    QTest::mouseClick(Control<QPushButton>("AfsluitenBitBtn"), Qt::LeftButton);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->Geaccepteerd);
    EXPECT_FALSE(form->isVisible());
}

} // namespace
