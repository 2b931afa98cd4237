/*
 * Creates the tables "art" and "artgpn", fills "art" and puts a data source on it, ready for a
 * control to be attached. The rows are added through the same table object that the controls then
 * follow, so a test can act on a control and read the result from the table, or the other way
 * round. showActive then brings the control up in a window that can take the focus.
 */
#pragma once
// A small article table in a fresh folder, for the data-aware controls
// and grids.

#include "platform/db/fields.h"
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
        db::TableDef d;
        d.name = QStringLiteral("art");
        d.fields = {db::fields::field("Kode", db::FieldType::Integer, 0, true), db::fields::field("Omschrijving", db::FieldType::String, 30),
                    db::fields::field("Verkoopprijs", db::FieldType::Float), db::fields::field("Datum", db::FieldType::Date),
                    db::fields::field("Actief", db::FieldType::Boolean), db::fields::field("Etiket", db::FieldType::Memo),
                    db::fields::field("BTW", db::FieldType::String, 1), db::fields::field("Groep", db::FieldType::String, 6)};
        d.primaryKey = {QStringLiteral("Kode")};
        database->createTable(d);

        db::TableDef g;
        g.name = QStringLiteral("artgpn");
        g.fields = {db::fields::field("Kode", db::FieldType::String, 6), db::fields::field("Omschrijving", db::FieldType::String, 30)};
        g.primaryKey = {QStringLiteral("Kode")};
        database->createTable(g);

        table = std::make_unique<db::Table>(database.get(), QStringLiteral("art.DB"));
        table->open();
        // Three rows give prices 1.5, 3.0 and 4.5, with the odd articles active. Afterwards the
        // table goes back to article 1, where the tests expect to start.
        for (int i = 1; i <= rows; ++i)
            add(i, QStringLiteral("Artikel %1").arg(i), i * 1.5, i % 2 == 1);
        table->first();
        source = std::make_unique<db::DataSource>(table.get());
    }
    // kode is the primary key, so each call needs a new one. Fields not set here, such as Datum
    // and Groep, stay empty.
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

    // source points to table, so it is declared after it and is destroyed first.
    std::unique_ptr<db::Table> table;
    std::unique_ptr<db::DataSource> source;
};

inline void showActive(QWidget *w)
{
    // Key and focus tests need an active window, as a widget gets the keyboard focus only there.
    w->show();
    w->activateWindow();
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(w);
}

} // namespace ctltest
