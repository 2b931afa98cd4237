#pragma once
// How report fields turn values into text: numbers through the format
// layer's pictures ("#,###0.00", "0.000", "0.000;0;", "##,###,##0.00") with
// the program's decimal comma and thousands point, and dates as dd-mm-yyyy.

#include <QString>
#include <QVariant>

namespace report {

// A field value as a report prints it. With a mask: numbers through
// fmt::formatFloat, dates and times through the date mask (dd, mm, yyyy, hh,
// nn, ss). Without a mask: dates dd-mm-yyyy, floats with up to 15
// significant digits and a decimal comma, everything else as its text. Null
// prints empty.
QString formatValue(const QVariant &value, const QString &mask = QString());

} // namespace report
