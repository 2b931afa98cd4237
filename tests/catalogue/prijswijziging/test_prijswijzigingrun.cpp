// The mass price change's run on the company's own tables while another PC
// holds an article: nothing is changed.

#include "catalogue/prijswijziging/prijswijzigingregels.h"
#include "catalogusfixture.h"
#include "core/start/hoofddatamodule.h"
#include "onderhoudkit.h"

#include <gtest/gtest.h>

namespace {

// Seeds three articles, has a second session hold one of them, runs the price change and then
// reads the stored prices back. The lock is taken before the run and released before the table is
// refreshed and read.
class PrijsWijzigingVergrendeld : public CatalogusFixture {};

TEST_F(PrijsWijzigingVergrendeld, LockedArticleLeavesEveryPriceAsItWas)
{
    auto &art = *HoofdDataModule->ArtikelTabel;
    for (int kode : {1, 2, 3})
        voegToe(art, {{"Kode", kode}, {"Artikelgroepkode", "BR"}, {"Verkoopprijs", 1.0 * kode}});
    onderhoudkit::OtherPc piet(HoofdDataModule->ZarnSession, QStringLiteral("piet"), BedrijfsMap());
    ASSERT_TRUE(piet.ready());
    ASSERT_TRUE(piet.hold(QStringLiteral("art"), 2));

    // The held article is the middle one, so a run that raised article 1 before meeting the lock
    // would fail the price check below.
    const auto u = prijswijziging::VoerUit(*HoofdDataModule->ZarnDatabase, {"BR"},
                                           {prijswijziging::Richting::Verhoging, prijswijziging::Soort::Bedrag, 2, 1});
    EXPECT_EQ(u.fout, QStringLiteral("Artikel 2 is in gebruik; er zijn geen prijzen gewijzigd."));
    EXPECT_EQ(u.gewijzigd, 0);
    // Reporting the error is not enough: the run must also have ended its transaction.
    EXPECT_FALSE(HoofdDataModule->ZarnDatabase->inTransaction());

    ASSERT_TRUE(piet.release(QStringLiteral("art")));
    art.open();
    art.refresh();
    for (int kode : {1, 2, 3}) {
        ASSERT_TRUE(art.findKey({kode}));
        EXPECT_DOUBLE_EQ(art.fieldByName("Verkoopprijs").asFloat(), 1.0 * kode) << kode;
    }
}

} // namespace
