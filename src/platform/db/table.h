#pragma once
// A table of a database, walked in the order of an index.
//
//   db::Table t(&zarn);                    // or t.setDatabaseName("ZarnDatabase")
//   t.setTableName("debavl.DB");
//   t.setIndexFieldNames("ZoekVeld1;ZoekVeld2");
//   t.open();
//   t.setRange({"BA"}, {"BAzzzzzzzzzzzz"});
//   if (t.findKey({1234})) ...
//   t.setMasterSource(&ordersDS); t.setMasterFields("OrderNummer");
//
// The cursor reads blocks of records in index order and never the whole
// table. Writes made through another dataset of the same database are seen
// at the next move; writes by other processes at the next block, refresh,
// locate, find or first/last.

#include "platform/db/backend.h"
#include "platform/db/dataset.h"
#include "platform/db/filter.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>

namespace db {

class DataSource;
class KeysetCursor;
struct OrderColumn;
class UpdateCache;

class Table : public Dataset
{
    Q_OBJECT
public:
    explicit Table(QObject *parent = nullptr);
    explicit Table(Database *db, const QString &tableName = {}, QObject *parent = nullptr);
    ~Table() override;

    // "art.DB", "Debavl.db" or "art": the same table.
    void setTableName(const QString &name);
    QString tableName() const { return m_tableName; }
    // Whether the table exists in the (connected) database.
    bool exists();

    // The order: a list of fields "A;B" (an index on them is used when
    // there is one; its case rule applies), or an index by name. Setting
    // one clears the other; both empty is the primary order.
    void setIndexFieldNames(const QString &fields);
    QString indexFieldNames() const { return m_indexFieldNames; }
    void setIndexName(const QString &name);
    QString indexName() const { return m_indexName; }
    // The fields of the current order.
    QStringList orderFields() const;

    // Range on the first fields of the current order: start and end values
    // (either may be shorter than the other; a missing end is open).
    void setRange(const QVariantList &start, const QVariantList &end);
    void cancelRange();
    bool hasRange() const { return m_rangeOn; }

    // Keys on the fields of the current order (the first n of them).
    bool findKey(const QVariantList &values);
    bool findKey(std::initializer_list<QVariant> values);
    // The first record at or after the values; the last record when none.
    void findNearest(const QVariantList &values);
    // The key buffer: setKey() enters set-key state, fields written then
    // form the key; gotoKey()/gotoNearest() search with it.
    void setKey();
    void editKey();
    bool gotoKey();
    void gotoNearest();

    // Master-detail: shows only the rows whose first order fields equal the
    // master's fields (named in masterFields, in order). Follows the master.
    void setMasterSource(DataSource *master);
    DataSource *masterSource() const { return m_master; }
    void setMasterFields(const QString &fields);
    QString masterFields() const { return m_masterFields; }

    // Exclusive open (no other session may have the table open).
    void setExclusive(bool on) { m_exclusive = on; }
    bool exclusive() const { return m_exclusive; }

    // Structure facts of the open table (or, when closed, read from the
    // database): fields in order, primary index fields, named indexes.
    TableDef structure();
    QStringList primaryIndexFields();
    QStringList indexNames();

    // Creates the table from a definition (its name: def.name, or this
    // table's name when def.name is empty).
    void createTable(const TableDef &def);

    // The block size of the cursor (records held per block).
    void setBlockSize(int n);

    // Cached updates (cachedupdates.h): posts and deletes go into the cache,
    // seen only by this table, until applied.
    void applyUpdates() override;
    void commitUpdates() override;
    void cancelUpdates() override;
    bool updatesPending() const override;
    // For a table with cached updates: locks the current record for this
    // table, where other users see it, until commitUpdates, cancelUpdates or
    // close (a record inserted into the cache needs none). Throws
    // DbError(RecordLocked), naming the holder, when someone else holds it.
    // Without a lock manager nothing is locked.
    void lockCurrentRecord();

protected:
    void doOpen() override;
    void doClose() override;
    bool doFirst() override;
    bool doLast() override;
    bool doNext() override;
    bool doPrior() override;
    const Row *doCurrent() const override;
    const Row *doCurrentFor(int index) const override;
    void doRefresh() override;
    int doCount() override;
    int doRecNo() override;
    bool doHasCurrent() const override;
    void doReadForEdit(Row &buffer) override;
    void doCompleteEdit(Row &buffer, const std::vector<char> &absent) override;
    bool doFillEditField(Row &buffer, int index) override;
    void doPost(bool inserting, Row &row, const QVector<bool> &changed) override;
    void doDelete() override;
    bool doLocate(const QVector<int> &fields, const QVariantList &values, LocateOptions o, bool move,
                  Row *found) override;
    void doFilterChanged() override;
    bool filterChangeReadsNothing() const override;
    void doLock() override;
    void doUnlock() override;
    void initNewRecord(Row &row) override;

private:
    // overCache: the cursor reads through the cache even while it is empty.
    void rebuildCursor(bool keepPosition, bool overCache = false);
    // Before the first change goes into the cache: the cursor, which read
    // the table itself, reads through the cache from here on.
    void readThroughCache();
    bool m_onCache = false; // the cursor reads through the cache
    void masterChanged();
    QVariantList masterValues() const;
    void reposition(const std::optional<Row> &row);
    std::optional<Row> currentCopy() const;
    // Key values typed for the first fields of the current order.
    QVariantList typedKey(const QVariantList &keyValues) const;
    bool findKeyOf(const QVariant *keyValues, qsizetype n);

    QString m_tableName;
    QString m_indexFieldNames;
    QString m_indexName;
    TableDef m_def;
    bool m_rangeOn = false;
    QVariantList m_rangeStart, m_rangeEnd;
    QPointer<DataSource> m_master;
    QString m_masterFields;
    QMetaObject::Connection m_masterConn[2];
    bool m_exclusive = false;
    int m_blockSize = 200;
    std::unique_ptr<KeysetCursor> m_cursor;
    filter::Compiler m_filterSql; // a keystroke's filter takes the last one's condition
    qint64 m_lockedRow = 0;
    // Where an edit left its record's fields (see doReadForEdit).
    const KeysetCursor *m_heldCursor = nullptr;
    quint64 m_heldGen = 0;
    QList<qint64> m_heldRows; // locked by lockCurrentRecord
    void releaseHeldRows();
    QVector<int> m_orderIdx; // fields of the current order, by index
    // The order's columns as resolved from the index name or fields, kept
    // until those change or the table opens again (a search keystroke sets
    // a filter and rebuilds the cursor's condition on the same order).
    std::vector<OrderColumn> m_order;
    bool m_orderResolved = false;
    QVector<int> m_keyIdx;   // fields of the primary key, by index
    // Prepared writes of this table, by kind (or set of changed fields).
    backend::Statement &statement(const QByteArray &key, const std::function<QString()> &sql);
    std::map<QByteArray, std::unique_ptr<backend::Statement>> m_statements;
    // The update posted last and its changed fields.
    std::vector<int> m_lastUpdateFields;
    backend::Statement *m_lastUpdate = nullptr;
    // The update of these fields (in field order), reset.
    backend::Statement &updateStatement(const std::vector<int> &fields);
    static void bindTyped(backend::Statement &st, int index, FieldType type, const QVariant &v);
    std::unique_ptr<UpdateCache> m_cache;
};

} // namespace db
