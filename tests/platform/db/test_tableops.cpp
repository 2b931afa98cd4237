// Whole-table operations: copy between folders, batch move, empty, delete,
// rename, create work tables, list by mask.

#include "platform/db/fields.h"
#include "peer.h"

#include "platform/db/aliases.h"
#include "platform/db/errors.h"
#include "platform/db/registrylocks.h"
#include "platform/db/session.h"
#include "platform/db/db.h"
#include "platform/db/tableops.h"

#include <gtest/gtest.h>

#include <functional>

using namespace db;

namespace {

// Checks the operations that work on a table as a whole, mostly between two databases in separate
// folders, company and staging. artDef gives the usual structure, fillArt creates it and fills it
// with numbered records, and count and column read the result back through SQL on the connection,
// apart from the operations under test. Tests of failures look at the tables afterwards as well as
// at the error, since a refused operation must leave the data as it was. The last two tests bring
// in a peer process, to show how open tables limit these operations.
TableDef artDef()
{
    TableDef d;
    d.name = QStringLiteral("art");
    d.fields = {db::fields::field("Kode", FieldType::Integer, 0, true), db::fields::field("Omschrijving", FieldType::String, 30),
                db::fields::field("Prijs", FieldType::Currency), db::fields::field("Groep", FieldType::String, 4)};
    d.primaryKey = {QStringLiteral("Kode")};
    IndexDef byName;
    byName.name = QStringLiteral("OpOmschrijving");
    byName.fields = {QStringLiteral("Omschrijving")};
    // Case is ignored in this secondary index. It is the one that the tests look for after a copy
    // or a rename.
    byName.caseInsensitive = true;
    d.indexes = {byName};
    return d;
}

// Both databases belong to one session and start in fresh folders without tables, so each test
// creates what it needs.
class TableOps : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the databases open, so that all their tables are locked through the registry
        // that the peers use too.
        session.setLockManager(&RegistryLockManager::instance());
        company.setPath(testenv::freshDir(QStringLiteral("company")));
        staging.setPath(testenv::freshDir(QStringLiteral("staging")));
        company.open();
        staging.open();
    }
    // Creates the table itself, so d must not have an art yet. The values follow from the number:
    // record 3 is "Brood 3" at 3.75, in group BR.
    void fillArt(Database &d, int n)
    {
        d.createTable(artDef());
        for (int i = 1; i <= n; ++i)
            d.execSql(QStringLiteral("INSERT INTO art (Kode, Omschrijving, Prijs, Groep) VALUES (?, ?, ?, ?)"),
                      {i, QStringLiteral("Brood %1").arg(i), 1.25 * i, QStringLiteral("BR")});
    }
    // The name is quoted but not escaped, so it must not contain a double quote. Without a result
    // row it gives -1, which equals no expected count.
    static int count(Database &d, const QString &table)
    {
        auto st = d.connection().prepare(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table));
        return st->step() ? int(st->columnInt64(0)) : -1;
    }
    // Collects the first column of each row, in the order of the query. A null becomes "<null>",
    // so that it can be told from an empty text.
    static QStringList column(Database &d, const QString &sql)
    {
        QStringList out;
        auto st = d.connection().prepare(sql);
        while (st->step())
            out << (st->columnIsNull(0) ? QStringLiteral("<null>") : st->columnText(0));
        return out;
    }

    // Declared before the databases, which are given its address: members are built in this order
    // and destroyed in reverse, so the session outlives both.
    Session session{std::make_unique<MemoryAliasConfig>()};
    Database company{&session, QStringLiteral("Company")};
    Database staging{&session, QStringLiteral("Staging")};
};

TEST_F(TableOps, CopyTableBringsStructureAndDataAndOverwrites)
{
    fillArt(company, 3);
    // The target already holds a table of that name, of another structure.
    TableDef old;
    // Differs from the source in case and in structure. The copy must therefore find it without
    // regard to case and replace it, not add records to it.
    old.name = QStringLiteral("ART");
    old.fields = {db::fields::field("X", FieldType::String, 5)};
    staging.createTable(old);
    staging.execSql(QStringLiteral("INSERT INTO ART (X) VALUES ('oud')"));

    // Without a target name the copy keeps the name of the source, less its extension.
    copyTable(company, QStringLiteral("art.DB"), staging);

    const TableDef copied = staging.tableDef(QStringLiteral("art"));
    const TableDef orig = company.tableDef(QStringLiteral("art"));
    // An ASSERT, because the loop below indexes both lists by the size of the original.
    ASSERT_EQ(copied.fields.size(), orig.fields.size());
    for (int i = 0; i < orig.fields.size(); ++i) {
        EXPECT_EQ(copied.fields[i].name, orig.fields[i].name);
        EXPECT_EQ(copied.fields[i].type, orig.fields[i].type);
        EXPECT_EQ(copied.fields[i].size, orig.fields[i].size);
        EXPECT_EQ(copied.fields[i].required, orig.fields[i].required);
    }
    EXPECT_EQ(copied.primaryKey, orig.primaryKey);
    ASSERT_EQ(copied.indexes.size(), 1);
    EXPECT_EQ(copied.indexes[0].name, QStringLiteral("OpOmschrijving"));
    EXPECT_EQ(column(staging, QStringLiteral("SELECT Omschrijving FROM art ORDER BY Kode")),
              QStringList({"Brood 1", "Brood 2", "Brood 3"}));

    // Under another name within one database.
    copyTable(company, QStringLiteral("art"), company, QStringLiteral("artkopie.db"));
    // The copy is found without the extension that it was given, and the source still has its own
    // three records.
    EXPECT_EQ(count(company, QStringLiteral("artkopie")), 3);
    EXPECT_EQ(count(company, QStringLiteral("art")), 3);
}

TEST_F(TableOps, CopyOfAMissingTableSaysSo)
{
    try {
        copyTable(company, QStringLiteral("gsn.DB"), staging);
        // Reached only when the copy raises nothing. FAIL ends the test there, so a missing error
        // cannot pass unseen.
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), ErrorKind::TableNotFound);
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Table does not exist")));
    }
}

TEST_F(TableOps, BatchMoveAppendsByFieldName)
{
    fillArt(company, 4);
    // The new structure: another field order, a new field, a longer text.
    TableDef next;
    // Kode is first in the source but second here, and Nieuw stands in between. Matching by
    // position would put numbers in Groep; only matching by name gives the values checked below.
    next.name = QStringLiteral("art");
    next.fields = {db::fields::field("Groep", FieldType::String, 4), db::fields::field("Kode", FieldType::Integer, 0, true),
                   db::fields::field("Nieuw", FieldType::String, 10), db::fields::field("Omschrijving", FieldType::String, 40),
                   db::fields::field("Prijs", FieldType::Currency)};
    next.primaryKey = {QStringLiteral("Kode")};
    staging.createTable(next);

    // The result is the number of records appended, and both names may carry an extension in any
    // case.
    EXPECT_EQ(batchMoveAppend(company, QStringLiteral("art.DB"), staging, QStringLiteral("ART.db")), 4);
    // The prices are real numbers turned into text by the concatenation, so 1.25 * 4 reads as
    // "5.0" and not as "5".
    EXPECT_EQ(column(staging, QStringLiteral("SELECT Omschrijving || '/' || Prijs || '/' || Groep FROM art ORDER BY Kode")),
              QStringList({"Brood 1/1.25/BR", "Brood 2/2.5/BR", "Brood 3/3.75/BR", "Brood 4/5.0/BR"}));
    // DISTINCT folds the four records into one row: the field that the source lacks is null in all
    // of them.
    EXPECT_EQ(column(staging, QStringLiteral("SELECT DISTINCT Nieuw FROM art")), QStringList({"<null>"}));
    EXPECT_EQ(count(company, QStringLiteral("art")), 4);
}

TEST_F(TableOps, FailedBatchMoveChangesNeitherTable)
{
    fillArt(company, 4);
    // present is the statement that puts one record in the target beforehand. It differs by case
    // because the record has to satisfy that case's own structure.
    struct Case { const char *what; QList<FieldDef> fields; ErrorKind kind; const char *present; };
    const Case cases[] = {
        // The new structure drops a field of the old one.
        {"field missing", {db::fields::field("Kode", FieldType::Integer, 0, true), db::fields::field("Omschrijving", FieldType::String, 30),
                           db::fields::field("Prijs", FieldType::Currency)}, ErrorKind::FieldNotFound,
         "INSERT INTO art (Kode, Omschrijving) VALUES (99, 'al aanwezig')"},
        // A new required field that the old records cannot fill.
        {"required", {db::fields::field("Kode", FieldType::Integer, 0, true), db::fields::field("Omschrijving", FieldType::String, 30),
                      db::fields::field("Prijs", FieldType::Currency), db::fields::field("Groep", FieldType::String, 4),
                      db::fields::field("Verplicht", FieldType::String, 4, true)}, ErrorKind::RequiredField,
         "INSERT INTO art (Kode, Omschrijving, Verplicht) VALUES (99, 'al aanwezig', 'x')"},
        // A text field made shorter than a value it holds: refused, not cut.
        {"too short", {db::fields::field("Kode", FieldType::Integer, 0, true), db::fields::field("Omschrijving", FieldType::String, 6),
                       db::fields::field("Prijs", FieldType::Currency), db::fields::field("Groep", FieldType::String, 4)},
         ErrorKind::InvalidValue, "INSERT INTO art (Kode, Omschrijving) VALUES (99, 'al')"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The table of the previous case is still there, as a failed move does not remove it;
        // creating the next one needs the name free.
        if (staging.tableExists(QStringLiteral("art")))
            staging.dropTable(QStringLiteral("art"));
        TableDef next;
        next.name = QStringLiteral("art");
        next.fields = c.fields;
        next.primaryKey = {QStringLiteral("Kode")};
        staging.createTable(next);
        // Key 99 is clear of the source's 1 to 4, so no key violation can hide the error that the
        // case is about. In the last case the text is 'al', since the field holds 6 characters and
        // "Brood 1" already has 7.
        staging.execSql(QString::fromLatin1(c.present));
        try {
            batchMoveAppend(company, QStringLiteral("art"), staging, QStringLiteral("art"));
            ADD_FAILURE() << "no error";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), c.kind) << e.message().toStdString();
        }
        // Only the record put there beforehand is left. More would mean that part of the move
        // stayed, none that the target was cleared.
        EXPECT_EQ(count(staging, QStringLiteral("art")), 1);
        EXPECT_EQ(count(company, QStringLiteral("art")), 4);
    }
}

// The message names the field and the record, and the value that does not fit.
TEST_F(TableOps, AValueTooLongForItsNewFieldIsNamedWithItsRecord)
{
    fillArt(company, 2);
    // The text has 34 characters. Records 1 and 2, with 7 each, fit in the new width of 10, so
    // record 3 is the only one that can be refused.
    company.execSql(QStringLiteral("INSERT INTO art (Kode, Omschrijving) VALUES (3, 'Volkorenbrood met zonnebloempitten')"));
    TableDef next = artDef();
    // Index 1 is Omschrijving in artDef; a change in the order of the fields there has to be
    // followed here.
    next.fields[1].size = 10;
    staging.createTable(next);
    try {
        batchMoveAppend(company, QStringLiteral("art"), staging, QStringLiteral("art"));
        ADD_FAILURE() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), ErrorKind::InvalidValue);
        EXPECT_EQ(e.message(), QStringLiteral("Field 'Omschrijving' of record 3: 'Volkorenbrood met zonnebloempitten' "
                                              "does not fit in 10 characters"));
    }
    // The two records that fit are not left behind either: the move is all or nothing.
    EXPECT_EQ(count(staging, QStringLiteral("art")), 0);
    EXPECT_EQ(column(company, QStringLiteral("SELECT Omschrijving FROM art WHERE Kode = 3")),
              QStringList({"Volkorenbrood met zonnebloempitten"}));
}

TEST_F(TableOps, KeyViolationInABatchMoveAppendsNothing)
{
    fillArt(company, 5);
    staging.createTable(artDef());
    // Clashes with record 4 of the source only. Records 1, 2, 3 and 5 could be added, so a move
    // that kept what fits would show in the check at the end.
    staging.execSql(QStringLiteral("INSERT INTO art (Kode, Omschrijving) VALUES (4, 'bestaat al')"));
    try {
        batchMoveAppend(company, QStringLiteral("art"), staging, QStringLiteral("art"));
        ADD_FAILURE() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), ErrorKind::KeyViolation);
    }
    EXPECT_EQ(column(staging, QStringLiteral("SELECT Omschrijving FROM art")), QStringList({"bestaat al"}));
}

TEST_F(TableOps, EmptyDeleteRename)
{
    fillArt(company, 3);
    emptyTable(company, QStringLiteral("Art.db"));
    EXPECT_EQ(count(company, QStringLiteral("art")), 0);
    // Emptying takes the records and keeps the table, unlike deleteTable.
    EXPECT_TRUE(company.tableExists(QStringLiteral("art")));

    fillArt(staging, 2);
    renameTable(staging, QStringLiteral("art"), QStringLiteral("artoud.db"));
    EXPECT_FALSE(staging.tableExists(QStringLiteral("art")));
    // The records are found under the new name without its extension.
    EXPECT_EQ(count(staging, QStringLiteral("artoud")), 2);
    const TableDef renamed = staging.tableDef(QStringLiteral("artoud"));
    // The key and the secondary index must come along: a rename that copied only fields and
    // records would lose them.
    EXPECT_EQ(renamed.primaryKey, QStringList({"Kode"}));
    ASSERT_EQ(renamed.indexes.size(), 1);
    EXPECT_EQ(renamed.indexes[0].name, QStringLiteral("OpOmschrijving"));
}

TEST_F(TableOps, ATableMadeAgainWithAnotherStructureIsOpenedAsItIsNow)
{
    fillArt(company, 2);
    // Opens a new Table on each call, so the names come from the structure as found at that
    // moment, in field order.
    const auto fieldsOf = [](Database &d) {
        Table t(&d, QStringLiteral("art.db"));
        t.open();
        QStringList names;
        for (int i = 0; i < t.fieldCount(); ++i)
            names << t.field(i).fieldName();
        return names;
    };
    // This first reading matters: the connection has now seen the old structure, so anything it
    // remembered wrongly would show after the table is made again.
    EXPECT_EQ(fieldsOf(company), QStringList({"Kode", "Omschrijving", "Prijs", "Groep"}));
    EXPECT_EQ(company.tableDef(QStringLiteral("art")).indexes.size(), 1);
    // Made again with a field and an index more: by this connection, then
    // by another connection to the same folder (another user's program).
    TableDef meer = artDef();
    meer.fields << db::fields::field("Voorraad", FieldType::Integer);
    IndexDef byGroup;
    byGroup.name = QStringLiteral("OpGroep");
    byGroup.fields = {QStringLiteral("Groep")};
    meer.indexes << byGroup;
    company.dropTable(QStringLiteral("art"));
    company.createTable(meer);
    EXPECT_EQ(fieldsOf(company), QStringList({"Kode", "Omschrijving", "Prijs", "Groep", "Voorraad"}));
    // An ASSERT, because the next line reads the second index.
    ASSERT_EQ(company.tableDef(QStringLiteral("art")).indexes.size(), 2);
    EXPECT_EQ(company.tableDef(QStringLiteral("ART")).indexes[1].name, QStringLiteral("OpGroep"));

    // A second Database on the same folder. Its changes do not pass through company, which has to
    // notice them by itself.
    Database ander(&session, QStringLiteral("Ander"));
    ander.setPath(company.directory());
    ander.open();
    ander.dropTable(QStringLiteral("art"));
    ander.createTable(artDef());
    // Voorraad and OpGroep are gone again, although company itself made the table with them and
    // was not told of the change.
    EXPECT_EQ(fieldsOf(company), QStringList({"Kode", "Omschrijving", "Prijs", "Groep"}));
    EXPECT_EQ(company.tableDef(QStringLiteral("art")).indexes.size(), 1);
}

TEST_F(TableOps, RenameOntoAnExistingTableFails)
{
    fillArt(company, 1);
    // The work table gets no records, so the count of 1 below can only come from the old art; had
    // rts taken its place, the count would be 0.
    company.createTable(workTableDef(QStringLiteral("rts.db"), {db::fields::field("Kode", FieldType::Integer)}, QStringLiteral("Kode")));
    EXPECT_THROW(renameTable(company, QStringLiteral("rts"), QStringLiteral("art")), DbError);
    EXPECT_EQ(count(company, QStringLiteral("art")), 1);
    // The refused rename also leaves the source under its own name.
    EXPECT_TRUE(company.tableExists(QStringLiteral("rts")));
}

TEST_F(TableOps, DeleteOfAMissingTableSaysSo)
{
    try {
        deleteTable(company, QStringLiteral("TmpKtag.db"));
        FAIL() << "no error";
    } catch (const DbError &e) {
        // The message gives the name as it was written, capitals included, but without the
        // extension.
        EXPECT_EQ(e.message(), QStringLiteral("Table does not exist: TmpKtag"));
    }
    fillArt(company, 1);
    // Deleting ignores case and extension too: the table was created as "art".
    deleteTable(company, QStringLiteral("ART.DB"));
    EXPECT_FALSE(company.tableExists(QStringLiteral("art")));
}

TEST_F(TableOps, WorkTableIsReplacedAndKeyedOnItsPrimaryIndex)
{
    const QList<FieldDef> fields = {db::fields::field("Debiteurnummer", FieldType::Integer), db::fields::field("ArtikelgroepKode", FieldType::String, 4),
                                    db::fields::field("Korting", FieldType::Float)};
    // The semicolon separates the fields of the key, so this is one key of two fields, in that
    // order.
    const TableDef def = workTableDef(QStringLiteral("TmpKtag.db"), fields, QStringLiteral("Debiteurnummer;ArtikelgroepKode"));
    EXPECT_EQ(def.name, QStringLiteral("TmpKtag"));
    recreateTable(company, def);
    company.execSql(QStringLiteral("INSERT INTO TmpKtag VALUES (1, 'BR', 5)"));
    // Only the pair has to be unique: a second (1, 'BR') is refused, while (1, 'BS') below is
    // accepted with the same first field.
    EXPECT_THROW(company.execSql(QStringLiteral("INSERT INTO TmpKtag VALUES (1, 'BR', 6)")), DbError);
    company.execSql(QStringLiteral("INSERT INTO TmpKtag VALUES (1, 'BS', 6)"));

    recreateTable(company, def); // as each opening of the window does
    // The two accepted records are gone: making the table again replaces it instead of keeping
    // what is there.
    EXPECT_EQ(count(company, QStringLiteral("TmpKtag")), 0);
    EXPECT_EQ(company.tableDef(QStringLiteral("tmpktag")).primaryKey,
              QStringList({"Debiteurnummer", "ArtikelgroepKode"}));
}

TEST_F(TableOps, TablesByMask)
{
    // Debavl has a capital to test two things: masks ignore case, and the names come back as they
    // were created.
    for (const char *name : {"art", "artgpn", "Debavl", "ordhg", "ordrg"})
        staging.createTable(workTableDef(QString::fromLatin1(name), {db::fields::field("Kode", FieldType::Integer)}, QStringLiteral("Kode")));
    // The extension in a mask counts only as that of a table, so "*.Db" lists everything and
    // "*.txt" nothing; an empty mask also lists everything. Each question mark stands for one
    // character. The last mask shows that a dot is no wildcard: as a regular expression "a.t"
    // would match "art".
    struct Case { const char *mask; QStringList expected; };
    const Case cases[] = {
        {"*.Db", {"art", "artgpn", "Debavl", "ordhg", "ordrg"}},
        {"*", {"art", "artgpn", "Debavl", "ordhg", "ordrg"}},
        {"", {"art", "artgpn", "Debavl", "ordhg", "ordrg"}},
        {"ART*", {"art", "artgpn"}},
        {"ord??", {"ordhg", "ordrg"}},
        {"debavl.DB", {"Debavl"}},
        {"*.txt", {}},
        {"a.t", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tableNames(staging, QString::fromLatin1(c.mask)), c.expected) << c.mask;
}

TEST_F(TableOps, TableOpenedByAnotherUserCannotBeEmptiedOrReplaced)
{
    fillArt(company, 2);
    Peer jan;
    ASSERT_TRUE(jan.started());
    ASSERT_EQ(jan.ask(QStringLiteral("user Jan")), QStringLiteral("ok"));
    // Points the peer at the folder of company, so that its open and our operations meet in the
    // same lock registry.
    ASSERT_EQ(jan.ask(QStringLiteral("registry ") + company.directory()), QStringLiteral("ok"));
    // A shared open is enough to block these operations, as each of them needs the table to
    // itself.
    ASSERT_EQ(jan.ask(QStringLiteral("open art shared")), QStringLiteral("ok"));

    // The lambdas have different types, so the list is spelled out as std::function. The last one
    // goes through art2, because only a copy onto art would replace the table that Jan has open.
    for (auto op : std::initializer_list<std::function<void()>>{
             [&] { emptyTable(company, QStringLiteral("art")); },
             [&] { deleteTable(company, QStringLiteral("art")); },
             [&] { copyTable(company, QStringLiteral("art"), company, QStringLiteral("art2")); copyTable(company, QStringLiteral("art2"), company, QStringLiteral("art")); },
         }) {
        try {
            op();
            ADD_FAILURE() << "no error";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), ErrorKind::TableInUse);
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("User: Jan")));
        }
        // Checked after each operation: the refusal has to come before any record is removed.
        EXPECT_EQ(count(company, QStringLiteral("art")), 2);
    }
    ASSERT_EQ(jan.ask(QStringLiteral("close art")), QStringLiteral("ok"));
    // The same call that was refused above now works, so it was Jan's open table that stood in the
    // way.
    emptyTable(company, QStringLiteral("art"));
    EXPECT_EQ(count(company, QStringLiteral("art")), 0);
}

TEST_F(TableOps, TableHeldExclusivelyHereIsEmptiedAndStaysHeld)
{
    fillArt(company, 3);
    Table held(&company, QStringLiteral("art"));
    // Set before the open, which is when the hold on the table is taken.
    held.setExclusive(true);
    held.open();
    // An exclusive hold keeps out other users, not other tables of this same session.
    Table other(&company, QStringLiteral("Art.DB"));
    other.open();
    emptyTable(company, QStringLiteral("ART.db"));
    EXPECT_EQ(count(company, QStringLiteral("art")), 0);
    // Both tables were open while the records went; moving to the first record must find none, not
    // an old one.
    held.first();
    EXPECT_TRUE(held.eof());
    other.first();
    EXPECT_TRUE(other.eof());

    Peer jan;
    ASSERT_TRUE(jan.started());
    ASSERT_EQ(jan.ask(QStringLiteral("user Jan")), QStringLiteral("ok"));
    ASSERT_EQ(jan.ask(QStringLiteral("registry ") + company.directory()), QStringLiteral("ok"));
    // emptyTable must not give up the hold that held took: the peer is still refused after it.
    EXPECT_NE(jan.ask(QStringLiteral("open art shared")), QStringLiteral("ok"));
    held.close();
    // other is still open here, but it is shared, so once held is closed the peer can join it.
    EXPECT_EQ(jan.ask(QStringLiteral("open art shared")), QStringLiteral("ok"));
    // Held by another now: refused as before.
    EXPECT_THROW(emptyTable(company, QStringLiteral("art")), DbError);
    ASSERT_EQ(jan.ask(QStringLiteral("close art")), QStringLiteral("ok"));
}

} // namespace
