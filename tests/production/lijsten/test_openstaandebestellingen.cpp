// "Afdrukken openstaande bestellingen" driven as a user drives it: its
// check, which orders and lines are listed with their status texts, and the
// shared query closed after every run.

#include "orderlijstfixture.h"

#include "core/start/hoofddatamodule.h"
#include "platform/db/db.h"
#include "production/lijsten/openstaandebestellingen.h"

#include <QDateEdit>

namespace {

// Runs the list of open orders against rows put into the order tables and compares the printed
// text. Each printing test inserts orders and lines first, then calls openOp, which opens the
// dialog and enters the last order date, and then runs it. An order is listed by its status and
// order date, and its lines by their type. The shared query has to be closed again after a print.
class Openstaand : public OrderlijstFixture<TAfdrukkenOverzichtBestellingenForm> {
protected:
    void openOp(const QDate &d = Dag)
    {
        open();
        datum("OrderdatumTotEnMetEdit", d.toString(QStringLiteral("dd-MM-yyyy")));
    }
};

TEST_F(Openstaand, OpensFromItsMenuCommandWithTodayAndFitsTheSmallScreen)
{
    ASSERT_NO_FATAL_FAILURE(openViaOpdracht("Openstaandebestellingen1Click"));
    EXPECT_EQ(form->windowTitle(), "Afdrukken openstaande bestellingen");
    EXPECT_EQ(edit("OrderdatumTotEnMetEdit")->text(), QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    // The text field and the date picker show the same date and have to agree from the start.
    EXPECT_EQ(control<QDateEdit>("OrderTotEnMetDateTimePicker")->date(), QDate::currentDate());
}

TEST_F(Openstaand, ADateThatIsNoDateIsRefused)
{
    open();
    typ("OrderdatumTotEnMetEdit", QStringLiteral("32-12-2026"));
    uitvoeren();
    EXPECT_TRUE(FoutGemeld(QStringLiteral("De waarde tot en met welke orderdatum\ru wilt afdrukken is onjuist.")));
    EXPECT_EQ(focus(), "OrderdatumTotEnMetEdit");
    EXPECT_TRUE(afdrukken().isEmpty());
}

TEST_F(Openstaand, OrdersBelowProcessedUpToTheDateWithTheirArticleAndSortingLines)
{
    const struct {
        Order order;
    } orders[] = {
        {{1, 7, Dag, Dag, 1, 1, 1, 1, "Van Dam"}},
        {{2, 8, Dag, Dag.addDays(-3), 2, 1, 1, 1, "De Wit"}},
        {{3, 9, Dag, Dag, 3, 1, 1, 1, "Jansen"}},
        {{4, 9, Dag, Dag, 4}},            // processed
        {{5, 9, Dag, Dag.addDays(1), 1}}, // dated after the day
    };
    for (const auto &o : orders)
        Voeg(o.order);
    Voeg(Regel{1, 2, 30, "S", "B", 1, Dag, "Sortering"});
    Voeg(Regel{1, 1, 10, "N", "B", 2.5, Dag, "Wit brood"});
    // Component lines (B) and text lines (T) do not come on this list, so neither appears in the
    // expected text.
    Voeg(Regel{1, 3, 31, "B", "B", 4, Dag, "Onderdeel"});
    Voeg(Regel{1, 4, 0, "T", "B", 0, Dag, "Tekst"});
    // This line has BRCKode C and is listed here, while the distribution list leaves such lines
    // out.
    Voeg(Regel{2, 1, 20, "N", "C", 1, Dag.addDays(1), "Appeltaart"}); // the order's delivery date is shown
    Voeg(Regel{3, 1, 10});
    Voeg(Regel{4, 1, 10});
    Voeg(Regel{5, 1, 10});
    openOp();
    uitvoeren();
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    ASSERT_EQ(afdrukken().size(), 1);
    // Order 2 shows both dates: its own row has the order date, 17 December less three days, so
    // 14-12-2026, and its article row has the delivery date 17-12-2026. The count 2.5 is printed
    // as 2,5 and a whole count without decimals.
    const QString verwacht =
        Kop(QStringLiteral("Overzicht bestellingen")) +
        QStringLiteral("\nKL.NR\tORDERNR\tDATUM\tNAAM/ARTIKEL\tSTATUS/AANTAL\n"
                       "7\t1\t17-12-2026\tVan Dam\tAfleverbon/bestelbon maken\n"
                       "10\t17-12-2026\tWit brood\t2,5\n"
                       "30\t17-12-2026\tSortering\t1\n"
                       "8\t2\t14-12-2026\tDe Wit\tFaktureren\n"
                       "20\t17-12-2026\tAppeltaart\t1\n"
                       "9\t3\t17-12-2026\tJansen\tFaktuur verwerken\n"
                       "10\t17-12-2026\tWit brood\t1\n");
    // Compares as many characters as the expected text has.
    EXPECT_EQ(laatste().left(verwacht.size()), verwacht) << laatste().toStdString();
    EXPECT_FALSE(HoofdDataModule->OverzichtBestellingenQuery->active());
}

TEST_F(Openstaand, NoOpenOrderSaysTheSelectionIsEmpty)
{
    // The date fits and the order has a line, so status 4 alone keeps it off the list.
    Voeg(Order{4, 9, Dag, Dag, 4});
    Voeg(Regel{4, 1, 10});
    openOp();
    uitvoeren();
    EXPECT_TRUE(InformatieGemeld(LegeSelectieMelding));
    EXPECT_TRUE(afdrukken().isEmpty());
}

} // namespace
