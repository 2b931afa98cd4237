#include "platform/db/errors.h"

namespace db {

DbError::DbError(ErrorKind kind, const QString &message)
    : m_kind(kind), m_message(message), m_utf8(message.toUtf8())
{
}

} // namespace db
