/*
 * Turns the choices of the order search into SQL text and stores the user's defaults. The constant
 * table kVelden drives it: a search field's number picks its item name, filter field, sort order
 * and kind of input. ZoekSql builds the list query, and Filter builds a condition on the columns
 * that query returns. A number outside the table gives no filter, the customer-name order and free
 * text input.
 */
#include "orders/zoeken/orderzoekregels.h"

#include "platform/settings/settings.h"

#include <QDate>
#include <QRegularExpression>

namespace orderzoeken {

namespace {

// The rows of kVelden must stand in the order of the enum Zoekveld, because the enum value is used
// as index. filterVeld is the bare column name of the result; volgorde carries the aliases D and
// D1 of the query.
struct Veld {
    const char *item;
    const char *filterVeld;
    const char *volgorde;
    Invoer invoer;
};

// Name, address and place are the order's delivery fields.
const Veld kVelden[] = {
    {"Adres", "ZarnDebiteurAdres",
     "D.ZarnDebiteurAdres, D.ZarnDebiteurNaam, D.ZarnDebiteurWoonplaats, D.AfleverDatum, D.OrderNummer, D1.Zoekveld1, D1.Zoekveld2",
     Invoer::Tekst},
    {"AfleverDatum", "AfleverDatum",
     "D.AfleverDatum, D.ZarnDebiteurNaam, D.ZarnDebiteurAdres, D.ZarnDebiteurWoonplaats, D.OrderNummer, D1.Zoekveld1, D1.Zoekveld2",
     Invoer::Datum},
    {"Klantnaam", "ZarnDebiteurNaam",
     "D.ZarnDebiteurNaam, D.ZarnDebiteurAdres, D.ZarnDebiteurWoonplaats, D.AfleverDatum, D.OrderNummer, D1.Zoekveld1, D1.Zoekveld2",
     Invoer::Tekst},
    {"OrderNummer", "OrderNummer",
     "D.OrderNummer, D.ZarnDebiteurNaam, D.ZarnDebiteurAdres, D.ZarnDebiteurWoonplaats, D.AfleverDatum, D1.Zoekveld1, D1.Zoekveld2",
     Invoer::Nummer},
    {"Woonplaats", "ZarnDebiteurWoonplaats",
     "D.ZarnDebiteurWoonplaats, D.ZarnDebiteurNaam, D.ZarnDebiteurAdres, D.AfleverDatum, D.OrderNummer, D1.Zoekveld1, D1.Zoekveld2",
     Invoer::Tekst},
    {"Zoekveld1", "Zoekveld1",
     "D1.Zoekveld1, D.OrderNummer, D.ZarnDebiteurNaam, D.ZarnDebiteurAdres, D.ZarnDebiteurWoonplaats, D.AfleverDatum, D1.Zoekveld2",
     Invoer::Tekst},
    {"Zoekveld2", "Zoekveld2",
     "D1.Zoekveld2, D.OrderNummer, D.ZarnDebiteurNaam, D.ZarnDebiteurAdres, D.ZarnDebiteurWoonplaats, D.AfleverDatum, D1.Zoekveld1",
     Invoer::Tekst},
};
constexpr int kAantalVelden = int(sizeof kVelden / sizeof kVelden[0]);

// The position is what Filter receives and what "idx2" stores, so 2 means "=". Reordering the list
// would change the meaning of saved defaults.
const char *const kVergelijkingen[] = {">", ">=", "=", "<", "<="};
constexpr int kAantalVergelijkingen = int(sizeof kVergelijkingen / sizeof kVergelijkingen[0]);

bool InLijst(int zoekveld) { return zoekveld >= 0 && zoekveld < kAantalVelden; }

// Doubled quotes keep a quote in the text from ending the literal: 's-Gravenhage becomes
// '''s-Gravenhage'.
QString Aanhalen(const QString &tekst)
{
    QString t = tekst;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

} // namespace

QStringList ZoekveldItems()
{
    QStringList out;
    for (const Veld &v : kVelden)
        out << QString::fromLatin1(v.item);
    return out;
}

QStringList Vergelijkingen()
{
    QStringList out;
    for (const char *v : kVergelijkingen)
        out << QString::fromLatin1(v);
    return out;
}

QString FilterVeld(int zoekveld)
{
    return InLijst(zoekveld) ? QString::fromLatin1(kVelden[zoekveld].filterVeld) : QString();
}

Invoer InvoerVan(int zoekveld)
{
    return InLijst(zoekveld) ? kVelden[zoekveld].invoer : Invoer::Tekst;
}

namespace {

// The sort keys in SQL: text ascends without regard to case, as the filter
// compares.
QString Volgorde(const char *velden)
{
    QStringList uit;
    for (const QString &veld : QString::fromLatin1(velden).split(QStringLiteral(", "))) {
        // Tested on the end of the name because of the alias: "D.AfleverDatum" stays bare, while
        // "D1.Zoekveld1" becomes "D1.Zoekveld1 COLLATE NOCASE".
        const bool tekst = !veld.endsWith(QLatin1String("AfleverDatum")) && !veld.endsWith(QLatin1String("OrderNummer"));
        uit << (tekst ? veld + QStringLiteral(" COLLATE NOCASE") : veld);
    }
    return uit.join(QStringLiteral(", "));
}

} // namespace

QString ZoekSql(int zoekveld)
{
    const int veld = InLijst(zoekveld) ? zoekveld : int(Klantnaam);
    const Veld &v = kVelden[veld];
    // The customer is joined on its key, so each order is one row already.
    // Sorted on one of the customer's search keys, the walk goes customer
    // by customer in that key's index, so that only the orders of one key
    // value are sorted before the first page shows (a join order SQLite
    // would not choose by itself).
    const bool opKlant = veld == Zoekveld1 || veld == Zoekveld2;
    // SQLite keeps the left table of a CROSS JOIN in the outer loop. Both forms share the
    // condition in WHERE, so they return the same orders.
    const QString van = opKlant ? QStringLiteral("FROM debavl D1 CROSS JOIN ordhg D\n")
                                : QStringLiteral("FROM ordhg D, debavl D1\n");
    return QStringLiteral("SELECT D.ZarnDebiteurNaam, D.ZarnDebiteurAdres, D.ZarnDebiteurWoonplaats, D.AfleverDatum, "
                          "D.OrderNummer, D1.Zoekveld1, D1.Zoekveld2\n")
        + van
        + QStringLiteral("WHERE\n"
                          "(D.DebiteurNummer = D1.DebiteurNummer) AND (D.Status < 4)\n"
                          "ORDER BY ")
        + Volgorde(v.volgorde);
}

QString Filter(int zoekveld, int vergelijking, const QString &tekst)
{
    if (tekst.isEmpty() || !InLijst(zoekveld) || vergelijking < 0 || vergelijking >= kAantalVergelijkingen)
        return {};
    const QString kop = FilterVeld(zoekveld) + QString::fromLatin1(kVergelijkingen[vergelijking]);
    switch (InvoerVan(zoekveld)) {
    case Invoer::Nummer: {
        bool ok = false;
        const qlonglong n = tekst.trimmed().toLongLong(&ok);
        // The number is written from its parsed value: field 3, comparison 1 and " 0123 " give
        // OrderNummer>=123. Text that overflows 64 bits gives no filter.
        return ok ? kop + QString::number(n) : QString();
    }
    case Invoer::Datum: {
        // dd-mm-yyyy in full; a date typed in part is no date yet.
        static const QRegularExpression vorm(QStringLiteral("^\\s*(\\d{2})-(\\d{2})-(\\d{4})\\s*$"));
        const auto m = vorm.match(tekst);
        if (!m.hasMatch())
            return {};
        // QDate takes year, month, day, hence the reversed captures. 31-02-2024 fits the pattern
        // but is no valid date, so it gives no filter.
        const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        return d.isValid() ? kop + Aanhalen(d.toString(QStringLiteral("dd-MM-yyyy"))) : QString();
    }
    case Invoer::Tekst:
        break;
    }
    return kop + Aanhalen(tekst);
}

Standaard LeesStandaard(const QString &iniBestand)
{
    const settings::IniFile ini(iniBestand);
    // Absent keys give 0 and 0, "Adres" and ">". Stored numbers are not checked against the lists
    // here; the functions that take them do that.
    return {ini.readInteger(IniSectie, QStringLiteral("idx1"), 0), ini.readInteger(IniSectie, QStringLiteral("idx2"), 0)};
}

bool SchrijfStandaard(const QString &iniBestand, const Standaard &standaard)
{
    settings::IniFile ini(iniBestand);
    // The second key is written only when the first succeeded.
    return ini.writeInteger(IniSectie, QStringLiteral("idx1"), standaard.zoekveld)
        && ini.writeInteger(IniSectie, QStringLiteral("idx2"), standaard.vergelijking);
}

} // namespace orderzoeken
