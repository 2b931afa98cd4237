#pragma once
// bench_db's lines on the program's own table definitions (realtables.cpp).

#include "core/tabellen/tabelcatalogus.h"
#include "platform/db/table.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Fills its tables in folders below base and prints a line per operation;
// runs(name) says whether an operation is wanted (BENCH_ONLY).
void runRealTables(const QString &base, const std::function<bool(const char *)> &runs);

// The number of the field of that name in def, or -1.
int fieldNo(const db::TableDef &def, const char *name);
// The fields of an order line that order entry fills, by number in ordrg.
struct OrderRegelVelden
{
    explicit OrderRegelVelden(const db::TableDef &ordrg);
    int nummer, regel, artikel, aantal, oms;
};
// Line r of order nr appended to t (ordrg) and posted.
void typOrderRegel(db::Table &t, const OrderRegelVelden &v, int nr, int r);
// The keys typed in the search keystroke lines.
QStringList zoekToetsen();
// The engine's side of those keystrokes on the articles t (on OpOmschrijving,
// filtered without regard to case): each sets the filter and reads the first
// grid page (25 rows); the sum of the codes and the descriptions' lengths.
qint64 zoekMotor(db::Table &t, const QStringList &toetsen, qint64 *rijen = nullptr);
// The catalogue's and the orders' tables.
core::TableCatalog catalogus();
// A text of about two thirds of the field's size (a code of one character
// stays one), made of words so that prefixes find some and not all.
QByteArray tekst(int size, int i);
// Article r's description (from 0): words and its number.
QByteArray artikelOmschrijving(int r);
// Order line r's order and line number (from 0): the orders of a day
// interleaved, as order entry stores them.
void orderRegel(int r, int &orderNummer, int &regelNummer);
