// The company-folder rule on its own: built and run without Qt Widgets
// (this program links the rules library and Qt Core only).

#include "core/bedrijven/bedrijfsmap.h"

#include "platform/db/aliases.h"
#include "platform/db/db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A table with a text key Kode, holding these codes.
void maakTabel(const QString &map, const QString &naam, const QStringList &kodes)
{
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Maker"));
    d.setPath(map);
    d.open();
    db::TableDef def;
    def.name = naam;
    def.fields = {{QStringLiteral("Kode"), db::FieldType::String, 20, false, {}}};
    def.primaryKey = {QStringLiteral("Kode")};
    d.createTable(def);
    db::Table t(&d, naam);
    t.open();
    for (const QString &k : kodes) {
        t.append();
        t.fieldByName(QStringLiteral("Kode")).setAsString(k);
        t.post();
    }
}

int aantalRecords(const QString &map, const QString &naam)
{
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Lezer"));
    d.setPath(map);
    d.open();
    db::Table t(&d, naam);
    t.open();
    return t.recordCount();
}

void schrijf(const QString &pad, const QByteArray &inhoud)
{
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhoud);
}

TEST(BedrijfsMap, TheFolderIsTheNumberAsAnInteger)
{
    EXPECT_EQ(bedrijfsmap::MapNaam(QStringLiteral("0012")), QStringLiteral("12"));
    EXPECT_EQ(bedrijfsmap::MapNaam(QStringLiteral("7")), QStringLiteral("7"));
    EXPECT_EQ(bedrijfsmap::MapNaam(QStringLiteral("")), QString());
    EXPECT_EQ(bedrijfsmap::BedrijfsMap(QStringLiteral("/r"), QStringLiteral("0012")), QStringLiteral("/r/Data/12"));
}

TEST(BedrijfsMap, TheTemplateCopyTakesEveryPlainFileButNoFolderOrHiddenFile)
{
    QTemporaryDir root;
    const QString templ = root.filePath(QStringLiteral("Data/Default"));
    ASSERT_TRUE(QDir().mkpath(templ));
    maakTabel(templ, QStringLiteral("art"), {});
    maakTabel(templ, QStringLiteral("titaan"), {QStringLiteral("HR")});
    schrijf(QDir(templ).filePath(QStringLiteral("Brief1.DOC")), "brief");
    schrijf(QDir(templ).filePath(QStringLiteral(".verborgen")), "");
    QDir().mkpath(QDir(templ).filePath(QStringLiteral("sub")));
    int stappen = 0;
    const QString map = root.filePath(QStringLiteral("Data/30"));
    EXPECT_EQ(bedrijfsmap::MaakBedrijfsMap(templ, map, [&stappen] { ++stappen; }), bedrijfsmap::Aanmaak::Gelukt);
    EXPECT_EQ(stappen, 2); // the database and the letter
    EXPECT_TRUE(QFileInfo::exists(QDir(map).filePath(QStringLiteral("Brief1.DOC"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(map).filePath(QStringLiteral(".verborgen"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(map).filePath(QStringLiteral("sub"))));
    EXPECT_EQ(aantalRecords(map, QStringLiteral("titaan")), 1);
    EXPECT_EQ(aantalRecords(map, QStringLiteral("art")), 0);
    EXPECT_EQ(bedrijfsmap::MaakBedrijfsMap(templ, map), bedrijfsmap::Aanmaak::MapBestaat);
}

} // namespace
