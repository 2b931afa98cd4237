// "Afdrukken bestelbonnen" driven as a user drives it: its checks, the
// order forms as text in their three layouts, and the orders moved on.

#include "bonvensterfixture.h"

#include "core/hoofdvenster/hoofdvenster.h"
#include "core/start/programmamap.h"
#include "platform/controls/datepair.h"
#include "platform/format/format.h"
#include "platform/settings/settings.h"
#include "production/bonnen/bestelbon.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>

namespace {

using bonfixture::Order;
using bonfixture::Regel;

// Kop spells this date out as 17-12-2026, so the two must change together.
const QDate Dag(2026, 12, 17);

// Gives each test its own program folder, so that an ini file written by one test cannot decide
// the paper size in another.
class Bestelbon : public BonVensterFixture<TAfdrukkenBestelbonForm2> {
protected:
    QString programma;
    void SetUp() override
    {
        BonVensterFixture::SetUp();
        programma = testenv::freshDir(QStringLiteral("programma"));
        ZetInstallatieMap(programma);
    }
    void TearDown() override
    {
        // The folder is set through a free function and would outlive this fixture, so it is
        // cleared here, before the base takes down the rest.
        ZetInstallatieMap(QString());
        BonVensterFixture::TearDown();
    }
    // Call this before openOp: the window shows the setting in its NepA6 member once it is open.
    // The file stays in the folder until the test ends, so a later window in the same test finds
    // it too.
    void nepA6(const char *waarde)
    {
        settings::IniFile f(QDir(programma).filePath(QStringLiteral("VizAved.ini")));
        f.writeString(QStringLiteral("Bestelbon"), QStringLiteral("NepA6"), QString::fromLatin1(waarde));
        f.updateFile();
    }
    // The window opens with tomorrow as its delivery date, which would miss orders dated Dag; the
    // date is therefore typed over straight after opening.
    void openOp(const QDate &d = Dag)
    {
        this->open();
        datum(d.toString(QStringLiteral("dd-MM-yyyy")));
    }
    // The space bar toggles the box, so this ticks it only when it was clear, as both boxes are in
    // a newly opened window. A second call would clear it again.
    void vink(const char *naam)
    {
        control<QCheckBox>(naam)->setFocus();
        QTest::keyClick(control<QCheckBox>(naam), Qt::Key_Space);
    }
};

// The page header of a form for order `n` of Bakkerij Jansen, picked up at 10:00.
QString Kop(int n, const QString &bank = QString())
{
    // A tab parts pieces printed at the same height and a newline ends a row. The bank text is
    // added after arg() has run, so it has to bring its own newline and a percent sign in it stays
    // as it is.
    return QStringLiteral("Bakkerij De Korenschoof\nMolenweg 3\n3511 AA  Utrecht\nTEL.\t030-1111111\nBakkerij Jansen\n"
                          "DATUM\t:\t17-12-2026\nDorpsstraat 1\nAFHALEN\t:\t10:00\n1234 AB\tLeiden\nBONNR\t:\t%1\n"
                          "Telnr. 071-5555555\n")
               .arg(n) +
           bank;
}

// The paper of the last form printed, from its PDF: "A4" or "A6".
QString Papier(const QString &map)
{
    // The last form is taken to be the last file by name, which holds only while the names sort in
    // the order of printing. An empty folder gives an empty string, which matches neither paper.
    const QStringList pdfs = QDir(map).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    if (pdfs.isEmpty())
        return {};
    QFile f(QDir(map).filePath(pdfs.last()));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pdf = f.readAll();
    // PDF sizes are in points, 72 to the inch: 210 mm is 595.3 points and 105 mm is 297.6. Only
    // the whole points of the width are compared, so the decimals written do not matter.
    if (pdf.contains("/MediaBox [0 0 595"))
        return QStringLiteral("A4");
    if (pdf.contains("/MediaBox [0 0 297"))
        return QStringLiteral("A6");
    // For another size the raw MediaBox text is returned, so that the failed comparison shows
    // which size was found.
    return QString::fromLatin1(pdf.mid(pdf.indexOf("/MediaBox"), 40));
}

class BestelbonMetKlant : public Bestelbon {
protected:
    void SetUp() override
    {
        Bestelbon::SetUp();
        // This telephone number comes back in the form's header as "Telnr. 071-5555555", the last
        // row of Kop before the bank line.
        zarn().execSql(QStringLiteral("INSERT INTO debavl (DebiteurNummer, DebiteurNaam, AfleverTelefoon) "
                                      "VALUES (1, 'Jansen', '071-5555555')"));
    }
};

TEST_F(BestelbonMetKlant, OpensWithItsCaptionDefaultsAndFocusAndFitsTheSmallScreen)
{
    // A fatal failure inside a helper ends only that helper. The macro ends the test as well,
    // before form is used below.
    ASSERT_NO_FATAL_FAILURE(openViaOpdracht("Bestelbon1Click"));
    EXPECT_EQ(form->windowTitle(), "Afdrukken bestelbonnen");
    EXPECT_EQ(edit("OrdernummerVanEdit")->text(), "1");
    EXPECT_EQ(edit("OrdernummerTotEnMetEdit")->text(), "99999999");
    EXPECT_EQ(edit("OrdernummerTotEnMetEdit")->maxLength(), 8);
    const QDate morgen = QDate::currentDate().addDays(1);
    EXPECT_EQ(edit("AfleverdatumEdit")->text(), morgen.toString(QStringLiteral("dd-MM-yyyy")));
    EXPECT_EQ(control<QDateEdit>("AfleverDateTimePicker")->date(), morgen);
    EXPECT_EQ(control<QLabel>("Daglabel")->text(), fmt::dayName(morgen));
    EXPECT_EQ(edit("ProduktieNummerEdit")->text(), "1");
    EXPECT_TRUE(control<QRadioButton>("InclusiefAfgewerkteNeeRadioButton")->isChecked());
    EXPECT_EQ(control<QCheckBox>("CheckBoxA4")->text(), "A4 formaat ");
    EXPECT_EQ(control<QCheckBox>("CheckBoxA4")->toolTip(), "A4 210 x 297\r\nA6 115 x 148");
    EXPECT_FALSE(control<QCheckBox>("CheckBoxA4")->isChecked());
    EXPECT_EQ(control<QCheckBox>("BankofGiroCheckBox")->text(), "Bank- of girorekening op bestelbon");
    EXPECT_FALSE(control<QCheckBox>("BankofGiroCheckBox")->isChecked());
    EXPECT_FALSE(form->NepA6);
    form->activateWindow();
    // Keyboard focus belongs to the active window, so the test waits for activation before it asks
    // which field has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(focus(), "OrdernummerVanEdit");
}

// Each row of the table fills in just enough to pass the checks before the one it is after, while
// later fields may still be empty. That fixes the order: with everything empty, only the first
// order number is reported. A production number has to be whole, so "1,5" is refused like an empty
// one.
TEST_F(BestelbonMetKlant, SixChecksInOrderEachWithItsMessageAndFocus)
{
    const struct {
        const char *van, *tot, *datum, *produktie;
        const char *melding;
        const char *focus;
    } gevallen[] = {
        {"", "", "", "", "U heeft niet opgegeven vanaf welk ordernummer\ru wilt afdrukken.", "OrdernummerVanEdit"},
        {"1", "", "", "", "U heeft niet opgegeven tot en met welk ordernummer\ru wilt afdrukken.",
         "OrdernummerTotEnMetEdit"},
        {"99999999999", "9", "", "", "De waarde vanaf welk ordernummer\ru wilt afdrukken is onjuist.",
         "OrdernummerVanEdit"},
        {"1", "9", "", "", "De door u opgegeven afleverdatum is onjuist.\rHet formaat is DD-MM-YYYY (b.v. 31-12-2000).",
         "AfleverdatumEdit"},
        {"1", "9", "17-12-2026", "", "De door u opgegeven produktie-nummer is onjuist.", "ProduktieNummerEdit"},
        {"1", "9", "17-12-2026", "1,5", "De door u opgegeven produktie-nummer is onjuist.", "ProduktieNummerEdit"},
    };
    // One order that could be printed, so that input wrongly let through would give a form and
    // move the status.
    order({1});
    regel({1, 1});
    for (const auto &g : gevallen)
        controle({{"OrdernummerVanEdit", g.van},
                  {"OrdernummerTotEnMetEdit", g.tot},
                  {"AfleverdatumEdit", g.datum},
                  {"ProduktieNummerEdit", g.produktie}},
                 g.melding, g.focus);
    // The sixth check, apart from the table, whose last two rows both test the production number.
    // The other fields keep the defaults they open with, so only the upper order number is wrong.
    open();
    edit("OrdernummerTotEnMetEdit")->setText(QStringLiteral("x"));
    uitvoeren();
    EXPECT_TRUE(FoutGemeld(QStringLiteral("De waarde tot en met welk ordernummer\ru wilt afdrukken is onjuist.")));
    EXPECT_TRUE(afdrukken().isEmpty());
    // A refused run must leave the order at 1, or the next run would no longer select it.
    EXPECT_EQ(status(1), 1);
}

// Orders 1 and 4 are printed; 2 falls outside the batch and 3 has "N" for its form. The two that
// are skipped must keep status 1, so that they stay available for a later run.
TEST_F(BestelbonMetKlant, OnlyOrdersOfTheBatchWhoseCustomerWantsAFormArePrintedAndMoved)
{
    order({1});
    regel({1, 1});
    Order batch2{2};
    batch2.produktie = 2;
    order(batch2);
    regel({2, 1});
    Order geenBon{3};
    geenBon.bestelBon = QStringLiteral("N");
    order(geenBon);
    regel({3, 1});
    // Without an invoice code the order skips status 2: after printing it stands at 3, where order
    // 1 stands at 2.
    Order geenFaktuur{4};
    geenFaktuur.faktuurKode = QVariant();
    order(geenFaktuur);
    regel({4, 1});
    // A line of type "B" does not appear on the form, yet its status has to move along with the
    // order's.
    regel({4, 2, 11, 1, "B"});
    openOp();
    uitvoeren();
    EXPECT_TRUE(testenv::script().texts().isEmpty()) << testenv::script().texts().join(u'|').toStdString();
    const QString a = laatste();
    // A form feed stands between two forms and not after the last, so one form feed means two
    // pages.
    EXPECT_EQ(a.count(u'\f'), 1);
    EXPECT_TRUE(a.contains(QStringLiteral("BONNR\t:\t1\n")));
    EXPECT_TRUE(a.contains(QStringLiteral("BONNR\t:\t4\n")));
    EXPECT_EQ(status(1), 2);
    EXPECT_EQ(status(2), 1);
    EXPECT_EQ(status(3), 1);
    EXPECT_EQ(status(4), 3);
    EXPECT_EQ(regelStatussen(4), QList<int>({3, 3}));
    // The same selection again finds nothing: orders 1 and 4 have left status 1, and reprinting is
    // off by default.
    uitvoeren();
    EXPECT_TRUE(InformatieGemeld(QStringLiteral("Voor deze selectie zijn er geen bestelbonnen!!!")));
}

TEST_F(BestelbonMetKlant, JaReprintsTwoAndThreeWithoutMovingThemAndNeverFour)
{
    // Order number and status are the same here, so the number on a form tells which status let it
    // through.
    for (int s = 1; s <= 4; ++s) {
        Order o{s};
        o.status = s;
        order(o);
        regel({s, 1, 10, s});
    }
    openOp();
    ja();
    naarScherm();   // a preview moves as printing does
    uitvoeren();
    const QString a = laatste();
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(a.contains(QStringLiteral("BONNR\t:\t%1\n").arg(n))) << n;
    EXPECT_FALSE(a.contains(QStringLiteral("BONNR\t:\t4\n")));
    // Only the order at 1 moves. Those at 2 and 3 are printed again but keep their status, and 4
    // is left out altogether.
    EXPECT_EQ(status(1), 2);
    EXPECT_EQ(status(2), 2);
    EXPECT_EQ(status(3), 3);
    EXPECT_EQ(status(4), 4);
}

TEST_F(BestelbonMetKlant, TheA4BoxBeatsNepA6WhichPutsTheA6LayoutOnA4)
{
    // The null row runs without an ini file and must stay first, because a file once written
    // remains for the rows after it.
    const struct {
        const char *nepA6;
        bool a4;
        const char *papier;
        bool koppen;
    } gevallen[] = {
        {nullptr, false, "A6", false}, {"0", false, "A6", false}, {"1", false, "A4", false},
        {"1", true, "A4", true},       {"0", true, "A4", true},
    };
    order({1});
    regel({1, 1});
    for (const auto &g : gevallen) {
        if (g.nepA6)
            nepA6(g.nepA6);
        openOp();
        EXPECT_EQ(form->NepA6, g.nepA6 && QLatin1String(g.nepA6) == QLatin1String("1"));
        // The first pass moves the order on to status 2, so the later ones find it only with
        // reprinting switched on.
        ja();
        if (g.a4)
            vink("CheckBoxA4");
        uitvoeren();
        EXPECT_EQ(Papier(map), QString::fromLatin1(g.papier)) << g.nepA6 << g.a4;
        // The column headings belong to the A4 layout and so tell layout from paper: with NepA6 at
        // 1 and the box clear, the paper is A4 but the headings are missing.
        EXPECT_EQ(laatste().contains(QStringLiteral("Aantal\tOmschrijving\tPrijs per stuk\tPrijs\n")), g.koppen);
        form->close();
        settle();
    }
}

TEST_F(BestelbonMetKlant, LinesAtStoredPricesTextsRemarksAndTheTotal)
{
    bedrijf("PrijsExclusiefBTWKeuze", QStringLiteral("N"));   // stored with VAT: taken out nowhere
    Order o{1};
    o.kortingKeuze = QStringLiteral("J");
    order(o);
    // Printed at 2 x 1,25 = 2,50; the 50 percent discount would have made it 1,25.
    regel({1, 1, 10, 1, "N", "B", 2, 1.25, 50.0, "H"});      // no discount on a form
    regel({1, 2, 0, 1, "T", "B", 0, 0, {}, "T", {}, {}, "Vers gebakken"});
    regel({1, 3, 11, 1, "N", "C", 1, 9.99, {}, "L", "Retour"});   // credit: not shown, not counted
    regel({1, 4, 12, 1, "N", "R", 1, 7.00, {}, "L", "Anders"});   // "R": not shown at all
    regel({1, 5, 13, 1, "N", "B", 1, 0.50, {}, "L", "Bol", "stuk", "zonder zaad"});
    regel({1, 6, 14, 1, "S", "C", 1, 7.60, {}, "L", "Sortering"});   // a sorting prints by its type
    regel({1, 7, 15, 1, "B", "B", 3, 1.00, {}, "L", "Onderdeel"});
    openOp();
    uitvoeren();
    // The whole text is compared, so a line that should stay off the form fails the test. The
    // total is 2,50 + 0,50 = 3,00, without the lines "Retour", "Anders", "Sortering" and
    // "Onderdeel". The VAT contained in it is 3,00 x 6 / 106 = 0,1698, shown as 0,17.
    EXPECT_EQ(laatste(), Kop(1) + QStringLiteral("2\tWit brood\t1,25\t2,50\n"
                                                 "Vers gebakken\n"
                                                 "1\tBol\t0,50\t0,50\n"
                                                 "zonder zaad\n"
                                                 "Totaal prijs:\t3,00\n"
                                                 "INCL.\tBTW\t0,17"));
}

TEST_F(BestelbonMetKlant, TheVatLineOnlyWithPricesIncludingVat)
{
    order({1});
    // 10,60 is 10,00 plus 6 percent, so the VAT contained in it is exactly 0,60.
    regel({1, 1, 10, 1, "N", "B", 1, 10.60});
    const struct {
        QVariant keuze;
        const char *voet;
    } gevallen[] = {
        {QStringLiteral("N"), "Totaal prijs:\t10,60\nINCL.\tBTW\t0,60"},
        {QStringLiteral("J"), "Totaal prijs:\t10,60"},
        {QVariant(), "Totaal prijs:\t10,60"},
    };
    for (const auto &g : gevallen) {
        bedrijf("PrijsExclusiefBTWKeuze", g.keuze);
        openOp();
        ja();
        uitvoeren();
        // Comparing the end of the text also proves the absence of the VAT line: for "J" and for
        // an empty choice nothing may follow the total.
        EXPECT_TRUE(laatste().endsWith(QString::fromLatin1(g.voet))) << laatste().toStdString();
        form->close();
        settle();
    }
}

TEST_F(BestelbonMetKlant, PlacementOfNameOrderNumberPlaceAndTheBankLine)
{
    Order zonderTijd{1};
    zonderTijd.afhalen = QVariant();
    // A time of blanks only counts as no time, so with the empty pick-up choice the whole AFHALEN
    // row drops out.
    zonderTijd.tijd = QStringLiteral("  ");
    zonderTijd.postcode = QVariant();
    order(zonderTijd);
    regel({1, 1});
    Order bezorgen{2};
    bezorgen.afhalen = QStringLiteral("B");
    // The second name needs a row of its own. To make room the first name moves up beside the
    // telephone number, as the second page below shows.
    bezorgen.naam2 = QStringLiteral("t.a.v. de keuken");
    order(bezorgen);
    regel({2, 1});
    // With the choice between bank and giro left empty, a ticked box still prints a line, and it
    // is the one with the bank number.
    bedrijf("FaktuurBankGiro", QVariant());
    openOp();
    vink("BankofGiroCheckBox");
    uitvoeren();
    const QStringList paginas = laatste().split(u'\f');
    // Fatal, because both pages are indexed below.
    ASSERT_EQ(paginas.size(), 2);
    // No choice and no time: the order number on the pick-up line's height,
    // above the place, which moved left into the empty postcode's column.
    EXPECT_TRUE(paginas[0].startsWith(QStringLiteral(
        "Bakkerij De Korenschoof\nMolenweg 3\n3511 AA  Utrecht\nTEL.\t030-1111111\nBakkerij Jansen\n"
        "DATUM\t:\t17-12-2026\nDorpsstraat 1\nBONNR\t:\t1\nLeiden\nTelnr. 071-5555555\nBanknr.\t:\t123456\n")))
        << paginas[0].toStdString();
    EXPECT_TRUE(paginas[1].startsWith(QStringLiteral(
        "Bakkerij De Korenschoof\nMolenweg 3\n3511 AA  Utrecht\nTEL.\t030-1111111\tBakkerij Jansen\n"
        "t.a.v. de keuken\nDATUM\t:\t17-12-2026\nDorpsstraat 1\nBEZORGEN\t:\t10:00\n1234 AB\tLeiden\nBONNR\t:\t2\n")))
        << paginas[1].toStdString();
}

} // namespace
