#pragma once
// Rows appended to an open table through one prepared statement: for a walk
// that fills a table row after row (an invoice work table), without the
// dataset's record buffer, field objects and events.
//
//   db::Appender rij(werk, {"FaktuurNummer", "ArtikelKode", "Prijs"});
//   rij.setInteger(0, 501);
//   rij.setInteger(1, 12);
//   rij.setFloat(2, 1.25);
//   rij.append();
//
// Each row starts as a new record of the table does (a field with a default
// holds it, the others are blank); the caller sets the fields it named, by
// their place in that list. Values are converted and checked as the field
// setters do: text is cut to its field's size, empty text is blank, a value
// the field cannot take throws DbError(InvalidValue), a required field left
// blank is refused at append. A row is stored as a post stores it (in a
// write transaction of its own unless one is open) and the table and every
// other dataset of it see it at their next move. No dataset event fires.
// Only for a table open without cached updates and without an
// auto-increment field; the appender lives within that open.

#include "platform/db/schema.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace db {

class Database;
class Table;

namespace backend {
class Connection;
class Statement;
} // namespace backend

class Appender
{
public:
    // Throws DbError(FieldNotFound) for a name the table lacks, and
    // DbError(General) for a closed, read-only or cached table or one with
    // an auto-increment field.
    Appender(Table &table, const QStringList &fields);
    ~Appender();
    Appender(const Appender &) = delete;
    Appender &operator=(const Appender &) = delete;

    // The value of the i-th named field in the row being made.
    void setInteger(int i, qint64 v);
    void setFloat(int i, double v);
    void setString(int i, const QString &v);
    void setDate(int i, const QDate &v);
    // Any value, as Field::setValue takes it; an invalid QVariant is blank.
    void setValue(int i, const QVariant &v);

    // Drops the row being made and starts the next one.
    void discard() { startRow(); }
    // Stores the row and starts the next one. A refused row (a key that is
    // there already, a required field blank) throws DbError as a post does;
    // it is not stored and the next row starts all the same. In a
    // transaction whose writes are batched (Database::WritesBatched) a row
    // whose key is there already is not stored either, but without an
    // error: the server tells it later, and refused() counts it.
    void append();
    // The rows of batched transactions left out for their key; the rows
    // still on their way are sent first.
    int refused();
    // The caller vouches that until its write transaction ends the table
    // holds no row but those this appender stores in it (emptied in that
    // transaction and open exclusively). In a batched transaction on a
    // server the appender then knows every key there is: a row whose key
    // of a unique index it stored already is left out here, as the server
    // would leave it out (refused() counts it), and the others go in
    // without asking the server to look for their key, which costs it a
    // good part of each row. Ends with the transaction.
    void keysKnown();

private:
    void check(int i) const;
    void startRow();
    void put(int i, QVariant stored);

    Table &m_table;
    Database &m_db;
    QString m_tableName;
    std::vector<FieldDef> m_defs;     // every field of the table, in order
    std::vector<int> m_named;         // the named fields' places among them
    std::vector<QVariant> m_start;    // a new row's storage values
    std::vector<QVariant> m_row;      // the row being made, as stored
    std::vector<bool> m_set;          // places set since the row began
    std::vector<int> m_touched;       // the same, as a list
    quint64 *m_tableChanges = nullptr;
    backend::Connection *m_conn = nullptr;
    std::unique_ptr<backend::Statement> m_insert;
    std::unique_ptr<backend::Statement> m_insertOrSkip; // batched: a key there already leaves the row out
    // Counted as the server answers, which may be after the appender is
    // gone (a run given up): shared with the answers on their way.
    std::shared_ptr<int> m_refused = std::make_shared<int>(0);
    // See keysKnown: the transaction it holds for, each unique index's
    // fields (places among m_defs, whether compared without case) and the
    // keys stored, each as its fields' values made one string of bytes.
    struct UniqueKey {
        std::vector<int> places;
        bool caseInsensitive = false;
        QSet<QByteArray> stored;
    };
    quint64 m_keysKnownIn = 0;
    std::vector<UniqueKey> m_keys;
    std::unique_ptr<backend::Statement> m_plainInsert; // batched, keys known
    // Each statement's text: parked in the database when the appender goes,
    // for the next one (a print makes an appender per run).
    QString m_insertSql, m_insertOrSkipSql, m_plainInsertSql;
    void park();
    std::vector<QByteArray> m_newKeys; // the row's, noted once it is sent (null: no key)
    // Whether the row's keys are all new (see keysKnown); sets m_newKeys.
    bool keysNew();
};

} // namespace db
