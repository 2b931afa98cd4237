/*
 * Handles a company's invoiced orders one at a time: reads them, posts their amounts and moves
 * them to another status or deletes them. A public routine runs its work as a closure within
 * InTransactie, where a local Walk first gathers the matching headers in memory and then goes
 * through that list. Turnover and register amounts pile up in the Walk's maps and reach their
 * tables in SchrijfSommen, so a routine that posts has to call it after its last order and before
 * the closure returns. An exception on the way leaves the closure and undoes the whole run.
 */
#include "invoicing/verwerking/verwerkloop.h"
#include "platform/format/format.h"

#include "invoicing/faktuurkeuzes.h"
#include "invoicing/regelbedrag.h"
#include "invoicing/verwerking/schrijfopdracht.h"
#include "platform/db/db.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace invoicing {

namespace {

using fmt::S;

QStringList Titel(FaktuurSoort soort, const QString &begin)
{
    switch (soort) {
    case FaktuurSoort::Week: return {begin + S(" v.d. weekfakturen")};
    case FaktuurSoort::PerOrder: return {begin + S(" v.d. verzamelfakturen"), S("per klant per order")};
    case FaktuurSoort::PerArtikel: return {begin + S(" v.d. verzamelfakturen"), S("per klant per artikel")};
    }
    // Reached for a value outside the three kinds: the closing memo then has its fixed lines but
    // no title.
    return {};
}

// A header of the view, read before the walk changes or deletes it.
struct Kop {
    int OrderNummer = 0;
    int DebiteurNummer = 0;
    QDate AfleverDatum;
    bool ZonderKlant = false; // blank customer number, before 0 in the index
    // Lees keeps unselected headers in its list so that progress can count them; LeesGedrukt
    // leaves them out.
    bool Gekozen = false;
};

// A field of a table by its name.
db::Field &Veld(db::Table &t, const char *naam) { return t.fieldByName(S(naam)); }

using StatistiekSleutel = std::tuple<int, QString, QDate>;

// A statistics or registerTabel row touched by the walk: read once, summed in
// memory in posting order, written when the walk is done.
struct StatistiekRij {
    // Decides in SchrijfSommen between editing the stored row and inserting a new one.
    bool Bestond = false;
    QString DebiteurNaam;
    // Running totals that start from the stored amounts: with 12 in the table and postings of 5
    // and 3, Aantal ends at 20 and 20 is written, not 8.
    double Aantal = 0, Bedrag = 0;
};
// For a new row Som also carries the customer and date of the first order posted to that invoice
// number.
struct RegisterRij {
    bool Bestond = false;
    RegisterBoeking Som;
};

} // namespace

// For PerOrder this gives six lines: "Einde", the rule, the two title lines and two lines holding
// a space; for Week five, as its title is one line.
QStringList VerwerkenSlot(FaktuurSoort soort)
{
    return QStringList{S("Einde"), MemoStreep()} + Titel(soort, S("Verwerken")) + QStringList{S(" "), S(" ")};
}

QStringList OpschonenSlot(FaktuurSoort soort)
{
    return QStringList{MemoStreep()} + Titel(soort, S("Opschonen")) + QStringList{S(" "), S(" ")};
}

QStringList OpschonenGeenFakturenSlot()
{
    return {MemoStreep(), S("Opschonen v.d. orders"), S("met faktuurkode = 0"), S(" "), S(" ")};
}

// The tables and sums of one routine.
struct VerwerkLoop::Walk {
    VerwerkLoop &loop;
    // Declared above the tables and statements because their initialisers use it, and members are
    // initialised in the order of declaration.
    db::Database &bedrijf;
    db::Table koppen{&bedrijf, S("ordhg.DB")};
    db::Table regels{&bedrijf, S("ordrg.DB")};
    // Opened at first need. A null pointer means not opened yet or, for the two customer tables,
    // possibly that the table does not exist.
    std::unique_ptr<db::Table> debiteuren, klokKlanten, statistiek, registerTabel;
    QHash<int, BoekKlant> klanten;
    std::map<StatistiekSleutel, StatistiekRij> statistiekRijen;
    // The keys in the order they were first touched. The map sorts by key, so this list is what
    // lets SchrijfSommen write the rows in posting order.
    std::vector<StatistiekSleutel> statistiekVolgorde;
    std::map<int, RegisterRij> registerRijen;
    std::vector<int> registerVolgorde;
    // Filled by LeesKonstanten(true); LumBoekingen needs these numbers, so that call comes before
    // the first outbox posting.
    LumRekeningen rekeningen;
    SchrijfOpdracht regelStatus{bedrijf, S("ordrg"), S("UPDATE ordrg SET Status = ? WHERE OrderNummer = ?")};
    SchrijfOpdracht regelsWeg{bedrijf, S("ordrg"), S("DELETE FROM ordrg WHERE OrderNummer = ?")};
    // Volgnr 0 and Soort 'D' are fixed in the text, so a call passes fourteen values for the
    // sixteen columns, in the order of the question marks.
    SchrijfOpdracht uitKlant{bedrijf, S("fkrlum"),
                             S("INSERT INTO fkrlum (Faktnr, OrderNummer, Volgnr, Soort, Debnr, FaktDatum, periode, "
                               "jaar, Naam, Adres, PostKode, Woonplaats, BedrExclBtw, BTWH, BTWL, BedrInclBtw) "
                               "VALUES (?, ?, 0, 'D', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")};
    SchrijfOpdracht uitJournaal{bedrijf, S("fkrlum"),
                                S("INSERT INTO fkrlum (Faktnr, OrderNummer, Volgnr, Soort, Debnr, FaktDatum, periode, "
                                  "jaar, rekeningnummer, Omschrijving, Type, Bedrag) "
                                  "VALUES (?, ?, ?, 'G', ?, ?, ?, ?, ?, ?, ?, ?)")};

    Walk(VerwerkLoop &l) : loop(l), bedrijf(l.m_bedrijf)
    {
        // ZoekKop finds an order by this index with a key of one value.
        koppen.setIndexFieldNames(S("OrderNummer"));
        koppen.open();
        regels.setIndexFieldNames(S("OrderNummer;RegelNummer;ArtikelKode"));
        regels.open();
    }

    // The header's fields an order's reading and move take, each looked up
    // once (a walk reads tens of thousands of orders), at the first order
    // read: a walk that only deletes reads no more of the table than it asks.
    struct KopVelden {
        explicit KopVelden(db::Table &t)
            : Debiteur(Veld(t, "DebiteurNummer")), OrderDatum(Veld(t, "OrderDatum")),
              AfleverDatum(Veld(t, "AfleverDatum")), KortingKeuze(Veld(t, "KortingKeuze")),
              Naam(Veld(t, "LumDebiteurNaam")), Adres(Veld(t, "LumDebiteurAdres")),
              Postcode(Veld(t, "LumDebiteurPostcode")), Woonplaats(Veld(t, "LumDebiteurWoonplaats")),
              Status(Veld(t, "Status"))
        {
        }
        db::Field &Debiteur, &OrderDatum, &AfleverDatum, &KortingKeuze, &Naam, &Adres, &Postcode, &Woonplaats, &Status;
    };
    // Optional because the struct holds references, which cannot exist before the fields have been
    // looked up.
    std::optional<KopVelden> kopVelden;
    KopVelden &Kv()
    {
        if (!kopVelden)
            kopVelden.emplace(koppen);
        return *kopVelden;
    }

    // The company constants the postings read.
    void LeesKonstanten(bool lum)
    {
        db::Table b(&loop.m_bedrijven, S("bdrksn"));
        b.setIndexFieldNames(S("Nummer"));
        b.open();
        // A missing company stops the routine before it reads an order; the exception goes through
        // InTransactie, which rolls back.
        if (!b.findKey({loop.m_bedrijfsNummer}))
            throw db::DbError(db::ErrorKind::General,
                              S("Bedrijf %1 staat niet in de bedrijfskonstanten.").arg(loop.m_bedrijfsNummer));
        // Writes into the loop's public settings, so what the caller put in these three fields is
        // replaced and the new values stay after the routine.
        PrijsKonstanten &p = loop.Instellingen.Prijs;
        p.PrijsExclusiefBTWKeuze = b.fieldByName(S("PrijsExclusiefBTWKeuze")).asString();
        p.BTWHoog = b.fieldByName(S("BTWHoog")).asFloat();
        p.BTWLaag = b.fieldByName(S("BTWLaag")).asFloat();
        if (lum) {
            rekeningen.GBNummerKas = b.fieldByName(S("GBNummerKas")).asInteger();
            rekeningen.GBNummerBTWHoog = b.fieldByName(S("GBNummerBTWHoog")).asInteger();
            rekeningen.GBNummerBTWLaag = b.fieldByName(S("GBNummerBTWLaag")).asInteger();
        }
    }

    // The headers of the view in index order, each marked whether it is
    // selected: those of the statuses with invoice code `kode`, or, with
    // `kodeTelt`, with any code it accepts. `inView` gets their number.
    std::vector<Kop> Lees(const char *index, std::initializer_list<int> statussen, const QString &kode,
                          const std::function<bool(const QString &)> &kodeTelt, int *inView = nullptr)
    {
        // A table object of its own, so its index, range and position do not disturb koppen, which
        // stands on the order being handled.
        db::Table h(&bedrijf, S("ordhg.DB"));
        h.setIndexName(S(index));
        h.setBlockSize(KoppenPerBlok);
        h.open();
        db::Field &nr = h.fieldByName(S("OrderNummer"));
        db::Field &deb = h.fieldByName(S("DebiteurNummer"));
        db::Field &afl = h.fieldByName(S("AfleverDatum"));
        db::Field &fk = h.fieldByName(S("FaktuurKode"));
        std::vector<Kop> r;
        int gezien = 0;
        // The statuses are read one after the other: with {4, 9} the list holds the headers of
        // status 4 first and then those of 9.
        for (int status : statussen) {
            // With a code test the range is limited by status alone, since accepted codes can be
            // written in more than one way and so do not form one key value.
            if (kodeTelt)
                h.setRange({status}, {status});
            else
                h.setRange({status, kode}, {status, kode});
            for (h.first(); !h.eof(); h.next()) {
                // A refused code is left out of the count as well as the list, so the progress
                // maximum covers just the headers that are walked.
                if (kodeTelt && !kodeTelt(fk.asString()))
                    continue;
                ++gezien;
                r.push_back(LeesKop(nr, deb, afl, false));
            }
        }
        if (inView)
            *inView = gezien;
        return r;
    }

    // The header the table stands on, marked whether it is selected (not
    // selected: its place in the view still counts).
    Kop LeesKop(db::Field &nr, db::Field &deb, db::Field &afl, bool week) const
    {
        // The null test is kept apart so that a blank customer number can still be told from a
        // real 0.
        Kop k{nr.asInteger(), deb.asInteger(), afl.asDate(), deb.isNull()};
        k.Gekozen = week ? VoldoetAanSelectieCriteriaVoorWeekFaktuur(loop.Selectie, k.DebiteurNummer, k.OrderNummer,
                                                                     k.AfleverDatum)
                         : VoldoetAanSelectieCriteria(loop.Selectie, k.DebiteurNummer, k.OrderNummer, k.AfleverDatum);
        return k;
    }

    // The printed headers of the kind that the selection takes, in the order
    // of the kind's customer index; the week's are read by their delivery
    // dates, not among all of a year's.
    std::vector<Kop> LeesGedrukt(FaktuurSoort soort)
    {
        const bool week = soort == FaktuurSoort::Week;
        db::Table h(&bedrijf, S("ordhg.DB"));
        std::vector<Kop> r;
        // When this answers false the list stays empty, and Verwerken then ends with 0 and no
        // closing memo lines.
        if (OpenKoppenVanSoort(h, soort, 3, loop.Selectie)) {
            db::Field &nr = h.fieldByName(S("OrderNummer"));
            db::Field &deb = h.fieldByName(S("DebiteurNummer"));
            db::Field &afl = h.fieldByName(S("AfleverDatum"));
            for (h.first(); !h.eof(); h.next())
                if (const Kop k = LeesKop(nr, deb, afl, week); k.Gekozen)
                    r.push_back(k);
        }
        // Read by delivery date, the week's headers must be put in customer order here. std::sort
        // keeps no fixed order between headers that compare equal, so KlantVolgorde decides how
        // far the sequence is determined.
        if (week)
            std::sort(r.begin(), r.end(), KlantVolgorde<Kop>);
        return r;
    }

    // The header of the order, looked up once: the walk reads an order and
    // then moves or deletes it, and nothing else moves this table between.
    bool ZoekKop(int order)
    {
        // LeesOrder searches the order and the following ZetKopStatus or Verwijder for the same
        // number is answered here, without a second search.
        if (gevonden == order)
            return true;
        // Cleared before the search, so that a search that misses or throws does not leave the
        // former order marked as found while the table may stand elsewhere.
        gevonden = 0;
        if (!koppen.findKey({order}))
            throw OrderWeg(order);
        gevonden = order;
        return true;
    }
    int gevonden = 0; // the order koppen stands on

    // The order as the postings read it; its lines set to `status` on the
    // way when it is not 0.
    BoekOrder LeesOrder(int order, int status)
    {
        ZoekKop(order);
        const KopVelden &kop = Kv();
        BoekOrder o;
        o.OrderNummer = order;
        o.DebiteurNummer = kop.Debiteur.asInteger();
        o.OrderDatum = kop.OrderDatum.asDate();
        o.AfleverDatum = kop.AfleverDatum.asDate();
        o.KortingKeuze = kop.KortingKeuze.asString();
        o.LumDebiteurNaam = kop.Naam.asString();
        o.LumDebiteurAdres = kop.Adres.asString();
        o.LumDebiteurPostcode = kop.Postcode.asString();
        o.LumDebiteurWoonplaats = kop.Woonplaats.asString();
        // The lines are copied into o before their status changes. Verwerken passes status 4; the
        // clean-up passes 0, because it deletes the lines shortly after.
        LeesRegels(order, o.Regels);
        // The header is edited through its table, which refuses an order
        // another user holds; its lines follow in one statement.
        if (status != 0 && !o.Regels.empty())
            regelStatus({status, order});
        return o;
    }

    // The order's lines in line order, read by one kept statement: the walk
    // reads each order's lines once and moves them after with one statement,
    // so no cursor over the table is kept for them. Values as the lines'
    // fields read them (a number's column holding a text another program
    // wrote, an import, included); a line whose amounts are no number stops
    // the walk there.
    void LeesRegels(int order, std::vector<BoekRegel> &alle)
    {
        // Built once per walk, as the name of the row id column depends on the connection. The row
        // id comes last in the sort to give lines with equal number and article a fixed order; the
        // first line supplies the invoice number in the memo.
        if (regelsLezen.isEmpty()) {
            db::backend::Connection &conn = bedrijf.connection();
            regelsLezen = S("SELECT RegelNummer, Type, Opmerking, ArtikelGroepKode, BTW, BRCKode, Aantal, Prijs, "
                            "Korting, FaktuurNummer, RekeningNrOmzet FROM ordrg WHERE OrderNummer = ? "
                            "ORDER BY RegelNummer, ArtikelKode, %1")
                              .arg(conn.rowIdColumn());
        }
        db::backend::Statement &st = bedrijf.cachedStatement(regelsLezen);
        // Bound to the scope, so it also takes effect when ControleerGetallen throws halfway
        // through the rows and the kept statement is still in the middle of its result.
        const db::backend::ResetAtEnd reset{st};
        // Parameters count from 1, the columns below from 0 in the order of the SELECT: 0 is
        // RegelNummer, 10 is RekeningNrOmzet. A column added in the middle shifts the numbers
        // after it.
        st.bindInt64(1, order);
        const auto tekst = [&](int c) { return st.columnIsNull(c) ? QString() : st.columnText(c); };
        const auto getal = [&](int c) { return int(st.columnInt64(c)); };
        while (st.step()) {
            BoekRegel r;
            r.RegelNummer = getal(0);
            r.Type = tekst(1);
            r.Opmerking = tekst(2);
            r.ArtikelGroepKode = tekst(3);
            r.BTW = tekst(4);
            r.BRCKode = tekst(5);
            // A missing quantity or price counts as 0, whereas a missing discount below stays
            // missing and is not turned into a discount of 0.
            r.Aantal = BedragVanKolom(st, 6).value_or(0);
            r.Prijs = BedragVanKolom(st, 7).value_or(0);
            r.Korting = BedragVanKolom(st, 8);
            r.FaktuurNummer = getal(9);
            // Without an account number in the line the field keeps its default, so that a blank
            // does not turn into account 0 here.
            if (!st.columnIsNull(10))
                r.RekeningNrOmzet = getal(10);
            // The number check applies to lines that Telt accepts; other lines are kept in the
            // order but may hold amounts that would fail it.
            if (Telt(r))
                ControleerGetallen(order, r.RegelNummer, {r.Prijs, r.Aantal, r.BTW, r.Korting, r.BRCKode});
            alle.push_back(std::move(r));
        }
    }
    QString regelsLezen;

    // The invoice number of the order's first line as the memo shows it:
    // empty for an order without lines.
    static QString EersteFaktuurNummer(const BoekOrder &o)
    {
        return o.Regels.empty() ? QString() : QString::number(o.Regels.front().FaktuurNummer);
    }

    // Moves the header alone: LeesOrder has already moved the lines, and the shared transaction
    // keeps the two in step.
    void ZetKopStatus(int order, int status)
    {
        ZoekKop(order);
        koppen.edit();
        Kv().Status.setAsInteger(status);
        koppen.post();
    }

    // The header through its table (refused when another user holds the
    // order), then its lines.
    void Verwijder(int order)
    {
        ZoekKop(order);
        // Forgotten before the delete, because afterwards the table no longer stands on this order
        // and ZoekKop would otherwise skip its search.
        gevonden = 0;
        koppen.deleteRecord();
        regelsWeg({order});
    }

    // Reads a customer once per walk and remembers the result, also for a number that was not
    // found. The reference points into klanten, whose entries may move when another customer is
    // added, so use it before the next call and do not store it.
    const BoekKlant &Klant(int nummer)
    {
        auto it = klanten.constFind(nummer);
        if (it != klanten.constEnd())
            return *it;
        if (!debiteuren && bedrijf.tableExists(S("debavl.DB"))) {
            debiteuren = std::make_unique<db::Table>(&bedrijf, S("debavl.DB"));
            debiteuren->setIndexFieldNames(S("DebiteurNummer"));
            debiteuren->open();
        }
        if (!klokKlanten && bedrijf.tableExists(S("Commis.db"))) {
            klokKlanten = std::make_unique<db::Table>(&bedrijf, S("Commis.db"));
            klokKlanten->open();
        }
        BoekKlant k;
        if (debiteuren) {
            // The customer's name is read from debiteuren directly after this call, so the lookup
            // must leave the table on the row it found.
            const FaktuurKlant f = LeesFaktuurKlant(*debiteuren, nummer);
            k.Gevonden = f.Gevonden;
            k.Totalen = f.Totalen;
            if (f.Gevonden)
                k.DebiteurNaam = debiteuren->fieldByName(S("DebiteurNaam")).asString();
        }
        // Must follow the copy of f.Totalen, which would overwrite it. Without a Commis table the
        // value is "N".
        k.Totalen.Fust = klokKlanten ? KlokKlantFust(*klokKlanten, nummer) : S("N");
        return *klanten.insert(nummer, k);
    }

    void VoegtoeAanOmzetStatistieken(const BoekOrder &o)
    {
        const BoekKlant &klant = Klant(o.DebiteurNummer);
        for (const StatistiekBoeking &b : OmzetStatistiekBoekingen(o, klant, loop.Instellingen)) {
            // Customer, article group and date together make one statistics row, so orders that
            // share the three are summed in the same entry.
            const StatistiekSleutel sleutel{o.DebiteurNummer, b.ArtikelgroepKode, b.Datum};
            auto it = statistiekRijen.find(sleutel);
            if (it == statistiekRijen.end()) {
                StatistiekRij r;
                if (!statistiek) {
                    statistiek = std::make_unique<db::Table>(&bedrijf, S("omzstat.db"));
                    statistiek->setIndexFieldNames(S("DebiteurNummer;ArtikelgroepKode;Datum"));
                    statistiek->open();
                }
                // The customer number goes into the key as a double, in line with setAsFloat where
                // SchrijfSommen fills the same column.
                if (statistiek->findKey({double(o.DebiteurNummer), b.ArtikelgroepKode, b.Datum})) {
                    r.Bestond = true;
                    r.Aantal = statistiek->fieldByName(S("Aantal")).asFloat();
                    r.Bedrag = statistiek->fieldByName(S("Bedrag")).asFloat();
                } else {
                    // Needed for a new row only; an existing row keeps the name it has.
                    r.DebiteurNaam = klant.DebiteurNaam;
                }
                it = statistiekRijen.emplace(sleutel, r).first;
                statistiekVolgorde.push_back(sleutel);
            }
            it->second.Aantal += b.Aantal;
            it->second.Bedrag += b.Bedrag;
        }
    }

    void VoegtoeAanFaktuurregister(const BoekOrder &o)
    {
        // An order without lines has no invoice number.
        if (o.Regels.empty())
            return;
        const RegisterBoeking b = FaktuurregisterBoeking(o, Klant(o.DebiteurNummer), loop.Instellingen);
        // Orders can share an invoice number: with net amounts of 40 and 60 on the same new
        // invoice, the second finds the first one's entry and the register gets one row with 100.
        auto it = registerRijen.find(b.FaktuurNummer);
        if (it == registerRijen.end()) {
            RegisterRij r;
            if (!registerTabel) {
                registerTabel = std::make_unique<db::Table>(&bedrijf, S("ftrrgr.DB"));
                registerTabel->setIndexFieldNames(S("FaktuurNummer"));
                registerTabel->open();
            }
            if (registerTabel->findKey({b.FaktuurNummer})) {
                r.Bestond = true;
                // The first pair is spelled out to fix the element type of the list; the braces
                // after it take that type. Each stored amount is read straight into its field of
                // Som.
                for (auto [veld, som] : {std::pair{"BedragNetto", &r.Som.Netto}, {"BedragKorting", &r.Som.Korting},
                                         {"BedragBTWHoog", &r.Som.BTWHoog}, {"BedragBTWLaag", &r.Som.BTWLaag},
                                         {"BedragBruto", &r.Som.Bruto}})
                    *som = registerTabel->fieldByName(S(veld)).asFloat();
            } else {
                r.Som = b;
                // The copy above is for the customer, name and date. The amounts go back to 0
                // because the additions below run for the first order too; a net amount of 40
                // would otherwise become 80.
                r.Som.Netto = r.Som.Korting = r.Som.BTWHoog = r.Som.BTWLaag = r.Som.Bruto = 0;
            }
            it = registerRijen.emplace(b.FaktuurNummer, r).first;
            registerVolgorde.push_back(b.FaktuurNummer);
        }
        RegisterBoeking &s = it->second.Som;
        s.Netto += b.Netto;
        s.Korting += b.Korting;
        s.BTWHoog += b.BTWHoog;
        s.BTWLaag += b.BTWLaag;
        s.Bruto += b.Bruto;
    }

    // The order's customer row (Volgnr 0) and journal postings (1, 2, ...)
    // into the outbox.
    void VoegtoeAanLum(const BoekOrder &o)
    {
        if (o.Regels.empty())
            return;
        // An order can be posted here without its register or statistics booking having been made:
        // the amounts come from the order itself, not from the sums in memory.
        const LumBoeking b = LumBoekingen(o, Klant(o.DebiteurNummer), loop.Instellingen, rekeningen);
        // The invoice date is the run's: written once as text.
        if (b.FaktDatum != lumDatum) {
            lumDatum = b.FaktDatum;
            lumDatumTekst = b.FaktDatum.toString(Qt::ISODate);
        }
        const QString &datum = lumDatumTekst;
        // The period is the calendar month: 2024-03-15 gives period 3 and year 2024, next to the
        // text "2024-03-15".
        const int periode = b.FaktDatum.month(), jaar = b.FaktDatum.year();
        uitKlant({b.Faktnr, o.OrderNummer, o.DebiteurNummer, datum, periode, jaar, Tekst(o.LumDebiteurNaam, 40),
                  Tekst(o.LumDebiteurAdres, 40), Tekst(o.LumDebiteurPostcode, 7), Tekst(o.LumDebiteurWoonplaats, 40),
                  b.BedrExclBtw, b.BTWH, b.BTWL, b.BedrInclBtw});
        // Raised before use, so the journal rows start at 1, after the customer row's 0, and the
        // count begins anew for the next order.
        int volgnr = 0;
        for (const JournaalBoeking &j : b.Journaal)
            uitJournaal({b.Faktnr, o.OrderNummer, ++volgnr, o.DebiteurNummer, datum, periode, jaar, j.Rekeningnummer,
                         j.Omschrijving, j.Type, j.Bedrag});
    }

    // A default date is invalid, so the first valid invoice date differs from it and fills the
    // text.
    QDate lumDatum;
    QString lumDatumTekst;

    // Empty text is stored as null; longer text is cut to the field.
    static QVariant Tekst(const QString &t, int lengte)
    {
        return t.isEmpty() ? QVariant() : QVariant(t.left(lengte));
    }

    // To be called once per walk: Bestond is not updated after an insert, so a second call would
    // insert the new rows again.
    void SchrijfSommen()
    {
        for (const StatistiekSleutel &sleutel : statistiekVolgorde) {
            const StatistiekRij &r = statistiekRijen.at(sleutel);
            // The pointer is set here, because a key enters the list only after
            // VoegtoeAanOmzetStatistieken has opened the table; with no keys the loop body does
            // not run.
            db::Table &t = *statistiek;
            if (r.Bestond) {
                // Later lookups have moved the table since this row was read, so it is sought
                // again before the edit.
                t.findKey({double(std::get<0>(sleutel)), std::get<1>(sleutel), std::get<2>(sleutel)});
                t.edit();
            } else {
                t.insert();
                t.fieldByName(S("DebiteurNummer")).setAsFloat(std::get<0>(sleutel));
                t.fieldByName(S("ArtikelgroepKode")).setAsString(std::get<1>(sleutel));
                t.fieldByName(S("Datum")).setAsDate(std::get<2>(sleutel));
                t.fieldByName(S("DebiteurNaam")).setAsString(r.DebiteurNaam);
            }
            t.fieldByName(S("Aantal")).setAsFloat(r.Aantal);
            t.fieldByName(S("Bedrag")).setAsFloat(r.Bedrag);
            t.post();
        }
        for (int nummer : registerVolgorde) {
            const RegisterRij &r = registerRijen.at(nummer);
            db::Table &t = *registerTabel;
            if (r.Bestond) {
                t.findKey({nummer});
                t.edit();
            } else {
                t.insert();
                t.fieldByName(S("FaktuurNummer")).setAsInteger(nummer);
                // Customer, name and date are those of the first order of the invoice; later
                // orders added amounts only.
                t.fieldByName(S("DebiteurNummer")).setAsInteger(r.Som.DebiteurNummer);
                t.fieldByName(S("DebiteurNaam")).setAsString(r.Som.DebiteurNaam);
                t.fieldByName(S("FaktuurDatum")).setAsDate(r.Som.Datum);
            }
            t.fieldByName(S("BedragNetto")).setAsFloat(r.Som.Netto);
            t.fieldByName(S("BedragKorting")).setAsFloat(r.Som.Korting);
            t.fieldByName(S("BedragBTWHoog")).setAsFloat(r.Som.BTWHoog);
            t.fieldByName(S("BedragBTWLaag")).setAsFloat(r.Som.BTWLaag);
            t.fieldByName(S("BedragBruto")).setAsFloat(r.Som.Bruto);
            t.post();
        }
    }

    void Memo(const QString &r) const
    {
        if (loop.Memo)
            loop.Memo(r);
    }
    // Within Walk the name Memo means these methods, which is why the callback is reached through
    // loop and a caller without one needs no test of its own.
    void Memo(const QStringList &r) const
    {
        for (const QString &l : r)
            Memo(l);
    }
};

// Both databases are held by reference and must outlive the loop.
VerwerkLoop::VerwerkLoop(db::Database &bedrijf, db::Database &bedrijven, int bedrijfsNummer)
    : m_bedrijf(bedrijf), m_bedrijven(bedrijven), m_bedrijfsNummer(bedrijfsNummer)
{
}

int VerwerkLoop::InTransactie(const QString &naam, const std::function<int()> &werk)
{
    // Outside the try: if the transaction cannot start, there is nothing to roll back and no memo
    // line about it.
    m_bedrijf.startTransaction();
    try {
        // The Walk lives inside werk, so its tables and statements are gone before the commit, and
        // before the rollback when an exception unwinds it. The count is returned only once the
        // commit has succeeded.
        const int n = werk();
        m_bedrijf.commit();
        return n;
    } catch (...) {
        // The failure may come from the commit itself, so first ask whether a transaction is still
        // open.
        if (m_bedrijf.inTransaction())
            m_bedrijf.rollback();
        if (Memo)
            Memo(naam + S(" afgebroken: er is niets gewijzigd."));
        throw;
    }
}

int VerwerkLoop::Verwerken(FaktuurSoort soort)
{
    // Tested before the transaction starts, so this error reaches the caller without the memo line
    // about a routine broken off.
    if (LumActief && !Instellingen.Faktuurdatum.isValid())
        throw db::DbError(db::ErrorKind::InvalidValue, S("De faktuurdatum is geen datum."));
    return InTransactie(S("Verwerken"), [&] {
        Walk w(*this);
        w.LeesKonstanten(LumActief);
        // The complete list is read first: moving a header from 3 to 4 during the read could take
        // rows away under the cursor.
        const std::vector<Kop> koppen = w.LeesGedrukt(soort);
        int verwerkt = 0;
        for (const Kop &k : koppen) {
            const BoekOrder o = w.LeesOrder(k.OrderNummer, 4);
            // An order without lines counts too: its header moves to 4, but its memo line has no
            // number and it gets no register or outbox rows.
            ++verwerkt;
            w.Memo(S("Verwerken faktuur -> ") + Walk::EersteFaktuurNummer(o));
            w.VoegtoeAanOmzetStatistieken(o);
            if (LumActief)
                w.VoegtoeAanLum(o);
            w.VoegtoeAanFaktuurregister(o);
            w.ZetKopStatus(k.OrderNummer, 4);
            if (NaOrder)
                NaOrder(k.OrderNummer);
        }
        // Inside the closure, so the summed rows fall under the same commit as the statuses.
        w.SchrijfSommen();
        if (verwerkt > 0)
            w.Memo(VerwerkenSlot(soort));
        return verwerkt;
    });
}

int VerwerkLoop::Opschonen(FaktuurSoort soort)
{
    return InTransactie(S("Opschonen"), [&] {
        Walk w(*this);
        // No constants are read for this routine, as it posts nothing.
        const std::vector<Kop> koppen =
            w.Lees(soort == FaktuurSoort::PerOrder ? "OpStatusFaktuurDebOrder" : "OpStatusFaktuurDebiteur", {4, 9},
                   FaktuurKode(soort), {});
        int verwijderd = 0;
        for (const Kop &k : koppen) {
            if (!k.Gekozen)
                continue;
            // A range on the first field of the index takes in the order's lines, and the first of
            // them has the lowest line number. The invoice number must be read now, before
            // Verwijder removes the lines.
            w.regels.setRange({k.OrderNummer}, {k.OrderNummer});
            w.regels.first();
            const QString nummer = w.regels.eof() ? QString() : w.regels.fieldByName(S("FaktuurNummer")).asString();
            w.Memo(S("Opschonen faktuur -> ") + nummer);
            w.Verwijder(k.OrderNummer);
            ++verwijderd;
            if (NaOrder)
                NaOrder(k.OrderNummer);
        }
        if (verwijderd > 0)
            w.Memo(OpschonenSlot(soort));
        return verwijderd;
    });
}

int VerwerkLoop::OpschonenGeenFakturen()
{
    // Kept outside the closure for the last progress call, which comes after the commit.
    int maximum = 0;
    const int n = InTransactie(S("Opschonen"), [&] {
        Walk w(*this);
        w.LeesKonstanten(false);
        // Code "0" or blank, however the blank was written.
        const auto geenFaktuur = [](const QString &kode) {
            // " 0 " and a code of spaces both qualify, "1" does not.
            const QString k = kode.trimmed();
            return k.isEmpty() || k == QLatin1String("0");
        };
        const std::vector<Kop> koppen = w.Lees("OpStatusFaktuurDebOrder", {3, 9}, {}, geenFaktuur, &maximum);
        int positie = 0;
        if (Voortgang)
            Voortgang(0, maximum);
        int verwijderd = 0;
        for (const Kop &k : koppen) {
            if (k.Gekozen) {
                // Read before Verwijder, since the statistics are computed from this copy; status
                // 0 leaves the lines' status alone.
                const BoekOrder o = w.LeesOrder(k.OrderNummer, 0);
                w.Memo(S("Opschonen en verwerken van order -> ")
                       + (o.Regels.empty() ? QString() : QString::number(o.OrderNummer)));
                w.VoegtoeAanOmzetStatistieken(o);
                w.Verwijder(k.OrderNummer);
                ++verwijderd;
                if (NaOrder)
                    NaOrder(k.OrderNummer);
            }
            // Also called for a header that was not selected. With three headers, one of them
            // selected, the positions are 0, 1, 2 and 3 of 3, and 0 again at the end.
            if (Voortgang)
                Voortgang(++positie, maximum);
        }
        w.SchrijfSommen();
        if (verwijderd > 0)
            w.Memo(OpschonenGeenFakturenSlot());
        return verwijderd;
    });
    if (Voortgang)
        Voortgang(0, maximum);
    return n;
}

} // namespace invoicing
