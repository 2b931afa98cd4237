#pragma once
// The check the register and the statistics dialog make of a period text
// before they print: a text that is no date is refused with an error and
// the focus on it.

#include <QDate>
#include <QString>

#include <initializer_list>
#include <utility>

class QWidget;

namespace statistieken {

inline const QString OnjuisteDatumMelding =
    QStringLiteral("De door u opgegeven datum is onjuist.\rHet formaat is DD-MM-JJJJ (b.v. 11-01-2007).");

// The first field whose date is invalid gets the message and the focus;
// false then.
bool ControleerDatums(std::initializer_list<std::pair<QWidget *, QDate>> velden);

} // namespace statistieken
