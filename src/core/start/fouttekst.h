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
// that says what went wrong, naming what the engine named (the table, the
// field, the user, the value):
//   "De tabel is niet geopend."
//   "'abc' is geen geldige gehele waarde"
// Only an error of no known kind keeps the engine's text, after a "\r":
//   "De database meldt een fout.\rdisk I/O error"
QString DatabaseFoutTekst(const db::DbError &e);

// The text of an exception as the user is shown it (a database error as
// DatabaseFoutTekst gives it). Every error shown to a user goes through
// one of the two.
QString exceptionMessage(const std::exception &e);

// A value quoted in a message, cut to what a message can show: the text
// itself when it has at most `max` characters, else its first `max`
// characters followed by "…" (a line of a damaged file can be 64 KB long).
QString Ingekort(const QString &waarde, int max = 40);

// The text of an error of a step that writes in one transaction, which is
// rolled back on the error (the invoicing run's print, posting and
// clean-up): as exceptionMessage, and saying that nothing was changed. A
// busy database and a full disk are named in the user's words:
//   "Een andere gebruiker of een ander programma is bezig met de gegevens
//    van het bedrijf; er is niets gewijzigd.\rProbeer het later nog eens."
//   "De schijf met de gegevens van het bedrijf is vol; er is niets gewijzigd."
//   "De tabel ordhg bestaat niet.\rEr is niets gewijzigd."
// An error that is no database error is the step's own refusal, which says
// what happened itself: its text stays as it is.
QString FoutTekstNietsGewijzigd(const std::exception &e);
