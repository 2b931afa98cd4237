// The purchase-order rules on the company's tables: a new order that fails
// halfway leaves the current lines and the history as they were, and
// whole-number quantities.

#include "receptfixture.h"

#include "platform/db/errors.h"
#include "recipes/inkoop/bestelregels.h"

namespace {

class BestelRegels : public ReceptFixture {
protected:
    static void regel(const char *tabel, int volgnr, int groothandel)
    {
        db::Table t(HoofdDataModule->ZarnDatabase, QString::fromLatin1(tabel));
        t.open();
        tablefixture::addRow(t, {{"BestVolgNr", volgnr}, {"BestOrderNr", 7}, {"BestGrhNr", groothandel}, {"BestNu", 1}});
    }
    static QStringList nummers(const char *tabel)
    {
        db::Table t(HoofdDataModule->ZarnDatabase, QString::fromLatin1(tabel));
        t.open();
        return tablefixture::kolom(t, QStringLiteral("BestVolgNr"));
    }
};

TEST_F(BestelRegels, ANewOrderThatFailsHalfwayMovesNothing)
{
    regel("bsl", 1, 1);
    regel("bsl", 2, 1);
    regel("bsltot", 9, 1);
    // The assortment cannot be read once the lines have been moved.
    HoofdDataModule->ZarnDatabase->dropTable(QStringLiteral("ass"));
    inkoop::LopendeBestelling b;
    b.groothandel = 1;
    b.orderNummer = 8;
    EXPECT_THROW(inkoop::NieuweBestelling(*HoofdDataModule->ZarnDatabase, b, true), db::DbError);
    EXPECT_FALSE(HoofdDataModule->ZarnDatabase->inTransaction());
    EXPECT_EQ(nummers("bsl"), QStringList({"1", "2"}));
    EXPECT_EQ(nummers("bsltot"), QStringList({"9"}));
    // Without the assortment the same order goes through.
    inkoop::NieuweBestelling(*HoofdDataModule->ZarnDatabase, b, false);
    EXPECT_TRUE(nummers("bsl").isEmpty());
    EXPECT_EQ(nummers("bsltot"), QStringList({"9", "10", "11"}));
}

TEST_F(BestelRegels, AQuantityIsAWholeNumber)
{
    const std::pair<const char *, std::optional<int>> gevallen[] = {
        {"3", 3}, {" 12 ", 12}, {"0", 0}, {"-2", -2}, {"2,5", std::nullopt}, {"2.5", std::nullopt},
        {"", std::nullopt}, {"drie", std::nullopt},
    };
    for (const auto &[tekst, verwacht] : gevallen)
        EXPECT_EQ(inkoop::LeesGeheelAantal(QString::fromLatin1(tekst)), verwacht) << tekst;
}

} // namespace
