#pragma once
// The engine's one exception class. Callers match on kind() or on the start
// of message(): the table update, for instance, looks for "Table does not
// exist" at the start of the text.

#include <QString>

#include <exception>

namespace db {

enum class ErrorKind {
    General,
    TableNotFound,     // "Table does not exist: <name>"
    KeyViolation,      // "Key violation."
    BadFilter,         // "Invalid filter: <why>"
    DatasetClosed,     // "Cannot perform this operation on a closed dataset"
    NotEditing,        // "Dataset not in edit or insert mode"
    FieldNotFound,     // "Field '<name>' not found"
    RequiredField,     // "Field '<name>' must have a value"
    InvalidValue,      // "'<text>' is not a valid <type> value"
    RecordLocked,      // raised by a lock manager; ends with "User: <name>"
    TableInUse,        // exclusive open refused
    Busy,              // the database stayed busy for longer than the timeout
    DatabaseNotFound,  // unknown database or alias name, or no folder
    ReadOnly,          // a write refused: the file or its folder is read-only
    DiskFull,          // a write refused: "database or disk is full"
    ServerUnreachable, // a database server that did not answer
    AuthenticationFailed, // a database server that refused the user
    ConnectionLost,    // the connection to a database server broke off
};

// For InvalidValue from a conversion: the kind of value the text was meant
// to be.
enum class ValueKind { None, Integer, Float, Date, Time, DateTime, Boolean };

class DbError : public std::exception
{
public:
    DbError(ErrorKind kind, const QString &message);
    // With what the error is about, so that a caller can say it in words of
    // its own: the text that did not convert (with its kind), the field,
    // the table, or the user who holds the lock.
    DbError(ErrorKind kind, const QString &message, const QString &subject, ValueKind valueKind = ValueKind::None);
    ErrorKind kind() const { return m_kind; }
    QString message() const { return m_message; }
    bool hasSubject() const { return m_hasSubject; }
    QString subject() const { return m_subject; }
    ValueKind valueKind() const { return m_valueKind; }
    // The table a refused open or lock is about (empty when none is known),
    // so that a message can say which data is held.
    QString table() const { return m_table; }
    DbError &withTable(const QString &table)
    {
        m_table = table;
        return *this;
    }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    ErrorKind m_kind;
    QString m_message;
    QByteArray m_utf8;
    bool m_hasSubject = false;
    QString m_subject;
    ValueKind m_valueKind = ValueKind::None;
    QString m_table;
};

// A write that found its record gone.
DbError recordDeleted();
// Told a write's changes (Statement::send): none means its record is gone.
void requireChanged(int changes);

} // namespace db
