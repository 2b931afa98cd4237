#pragma once
// The common routines that need no window, so that rules libraries use them
// too: week numbers, the program's rounding to whole numbers and its
// capitals.

#include <QDate>
#include <QDateTime>
#include <QString>

// ISO 8601 week number (1 to 53) of a date; weeks start on Monday and week 1
// holds the year's first Thursday. Only the number, not the week's year.
// 0 for an invalid date.
int BepaalWeekNummer(const QDate &datum);
int BepaalWeekNummer(const QDateTime &datum);

// The nearest whole number, a half going to the even neighbour: 2.5 gives 2,
// 3.5 gives 4, -2.5 gives -2. Values beyond the 64-bit range give its
// bounds, not a number gives 0.
qint64 Afronden(double waarde);

// The text with a to z in capitals and every other character as it is, as
// the program's comparisons and search keys have always capitalised ("é"
// stays).
QString Hoofdletters(const QString &tekst);
