/*
 * Divides the packages of one VBAFact line item over several customers. Controleer judges the rows
 * as entered, and Splits then rewrites the current record and appends the others, with numbers
 * from VrijeRegelNummers. Splits repeats none of Controleer's checks, so those have to pass first.
 * Its lambda zet scales from values read before the first edit, which lets every row use the same
 * original totals.
 */
#include "orders/veiling/vbasplitsing.h"

#include "platform/db/db.h"

#include <QSet>

namespace vbasplitsing {

Controle Controleer(double aantEenh, const QList<SplitsRij> &rijen)
{
    // Whole packages add up exactly in a double, so plain comparison is enough: 6 + 4 matches 10,
    // while 6 + 3 returns the message with row -1.
    double som = 0;
    for (const SplitsRij &r : rijen)
        som += r.eenheden;
    if (som != aantEenh)
        return {NietVolledigMelding, -1};
    for (int i = 0; i < rijen.size(); ++i)
        if (rijen[i].eenheden != 0 && rijen[i].kode.isEmpty())
            return {NaamNietIngevuldMelding, i};
    return {};
}

bool HeeftEenheden(const QList<SplitsRij> &rijen)
{
    for (const SplitsRij &r : rijen)
        if (r.eenheden != 0)
            return true;
    return false;
}

QList<int> VrijeRegelNummers(db::Table &vba, int regelNr)
{
    // Integer division finds the block of ten: both 20 and 23 give 30, leaving 21 to 29 or 24 to
    // 29 as candidates. Numbers used by earlier splits are then dropped.
    const int tot = (regelNr / 10 + 1) * 10;
    QSet<int> bezet;
    db::Query q(vba.database(), QStringLiteral("SELECT RegelNr FROM VBAFact WHERE RegelNr > :van AND RegelNr < :tot"));
    q.paramByName(QStringLiteral("van")).setAsInteger(regelNr);
    q.paramByName(QStringLiteral("tot")).setAsInteger(tot);
    q.open();
    for (; !q.eof(); q.next())
        bezet.insert(q.fieldByName(QStringLiteral("RegelNr")).asInteger());
    QList<int> vrij;
    for (int n = regelNr + 1; n < tot; ++n)
        if (!bezet.contains(n))
            vrij << n;
    return vrij;
}

namespace {

QString Naam(const char *voor, int n) { return QString::fromLatin1(voor) + QString::number(n); }

// The fields a new row copies of the line item it is split from.
QStringList GekopieerdeVelden()
{
    QStringList v = {"FactDatum", "FactTijd", "Factuur-ID", "KlokNr", "Tijd", "ArtKode", "ArtOmschr",
                     "AantPerEenh", "Prijs", "Btw", "FustCode"};
    for (const char *voor : {"FustCode", "FustOmschr", "FustPrijs"})
        for (int n = 1; n <= 5; ++n)
            v << Naam(voor, n);
    return v;
}

} // namespace

bool Splits(db::Table &vba, const QList<SplitsRij> &rijen)
{
    // Read before any edit, because zet overwrites AantEenh and the container counts that the
    // other rows are still scaled from.
    const double E = vba.fieldByName(QStringLiteral("AantEenh")).asFloat();
    const double P = vba.fieldByName(QStringLiteral("AantPerEenh")).asFloat();
    const double p = vba.fieldByName(QStringLiteral("Prijs")).asFloat();
    const int r = vba.fieldByName(QStringLiteral("RegelNr")).asInteger();
    double F[6] = {}, Q[6] = {};
    for (int n = 1; n <= 5; ++n) {
        F[n] = vba.fieldByName(Naam("FustAantal", n)).asFloat();
        Q[n] = vba.fieldByName(Naam("FustPrijs", n)).asFloat();
    }
    // Values are copied now, since after append the table no longer stands on the original.
    // RegelNr and the scaled quantities are absent because they differ per row.
    QList<std::pair<QString, QVariant>> kopie;
    for (const QString &veld : GekopieerdeVelden())
        kopie.append({veld, vba.fieldByName(veld).value()});

    int nieuw = 0;
    for (int k = 1; k < rijen.size(); ++k)
        if (rijen[k].eenheden != 0)
            ++nieuw;
    const QList<int> vrij = VrijeRegelNummers(vba, r);
    if (vrij.size() < nieuw)
        return false;

    // Packages, quantity, amount, code and scaled containers of one row;
    // containers the item does not carry stay as they are on row 1 and are
    // 0 on the new rows.
    auto zet = [&](double u, const QString &kode, bool nieuweRij) {
        // With P = 80, p = 0.25 and u = 4, the quantity becomes 320 and the amount 80.
        vba.fieldByName(QStringLiteral("AantEenh")).setAsFloat(u);
        vba.fieldByName(QStringLiteral("AantTot")).setAsFloat(u * P);
        vba.fieldByName(QStringLiteral("Bedrag")).setAsFloat(u * P * p);
        vba.fieldByName(QStringLiteral("Klant")).setAsString(kode);
        for (int n = 1; n <= 5; ++n) {
            if (F[n] != 0) {
                // For 5 containers at 2.00 on 10 packages, a row of 4 packages gets 2 containers
                // and a total of 4.00.
                vba.fieldByName(Naam("FustAantal", n)).setAsFloat(F[n] * u / E);
                vba.fieldByName(Naam("FustTotaal", n)).setAsFloat(u * F[n] / E * Q[n]);
            } else if (nieuweRij) {
                vba.fieldByName(Naam("FustAantal", n)).setAsFloat(0);
                vba.fieldByName(Naam("FustTotaal", n)).setAsFloat(0);
            }
        }
    };

    db::Database &zarn = *vba.database();
    zarn.startTransaction();
    try {
        vba.edit();
        zet(rijen.value(0).eenheden, rijen.value(0).kode, false);
        vba.post();
        int volgende = 0;
        for (int k = 1; k < rijen.size(); ++k) {
            // Must skip the same rows as the count of nieuw above, or vrij could run out.
            if (rijen[k].eenheden == 0)
                continue;
            vba.append();
            for (const auto &[veld, waarde] : std::as_const(kopie))
                vba.fieldByName(veld).setValue(waarde);
            vba.fieldByName(QStringLiteral("RegelNr")).setAsInteger(vrij[volgende++]);
            zet(rijen[k].eenheden, rijen[k].kode, true);
            vba.post();
        }
        zarn.commit();
    } catch (...) {
        // A half-filled record is dropped before the rollback, and the refresh then rereads what
        // the table really holds.
        if (vba.state() != db::DatasetState::Browse)
            vba.cancel();
        if (zarn.inTransaction())
            zarn.rollback();
        vba.refresh();
        throw;
    }
    vba.refresh();
    vba.locate(QStringLiteral("RegelNr"), r);
    return true;
}

} // namespace vbasplitsing
