/*
 * Reads a typed price change, works out what it does to one price, and applies it to the chosen
 * articles. LeesMutatie delivers the number that belongs in Mutatie::waarde; VoerUit walks the
 * article table and asks NieuwePrijs for each matching article. An empty result means success in
 * LeesMutatie, but "leave this price alone" in NieuwePrijs.
 */
#include "catalogue/prijswijziging/prijswijzigingregels.h"

#include "core/start/fouttekst.h"
#include "platform/db/db.h"
#include "platform/format/format.h"

namespace prijswijziging {

namespace {

std::optional<double> LeesGetal(const QString &tekst)
{
    if (tekst.trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = fmt::parseNumber(tekst, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace

// `waarde` is written only on success; after a message it still holds what the caller put in it.
std::optional<QString> LeesMutatie(const QString &bedrag, const QString &percentage, Soort soort, double &waarde)
{
    if (bedrag.trimmed().isEmpty() && percentage.trimmed().isEmpty())
        return QString::fromUtf8(kGeenMutatieMelding);
    const auto getal = LeesGetal(soort == Soort::Bedrag ? bedrag : percentage);
    if (!getal)
        return QString::fromUtf8(soort == Soort::Bedrag ? kBedragOngeldigMelding : kPercentageOngeldigMelding);
    waarde = *getal;
    return std::nullopt;
}

std::optional<double> NieuwePrijs(std::optional<double> prijs, const Mutatie &mutatie)
{
    const double p = prijs.value_or(0);
    // A percentage is taken of the current price: 20 percent of 12.50 gives 2.50, so 15.00 or
    // 10.00.
    const double d = mutatie.soort == Soort::Percentage ? p / 100 * mutatie.waarde : mutatie.waarde;
    const int decimalen = mutatie.decimalen == 2 ? 2 : 3;
    if (mutatie.richting == Richting::Verhoging)
        return fmt::roundAsWritten(p + d, decimalen);
    if (p <= d)
        return std::nullopt;
    // A lowering never makes a price zero: what is left after the rounding counts.
    const std::optional<double> nieuw = fmt::roundAsWritten(p - d, decimalen);
    // With two decimals, 0.010 lowered by 0.008 leaves 0.002, which rounds to 0.00, so the article
    // keeps its price.
    if (!nieuw || *nieuw <= 0)
        return std::nullopt;
    return nieuw;
}

std::optional<std::pair<int, int>> Bereik(const QStringList &omschrijvingen, const QString &van, const QString &totEnMet)
{
    if (omschrijvingen.isEmpty())
        return std::nullopt;
    // Shared by both searches: with "C" third in the list and an unknown second text, both ends
    // become 2 and the range is that one line.
    int positie = 0;
    const auto zoek = [&](const QString &tekst) {
        const int i = omschrijvingen.indexOf(tekst);
        if (i >= 0)
            positie = i;
        return positie;
    };
    int a = zoek(van);
    int b = zoek(totEnMet);
    if (b < a)
        std::swap(a, b);
    return std::pair{a, b};
}

QString InGebruikMelding(int artikel)
{
    return QStringLiteral("Artikel %1 is in gebruik; er zijn geen prijzen gewijzigd.").arg(artikel);
}

Uitkomst VoerUit(db::Database &database, const QSet<QString> &groepen, const Mutatie &mutatie,
                 const std::function<void(int, int)> &voortgang)
{
    Uitkomst uit;
    db::Table art(&database, QStringLiteral("art.DB"));
    art.setIndexFieldNames(QStringLiteral("Kode"));
    int artikel = 0;
    try {
        database.startTransaction();
        art.open();
        const int totaal = art.recordCount();
        int n = 0;
        db::Field &kode = art.fieldByName(QStringLiteral("Kode"));
        db::Field &groep = art.fieldByName(QStringLiteral("Artikelgroepkode"));
        db::Field &prijs = art.fieldByName(QStringLiteral("Verkoopprijs"));
        for (art.first(); !art.eof(); art.next()) {
            if (groepen.contains(groep.asString())) {
                const auto nieuw = NieuwePrijs(prijs.isNull() ? std::nullopt : std::optional(prijs.asFloat()), mutatie);
                if (nieuw) {
                    // Set before edit(), so that a lock error can name the article that caused it.
                    artikel = kode.asInteger();
                    art.edit();
                    prijs.setAsFloat(*nieuw);
                    art.post();
                    ++uit.gewijzigd;
                }
            }
            if (voortgang)
                voortgang(++n, totaal);
        }
        art.close();
        database.commit();
    } catch (const db::DbError &e) {
        // An edit that is still open is cancelled first, then the transaction is rolled back.
        if (art.state() != db::DatasetState::Browse && art.active())
            art.cancel();
        if (database.inTransaction())
            database.rollback();
        // The rollback undoes the prices already posted, so the count goes back to zero with them.
        uit.gewijzigd = 0;
        uit.fout = e.kind() == db::ErrorKind::RecordLocked ? InGebruikMelding(artikel) : DatabaseFoutTekst(e);
    }
    return uit;
}

} // namespace prijswijziging
