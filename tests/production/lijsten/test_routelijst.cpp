// "Afdrukken routelijst" driven as a user drives it: its checks, a page per
// route with the orders of the day's batch, and the data module's order
// headers left as they were.

#include "orderlijstfixture.h"

#include "core/start/hoofddatamodule.h"
#include "platform/db/db.h"
#include "production/lijsten/routelijst.h"

#include <QDateEdit>

namespace {

// Runs the route list and compares each printed page with the orders expected on it. Orders are
// inserted first, then openOp opens the dialog and enters the delivery date, and a test may narrow
// the route range before the run. An order is listed by its delivery date, production number and
// route. The list shares the data module's table of order headers, so the main test also checks
// the state of that table after the print.
class Routelijst : public OrderlijstFixture<TAfdrukkenRoutelijstForm> {
protected:
    void openOp(const QDate &d = Dag)
    {
        open();
        datum("AfleverdatumEdit", d.toString(QStringLiteral("dd-MM-yyyy")));
    }
};

// The heading of one route's page: Route(1, "Noord") gives the route line with 1 and Noord, then
// the line of column names.
QString Route(int kode, const char *naam)
{
    return QStringLiteral("Routekode:\t%1\t%2\nKL.NR\tNAAM\tADRES\tWOONPLAATS\tORDERNR\tPARAAF\tROUTEVOLGNR\n")
        .arg(kode)
        .arg(QString::fromLatin1(naam));
}

TEST_F(Routelijst, OpensFromItsCommandWithItsDefaultsAndFitsTheSmallScreen)
{
    ASSERT_NO_FATAL_FAILURE(openViaOpdracht("Routelijst1Click"));
    EXPECT_EQ(form->windowTitle(), "Afdrukken routelijst");
    // The delivery date starts at tomorrow, not today, in both the text field and the picker.
    const QDate morgen = QDate::currentDate().addDays(1);
    EXPECT_EQ(edit("AfleverdatumEdit")->text(), morgen.toString(QStringLiteral("dd-MM-yyyy")));
    EXPECT_EQ(control<QDateEdit>("AfleverDateTimePicker")->date(), morgen);
    EXPECT_EQ(edit("RoutenummerVanEdit")->text(), "1");
    EXPECT_EQ(edit("RoutenummerTotEnMetEdit")->text(), "99");
    EXPECT_EQ(edit("RoutenummerTotEnMetEdit")->maxLength(), 8);
    EXPECT_EQ(edit("ProduktieNummerEdit")->text(), "1");
}

TEST_F(Routelijst, ChecksTheRouteRangeTheProductionNumberAndTheDateInOrder)
{
    // The two field names serve twice: they are the fields typed in and the fields that must have
    // the focus after an error.
    Controles("RoutenummerVanEdit", "RoutenummerTotEnMetEdit", "routenummer");
}

TEST_F(Routelijst, APagePerRouteWithTheOrdersOfTheDaysBatch)
{
    // The orders go in out of sequence: route 2 comes before route 1, and sequence number 2 before
    // 1. The list has to sort them by route and then by sequence number.
    Voeg(Order{5, 7, Dag, Dag, 1, 1, 2, 3, "De Wit", "Kerkplein 2", "Delft"});
    Voeg(Order{2, 8, Dag, Dag, 1, 1, 1, 2, "Bakkerij Jansen", "Dorpsstraat 1", "Leiden"});
    Voeg(Order{1, 9, Dag, Dag, 1, 1, 1, 1, "Van Dam", "Markt 5", "Gouda"});
    Voeg(Order{3, 9, Dag.addDays(1), Dag, 1, 1, 1});   // another day
    Voeg(Order{4, 9, Dag, Dag, 1, 2, 1});              // another batch
    Voeg(Order{6, 9, Dag, Dag, 1, 1, 3});              // outside the range
    // The highest order number of eight digits still has to be listed, last on route 2 through its
    // sequence number 9.
    Voeg(Order{99999999, 9, Dag, Dag, 1, 1, 2, 9, "Laatste", "Eind 9", "Ede"});
    // The table is opened beforehand, so that the checks at the end can tell whether the run left
    // it open and on the same index.
    HoofdDataModule->OrderHoofdgegevensTabel->open();
    const QString index = HoofdDataModule->OrderHoofdgegevensTabel->indexName();
    openOp();
    // The default end of 99 would let in the order on route 3.
    typ("RoutenummerTotEnMetEdit", QStringLiteral("2"));
    uitvoeren();
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    ASSERT_EQ(afdrukken().size(), 1);
    // All routes are in one print with a form feed between pages, so two routes give two parts.
    const QStringList paginas = laatste().split(u'\f');
    ASSERT_EQ(paginas.size(), 2) << laatste().toStdString();
    const QString kop = Kop(QStringLiteral("Routelijst voor: 17-12-2026")) + QStringLiteral("\n");
    const QString een = kop + Route(1, "Noord") +
                        QStringLiteral("9\tVan Dam\tMarkt 5\tGouda\t1\t......................\t1\n"
                                       "8\tBakkerij Jansen\tDorpsstraat 1\tLeiden\t2\t......................\t2\n");
    const QString twee = kop + Route(2, "Zuid") +
                         QStringLiteral("7\tDe Wit\tKerkplein 2\tDelft\t5\t......................\t3\n"
                                        "9\tLaatste\tEind 9\tEde\t99999999\t......................\t9\n");
    EXPECT_EQ(paginas[0].left(een.size()), een) << paginas[0].toStdString();
    EXPECT_EQ(paginas[1].left(twee.size()), twee) << paginas[1].toStdString();
    // The shared headers as they were.
    EXPECT_TRUE(HoofdDataModule->OrderHoofdgegevensTabel->active());
    EXPECT_EQ(HoofdDataModule->OrderHoofdgegevensTabel->indexName(), index);
    // No range was set before the run, so none may remain from the selection of the routes.
    EXPECT_FALSE(HoofdDataModule->OrderHoofdgegevensTabel->hasRange());
    EXPECT_TRUE(HoofdDataModule->OrderHoofdgegevensTabel->filter().isEmpty());
}

// Unlike the distribution list and the open-order list, this one gives no message for an empty
// selection.
TEST_F(Routelijst, NoOrdersPrintNothingAndSayNothing)
{
    openOp();
    uitvoeren();
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    EXPECT_TRUE(afdrukken().isEmpty());
}

} // namespace
