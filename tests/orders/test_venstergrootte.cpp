// Every window of the catalogue and of order entry opens where its frame
// lies within a screen of 800 x 600: the windows that a command opens, found
// from their own declarations, and the searches and dialogs they open.

#include "catalogusfixture.h"
#include "sourceclasses.h"
#include "windowsize.h"

#include "catalogue/artikelen/zoekenartikel.h"
#include "catalogue/artikelen/zoekenartikeloptekst.h"
#include "catalogue/groepen/hoofdgroepzoeken.h"
#include "catalogue/groepen/subgroepzoeken.h"
#include "catalogue/groepkortingen/groepkortingen.h"
#include "catalogue/klanten/zoekenklant.h"
#include "catalogue/klanten/zoekenroute.h"
#include "catalogue/kortingperklant/kortingzoeken.h"
#include "catalogue/mailing/brieven.h"
#include "catalogue/klantgrid/selectieprijsafspraken.h"
#include "catalogue/klantgrid/verwijderselectie.h"
#include "catalogue/routes/routezoeken.h"
#include "catalogue/zoeklijst.h"
#include "core/hoofdvenster/vensteropdrachten.h"
#include "orders/ordertables.h"
#include "orders/standaard/standaardopties.h"
#include "orders/veiling/splitsenvba.h"
#include "orders/veiling/verwerkenvbafactuur.h"
#include "orders/zoeken/zoekenorders.h"
#include "platform/controls/dbgrid.h"

#include <QScrollBar>
#include <QSet>

#include <functional>
#include <vector>

namespace {

// The searches and dialogs that the windows open.
struct Geopend {
    // The class name as text, used in failure messages and to look up which windows were checked.
    const char *naam;
    // Makes a new window on each call; the caller owns it and must delete it.
    std::function<QWidget *()> maak;
};
// Builds a list of makers, so no window exists until `maak` is called. Unlike the command windows,
// which are found from their declarations, a new search or dialog has to be added here by hand.
std::vector<Geopend> geopendeVensters()
{
    return {
        {"TZoekenArtikelForm", [] { return new TZoekenArtikelForm; }},
        {"TZoekenArtikelOpTekstForm", [] { return new TZoekenArtikelOpTekstForm; }},
        {"TZoekenProduktieGroepenForm", [] { return new TZoekenProduktieGroepenForm; }},
        {"TZoekenArtikelGroepForm", [] { return new TZoekenArtikelGroepForm; }},
        {"TZoekenRouteform", [] { return new TZoekenRouteform; }},
        {"TZoekenDebiteurenForm", [] { return new TZoekenDebiteurenForm; }},
        {"TzknonddebRtsForm", [] { return new TzknonddebRtsForm; }},
        {"TZoekenKortingPerKlantPerArtikelForm", [] { return new TZoekenKortingPerKlantPerArtikelForm; }},
        {"TZoekenKortingPerKlantPerArtikelgroepForm", [] { return new TZoekenKortingPerKlantPerArtikelgroepForm; }},
        {"TPrijsAfsprakenPerArtikelgroepOptionForm", [] { return new TPrijsAfsprakenPerArtikelgroepOptionForm; }},
        {"TSelectiePrijsAfsprakenForm", [] { return new TSelectiePrijsAfsprakenForm; }},
        {"TDeleteSelectieForm", [] { return new TDeleteSelectieForm; }},
        {"TMakeNewLetterForm", [] { return new TMakeNewLetterForm; }},
        {"TZoekenOrdersForm", [] { return new TZoekenOrdersForm; }},
        {"TPrijsAfsprakenPerArtikelgroepOptionForm2", [] { return new TPrijsAfsprakenPerArtikelgroepOptionForm2; }},
        {"TSplitsenVBAForm", [] { return new TSplitsenVBAForm; }},
        {"TVerwerkenVBAFactuurForm", [] { return new TVerwerkenVBAFactuurForm; }},
    };
}

// Gives both tests a database with the catalogue's and the orders' tables, and bekijk, which takes
// one window through showing, measuring, closing and deleting.
class VensterGrootte : public CatalogusFixture {
protected:
    void Tabellen(core::TableCatalog &catalogus) override
    {
        // The order tables come on top of the base's tables, because the list holds windows of
        // both parts.
        CatalogusFixture::Tabellen(catalogus);
        orders::registerOrderTables(catalogus);
    }
    void TearDown() override
    {
        // Registration is kept outside the fixture and would last into later tests. This also runs
        // after the test on the search lists, which does not register any windows itself.
        for (const QMetaObject *m : hfd::declaredForms())
            hfd::unregisterWindow(QString::fromLatin1(m->className()));
        CatalogusFixture::TearDown();
    }

    // Shown as a user meets it, then closed again.
    static void bekijk(QWidget *w, const QString &naam)
    {
        // ASSERT leaves just this function, so after a window that could not be made the test goes
        // on with the next one.
        ASSERT_TRUE(w) << naam.toStdString();
        // Becomes null by itself when the window is destroyed, so the delete below does no harm if
        // closing already removed it.
        QPointer<QWidget> venster = w;
        w->show();
        // Pending events are handled first, because the position and the frame are known only once
        // the window is really on screen.
        settle();
        const QRect r = windowsize::framed(w);
        EXPECT_TRUE(windowsize::fitsWhereItOpens(w))
            << naam.toStdString() << " stands at " << r.x() << "," << r.y() << " and is " << r.width() << " x "
            << r.height() << " with its frame";
        // A window that deletes itself on close could vanish during dlg::done. With this off, the
        // delete below decides when it goes.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        dlg::done(w, dlg::mrCancel);
        settle();
        delete venster.data();
        settle();
    }
};

TEST_F(VensterGrootte, EveryWindowOpensWithinAScreenOf800x600)
{
    // The windows of the commands.
    const QSet<QString> hier = sourceclasses::writtenIn(QStringLiteral(FACT_SOURCE_DIR "/catalogue")) +
                               sourceclasses::writtenIn(QStringLiteral(FACT_SOURCE_DIR "/orders"));
    // Must come before createWindow, which finds a window by its registered name.
    hfd::registerDeclaredForms();
    int bekeken = 0;
    for (const QMetaObject *m : hfd::declaredForms()) {
        const QString naam = QString::fromLatin1(m->className());
        if (!hier.contains(naam))
            continue;
        SCOPED_TRACE(naam.toStdString());
        bekijk(hfd::createWindow(naam), naam);
        ++bekeken;
    }
    // A lower bound, so the test cannot pass on an empty loop, for instance when the scan of the
    // sources finds no class.
    EXPECT_GE(bekeken, 25);

    // The windows they open.
    for (const auto &v : geopendeVensters()) {
        SCOPED_TRACE(v.naam);
        bekijk(v.maak(), QString::fromLatin1(v.naam));
    }
}

// A search of one size shows every column of its list whole: no horizontal
// scroll bar under it.
TEST_F(VensterGrootte, EveryFixedSizeSearchListShowsItsColumnsWhole)
{
    QStringList bekeken;
    for (const auto &v : geopendeVensters()) {
        QPointer<QWidget> w = v.maak();
        // Windows that are not list searches are dropped before they are shown. They need no
        // closing, just the delete.
        if (!qobject_cast<TZoekLijstForm *>(w)) {
            delete w.data();
            continue;
        }
        SCOPED_TRACE(v.naam);
        w->show();
        settle();
        // Equal minimum and maximum mean the user cannot resize the window. This is asked after
        // showing, so limits set while it opens count too. A window that can be resized is left
        // out.
        if (w->minimumSize() != w->maximumSize()) {
            delete w.data();
            continue;
        }
        const auto grids = w->findChildren<controls::DBGrid *>();
        // Without a grid the loop below would check nothing and the window would pass unnoticed.
        EXPECT_FALSE(grids.isEmpty());
        for (const controls::DBGrid *g : grids)
            EXPECT_FALSE(g->horizontalScrollBar()->isVisible()) << "a horizontal scroll bar under the list";
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        dlg::done(w, dlg::mrCancel);
        settle();
        delete w.data();
        settle();
        bekeken << QString::fromLatin1(v.naam);
    }
    // The description searches and the discount searches among them.
    for (const char *naam : {"TZoekenArtikelForm", "TZoekenProduktieGroepenForm", "TZoekenArtikelGroepForm",
                             "TZoekenRouteform", "TZoekenDebiteurenForm", "TZoekenKortingPerKlantPerArtikelForm",
                             "TZoekenKortingPerKlantPerArtikelgroepForm", "TZoekenOrdersForm"})
        EXPECT_TRUE(bekeken.contains(QString::fromLatin1(naam))) << naam << " is not of one size";
}

} // namespace
