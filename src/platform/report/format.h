#pragma once
// How report fields turn values into text: display masks in the style the
// layouts use ("#,###0.00", "0.000", "0.000;0;", "##,###,##0.00") with the
// program's decimal comma and thousands point, and dates as dd-mm-yyyy.

#include <QString>
#include <QVariant>

namespace report {

// A number through a mask of up to three sections (positive;negative;zero),
// as fmt::formatFloat of the format layer reads it.
QString formatFloat(const QString &mask, double value);

// A field value as a report prints it. With a mask: numbers through
// formatFloat, dates and times through the date mask (dd, mm, yyyy, hh, nn,
// ss). Without a mask: dates dd-mm-yyyy, floats with up to 15 significant
// digits and a decimal comma, everything else as its text. Null prints empty.
QString formatValue(const QVariant &value, const QString &mask = QString());

// A float without a mask, as the program prints it: "1,5", "12", "0,333".
QString floatToText(double value);

} // namespace report
