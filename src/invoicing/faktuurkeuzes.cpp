/*
 * Turns customer settings, company texts and typed numbers into the small choices an invoice
 * layout prints. The functions keep no state between calls; the two look-ups work on tables the
 * caller passes in and move them to the record found. LeesFaktuurKlant fills the TotaalKlant whose
 * commission fields BepaalToeslagKop then reads, while its Fust has to come separately from
 * KlokKlantFust.
 */
#include "invoicing/faktuurkeuzes.h"

#include "platform/db/db.h"
#include "platform/format/format.h"

namespace invoicing {

const QStringList DagAfkortingen = {
    QStringLiteral("ma"), QStringLiteral("di"), QStringLiteral("wo"), QStringLiteral("do"),
    QStringLiteral("vr"), QStringLiteral("za"), QStringLiteral("zo"),
};

QStringList DagKolomTitels(const QDate &totEnMet)
{
    QStringList titels;
    // The last day is column 7: for a Wednesday the titles run do, vr, za, zo, ma, di, wo. The
    // date must be valid, since dayOfWeek() is 1 to 7 only then.
    for (int k = 1; k <= 7; ++k)
        titels << DagAfkortingen[totEnMet.addDays(k - 7).dayOfWeek() - 1];
    return titels;
}

bool IsFustRegel(const QString &omschrijving)
{
    // The match is case-sensitive and may stand anywhere in the description.
    return omschrijving.contains(QLatin1String("(Huur)")) || omschrijving.contains(QLatin1String("(Eenmalig)")) ||
           IsStatiegeldRegel(omschrijving);
}

bool KortingsRegelTonen(bool kortingKlant, double kortingTotaal, bool kortingBedragTonen)
{
    return kortingKlant && kortingTotaal != 0 && kortingBedragTonen;
}

SlotRegels BepaalSlotRegels(const QString &slotRegelFaktuur, const QString &faktuurTekst1,
                            const QString &faktuurTekst2)
{
    // A customer's own line replaces both company texts, so the first line stays blank.
    if (!slotRegelFaktuur.isEmpty())
        return {QString(), slotRegelFaktuur};
    return {faktuurTekst1, faktuurTekst2};
}

ToeslagKop BepaalToeslagKop(const TotaalKlant &klant, const QString &vuilafvoerkostenTekst)
{
    const std::optional<double> &p = klant.CommissiePerc;
    // A commission customer whose percentage is blank or 0 falls through to "vak".
    if (klant.OpBakMatrix == QLatin1String("C") && p && *p != 0)
        return {QStringLiteral("com"), fmt::formatFloat(QStringLiteral("0.00"), *p)};
    return {QStringLiteral("vak"), vuilafvoerkostenTekst};
}

std::optional<double> LeesVuilafvoerkosten(const QString &tekst, bool *ok)
{
    *ok = true;
    // Empty is valid input: `ok` stays true, which tells it apart from unreadable text.
    if (tekst.isEmpty())
        return std::nullopt;
    const double waarde = fmt::parseNumber(tekst, ok);
    if (!*ok)
        return std::nullopt;
    return waarde;
}

// With doel 50, marge 5 and anker 30 the block moves 15; a negative result moves it back.
double BlokVerschuiving(double doel, double marge, double anker) { return doel > 0 ? doel - marge - anker : 0.0; }

double PlaatsingInMm(const QString &tekst)
{
    if (tekst.isEmpty())
        return 10;
    bool ok = false;
    const double cm = fmt::parseNumber(tekst, &ok);
    return ok ? cm * 10 : 0.0;
}

FaktuurKlant LeesFaktuurKlant(db::Table &debiteuren, int debiteurNummer)
{
    FaktuurKlant k;
    if (!debiteuren.findKey({debiteurNummer}))
        return k;
    auto tekst = [&](const char *veld) { return debiteuren.fieldByName(QString::fromLatin1(veld)).asString(); };
    k.Gevonden = true;
    k.Totalen.BTWPlichtig = tekst("BTWPlichtig");
    k.Totalen.OpBakMatrix = tekst("OpBakmatrix");
    const db::Field &commissie = debiteuren.fieldByName(QStringLiteral("CommissiePerc"));
    // A blank percentage stays unset instead of becoming 0.
    if (!commissie.isNull())
        k.Totalen.CommissiePerc = commissie.asFloat();
    k.KortingKeuze = tekst("KortingKeuze");
    k.SlotRegelFaktuur = tekst("SlotRegelFaktuur");
    return k;
}

QString KlokKlantFust(db::Table &klokKlanten, int debiteurNummer)
{
    if (!klokKlanten.locate(QStringLiteral("DebNr"), debiteurNummer))
        return QStringLiteral("N");
    return klokKlanten.fieldByName(QStringLiteral("Fust")).asString();
}

} // namespace invoicing
