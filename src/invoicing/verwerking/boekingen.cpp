/*
 * Works out what one order posts to the statistics, the invoice register and the bookkeeping
 * transfer, without reading or writing a database. Line amounts come from NettoBedrag in all
 * three; the register and the transfer also run the lines through Totalen, each with its own
 * Totaalsoort. The functions share no state, so they can be called in any order.
 */
#include "invoicing/verwerking/boekingen.h"

namespace invoicing {

// A line with an empty or unknown type counts too; only these two codes are left out.
bool Telt(const BoekRegel &r) { return r.Type != QLatin1String("S") && r.Type != QLatin1String("T"); }

namespace {

// A crate deposit the customer is not charged for.
bool NietBerekend(const BoekKlant &klant, const BoekRegel &r)
{
    return IsStatiegeldRegel(r.Opmerking) && klant.Totalen.Fust == QLatin1String("N");
}

OrderTotalen Totalen(Totaalsoort soort, const BoekOrder &order, const BoekKlant &klant,
                     const BoekInstellingen &instellingen)
{
    // One counter serves one order and one kind of total. Sorting and text lines are fed in as
    // well, with their Type, so they are not filtered here as LumBoekingen does with Telt.
    OrderTotalenTeller teller(soort, klant.Totalen,
                              {instellingen.Prijs.BTWHoog, instellingen.Prijs.BTWLaag,
                               instellingen.VuilafvoerkostenPercentage});
    for (const BoekRegel &r : order.Regels)
        teller.Tel({NettoBedrag(instellingen, order.KortingKeuze, r), 0, r.Korting, r.BTW, r.Type, r.Aantal,
                    r.Opmerking});
    return teller.Totalen();
}

} // namespace

double NettoBedrag(const BoekInstellingen &instellingen, const QString &kortingKeuze, const BoekRegel &regel)
{
    return NettoRegelBedrag(instellingen.Prijs, kortingKeuze,
                            {regel.Prijs, regel.Aantal, regel.BTW, regel.Korting, regel.BRCKode})
        .Netto;
}

QDate StatistiekDatum(const BoekInstellingen &instellingen, const BoekOrder &order)
{
    return instellingen.Faktuurdatum.isValid() ? instellingen.Faktuurdatum : order.OrderDatum;
}

std::vector<StatistiekBoeking> OmzetStatistiekBoekingen(const BoekOrder &order, const BoekKlant &klant,
                                                        const BoekInstellingen &instellingen)
{
    std::vector<StatistiekBoeking> r;
    const QDate datum = StatistiekDatum(instellingen, order);
    for (const BoekRegel &regel : order.Regels) {
        if (NietBerekend(klant, regel))
            continue;
        // The quantity as entered: a credit line lowers the amount only.
        r.push_back({regel.ArtikelGroepKode, datum, regel.Aantal,
                     OpCentenAfgerond(NettoBedrag(instellingen, order.KortingKeuze, regel))});
    }
    return r;
}

RegisterBoeking FaktuurregisterBoeking(const BoekOrder &order, const BoekKlant &klant,
                                       const BoekInstellingen &instellingen)
{
    const OrderTotalen t = Totalen(Totaalsoort::Register, order, klant, instellingen);
    RegisterBoeking b;
    b.FaktuurNummer = order.FaktuurNummer();
    b.DebiteurNummer = order.DebiteurNummer;
    b.DebiteurNaam = order.LumDebiteurNaam;
    b.Netto = t.Netto;
    b.Korting = t.KortingsCijfer;
    b.BTWHoog = t.BTWHoog;
    b.BTWLaag = t.BTWLaag;
    b.Bruto = t.Bruto;
    // The fallback differs from StatistiekDatum: without an invoice date, an order of 3 March
    // delivered on 5 March goes to 3 March in the statistics and to 5 March in the register.
    b.Datum = instellingen.Faktuurdatum.isValid() ? instellingen.Faktuurdatum : order.AfleverDatum;
    return b;
}

LumBoeking LumBoekingen(const BoekOrder &order, const BoekKlant &klant, const BoekInstellingen &instellingen,
                        const LumRekeningen &rekeningen)
{
    const OrderTotalen t = Totalen(Totaalsoort::Overboeking, order, klant, instellingen);
    LumBoeking b;
    b.Faktnr = order.FaktuurNummer();
    b.FaktDatum = instellingen.Faktuurdatum;
    b.BedrExclBtw = t.Netto;
    b.BTWH = t.BTWHoog;
    b.BTWL = t.BTWLaag;
    b.BedrInclBtw = t.Bruto;
    auto boek = [&](const QString &rekening, double bedrag, const char *type,
                    const QString &omschrijving = OmschrijvingFakturering) {
        // A zero amount neither makes nor changes a row.
        if (bedrag == 0)
            return;
        // Postings to one account add up in one row, which keeps the type
        // and description of the first.
        for (JournaalBoeking &j : b.Journaal) {
            // The zero test above looks at a single posting, not at the sum: 60 and then -60 on
            // one account leave a row with Bedrag 0.
            if (j.Rekeningnummer == rekening) {
                j.Bedrag += bedrag;
                return;
            }
        }
        b.Journaal.push_back({rekening, omschrijving, QString::fromLatin1(type), bedrag});
    };
    for (const BoekRegel &regel : order.Regels) {
        if (!Telt(regel))
            continue;
        // A deposit that is not charged becomes 0, which boek drops, so the line leaves no
        // posting.
        const double a = NietBerekend(klant, regel) ? 0.0 : NettoBedrag(instellingen, order.KortingKeuze, regel);
        if (regel.RekeningNrOmzet)
            boek(QString::number(*regel.RekeningNrOmzet), a, "C");
        else
            boek(RekeningOnbekendeOmzet, a, "C", OmschrijvingOnbekendeOmzet);
    }
    // Cash is the only debit; the turnover above and the postings below are credits. They follow
    // the lines, so a line's posting comes first in a shared row.
    boek(QString::number(rekeningen.GBNummerKas), t.Bruto, "D");
    boek(QString::number(rekeningen.GBNummerBTWHoog), t.BTWHoog, "C");
    boek(QString::number(rekeningen.GBNummerBTWLaag), t.BTWLaag, "C");
    // The surcharge shares its account with turnover of unknown account. If such a line was
    // posted, the surcharge is added to that row and takes over its description; otherwise it
    // makes a row described as "Fakturering".
    boek(RekeningOnbekendeOmzet, t.VAKBedrag, "C");
    boek(RekeningCommissie, t.CommissieBedrag, "C");
    return b;
}

} // namespace invoicing
