/*
 * Works out invoice line amounts in one chain: take the VAT out of the price, multiply by the
 * quantity, then apply the line discount. The order, per-article and week variants share the same
 * private helpers and differ only in the sign of credit lines and in rounding their input. Nothing
 * here keeps state, so the functions can be called in any order.
 */
#include "invoicing/regelbedrag.h"

#include "invoicing/loopweigering.h"
#include "platform/format/format.h"

#include <cmath>

namespace invoicing {

namespace {

// An exact, case-sensitive match on a single character: "j", "J " and an empty text all fail a
// test for 'J'.
bool IsLetter(const QString &tekst, char teken) { return tekst.size() == 1 && tekst.front() == QLatin1Char(teken); }

// The amount without VAT before the discount.
double BrutoZonderBTW(const PrijsKonstanten &k, double prijs, double aantal, const QString &btw, double hoog,
                      double laag)
{
    // Any setting other than exactly "N", an empty one included, takes the price as already
    // without VAT. The VAT code is then not looked at, so a "T" line with a price and a quantity
    // does count here.
    if (!IsLetter(k.PrijsExclusiefBTWKeuze, 'N'))
        return prijs * aantal;
    const std::optional<double> zonder = PrijsZonderBTW(prijs, btw, hoog, laag);
    return zonder ? *zonder * aantal : 0;
}

RegelBedrag NaKorting(double bedrag, const QString &kortingKeuze, const std::optional<double> &korting)
{
    // Both are needed: the order must grant discounts and the line must hold one.
    if (!IsLetter(kortingKeuze, 'J') || !korting)
        return {bedrag, 0};
    // With 200 and 10 percent this gives 180 net and 20 discount; a negative amount gives a
    // negative discount too.
    return {bedrag - bedrag / 100 * *korting, *korting * (bedrag / 100)};
}

double VierDecimalen(double waarde) { return fmt::roundAsWritten(waarde, 4).value_or(waarde); }

} // namespace

std::optional<double> PrijsZonderBTW(double prijs, const QString &btw, double hoog, double laag)
{
    // At a high rate of 21 a price of 121 becomes 121 / 1.21 = 100.
    if (IsLetter(btw, 'H'))
        return prijs / ((hoog + 100) / 100);
    if (IsLetter(btw, 'L'))
        return prijs / ((laag + 100) / 100);
    if (IsLetter(btw, 'N'))
        return prijs;
    return std::nullopt;
}

RegelBedrag NettoRegelBedrag(const PrijsKonstanten &konstanten, const QString &kortingKeuze, const FaktuurRegel &regel)
{
    double bedrag = BrutoZonderBTW(konstanten, regel.Prijs, regel.Aantal, regel.BTW, konstanten.BTWHoog,
                                   konstanten.BTWLaag);
    // The sign turns before the discount is taken, so a credit of 200 with 10 percent gives -180
    // net and -20 discount.
    if (IsLetter(regel.BRCKode, 'C'))
        bedrag = -bedrag;
    return NaKorting(bedrag, kortingKeuze, regel.Korting);
}

RegelBedrag NettoRegelBedragPerArtikel(const PrijsKonstanten &konstanten, const QString &kortingKeuze,
                                       const FaktuurRegel &regel)
{
    return NaKorting(BrutoZonderBTW(konstanten, regel.Prijs, regel.Aantal, regel.BTW, konstanten.BTWHoog,
                                    konstanten.BTWLaag),
                     kortingKeuze, regel.Korting);
}

RegelBedrag NettoRegelBedragWeek(const PrijsKonstanten &konstanten, const QString &kortingKeuze,
                                 const FaktuurRegel &regel)
{
    std::optional<double> korting;
    // An empty discount stays empty, so NaKorting still sees that the line has none.
    if (regel.Korting)
        korting = VierDecimalen(*regel.Korting);
    return NaKorting(BrutoZonderBTW(konstanten, VierDecimalen(regel.Prijs), VierDecimalen(regel.Aantal), regel.BTW,
                                    VierDecimalen(konstanten.BTWHoog), VierDecimalen(konstanten.BTWLaag)),
                     kortingKeuze, korting);
}

void ControleerGetallen(int orderNummer, int regelNummer, const FaktuurRegel &regel)
{
    // Checked in this order, and the first bad value is the one reported; an empty discount is
    // checked as 0 and passes.
    const std::pair<const char *, double> getallen[] = {
        {"het aantal", regel.Aantal}, {"de prijs", regel.Prijs}, {"de korting", regel.Korting.value_or(0)}};
    for (const auto &[wat, waarde] : getallen) {
        if (std::isfinite(waarde))
            continue;
        const QString tekst = std::isnan(waarde) ? QStringLiteral("nan") : waarde > 0 ? QStringLiteral("inf")
                                                                                        : QStringLiteral("-inf");
        throw LoopWeigering(QStringLiteral("Order %1, regel %2: %3 is geen geldig getal (%4). Er is niets gewijzigd; "
                                           "verbeter eerst de regel.")
                                .arg(orderNummer)
                                .arg(regelNummer)
                                .arg(QLatin1String(wat), tekst));
    }
}

double OpCentenAfgerond(double bedrag) { return fmt::roundAsWritten(bedrag, 2).value_or(bedrag); }

} // namespace invoicing
