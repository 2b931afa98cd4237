/*
 * Builds a program root on disk in one call, using a session and database of its own that close
 * when the call returns. The tables are registered first, then company 1 is made from them, then
 * customers and work lines are appended in one transaction. All values follow from the customer,
 * order and line numbers, so the same arguments give the same rows.
 */
#pragma once
// The work table of an invoicing run per order, filled for a benchmark: the
// customers and their orders' lines as the run leaves them for printing.

#include "programmaroot.h"

#include "catalogue/catalogtables.h"
#include "invoicing/invoicetables.h"
#include "orders/ordertables.h"

#include <QDate>
#include <QVariant>

#include <memory>

namespace bench {

constexpr int kRegelsPerOrder = 10;

// Company 1 under `root` with `fakturen` customers and the per-order work
// table holding `rijen` lines (10 an order), the orders spread evenly over
// the customers, one invoice each.
inline void MaakPerOrderFakturen(const QString &root, int rijen, int fakturen)
{
    db::Session s(std::make_unique<db::MemoryAliasConfig>());
    db::Database d(&s, QStringLiteral("Bedrijf"));
    core::TableCatalog c;
    catalogue::registerCatalogueTables(c);
    orders::registerOrderTables(c);
    invoicing::registerInvoiceTables(c);
    // Opens d on the company's folder and creates the tables registered in c, so it has to come
    // after the registrations and before any table on d is used. The callback fills the company's
    // record before it is posted.
    MaakBedrijf(root, d, c, [](db::Table &t) {
        t.fieldByName(QStringLiteral("BTWHoog")).setAsFloat(21);
        t.fieldByName(QStringLiteral("BTWLaag")).setAsFloat(9);
        t.fieldByName(QStringLiteral("FaktuurBlanco")).setAsString(QStringLiteral("J"));
    });
    d.startTransaction();
    db::Table klanten(&d, QStringLiteral("debavl"));
    klanten.open();
    for (int k = 1; k <= fakturen; ++k) {
        klanten.append();
        klanten.fieldByName(QStringLiteral("DebiteurNummer")).setAsInteger(k);
        klanten.fieldByName(QStringLiteral("DebiteurNaam")).setAsString(QStringLiteral("Klant %1").arg(k));
        klanten.fieldByName(QStringLiteral("BTWPlichtig")).setAsString(QStringLiteral("J"));
        // With the next field this gives all four J/N combinations within six customers: 1 is N
        // and J, 2 is N and N, 3 is J and J, 6 is J and N.
        klanten.fieldByName(QStringLiteral("KortingKeuze")).setAsString(k % 3 ? QStringLiteral("N") : QStringLiteral("J"));
        klanten.fieldByName(QStringLiteral("OpBakmatrix")).setAsString(k % 2 ? QStringLiteral("J") : QStringLiteral("N"));
        klanten.post();
    }
    db::Table werk(&d, QStringLiteral("fkrvrzpo"));
    werk.open();
    // Whole orders only: 25 lines give 2 orders and 20 rows, and fewer than 10 lines give none.
    const int orders = rijen / kRegelsPerOrder;
    for (int o = 0; o < orders; ++o) {
        // Multiplying before dividing spreads the orders in consecutive blocks: with 100 orders
        // and 20 customers, orders 0 to 4 go to customer 1 and order 99 to customer 20. With fewer
        // orders than customers, some customers get no lines.
        const int klant = 1 + o * fakturen / orders;
        for (int r = 1; r <= kRegelsPerOrder; ++r) {
            auto zet = [&werk](const char *veld, const QVariant &v) { werk.fieldByName(QString::fromLatin1(veld)).setValue(v); };
            werk.append();
            zet("FaktuurNummer", 5000 + klant);
            zet("OrderNummer", 100000 + o);
            zet("RegelNummer", r);
            zet("DebiteurNummer", klant);
            zet("DebiteurNaam", QStringLiteral("Klant %1").arg(klant));
            zet("DebiteurAdres", QStringLiteral("Dorpsstraat %1").arg(klant));
            zet("DebiteurPlaats", QStringLiteral("3511 AB Utrecht"));
            zet("ArtikelKode", 10 + r);
            zet("Aantal", double(1 + r % 4));
            zet("Prijs", 1.25 + r * 0.5);
            zet("BTW", r % 4 ? QStringLiteral("L") : QStringLiteral("H"));
            zet("Korting", r % 5 ? 0.0 : 5.0);
            zet("NettoBedrag", (1 + r % 4) * (1.25 + r * 0.5));
            // November has 30 days, so days 1 to 30 are all valid dates.
            zet("OrderDatum", QDate(2026, 11, 1 + o % 30));
            zet("KortingsBedrag", r % 5 ? 0.0 : 0.25);
            zet("ArtikelOmschrijving", QStringLiteral("Artikel %1").arg(10 + r));
            werk.post();
        }
    }
    d.commit();
}

} // namespace bench
