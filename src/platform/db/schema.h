#pragma once
// Table definitions: what a table of the company folder looks like, given
// in code by the subsystem that owns it and created by the engine.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {

enum class FieldType {
    String,     // text of at most `size` characters
    SmallInt,   // 16-bit integer
    Integer,    // 32-bit integer
    Float,      // double
    Currency,   // money, held as a double as the original did
    Date,
    Time,
    DateTime,
    Boolean,
    Memo,       // text of any length
    Bytes,      // binary of any length (pictures, graphics)
    AutoInc,    // 32-bit integer the engine numbers on insert
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;            // characters for String; 0 otherwise
    bool required = false;
    QVariant defaultValue;   // null for none
};

struct IndexDef {
    QString name;            // empty for the primary index
    QStringList fields;
    bool caseInsensitive = false;
    bool unique = false;
    bool descending = false;
};

struct TableDef {
    QString name;            // table name: the file stem ("art" for art.DB)
    QList<FieldDef> fields;
    QStringList primaryKey;  // field names of the primary index, in order
    QList<IndexDef> indexes; // named secondary indexes
    // On a server: how full (in percent) inserts leave each page of the
    // table, so that a row updated in bulk finds room beside itself and its
    // indexes need no new entry. 0 for the server's own (full pages).
    // SQLite has no such setting and ignores it.
    int fillFactor = 0;

    const FieldDef *field(const QString &fieldName) const
    {
        for (const FieldDef &f : fields)
            if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
                return &f;
        return nullptr;
    }
    const IndexDef *index(const QString &indexName) const
    {
        for (const IndexDef &i : indexes)
            if (i.name.compare(indexName, Qt::CaseInsensitive) == 0)
                return &i;
        return nullptr;
    }
};

} // namespace db
