/*
 * Creates the order tables ordhg and ordrg through a db::Database and fills them by SQL, one
 * struct per row. A test describes a row as an Order or a Regel, Voeg turns it into an INSERT with
 * bound values, and HoofdStatus and RegelStatussen read the Status fields back once the code under
 * test has run. OrderMap offers an open database in a temporary folder; the free functions take
 * any database, so another fixture can use them on its own. The tables have to exist before the
 * first Voeg.
 */
#pragma once
// A company folder with the order tables as the delivery notes and order
// forms read them (only those fields), orders made in one line each.

#include "platform/db/db.h"
#include "platform/db/fields.h"

#include <QDate>
#include <QTemporaryDir>
#include <QVariantList>

#include <gtest/gtest.h>

namespace bonfixture {

using namespace db::fields;

// The field names here and the column lists in the Voeg overloads have to agree: a column renamed
// in one place breaks the INSERT, and a column added only here stays unfilled.
inline void MaakOrderTabellen(db::Database &zarn)
{
    zarn.createTable(table("ordhg",
                           {integer("OrderNummer"), integer("DebiteurNummer"), date("AfleverDatum"), smallInt("Status"),
                            text("FaktuurKode", 1), text("KortingKeuze", 1), text("AfleverBonKeuze", 1),
                            text("BestelBonKeuze", 1), text("PrijsOpABKeuze", 1), text("AfhalenOfBrengenKeuze", 1),
                            text("Tijd", 5), real("ProduktieNummer"), integer("RouteKode"),
                            text("ZarnDebiteurNaam", 30), text("ZarnDebiteurNaam2", 30), text("ZarnDebiteurAdres", 40),
                            text("ZarnDebiteurPostcode", 7), text("ZarnDebiteurWoonplaats", 30)},
                           "OrderNummer"));
    // The key has three fields, so a search gives order, line and article in that order, as
    // findKey({3, 2, 11}) would.
    zarn.createTable(table("ordrg",
                           {integer("OrderNummer"), integer("RegelNummer"), integer("ArtikelKode"), smallInt("Status"),
                            text("Type", 1), text("BRCKode", 1), real("Aantal"), real("Prijs"), real("Korting"),
                            text("BTW", 1), text("ArtikelOmschrijving", 30), text("ArtikelEenheid", 10),
                            text("Opmerking", 255)},
                           "OrderNummer;RegelNummer;ArtikelKode"));
}

// An order header: number, customer, delivery date, status, invoice code;
// the rest as most orders have it.
struct Order {
    // Order{5} is enough for an ordinary order: the number comes first and what follows falls back
    // to its default.
    int nummer;
    int klant = 1;
    QDate datum = QDate(2026, 12, 17);
    int status = 1;
    // QVariant instead of QString, so that a test can store a null with QVariant() as well as an
    // empty or blank text.
    QVariant faktuurKode = QStringLiteral("1");
    QVariant kortingKeuze = QStringLiteral("N");
    QVariant afleverBon = QStringLiteral("J");
    QVariant bestelBon = QStringLiteral("J");
    QVariant prijsOpAB = QStringLiteral("J");
    QVariant afhalen = QStringLiteral("A");
    QVariant tijd = QStringLiteral("10:00");
    double produktie = 1;
    int route = 1;
    QVariant naam = QStringLiteral("Bakkerij Jansen");
    QVariant naam2 = QVariant();
    QVariant adres = QStringLiteral("Dorpsstraat 1");
    QVariant postcode = QStringLiteral("1234 AB");
    QVariant plaats = QStringLiteral("Leiden");
};

// An order line: order, line, article, status, type, code, quantity,
// price, discount, VAT, description, unit, remark.
struct Regel {
    // Tests fill this struct by position, as in {1, 4, 12, 1, "N", "B", 1.5, 4.00, 10.0}, so a new
    // member belongs at the end; put in between, it would shift the values after it.
    int order;
    int regel;
    int artikel = 10;
    int status = 1;
    QVariant type = QStringLiteral("N");
    QVariant brc = QStringLiteral("B");
    double aantal = 1;
    double prijs = 1;
    // Null means that the line has no discount percentage, which differs from a percentage of 0.
    QVariant korting = QVariant();
    QVariant btw = QStringLiteral("L");
    QVariant omschrijving = QStringLiteral("Wit brood");
    QVariant eenheid = QStringLiteral("stuk");
    QVariant opmerking = QVariant();
};

// velden and waarden are matched by position and must be equally long.
inline void Voeg(db::Database &zarn, const char *tabel, const QStringList &velden, const QVariantList &waarden)
{
    // One placeholder per value: three values give "?,?,?".
    QStringList vragen;
    for (qsizetype i = 0; i < waarden.size(); ++i)
        vragen << QStringLiteral("?");
    // Table and column names cannot be bound as parameters, so they are put into the text; the
    // values themselves are bound, which keeps quotes and nulls intact.
    zarn.execSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(QString::fromLatin1(tabel), velden.join(u','), vragen.join(u',')),
                 waarden);
}

inline void Voeg(db::Database &zarn, const Order &o)
{
    // The date goes in as ISO text, 2026-12-17 for the default.
    Voeg(zarn, "ordhg",
         {"OrderNummer", "DebiteurNummer", "AfleverDatum", "Status", "FaktuurKode", "KortingKeuze", "AfleverBonKeuze",
          "BestelBonKeuze", "PrijsOpABKeuze", "AfhalenOfBrengenKeuze", "Tijd", "ProduktieNummer", "RouteKode",
          "ZarnDebiteurNaam", "ZarnDebiteurNaam2", "ZarnDebiteurAdres", "ZarnDebiteurPostcode",
          "ZarnDebiteurWoonplaats"},
         {o.nummer, o.klant, o.datum.toString(Qt::ISODate), o.status, o.faktuurKode, o.kortingKeuze, o.afleverBon,
          o.bestelBon, o.prijsOpAB, o.afhalen, o.tijd, o.produktie, o.route, o.naam, o.naam2, o.adres, o.postcode,
          o.plaats});
}

inline void Voeg(db::Database &zarn, const Regel &r)
{
    Voeg(zarn, "ordrg",
         {"OrderNummer", "RegelNummer", "ArtikelKode", "Status", "Type", "BRCKode", "Aantal", "Prijs", "Korting",
          "BTW", "ArtikelOmschrijving", "ArtikelEenheid", "Opmerking"},
         {r.order, r.regel, r.artikel, r.status, r.type, r.brc, r.aantal, r.prijs, r.korting, r.btw, r.omschrijving,
          r.eenheid, r.opmerking});
}

// The status of an order's header, and of its lines in line order.
inline int HoofdStatus(db::Database &zarn, int order)
{
    // An order without a header gives -1, so a test can tell a missing order from one whose status
    // did not change.
    db::Query q(&zarn, QStringLiteral("SELECT Status FROM ordhg WHERE OrderNummer = :o"));
    q.paramByName(QStringLiteral("o")).setAsInteger(order);
    q.open();
    return q.eof() ? -1 : q.field(0).asInteger();
}

inline QList<int> RegelStatussen(db::Database &zarn, int order)
{
    // Sorted by line number, so a test can compare the list by position; an order without lines
    // gives an empty list.
    db::Query q(&zarn, QStringLiteral("SELECT Status FROM ordrg WHERE OrderNummer = :o ORDER BY RegelNummer"));
    q.paramByName(QStringLiteral("o")).setAsInteger(order);
    q.open();
    QList<int> s;
    for (; !q.eof(); q.next())
        s << q.field(0).asInteger();
    return s;
}

class OrderMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(map.isValid());
        zarn.setPath(map.path());
        zarn.open();
        MaakOrderTabellen(zarn);
    }
    // The order of these members matters: zarn holds a pointer to session, and destruction runs
    // backwards, so the database goes first, then the session, and the folder is removed last.
    QTemporaryDir map;
    db::Session session{std::make_unique<db::MemoryAliasConfig>()};
    db::Database zarn{&session, QStringLiteral("ZarnDatabase")};
};

} // namespace bonfixture
