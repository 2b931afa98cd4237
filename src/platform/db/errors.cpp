/*
 * Builds the engine's exceptions, keeping the message as UTF-8 too, so that what() returns a
 * pointer valid as long as the error lives.
 */
#include "platform/db/errors.h"

namespace db {

DbError::DbError(ErrorKind kind, const QString &message)
    : m_kind(kind), m_message(message), m_utf8(message.toUtf8())
{
}

DbError::DbError(ErrorKind kind, const QString &message, const QString &subject, ValueKind valueKind)
    : m_kind(kind), m_message(message), m_utf8(message.toUtf8()), m_hasSubject(true), m_subject(subject),
      m_valueKind(valueKind)
{
}

DbError recordDeleted() { return DbError(ErrorKind::General, QStringLiteral("Record/Key deleted.")); }

void requireChanged(int changes)
{
    // Only zero throws; any other count passes.
    if (changes == 0)
        throw recordDeleted();
}

} // namespace db
