#pragma once
// A small article table in a fresh folder, for the data-aware controls
// and grids.

#include "../db/fixtures.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <memory>

namespace ctltest {

// The engine tests' session and database, with the tables "art" (three
// articles unless told) and "artgpn".
struct Env : dbtest::Env {
    explicit Env(const QString &name, int rows = 3) : dbtest::Env(name)
    {
        using dbtest::fld;
        db::TableDef d;
        d.name = QStringLiteral("art");
        d.fields = {fld("Kode", db::FieldType::Integer, 0, true), fld("Omschrijving", db::FieldType::String, 30),
                    fld("Verkoopprijs", db::FieldType::Float), fld("Datum", db::FieldType::Date),
                    fld("Actief", db::FieldType::Boolean), fld("Etiket", db::FieldType::Memo),
                    fld("BTW", db::FieldType::String, 1), fld("Groep", db::FieldType::String, 6)};
        d.primaryKey = {QStringLiteral("Kode")};
        database->createTable(d);

        db::TableDef g;
        g.name = QStringLiteral("artgpn");
        g.fields = {fld("Kode", db::FieldType::String, 6), fld("Omschrijving", db::FieldType::String, 30)};
        g.primaryKey = {QStringLiteral("Kode")};
        database->createTable(g);

        table = std::make_unique<db::Table>(database.get(), QStringLiteral("art.DB"));
        table->open();
        for (int i = 1; i <= rows; ++i)
            add(i, QStringLiteral("Artikel %1").arg(i), i * 1.5, i % 2 == 1);
        table->first();
        source = std::make_unique<db::DataSource>(table.get());
    }
    void add(int kode, const QString &naam, double prijs, bool actief)
    {
        table->append();
        table->fieldByName(QStringLiteral("Kode")).setAsInteger(kode);
        table->fieldByName(QStringLiteral("Omschrijving")).setAsString(naam);
        table->fieldByName(QStringLiteral("Verkoopprijs")).setAsFloat(prijs);
        table->fieldByName(QStringLiteral("Actief")).setAsBoolean(actief);
        table->fieldByName(QStringLiteral("BTW")).setAsString(QStringLiteral("H"));
        table->post();
    }
    QString value(const char *field) const { return table->fieldByName(QString::fromLatin1(field)).asString(); }

    std::unique_ptr<db::Table> table;
    std::unique_ptr<db::DataSource> source;
};

inline void showActive(QWidget *w)
{
    w->show();
    w->activateWindow();
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(w);
}

} // namespace ctltest
