#pragma once
// Rows of the turnover statistics (omzstat), the invoice register (ftrrgr)
// and the article groups (artgpn) written straight into a company's
// database, as the posting of processed invoices and the group maintenance
// leave them.
//
//   statistiekfixture::Omzet(zarn, 5, "BR", QDate(2005, 3, 15), 2, 10.5);
//   statistiekfixture::Register(zarn, 1001, QDate(2005, 1, 1), 5, "Jansen", {100, 0, 21, 0, 121});

#include "platform/db/db.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <array>

namespace statistiekfixture {

inline QVariant tekst(const QString &t) { return t.isEmpty() ? QVariant() : QVariant(t); }

inline void Omzet(db::Database &bedrijf, double klant, const QString &groep, const QDate &datum, double aantal,
                  double bedrag, const QString &naam = {})
{
    bedrijf.execSql(QStringLiteral("INSERT INTO omzstat (DebiteurNummer, ArtikelgroepKode, Datum, DebiteurNaam, Aantal, "
                                   "Bedrag) VALUES (?, ?, ?, ?, ?, ?)"),
                    {klant, tekst(groep), datum.toString(Qt::ISODate),
                     naam.isEmpty() ? QVariant(QStringLiteral("Klant %1").arg(klant)) : QVariant(naam), aantal, bedrag});
}

// Netto, korting, BTW hoog, BTW laag, bruto.
using Bedragen = std::array<double, 5>;

inline void Register(db::Database &bedrijf, int nummer, const QDate &datum, int klant, const QString &naam,
                     const Bedragen &b)
{
    bedrijf.execSql(QStringLiteral("INSERT INTO ftrrgr (FaktuurNummer, DebiteurNummer, DebiteurNaam, BedragNetto, "
                                   "BedragKorting, BedragBTWHoog, BedragBTWLaag, BedragBruto, FaktuurDatum) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {nummer, klant, tekst(naam), b[0], b[1], b[2], b[3], b[4], datum.toString(Qt::ISODate)});
}

inline void Groep(db::Database &zarn, const QString &kode, const QString &omschrijving)
{
    zarn.execSql(QStringLiteral("INSERT INTO artgpn (Kode, Omschrijving) VALUES (?, ?)"), {kode, tekst(omschrijving)});
}

inline int Aantal(db::Database &bedrijf, const QString &tabel)
{
    db::Query q(&bedrijf, QStringLiteral("SELECT COUNT(*) AS n FROM ") + tabel);
    q.open();
    return q.fieldByName(QStringLiteral("n")).asInteger();
}

} // namespace statistiekfixture
