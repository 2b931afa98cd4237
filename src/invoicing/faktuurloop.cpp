#include "invoicing/faktuurloop.h"

#include "invoicing/faktuurnummers.h"
#include "invoicing/regelbedrag.h"
#include "platform/db/appender.h"
#include "platform/db/db.h"
#include "platform/db/locks.h"
#include "platform/db/tableops.h"
#include "platform/db/values.h"
#include "platform/format/format.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace invoicing {

namespace {

const QString Sorteerregel = QStringLiteral("S");
const QString Tekstregel = QStringLiteral("T");

using fmt::S;

// A table's fields by name, each looked up once: the walks write a row and
// read a header per line. The names are literals, so their places tell them.
class Velden
{
public:
    explicit Velden(db::Dataset &t) : m_t(t) {}
    db::Field &operator()(const char *naam)
    {
        db::Field *&f = m_velden[naam];
        if (!f)
            f = &m_t.fieldByName(S(naam));
        return *f;
    }

private:
    db::Dataset &m_t;
    QHash<const char *, db::Field *> m_velden;
};

// The work tables' fields the walks write; a kind's rows name the ones its
// table has. Rows go in through an appender: a row per order line is the
// bulk of a run.
enum WerkVeld {
    wFaktuurNummer, wOrderNummer, wRegelNummer, wArtikelKode, wDebiteurNummer, wDebiteurNaam, wDebiteurNaam2,
    wDebiteurAdres, wDebiteurPlaats, wArtikelOmschrijving, wPrijs, wBTW, wKorting, wAantal, wNettoBedrag,
    wKortingsBedrag, wOrderDatum, wWeekNummer, wKolom1, wAantalTotaal = wKolom1 + 7, wVelden
};

const char *const WerkVeldNamen[wVelden] = {
    "FaktuurNummer", "OrderNummer", "RegelNummer", "ArtikelKode", "DebiteurNummer", "DebiteurNaam", "DebiteurNaam2",
    "DebiteurAdres", "DebiteurPlaats", "ArtikelOmschrijving", "Prijs", "BTW", "Korting", "Aantal", "NettoBedrag",
    "KortingsBedrag", "OrderDatum", "WeekNummer", "AantalKolom1", "AantalKolom2", "AantalKolom3", "AantalKolom4",
    "AantalKolom5", "AantalKolom6", "AantalKolom7", "AantalTotaal"};

class WerkRij
{
public:
    WerkRij(db::Table &t, std::initializer_list<WerkVeld> velden)
    {
        QStringList namen;
        for (const WerkVeld v : velden) {
            m_plaats[v] = int(namen.size());
            namen << S(WerkVeldNamen[v]);
        }
        m_rij = std::make_unique<db::Appender>(t, namen);
    }
    void Getal(WerkVeld v, qint64 x) { m_rij->setInteger(m_plaats[v], x); }
    void Bedrag(WerkVeld v, double x) { m_rij->setFloat(m_plaats[v], x); }
    void Tekst(WerkVeld v, const QString &x) { m_rij->setString(m_plaats[v], x); }
    void Datum(WerkVeld v, const QDate &x) { m_rij->setDate(m_plaats[v], x); }
    db::Appender &operator*() { return *m_rij; }

private:
    int m_plaats[wVelden] = {};
    std::unique_ptr<db::Appender> m_rij;
};

// A header as the walk reads it; the walk changes the statuses after it has
// read them all, so the view's order is not disturbed by its own edits.
struct Kop {
    int OrderNummer = 0;
    int DebiteurNummer = 0;
    bool ZonderKlant = false; // blank customer number, before 0 in the index
    QDate AfleverDatum;
    QString KortingKeuze;
    QString Naam, Naam2, Adres, Plaats;
};

// The price as the merge compares it: formatted with three decimals and
// read back.
double DrieDecimalen(double prijs) { return fmt::roundAsWritten(prijs, 3).value_or(prijs); }

// A row of a merging kind, built in memory and written once the walk is done.
struct SamenRij {
    int FaktuurNummer = 0, ArtikelKode = 0, DebiteurNummer = 0;
    QString Naam, Naam2, Adres, Plaats, Omschrijving, BTW, KortingKeuze;
    double Prijs = 0;
    std::optional<double> Korting;
    double Aantal = 0;
    std::optional<double> Kolom[7];
    int Regels = 0;
    RegelBedrag EersteBedrag; // of the single order line, when it stays one
};

using SamenSleutel = std::tuple<int, int, double, bool, double>;

// The rows of a merging kind (per article, week): per invoice, article,
// price at three decimals and discount, in the order they were first met.
class Samenvoeging
{
public:
    // Adds an order line (its quantity counted negative for a credit line)
    // to its row; true when the line started a new row.
    bool Voeg(const Kop &k, int faktuurNummer, int artikel, const QString &omschrijving, const FaktuurRegel &regel,
              const PrijsKonstanten &prijs, const QDate &totEnMet, bool week)
    {
        const SamenSleutel sleutel{faktuurNummer, artikel, DrieDecimalen(regel.Prijs), regel.Korting.has_value(),
                                   regel.Korting.value_or(0)};
        const double aantal = regel.Aantal * (regel.BRCKode == QLatin1String("C") ? -1 : 1);
        auto it = m_rijen.find(sleutel);
        const bool nieuw = it == m_rijen.end();
        if (nieuw) {
            SamenRij r;
            r.FaktuurNummer = faktuurNummer;
            r.ArtikelKode = artikel;
            r.DebiteurNummer = k.DebiteurNummer;
            r.Naam = k.Naam;
            r.Naam2 = k.Naam2;
            r.Adres = k.Adres;
            r.Plaats = k.Plaats;
            r.Omschrijving = omschrijving;
            r.BTW = regel.BTW;
            r.Prijs = regel.Prijs;
            r.Korting = regel.Korting;
            r.EersteBedrag = NettoRegelBedrag(prijs, k.KortingKeuze, regel);
            it = m_rijen.emplace(sleutel, std::move(r)).first;
            m_volgorde.push_back(sleutel);
        }
        SamenRij &r = it->second;
        r.Aantal += aantal;
        if (week) {
            const int kolom = 6 - int(k.AfleverDatum.daysTo(totEnMet));
            if (kolom >= 0 && kolom < 7)
                r.Kolom[kolom] = r.Kolom[kolom].value_or(0) + aantal;
        }
        r.KortingKeuze = k.KortingKeuze;
        ++r.Regels;
        return nieuw;
    }
    template<class F>
    void VoorElkeRij(F doe) const
    {
        for (const SamenSleutel &sleutel : m_volgorde)
            doe(m_rijen.at(sleutel));
    }

private:
    std::map<SamenSleutel, SamenRij> m_rijen;
    std::vector<SamenSleutel> m_volgorde;
};

// The work table's rows of a kind, each stored on its own; a row the table
// refuses is left out.
class WerkRijen
{
public:
    // The table is the run's work table, emptied in the run's transaction
    // and open exclusively (OpenWerkTabel): only these rows are in it.
    WerkRijen(db::Table &t, FaktuurSoort soort) : m_rij(Maak(t, soort)) { (*m_rij).keysKnown(); }

    // A per-order row of an order line; a text line prints its remark with
    // no amounts. `prijs` is the price as the invoice prints it.
    bool PerOrder(const Kop &k, int faktuurNummer, int regelNummer, int artikel, const QString &omschrijving,
                  bool tekst, const FaktuurRegel &regel, double prijs, const RegelBedrag &bedrag)
    {
        return Schrijf([&] {
            m_rij.Getal(wFaktuurNummer, faktuurNummer);
            m_rij.Getal(wOrderNummer, k.OrderNummer);
            m_rij.Getal(wRegelNummer, regelNummer);
            m_rij.Getal(wArtikelKode, artikel);
            Adres(k.DebiteurNummer, k.Naam, k.Naam2, k.Adres, k.Plaats);
            m_rij.Tekst(wBTW, regel.BTW);
            m_rij.Datum(wOrderDatum, k.AfleverDatum);
            m_rij.Tekst(wArtikelOmschrijving, omschrijving);
            if (tekst) {
                for (const WerkVeld veld : {wPrijs, wAantal, wKorting, wNettoBedrag, wKortingsBedrag})
                    m_rij.Bedrag(veld, 0);
                return;
            }
            m_rij.Bedrag(wPrijs, prijs);
            m_rij.Bedrag(wAantal, regel.Aantal * (regel.BRCKode == QLatin1String("C") ? -1 : 1));
            if (regel.Korting)
                m_rij.Bedrag(wKorting, *regel.Korting);
            m_rij.Bedrag(wNettoBedrag, bedrag.Netto);
            m_rij.Bedrag(wKortingsBedrag, bedrag.Korting);
        });
    }
    // A merged row of the per-article or the week invoice.
    bool Samen(const SamenRij &r, const RegelBedrag &bedrag, bool week, int weekNummer)
    {
        return Schrijf([&] {
            m_rij.Getal(wFaktuurNummer, r.FaktuurNummer);
            m_rij.Getal(wArtikelKode, r.ArtikelKode);
            Adres(r.DebiteurNummer, r.Naam, r.Naam2, r.Adres, r.Plaats);
            m_rij.Tekst(wArtikelOmschrijving, r.Omschrijving);
            m_rij.Bedrag(wPrijs, r.Prijs);
            m_rij.Tekst(wBTW, r.BTW);
            if (r.Korting)
                m_rij.Bedrag(wKorting, *r.Korting);
            if (week) {
                m_rij.Getal(wWeekNummer, weekNummer);
                for (int i = 0; i < 7; ++i)
                    if (r.Kolom[i])
                        m_rij.Bedrag(WerkVeld(wKolom1 + i), *r.Kolom[i]);
                m_rij.Bedrag(wAantalTotaal, r.Aantal);
            } else {
                m_rij.Bedrag(wAantal, r.Aantal);
            }
            m_rij.Bedrag(wNettoBedrag, bedrag.Netto);
            m_rij.Bedrag(wKortingsBedrag, bedrag.Korting);
        });
    }
    // Rows the server left out for their key (known once they reached it).
    int Geweigerd() { return (*m_rij).refused(); }

private:
    static WerkRij Maak(db::Table &t, FaktuurSoort soort)
    {
        switch (soort) {
        case FaktuurSoort::PerOrder:
            return WerkRij(t, {wFaktuurNummer, wOrderNummer, wRegelNummer, wArtikelKode, wDebiteurNummer,
                               wDebiteurNaam, wDebiteurNaam2, wDebiteurAdres, wDebiteurPlaats, wBTW, wOrderDatum,
                               wArtikelOmschrijving, wPrijs, wAantal, wKorting, wNettoBedrag, wKortingsBedrag});
        case FaktuurSoort::Week:
            return WerkRij(t, {wFaktuurNummer, wArtikelKode, wDebiteurNummer, wDebiteurNaam, wDebiteurNaam2,
                               wDebiteurAdres, wDebiteurPlaats, wArtikelOmschrijving, wPrijs, wBTW, wKorting,
                               wWeekNummer, WerkVeld(wKolom1), WerkVeld(wKolom1 + 1), WerkVeld(wKolom1 + 2),
                               WerkVeld(wKolom1 + 3), WerkVeld(wKolom1 + 4), WerkVeld(wKolom1 + 5),
                               WerkVeld(wKolom1 + 6), wAantalTotaal, wNettoBedrag, wKortingsBedrag});
        case FaktuurSoort::PerArtikel: break;
        }
        return WerkRij(t, {wFaktuurNummer, wArtikelKode, wDebiteurNummer, wDebiteurNaam, wDebiteurNaam2,
                           wDebiteurAdres, wDebiteurPlaats, wArtikelOmschrijving, wPrijs, wBTW, wKorting, wAantal,
                           wNettoBedrag, wKortingsBedrag});
    }
    template<class F>
    bool Schrijf(F vullen)
    {
        try {
            vullen();
            (*m_rij).append();
            return true;
        } catch (const db::DbError &) {
            (*m_rij).discard();
            return false;
        }
    }
    void Adres(int klant, const QString &naam, const QString &naam2, const QString &straat, const QString &plaats)
    {
        m_rij.Getal(wDebiteurNummer, klant);
        m_rij.Tekst(wDebiteurNaam, naam);
        m_rij.Tekst(wDebiteurNaam2, naam2);
        m_rij.Tekst(wDebiteurAdres, straat);
        m_rij.Tekst(wDebiteurPlaats, plaats);
    }

    WerkRij m_rij;
};

// The customers whose per-order invoice shows prices without VAT, looked up
// once each (a company without the extension table has no such customers).
class KlantenZonderBTW
{
public:
    KlantenZonderBTW(db::Database &bedrijf, bool nodig)
    {
        if (!nodig || !bedrijf.tableExists(QStringLiteral("Aanvdeb.db")))
            return;
        m_aanvdeb = std::make_unique<db::Table>(&bedrijf, QStringLiteral("Aanvdeb.db"));
        m_aanvdeb->setIndexFieldNames(QStringLiteral("Debiteurnummer"));
        m_aanvdeb->open();
    }
    bool operator()(int klant)
    {
        if (!m_aanvdeb)
            return false;
        auto it = m_klanten.constFind(klant);
        if (it != m_klanten.constEnd())
            return *it;
        const bool j = m_aanvdeb->findKey({klant})
            && m_aanvdeb->fieldByName(QStringLiteral("PrijsLijstExclusiefBTW")).asString().trimmed().toUpper()
                == QLatin1String("J");
        m_klanten.insert(klant, j);
        return j;
    }

private:
    std::unique_ptr<db::Table> m_aanvdeb;
    QHash<int, bool> m_klanten;
};

// An order line as the walk reads it.
struct OrderRegel {
    int RegelNummer = 0, ArtikelKode = 0, FaktuurNummer = 0;
    QString Type, Omschrijving, Opmerking;
    FaktuurRegel Regel;
};

} // namespace

KopNummer KiesKopNummer(FaktuurSoort soort, bool afdrukken, bool andereKlant, int eigenNummer)
{
    if (afdrukken)
        return andereKlant ? KopNummer::Nieuw : KopNummer::Vorige;
    if (soort == FaktuurSoort::PerOrder)
        return KopNummer::PerRegel;
    if (eigenNummer != 0)
        return KopNummer::Eigen;
    return andereKlant ? KopNummer::Voorlopig : KopNummer::Vorige;
}

QString FaktuurKode(FaktuurSoort soort)
{
    switch (soort) {
    case FaktuurSoort::Week: return S("1");
    case FaktuurSoort::PerOrder: return S("2");
    case FaktuurSoort::PerArtikel: return S("3");
    }
    return {};
}

QString WerkTabelNaam(FaktuurSoort soort)
{
    switch (soort) {
    case FaktuurSoort::Week: return S("fkrwk");
    case FaktuurSoort::PerOrder: return S("fkrvrzpo");
    case FaktuurSoort::PerArtikel: return S("fkrvrzpa");
    }
    return {};
}

bool VoldoetAanSelectieCriteria(const FaktuurSelectie &s, int debiteurNummer, int orderNummer, const QDate &aflever)
{
    return debiteurNummer >= s.DebiteurVan && debiteurNummer <= s.DebiteurTotEnMet && orderNummer >= s.OrderVan
        && orderNummer <= s.OrderTotEnMet && aflever.isValid() && aflever <= s.TotEnMet;
}

bool VoldoetAanSelectieCriteriaVoorWeekFaktuur(const FaktuurSelectie &s, int debiteurNummer, int orderNummer,
                                               const QDate &aflever)
{
    return VoldoetAanSelectieCriteria(s, debiteurNummer, orderNummer, aflever) && aflever > s.TotEnMet.addDays(-7);
}

QList<int> IngevoerdeOrders(db::Database &bedrijf, const FaktuurSelectie &s, const QString &kode)
{
    db::Table h(&bedrijf, S("ordhg.DB"));
    h.setIndexName(S("OpStatusFaktuurDebOrder"));
    h.open();
    h.setRange({1, kode}, {1, kode});
    Velden hv(h);
    QList<int> r;
    for (h.first(); !h.eof(); h.next()) {
        const int order = hv("OrderNummer").asInteger();
        if (VoldoetAanSelectieCriteria(s, hv("DebiteurNummer").asInteger(), order,
                                       hv("AfleverDatum").asDate()))
            r << order;
    }
    return r;
}

bool OrdersInStatus(db::Database &bedrijf, int status)
{
    db::Table h(&bedrijf, S("ordhg.DB"));
    h.setIndexName(S("OpStatusFaktuurDebiteur"));
    h.open();
    h.setRange({status}, {status});
    h.first();
    return !h.eof();
}

QString MemoStreep() { return QString(89, u'-'); }

QStringList MemoKop(FaktuurSoort soort, int status)
{
    const QString begin = status == 0 ? S("Afdrukken") : status == 2 ? S("Concept maken") : S("Kopie maken");
    QStringList r{MemoStreep()};
    switch (soort) {
    case FaktuurSoort::Week: r << begin + S(" v.d. weekfakturen"); break;
    case FaktuurSoort::PerOrder: r << begin + S(" v.d. verzamelfakturen") << S("per klant per order"); break;
    case FaktuurSoort::PerArtikel: r << begin + S(" v.d. verzamelfakturen") << S("per klant per artikel"); break;
    }
    r << S(" ") << S(" ");
    return r;
}

// What one walk needs and keeps.
struct FaktuurLoop::Walk {
    FaktuurSoort soort = FaktuurSoort::Week;
    int status = 2;                      // the status read
    bool afdrukken = false;              // numbers and moves the orders
    ConceptTeller *teller = nullptr;     // concepts and copies
    std::unique_ptr<FaktuurNummers> nummers;
    PrijsKonstanten prijs;
    int rijen = 0;
};

FaktuurLoop::FaktuurLoop(db::Database &bedrijf, db::Database &bedrijven, int bedrijfsNummer)
    : m_bedrijf(bedrijf), m_bedrijven(bedrijven), m_bedrijfsNummer(bedrijfsNummer)
{
}

FaktuurLoop::~FaktuurLoop() = default;

void FaktuurLoop::LeegWerkTabel()
{
    if (!m_werk)
        return;
    const QString naam = m_werk->tableName();
    m_werk->close();
    m_werk.reset();
    db::emptyTable(m_bedrijf, naam);
}

int FaktuurLoop::Afdrukken(FaktuurSoort soort)
{
    Walk w;
    w.soort = soort;
    w.afdrukken = true;
    w.nummers = std::make_unique<FaktuurNummers>(m_bedrijf, m_bedrijven, m_bedrijfsNummer);
    try {
        VulInTransactie(w);
    } catch (...) {
        if (Memo)
            Memo(S("Afdrukken afgebroken: er is niets gewijzigd."));
        throw;
    }
    w.nummers->VolgBedrijfsKonstanten();
    return w.rijen;
}

int FaktuurLoop::KopieMaken(FaktuurSoort soort, int status, ConceptTeller &teller)
{
    Walk w;
    w.soort = soort;
    w.status = status;
    w.teller = &teller;
    if (!teller.Bepaald) {
        FaktuurNummers nummers(m_bedrijf, m_bedrijven, m_bedrijfsNummer);
        if (const int laatste = nummers.LaatsteFaktuurNummer(); laatste > 0)
            teller.Nummer = laatste;
        teller.Bepaald = true;
    }
    // The rows go in in one transaction, for speed; no order is written.
    VulInTransactie(w);
    return w.rijen;
}

void FaktuurLoop::VulInTransactie(Walk &w)
{
    m_bedrijf.startTransaction(db::Database::WritesBatched);
    try {
        Vul(w);
        m_bedrijf.commit();
    } catch (...) {
        if (m_bedrijf.inTransaction())
            m_bedrijf.rollback();
        if (m_werk) {
            m_werk->close();
            m_werk.reset();
        }
        throw;
    }
}

void FaktuurLoop::OpenWerkTabel(FaktuurSoort soort)
{
    // Opened exclusively: one workstation at a time fills a kind. It is
    // empty outside a print; what a broken earlier print left goes first.
    if (m_werk)
        LeegWerkTabel();
    m_werk = std::make_unique<db::Table>(&m_bedrijf, WerkTabelNaam(soort));
    m_werk->setExclusive(true);
    m_werk->open();
    db::emptyTable(m_bedrijf, WerkTabelNaam(soort));
    m_werk->refresh();
}

PrijsKonstanten FaktuurLoop::LeesPrijsKonstanten()
{
    PrijsKonstanten p;
    db::Table b(&m_bedrijven, S("bdrksn"));
    b.setIndexFieldNames(S("Nummer"));
    b.open();
    // Asked for before the search, which then reads them with the record.
    db::Field &exclusief = b.fieldByName(S("PrijsExclusiefBTWKeuze"));
    db::Field &hoog = b.fieldByName(S("BTWHoog"));
    db::Field &laag = b.fieldByName(S("BTWLaag"));
    if (b.findKey({m_bedrijfsNummer})) {
        p.PrijsExclusiefBTWKeuze = exclusief.asString();
        p.BTWHoog = hoog.asFloat();
        p.BTWLaag = laag.asFloat();
    }
    return p;
}

std::optional<double> BedragVanKolom(db::backend::Statement &st, int kolom)
{
    const QVariant v = db::values::fromStorage(db::FieldType::Float, st.column(kolom));
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

db::DbError OrderWeg(int order)
{
    return db::DbError(db::ErrorKind::General, S("Order %1 is niet meer te vinden.").arg(order));
}

bool OpenKoppenVanSoort(db::Table &h, FaktuurSoort soort, int status, const FaktuurSelectie &s)
{
    const bool week = soort == FaktuurSoort::Week;
    if (week)
        h.setIndexFieldNames(S("Status;FaktuurKode;AfleverDatum"));
    else
        h.setIndexName(soort == FaktuurSoort::PerOrder ? S("OpStatusFaktuurDebOrder") : S("OpStatusFaktuurDebiteur"));
    h.setBlockSize(KoppenPerBlok);
    h.open();
    if (!week)
        h.setRange({status, FaktuurKode(soort)}, {status, FaktuurKode(soort)});
    else if (s.TotEnMet.isValid())
        h.setRange({status, FaktuurKode(soort), s.TotEnMet.addDays(-6)}, {status, FaktuurKode(soort), s.TotEnMet});
    return !week || s.TotEnMet.isValid();
}

// The selected headers of the kind in the status read, customer by
// customer, without their lines yet.
static std::vector<Kop> LeesKoppen(db::Database &bedrijf, FaktuurSoort soort, int status, const FaktuurSelectie &s)
{
    const bool week = soort == FaktuurSoort::Week;
    std::vector<Kop> orders;
    {
        db::Table h(&bedrijf, S("ordhg.DB"));
        const bool geen = !OpenKoppenVanSoort(h, soort, status, s);
        // Every field the walk reads is asked for before its first block:
        // the block then reads them all (a field first asked on a record of
        // the block would read each of the block's records again, on a
        // server a round trip each).
        db::Field &nr = h.fieldByName(S("OrderNummer"));
        db::Field &deb = h.fieldByName(S("DebiteurNummer"));
        db::Field &afl = h.fieldByName(S("AfleverDatum"));
        db::Field &korting = h.fieldByName(S("KortingKeuze"));
        db::Field &naam = h.fieldByName(S("LumDebiteurNaam"));
        db::Field &naam2 = h.fieldByName(S("LumDebiteurNaam2"));
        db::Field &adres = h.fieldByName(S("LumDebiteurAdres"));
        db::Field &postcode = h.fieldByName(S("LumDebiteurPostcode"));
        db::Field &woonplaats = h.fieldByName(S("LumDebiteurWoonplaats"));
        for (h.first(); !geen && !h.eof(); h.next()) {
            const int order = nr.asInteger(), klant = deb.asInteger();
            const QDate datum = afl.asDate();
            const bool gekozen = week ? VoldoetAanSelectieCriteriaVoorWeekFaktuur(s, klant, order, datum)
                                      : VoldoetAanSelectieCriteria(s, klant, order, datum);
            if (!gekozen)
                continue;
            Kop k;
            k.OrderNummer = order;
            k.DebiteurNummer = klant;
            k.AfleverDatum = datum;
            k.KortingKeuze = korting.asString();
            k.Naam = naam.asString();
            k.Naam2 = naam2.asString();
            k.Adres = adres.asString();
            k.Plaats = (postcode.asString() + u' ' + woonplaats.asString()).trimmed();
            k.ZonderKlant = deb.isNull();
            orders.push_back(std::move(k));
        }
    }
    if (week)
        std::sort(orders.begin(), orders.end(), KlantVolgorde<Kop>);
    return orders;
}

// The lines of the walk's orders, read in one statement a block of headers
// at a time, and a real print's moves, an order's lines to status 3 and
// its invoice number together, each header to 3, by the order number, as
// plain statements: no find-key, edit and post of a record per line and per
// header (on a server each of those would also wait a round trip of its
// own). A block's moves are sent once the next block is read, the lines'
// together and then the headers' (so that on a server each goes as one
// statement), followed by the read of the block after, sent ahead: a server
// works on them while the block read is walked. A record that another user
// holds refuses its block before it is moved, as an edit of it would; the
// write lock of the print's transaction keeps everyone else from changing
// what was read, and the blocks' orders are apart, so a read sent ahead of
// a block's moves reads what it would read after them. A line whose amounts
// are no number refuses the walk there; a refusal rolls the print's
// transaction back, so what is stored is as before the print.
class RegelBlokken
{
public:
    static constexpr int Orders = 200;
    // Walks of more blocks than this read on a connection of their own.
    static constexpr int LezerVanaf = 2;

    RegelBlokken(const RegelBlokken &) = delete;
    ~RegelBlokken()
    {
        // A block sent ahead and not read is let go; the statement serves
        // the next run (one of a reading connection of its own goes with
        // that connection).
        if (m_bedrijf.connected() && !m_lezer)
            for (auto &st : m_lezen)
                m_bedrijf.parkStatement(&m_bedrijf.connection(), m_lezenSql, std::move(st));
    }
    RegelBlokken(db::Database &bedrijf, const std::vector<Kop> &koppen) : m_bedrijf(bedrijf), m_koppen(koppen)
    {
        QStringList in;
        for (int i = 0; i < Orders; ++i)
            in << S("?");
        m_lezenSql = S("SELECT h.rowid, h.OrderNummer, l.rowid, l.RegelNummer, l.ArtikelKode, l.FaktuurNummer, l.Type, "
                       "l.ArtikelOmschrijving, l.Opmerking, l.Prijs, l.Aantal, l.BTW, l.Korting, l.BRCKode "
                       "FROM ordhg h LEFT JOIN ordrg l ON l.OrderNummer = h.OrderNummer WHERE h.OrderNummer IN (%1)")
                         .arg(in.join(S(", ")));
        // A long walk on a server reads on a connection of its own, which
        // sees what the print's transaction sees (the write lock, held
        // since it began, keeps everyone else from changing it, and the
        // print moves only blocks it has read): the server reads the next
        // block there while it moves the blocks before here. A walk of a
        // few blocks does not pay for the connection; without one (in-
        // process, or refused by the server) the reads go here.
        if (koppen.size() > size_t(LezerVanaf) * Orders) {
            try {
                m_lezer = bedrijf.connection().openSnapshotReader();
            } catch (const db::DbError &) {
            }
        }
        // The walk's own (see LeesBlok), taken from the runs before: one
        // for the block walked, one for the block sent ahead.
        for (auto &st : m_lezen) {
            if (m_lezer) {
                st = m_lezer->prepare(m_lezenSql);
                continue;
            }
            st = bedrijf.takeParkedStatement(m_lezenSql);
            if (!st)
                st = bedrijf.connection().prepare(m_lezenSql);
        }
    }

    // Appends the lines of the walk's header `kop` (read with its block)
    // to `alle`; with `nummer` (a real print) each line is moved to status 3
    // and that invoice number.
    void Lees(size_t kop, std::vector<OrderRegel> &alle, std::optional<int> nummer = {})
    {
        if (kop >= m_tot)
            LeesBlok(kop);
        const int order = m_koppen[kop].OrderNummer;
        const auto [van, tot] = std::equal_range(m_regels.begin(), m_regels.end(), order,
                                                 Orde{});
        for (auto it = van; it != tot; ++it) {
            const Regel &r = *it;
            if (r.Regel.Type != Tekstregel)
                ControleerGetallen(order, r.Regel.RegelNummer, r.Regel.Regel);
            alle.push_back(r.Regel);
        }
        if (nummer && van != tot)
            m_regelZetten.push_back({order, *nummer, int(tot - van)});
    }
    // The header of a real print moved to status 3, sent with its lines.
    void KopGefaktureerd(int order) { m_kopZetten.push_back(order); }
    // The moves that wait go on their way, once the records they move are
    // known to be free.
    void Verstuur()
    {
        // Beside a reading connection nothing else takes this one's answers:
        // those to the block before's moves are taken here, before more go
        // (the server had the walk of a block for them).
        if (m_lezer)
            m_bedrijf.connection().sendDeferredWrites();
        ControleerVrij();
        Zet(m_regelZetten, S("ordrg"), S("UPDATE ordrg SET Status = ?, FaktuurNummer = ? WHERE OrderNummer = ?"),
            [](db::backend::Statement &st, const RegelsZetten &z) {
                st.bindInt64(1, 3);
                st.bindInt64(2, z.Nummer);
                st.bindInt64(3, z.Order);
                // Every line read, and only those: one that went (or came)
                // since is refused as a line no longer there.
                st.send([regels = z.Regels](int changes) {
                    if (changes != regels)
                        throw db::recordDeleted();
                });
            });
        Zet(m_kopZetten, S("ordhg"), S("UPDATE ordhg SET Status = ? WHERE OrderNummer = ?"),
            [](db::backend::Statement &st, int order) {
                st.bindInt64(1, 3);
                st.bindInt64(2, order);
                st.send([order](int changes) {
                    if (changes == 0)
                        throw OrderWeg(order);
                });
            });
        // Out to the server now, not once later writes fill the
        // connection's buffer: it works on them while the walk goes on (the
        // last block's while the merged rows are made).
        if (m_bedrijf.isServer())
            m_bedrijf.connection().pushDeferredWrites();
    }

private:
    struct Regel {
        int OrderNummer = 0;
        OrderRegel Regel;
        // The order of an order's lines: by line number and article (a
        // blank one first), then as stored.
        bool RegelLeeg = false, ArtikelLeeg = false;
        qint64 RowId = 0;
        auto Volgorde() const
        {
            return std::tuple(OrderNummer, !RegelLeeg, Regel.RegelNummer, !ArtikelLeeg, Regel.ArtikelKode, RowId);
        }
    };
    // An order's lines moved to status 3 and its invoice number.
    struct RegelsZetten {
        int Order = 0, Nummer = 0, Regels = 0;
    };
    struct Orde {
        bool operator()(const Regel &a, int b) const { return a.OrderNummer < b; }
        bool operator()(int a, const Regel &b) const { return a < b.OrderNummer; }
    };

    // Binds the headers of the block from `van` on (the last one again
    // where fewer are left).
    void Bind(db::backend::Statement &st, size_t van)
    {
        const size_t tot = std::min(m_koppen.size(), van + size_t(Orders));
        for (int i = 0; i < Orders; ++i)
            st.bindInt64(i + 1, m_koppen[std::min(van + size_t(i), tot - 1)].OrderNummer);
    }
    void LeesBlok(size_t van)
    {
        m_regels.clear();
        m_tot = std::min(m_koppen.size(), van + size_t(Orders));
        // The statements are the walk's own: one from the database's cache
        // is reset when it is handed out, which would let the block sent
        // ahead go and read it a second time. The block was sent ahead, on
        // the statement whose turn it is, while the block before was
        // walked; or it is read now.
        db::backend::Statement &st = *m_lezen[m_beurt];
        m_beurt ^= 1;
        db::backend::ResetAtEnd reset{st};
        if (m_vooruit != van)
            Bind(st, van);
        m_vooruit = SIZE_MAX;
        // On a server the block's rows have come with its first step, with
        // the answers to what went before it: the block before's moves and
        // the next read go at once, so that the server works on them while
        // these rows are taken in (and the block walked), not after. In-
        // process a read runs as it is stepped, and nothing is written while
        // it is open.
        bool rij = st.step();
        const bool server = m_bedrijf.isServer();
        if (server)
            VerstuurEnLeesVooruit();
        QList<qint64> &koppen = m_vrijKoppen, &regels = m_vrijRegels;
        const auto tekst = [&](int c) { return st.columnIsNull(c) ? QString() : st.columnText(c); };
        const auto getal = [&](int c) { return BedragVanKolom(st, c).value_or(0); };
        for (; rij; rij = st.step()) {
            if (koppen.isEmpty() || koppen.back() != st.columnInt64(0))
                koppen << st.columnInt64(0);
            if (st.columnIsNull(2))
                continue; // an order without lines
            Regel r;
            r.OrderNummer = int(st.columnInt64(1));
            r.RowId = st.columnInt64(2);
            regels << r.RowId; // for the lock check
            r.RegelLeeg = st.columnIsNull(3);
            r.ArtikelLeeg = st.columnIsNull(4);
            OrderRegel &o = r.Regel;
            o.RegelNummer = int(st.columnInt64(3));
            o.ArtikelKode = int(st.columnInt64(4));
            o.FaktuurNummer = int(st.columnInt64(5));
            o.Type = tekst(6);
            o.Omschrijving = tekst(7);
            o.Opmerking = tekst(8);
            o.Regel = {getal(9), getal(10), tekst(11), BedragVanKolom(st, 12), tekst(13)};
            m_regels.push_back(std::move(r));
        }
        st.reset();
        // Put in order here rather than by the database: a server's sort of
        // the block costs it a third of the read, which its other work then
        // waits for.
        const auto volgorde = [](const Regel &a, const Regel &b) { return a.Volgorde() < b.Volgorde(); };
        if (!std::is_sorted(m_regels.begin(), m_regels.end(), volgorde))
            std::sort(m_regels.begin(), m_regels.end(), volgorde);
        if (!server)
            VerstuurEnLeesVooruit();
    }
    // The records of the block read last, checked free just before their
    // moves go (with the next block): on a server the check waits for
    // nothing then, as the connection has just had every answer.
    void ControleerVrij()
    {
        if (db::LockManager *lm = m_bedrijf.lockManager()) {
            lm->requireRecordsFree(m_bedrijf, S("ordhg"), m_vrijKoppen, this);
            lm->requireRecordsFree(m_bedrijf, S("ordrg"), m_vrijRegels, this);
        }
        m_vrijKoppen.clear();
        m_vrijRegels.clear();
    }
    // The block before's moves, and the next block's read behind them (on
    // the other statement): a server works on both while this block is
    // walked.
    void VerstuurEnLeesVooruit()
    {
        // On a reading connection of its own the read goes first: it does
        // not wait for the moves.
        if (!m_lezer)
            Verstuur();
        if (m_tot < m_koppen.size()) {
            db::backend::Statement &vooruit = *m_lezen[m_beurt];
            Bind(vooruit, m_tot);
            vooruit.sendAhead();
            m_vooruit = m_tot;
        }
        if (m_lezer)
            Verstuur();
    }
    template<class T, class F>
    void Zet(std::vector<T> &zetten, const QString &tabel, const QString &sql, F stuur)
    {
        if (zetten.empty())
            return;
        db::WriteScope schrijven(m_bedrijf, m_bedrijf.tableChangeCounter(tabel));
        db::backend::Statement &st = m_bedrijf.cachedStatement(sql);
        for (const T &z : zetten)
            stuur(st, z);
        st.reset();
        schrijven.commit();
        zetten.clear();
    }

    db::Database &m_bedrijf;
    const std::vector<Kop> &m_koppen;
    QString m_lezenSql;
    std::unique_ptr<db::backend::Statement> m_lezen[2];
    // The reading connection (see the constructor), or null; let go before
    // its statements.
    std::unique_ptr<db::backend::Connection> m_lezer;
    int m_beurt = 0; // the statement of the next block read
    size_t m_tot = 0; // the walk's headers up to here are read
    size_t m_vooruit = SIZE_MAX; // the first header of the block sent ahead
    std::vector<Regel> m_regels;
    QList<qint64> m_vrijKoppen, m_vrijRegels; // to be checked free (ControleerVrij)
    std::vector<RegelsZetten> m_regelZetten;
    std::vector<int> m_kopZetten;
};

void FaktuurLoop::Vul(Walk &w)
{
    const FaktuurSoort soort = w.soort;
    const bool week = soort == FaktuurSoort::Week;
    const bool perOrder = soort == FaktuurSoort::PerOrder;

    OpenWerkTabel(soort);
    w.prijs = LeesPrijsKonstanten();
    const bool prijzenInclusief = w.prijs.PrijsExclusiefBTWKeuze.trimmed().toUpper() == S("N");
    KlantenZonderBTW zonderBTW(m_bedrijf, perOrder && prijzenInclusief);
    const std::vector<Kop> koppen = LeesKoppen(m_bedrijf, soort, w.status, Selectie);

    // What a real print writes beside the rows: the lines' status and
    // number, then the header's status, a block of orders at a time
    // (RegelBlokken; refused for an order another user holds).
    std::vector<OrderRegel> regelsVanOrder; // one for all orders: its room stays
    RegelBlokken blokken(m_bedrijf, koppen);
    const auto lees = [&](size_t kop, std::optional<int> nummer = {}) { blokken.Lees(kop, regelsVanOrder, nummer); };
    WerkRijen rijen(*m_werk, soort);
    Samenvoeging samen;

    int nummer = 0;           // the invoice number in use
    int laatsteKlant = 0;     // of the last order numbered, or of the last row made
    bool eerste = true;       // the first selected order always draws a number
    for (size_t kop = 0; kop < koppen.size(); ++kop) {
        const Kop &k = koppen[kop];
        const bool andereKlant = eerste || k.DebiteurNummer != laatsteKlant;
        eerste = false;
        regelsVanOrder.clear();
        if (w.afdrukken) {
            // A real print numbers by customer alone, so the lines are moved
            // as they are read.
            nummer = NummerVanKop(w, 0, andereKlant, nummer);
            lees(kop, nummer);
        } else {
            lees(kop);
            nummer = NummerVanKop(w, regelsVanOrder.empty() ? 0 : regelsVanOrder.front().FaktuurNummer, andereKlant,
                                  nummer);
        }

        for (const OrderRegel &r : regelsVanOrder) {
            int regelNummer = nummer;
            // Per-order concepts and copies: each line its own number, or a
            // provisional one per customer.
            if (!w.afdrukken && perOrder) {
                regelNummer = r.FaktuurNummer;
                if (regelNummer == 0) {
                    if (k.DebiteurNummer != laatsteKlant)
                        ++w.teller->Nummer;
                    regelNummer = w.teller->Nummer;
                }
            }
            if (r.Type == Sorteerregel || (r.Type == Tekstregel && !perOrder))
                continue;
            if (perOrder) {
                const bool tekst = r.Type == Tekstregel;
                const QString omschrijving = tekst || !r.Opmerking.isEmpty() ? r.Opmerking : r.Omschrijving;
                const double prijs = prijzenInclusief && zonderBTW(k.DebiteurNummer)
                    ? PrijsZonderBTW(r.Regel.Prijs, r.Regel.BTW, w.prijs.BTWHoog, w.prijs.BTWLaag).value_or(r.Regel.Prijs)
                    : r.Regel.Prijs;
                if (rijen.PerOrder(k, regelNummer, r.RegelNummer, r.ArtikelKode, omschrijving, tekst, r.Regel, prijs,
                                   tekst ? RegelBedrag{} : NettoRegelBedrag(w.prijs, k.KortingKeuze, r.Regel)))
                    ++w.rijen;
                laatsteKlant = k.DebiteurNummer;
                continue;
            }
            if (samen.Voeg(k, regelNummer, r.ArtikelKode, r.Omschrijving, r.Regel, w.prijs, Selectie.TotEnMet, week)
                && !w.afdrukken)
                laatsteKlant = k.DebiteurNummer;
        }
        if (w.afdrukken) {
            laatsteKlant = k.DebiteurNummer;
            blokken.KopGefaktureerd(k.OrderNummer);
        }
        if (NaOrder)
            NaOrder(k.OrderNummer);
    }

    // The last block's moves go before the merged rows are made: on a
    // server they are checked free without waiting for the rows, and moved
    // while the rows are made.
    blokken.Verstuur();
    samen.VoorElkeRij([&](const SamenRij &r) {
        const FaktuurRegel rij{r.Prijs, r.Aantal, r.BTW, r.Korting, {}};
        const RegelBedrag bedrag = week ? NettoRegelBedragWeek(w.prijs, r.KortingKeuze, rij)
            : r.Regels == 1            ? r.EersteBedrag
                                       : NettoRegelBedragPerArtikel(w.prijs, r.KortingKeuze, rij);
        if (rijen.Samen(r, bedrag, week, Selectie.WeekNummer))
            ++w.rijen;
    });
    w.rijen -= rijen.Geweigerd();
}

int FaktuurLoop::NummerVanKop(Walk &w, int eigen, bool andereKlant, int vorige)
{
    const KopNummer keuze = KiesKopNummer(w.soort, w.afdrukken, andereKlant, eigen);
    int nummer = vorige;
    switch (keuze) {
    case KopNummer::Nieuw: nummer = w.nummers->NieuwFaktuurNummer(); break;
    case KopNummer::Voorlopig: nummer = ++w.teller->Nummer; break;
    case KopNummer::Eigen: nummer = eigen; break;
    case KopNummer::Vorige:
    case KopNummer::PerRegel: break;
    }
    if (Memo && keuze == KopNummer::Nieuw)
        Memo(S("Opmaken faktuur -> ") + QString::number(nummer));
    else if (Memo && !w.afdrukken)
        Memo(w.status == 2 ? S("Opmaken concept faktuur") : S("Opmaken faktuur -> ") + QString::number(eigen));
    return nummer;
}

} // namespace invoicing
