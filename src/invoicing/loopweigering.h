#pragma once
// A refusal of the invoicing run: a value the run cannot number or invoice
// (a damaged invoice counter, an amount that is no number). It is raised
// before anything is written or inside the walk's transaction, which is
// then rolled back, so nothing changes; its text is the user's message as
// it stands (exceptionMessage shows it unchanged).

#include <QString>

#include <stdexcept>

namespace invoicing {

class LoopWeigering : public std::runtime_error
{
public:
    explicit LoopWeigering(const QString &melding) : std::runtime_error(melding.toStdString()), Melding(melding) {}
    QString Melding;
};

} // namespace invoicing
