#pragma once
// A company with the catalogue's real tables, for the tests of the
// catalogue's windows and of what builds on them: company 1 in the company
// list, its folder holding every table the catalogue defines (empty), the
// data module's company database on that folder and the company current.
//
//   class Routes : public CatalogusVensterFixture<TOnderhoudRoutesForm> {};
//   TEST_F(Routes, ...)
//   {
//       voegToe(*HoofdDataModule->RoutesTabel, {{"Kode", 7}, {"Omschrijving", "Noord"}});
//       open();
//       ...
//   }
//
// A later subsystem's fixture adds its own tables by overriding Tabellen().

#include "bedrijffixture.h"
#include "serverfixture.h"
#include "tablefixture.h"

#include "catalogue/catalogtables.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/hoofddatamodule.h"
#include "core/tabellen/tabelcatalogus.h"
#include "platform/db/db.h"

#include <QDir>
#include <QLabel>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>

// On a company folder (BedrijfFixture) or, as CatalogusFixtureOp<ServerBedrijfFixture>, on a
// company schema of the test server made from the template the program's first start made there.
template<class Basis>
class CatalogusFixtureOp : public Basis {
public:
    static constexpr int Bedrijf = 1;
    static constexpr bool OpServer = std::is_base_of_v<ServerBedrijfFixture, Basis>;

protected:
    void SetUp() override
    {
        Basis::SetUp();
        if (this->IsSkipped())
            return;
        if constexpr (OpServer) {
            // The template already holds the tables of Tabellen().
            this->addCompany(Bedrijf, QStringLiteral("Bakkerij De Korenschoof"), QStringLiteral("Utrecht"));
        } else {
            this->addCompany(Bedrijf, QStringLiteral("Bakkerij De Korenschoof"), QStringLiteral("Utrecht"), false);
            QDir().mkpath(BedrijfsMap());
            core::TableCatalog catalogus;
            Tabellen(catalogus);
            db::Session s(std::make_unique<db::MemoryAliasConfig>());
            db::Database d(&s, QStringLiteral("Bedrijf"));
            d.setPath(BedrijfsMap());
            d.open();
            core::createMissingTables(d, catalogus, core::TableFolder::Company);
        }
        HoofdDataModule->ZetZarnDatabaseMap(BedrijfsMap());
        HuidigBedrijfsNummer = Bedrijf;
        HuidigeBedrijfsNaam = QStringLiteral("Bakkerij De Korenschoof");
    }

    // The tables of the company folder (on the server also the company
    // list's, which the first start makes from the same catalogue).
    virtual void Tabellen(core::TableCatalog &catalogus)
    {
        if constexpr (OpServer)
            core::registerCoreTables(catalogus);
        catalogue::registerCatalogueTables(catalogus);
    }

    // The company's folder, or its place on the server.
    QString BedrijfsMap() const
    {
        if constexpr (OpServer)
            return this->companyPlace(Bedrijf);
        else
            return this->companyFolder(Bedrijf);
    }

    // The shown labels of a window that read one of `teksten`, and its
    // `controls` by their component names, from top to bottom (a label that
    // is not there is left out): {"Recept:", "ZoekEdit", "Ingredienten:"}.
    static QStringList VanBovenNaarOnder(QWidget *venster, const QStringList &teksten,
                                         const QList<QWidget *> &controls)
    {
        QList<std::pair<int, QString>> plekken;
        for (QLabel *l : venster->findChildren<QLabel *>())
            if (l->isVisible() && teksten.contains(l->text()))
                plekken.append({l->mapTo(venster, QPoint()).y(), l->text()});
        for (QWidget *w : controls)
            plekken.append({w->mapTo(venster, QPoint()).y(), w->objectName()});
        std::stable_sort(plekken.begin(), plekken.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        QStringList uit;
        for (const auto &p : plekken)
            uit << p.second;
        return uit;
    }

    // The one message shown since the script was cleared is this error.
    static ::testing::AssertionResult FoutGemeld(const QString &melding)
    {
        const QStringList teksten = testenv::script().texts();
        if (teksten != QStringList{melding})
            return ::testing::AssertionFailure() << "shown: " << teksten.join(QStringLiteral(" | ")).toStdString();
        if (testenv::script().last()->icon != dlg::Icon::Error)
            return ::testing::AssertionFailure() << "not shown as an error";
        return ::testing::AssertionSuccess();
    }

    // One row added to a data-module table; a table that was closed is
    // closed again, so the window under test opens it as it would.
    static void voegToe(db::Table &tabel, std::initializer_list<std::pair<const char *, QVariant>> waarden)
    {
        const bool open = tabel.active();
        if (!open)
            tabel.open();
        tablefixture::addRow(tabel, waarden);
        if (!open)
            tabel.close();
    }
};

using CatalogusFixture = CatalogusFixtureOp<BedrijfFixture>;

// One window of type W on a catalogue company.
template<class W>
using CatalogusVensterFixture = VensterFixture<W, CatalogusFixture>;
