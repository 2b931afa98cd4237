#pragma once
// Steps that every customer-grid window (TKlantGridForm) promises alike,
// driven as a user would.

#include "gridkit.h"

#include "catalogue/klantgrid/klantgrid.h"
#include "platform/db/db.h"
#include "testenv.h"

namespace gridkit {

// A second row for an article the customer has (the first row's): a new
// row at the end, the code typed, the row left; the duplicate question is
// answered with `antwoord`. Checks the question's text and what each
// answer leaves: Yes the new row still being inserted without a code (then
// dropped), No no row being inserted.
inline void TweedeRijVoorArtikel(TKlantGridForm *form, const QString &kode, int antwoord, const QString &vraag)
{
    controls::DBGrid *grid = form->Grid;
    naarCel(grid, 0, 0);
    alsGebruiker(grid, [&] { QTest::keyClick(grid, Qt::Key_Down); });  // a new row
    ASSERT_EQ(form->RijenTable->state(), db::DatasetState::Insert);
    naarCel(grid, grid->model()->rowCount() - 1, 0);
    typ(grid, kode);
    tab();
    testenv::script().clear();
    testenv::script().answer(antwoord);
    alsGebruiker(grid, [&] { QTest::keyClick(grid, Qt::Key_Up); });  // leaving the row posts it
    EXPECT_EQ(testenv::script().texts(), QStringList({vraag}));
    if (antwoord == dlg::mrYes) {
        EXPECT_EQ(form->RijenTable->state(), db::DatasetState::Insert);
        EXPECT_TRUE(form->RijenTable->fieldByName(QStringLiteral("ArtikelKode")).isNull());
        form->RijenTable->cancel();
    } else {
        EXPECT_EQ(form->RijenTable->state(), db::DatasetState::Browse);
    }
    BedrijfFixture::settle();
}

} // namespace gridkit
