#include "orders/invoer/sorteringuitsplitsing.h"

#include "core/algemeen/rekenregels.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace orders {

QString TotaalNulMelding(const QString &sortering)
{
    return QStringLiteral("Sortering ") + sortering
           + QStringLiteral(" kan niet worden uitgesplitst: het totaal van de verhoudingen is 0.");
}

namespace {

// A component that makes a line, in VolgNr order.
struct Bestanddeel {
    QString kode;
    double verhouding = 0;
    qint64 heleVerhouding = 0;   // compared for the largest and smallest
    bool naarBoven = false;      // its quantity was rounded up
};

} // namespace

Uitsplitsing SorteringAantallen(const QString &sortering, std::vector<sorteringen::Regel> regels, double totaal,
                                double aantal)
{
    Uitsplitsing uit;
    const qint64 q = Afronden(aantal);
    if (q == 0)
        return uit;
    uit.uitgesplitst = true;

    std::stable_sort(regels.begin(), regels.end(),
                     [](const sorteringen::Regel &a, const sorteringen::Regel &b) { return a.volgNr < b.volgNr; });
    std::vector<Bestanddeel> delen;
    for (const sorteringen::Regel &r : regels) {
        const QString kode = sorteringen::OpgeslagenNummer(r.artikelKode);
        if (kode.isEmpty())
            continue;
        const double v = r.verhouding && !std::isnan(*r.verhouding) ? *r.verhouding : 0.0;
        delen.push_back({kode, v, sorteringen::AfgerondeVerhouding(r.verhouding), false});
    }
    if (delen.empty())
        return uit;
    const qint64 t = Afronden(totaal);
    if (t == 0) {
        uit.melding = TotaalNulMelding(sortering);
        return uit;
    }

    // The line of an article, made when the article first comes.
    auto regelVan = [&uit](const QString &kode) -> BestanddeelAantal & {
        for (BestanddeelAantal &r : uit.regels)
            if (r.artikelKode == kode)
                return r;
        return uit.regels.emplace_back(BestanddeelAantal{kode, 0});
    };
    qint64 som = 0;
    for (Bestanddeel &d : delen) {
        const double deel = d.verhouding / double(t) * double(q);
        const qint64 afgerond = Afronden(deel);
        d.naarBoven = afgerond > qint64(std::trunc(deel));
        som += afgerond;
        regelVan(d.kode).aantal += afgerond;
    }

    // The largest and the smallest ratio; on a tie the earlier component. A
    // first component without an article number starts them as none.
    const bool eersteHeeftKode = !sorteringen::OpgeslagenNummer(regels.front().artikelKode).isEmpty();
    const Bestanddeel *grootste = eersteHeeftKode ? &delen.front() : nullptr;
    const Bestanddeel *kleinste = grootste;
    qint64 lmax = eersteHeeftKode ? delen.front().heleVerhouding : 0;
    qint64 mmin = eersteHeeftKode ? delen.front().heleVerhouding : 1000000;
    for (const Bestanddeel &d : delen) {
        if (d.heleVerhouding > lmax) {
            grootste = &d;
            lmax = d.heleVerhouding;
        }
        if (d.heleVerhouding < mmin) {
            kleinste = &d;
            mmin = d.heleVerhouding;
        }
    }

    // A shortage goes to the largest component.
    if (som < q) {
        if (grootste)
            regelVan(grootste->kode).aantal += q - som;
        return uit;
    }
    // An excess is taken from the largest component when it was rounded up
    // itself (the first entry of its article), else from the smallest. A line
    // never goes below 0: what it cannot give comes from the component with
    // the smallest ratio whose line still holds some, the earlier one first.
    if (som > q) {
        const auto eerste = std::find_if(delen.begin(), delen.end(), [grootste](const Bestanddeel &d) {
            return grootste && d.kode == grootste->kode;
        });
        const Bestanddeel *teKorrigeren = eerste != delen.end() && eerste->naarBoven ? grootste : kleinste;
        qint64 teveel = som - q;
        while (teveel > 0) {
            if (!teKorrigeren || regelVan(teKorrigeren->kode).aantal <= 0) {
                teKorrigeren = nullptr;
                for (const Bestanddeel &d : delen)
                    if (regelVan(d.kode).aantal > 0 && (!teKorrigeren || d.heleVerhouding < teKorrigeren->heleVerhouding))
                        teKorrigeren = &d;
                if (!teKorrigeren)
                    break;
            }
            qint64 &aantalVan = regelVan(teKorrigeren->kode).aantal;
            const qint64 genomen = std::min(teveel, aantalVan);
            aantalVan -= genomen;
            teveel -= genomen;
        }
    }
    return uit;
}

} // namespace orders
