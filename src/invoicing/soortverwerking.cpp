/*
 * Holds the run kinds as one fixed table and answers every lookup from it: by kind, by combo text,
 * or as the list of texts. The invoice kinds are likewise chosen by comparing with the texts that
 * FaktuurtypeTeksten hands out, so a changed caption stays in step with its lookup.
 */
#include "invoicing/soortverwerking.h"

namespace invoicing {

const QList<VerwerkingRegel> &Verwerkingen()
{
    static const QList<VerwerkingRegel> regels = {
        {Verwerking::Concept, QStringLiteral("Concept bekijken"), 2, QStringLiteral("CONCEPT FAKTUUR VOOR:"), true},
        {Verwerking::Afdrukken, QStringLiteral("Afdrukken"), 2, QStringLiteral("FAKTUUR VOOR:"), true},
        {Verwerking::Kopieen, QStringLiteral("Kopieen"), 3, QStringLiteral("FAKTUUR VOOR:"), false},
        {Verwerking::Verwerken, QStringLiteral("Verwerken"), 3, std::nullopt, false},
        {Verwerking::Opschonen, QStringLiteral("Opschonen"), 4, std::nullopt, false},
        {Verwerking::KopieenVerwerkte, QStringLiteral("Kopieen verwerkte"), 4, QStringLiteral("KOPIE FAKTUUR VOOR:"), false},
    };
    return regels;
}

// The enum value is the index into the table, so the rows must stand in the order of Verwerking;
// Kopieen is 2 and finds the third row.
const VerwerkingRegel &RegelVan(Verwerking soort) { return Verwerkingen()[int(soort)]; }

std::optional<Verwerking> VerwerkingVan(const QString &tekst)
{
    for (const VerwerkingRegel &r : Verwerkingen())
        if (r.Tekst == tekst)
            return r.Soort;
    return std::nullopt;
}

QStringList VerwerkingTeksten()
{
    QStringList r;
    for (const VerwerkingRegel &v : Verwerkingen())
        r << v.Tekst;
    return r;
}

QStringList FaktuurtypeTeksten() { return {QStringLiteral("Weekfakturen"), QStringLiteral("Verzamelfakturen"), QStringLiteral("Alle fakturen")}; }

QList<FaktuurSoort> FaktuurSoortenVan(const QString &faktuurtype)
{
    // The branches below go by position, so reordering the texts would change which invoices run.
    const QStringList t = FaktuurtypeTeksten();
    if (faktuurtype == t[0])
        return {FaktuurSoort::Week};
    if (faktuurtype == t[1])
        return {FaktuurSoort::PerOrder, FaktuurSoort::PerArtikel};
    if (faktuurtype == t[2])
        return {FaktuurSoort::Week, FaktuurSoort::PerOrder, FaktuurSoort::PerArtikel};
    return {};
}

} // namespace invoicing
