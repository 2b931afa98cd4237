/*
 * Looks up fields of the current company's record on a table object that lives for one call, so
 * nothing read here is kept.
 */
#include "catalogue/mailing/mailingmappen.h"

#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/hoofddatamodule.h"

namespace mailing {

namespace {

QVariant velden(const QString &namen)
{
    if (!HoofdDataModule || HuidigBedrijfsNummer == 0)
        return {};
    db::Table bedrijven(HoofdDataModule->ZarnBedrijfDatabase, QStringLiteral("bdrksn.DB"));
    bedrijven.open();
    return bedrijven.lookup(QStringLiteral("Nummer"), HuidigBedrijfsNummer, namen);
}

} // namespace

QString HuidigBedrijfsVeld(const QString &veld) { return velden(veld).toString(); }

QStringList SelectieOmschrijvingen()
{
    QStringList namen;
    for (int i = 1; i <= 10; ++i)
        namen << QStringLiteral("DebSelectieOmschrijving%1").arg(i);
    // One lookup fetches all ten fields, their names joined by semicolons. Without a current
    // company the value is empty, and so is the returned list.
    const QVariant v = velden(namen.join(QLatin1Char(';')));
    QStringList uit;
    for (const QVariant &w : v.toList())
        uit << w.toString();
    return uit;
}

} // namespace mailing
