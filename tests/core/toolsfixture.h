#pragma once
// A program root on a fresh folder for the maintenance tools: the company
// list in Data, the template Data/Default, company folders, and the data
// module over them. Small tables are built in code.

#include "platform/db/fields.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/hoofddatamodule.h"
#include "platform/db/aliases.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>

namespace tools {

using Rows = QList<QVariantList>;

// Creates the table in the folder's database and fills it, a row per list
// of values in field order.
inline void maakTabel(const QString &folder, const db::TableDef &def, const Rows &rows = {})
{
    QDir().mkpath(folder);
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Fixture"));
    d.setPath(folder);
    d.open();
    if (d.tableExists(def.name))
        d.dropTable(def.name);
    d.createTable(def);
    db::Table t(&d, def.name);
    t.open();
    for (const QVariantList &r : rows) {
        t.append();
        for (int i = 0; i < r.size(); ++i)
            t.field(i).setValue(r[i]);
        t.post();
    }
}

// Every record of a table, the named fields in order, in the table's order.
inline Rows lees(const QString &folder, const QString &table, const QStringList &fields)
{
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Fixture"));
    d.setPath(folder);
    d.open();
    db::Table t(&d, table);
    t.open();
    Rows out;
    for (t.first(); !t.eof(); t.next()) {
        QVariantList r;
        for (const QString &f : fields)
            r << t.fieldByName(f).value();
        out << r;
    }
    return out;
}

inline db::TableDef structuur(const QString &folder, const QString &table)
{
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Fixture"));
    d.setPath(folder);
    d.open();
    return d.tableDef(table);
}

inline bool bestaat(const QString &folder, const QString &table)
{
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Fixture"));
    d.setPath(folder);
    d.open();
    return d.tableExists(table);
}

// A file holding one table, as the update folder brings them.
inline void maakTabelBestand(const QString &file, const db::TableDef &def, const Rows &rows = {})
{
    const QString tmp = testenv::freshDir(QStringLiteral("tabelbestand"));
    maakTabel(tmp, def, rows);
    QFile::remove(file);
    ASSERT_TRUE(QFile::copy(QDir(tmp).filePath(db::Database::databaseFileName()), file));
}

class Root {
public:
    QString root, data, templ;
    std::unique_ptr<THoofddatamodule> dm;

    explicit Root(const QList<int> &bedrijven = {1}, const QString &backupLetter = QString())
    {
        root = testenv::freshDir(QStringLiteral("root"));
        data = QDir(root).filePath(QStringLiteral("Data"));
        templ = QDir(data).filePath(QStringLiteral("Default"));
        QDir().mkpath(templ);
        Rows lijst;
        for (int n : bedrijven) {
            lijst << QVariantList{n, QStringLiteral("Bedrijf %1").arg(n), backupLetter.isEmpty() ? QVariant() : QVariant(backupLetter)};
            QDir().mkpath(bedrijf(n));
        }
        maakTabel(data, db::fields::table("bdrksn", {db::fields::integer("Nummer"), db::fields::text("Naam", 40),
                                         db::fields::text("StdBackupDriveletter", 1)},
                              "Nummer"),
                  lijst);
        auto a = std::make_unique<db::MemoryAliasConfig>();
        a->setPath(QStringLiteral("ZarnDatabase"), templ);
        a->setPath(QStringLiteral("ZarnBedrijven"), data);
        dm = std::make_unique<THoofddatamodule>(std::move(a));
        HoofdDataModule = dm.get();
        HuidigBedrijfsNummer = bedrijven.isEmpty() ? 0 : bedrijven.first();
        if (!bedrijven.isEmpty())
            dm->ZetZarnDatabaseMap(bedrijf(bedrijven.first()));
    }
    ~Root()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        HoofdDataModule = nullptr;
        dm.reset();
        HuidigBedrijfsNummer = 0;
    }
    QString bedrijf(int n) const { return QDir(data).filePath(QString::number(n)); }
};

} // namespace tools
