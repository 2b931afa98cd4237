/*
 * Reads, totals and replaces the hours rows of one date in a table the caller passes in. Reading
 * and saving both go through ZetDatum, which narrows that table to the date, and both lift the
 * range again when done. SlaOp judges the typed texts before it touches the table, then deletes
 * and appends in one transaction. A database error inside that transaction comes back as an
 * Uitkomst and not as an exception.
 */
#include "invoicing/uren/urenregels.h"

#include "core/start/fouttekst.h"
#include "platform/db/db.h"
#include "platform/format/format.h"

#include <QSet>

namespace uren {

namespace {

const QString DatumVeld = QStringLiteral("Datum");
const QString TafelVeld = QStringLiteral("TafelNr");
const QString BeheerderVeld = QStringLiteral("Beheerder");
const QString UrenVeld = QStringLiteral("Uren");

// The index is chosen before the range, because the range is read against its fields. With one
// value for two index fields only Datum is bound, so all tables of the date are in, ordered by
// TafelNr.
void ZetDatum(db::Table &uren, const QDate &datum)
{
    if (!uren.active())
        uren.open();
    uren.setIndexFieldNames(QStringLiteral("Datum;TafelNr"));
    uren.setRange({datum}, {datum});
}

} // namespace

QString GeenGetalMelding(int regel)
{
    return QStringLiteral("Het aantal uren in regel ") + QString::number(regel) + QStringLiteral(" is geen getal.");
}

QList<UrenRij> LeesDatum(db::Table &uren, const QDate &datum)
{
    ZetDatum(uren, datum);
    QList<UrenRij> rijen;
    for (uren.first(); !uren.eof(); uren.next())
        rijen << UrenRij{uren.fieldByName(TafelVeld).asInteger(), uren.fieldByName(BeheerderVeld).asString(),
                         uren.fieldByName(UrenVeld).asFloat()};
    uren.cancelRange();
    return rijen;
}

std::optional<double> UrenGetal(const QString &tekst)
{
    bool ok = false;
    const double getal = fmt::parseNumber(tekst, &ok);
    return ok ? std::optional<double>(getal) : std::nullopt;
}

QString UrenTekst(double uren) { return fmt::formatFloat(QStringLiteral("0.00"), uren); }

double Totaal(const QStringList &urenTeksten)
{
    double totaal = 0;
    for (const QString &t : urenTeksten)
        if (!t.isEmpty())
            totaal += UrenGetal(t).value_or(0);
    return totaal;
}

QString TotaalTekst(double totaal) { return fmt::formatFloat(QStringLiteral("#,###,##0.00"), totaal); }

Uitkomst SlaOp(db::Table &uren, const QDate &datum, const QList<Regel> &regels, const QList<int> &getoond)
{
    QSet<int> gezien;
    for (const Regel &r : regels) {
        if (r.Tafel.isEmpty())
            continue;
        // Compared as numbers, "7" and "07" are the same table.
        const int nummer = r.Tafel.toInt();
        if (gezien.contains(nummer))
            return {Uitkomst::Soort::DubbeleTafel, DubbeleTafelMelding};
        gezien.insert(nummer);
    }
    // Passing this check is what allows the write below to dereference UrenGetal untested. The
    // message counts rows from 1, so index 2 is reported as "regel 3".
    for (int n = 0; n < regels.size(); ++n)
        if (!regels[n].Tafel.isEmpty() && !regels[n].Uren.isEmpty() && !UrenGetal(regels[n].Uren))
            return {Uitkomst::Soort::GeenGetal, GeenGetalMelding(n + 1)};

    db::Database &d = *uren.database();
    ZetDatum(uren, datum);
    try {
        d.startTransaction();
        // Deleting puts the cursor on the following row, so next() is called only for a row that
        // stays; calling it after a delete would skip one.
        for (uren.first(); !uren.eof();) {
            if (getoond.contains(uren.fieldByName(TafelVeld).asInteger()))
                uren.deleteRecord();
            else
                uren.next();
        }
        uren.cancelRange();
        for (const Regel &r : regels) {
            if (r.Tafel.isEmpty())
                continue;
            uren.append();
            uren.fieldByName(TafelVeld).setAsInteger(r.Tafel.toInt());
            uren.fieldByName(DatumVeld).setValue(datum);
            uren.fieldByName(BeheerderVeld).setAsString(r.Beheerder);
            uren.fieldByName(UrenVeld).setAsFloat(r.Uren.isEmpty() ? 0 : *UrenGetal(r.Uren));
            uren.post();
        }
        d.commit();
    } catch (const db::DbError &e) {
        // A post that failed leaves the appended record pending; it is dropped before the
        // rollback.
        if (uren.active())
            uren.cancel();
        if (d.inTransaction())
            d.rollback();
        uren.cancelRange();
        // With rows 1 and 2 shown and a row 5 added elsewhere since, typing 5 ends here, and the
        // rollback brings rows 1 and 2 back.
        if (e.kind() == db::ErrorKind::KeyViolation)
            return {Uitkomst::Soort::BestaatReeds, BestaatReedsMelding};
        return {Uitkomst::Soort::Fout, DatabaseFoutTekst(e)};
    }
    return {};
}

} // namespace uren
