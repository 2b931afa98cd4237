/*
 * Turns the VBAFact line items that carry a customer code into orders, one per code, each with its
 * article lines followed by its container lines. ControleerKodes belongs before MaakOrders,
 * because it stores the codes in capitals and MaakOrders looks them up exactly as stored.
 * MaakOrders first asks about invoices processed earlier, then builds every order in memory as an
 * OrderPlan while it shows its messages, and only then writes headers, lines and the invoice
 * record in one transaction. When writing fails, the transaction is rolled back and the reserved
 * order numbers are handed back where possible.
 */
#include "orders/veiling/vbaverwerking.h"

#include "orders/ordernummers.h"
#include "orders/orderstatus.h"
#include "platform/db/db.h"
#include "platform/db/fields.h"
#include "platform/db/values.h"

#include <QHash>
#include <QSet>

#include <stdexcept>
#include <utility>

namespace vbaverwerking {

namespace {

using Velden = QList<std::pair<QString, QVariant>>;

// One order waiting to be written, as field names with values. OrderNummer and RegelNummer are
// missing on purpose: they are given out only during the write.
struct OrderPlan {
    Velden hoofd;
    QList<Velden> regels;
};

// What an order line copies of its customer.
const char *const RegelKeuzes[] = {"KontantKeuze", "PassantKeuze", "FaktuurKode", "KortingKeuze",
                                   "RetourKeuze", "AfleverBonKeuze", "BestelBonKeuze"};

QString Tekst(const db::Dataset &d, const char *veld) { return d.fieldByName(QString::fromLatin1(veld)).asString(); }

// The customer as the header and lines of one order take it.
struct Klant {
    Velden hoofd;            // the customer's part of the header
    QHash<QString, QString> keuzes; // the flags its lines copy
};

// Reads the record the customer table stands on, so it must follow a successful findKey. The Lum
// fields come from the debtor's own address and the Zarn fields from the delivery address.
// PrijsOpABKeuze goes to the header only, as RegelKeuzes does not list it.
Klant KlantGevonden(const db::Dataset &k)
{
    Klant uit;
    auto zet = [&](const char *veld, const QVariant &waarde) { uit.hoofd.append({QString::fromLatin1(veld), waarde}); };
    zet("LumDebiteurNaam", Tekst(k, "DebiteurNaam"));
    zet("LumDebiteurNaam2", Tekst(k, "DebiteurNaam2"));
    zet("LumDebiteurAdres", Tekst(k, "DebiteurStraatnaam") + u' ' + Tekst(k, "DebiteurHuisnummer"));
    zet("LumDebiteurPostcode", Tekst(k, "DebiteurPostcode"));
    zet("LumDebiteurWoonplaats", Tekst(k, "DebiteurWoonplaats"));
    zet("ZarnDebiteurNaam", Tekst(k, "AfleverNaam"));
    zet("ZarnDebiteurNaam2", Tekst(k, "AfleverNaam2"));
    zet("ZarnDebiteurAdres", Tekst(k, "AfleverStraatnaam") + u' ' + Tekst(k, "AfleverHuisnummer"));
    zet("ZarnDebiteurPostcode", Tekst(k, "AfleverPostcode"));
    zet("ZarnDebiteurWoonplaats", Tekst(k, "AfleverWoonplaats"));
    zet("RouteKode", k.fieldByName(QStringLiteral("RouteKode")).asInteger());
    for (const char *veld : {"KontantKeuze", "PassantKeuze", "KortingKeuze", "RetourKeuze", "BestelBonKeuze",
                             "FaktuurKode", "AfleverBonKeuze", "PrijsOpABKeuze"})
        zet(veld, Tekst(k, veld));
    for (const char *veld : RegelKeuzes)
        uit.keuzes.insert(QString::fromLatin1(veld), Tekst(k, veld));
    return uit;
}

// A customer number that is not there, or cannot be looked up: fixed
// values, for the lines as well as the header.
Klant KlantOnbekend(const QString &naam)
{
    Klant uit;
    auto zet = [&](const char *veld, const QVariant &waarde) { uit.hoofd.append({QString::fromLatin1(veld), waarde}); };
    for (const char *voor : {"Lum", "Zarn"}) {
        const QString p = QString::fromLatin1(voor);
        uit.hoofd.append({p + "DebiteurNaam", naam});
        uit.hoofd.append({p + "DebiteurNaam2", naam});
        uit.hoofd.append({p + "DebiteurAdres", naam});
        uit.hoofd.append({p + "DebiteurPostcode", QVariant()});
        uit.hoofd.append({p + "DebiteurWoonplaats", naam});
    }
    zet("RouteKode", 0);
    const QHash<QString, QString> vast = {
        {"KontantKeuze", orders::Nee},    {"PassantKeuze", orders::Nee}, {"KortingKeuze", orders::Nee},
        {"RetourKeuze", orders::Nee},     {"BestelBonKeuze", orders::Nee}, {"FaktuurKode", QStringLiteral("2")},
        {"AfleverBonKeuze", orders::Ja}, {"PrijsOpABKeuze", orders::Nee},
    };
    for (auto i = vast.cbegin(); i != vast.cend(); ++i)
        uit.hoofd.append({i.key(), i.value()});
    // Each flag in RegelKeuzes needs an entry in vast; one added there without it would reach the
    // lines as an empty text.
    for (const char *veld : RegelKeuzes)
        uit.keuzes.insert(QString::fromLatin1(veld), vast.value(QString::fromLatin1(veld)));
    return uit;
}

// Article 999999 as the lines take it.
struct Artikel {
    QString melding; // empty when it is there
    QString omschrijving;
    QString groep;
};

// Looked up once per run. A filled melding has two effects in MaakOrders: it is shown for each
// line item, and the article and container lines get price 0. A database error, such as a table
// that cannot be opened, gives its own message instead of stopping the run.
Artikel ZoekArtikel(db::Database &zarn)
{
    try {
        db::Table art(&zarn, QStringLiteral("art.DB"));
        art.open();
        if (art.findKey({VeilingArtikel}))
            return {QString(), Tekst(art, "Omschrijving"), Tekst(art, "ArtikelGroepKode")};
        return {PluKomtNietVoorMelding, QStringLiteral("Onbekend"), QString()};
    } catch (const db::DbError &) {
        return {PluOngeldigMelding, QStringLiteral("Onbekend"), QString()};
    }
}

// The auction's article number as a whole number, as the remark shows it.
QString ArtikelNummer(const QString &artKode)
{
    // An empty code becomes "0" instead of a conversion error. An error from the conversion below
    // ends MaakOrders while it is still building plans, before an order number has been reserved.
    const QString t = artKode.trimmed();
    if (t.isEmpty())
        return QStringLiteral("0");
    // The engine's own conversion: what does not convert is its error, which
    // the windows show in Dutch.
    return QString::number(db::values::parseText(db::FieldType::Integer, 0, t).toInt());
}

} // namespace

// ------------------------------------------------------------ containers

void VoegFustToe(QList<FustPost> &lijst, const QString &fustCode, const QString &tekst, double aantal, double prijs)
{
    // The second character of the code is the kind that FustOpmerking and FustBtw test; a code of
    // one character gives an empty kind. Posts merge only when kind, text and price are all equal:
    // 3 and 2 at 2.50 become one post of 5, while the same container at 2.75 stays separate.
    const QString soort = fustCode.mid(1, 1);
    for (FustPost &p : lijst)
        if (p.soort == soort && p.tekst == tekst && p.prijs == prijs) {
            p.aantal += aantal;
            return;
        }
    lijst.append({soort, tekst, aantal, prijs});
}

QString FustOpmerking(const FustPost &post)
{
    // The text is cut before the suffix is added, so the suffix is never cut off: 39 characters
    // plus the 13 of " (Statiegeld)" make at most 52. Other kinds return the cut text untrimmed.
    const QString deel = post.tekst.left(39);
    if (post.soort == QLatin1String("H"))
        return deel.trimmed() + QStringLiteral(" (Huur)");
    if (post.soort == QLatin1String("E"))
        return deel.trimmed() + QStringLiteral(" (Eenmalig)");
    if (post.soort == QLatin1String("S"))
        return deel.trimmed() + QStringLiteral(" (Statiegeld)");
    return deel;
}

QString FustBtw(const FustPost &post) { return post.soort == QLatin1String("S") ? orders::Nee : QStringLiteral("L"); }

// ------------------------------------------------------------ invoices processed

db::TableDef VerwerktTabel()
{
    using namespace db::fields;
    // Keyed on the invoice number, so an invoice has one record, and processing it again replaces
    // the date.
    return table(QStringLiteral("VBAVerwerkt"), {text(QStringLiteral("Factuur-ID"), 25), date(QStringLiteral("Datum"))},
                 QStringLiteral("Factuur-ID"));
}

QString NogmaalsVraag(const QString &factuurID, const QDate &verwerkt)
{
    return QStringLiteral("De VBA-factuur ") + factuurID + QStringLiteral(" is al verwerkt op ") +
           verwerkt.toString(QStringLiteral("dd-MM-yyyy")) +
           QStringLiteral(".\rWilt u deze factuur nogmaals verwerken?");
}

QString IntussenVerwerktMelding(const QString &factuurID)
{
    return QStringLiteral("De VBA-factuur ") + factuurID +
           QStringLiteral(" is intussen door een andere gebruiker verwerkt; er zijn geen orders aangemaakt.");
}

namespace {

// The invoices of the line items that become orders.
QStringList FacturenMetKode(db::Database &zarn)
{
    // Uses the same condition on Klant as the loop in MaakOrders, so an invoice without any
    // customer code is neither asked about nor recorded. Line items with an empty invoice number
    // still become orders, but have nothing to be recorded under. DISTINCT keeps it to one
    // question per invoice.
    QStringList ids;
    db::Query q(&zarn, QStringLiteral("SELECT DISTINCT \"Factuur-ID\" FROM VBAFact "
                                      "WHERE Klant IS NOT NULL AND Klant <> '' AND \"Factuur-ID\" <> '' "
                                      "ORDER BY \"Factuur-ID\""));
    q.open();
    for (; !q.eof(); q.next())
        ids << q.field(0).asString();
    return ids;
}

} // namespace

// ------------------------------------------------------------ the run

VBAVerwerking::VBAVerwerking(db::Database &zarn, db::Database &bedrijven, int bedrijfsNummer)
    : m_zarn(zarn), m_bedrijven(bedrijven), m_bedrijfsNummer(bedrijfsNummer)
{
}

std::optional<QDate> VBAVerwerking::EerderVerwerkt(const QString &factuurID)
{
    // The table is created by LegVast at the first run that makes orders; until then no invoice
    // counts as processed.
    if (!m_zarn.tableExists(VerwerktTabelNaam))
        return std::nullopt;
    db::Table t(&m_zarn, VerwerktTabelNaam);
    t.open();
    if (!t.findKey({factuurID}))
        return std::nullopt;
    return t.fieldByName(QStringLiteral("Datum")).asDate();
}

// Runs inside the transaction of MaakOrders, so throwing here also undoes the orders just written.
// `eerder` holds the dates the user agreed to: an invoice recorded now but absent there, or
// recorded with another date, stops the run.
void VBAVerwerking::LegVast(const QStringList &facturen, const QHash<QString, QDate> &eerder)
{
    if (!m_zarn.tableExists(VerwerktTabelNaam))
        m_zarn.createTable(VerwerktTabel());
    db::Table t(&m_zarn, VerwerktTabelNaam);
    t.open();
    for (const QString &id : facturen) {
        const bool er = t.findKey({id});
        // Recorded since the question was asked (or answered): another run
        // made the orders meanwhile.
        if (er && (!eerder.contains(id) || t.fieldByName(QStringLiteral("Datum")).asDate() != eerder.value(id)))
            throw std::runtime_error(IntussenVerwerktMelding(id).toStdString());
        if (er) {
            t.edit();
        } else {
            t.append();
            t.fieldByName(QStringLiteral("Factuur-ID")).setAsString(id);
        }
        t.fieldByName(QStringLiteral("Datum")).setAsDate(QDate::currentDate());
        t.post();
    }
}

bool VBAVerwerking::ControleerKodes()
{
    QSet<QString> kodes;
    {
        db::Query q(&m_zarn, QStringLiteral("SELECT Kode FROM Commis"));
        q.open();
        for (; !q.eof(); q.next())
            kodes.insert(q.fieldByName(QStringLiteral("Kode")).asString());
    }
    // Keep this walk off KlantIdx, the index MaakOrders uses: the loop changes Klant, and a record
    // could then move within the order being walked.
    db::Table items(&m_zarn, VBAFactTabelNaam);
    items.open();
    bool goed = true;
    for (items.first(); !items.eof(); items.next()) {
        db::Field &klant = items.fieldByName(QStringLiteral("Klant"));
        const QString kode = klant.asString();
        // A line item without a code is not meant for an order, so it does not make the check
        // fail.
        if (kode.isEmpty())
            continue;
        const QString hoog = kode.toUpper();
        if (hoog != kode) {
            items.edit();
            klant.setAsString(hoog);
            items.post();
        }
        // The loop goes on after an unknown code, so that the remaining codes are still put in
        // capitals.
        if (!kodes.contains(hoog))
            goed = false;
    }
    return goed;
}

// Returns the order numbers in the order of the customer codes. The list is also empty when no
// line item has a code or when the user declines to process an invoice again; m_nietNogmaals is
// set only in the last case.
QList<int> VBAVerwerking::MaakOrders(const QDate &factuurDatum)
{
    if (!factuurDatum.isValid())
        throw std::invalid_argument(GeenFactuurDatumMelding.toStdString());
    auto melding = [this](const QString &tekst) {
        if (meld)
            meld(tekst);
    };

    // An invoice made into orders before is asked about before anything
    // else; what the user said is checked again where it is written.
    m_nietNogmaals = false;
    const QStringList facturen = FacturenMetKode(m_zarn);
    QHash<QString, QDate> eerder;
    for (const QString &id : facturen) {
        if (const std::optional<QDate> d = EerderVerwerkt(id)) {
            // Without a vraagNogmaals callback the answer counts as no. One refusal ends the whole
            // run, including for invoices that were not processed before.
            if (!vraagNogmaals || !vraagNogmaals(id, *d)) {
                m_nietNogmaals = true;
                return {};
            }
            // The date is kept so that LegVast can tell the record the user agreed to from one
            // written since.
            eerder.insert(id, *d);
        }
    }

    // The orders are put together first, with their messages, so that no
    // message waits for the user while the company's tables are locked.
    QHash<QString, QVariant> debNrVan;
    {
        // A code missing from Commis and a code with an empty DebNr both come out of this map as a
        // null value, so both are treated as an invalid customer further on.
        db::Query q(&m_zarn, QStringLiteral("SELECT Kode, DebNr FROM Commis"));
        q.open();
        for (; !q.eof(); q.next())
            debNrVan.insert(q.fieldByName(QStringLiteral("Kode")).asString(), q.fieldByName(QStringLiteral("DebNr")).value());
    }
    const Artikel artikel = ZoekArtikel(m_zarn);
    db::Table klanten(&m_zarn, QStringLiteral("debavl.DB"));
    klanten.open();

    QList<OrderPlan> plannen;
    QList<FustPost> fust;
    QVariant debNr;
    Klant klant;
    // What every line of the order shares, an article's or a container's.
    auto basisRegel = [&] {
        // debNr and klant are captured by reference, so the line belongs to whichever customer is
        // current at the moment of the call.
        Velden r;
        r << std::pair{QStringLiteral("ArtikelKode"), QVariant(VeilingArtikel)}
          << std::pair{QStringLiteral("AfleverDatum"), QVariant(factuurDatum)}
          << std::pair{QStringLiteral("Status"), QVariant(int(orders::Ingevoerd))}
          << std::pair{QStringLiteral("DebiteurNummer"), debNr}
          << std::pair{QStringLiteral("BRCKode"), QVariant(orders::BrcGewoon)}
          << std::pair{QStringLiteral("Type"), QVariant(orders::RegelNormaal)}
          << std::pair{QStringLiteral("ArtikelOmschrijving"), QVariant(artikel.omschrijving)}
          << std::pair{QStringLiteral("ArtikelGroepKode"), QVariant(artikel.groep)}
          << std::pair{QStringLiteral("ArtikelEenheid"), QVariant(QStringLiteral("stuks"))}
          << std::pair{QStringLiteral("Kostprijs"), QVariant(0.0)}
          << std::pair{QStringLiteral("Korting"), QVariant(0.0)}
          << std::pair{QStringLiteral("UitKassa"), QVariant(false)};
        for (auto i = klant.keuzes.cbegin(); i != klant.keuzes.cend(); ++i)
            r << std::pair{i.key(), QVariant(i.value())};
        return r;
    };
    auto sluitFust = [&] {
        // Appends the containers collected for the current customer to the last plan, after its
        // article lines, and empties the list for the next customer. Calling it without a plan is
        // not allowed, hence the tests on huidigeKode around its calls.
        for (const FustPost &p : std::as_const(fust)) {
            Velden r = basisRegel();
            r << std::pair{QStringLiteral("Opmerking"), QVariant(FustOpmerking(p))}
              << std::pair{QStringLiteral("BTW"), QVariant(FustBtw(p))}
              << std::pair{QStringLiteral("Aantal"), QVariant(p.aantal)}
              << std::pair{QStringLiteral("Prijs"), QVariant(artikel.melding.isEmpty() ? p.prijs : 0.0)}
              << std::pair{QStringLiteral("RekeningNrOmzet"), QVariant(FustRekeningNr)};
            plannen.last().regels << r;
        }
        fust.clear();
    };

    db::Table items(&m_zarn, VBAFactTabelNaam);
    // This order has to keep equal codes together, because a new order starts wherever the code
    // changes. Items with codes A, A, B give two orders; read as A, B, A they would give three.
    items.setIndexName(QStringLiteral("KlantIdx"));
    items.open();
    QString huidigeKode;
    for (items.first(); !items.eof(); items.next()) {
        const QString kode = Tekst(items, "Klant");
        if (kode.isEmpty())
            continue;
        if (kode != huidigeKode) {
            // The previous customer's containers must be closed before debNr and klant change and
            // before the new plan is added, or they would land on the next customer's order.
            if (!huidigeKode.isEmpty())
                sluitFust();
            huidigeKode = kode;
            debNr = debNrVan.value(kode);
            const QString nummerTekst = debNr.isNull() ? QString() : debNr.toString();
            if (debNr.isNull()) {
                melding(KlantOngeldigMelding + nummerTekst);
                klant = KlantOnbekend(QStringLiteral("Ongeldig"));
            } else {
                bool gevonden = false;
                bool opzoekbaar = true;
                try {
                    // A number that is simply not found leads to "Onbekend"; a lookup that raises
                    // a database error leads to "Ongeldig". In both cases the order is still made,
                    // with the fixed values of KlantOnbekend.
                    gevonden = klanten.findKey({debNr});
                } catch (const db::DbError &) {
                    opzoekbaar = false;
                }
                if (gevonden) {
                    klant = KlantGevonden(klanten);
                } else if (opzoekbaar) {
                    melding(KlantKomtNietVoorMelding + nummerTekst);
                    klant = KlantOnbekend(QStringLiteral("Onbekend"));
                } else {
                    melding(KlantOngeldigMelding + nummerTekst);
                    klant = KlantOnbekend(QStringLiteral("Ongeldig"));
                }
            }
            OrderPlan plan;
            // The number goes into the header as Commis gave it, even when no customer was found
            // for it, and stays null when there was none.
            plan.hoofd << std::pair{QStringLiteral("DebiteurNummer"), debNr}
                       << std::pair{QStringLiteral("OrderDatum"), QVariant(factuurDatum)}
                       << std::pair{QStringLiteral("AfleverDatum"), QVariant(factuurDatum)}
                       << std::pair{QStringLiteral("AfhalenOfBrengenKeuze"), QVariant(orders::Brengen)}
                       << std::pair{QStringLiteral("ProduktieNummer"), QVariant(1)}
                       << std::pair{QStringLiteral("KassaLocatie"), QVariant()}
                       << std::pair{QStringLiteral("Status"), QVariant(int(orders::Ingevoerd))}
                       << std::pair{QStringLiteral("UitKassa"), QVariant(false)};
            plan.hoofd << klant.hoofd;
            plannen << plan;
        }

        // Shown per line item, not per run: three items with a code give the message three times.
        if (!artikel.melding.isEmpty())
            melding(artikel.melding);
        Velden r = basisRegel();
        // All lines carry the same article code, VeilingArtikel, so the remark is where the
        // auction's own number and description are kept, as number/description.
        r << std::pair{QStringLiteral("Opmerking"),
                       QVariant(ArtikelNummer(Tekst(items, "ArtKode")) + u'/' + Tekst(items, "ArtOmschr"))}
          << std::pair{QStringLiteral("BTW"), QVariant(Tekst(items, "Btw"))}
          << std::pair{QStringLiteral("Aantal"), QVariant(items.fieldByName(QStringLiteral("AantTot")).asFloat())}
          << std::pair{QStringLiteral("Prijs"),
                       QVariant(artikel.melding.isEmpty() ? items.fieldByName(QStringLiteral("Prijs")).asFloat() : 0.0)};
        plannen.last().regels << r;

        // Only the container code decides whether a slot counts: a slot with a code and count 0
        // still gives a line, one without a code is skipped whatever its count. The list runs on
        // over all items of the customer, so equal containers from different items end up on one
        // line.
        for (int n = 1; n <= 5; ++n) {
            const QString code = items.fieldByName(QStringLiteral("FustCode%1").arg(n)).asString();
            if (code.isEmpty())
                continue;
            VoegFustToe(fust, code, items.fieldByName(QStringLiteral("FustOmschr%1").arg(n)).asString(),
                        items.fieldByName(QStringLiteral("FustAantal%1").arg(n)).asFloat(),
                        items.fieldByName(QStringLiteral("FustPrijs%1").arg(n)).asFloat());
        }
    }
    // No change of code follows the last customer, so its containers are closed here; without this
    // they would be lost.
    if (!huidigeKode.isEmpty())
        sluitFust();
    items.close();
    klanten.close();

    // Written in one transaction; each header takes its number as it is
    // written.
    QList<int> nummers;
    db::Table hoofd(&m_zarn, orders::OrderHoofdTabelNaam);
    db::Table regels(&m_zarn, orders::OrderRegelTabelNaam);
    hoofd.open();
    regels.open();
    m_zarn.startTransaction();
    try {
        for (const OrderPlan &plan : std::as_const(plannen)) {
            // The number is reserved through m_bedrijven while the transaction runs on m_zarn, so
            // the catch block returns numbers separately from the rollback. It is noted at once,
            // so that a failure in the header's own post still finds it in the list.
            const int nummer = orders::ReserveerOrderNummer(m_bedrijven, m_bedrijfsNummer, m_zarn);
            nummers << nummer;
            hoofd.append();
            hoofd.fieldByName(QStringLiteral("OrderNummer")).setAsInteger(nummer);
            for (const auto &[veld, waarde] : plan.hoofd)
                hoofd.fieldByName(veld).setValue(waarde);
            hoofd.post();
            // Line numbers start at 1 in each order and follow the plan: with two article lines
            // and one container line, the container gets 3.
            int regelNummer = 0;
            for (const Velden &r : plan.regels) {
                regels.append();
                regels.fieldByName(QStringLiteral("OrderNummer")).setAsInteger(nummer);
                regels.fieldByName(QStringLiteral("RegelNummer")).setAsInteger(++regelNummer);
                for (const auto &[veld, waarde] : r)
                    regels.fieldByName(veld).setValue(waarde);
                regels.post();
            }
        }
        // Recorded in the same transaction as the orders, so neither can be stored without the
        // other. Without plans there is nothing to record, and the invoices stay open for a later
        // run.
        if (!plannen.isEmpty())
            LegVast(facturen, eerder);
        m_zarn.commit();
    } catch (...) {
        // Pending records are dropped before the rollback; the failure may have come between
        // append and post of either table.
        if (hoofd.state() != db::DatasetState::Browse)
            hoofd.cancel();
        if (regels.state() != db::DatasetState::Browse)
            regels.cancel();
        if (m_zarn.inTransaction())
            m_zarn.rollback();
        // Given back last first, each only while it is still the last one
        // issued: the counter never falls behind a stored order.
        try {
            // After 101, 102 and 103, number 103 is offered first. If it is refused, for instance
            // because 104 has been issued elsewhere, the loop stops and the numbers remain as a
            // gap. A database error here is swallowed, so that the caller receives the error that
            // stopped the run and not this later one.
            for (qsizetype i = nummers.size() - 1; i >= 0; --i)
                if (!orders::GeefOrderNummerTerug(m_bedrijven, m_bedrijfsNummer, nummers[i]))
                    break;
        } catch (const db::DbError &) {
        }
        throw;
    }
    return nummers;
}

} // namespace vbaverwerking
