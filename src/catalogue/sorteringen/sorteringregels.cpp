#include "catalogue/sorteringen/sorteringregels.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace sorteringen {

QString OpgeslagenNummer(const QString &getypt)
{
    const QString t = getypt.trimmed();
    if (t.isEmpty() || !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return {};
    bool ok = false;
    const qulonglong n = t.toULongLong(&ok);
    return ok ? QString::number(n) : QString();
}

QString Melding(NummerFout fout)
{
    switch (fout) {
    case NummerFout::Geen:
        return {};
    case NummerFout::Leeg:
        return QStringLiteral("U moet een artikelnummer opgegeven.");
    case NummerFout::Ongeldig:
        return QStringLiteral("U heeft een ongeldige artikelnummer opgegeven.");
    case NummerFout::InGebruik:
        return QStringLiteral("Dit artikelnummer is al in gebruik.\rVul een ander artikelnummer in.");
    }
    return {};
}

qint64 AfgerondeVerhouding(std::optional<double> verhouding)
{
    if (!verhouding || std::isnan(*verhouding))
        return 0;
    // The default rounding mode takes a half to the even neighbour, as
    // order entry rounds the total it reads.
    return qint64(std::nearbyint(*verhouding));
}

qint64 Totaal(const std::vector<Regel> &regels)
{
    qint64 som = 0;
    for (const Regel &r : regels)
        som += AfgerondeVerhouding(r.verhouding);
    return som;
}

Hernummering Hernummer(std::vector<Regel> regels)
{
    std::stable_sort(regels.begin(), regels.end(), [](const Regel &a, const Regel &b) { return a.volgNr < b.volgNr; });
    Hernummering uit;
    std::set<QString> gezien;
    int n = 1;
    for (Regel &r : regels) {
        const QString kode = OpgeslagenNummer(r.artikelKode);
        if (kode.isEmpty())
            continue;
        if (!gezien.insert(kode).second) {
            uit.herhaald.push_back(r.artikelKode.trimmed());
            continue;
        }
        r.volgNr = n++;
        uit.regels.push_back(std::move(r));
    }
    return uit;
}

QString HerhalingMelding(const QString &artikelKode)
{
    return QStringLiteral("Artikelnummer ") + artikelKode
           + QStringLiteral(" mag maar één keer voorkomen!\rDit wordt nu gecorrigeerd!\r"
                            "Loop de sortering door of verhoudingen kloppen!");
}

} // namespace sorteringen
