#pragma once
// A company, a table and a maintenance window over it, for the tests of the
// window itself; `MaakRoutes` makes the usual table: routes 1..3 in the
// company-list database with the key "Kode", the description and whatever
// fields a test adds.

#include "bedrijffixture.h"

#include "platform/db/fields.h"

#include <QPointer>

#include <functional>
#include <memory>

template<class W>
class OnderhoudFixture : public BedrijfFixture {
protected:
    std::unique_ptr<db::Table> tabel;
    std::unique_ptr<db::DataSource> ds;
    QPointer<W> form;

    // Routes 1..3, each described by `omschrijving(kode)`.
    void MaakRoutes(const QList<db::FieldDef> &meerVelden, const std::function<QString(int)> &omschrijving)
    {
        using namespace db::fields;
        QList<db::FieldDef> velden{integer(QStringLiteral("Kode")), text(QStringLiteral("Omschrijving"), 30)};
        velden += meerVelden;
        db::Database &zarn = *HoofdDataModule->ZarnDatabase;
        zarn.createTable(table(QStringLiteral("routes"), velden, QStringLiteral("Kode")));
        tabel = std::make_unique<db::Table>(&zarn, QStringLiteral("routes"));
        tabel->open();
        for (int k : {1, 2, 3}) {
            tabel->append();
            tabel->fieldByName(QStringLiteral("Kode")).setAsInteger(k);
            tabel->fieldByName(QStringLiteral("Omschrijving")).setAsString(omschrijving(k));
            tabel->post();
        }
        tabel->close();
        ds = std::make_unique<db::DataSource>(tabel.get());
    }

    void TearDown() override
    {
        if (form) {
            // Out of any mode first: closing would otherwise ask to save.
            form->Bewerking().ZetModus(bewerking::Modus::Bladeren);
            form->close();
        }
        settle();
        ds.reset();
        tabel.reset();
        BedrijfFixture::TearDown();
    }
};
