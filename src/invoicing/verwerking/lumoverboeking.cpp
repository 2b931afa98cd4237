/*
 * Moves the orders waiting in fkrlum to the bookkeeping tables and then empties fkrlum.
 * OverboekenNaarLum first collects everything in an Overboeking: orders already in DoorbFkt are
 * passed over, the rest are summed per customer row and per journal row. It then writes the ledger
 * rows, the customer rows and the journal rows in one bookkeeping transaction, nested in time
 * within the company's. The bookkeeping side must commit first: if the run stops between the two
 * commits, the ledger tells the next run what was already added.
 */
#include "invoicing/verwerking/lumoverboeking.h"
#include "platform/format/format.h"

#include "invoicing/verwerking/schrijfopdracht.h"
#include "platform/db/db.h"

#include <QDate>
#include <QPair>
#include <QSet>

#include <map>
#include <tuple>
#include <vector>

namespace invoicing {

namespace {

using fmt::S;

using Order = QPair<int, int>; // invoice number, order number

// The orders of the outbox the ledger already holds: those of its invoice
// numbers (numbers only grow, so this reads the recent part of the ledger).
QSet<Order> InGrootboek(db::Database &bedrijf, db::Database &lum)
{
    // The bounds only limit what is read. With invoices 501 and 504 waiting, ledger rows of 502
    // are read too, which does no harm because orders are looked up by the exact pair.
    db::Query grenzen(&bedrijf, S("SELECT MIN(Faktnr), MAX(Faktnr) FROM fkrlum"));
    grenzen.open();
    QSet<Order> r;
    db::Query q(&lum, S("SELECT Faktnr, OrderNummer FROM DoorbFkt WHERE Faktnr BETWEEN :van AND :tot"));
    q.paramByName(S("van")).setAsInteger(grenzen.field(0).asInteger());
    q.paramByName(S("tot")).setAsInteger(grenzen.field(1).asInteger());
    for (q.open(); !q.eof(); q.next())
        r.insert({q.field(0).asInteger(), q.field(1).asInteger()});
    return r;
}

// An invoice's customer row: the fields of its first order, the amounts
// summed over the orders transferred.
struct Klant {
    int Debnr = 0;
    QDate FaktDatum;
    int periode = 0, jaar = 0;
    QString Naam, Adres, PostKode, Woonplaats;
    double BedrExclBtw = 0, BTWH = 0, BTWL = 0, BedrInclBtw = 0;
};

// A journal row: the type and description of its first posting, the
// amounts summed.
struct Journaal {
    QString Omschrijving, Type;
    double Bedrag = 0;
};
using JournaalSleutel = std::tuple<QString, QDate, int, int>; // account, date, period, year

// What the orders to transfer add, summed per row they go to, in the order
// the rows were first met; and the orders.
struct Overboeking {
    // The maps find the row to add to; the vectors beside them keep the order in which rows were
    // first met, which is the order they are written in.
    std::map<int, Klant> klanten;
    std::vector<int> klantVolgorde;
    std::map<JournaalSleutel, Journaal> journaal;
    std::vector<JournaalSleutel> journaalVolgorde;
    std::vector<Order> orders;
    QSet<Order> gezien;

    // An order can turn up in both reads and with several journal postings, yet must get a single
    // ledger row.
    void Order_(const Order &o)
    {
        if (!gezien.contains(o)) {
            gezien.insert(o);
            orders.push_back(o);
        }
    }

    void LeesKlanten(db::Database &bedrijf, const QSet<Order> &al)
    {
        db::Query q(&bedrijf, S("SELECT Faktnr, OrderNummer, Debnr, FaktDatum, periode, jaar, Naam, Adres, PostKode, "
                                "Woonplaats, BedrExclBtw, BTWH, BTWL, BedrInclBtw FROM fkrlum WHERE Soort = 'D' "
                                "ORDER BY Faktnr, OrderNummer"));
        for (q.open(); !q.eof(); q.next()) {
            const Order o{q.field(0).asInteger(), q.field(1).asInteger()};
            if (al.contains(o))
                continue;
            // Noted before the zero test, so an order without a customer amount still gets its
            // ledger row and is not taken again.
            Order_(o);
            const double bruto = q.field(13).asFloat();
            // An invoice that nets to 0 makes no row and changes none.
            if (bruto == 0)
                continue;
            // Orders 11 and 12 on invoice 501 with gross 121 and 60.50 give one entry of 181.50,
            // with name and dates of order 11. The zero test works per order: 50 and -50 on one
            // invoice still make an entry, with gross 0.
            auto it = klanten.find(o.first);
            if (it == klanten.end()) {
                Klant k;
                k.Debnr = q.field(2).asInteger();
                k.FaktDatum = q.field(3).asDate();
                k.periode = q.field(4).asInteger();
                k.jaar = q.field(5).asInteger();
                k.Naam = q.field(6).asString();
                k.Adres = q.field(7).asString();
                k.PostKode = q.field(8).asString();
                k.Woonplaats = q.field(9).asString();
                it = klanten.emplace(o.first, k).first;
                klantVolgorde.push_back(o.first);
            }
            it->second.BedrExclBtw += q.field(10).asFloat();
            it->second.BTWH += q.field(11).asFloat();
            it->second.BTWL += q.field(12).asFloat();
            it->second.BedrInclBtw += bruto;
        }
    }

    // The outbox holds only postings that make or change a row.
    void LeesJournaal(db::Database &bedrijf, const QSet<Order> &al)
    {
        // The sort decides which posting is met first, and that one gives a journal row its
        // description and type.
        db::Query q(&bedrijf, S("SELECT Faktnr, OrderNummer, rekeningnummer, FaktDatum, periode, jaar, Bedrag, "
                                "Omschrijving, Type FROM fkrlum WHERE Soort = 'G' ORDER BY Faktnr, OrderNummer, Volgnr"));
        for (q.open(); !q.eof(); q.next()) {
            const Order o{q.field(0).asInteger(), q.field(1).asInteger()};
            if (al.contains(o))
                continue;
            Order_(o);
            // The invoice number is not in the key: 100 for invoice 501 and 40 for invoice 502, on
            // the same account, date, period and year, become one posting of 140.
            const JournaalSleutel k{q.field(2).asString(), q.field(3).asDate(), q.field(4).asInteger(),
                                    q.field(5).asInteger()};
            auto it = journaal.find(k);
            if (it == journaal.end()) {
                it = journaal.emplace(k, Journaal{q.field(7).asString(), q.field(8).asString(), 0}).first;
                journaalVolgorde.push_back(k);
            }
            it->second.Bedrag += q.field(6).asFloat();
        }
    }
};

// Expects the table open on the Faktnr index, which findKey searches. A row found here came from
// an earlier transfer of other orders on the invoice, or was there already; only its amounts are
// raised, and its name, address and dates stay.
void Klantrij(db::Table &deb, int faktnr, const Klant &k)
{
    auto f = [&](const char *naam) -> db::Field & { return deb.fieldByName(S(naam)); };
    if (deb.findKey({faktnr})) {
        deb.edit();
        f("BedrExclBtw").setAsFloat(f("BedrExclBtw").asFloat() + k.BedrExclBtw);
        f("BTWH").setAsFloat(f("BTWH").asFloat() + k.BTWH);
        f("BTWL").setAsFloat(f("BTWL").asFloat() + k.BTWL);
        f("BedrInclBtw").setAsFloat(f("BedrInclBtw").asFloat() + k.BedrInclBtw);
        f("BedrVreemdeVal").setAsFloat(f("BedrVreemdeVal").asFloat() + k.BedrInclBtw);
    } else {
        deb.insert();
        f("Faktnr").setAsInteger(faktnr);
        f("Debnr").setAsInteger(k.Debnr);
        f("FaktDatum").setAsDate(k.FaktDatum);
        f("periode").setAsInteger(k.periode);
        f("jaar").setAsInteger(k.jaar);
        f("Naam").setAsString(k.Naam);
        f("Adres").setAsString(k.Adres);
        f("PostKode").setAsString(k.PostKode);
        f("Woonplaats").setAsString(k.Woonplaats);
        f("BedrExclBtw").setAsFloat(k.BedrExclBtw);
        f("BTWH").setAsFloat(k.BTWH);
        f("BTWL").setAsFloat(k.BTWL);
        f("BedrInclBtw").setAsFloat(k.BedrInclBtw);
        f("BedrVreemdeVal").setAsFloat(k.BedrInclBtw);
    }
    deb.post();
}

// Expects the table open on the four-field index, with the findKey values in the same order as its
// fields. An existing row keeps its description and type and only has its amounts raised.
void Journaalrij(db::Table &gbr, const JournaalSleutel &k, const Journaal &j)
{
    const auto &[rekening, datum, periode, jaar] = k;
    auto f = [&](const char *naam) -> db::Field & { return gbr.fieldByName(S(naam)); };
    if (gbr.findKey({rekening, datum, periode, jaar})) {
        gbr.edit();
        f("Bedrag").setAsFloat(f("Bedrag").asFloat() + j.Bedrag);
        f("BedragV").setAsFloat(f("BedragV").asFloat() + j.Bedrag);
    } else {
        gbr.insert();
        f("rekeningnummer").setAsString(rekening);
        f("FaktDatum").setAsDate(datum);
        f("periode").setAsInteger(periode);
        f("Boekjaar").setAsInteger(jaar);
        // Postings with the same key are summed into one row and not numbered on, so each row made
        // here gets 1.
        f("Volgnr").setAsInteger(1);
        f("Omschrijving").setAsString(j.Omschrijving);
        f("Dagboekkode").setAsInteger(60);
        f("Dagboeksoort").setAsString(S("Fakt"));
        f("Bedrag").setAsFloat(j.Bedrag);
        f("BedragV").setAsFloat(j.Bedrag);
        f("Type").setAsString(j.Type);
    }
    gbr.post();
}

// The failure may have come before the transaction began or after it ended, so it is rolled back
// only while open.
void Terug(db::Database &d)
{
    if (d.inTransaction())
        d.rollback();
}

} // namespace

QString OverboekenMisluktTekst(const QString &reden)
{
    return S("Overboeken naar LUM is niet gelukt: ") + reden
        + S("; het wordt bij de volgende verwerking opnieuw geprobeerd.");
}

int OverboekenNaarLum(db::Database &bedrijf, db::Database &lum, const std::function<void()> &naLumCommit)
{
    {
        // The block ends the query before the write transaction starts. An empty outbox costs this
        // one read and leaves the bookkeeping database alone.
        db::Query leeg(&bedrijf, S("SELECT 1 FROM fkrlum LIMIT 1"));
        leeg.open();
        if (leeg.eof())
            return 0;
    }
    // The company's write transaction keeps the outbox as read until it is
    // cleared: no workstation processes meanwhile.
    bedrijf.startTransaction();
    try {
        Overboeking o;
        lum.startTransaction();
        // A failure in here undoes the bookkeeping side, then travels on to the outer handler,
        // which undoes the company side.
        try {
            // Read inside the bookkeeping write transaction: a second
            // workstation transferring at the same time waits, then finds
            // these.
            const QSet<Order> al = InGrootboek(bedrijf, lum);
            o.LeesKlanten(bedrijf, al);
            o.LeesJournaal(bedrijf, al);
            SchrijfOpdracht grootboek(lum, S("DoorbFkt"), S("INSERT INTO DoorbFkt (Faktnr, OrderNummer) VALUES (?, ?)"));
            // Written in the same transaction as the amounts: an order is in the ledger exactly
            // when its amounts were added.
            for (const Order &order : o.orders)
                grootboek({order.first, order.second});
            db::Table deb(&lum, S("DoorbDeb.db"));
            deb.setIndexFieldNames(S("Faktnr"));
            deb.open();
            for (int faktnr : o.klantVolgorde)
                Klantrij(deb, faktnr, o.klanten.at(faktnr));
            db::Table gbr(&lum, S("DoorbGbr.db"));
            gbr.setIndexFieldNames(S("rekeningnummer;FaktDatum;periode;Boekjaar"));
            gbr.open();
            for (const JournaalSleutel &k : o.journaalVolgorde)
                Journaalrij(gbr, k, o.journaal.at(k));
            // From here on a failure only leaves the outbox filled. The next run finds its orders
            // in the ledger, adds nothing for them and clears them.
            lum.commit();
        } catch (...) {
            Terug(lum);
            throw;
        }
        if (naLumCommit)
            naLumCommit();
        // Every order of the outbox is in the ledger now.
        bedrijf.execSql(S("DELETE FROM fkrlum"));
        bedrijf.commit();
        // Counts the orders added in this run: with five waiting, two of them already in the
        // ledger, the answer is 3.
        return int(o.orders.size());
    } catch (...) {
        Terug(bedrijf);
        throw;
    }
}

} // namespace invoicing
