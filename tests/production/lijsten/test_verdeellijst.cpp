// "Afdrukken verdeellijst" driven as a user drives it: its checks, which
// lines are listed, a page per article when asked, and the shared query
// closed after every run.

#include "orderlijstfixture.h"

#include "core/start/hoofddatamodule.h"
#include "platform/db/db.h"
#include "production/lijsten/verdeellijst.h"

#include <QDateEdit>
#include <QLabel>

namespace {

// Runs the distribution list, which groups the order lines of one delivery day and batch by
// article, and compares the printed text. Orders and lines go into the tables first, then openOp
// opens the dialog and enters the date, and a test may still change the article range or the page
// choice before the run. The line decides on date, type, BRCKode and article, while its order
// supplies the production number and the customer's details. The shared query has to be closed
// after a run, also when nothing was found.
class Verdeellijst : public OrderlijstFixture<TAfdrukkenVerdeellijstForm> {
protected:
    void openOp(const QDate &d = Dag)
    {
        open();
        datum("AfleverdatumEdit", d.toString(QStringLiteral("dd-MM-yyyy")));
    }
};

// The column names stand once above the first article, not again under each article heading.
const QString Koppen = QStringLiteral("KL.NR\tNAAM\tADRES\tWOONPLAATS\tORDERNR\tAANTAL\tOPMERKING\n");

TEST_F(Verdeellijst, OpensFromItsMenuCommandWithItsDefaultsAndFitsTheSmallScreen)
{
    ASSERT_NO_FATAL_FAILURE(openViaOpdracht("Verdeellijst1Click"));
    EXPECT_EQ(form->windowTitle(), "Afdrukken verdeellijst");
    const QDate morgen = QDate::currentDate().addDays(1);
    EXPECT_EQ(edit("AfleverdatumEdit")->text(), morgen.toString(QStringLiteral("dd-MM-yyyy")));
    EXPECT_EQ(control<QDateEdit>("AfleverDateTimePicker")->date(), morgen);
    // The day text follows the current date, so the test only asks that there is one.
    EXPECT_FALSE(control<QLabel>("Daglabel")->text().isEmpty());
    EXPECT_EQ(edit("ArtikelNummerVanEdit")->text(), "1");
    EXPECT_EQ(edit("ArtikelNummerTotEnMetEdit")->text(), "99999999");
    EXPECT_EQ(edit("ArtikelNummerTotEnMetEdit")->maxLength(), 8);
    EXPECT_EQ(edit("ProduktieNummerEdit")->text(), "1");
    EXPECT_TRUE(control<QRadioButton>("EenArtikelPerPaginaNeeRadioButton")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("PrinterRadioButton")->isChecked());
    // The letter and the point are kept out, which leaves 12. The typed text also replaces the
    // default 1, or the field would show 112.
    typ("ArtikelNummerVanEdit", QStringLiteral("1a.2"));
    EXPECT_EQ(edit("ArtikelNummerVanEdit")->text(), "12");
}

TEST_F(Verdeellijst, ChecksTheArticleRangeTheProductionNumberAndTheDateInOrder)
{
    Controles("ArtikelNummerVanEdit", "ArtikelNummerTotEnMetEdit", "artikelnummer");
}

TEST_F(Verdeellijst, ListsTheDaysLinesOfTheBatchByArticleThenOrder)
{
    Voeg(Order{1, 7, Dag, Dag, 1, 1, 1, 1, "Bakkerij Jansen", "Dorpsstraat 1", "Leiden"});
    Voeg(Order{2, 8, Dag, Dag, 1, 1, 1, 1, "De Wit", "Kerkplein 2", "Delft"});
    Voeg(Order{3, 9, Dag, Dag, 1, 2});                 // another batch
    Voeg(Order{4, 9, Dag.addDays(1)});                  // header of another day, line of this day
    // The lines go in with article 20 before article 10 and order 2 before order 1, so the
    // expected text also proves the sorting. Most of the lines left out differ from a listed line
    // in one respect, such as the date, the batch or the BRCKode.
    const struct {
        Regel regel;
        bool gelijst;
    } gevallen[] = {
        {{2, 1, 20, "N", "B", 3, Dag, "Appeltaart", QStringLiteral("gesneden")}, true},
        {{1, 1, 20, "N", "B", 2, Dag, "Appeltaart"}, true},
        {{1, 2, 10, "N", "B", 1.5, Dag, "Wit brood"}, true},
        {{1, 3, 10, "N", "C", 1, Dag, "Wit brood"}, false},            // credit
        {{1, 4, 30, "S", "B", 1, Dag, "Sortering"}, false},            // sorting
        {{1, 5, 31, "B", "B", 4, Dag, "Onderdeel"}, true},             // its component
        {{1, 6, 0, "T", "B", 0, Dag, "Tekst"}, false},                 // text line
        {{2, 2, 10, "N", "B", 9, Dag.addDays(1), "Wit brood"}, false}, // line of another day
        {{3, 1, 10, "N", "B", 9, Dag, "Wit brood"}, false},            // batch 2
        {{4, 1, 10, "N", "B", 6, Dag, "Wit brood"}, true},             // the line's date counts
        {{1, 7, 99, "N", "B", 1, Dag, "Buiten bereik"}, false},        // beyond the range
    };
    for (const auto &g : gevallen)
        Voeg(g.regel);
    openOp();
    // The default end is 99999999; with 50 the line of article 99 falls outside the range, while
    // 31 stays in.
    typ("ArtikelNummerTotEnMetEdit", QStringLiteral("50"));
    uitvoeren();
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    ASSERT_EQ(afdrukken().size(), 1);
    // Article 10 has the lines of orders 1 and 4. Order 4 itself is for the next day, but its line
    // is for this day and so counts; its customer details are the defaults of Order. Under article
    // 20, order 1 comes before order 2, and only order 2 has a remark in the last column.
    const QString verwacht = Kop(QStringLiteral("Verdeellijst voor: 17-12-2026")) + QStringLiteral("\n") + Koppen +
                             QStringLiteral("ARTIKEL\t10\tWit brood\n"
                                            "7\tBakkerij Jansen\tDorpsstraat 1\tLeiden\t1\t1,5\t\n"
                                            "9\tBakkerij Jansen\tDorpsstraat 1\tLeiden\t4\t6\t\n"
                                            "ARTIKEL\t20\tAppeltaart\n"
                                            "7\tBakkerij Jansen\tDorpsstraat 1\tLeiden\t1\t2\t\n"
                                            "8\tDe Wit\tKerkplein 2\tDelft\t2\t3\tgesneden\n"
                                            "ARTIKEL\t31\tOnderdeel\n"
                                            "7\tBakkerij Jansen\tDorpsstraat 1\tLeiden\t1\t4\t\n");
    EXPECT_EQ(laatste().left(verwacht.size()), verwacht) << laatste().toStdString();
    // The query belongs to the data module and is shared, so the dialog may not leave it open.
    EXPECT_FALSE(HoofdDataModule->VerdeellijstQuery->active());
}

TEST_F(Verdeellijst, OneArticlePerPageWhenAsked)
{
    // The defaults already match the dialog: the order has production number 1, and both lines are
    // for the day that openOp enters.
    Voeg(Order{1});
    Voeg(Regel{1, 1, 10});
    Voeg(Regel{1, 2, 20, "N", "B", 1, Dag, "Appeltaart"});
    for (bool ja : {false, true}) {
        openOp();
        // No is the choice on opening, so only the second round needs a click.
        if (ja)
            QTest::mouseClick(control<QRadioButton>("EenArtikelPerPaginaJaRadioButton"), Qt::LeftButton);
        uitvoeren();
        // Two articles on separate pages need one form feed between them. laatste() gives the
        // newest print, so the second round does not read the first one's text.
        EXPECT_EQ(laatste().count(u'\f'), ja ? 1 : 0) << laatste().toStdString();
        // The window is still there after printing, so it is closed here before the next round
        // opens one.
        form->close();
        settle();
    }
}

TEST_F(Verdeellijst, AnEmptySelectionSaysSoAndPrintsNothing)
{
    Voeg(Order{1});
    // The order and the date fit; the line is left out only because its BRCKode is C, so nothing
    // remains to print.
    Voeg(Regel{1, 1, 10, "N", "C"});
    openOp();
    uitvoeren();
    EXPECT_TRUE(InformatieGemeld(LegeSelectieMelding));
    EXPECT_EQ(testenv::script().last()->caption, "Afdrukken");
    EXPECT_TRUE(afdrukken().isEmpty());
    EXPECT_FALSE(HoofdDataModule->VerdeellijstQuery->active());
}

} // namespace
