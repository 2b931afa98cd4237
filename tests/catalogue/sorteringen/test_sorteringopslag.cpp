// Saving a sorting on the company's own tables: the article row, the str.db
// row and the lines go in one transaction, and a failure stores none of
// them while the rows and the cached lines stay as the user left them.

#include "catalogue/sorteringen/sorteringregels.h"
#include "catalogusfixture.h"
#include "core/start/hoofddatamodule.h"

#include <gtest/gtest.h>

namespace {

// Runs SlaOp on the company's own tables and then reads back what was stored and in which state
// the cursors were left. The fixture opens three cursors: the article and sorting rows post
// directly, while the lines wait in a cache until they are applied. Each test brings the cursors
// into the state a user would have reached, lets SlaOp write everything at once, and counts the
// stored rows through a separate cursor. The failing cases provoke a key collision in the lines.
class SorteringOpslag : public CatalogusFixture {
protected:
    void SetUp() override
    {
        CatalogusFixture::SetUp();
        db::Database *d = HoofdDataModule->ZarnDatabase;
        art = std::make_unique<db::Table>(d, QStringLiteral("art"));
        str = std::make_unique<db::Table>(d, QStringLiteral("str"));
        lijnen = std::make_unique<db::Table>(d, QStringLiteral("strign"));
        // Set before the opening, so that rows added by lijn() wait in memory. The tests need them
        // pending there to see what a failed save does to the cache.
        lijnen->setCachedUpdates(true);
        for (db::Table *t : {art.get(), str.get(), lijnen.get()})
            t->open();
    }
    void lijn(const char *sortering, int volgNr, const char *artikel, double verhouding)
    {
        tablefixture::addRow(*lijnen, {{"SorteringKode", sortering},
                                       {"VolgNr", volgNr},
                                       {"ArtikelKode", artikel},
                                       {"Verhouding", verhouding}});
    }
    int opgeslagen(const char *tabel)
    {
        // A newly opened cursor sees only what the table holds, so lines still waiting in the
        // cache of lijnen are not counted.
        db::Table t(HoofdDataModule->ZarnDatabase, QString::fromLatin1(tabel));
        t.open();
        return t.recordCount();
    }
    std::unique_ptr<db::Table> art, str, lijnen;
};

TEST_F(SorteringOpslag, ANewSortingIsStoredWhole)
{
    // No field is typed here: the code and the total come from the last argument of SlaOp. Its 5
    // is the sum of the two proportions, 3 + 2.
    str->insert();
    lijn("900", 1, "1", 3);
    lijn("900", 2, "2", 2);
    sorteringen::SlaOp(*HoofdDataModule->ZarnDatabase, *art, *str, *lijnen, {QStringLiteral("900"), QStringLiteral("GEMENGD"), 5});
    EXPECT_FALSE(lijnen->updatesPending());
    EXPECT_EQ(opgeslagen("strign"), 2);
    EXPECT_EQ(str->lookup(QStringLiteral("Kode"), QStringLiteral("900"), QStringLiteral("Totaal")).toDouble(), 5.0);
    // The article row keeps the code as a number and the sorting row as text, hence 900 here and
    // "900" above.
    EXPECT_EQ(art->lookup(QStringLiteral("Kode"), 900, QStringLiteral("Type")).toString(), QStringLiteral("S"));
}

TEST_F(SorteringOpslag, AFailingLineStoresNothingAndKeepsTheEntry)
{
    // A line left over under this number: the new one collides with it.
    lijn("900", 1, "4", 1);
    // Applying writes the line and committing empties the cache, so it counts as stored before the
    // real entry begins.
    lijnen->applyUpdates();
    lijnen->commitUpdates();

    str->insert();
    lijn("900", 1, "1", 3);
    try {
        sorteringen::SlaOp(*HoofdDataModule->ZarnDatabase, *art, *str, *lijnen,
                           {QStringLiteral("900"), QStringLiteral("GEMENGD"), 3});
        ADD_FAILURE() << "no error";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::KeyViolation);
    }
    EXPECT_FALSE(HoofdDataModule->ZarnDatabase->inTransaction());
    EXPECT_EQ(opgeslagen("art"), 0);
    EXPECT_EQ(opgeslagen("str"), 0);
    EXPECT_EQ(opgeslagen("strign"), 1);
    // Still entering the sorting, its line still in the cache.
    EXPECT_EQ(str->state(), db::DatasetState::Insert);
    // SlaOp filled in this code, not the test, and it is still in the record after the failure.
    EXPECT_EQ(str->fieldByName(QStringLiteral("Kode")).asString(), QStringLiteral("900"));
    EXPECT_TRUE(lijnen->updatesPending());
    EXPECT_EQ(art->state(), db::DatasetState::Browse);
}

TEST_F(SorteringOpslag, AChangedSortingThatFailsIsBackInEditState)
{
    tablefixture::addRow(*art, {{"Kode", 800}, {"Omschrijving", "MIX"}, {"Type", "S"}});
    tablefixture::addRow(*str, {{"Kode", "800"}, {"Totaal", 1.0}});
    lijn("800", 1, "1", 1);
    lijn("800", 2, "2", 1);
    lijnen->applyUpdates();
    lijnen->commitUpdates();

    ASSERT_TRUE(art->locate(QStringLiteral("Kode"), 800));
    art->edit();
    ASSERT_TRUE(str->locate(QStringLiteral("Kode"), QStringLiteral("800")));
    str->edit();
    // The cache accepts the duplicate; the collision comes up only when SlaOp applies the lines.
    lijn("800", 2, "3", 1); // the key of a stored line
    EXPECT_THROW(sorteringen::SlaOp(*HoofdDataModule->ZarnDatabase, *art, *str, *lijnen,
                                    {QStringLiteral("800"), QStringLiteral("ANDERS"), 2}),
                 db::DbError);
    // The old description and total are found, so neither "ANDERS" nor 2 was stored.
    EXPECT_EQ(art->lookup(QStringLiteral("Kode"), 800, QStringLiteral("Omschrijving")).toString(), QStringLiteral("MIX"));
    EXPECT_EQ(str->lookup(QStringLiteral("Kode"), QStringLiteral("800"), QStringLiteral("Totaal")).toDouble(), 1.0);
    EXPECT_EQ(art->state(), db::DatasetState::Edit);
    EXPECT_EQ(str->state(), db::DatasetState::Edit);
    EXPECT_TRUE(lijnen->updatesPending());
    art->cancel();
    str->cancel();
}

} // namespace
