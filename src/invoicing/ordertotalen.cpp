/*
 * Adds up order lines into totals: goods, discount, crate amounts, the base per VAT rate,
 * commission or surcharge, VAT and gross. Tel takes one line at a time and changes only m_som;
 * Totalen finishes a copy, so it may be called between lines and again after more of them. The
 * Totaalsoort picks the rules: register and transfer share one path through Tel, the printed kinds
 * take the other.
 */
#include "invoicing/ordertotalen.h"

#include "invoicing/regelbedrag.h"

namespace invoicing {

namespace {

bool IsLetter(const QString &tekst, char teken) { return tekst.size() == 1 && tekst.front() == QLatin1Char(teken); }

// `teken` a capital: either case.
bool IsLetterOngeacht(const QString &tekst, char teken)
{
    // In ASCII a small letter lies 32 above its capital: J is 74, j is 106.
    return tekst.size() == 1 && (tekst.front() == QLatin1Char(teken) || tekst.front() == QLatin1Char(char(teken + 32)));
}

bool Geplaatst(Totaalsoort soort) { return soort == Totaalsoort::Register || soort == Totaalsoort::Overboeking; }

} // namespace

bool IsStatiegeldRegel(const QString &tekst)
{
    // Most lines carry no remark at all.
    return !tekst.isEmpty() && tekst.contains(QLatin1String("(Statiegeld)"));
}

OrderTotalenTeller::OrderTotalenTeller(Totaalsoort soort, const TotaalKlant &klant,
                                       const TotaalInstellingen &instellingen)
    : m_soort(soort), m_klant(klant), m_instellingen(instellingen), m_btwPlichtig(IsLetterOngeacht(klant.BTWPlichtig, 'J'))
{
}

void OrderTotalenTeller::Tel(const TotaalRegel &regel)
{
    OrderTotalen &s = m_som;
    if (Geplaatst(m_soort)) {
        // Lines of these two types count in no total here; the printed kinds below do not look at
        // the type.
        if (IsLetter(regel.Type, 'S') || IsLetter(regel.Type, 'T'))
            return;
        const bool statiegeld = IsStatiegeldRegel(regel.Tekst);
        // With Fust N a deposit counts as zero, yet the line goes on and can still renew the
        // discount figure.
        const double a = statiegeld && IsLetter(m_klant.Fust, 'N') ? 0.0 : regel.Netto;
        s.Goederen += a;
        if (m_soort == Totaalsoort::Register) {
            // Each counted line replaces the figure. A discount of 100 would
            // divide by zero: such a line leaves it as it was.
            const double korting = regel.Korting.value_or(0);
            // Takes this line's percentage over all goods so far: with goods of 90 and a discount
            // of 10 it gives 90 / 90 * 100 - 90 = 10.
            if (korting != 100)
                s.KortingsCijfer = s.Goederen / (100 - korting) * 100 - s.Goederen;
        }
        if (m_btwPlichtig) {
            if (IsLetterOngeacht(regel.BTW, 'H'))
                s.BasisHoog += a;
            else if (IsLetterOngeacht(regel.BTW, 'L'))
                s.BasisLaag += a;
            else if (IsLetterOngeacht(regel.BTW, 'N'))
                s.BasisNul += a;
        }
        if (statiegeld && IsLetter(m_klant.Fust, 'J'))
            s.FustStatiegeld += a;
        return;
    }

    // A line without quantity is skipped even when it carries an amount.
    if (regel.Aantal == 0)
        return;
    if (m_soort == Totaalsoort::AfdrukPerOrder) {
        // The three markers one after the other: rent and one-off crates
        // still count in the totals below.
        if (regel.Tekst.contains(QLatin1String("(Huur)")))
            s.FustHuur += regel.Netto;
        if (regel.Tekst.contains(QLatin1String("(Eenmalig)")))
            s.FustEenmalig += regel.Netto;
        if (IsStatiegeldRegel(regel.Tekst)) {
            // Only J lets a deposit count; with any other value, also an empty one, the line stays
            // out of goods, discount and bases.
            if (!IsLetter(m_klant.Fust, 'J'))
                return;
            s.FustStatiegeld += regel.Netto;
        }
    }
    s.Goederen += regel.Netto;
    s.KortingTotaal += regel.KortingsBedrag;
    if (m_btwPlichtig) {
        // Unlike the path above, only capitals match here.
        if (IsLetter(regel.BTW, 'L'))
            s.BasisLaag += regel.Netto;
        else if (IsLetter(regel.BTW, 'H'))
            s.BasisHoog += regel.Netto;
        else if (m_soort == Totaalsoort::AfdrukPerOrder && IsLetter(regel.BTW, 'N'))
            s.BasisNul += regel.Netto;
    }
}

OrderTotalen OrderTotalenTeller::Totalen() const
{
    OrderTotalen t = m_som;
    t.Netto = t.Goederen;
    if (m_soort != Totaalsoort::AfdrukPerArtikel) {
        const std::optional<double> &p = m_klant.CommissiePerc;
        if (IsLetter(m_klant.OpBakMatrix, 'C') && p && *p != 0) {
            // Charged crate deposits are taken off the zero-rate base first.
            const double cH = OpCentenAfgerond(*p * t.BasisHoog / 100);
            const double cL = OpCentenAfgerond(*p * t.BasisLaag / 100);
            // At 5 percent, a zero-rate base of 120 with 20 in deposits gives (120 - 20) * 5 / 100
            // = 5.
            const double cN = OpCentenAfgerond(*p * (t.BasisNul - t.FustStatiegeld) / 100);
            t.CommissieBedrag = cH + cL + cN;
            t.Netto += t.CommissieBedrag;
            t.BasisHoog += cH;
            t.BasisLaag += cL;
            // The other kinds that reach this point leave the zero-rate base as it was, though cN
            // is in their Netto too.
            if (m_soort == Totaalsoort::AfdrukPerOrder)
                t.BasisNul += cN;
        } else if (IsLetter(m_klant.OpBakMatrix, 'J') && m_instellingen.VuilafvoerkostenPercentage) {
            // The surcharge always bears the high rate.
            t.VAKBedrag = OpCentenAfgerond(*m_instellingen.VuilafvoerkostenPercentage * t.Goederen / 100);
            t.Netto += t.VAKBedrag;
            t.BasisHoog += t.VAKBedrag;
        }
    }
    // Follows the commission and surcharge, because those have raised the bases that bear VAT.
    t.BTWHoog = m_instellingen.BTWHoog * t.BasisHoog / 100;
    t.BTWLaag = m_instellingen.BTWLaag * t.BasisLaag / 100;
    if (m_soort == Totaalsoort::Overboeking) {
        // Rounded before the sums below, so that total and gross are built from the rounded
        // amounts: 21 percent of 10.33 is 2.1693 and counts as 2.17.
        t.BTWHoog = OpCentenAfgerond(t.BTWHoog);
        t.BTWLaag = OpCentenAfgerond(t.BTWLaag);
    }
    t.BTWTotaal = t.BTWLaag + t.BTWHoog;
    if (Geplaatst(m_soort))
        t.Bruto = t.Netto + t.BTWLaag + t.BTWHoog;
    else
        t.Bruto = t.BTWTotaal + t.Goederen + t.VAKBedrag + t.CommissieBedrag;
    // Negative goods, as on a credit, give a negative figure: -90 with a discount of 10 gives -10,
    // shown as 0.
    if (t.KortingsCijfer < 0)
        t.KortingsCijfer = 0;
    return t;
}

OrderTotalen BerekenOrderTotalen(Totaalsoort soort, const TotaalKlant &klant, const TotaalInstellingen &instellingen,
                                 std::span<const TotaalRegel> regels)
{
    // The counter lives for this call only, so nothing carries over between orders; without lines
    // the sums stay at their starting values.
    OrderTotalenTeller teller(soort, klant, instellingen);
    for (const TotaalRegel &r : regels)
        teller.Tel(r);
    return teller.Totalen();
}

} // namespace invoicing
