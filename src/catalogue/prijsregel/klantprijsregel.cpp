/*
 * Works out the price and discount of one article for one customer. Both ways of asking end in
 * Bepaal, which tries the keyed tables in order of precedence and stops at the first that decides.
 * Order entry gets price and discount apart with the price rounded; the price list gets one
 * amount, with the discount taken off and the VAT converted by ZetOmVoorBTW. The field pointers in
 * m_v read whichever row the last lookup on their table found, so a value has to be read before
 * that table is searched again.
 */
#include "catalogue/prijsregel/klantprijsregel.h"

#include "platform/db/db.h"
#include "platform/format/format.h"

namespace prijsregel {

namespace {

// The discount choice is compared with this as stored, so "j" gives no discounts there; the two
// VAT choices are put in upper case first.
const QString J = QStringLiteral("J");

// The order of the fields in `volgorde` is the order in which findKey and setRange take their
// values, and it is set before the table opens.
std::unique_ptr<db::Table> openTabel(db::Database &database, const QString &naam, const QString &volgorde)
{
    auto t = std::make_unique<db::Table>(&database, naam);
    t->setIndexFieldNames(volgorde);
    t->open();
    return t;
}

// Order entry works with prices as the order lines hold them: three decimals.
double DrieDecimalen(double prijs) { return fmt::roundAsWritten(prijs, 3).value_or(prijs); }

} // namespace

// Fields looked up by name once, in the constructor, and not again for every article of a list.
// They belong to the tables and are of use only as long as those exist. The last one stays null
// without Aanvdeb, so test m_aanvdeb before using it.
struct KlantPrijsRegel::Velden {
    db::Field *afspraakPrijs, *afspraakKorting;
    db::Field *groepKorting;
    db::Field *niveauPrijs;
    db::Field *actiePrijs, *actieVan, *actieTotEnMet;
    db::Field *artVerkoopprijs, *artGroep, *artBTW;
    db::Field *klantKorting, *klantNiveau;
    db::Field *aanvdebKeuze = nullptr;
};

// When the company is not found the rates stay 0, which makes a conversion neutral: 50 / (0 + 100)
// * 100 is 50 again.
BTWInstellingen LeesBTWInstellingen(db::Database &bedrijven, int nummer)
{
    BTWInstellingen b;
    db::Table t(&bedrijven, QStringLiteral("bdrksn.DB"));
    t.setIndexFieldNames(QStringLiteral("Nummer"));
    t.open();
    if (t.findKey({nummer})) {
        b.prijsExclusiefBTW = t.fieldByName(QStringLiteral("PrijsExclusiefBTWKeuze")).asString().toUpper() == J;
        b.hoog = t.fieldByName(QStringLiteral("BTWHoog")).asFloat();
        b.laag = t.fieldByName(QStringLiteral("BTWLaag")).asFloat();
    }
    return b;
}

double ZetOmVoorBTW(double prijs, const QString &btw, bool lijstExclusief, const BTWInstellingen &b)
{
    const QString kode = btw.toUpper();
    double tarief = 0;
    if (kode == QLatin1String("H"))
        tarief = b.hoog;
    else if (kode == QLatin1String("L"))
        tarief = b.laag;
    else
        return prijs;
    // Adds VAT: at a rate of 21, a stored 10.00 becomes 10 + 10 * 21 / 100 = 12.10.
    if (b.prijsExclusiefBTW && !lijstExclusief)
        return prijs + prijs * tarief / 100;
    // Takes VAT out of a price that contains it, hence the division by 121 and not a deduction of
    // 21 %: 12.10 / 121 * 100 = 10.00.
    if (lijstExclusief && !b.prijsExclusiefBTW)
        return prijs / (tarief + 100) * 100;
    // Stored prices and list agree on VAT, so there is nothing to convert.
    return prijs;
}

KlantPrijsRegel::KlantPrijsRegel(db::Database &bedrijf, const BTWInstellingen &btw)
    : m_btw(btw), m_v(std::make_unique<Velden>())
{
    m_afspraken = openTabel(bedrijf, QStringLiteral("debkrtar.db"), QStringLiteral("DebiteurNummer;ArtikelKode"));
    m_groepen = openTabel(bedrijf, QStringLiteral("debkrtag.db"), QStringLiteral("DebiteurNummer;ArtikelgroepKode"));
    m_niveaus = openTabel(bedrijf, QStringLiteral("artprsnv.db"), QStringLiteral("ArtikelKode;PrijsNiveau"));
    // Several actions of one article valid on a day: the earliest start wins.
    m_acties = openTabel(bedrijf, QStringLiteral("artprsac.db"), QStringLiteral("ArtikelKode;Van"));
    m_artikelen = openTabel(bedrijf, QStringLiteral("art.DB"), QStringLiteral("Kode"));
    m_klanten = openTabel(bedrijf, QStringLiteral("debavl.DB"), QStringLiteral("DebiteurNummer"));
    if (bedrijf.tableExists(QStringLiteral("Aanvdeb.db"))) {
        m_aanvdeb = openTabel(bedrijf, QStringLiteral("Aanvdeb.db"), QStringLiteral("Debiteurnummer"));
        m_v->aanvdebKeuze = &m_aanvdeb->fieldByName(QStringLiteral("PrijsLijstExclusiefBTW"));
    }
    Velden &v = *m_v;
    v.afspraakPrijs = &m_afspraken->fieldByName(QStringLiteral("Prijs"));
    v.afspraakKorting = &m_afspraken->fieldByName(QStringLiteral("Korting"));
    v.groepKorting = &m_groepen->fieldByName(QStringLiteral("Korting"));
    v.niveauPrijs = &m_niveaus->fieldByName(QStringLiteral("VerkoopPrijs"));
    v.actiePrijs = &m_acties->fieldByName(QStringLiteral("Prijs"));
    v.actieVan = &m_acties->fieldByName(QStringLiteral("Van"));
    v.actieTotEnMet = &m_acties->fieldByName(QStringLiteral("TotEnMet"));
    v.artVerkoopprijs = &m_artikelen->fieldByName(QStringLiteral("Verkoopprijs"));
    v.artGroep = &m_artikelen->fieldByName(QStringLiteral("Artikelgroepkode"));
    v.artBTW = &m_artikelen->fieldByName(QStringLiteral("BTW"));
    v.klantKorting = &m_klanten->fieldByName(QStringLiteral("KortingKeuze"));
    v.klantNiveau = &m_klanten->fieldByName(QStringLiteral("PrijsNiveau"));
}

KlantPrijsRegel::~KlantPrijsRegel() = default;

// The code is kept even when no row is found, so an agreement, level or action under that code can
// still give a price.
Artikel KlantPrijsRegel::LeesArtikel(int artikelKode)
{
    Artikel a;
    a.kode = artikelKode;
    if (m_artikelen->findKey({artikelKode})) {
        a.verkoopprijs = m_v->artVerkoopprijs->asFloat();
        a.artikelgroepKode = m_v->artGroep->asString();
        a.btw = m_v->artBTW->asString();
    }
    return a;
}

Klant KlantPrijsRegel::LeesKlant(int debiteurNummer)
{
    Klant k;
    k.nummer = debiteurNummer;
    if (m_klanten->findKey({debiteurNummer})) {
        k.kortingKeuze = m_v->klantKorting->asString();
        k.prijsNiveau = m_v->klantNiveau->asInteger();
    }
    // Asked whether or not the customer's row was found, because the choice is looked up by number
    // in another table.
    k.prijsLijstExclusiefBTW = PrijsLijstExclusiefBTW(debiteurNummer);
    return k;
}

bool KlantPrijsRegel::PrijsLijstExclusiefBTW(const QString &keuze) const
{
    if (!m_aanvdeb || keuze.trimmed().isEmpty())
        return m_btw.prijsExclusiefBTW;
    // A choice that is filled in overrules the company: with "N" the list includes VAT even where
    // the company's prices do not.
    return keuze.toUpper() == J;
}

bool KlantPrijsRegel::PrijsLijstExclusiefBTW(int debiteurNummer)
{
    if (m_aanvdeb && m_aanvdeb->findKey({debiteurNummer}))
        return PrijsLijstExclusiefBTW(m_v->aanvdebKeuze->asString());
    return m_btw.prijsExclusiefBTW;
}

std::optional<double> KlantPrijsRegel::ActiePrijs(int artikelKode, const QDate &datum)
{
    // Without this test an action that has no first day could match an invalid date, since its
    // start is not compared.
    if (!datum.isValid())
        return std::nullopt;
    Velden &v = *m_v;
    // Replaces the range of the previous call. The loop has no first() of its own and relies on
    // setRange to leave the cursor on the first row.
    m_acties->setRange({artikelKode}, {artikelKode});
    for (; !m_acties->eof(); m_acties->next()) {
        // An action without a first day runs from always; one without a
        // last day has ended.
        const QDate van = v.actieVan->asDate();
        const QDate totEnMet = v.actieTotEnMet->asDate();
        // Both days count: an action from 1 to 31 March still holds on 31 March and no longer on 1
        // April.
        if ((!van.isValid() || van <= datum) && totEnMet.isValid() && totEnMet >= datum)
            return v.actiePrijs->asFloat();
    }
    return std::nullopt;
}

// Starts from the sales price and lets `beslist` close the search. Once an agreement or group
// discount has decided, level and action prices are not looked at, even if they are lower.
PrijsEnKorting KlantPrijsRegel::Bepaal(const Artikel &artikel, int debiteurNummer, const QString &kortingKeuze,
                                       int prijsNiveau, const QDate &datum, Variant variant)
{
    Velden &v = *m_v;
    // Rounds at each source for order entry, so 1.23456 becomes 1.235; the price list goes on with
    // the full value.
    const auto uitTabel = [variant](double prijs) { return variant == Variant::Order ? DrieDecimalen(prijs) : prijs; };
    // Empty and 0 both mean that no price was agreed. It reads the row found by the lookup below,
    // so call it only when `afspraak` is true.
    const auto afgesprokenPrijs = [&v]() -> std::optional<double> {
        if (v.afspraakPrijs->isNull() || v.afspraakPrijs->asFloat() == 0)
            return std::nullopt;
        return v.afspraakPrijs->asFloat();
    };

    PrijsEnKorting pk{uitTabel(artikel.verkoopprijs), 0};
    bool beslist = false;
    const bool afspraak = m_afspraken->findKey({debiteurNummer, artikel.kode});
    if (kortingKeuze != J) {
        // Without discounts only an agreed price counts; its discount does not.
        if (afspraak) {
            if (const auto p = afgesprokenPrijs()) {
                pk.prijs = uitTabel(*p);
                // Set only when there is an agreed price; an agreement with just a discount leaves
                // the level and action prices open to this customer.
                beslist = true;
            }
        }
    } else if (afspraak) {
        // Any agreement decides, also one of a discount alone or of nothing.
        pk.korting = v.afspraakKorting->asFloat();
        // Without an agreed price the sales price stands: 50.00 with an agreed 10 % gives 50.00
        // and 10, also when an action is running.
        if (const auto p = afgesprokenPrijs())
            pk.prijs = uitTabel(*p);
        beslist = true;
    } else if (m_groepen->findKey({debiteurNummer, artikel.artikelgroepKode})) {
        // The group discount is taken off the sales price, which is still in pk.prijs.
        pk.korting = v.groepKorting->asFloat();
        beslist = true;
    }

    if (!beslist && prijsNiveau > 0 && m_niveaus->findKey({artikel.kode, prijsNiveau})) {
        pk.prijs = uitTabel(v.niveauPrijs->asFloat());
        beslist = true;
    }
    // The korting is still 0 here, because each branch that sets one also decides. An action price
    // is thus never reduced further.
    if (!beslist) {
        if (const auto actie = ActiePrijs(artikel.kode, datum))
            pk.prijs = uitTabel(*actie);
    }
    return pk;
}

PrijsEnKorting KlantPrijsRegel::BepaalPrijsEnKorting(int artikelKode, int debiteurNummer, const QString &kortingKeuze,
                                                     const QDate &leverDatum)
{
    const Artikel artikel = LeesArtikel(artikelKode);
    return BepaalPrijsEnKorting(artikel, debiteurNummer, kortingKeuze, PrijsNiveau(debiteurNummer), leverDatum);
}

PrijsEnKorting KlantPrijsRegel::BepaalPrijsEnKorting(const Artikel &artikel, int debiteurNummer, const QString &kortingKeuze,
                                                     int prijsNiveau, const QDate &leverDatum)
{
    return Bepaal(artikel, debiteurNummer, kortingKeuze, prijsNiveau, leverDatum, Variant::Order);
}

int KlantPrijsRegel::PrijsNiveau(int debiteurNummer)
{
    return m_klanten->findKey({debiteurNummer}) ? m_v->klantNiveau->asInteger() : 0;
}

double KlantPrijsRegel::PrijsVoorDebiteur(const Artikel &artikel, const Klant &klant, const QDate &peildatum)
{
    const PrijsEnKorting pk =
        Bepaal(artikel, klant.nummer, klant.kortingKeuze, klant.prijsNiveau, peildatum, Variant::Prijslijst);
    // Discount first, then VAT: 50.00 less 10 % is 45.00, and adding 21 % makes 54.45.
    const double netto = pk.korting != 0 ? pk.prijs * (1 - pk.korting / 100) : pk.prijs;
    return ZetOmVoorBTW(netto, artikel.btw, klant.prijsLijstExclusiefBTW, m_btw);
}

double KlantPrijsRegel::PrijsVoorDebiteur(int artikelKode, int debiteurNummer, const QDate &peildatum)
{
    // The order in which C++ evaluates the two reads is not fixed, which does no harm: they use
    // different tables and return copies.
    return PrijsVoorDebiteur(LeesArtikel(artikelKode), LeesKlant(debiteurNummer), peildatum);
}

} // namespace prijsregel
