/*
 * Sets up a small bakery in the database and reads the bake matrix back as lines of text, so that
 * a test can compare whole rows. SetUp extends the production fixture with order tables that carry
 * the customer, then fills groups, articles and a selection. A test adds its customers, orders and
 * lines, each order before its lines because Regel looks up the customer that Order remembered.
 * Matrix() only reads, so the matrix table must have been built before it is called.
 */
#pragma once
// A company for the bake matrix: the production fixture's articles and
// groups, customers with their OpBakmatrix and search fields, and orders
// whose header and lines name the customer.

#include "../produktiefixture.h"

#include "production/bakmatrix/bakmatrix.h"

#include <QStringList>

namespace bakmatrixfixture {

using namespace db::fields;

class Bedrijf : public produktiefixture::Bedrijf
{
protected:
    void SetUp() override
    {
        produktiefixture::Bedrijf::SetUp();
        // The tables of the base fixture make way for ones with a customer column, which Order and
        // Regel fill. Voeg gets bare values here, so the columns below and the values in Klant,
        // Order and Regel must keep the same order.
        zarn.dropTable(QStringLiteral("ordhg"));
        zarn.dropTable(QStringLiteral("ordrg"));
        zarn.createTable(table("ordhg",
                               {integer("OrderNummer"), integer("DebiteurNummer"), date("AfleverDatum"),
                                real("ProduktieNummer")},
                               "OrderNummer"));
        zarn.createTable(table("ordrg",
                               {integer("OrderNummer"), integer("RegelNummer"), integer("ArtikelKode"),
                                integer("DebiteurNummer"), text("Type", 1), text("BRCKode", 1), real("Aantal"),
                                text("ArtikelOmschrijving", 30), text("ArtikelGroepKode", 6),
                                text("Opmerking", 255)},
                               "OrderNummer;RegelNummer;ArtikelKode"));
        zarn.createTable(table("debavl",
                               {integer("DebiteurNummer"), text("Zoekveld1", 6), text("Zoekveld2", 6),
                                text("OpBakmatrix", 1)},
                               "DebiteurNummer"));
        BroodEnBanket();
        Artikel(1, "Wit brood", "BR");
        Artikel(2, "Bruin brood", "BR");
        Artikel(20, "Appeltaart", "BK");
        Artikel(30, "Doos bollen", "BR", 31, 6);
        Artikel(31, "Bol", "BK");
        // One day and batch 1 match the defaults of Order, so an order made without further
        // arguments falls within the selection.
        selectie.van = selectie.totEnMet = Dag;
        selectie.produktieNummer = 1;
        selectie.produktiegroepen = {QStringLiteral("     "), QStringLiteral("zzzzzz")};
    }

    void Klant(int nummer, const QVariant &opBakmatrix = QStringLiteral("J"))
    {
        // Customer 12 gets Z12 and Y12, which keeps the two search fields apart. They are six
        // wide, enough for numbers of five digits.
        Voeg("debavl", {nummer, QStringLiteral("Z%1").arg(nummer), QStringLiteral("Y%1").arg(nummer), opBakmatrix});
    }
    void Order(int nummer, int klant, const QDate &dag = Dag, const QVariant &batch = 1.0)
    {
        Voeg("ordhg", {nummer, klant, dag, batch});
        // Kept for Regel. A line of an order not made through here would get customer 0, the value
        // QHash gives for a missing key.
        m_klantVanOrder[nummer] = klant;
    }
    // A line of the order, for its customer, with the article's own
    // description and group.
    void Regel(int order, int regel, int artikel, double aantal, const char *type = "N", const QVariant &brc = "B",
               const QVariant &groep = QVariant(QStringLiteral("<art>")))
    {
        db::Table art(&zarn, QStringLiteral("art"));
        art.open();
        const QVariant oms = art.lookup(QStringLiteral("Kode"), artikel, QStringLiteral("Omschrijving"));
        // The text <art> means that no group was passed. A null passed on purpose is thus not
        // replaced and gives a line without a group.
        const QVariant ag = groep == QVariant(QStringLiteral("<art>"))
                                ? art.lookup(QStringLiteral("Kode"), artikel, QStringLiteral("Artikelgroepkode"))
                                : groep;
        Voeg("ordrg", {order, regel, artikel, m_klantVanOrder.value(order), QString::fromLatin1(type), brc, aantal,
                       oms, ag, QVariant()});
    }

    // The rows as the layouts read them (in key order, filtered):
    // "PG AG article | total | cells" with empty cells left empty.
    QStringList Matrix(bool gefilterd = true)
    {
        db::Table t(&zarn, bakmatrix::TabelNaam);
        t.setIndexFieldNames(bakmatrix::Index);
        // Passing false also shows the rows that the layouts' filter hides.
        if (gefilterd) {
            t.setFilter(bakmatrix::Filter);
            t.setFiltered(true);
        }
        t.open();
        QStringList rijen;
        for (; !t.eof(); t.next()) {
            QStringList cellen;
            // The cells start at field 7. A null becomes an empty string while a stored zero is
            // written out, so 3,,0 tells an empty cell from one holding 0.
            for (int k = 7; k < t.fieldCount(); ++k)
                cellen << (t.field(k).isNull() ? QString() : t.field(k).asString());
            rijen << t.fieldByName(QStringLiteral("PgKode")).asString() + u' ' +
                         t.fieldByName(QStringLiteral("AgKode")).asString() + u' ' +
                         t.fieldByName(QStringLiteral("ArtikelNummer")).asString() + QStringLiteral(" | ") +
                         t.fieldByName(QStringLiteral("Totaal")).asString() + QStringLiteral(" | ") +
                         cellen.join(u',');
        }
        return rijen;
    }
    static QList<int> Nummers(const QList<bakmatrix::Klant> &k)
    {
        QList<int> n;
        // The order of the list is kept, so a comparison checks the sorting as well as the
        // customers.
        for (const bakmatrix::Klant &c : k)
            n << c.nummer;
        return n;
    }

    static inline const QDate Dag{2026, 12, 17};
    bakmatrix::Selectie selectie;
    QHash<int, int> m_klantVanOrder;
};

} // namespace bakmatrixfixture
