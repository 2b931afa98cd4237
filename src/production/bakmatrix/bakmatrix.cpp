/*
 * Turns the order lines of a selection into one row per article and one quantity field per
 * customer, and stores them in the work table. The customers are settled first, because their
 * number fixes the table's fields and too many of them stop the build before anything is written.
 * The order lines are then read in a second query, booked and summed in memory. Only after that
 * does a transaction recreate the table and write the rows. Both passes share one customer cache
 * and the same order condition, so they judge the same orders.
 */
#include "production/bakmatrix/bakmatrix.h"

#include "platform/db/db.h"
#include "platform/db/tableops.h"

#include <QHash>

#include <optional>
#include <vector>

namespace bakmatrix {

namespace {

// The engine reads at most 2,000 columns at once, and a table's cursor
// reads the row's id besides its fields.
constexpr int MaxVelden = 1999;

const QList<db::FieldDef> &VasteVelden()
{
    // The first three fields are required because together they form the primary key. A field
    // added here lowers MaxKlanten by one.
    static const QList<db::FieldDef> v = {
        {QStringLiteral("PgKode"), db::FieldType::String, 6, true, {}},
        {QStringLiteral("AgKode"), db::FieldType::String, 6, true, {}},
        {QStringLiteral("ArtikelNummer"), db::FieldType::Integer, 0, true, {}},
        {QStringLiteral("PgOmschrijving"), db::FieldType::String, 30, false, {}},
        {QStringLiteral("AgOmschrijving"), db::FieldType::String, 30, false, {}},
        {QStringLiteral("ArtikelOmschrijving"), db::FieldType::String, 30, false, {}},
        {QStringLiteral("Totaal"), db::FieldType::Float, 0, false, {}},
    };
    return v;
}

// What the customer table says of one customer.
struct KlantGegevens {
    // Stays false for a number the customer table lacks, which sets it apart from a known customer
    // whose OpBakmatrix is empty.
    bool bekend = false;
    QString opBakmatrix;
    QString zoekveld1;
    QString zoekveld2;
};

// Looks customers up by number and remembers the answers, since the same number comes back for the
// column and again for each of its order lines.
class Klanten {
public:
    explicit Klanten(db::Database &zarn) : m_debavl(&zarn, QStringLiteral("debavl"))
    {
        // findKey searches on this index, so it is chosen before the first lookup.
        m_debavl.setIndexFieldNames(QStringLiteral("DebiteurNummer"));
        m_debavl.open();
    }
    // Use the returned reference before the next call: it points into the hash, and a later insert
    // may move the entries.
    const KlantGegevens &Van(int nummer)
    {
        auto it = m_bekend.constFind(nummer);
        if (it != m_bekend.constEnd())
            return *it;
        KlantGegevens k;
        if (m_debavl.findKey({nummer})) {
            k.bekend = true;
            k.opBakmatrix = m_debavl.fieldByName(QStringLiteral("OpBakmatrix")).asString();
            k.zoekveld1 = m_debavl.fieldByName(QStringLiteral("Zoekveld1")).asString();
            k.zoekveld2 = m_debavl.fieldByName(QStringLiteral("Zoekveld2")).asString();
        }
        // A number that was not found is stored as well, so it is searched for just once.
        return *m_bekend.insert(nummer, k);
    }

private:
    db::Table m_debavl;
    QHash<int, KlantGegevens> m_bekend;
};

// The selected orders: delivered within the span, of the production number.
const QString Orders = QStringLiteral(
    "ordhg.AfleverDatum BETWEEN :van AND :totEnMet AND ordhg.ProduktieNummer = :nummer");

// Fills the three parameters of Orders; a query that includes that text needs this before it
// opens. BETWEEN takes in both dates.
void ZetSelectie(db::Query &q, const Selectie &s)
{
    q.paramByName(QStringLiteral("van")).setAsDate(s.van);
    q.paramByName(QStringLiteral("totEnMet")).setAsDate(s.totEnMet);
    q.paramByName(QStringLiteral("nummer")).setAsInteger(s.produktieNummer);
}

// The columns: the selected orders' customers in ascending number.
QList<Klant> Kolommen(db::Database &zarn, const Selectie &selectie, Klanten &klanten)
{
    db::Query q(&zarn, QStringLiteral("SELECT DISTINCT ordhg.DebiteurNummer FROM ordhg WHERE ") + Orders +
                           QStringLiteral(" AND ordhg.DebiteurNummer IS NOT NULL ORDER BY ordhg.DebiteurNummer"));
    ZetSelectie(q, selectie);
    q.open();
    QList<Klant> kolommen;
    const db::Field &nummer = q.fieldByName(QStringLiteral("DebiteurNummer"));
    for (; !q.eof(); q.next()) {
        const int n = nummer.asInteger();
        const KlantGegevens &k = klanten.Van(n);
        // Any other value keeps the column, even one that is not "J"; the build then books no
        // quantities in it.
        if (k.bekend && (k.opBakmatrix == QLatin1String("N") || k.opBakmatrix.isEmpty()))
            continue;
        if (n < selectie.klantVan || n > selectie.klantTotEnMet)
            continue;
        kolommen.append({n, k.zoekveld1, k.zoekveld2});
    }
    return kolommen;
}

// One row of the matrix as it is summed; a cell no line booked stays empty.
struct Rij {
    baklijst::Boeking boeking;
    double totaal = 0;
    // Empty is not the same as 0: lines of 5 and -5 leave a cell holding 0, while a cell without
    // lines stays null in the table.
    std::vector<std::optional<double>> aantallen;
};

} // namespace

QString AantalVeld(int kolom) { return QStringLiteral("Aantal") + QString::number(kolom); }

// 1999 fields less the 7 fixed ones leaves 1992 customers.
int MaxKlanten() { return MaxVelden - int(VasteVelden().size()); }

QString TeveelKlantenMelding(int maximum)
{
    return QStringLiteral("De bakmatrix kan niet meer dan ") + QString::number(maximum) +
           QStringLiteral(" klanten bevatten. Kies een kleinere klantselectie.");
}

// The text is kept twice: as bytes for what(), and as a QString that can be shown without
// converting back.
TeveelKlanten::TeveelKlanten(const QString &m) : std::runtime_error(m.toStdString()), melding(m) {}

db::TableDef BakmtrxDefinitie(int kolommen)
{
    db::TableDef def;
    def.name = TabelNaam;
    def.fields = VasteVelden();
    // Zero columns is allowed and gives a table of just the fixed fields.
    for (int k = 1; k <= kolommen; ++k)
        def.fields.append({AantalVeld(k), db::FieldType::Float, 0, false, {}});
    // The key follows the order in which the layout groups its rows: production group, article
    // group, article.
    def.primaryKey = Index.split(u';');
    return def;
}

QList<Klant> BouwBakmatrix(db::Database &zarn, const Selectie &selectie)
{
    Klanten klanten(zarn);
    const QList<Klant> kolommen = Kolommen(zarn, selectie, klanten);
    if (kolommen.size() > MaxKlanten())
        throw TeveelKlanten(TeveelKlantenMelding(MaxKlanten()));
    // Customer number to column, counted from 0 here and from 1 in the field names.
    QHash<int, int> kolomVan;
    for (int k = 0; k < kolommen.size(); ++k)
        kolomVan.insert(kolommen[k].nummer, k);

    // The rows, summed in memory in the order of the orders and written
    // once: the first line of an article gives its groups and descriptions.
    std::vector<Rij> rijen;
    // Holds positions rather than pointers, because rijen may move its rows when it grows.
    QHash<int, size_t> rijVan;
    {
        // The block ends the booking and the line query before the transaction starts.
        baklijst::OrderregelBoeking boeking(zarn);
        // The headers in ascending customer number, each one's lines in
        // their order; normal lines and components, no credit.
        db::Query regels(&zarn, QStringLiteral("SELECT ordrg.DebiteurNummer, ordrg.Type, ordrg.Aantal, ordrg.BRCKode, "
                                               "ordrg.ArtikelKode, ordrg.ArtikelOmschrijving, ordrg.ArtikelGroepKode, "
                                               "ordrg.Opmerking FROM ordhg\n"
                                               "JOIN ordrg ON ordrg.OrderNummer = ordhg.OrderNummer\nWHERE ") +
                                    Orders +
                                    QStringLiteral(" AND (ordrg.Type = 'N' OR ordrg.Type = 'B')"
                                                   " AND (ordrg.BRCKode IS NULL OR ordrg.BRCKode <> 'C')"
                                                   " AND ordrg.Aantal <> 0\n"
                                                   "ORDER BY ordhg.DebiteurNummer, ordhg.OrderNummer, "
                                                   "ordrg.RegelNummer, ordrg.ArtikelKode"));
        ZetSelectie(regels, selectie);
        regels.open();
        const db::Field &klant = regels.fieldByName(QStringLiteral("DebiteurNummer"));
        const QString van = selectie.produktiegroepen.van.trimmed();
        const QString tot = selectie.produktiegroepen.totEnMet.trimmed();
        const baklijst::Produktiegroepen bereik{van, tot};
        for (; !regels.eof(); regels.next()) {
            baklijst::Boeking b = boeking.Als(baklijst::Orderregel::Van(regels));
            // Both codes are required in the table.
            if (b.artikelgroepKode.isEmpty())
                b.artikelgroepKode = baklijst::OnbekendeGroep;
            // Filled in before the range test below, which lets the unknown group through whatever
            // range was asked for.
            if (b.produktiegroepKode.isEmpty())
                b.produktiegroepKode = baklijst::OnbekendeGroep;
            const int nummer = klant.asInteger();
            const KlantGegevens &k = klanten.Van(nummer);
            // Skipped before a row is made, so an article ordered by such customers alone does not
            // appear in the table.
            if (k.bekend && k.opBakmatrix != QLatin1String("J"))
                continue;
            if (b.produktiegroepKode != baklijst::OnbekendeGroep && !bereik.Bevat(b.produktiegroepKode))
                continue;
            // Rows are matched on the article number alone, so later lines with other group codes
            // add to the first row. That also keeps the primary key unique.
            auto r = rijVan.constFind(b.artikelKode);
            if (r == rijVan.constEnd()) {
                r = rijVan.insert(b.artikelKode, rijen.size());
                rijen.push_back({b, 0, std::vector<std::optional<double>>(size_t(kolommen.size()))});
            }
            // Taken after push_back, which may have moved the rows.
            Rij &rij = rijen[*r];
            const auto kolom = kolomVan.constFind(nummer);
            // A customer outside the asked range has no column. The row it may just have created
            // keeps Totaal 0 unless another customer adds to it, and the layout's filter hides
            // such rows.
            if (kolom == kolomVan.constEnd())
                continue;
            std::optional<double> &cel = rij.aantallen[size_t(*kolom)];
            // The first line starts the cell from 0: lines of 10 and 5 give 10, then 15.
            cel = cel.value_or(0) + b.aantal;
            rij.totaal += b.aantal;
        }
    }

    // Recreating and filling belong to one transaction, so a failure halfway does not leave a
    // half-filled table.
    zarn.startTransaction();
    try {
        db::recreateTable(zarn, BakmtrxDefinitie(int(kolommen.size())));
        db::Table matrix(&zarn, TabelNaam);
        matrix.open();
        std::vector<db::Field *> velden;
        // Looked up once instead of per row; velden[k] is the field of column k + 1.
        for (int k = 1; k <= kolommen.size(); ++k)
            velden.push_back(&matrix.fieldByName(AantalVeld(k)));
        db::Field &pg = matrix.fieldByName(QStringLiteral("PgKode"));
        db::Field &ag = matrix.fieldByName(QStringLiteral("AgKode"));
        db::Field &artikel = matrix.fieldByName(QStringLiteral("ArtikelNummer"));
        db::Field &pgOms = matrix.fieldByName(QStringLiteral("PgOmschrijving"));
        db::Field &agOms = matrix.fieldByName(QStringLiteral("AgOmschrijving"));
        db::Field &artOms = matrix.fieldByName(QStringLiteral("ArtikelOmschrijving"));
        db::Field &totaal = matrix.fieldByName(QStringLiteral("Totaal"));
        for (const Rij &rij : rijen) {
            matrix.append();
            pg.setAsString(rij.boeking.produktiegroepKode);
            ag.setAsString(rij.boeking.artikelgroepKode);
            artikel.setAsInteger(rij.boeking.artikelKode);
            pgOms.setAsString(rij.boeking.pgOmschrijving);
            agOms.setAsString(rij.boeking.agOmschrijving);
            artOms.setAsString(rij.boeking.artikelOmschrijving);
            totaal.setAsFloat(rij.totaal);
            // Cells without a value are not set, so the layout can tell them from a 0.
            for (size_t k = 0; k < rij.aantallen.size(); ++k)
                if (rij.aantallen[k])
                    velden[k]->setAsFloat(*rij.aantallen[k]);
            matrix.post();
        }
        matrix.close();
        zarn.commit();
    } catch (...) {
        // The table object is already gone here, as it lives inside the try block. The transaction
        // may have ended too, hence the test.
        if (zarn.inTransaction())
            zarn.rollback();
        throw;
    }
    return kolommen;
}

} // namespace bakmatrix
