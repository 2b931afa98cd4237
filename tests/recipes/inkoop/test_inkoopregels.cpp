// The numbers of buying raw materials over a company's tables: a price
// record added gets the highest sequence number of all wholesalers + 1, a
// failed store keeps its input and numbers nothing, and the number proposed
// for a new purchase order as a table over the four tables that hold order
// numbers.

#include "receptfixture.h"

#include "platform/db/errors.h"
#include "platform/db/tableops.h"
#include "recipes/inkoop/inkoopregels.h"

#include <optional>

namespace {

// Runs the numbering functions of inkoop against the tables of the fixture's company database.
// Rows that must exist beforehand are put in through separate table objects, and then a function
// is called and its result is read back from the tables. SlaOpMetVolgnummer posts the record that
// a table is inserting or editing, so the tests bring the price table into that state first;
// HoogsteNummer and VoorgesteldOrderNummer only need the database.
class InkoopRegels : public ReceptFixture {
protected:
    static db::Table &prijzen() { return *HoofdDataModule->InkoopGrondstoffenTabel; }
    static void regel(const char *tabel, const char *volgVeld, const char *orderVeld, int volgNr, int orderNr)
    {
        db::Table t(HoofdDataModule->ZarnDatabase, QString::fromLatin1(tabel));
        t.open();
        tablefixture::addRow(t, {{volgVeld, volgNr}, {orderVeld, orderNr}});
    }
};

TEST_F(InkoopRegels, AnAddedPriceGetsTheHighestSequenceNumberOfAllWholesalersPlusOne)
{
    db::Table t(HoofdDataModule->ZarnDatabase, QStringLiteral("inkgsn"));
    t.open();
    // The highest number, 8, belongs to wholesaler 1, while the record added below is for
    // wholesaler 2, whose own highest is 3. The result must be 8 + 1 = 9; counting per wholesaler
    // would give 4.
    tablefixture::addRow(t, {{"Grstvolgnr", 8}, {"Grstnr", 1}, {"Grstgrhnd", 1}});
    tablefixture::addRow(t, {{"Grstvolgnr", 3}, {"Grstnr", 2}, {"Grstgrhnd", 2}});
    t.close();

    db::Table &p = prijzen();
    // Without a master the table is not limited to one master record's rows, so the look-ups on
    // Grstnr below can reach the rows of both wholesalers.
    p.setMasterSource(nullptr);
    p.open();
    p.append();
    p.fieldByName(QStringLiteral("Grstnr")).setAsInteger(5);
    p.fieldByName(QStringLiteral("Grstgrhnd")).setAsInteger(2);
    inkoop::SlaOpMetVolgnummer(*HoofdDataModule->ZarnDatabase, p, QStringLiteral("inkgsn"), QStringLiteral("Grstvolgnr"));
    EXPECT_EQ(p.state(), db::DatasetState::Browse);
    EXPECT_EQ(p.lookup(QStringLiteral("Grstnr"), 5, QStringLiteral("Grstvolgnr")).toInt(), 9);

    // A changed record keeps its number.
    ASSERT_TRUE(p.locate(QStringLiteral("Grstnr"), 2));
    p.edit();
    p.fieldByName(QStringLiteral("Grstoms")).setAsString(QStringLiteral("Suiker"));
    inkoop::SlaOpMetVolgnummer(*HoofdDataModule->ZarnDatabase, p, QStringLiteral("inkgsn"), QStringLiteral("Grstvolgnr"));
    EXPECT_EQ(p.lookup(QStringLiteral("Grstnr"), 2, QStringLiteral("Grstvolgnr")).toInt(), 3);
    // Still 9: storing the changed record drew no new number either.
    EXPECT_EQ(inkoop::HoogsteNummer(*HoofdDataModule->ZarnDatabase, QStringLiteral("inkgsn"), QStringLiteral("Grstvolgnr")), 9);
}

TEST_F(InkoopRegels, AFailedStoreKeepsTheInputAndStoresNothing)
{
    db::Table &p = prijzen();
    p.setMasterSource(nullptr);
    p.open();
    p.append();
    p.fieldByName(QStringLiteral("Grstoms")).setAsString(QStringLiteral("Zonder nummer"));
    // Grstnr is required.
    EXPECT_THROW(inkoop::SlaOpMetVolgnummer(*HoofdDataModule->ZarnDatabase, p, QStringLiteral("inkgsn"),
                                            QStringLiteral("Grstvolgnr")),
                 db::DbError);
    EXPECT_EQ(p.state(), db::DatasetState::Insert);
    EXPECT_EQ(p.fieldByName(QStringLiteral("Grstoms")).asString(), QStringLiteral("Zonder nummer"));
    // The transaction must be closed even though the call ended in an exception, or the next store
    // would start inside it.
    EXPECT_FALSE(HoofdDataModule->ZarnDatabase->inTransaction());
    p.cancel();
    // The price table was empty, and HoogsteNummer gives 0 for an empty table, so the refused
    // record left no row behind.
    EXPECT_EQ(inkoop::HoogsteNummer(*HoofdDataModule->ZarnDatabase, QStringLiteral("inkgsn"), QStringLiteral("Grstvolgnr")), 0);
}

TEST_F(InkoopRegels, TheProposedOrderNumberIsOneAboveTheHighestOfTheFourTables)
{
    // An empty optional leaves that table without rows. The highest number stands in a different
    // table from case to case, so leaving out one of the four fails at least one case: 70 in
    // bsltot gives 71, 80 in bestel gives 81.
    const struct {
        std::optional<int> bestel, besttot, bsl, bsltot;
        int voorstel;
    } gevallen[] = {
        {{}, {}, {}, {}, 1},
        {41, 57, {}, {}, 58},
        {41, {}, {}, {}, 42},
        {{}, 9, {}, {}, 10},
        {41, 57, 60, {}, 61},
        {41, 57, {}, 70, 71},
        {80, 57, 60, 70, 81},
    };
    // Runs on over the cases and ends at 14, below the order numbers expected, so a proposal taken
    // from the sequence field would be noticed.
    int volg = 0;
    for (const auto &g : gevallen) {
        // Emptied before each case, as rows left from an earlier one could hold the highest
        // number.
        for (const char *tabel : {"bestel", "besttot", "bsl", "bsltot"})
            db::emptyTable(*HoofdDataModule->ZarnDatabase, QString::fromLatin1(tabel));
        if (g.bestel)
            regel("bestel", "Bestvolgnr", "BestOrdernr", ++volg, *g.bestel);
        if (g.besttot)
            regel("besttot", "Besttvolgnr", "BesttOrdernr", ++volg, *g.besttot);
        if (g.bsl)
            regel("bsl", "BestVolgNr", "BestOrderNr", ++volg, *g.bsl);
        if (g.bsltot)
            regel("bsltot", "BestVolgNr", "BestOrderNr", ++volg, *g.bsltot);
        EXPECT_EQ(inkoop::VoorgesteldOrderNummer(*HoofdDataModule->ZarnDatabase), g.voorstel) << g.voorstel;
    }
}

} // namespace
