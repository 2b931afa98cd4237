#include "orders/invoer/orderopslag.h"

#include "core/algemeen/bewerking.h"
#include "core/algemeen/rekenregels.h"
#include "orders/orderstatus.h"
#include "platform/db/db.h"

#include <QScopeGuard>

#include <algorithm>
#include <vector>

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
    // Each line is given its number where it stands, so that it keeps its
    // place in the table's order and the walk goes on without looking for
    // it. Numbers that rise from 1 up allow that at once; otherwise (two
    // lines of one number, a number 0) every line is first given a number
    // below all numbers in use, rising from the front, and then its number
    // from the back, so that no two lines ever share a key.
    int aantalRegels = 0;
    int vorige = 0;
    int laagste = 1;
    bool oplopend = true;
    for (regels.first(); !regels.eof(); regels.next()) {
        const int n = Nummer(regels);
        oplopend = oplopend && n > vorige;
        vorige = n;
        laagste = std::min(laagste, n);
        ++aantalRegels;
    }
    struct Sortering {
        int regel, order, artikel;
        qint64 aantal;
        QString brc;
    };
    std::vector<Sortering> sorteringen;
    const auto nummer = [&](int k) {
        if (Nummer(regels) != k)
            ZetNummer(regels, k);
        if (splitser && regels.fieldByName(QStringLiteral("Type")).asString() == RegelSortering)
            sorteringen.push_back({k, regels.fieldByName(QStringLiteral("OrderNummer")).asInteger(),
                                   regels.fieldByName(QStringLiteral("ArtikelKode")).asInteger(),
                                   Afronden(regels.fieldByName(QStringLiteral("Aantal")).asFloat()),
                                   regels.fieldByName(QStringLiteral("BRCKode")).asString()});
    };
    if (oplopend) {
        int k = 0;
        for (regels.first(); !regels.eof(); regels.next())
            nummer(++k);
    } else {
        const int basis = laagste - aantalRegels;
        int k = 0;
        for (regels.first(); !regels.eof(); regels.next())
            ZetNummer(regels, basis + k++);
        for (regels.last(); !regels.bof(); regels.prior())
            nummer(k--);
        std::reverse(sorteringen.begin(), sorteringen.end());
    }
    // The sortings are split once every line has its number, in the order
    // of the lines.
    for (const Sortering &s : sorteringen)
        splitser(s.regel, s.order, s.artikel, s.aantal, s.brc);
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
