// The table update's steps as a rule of their own: built and run without Qt
// Widgets (this program links the rules library and Qt Core only).

#include "core/beheer/tabelupdatestappen.h"
#include "platform/db/fields.h"
#include "platform/db/aliases.h"
#include "platform/db/datasource.h"
#include "platform/db/session.h"
#include "platform/db/table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Takes one table update from update file to company database in a temporary folder and shows that
// existing records survive a new field. maak writes both sides from art: the company's table
// without the price field, the update file's with it, so the two definitions differ in that field
// alone. TabelUpdate then gets the session and the two folders, loads the table by file name and
// runs for company 1. Afterwards the test opens the company's database through the same session
// and checks the records and the field.
db::TableDef art(bool metPrijs)
{
    db::TableDef d;
    d.name = QStringLiteral("art");
    d.fields = {db::fields::text(QStringLiteral("Kode"), 10),
                db::fields::text(QStringLiteral("Omschrijving"), 30)};
    if (metPrijs)
        d.fields.append(db::fields::real(QStringLiteral("Prijs")));
    d.primaryKey = {QStringLiteral("Kode")};
    return d;
}

// A folder's database holding one table, with these codes.
void maak(const QString &map, const db::TableDef &def, const QStringList &kodes = {})
{
    QDir().mkpath(map);
    // Session, database and table are locals, destroyed in reverse order on return, so the caller
    // copies the database file only after these objects are gone.
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Maak"));
    d.setPath(map);
    d.open();
    d.createTable(def);
    db::Table t(&d, def.name);
    t.open();
    for (const QString &k : kodes) {
        // Without codes the loop does not run and the table is created without records, as the
        // update file needs it.
        t.append();
        t.fieldByName(QStringLiteral("Kode")).setAsString(k);
        t.post();
    }
}

TEST(TabelUpdateStappen, ANewFieldKeepsTheRecordsOfTheCompany)
{
    QTemporaryDir root;
    const QString data = root.filePath(QStringLiteral("Data"));
    maak(data + QStringLiteral("/1"), art(false), {QStringLiteral("A1"), QStringLiteral("B2")});
    QDir().mkpath(data + QStringLiteral("/Default"));
    // The update file: a database of the one new table, named after it.
    const QString staging = UpdateTijdelijkeMap(root.path());
    const QString bouw = root.filePath(QStringLiteral("bouw"));
    maak(bouw, art(true));
    QDir().mkpath(staging);
    ASSERT_TRUE(QFile::copy(QDir(bouw).filePath(db::Database::databaseFileName()),
                            QDir(staging).filePath(QStringLiteral("art.DB"))));
    // The listing gives bare file names, not paths, and LaadTabellen below takes the name in the
    // same form.
    EXPECT_EQ(TabelUpdate::TabelBestanden(staging), QStringList{QStringLiteral("art.DB")});

    db::Session sessie(std::make_unique<db::MemoryAliasConfig>());
    TabelUpdate u(&sessie, data, staging);
    QStringList log;
    u.log = [&log](const QString &regel) { log << regel; };
    ASSERT_TRUE(u.LaadTabellen({QStringLiteral("art.DB")}));
    // The 1 is the company number: it matches the folder Data/1 made above and comes back in the
    // success line of the log.
    EXPECT_TRUE(u.Start({1}));
    EXPECT_FALSE(u.FoutOpgetreden()) << log.join('|').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Update van tabel art.DB met bedrijfnummer 1 is succesvol!")))
        << log.join('|').toStdString();

    db::Database bedrijf(&sessie, QStringLiteral("Bedrijf"));
    bedrijf.setPath(data + QStringLiteral("/1"));
    bedrijf.open();
    db::Table t(&bedrijf, QStringLiteral("art"));
    t.open();
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_TRUE(t.structure().field(QStringLiteral("Prijs")));
    t.close();

    VerwijderTijdelijkeMap(staging, root.path());
    EXPECT_FALSE(QDir(staging).exists());
}

} // namespace
