// The catalogue's windows open from their menu commands and fit the
// smallest screen; the fixture of the window tests holds the company's real
// tables, and the data module reads them.

#include "catalogusfixture.h"
#include "windowsize.h"

#include "catalogue/groepen/hoofdgroepzoeken.h"
#include "catalogue/groepen/subgroepzoeken.h"
#include "catalogue/routes/routezoeken.h"
#include "catalogue/groepen/hoofdgroepen.h"
#include "catalogue/groepen/subgroepen.h"
#include "catalogue/prijswijziging/prijswijziging.h"
#include "catalogue/routes/routes.h"
#include "catalogue/sorteringen/sorteringen.h"
#include "catalogue/titulatuur/titulatuur.h"
#include "core/hoofdvenster/vensteropdrachten.h"

#include <functional>

namespace {

// Checks that the data module reads a company's catalogue tables and that the catalogue windows
// can be made and fit the available room. The menu windows go the whole way: find the command,
// register the class, create the window by its class name and measure it. The search windows have
// no command here and are constructed directly, then measured in the same way.
class Registratie : public CatalogusFixture {};

TEST_F(Registratie, TheDataModuleReadsTheCompanysCatalogueTables)
{
    db::Table &routes = *HoofdDataModule->RoutesTabel;
    voegToe(routes, {{"Kode", 7}, {"Omschrijving", QStringLiteral("Noord")}});
    // Adding the row leaves the table closed, so the open() further down has to read it back from
    // storage.
    EXPECT_FALSE(routes.active());
    const QStringList tabellen = tablesIn(BedrijfsMap());
    for (const char *t : {"art", "artgpn", "prdgpn", "rts", "titaan", "debavl"})
        EXPECT_TRUE(tabellen.contains(QString::fromLatin1(t))) << t;
    routes.open();
    EXPECT_EQ(routes.recordCount(), 1);
    EXPECT_EQ(routes.fieldByName(QStringLiteral("Omschrijving")).asString(), QStringLiteral("Noord"));
    routes.close();
    EXPECT_EQ(HuidigBedrijfsNummer, Bedrijf);
}

TEST_F(Registratie, EachWindowOpensFromItsMenuCommandAndFitsEightHundredBySixHundred)
{
    // The first field is the name of the menu command, the second registers the window class that
    // this command must be able to create.
    const struct {
        const char *methode;
        std::function<void()> registreer;
    } vensters[] = {
        {"AlgemeenOnderhoudProduktiegroepenMIClick", [] { hfd::registerForm<TOnderhoudProduktieGroepenForm>(); }},
        {"AlgemeenOnderhoudArtikelgroepenMIClick", [] { hfd::registerForm<TOnderhoudArtikelgroepenForm>(); }},
        {"VerkoopOnderhoudRoutesMIClick", [] { hfd::registerForm<TOnderhoudRoutesForm>(); }},
        {"Titulatuurenaanhef1Click", [] { hfd::registerForm<TOnderhoudTitulatuurEnAanhefForm>(); }},
        {"AlgemeenOnderhoudSorteringenMIClick", [] { hfd::registerForm<TOnderhoudSorteringenForm>(); }},
        {"VerkoopPrijswijzigingMIClick", [] { hfd::registerForm<TPrijsWijzigingForm>(); }},
    };
    for (const auto &v : vensters) {
        SCOPED_TRACE(v.methode);
        const hfd::CommandInfo *c = hfd::command(QString::fromLatin1(v.methode));
        ASSERT_TRUE(c);
        v.registreer();
        // Checked after registering, since the command needs its window class before the window
        // can be created.
        EXPECT_TRUE(hfd::available(*c));
        QPointer<QWidget> w = hfd::createWindow(c->className);
        // Taken out right after the creation and before the next ASSERT, so that a window that
        // fails to open does not leave its class registered for later tests.
        hfd::unregisterWindow(c->className);
        ASSERT_TRUE(w);
        // Qt reports the class name of the object really made, so a command coupled to another
        // window class shows up here.
        EXPECT_EQ(QString::fromLatin1(w->metaObject()->className()), c->className);
        const QSize s = windowsize::needed(w);
        // Compares the size the window needs, not the size it happens to have on the test screen.
        EXPECT_LE(s.width(), windowsize::kRoom.width());
        EXPECT_LE(s.height(), windowsize::kRoom.height());
        w->close();
        settle();
    }
    const struct {
        const char *naam;
        std::function<QWidget *()> maak;
    } zoekvensters[] = {
        {"TZoekenProduktieGroepenForm", [] { return new TZoekenProduktieGroepenForm; }},
        {"TZoekenArtikelGroepForm", [] { return new TZoekenArtikelGroepForm; }},
        {"TZoekenRouteform", [] { return new TZoekenRouteform; }},
    };
    for (const auto &v : zoekvensters) {
        // A guarded pointer, so it does not dangle if closing destroys the window.
        QPointer<QWidget> w = v.maak();
        const QSize s = windowsize::needed(w);
        EXPECT_LE(s.width(), windowsize::kRoom.width()) << v.naam;
        EXPECT_LE(s.height(), windowsize::kRoom.height()) << v.naam;
        w->close();
        settle();
    }
}

} // namespace
