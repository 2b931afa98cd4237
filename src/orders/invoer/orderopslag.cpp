#include "orders/invoer/orderopslag.h"

#include "core/algemeen/bewerking.h"
#include "core/algemeen/rekenregels.h"
#include "orders/orderstatus.h"
#include "platform/db/db.h"

#include <QScopeGuard>

#include <algorithm>

namespace orders {

namespace {

int Nummer(const db::Dataset &r) { return r.fieldByName(QStringLiteral("RegelNummer")).asInteger(); }

void ZetNummer(db::Dataset &r, int nummer)
{
    r.edit();
    r.fieldByName(QStringLiteral("RegelNummer")).setAsInteger(nummer);
    r.post();
}

} // namespace

void RuimRegelsOp(db::Dataset &regels, const SorteringSplitser &splitser)
{
    const bool gefilterd = regels.filtered();
    {
        regels.setFiltered(false);
        const auto terug = qScopeGuard([&] { regels.setFiltered(gefilterd); });
        regels.first();
        while (!regels.eof()) {
            const bool weg = regels.fieldByName(QStringLiteral("Aantal")).asFloat() == 0
                             || regels.fieldByName(QStringLiteral("Type")).asString() == RegelBestanddeel;
            if (weg) {
                regels.deleteRecord();  // stands on the next line
            } else {
                regels.next();
            }
        }
    }
    // Numbers that rise from 1 up keep the lines' order when each line in
    // turn gets its place as number; otherwise renumbering would move a line
    // in the table's order under a plain walk (two lines of one number, or a
    // number 0), so every line is first parked below all numbers in use, last
    // line first so that the parked ones keep their order, and then numbered
    // from the front, which puts each behind the parked ones.
    int aantalRegels = 0;
    int vorige = 0;
    bool oplopend = true;
    for (regels.first(); !regels.eof(); regels.next()) {
        const int n = Nummer(regels);
        oplopend = oplopend && n > vorige;
        vorige = n;
        ++aantalRegels;
    }
    if (!oplopend) {
        regels.first();
        const int basis = std::min(Nummer(regels), 0) - 1;
        for (int geparkeerd = 0; geparkeerd < aantalRegels; ++geparkeerd) {
            regels.last();
            ZetNummer(regels, basis - 1 - geparkeerd);
        }
    }
    regels.first();
    for (int k = 1; k <= aantalRegels; ++k) {
        if (!oplopend)
            regels.first();
        if (Nummer(regels) != k)
            ZetNummer(regels, k);
        if (splitser && regels.fieldByName(QStringLiteral("Type")).asString() == RegelSortering) {
            splitser(k, regels.fieldByName(QStringLiteral("OrderNummer")).asInteger(),
                     regels.fieldByName(QStringLiteral("ArtikelKode")).asInteger(),
                     Afronden(regels.fieldByName(QStringLiteral("Aantal")).asFloat()),
                     regels.fieldByName(QStringLiteral("BRCKode")).asString());
            if (oplopend)
                regels.locate(QStringLiteral("RegelNummer"), k);
        }
        if (oplopend)
            regels.next();
    }
    regels.first();
}

void SlaOrderOp(db::Database &database, db::Dataset &hoofd, db::Dataset &regels)
{
    // The editing unit's apply: one transaction, the header's first.
    bewerking::Bewerking b;
    b.ZetCache(&database, {&hoofd, &regels});
    b.PasToe();
}

} // namespace orders
