#pragma once
// bench_db's lines on the program's own table definitions (realtables.cpp).

#include "core/tabellen/tabelcatalogus.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Fills its tables in folders below base and prints a line per operation;
// runs(name) says whether an operation is wanted (BENCH_ONLY).
void runRealTables(const QString &base, const std::function<bool(const char *)> &runs);

// The number of the field of that name in def, or -1.
int fieldNo(const db::TableDef &def, const char *name);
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
