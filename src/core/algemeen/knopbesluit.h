#pragma once
// What a button does before it acts, as a rule decides it, in this order: a
// refusal is told (as an error when `fout`) and nothing happens; a warning
// is told; then the question, whose No (or Cancel) ends it. The rule only
// decides the texts; the window shows them (onderhoud::MagDoorgaan).

#include <QString>

namespace bewerking {

struct KnopBesluit {
    QString weigering;
    bool fout = false;
    QString waarschuwing;
    QString vraag;
};

} // namespace bewerking
