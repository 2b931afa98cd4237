#pragma once
// The text of an error as the user is shown it. A rule of its own, so that
// the rules (the table update, the imports) log errors in the words the
// windows show them.

#include <QString>

#include <exception>

namespace db {
class DbError;
}

// The text of a database error as the user is shown it: a Dutch sentence
// that says what went wrong, then the engine's own text after a "\r":
//   "De tabel is niet geopend.\rCannot perform this operation on a closed dataset"
QString DatabaseFoutTekst(const db::DbError &e);

// The text of an exception as the user is shown it (a database error as
// DatabaseFoutTekst gives it).
QString exceptionMessage(const std::exception &e);
