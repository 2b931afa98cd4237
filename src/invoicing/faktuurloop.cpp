#include "invoicing/faktuurloop.h"

#include "invoicing/faktuurnummers.h"
#include "invoicing/regelbedrag.h"
#include "platform/db/appender.h"
#include "platform/db/db.h"
#include "platform/db/tableops.h"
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

QString S(const char *t) { return QString::fromLatin1(t); }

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

std::optional<double> Waarde(const db::Field &f)
{
    return f.isNull() ? std::nullopt : std::optional<double>(f.asFloat());
}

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

} // namespace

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
    m_bedrijf.startTransaction();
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

void FaktuurLoop::Vul(Walk &w)
{
    const FaktuurSoort soort = w.soort;
    const bool week = soort == FaktuurSoort::Week;
    const bool perOrder = soort == FaktuurSoort::PerOrder;

    // The work table, opened exclusively: one workstation at a time fills a
    // kind. It is empty outside a print; what a broken earlier print left
    // goes first.
    if (m_werk)
        LeegWerkTabel();
    m_werk = std::make_unique<db::Table>(&m_bedrijf, WerkTabelNaam(soort));
    m_werk->setExclusive(true);
    m_werk->open();
    db::emptyTable(m_bedrijf, WerkTabelNaam(soort));
    m_werk->refresh();

    // Company constants.
    {
        db::Table b(&m_bedrijven, S("bdrksn"));
        b.setIndexFieldNames(S("Nummer"));
        b.open();
        if (b.findKey({m_bedrijfsNummer})) {
            w.prijs.PrijsExclusiefBTWKeuze = b.fieldByName(S("PrijsExclusiefBTWKeuze")).asString();
            w.prijs.BTWHoog = b.fieldByName(S("BTWHoog")).asFloat();
            w.prijs.BTWLaag = b.fieldByName(S("BTWLaag")).asFloat();
        }
    }

    // The customers whose invoice shows prices without VAT (per order only;
    // a company without the extension table has no such customers).
    std::unique_ptr<db::Table> aanvdeb;
    QHash<int, bool> zonderBTW;
    const bool prijzenInclusief = w.prijs.PrijsExclusiefBTWKeuze.trimmed().toUpper() == S("N");
    if (perOrder && prijzenInclusief && m_bedrijf.tableExists(S("Aanvdeb.db"))) {
        aanvdeb = std::make_unique<db::Table>(&m_bedrijf, S("Aanvdeb.db"));
        aanvdeb->setIndexFieldNames(S("Debiteurnummer"));
        aanvdeb->open();
    }
    auto klantZonderBTW = [&](int klant) {
        if (!aanvdeb)
            return false;
        auto it = zonderBTW.constFind(klant);
        if (it != zonderBTW.constEnd())
            return *it;
        const bool j = aanvdeb->findKey({klant})
            && aanvdeb->fieldByName(S("PrijsLijstExclusiefBTW")).asString().trimmed().toUpper() == S("J");
        zonderBTW.insert(klant, j);
        return j;
    };

    // The headers of the kind in the status read, customer by customer. The
    // week's headers are read by their delivery dates (seven days of a
    // year's orders) and put in the customer order afterwards: by customer
    // (blank first), then by order number, which is the row id the customer
    // index breaks ties by.
    std::vector<Kop> koppen;
    {
        db::Table h(&m_bedrijf, S("ordhg.DB"));
        if (week)
            h.setIndexFieldNames(S("Status;FaktuurKode;AfleverDatum"));
        else
            h.setIndexName(perOrder ? S("OpStatusFaktuurDebOrder") : S("OpStatusFaktuurDebiteur"));
        h.open();
        if (!week)
            h.setRange({w.status, FaktuurKode(soort)}, {w.status, FaktuurKode(soort)});
        else if (Selectie.TotEnMet.isValid())
            h.setRange({w.status, FaktuurKode(soort), Selectie.TotEnMet.addDays(-6)},
                       {w.status, FaktuurKode(soort), Selectie.TotEnMet});
        Velden hv(h);
        db::Field &nr = h.fieldByName(S("OrderNummer"));
        db::Field &deb = h.fieldByName(S("DebiteurNummer"));
        db::Field &afl = h.fieldByName(S("AfleverDatum"));
        const bool geen = week && !Selectie.TotEnMet.isValid();
        for (h.first(); !geen && !h.eof(); h.next()) {
            const int order = nr.asInteger(), klant = deb.asInteger();
            const QDate datum = afl.asDate();
            const bool gekozen = week ? VoldoetAanSelectieCriteriaVoorWeekFaktuur(Selectie, klant, order, datum)
                                      : VoldoetAanSelectieCriteria(Selectie, klant, order, datum);
            if (!gekozen)
                continue;
            Kop k;
            k.OrderNummer = order;
            k.DebiteurNummer = klant;
            k.AfleverDatum = datum;
            k.KortingKeuze = hv("KortingKeuze").asString();
            k.Naam = hv("LumDebiteurNaam").asString();
            k.Naam2 = hv("LumDebiteurNaam2").asString();
            k.Adres = hv("LumDebiteurAdres").asString();
            k.Plaats = (hv("LumDebiteurPostcode").asString() + u' '
                        + hv("LumDebiteurWoonplaats").asString())
                           .trimmed();
            k.ZonderKlant = deb.isNull();
            koppen.push_back(std::move(k));
        }
    }
    if (week)
        std::sort(koppen.begin(), koppen.end(), [](const Kop &a, const Kop &b) {
            return std::tuple(!a.ZonderKlant, a.DebiteurNummer, a.OrderNummer)
                < std::tuple(!b.ZonderKlant, b.DebiteurNummer, b.OrderNummer);
        });

    db::Table regels(&m_bedrijf, S("ordrg.DB"));
    regels.setIndexFieldNames(S("OrderNummer;RegelNummer;ArtikelKode"));
    regels.open();
    db::Table kopTabel(&m_bedrijf, S("ordhg.DB"));
    if (w.afdrukken) {
        kopTabel.setIndexFieldNames(S("OrderNummer"));
        kopTabel.open();
    }
    db::Field &rNummer = regels.fieldByName(S("FaktuurNummer"));
    db::Field &rStatus = regels.fieldByName(S("Status"));
    db::Field &rType = regels.fieldByName(S("Type"));
    db::Field &rRegel = regels.fieldByName(S("RegelNummer"));
    db::Field &rArtikel = regels.fieldByName(S("ArtikelKode"));
    db::Field &rBRC = regels.fieldByName(S("BRCKode"));
    db::Field &rAantal = regels.fieldByName(S("Aantal"));
    db::Field &rPrijs = regels.fieldByName(S("Prijs"));
    db::Field &rKorting = regels.fieldByName(S("Korting"));
    db::Field &rBTW = regels.fieldByName(S("BTW"));
    db::Field &rOmschrijving = regels.fieldByName(S("ArtikelOmschrijving"));
    db::Field &rOpmerking = regels.fieldByName(S("Opmerking"));

    // A row of the work table, each stored on its own; a row the table
    // refuses is left out.
    WerkRij werkRij = perOrder ? WerkRij(*m_werk, {wFaktuurNummer, wOrderNummer, wRegelNummer, wArtikelKode,
                                               wDebiteurNummer, wDebiteurNaam, wDebiteurNaam2, wDebiteurAdres,
                                               wDebiteurPlaats, wBTW, wOrderDatum, wArtikelOmschrijving, wPrijs,
                                               wAantal, wKorting, wNettoBedrag, wKortingsBedrag})
        : week ? WerkRij(*m_werk, {wFaktuurNummer, wArtikelKode, wDebiteurNummer, wDebiteurNaam, wDebiteurNaam2,
                                   wDebiteurAdres, wDebiteurPlaats, wArtikelOmschrijving, wPrijs, wBTW, wKorting,
                                   wWeekNummer, WerkVeld(wKolom1), WerkVeld(wKolom1 + 1), WerkVeld(wKolom1 + 2),
                                   WerkVeld(wKolom1 + 3), WerkVeld(wKolom1 + 4), WerkVeld(wKolom1 + 5),
                                   WerkVeld(wKolom1 + 6), wAantalTotaal, wNettoBedrag, wKortingsBedrag})
               : WerkRij(*m_werk, {wFaktuurNummer, wArtikelKode, wDebiteurNummer, wDebiteurNaam, wDebiteurNaam2,
                                   wDebiteurAdres, wDebiteurPlaats, wArtikelOmschrijving, wPrijs, wBTW, wKorting,
                                   wAantal, wNettoBedrag, wKortingsBedrag});
    auto schrijf = [&](auto vullen) {
        try {
            vullen();
            (*werkRij).append();
            ++w.rijen;
        } catch (const db::DbError &) {
            (*werkRij).discard();
        }
    };
    auto adres = [&](int klant, const QString &naam, const QString &naam2, const QString &straat, const QString &plaats) {
        werkRij.Getal(wDebiteurNummer, klant);
        werkRij.Tekst(wDebiteurNaam, naam);
        werkRij.Tekst(wDebiteurNaam2, naam2);
        werkRij.Tekst(wDebiteurAdres, straat);
        werkRij.Tekst(wDebiteurPlaats, plaats);
    };

    std::map<SamenSleutel, SamenRij> samen;
    std::vector<SamenSleutel> volgorde;

    int nummer = 0;           // the invoice number in use
    int laatsteKlant = 0;     // of the last order numbered, or of the last row made
    bool eerste = true;       // the first selected order always draws a number
    for (const Kop &k : koppen) {
        regels.setRange({k.OrderNummer}, {k.OrderNummer});
        regels.first();
        if (w.afdrukken) {
            if (eerste || k.DebiteurNummer != laatsteKlant) {
                nummer = w.nummers->NieuwFaktuurNummer();
                if (Memo)
                    Memo(S("Opmaken faktuur -> ") + QString::number(nummer));
            }
        } else {
            const int eigen = regels.eof() ? 0 : rNummer.asInteger();
            if (Memo)
                Memo(w.status == 2 ? S("Opmaken concept faktuur") : S("Opmaken faktuur -> ") + QString::number(eigen));
            // Per article and week one number per order: its first line's,
            // or a provisional one per customer.
            if (!perOrder) {
                if (eigen != 0)
                    nummer = eigen;
                else if (eerste || k.DebiteurNummer != laatsteKlant)
                    nummer = ++w.teller->Nummer;
            }
        }
        eerste = false;

        for (; !regels.eof(); regels.next()) {
            // Before the line is written: a value that is no number does
            // not survive being stored.
            if (rType.asString() != Tekstregel)
                ControleerGetallen(k.OrderNummer, rRegel.asInteger(),
                                   {rPrijs.asFloat(), rAantal.asFloat(), {}, Waarde(rKorting), {}});
            int regelNummer = nummer;
            if (w.afdrukken) {
                regels.edit();
                rStatus.setAsInteger(3);
                rNummer.setAsInteger(nummer);
                regels.post();
            } else if (perOrder) {
                regelNummer = rNummer.asInteger();
                if (regelNummer == 0) {
                    if (k.DebiteurNummer != laatsteKlant)
                        ++w.teller->Nummer;
                    regelNummer = w.teller->Nummer;
                }
            }
            const QString type = rType.asString();
            if (type == Sorteerregel || (type == Tekstregel && !perOrder))
                continue;
            const double teken = rBRC.asString() == S("C") ? -1 : 1;
            FaktuurRegel regel{rPrijs.asFloat(), rAantal.asFloat(), rBTW.asString(), Waarde(rKorting), rBRC.asString()};

            if (perOrder) {
                const bool tekst = type == Tekstregel;
                schrijf([&] {
                    werkRij.Getal(wFaktuurNummer, regelNummer);
                    werkRij.Getal(wOrderNummer, k.OrderNummer);
                    werkRij.Getal(wRegelNummer, rRegel.asInteger());
                    werkRij.Getal(wArtikelKode, rArtikel.asInteger());
                    adres(k.DebiteurNummer, k.Naam, k.Naam2, k.Adres, k.Plaats);
                    werkRij.Tekst(wBTW, regel.BTW);
                    werkRij.Datum(wOrderDatum, k.AfleverDatum);
                    if (tekst) {
                        werkRij.Tekst(wArtikelOmschrijving, rOpmerking.asString());
                        for (const WerkVeld veld : {wPrijs, wAantal, wKorting, wNettoBedrag, wKortingsBedrag})
                            werkRij.Bedrag(veld, 0);
                        return;
                    }
                    const QString opmerking = rOpmerking.asString();
                    werkRij.Tekst(wArtikelOmschrijving, opmerking.isEmpty() ? rOmschrijving.asString() : opmerking);
                    double prijs = regel.Prijs;
                    if (prijzenInclusief && klantZonderBTW(k.DebiteurNummer)) {
                        if (regel.BTW == S("H"))
                            prijs = prijs / ((w.prijs.BTWHoog + 100) / 100);
                        else if (regel.BTW == S("L"))
                            prijs = prijs / ((w.prijs.BTWLaag + 100) / 100);
                    }
                    werkRij.Bedrag(wPrijs, prijs);
                    werkRij.Bedrag(wAantal, regel.Aantal * teken);
                    if (regel.Korting)
                        werkRij.Bedrag(wKorting, *regel.Korting);
                    const RegelBedrag bedrag = NettoRegelBedrag(w.prijs, k.KortingKeuze, regel);
                    werkRij.Bedrag(wNettoBedrag, bedrag.Netto);
                    werkRij.Bedrag(wKortingsBedrag, bedrag.Korting);
                });
                laatsteKlant = k.DebiteurNummer;
                continue;
            }

            // Per article and week: merged per invoice, article, price at
            // three decimals and discount.
            const SamenSleutel sleutel{regelNummer, rArtikel.asInteger(), DrieDecimalen(regel.Prijs),
                                       regel.Korting.has_value(), regel.Korting.value_or(0)};
            const double aantal = regel.Aantal * teken;
            auto it = samen.find(sleutel);
            if (it == samen.end()) {
                SamenRij r;
                r.FaktuurNummer = regelNummer;
                r.ArtikelKode = rArtikel.asInteger();
                r.DebiteurNummer = k.DebiteurNummer;
                r.Naam = k.Naam;
                r.Naam2 = k.Naam2;
                r.Adres = k.Adres;
                r.Plaats = k.Plaats;
                r.Omschrijving = rOmschrijving.asString();
                r.BTW = regel.BTW;
                r.Prijs = regel.Prijs;
                r.Korting = regel.Korting;
                it = samen.emplace(sleutel, std::move(r)).first;
                volgorde.push_back(sleutel);
                if (!w.afdrukken)
                    laatsteKlant = k.DebiteurNummer;
                it->second.EersteBedrag = NettoRegelBedrag(w.prijs, k.KortingKeuze, regel);
            }
            SamenRij &r = it->second;
            r.Aantal += aantal;
            if (week) {
                const int kolom = 6 - int(k.AfleverDatum.daysTo(Selectie.TotEnMet));
                if (kolom >= 0 && kolom < 7)
                    r.Kolom[kolom] = r.Kolom[kolom].value_or(0) + aantal;
            }
            r.KortingKeuze = k.KortingKeuze;
            ++r.Regels;
        }
        if (w.afdrukken) {
            laatsteKlant = k.DebiteurNummer;
            if (!kopTabel.findKey({k.OrderNummer}))
                throw db::DbError(db::ErrorKind::General, S("Order %1 is niet meer te vinden.").arg(k.OrderNummer));
            kopTabel.edit();
            kopTabel.fieldByName(S("Status")).setAsInteger(3);
            kopTabel.post();
        }
        if (NaOrder)
            NaOrder(k.OrderNummer);
    }

    for (const SamenSleutel &sleutel : volgorde) {
        const SamenRij &r = samen.at(sleutel);
        const FaktuurRegel rij{r.Prijs, r.Aantal, r.BTW, r.Korting, {}};
        const RegelBedrag bedrag = week ? NettoRegelBedragWeek(w.prijs, r.KortingKeuze, rij)
            : r.Regels == 1            ? r.EersteBedrag
                                       : NettoRegelBedragPerArtikel(w.prijs, r.KortingKeuze, rij);
        schrijf([&] {
            werkRij.Getal(wFaktuurNummer, r.FaktuurNummer);
            werkRij.Getal(wArtikelKode, r.ArtikelKode);
            adres(r.DebiteurNummer, r.Naam, r.Naam2, r.Adres, r.Plaats);
            werkRij.Tekst(wArtikelOmschrijving, r.Omschrijving);
            werkRij.Bedrag(wPrijs, r.Prijs);
            werkRij.Tekst(wBTW, r.BTW);
            if (r.Korting)
                werkRij.Bedrag(wKorting, *r.Korting);
            if (week) {
                werkRij.Getal(wWeekNummer, Selectie.WeekNummer);
                for (int i = 0; i < 7; ++i)
                    if (r.Kolom[i])
                        werkRij.Bedrag(WerkVeld(wKolom1 + i), *r.Kolom[i]);
                werkRij.Bedrag(wAantalTotaal, r.Aantal);
            } else {
                werkRij.Bedrag(wAantal, r.Aantal);
            }
            werkRij.Bedrag(wNettoBedrag, bedrag.Netto);
            werkRij.Bedrag(wKortingsBedrag, bedrag.Korting);
        });
    }
}

} // namespace invoicing
