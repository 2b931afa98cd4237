// The article list: by number or by description, the radio buttons putting
// back the start values, a bound that is no number refused as a wrong
// selection, lower-case and accented descriptions inside the default range,
// and two runs giving the same list.

#include "lijstfixture.h"

#include "catalogue/lijsten/artikelenlijst.h"

#include <QRadioButton>

namespace {

// The rows and the expected text are built from the same few fields, so a test compares the whole
// printed list at once, with heading, selection line, order and page foot.
class Artikelen : public LijstFixture<TAfdrukkenArtikelenForm> {
protected:
    void SetUp() override
    {
        LijstFixture::SetUp();
        // Added in neither of the two orders the list can have. By number it is 3, 7, 12, 40; by
        // description appeltaart, Croissant, Éclair, Witbrood. A list that forgot to sort would
        // therefore show up in both tests.
        const struct {
            int kode;
            const char *oms;
            double prijs;
        } rijen[] = {{12, "Witbrood", 2.15}, {3, "appeltaart", 12.5}, {40, "Éclair", 1.8}, {7, "Croissant", 0.95}};
        for (const auto &r : rijen)
            voegToe(*HoofdDataModule->ArtikelTabel, {{"Kode", r.kode},
                                                     {"Omschrijving", QString::fromUtf8(r.oms)},
                                                     {"Artikelgroepkode", "BR"},
                                                     {"Eenheid", "stuk"},
                                                     {"Verkoopprijs", r.prijs},
                                                     {"BTW", "L"},
                                                     {"RekeningNrOmzet", 8000}});
    }
    // On the button's circle: a button that spans the panel ends with its text.
    void kies(const char *knop)
    {
        QRadioButton *b = control<QRadioButton>(knop);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // The price is passed as the text that must be printed, with a comma and three decimals: 2.15
    // is "2,150". The description and price are filled in by one arg() call, so a percent sign in
    // a description would not be taken for a place marker.
    static QString regel(int kode, const char *oms, const char *prijs)
    {
        return QStringLiteral("%1\t%2\tBR\tstuk\t%3\tL\t8000").arg(kode).arg(QString::fromUtf8(oms), QString::fromLatin1(prijs));
    }
    // The bounds are repeated as typed, spaces included. The page foot is fixed at page 1, so this
    // serves lists that fit on one page.
    static QString lijst(const QString &van, const QString &tot, const QStringList &regels)
    {
        return Kop("Overzicht artikelen") + "\nSELECTIE  van  " + van + "  tot en met  " + tot +
               "\nArtNr\tOmschrijving\tSubgroep\tEenheid\tVerk.prijs\tBTW\tReknr. omzet\n" + regels.join(u'\n') +
               "\nPagina 1";
    }
};

TEST_F(Artikelen, OpensFromTheMenuOnNumber)
{
    openViaOpdracht("Artikelen1Click");
    EXPECT_EQ(form->windowTitle(), "Afdrukken artikelen");
    EXPECT_TRUE(control<QRadioButton>("NummerRadioButton")->isChecked());
    EXPECT_EQ(control<QRadioButton>("NummerRadioButton")->text(), "op nummer");
    EXPECT_EQ(control<QRadioButton>("OmschrijvingRadioButton")->text(), "op omschrijving");
    EXPECT_EQ(edit("VanEdit")->text(), "1");
    EXPECT_EQ(edit("TotEnMetEdit")->text(), "99999999");
}

TEST_F(Artikelen, TheRadioButtonsPutBackTheirStartValues)
{
    open();
    // Typed so that the switch to descriptions has something to replace. The bounds of one kind
    // make no sense for the other, hence both fields are set anew on each switch.
    typ("VanEdit", "5");
    kies("OmschrijvingRadioButton");
    EXPECT_EQ(edit("VanEdit")->text(), QString(33, u' '));
    EXPECT_EQ(edit("TotEnMetEdit")->text(), QString(33, u'Z'));
    typ("TotEnMetEdit", "K");
    kies("NummerRadioButton");
    EXPECT_EQ(edit("VanEdit")->text(), "1");
    EXPECT_EQ(edit("TotEnMetEdit")->text(), "99999999");
}

TEST_F(Artikelen, ByNumberInNumberOrder)
{
    open();
    // The bounds are compared as numbers and both count: 7, 12 and 40 are in, 3 is out. Compared
    // as texts, "5" would come after "40" and the range would be empty.
    typ("VanEdit", "5");
    typ("TotEnMetEdit", "40");
    uitvoeren();
    EXPECT_EQ(laatste(), lijst("5", "40", {regel(7, "Croissant", "0,950"), regel(12, "Witbrood", "2,150"),
                                           regel(40, "Éclair", "1,800")}));
}

TEST_F(Artikelen, ByDescriptionLowerCaseAndAccentedInsideTheDefaultRange)
{
    open();
    kies("OmschrijvingRadioButton");
    uitvoeren();
    EXPECT_EQ(laatste(), lijst(QString(33, u' '), QString(33, u'Z'),
                               {regel(3, "appeltaart", "12,500"), regel(7, "Croissant", "0,950"),
                                regel(40, "Éclair", "1,800"), regel(12, "Witbrood", "2,150")}));
    // Typed in different case on purpose. Appeltaart comes before B, Croissant and Éclair lie
    // between B and EZ once folded, and Witbrood comes after.
    typ("VanEdit", "b");
    typ("TotEnMetEdit", "EZ");
    uitvoeren();
    EXPECT_EQ(laatste(), lijst("b", "EZ", {regel(7, "Croissant", "0,950"), regel(40, "Éclair", "1,800")}));
}

TEST_F(Artikelen, WrongSelectionsWithTheFocusOnTheFrom)
{
    // Each row spoils one bound, by leaving it empty or by adding letters. The focus goes to the
    // lower bound even when the upper one is wrong, as in "1" to "12a".
    const struct {
        const char *van, *tot;
    } gevallen[] = {{"", "9"}, {"1", ""}, {"a", "9"}, {"1", "12a"}};
    for (const auto &g : gevallen) {
        open();
        typ("VanEdit", QString::fromLatin1(g.van));
        typ("TotEnMetEdit", QString::fromLatin1(g.tot));
        uitvoeren();
        EXPECT_TRUE(InformatieGemeld("Onjuiste selectie!")) << g.van << "/" << g.tot;
        EXPECT_EQ(focus(), "VanEdit") << g.van << "/" << g.tot;
        form->close();
        settle();
    }
    EXPECT_TRUE(afdrukken().isEmpty());
}

TEST_F(Artikelen, TwoRunsGiveTheSameListAndClosingClosesTheQuery)
{
    open();
    uitvoeren();
    uitvoeren();
    const QStringList a = afdrukken();
    // Both prints must exist before they are compared by index.
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0], a[1]);
    // The query stays open after a run and is closed with the window, which the last check
    // confirms.
    EXPECT_TRUE(HoofdDataModule->AfdrukkenArtikelQuery->active());
    QTest::mouseClick(control<QPushButton>("AfsluitenBitBtn"), Qt::LeftButton);
    // The closed window is removed through a deferred delete, which is sent here by hand. The
    // pointer form must be empty after that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
    EXPECT_FALSE(HoofdDataModule->AfdrukkenArtikelQuery->active());
}

} // namespace
