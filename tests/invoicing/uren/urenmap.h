#pragma once
// A company folder of the test's own holding the hours table (Uren.DB) as
// the invoicing tables define it, with hours rows put straight in: for the
// rules that read or write hours.
//
//   class UrenRegels : public UrenMap {};
//   TEST_F(UrenRegels, ...) { urenRij(QDate(2026, 4, 1), 3, "Jan", 2.0); ... zarn ... }

#include "core/tabellen/tabelcatalogus.h"
#include "invoicing/invoicetables.h"
#include "platform/db/db.h"

#include <QDate>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

class UrenMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(map.isValid());
        zarn.setPath(map.path());
        zarn.open();
        core::TableCatalog catalogus;
        invoicing::registerInvoiceTables(catalogus);
        zarn.createTable(*catalogus.table(QStringLiteral("Uren.DB")));
    }

    void urenRij(const QDate &datum, int tafel, const QString &beheerder, const QVariant &uren)
    {
        zarn.execSql(QStringLiteral("INSERT INTO Uren (Datum, TafelNr, Beheerder, Uren) VALUES (?, ?, ?, ?)"),
                     {datum.toString(Qt::ISODate), tafel, beheerder, uren});
    }

    QTemporaryDir map;
    db::Session sessie{std::make_unique<db::MemoryAliasConfig>()};
    db::Database zarn{&sessie, QStringLiteral("ZarnDatabase")};
};
