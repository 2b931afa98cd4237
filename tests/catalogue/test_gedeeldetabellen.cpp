// Two catalogue windows on the same table of the data module, opened from
// their commands as the user opens them: closing the one that opened the
// table leaves it open for the other.

#include "catalogusfixture.h"
#include "onderhoudkit.h"
#include "opdrachtkit.h"

#include "catalogue/artikelen/artikelen.h"
#include "catalogue/groepen/subgroepen.h"
#include "catalogue/kortingperklant/kortingperartikelgroep.h"
#include "catalogue/kortingperklant/prijsafspraakperartikel.h"
#include "catalogue/sorteringen/sorteringen.h"

#include <QPointer>

#include <functional>

namespace {

// Opens two windows that share a table, closes them one after the other and checks that the
// table's user count returns to 0. A Venster couples a command name with a function that opens its
// window, and a Geval joins two of them to the shared table. The test hands these steps to the
// kit, while guarded pointers tell whether a window still exists.
struct Venster {
    const char *opdracht;
    std::function<QWidget *()> open;
};

template<class W>
Venster venster(const char *opdracht)
{
    // The std::function hides the window class, so that windows of different types fit in one list
    // of cases. A window that did not open comes back as null and is caught in open().
    return {opdracht, [opdracht]() -> QWidget * {
                QPointer<W> w;
                openViaOpdracht(w, opdracht);
                return w.data();
            }};
}

struct Geval {
    const char *tabel;
    Venster eerste;
    Venster tweede;
};

class GedeeldeTabellen : public CatalogusFixture {
protected:
    void TearDown() override
    {
        // Only windows that a failed test left open are still set here; the pointers of closed
        // ones have become null.
        for (const QPointer<QWidget> &w : std::as_const(m_open))
            if (w)
                dlg::done(w, dlg::mrCancel);
        settle();
        CatalogusFixture::TearDown();
    }

    void open(const Venster &v, QPointer<QWidget> &w)
    {
        SCOPED_TRACE(v.opdracht);
        w = v.open();
        // A failed ASSERT leaves only this function, not the calling test, and the null pointer is
        // then not added to m_open.
        ASSERT_TRUE(w);
        m_open << w;
    }
    // As its own "&Afsluiten" closes it.
    static void sluit(QPointer<QWidget> &w)
    {
        ASSERT_TRUE(w);
        click(w, "AfsluitenBitBtn");
        settle();
        // The pointer becomes null only when the window is destroyed, so merely hiding it would
        // fail here.
        EXPECT_FALSE(w);
    }

    QList<QPointer<QWidget>> m_open;
};

TEST_F(GedeeldeTabellen, ClosingOneWindowLeavesTheTableOpenForTheOther)
{
    const Geval gevallen[] = {
        {"ArtikelTabel", venster<TOnderhoudArtikelenForm>("AlgemeenOnderhoudArtikelenMIClick"),
         venster<TOnderhoudSorteringenForm>("AlgemeenOnderhoudSorteringenMIClick")},
        {"ArtikelTabel", venster<TOnderhoudSorteringenForm>("AlgemeenOnderhoudSorteringenMIClick"),
         venster<TOnderhoudKortingPerKlantPerArtikelForm>("VerkoopOnderhoudKortingPerKlantPerArtikelMIClick")},
        {"ArtikelGroepenTabel", venster<TOnderhoudArtikelenForm>("AlgemeenOnderhoudArtikelenMIClick"),
         venster<TOnderhoudArtikelgroepenForm>("AlgemeenOnderhoudArtikelgroepenMIClick")},
        {"ArtikelGroepenTabel", venster<TOnderhoudArtikelgroepenForm>("AlgemeenOnderhoudArtikelgroepenMIClick"),
         venster<TOnderhoudKortingPerKlantPerArtikelgroepForm>("VerkoopOnderhoudKortingPerKlantPerArtikelgroepMIClick")},
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(std::string(g.tabel) + ": " + g.eerste.opdracht + ", then " + g.tweede.opdracht);
        // The table is looked up by its object name under the data module; an unknown name ends
        // the test.
        auto *gedeeld = HoofdDataModule->findChild<db::Table *>(QString::fromLatin1(g.tabel));
        ASSERT_TRUE(gedeeld);
        QPointer<QWidget> eerste, tweede;
        onderhoudkit::sharedTableStaysOpenForTheOtherWindow(
            *gedeeld, [&] { open(g.eerste, eerste); }, [&] { sluit(eerste); }, [&] { open(g.tweede, tweede); },
            [&] { sluit(tweede); });
        // A count left above 0 would also carry over into the next case, which can use the same
        // table.
        EXPECT_EQ(HoofdDataModule->Gebruikers(gedeeld), 0);
    }
}

} // namespace
