// Every window of the program opened on a screen of 800 x 600 (the test runs
// on one): it lies whole on the screen with a window manager's frame, and it
// stands in the middle, unless it fills the screen or its opener places it.
// The windows of every command, found from their own declarations, and the
// dialogs the windows open.

#include "catalogusfixture.h"
#include "windowsize.h"

#include "app/allwindows.h"
#include "core/hoofdvenster/vensteropdrachten.h"
#include "invoicing/invoicetables.h"
#include "orders/ordertables.h"
#include "production/productiontables.h"
#include "recipes/bestellingen/bestellingdialogen.h"
#include "recipes/recipetables.h"

#include <QGuiApplication>
#include <QScreen>

#include <functional>

namespace {

class VensterPlaatsing : public CatalogusFixture {
protected:
    static void SetUpTestSuite() { app::registerAllWindows(); }

    void Tabellen(core::TableCatalog &catalogus) override
    {
        CatalogusFixture::Tabellen(catalogus);
        orders::registerOrderTables(catalogus);
        invoicing::registerInvoiceTables(catalogus);
        production::registerProductionTables(catalogus);
        recipes::registerRecipeTables(catalogus);
    }

    // Shown as a user meets it, looked at, then closed again.
    static void bekijk(QWidget *w, const QString &naam)
    {
        ASSERT_TRUE(w) << naam.toStdString() << " does not open";
        QPointer<QWidget> venster = w;
        w->show();
        settle();
        EXPECT_TRUE(StaatGoed(w)) << naam.toStdString();
        if (venster) {
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            dlg::done(w, dlg::mrCancel);
            settle();
            delete venster.data();
        }
        settle();
    }

    static ::testing::AssertionResult StaatGoed(const QWidget *w)
    {
        const QRect scherm = w->screen()->availableGeometry();
        const QRect r = windowsize::framed(w);
        const QRect f = w->frameGeometry();
        if (!windowsize::fitsWhereItOpens(w))
            return ::testing::AssertionFailure() << "runs off the screen: " << r.width() << " x " << r.height()
                                                 << " with a frame at " << r.x() << "," << r.y();
        if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            return ::testing::AssertionSuccess();
        if ((f.center() - scherm.center()).manhattanLength() > 1)
            return ::testing::AssertionFailure() << "not centred: its frame " << f.width() << " x " << f.height()
                                                 << " stands at " << f.x() << "," << f.y();
        return ::testing::AssertionSuccess();
    }
};

TEST_F(VensterPlaatsing, TheScreenIs800x600)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 600))
        << "run with QT_QPA_PLATFORM=offscreen:configfile=scherm800x600.json";
}

TEST_F(VensterPlaatsing, EveryCommandsWindowFitsAndStandsInTheMiddle)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(800, 600));
    int bekeken = 0;
    for (const QMetaObject *m : hfd::declaredForms()) {
        const QString naam = QString::fromLatin1(m->className());
        SCOPED_TRACE(naam.toStdString());
        testenv::script().clear();
        bekijk(hfd::createWindow(naam), naam);
        ++bekeken;
    }
    EXPECT_GE(bekeken, 60);
}

TEST_F(VensterPlaatsing, TheDialogsTheWindowsOpenFitAndStandInTheMiddle)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(800, 600));
    const struct {
        const char *naam;
        std::function<QWidget *()> maak;
    } vensters[] = {
        {"TBestAlgForm", [] { return new TBestAlgForm; }},
        {"TWijzigenDatumForm", [] { return new TWijzigenDatumForm; }},
        {"TWijzigenReferentieTextForm", [] { return new TWijzigenReferentieTextForm; }},
    };
    for (const auto &v : vensters) {
        SCOPED_TRACE(v.naam);
        bekijk(v.maak(), QString::fromLatin1(v.naam));
    }
}

} // namespace
