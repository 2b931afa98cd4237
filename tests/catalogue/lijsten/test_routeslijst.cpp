// The route list: the checks in order with their focus, the range of
// numbers through the list's own tables, and every run taking back its
// filter.

#include "lijstfixture.h"

#include "catalogue/lijsten/routeslijst.h"
#include "platform/db/db.h"

namespace {

// Prints the route list over four routes and compares the page text, first for the full range and
// then for a narrower one run twice. The fixture adds the routes before each test, and the tests
// drive the form through its two number edits. The last checks look at the form's own table, since
// a filter left on it would hide routes from a later run.
class Routes : public LijstFixture<TAfdrukkenRoutesForm> {
protected:
    void SetUp() override
    {
        LijstFixture::SetUp();
        // Route 12 shows that order and range go by number: as text it would come before 2.
        for (const auto &[kode, oms] : {std::pair{1, "NOORD"}, {2, "OOST"}, {5, "NOORDOOST"}, {12, "ZUID"}})
            voegToe(*HoofdDataModule->RoutesTabel, {{"Kode", kode}, {"Omschrijving", oms}});
    }
    static QString lijst(const QString &regels)
    {
        return Kop("Routes") + "\nKode\tRoute omschrijving\n" + regels + "\nPagina 1";
    }
};

TEST_F(Routes, OpensFromTheMenuWithItsStartValues)
{
    openViaOpdracht("Routes1Click");
    EXPECT_EQ(form->windowTitle(), "Afdrukken routes");
    EXPECT_EQ(edit("RoutenummerVanEdit")->text(), "1");
    EXPECT_EQ(edit("RoutenummerTotEnMetEdit")->text(), "99");
    EXPECT_EQ(edit("RoutenummerTotEnMetEdit")->maxLength(), 8);
}

TEST_F(Routes, ChecksInOrderWithTheirFocus)
{
    NummerControles("RoutenummerVanEdit", "RoutenummerTotEnMetEdit", "routenummer");
}

TEST_F(Routes, PrintsTheRangeAndTakesBackTheFilter)
{
    open();
    uitvoeren();
    EXPECT_EQ(laatste(), lijst("1\tNOORD\n2\tOOST\n5\tNOORDOOST\n12\tZUID"));
    typ("RoutenummerVanEdit", "2");
    typ("RoutenummerTotEnMetEdit", "5");
    uitvoeren();
    uitvoeren();
    const QStringList a = afdrukken();
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a[1], lijst("2\tOOST\n5\tNOORDOOST"));
    EXPECT_EQ(a[2], a[1]);
    // Both are checked after the narrowed runs: the filter is off and the table counts four routes
    // again, not the two printed.
    EXPECT_FALSE(form->RoutesTable->filtered());
    EXPECT_EQ(form->RoutesTable->recordCount(), 4);
}

} // namespace
