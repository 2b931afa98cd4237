#pragma once
// The order-line labels: one label per selected order line, built first in
// the company's work table TmpEtike (in article, pick-up location and line
// order) and then read back label by label.

#include <QString>

#include <functional>

namespace db {
class Database;
class Table;
struct TableDef;
} // namespace db

namespace besteletiketten {

inline const QString TabelNaam = QStringLiteral("TmpEtike");
inline const QString Werkindex = QStringLiteral("ArtikelKode;KassaLocatie;Volgnr");

db::TableDef TmpEtikeDefinitie();

struct Selectie {
    int vanOrder = 0, totEnMetOrder = 99999999;
    int vanArtikel = 0, totEnMetArtikel = 99999999;
};

// TmpEtike made anew and filled in one transaction with the order lines of
// the selection (no component "B" or text "T" line), in order-number order;
// `voortgang(aantal, totaal)` after each line. A line whose record cannot be
// stored gets no label: `bijFout` is told why (NietAfdrukbaarMelding) and
// the next line follows. Returns the number of records.
int BouwWerkTabel(db::Database &zarn, const Selectie &selectie,
                  const std::function<void(int aantal, int totaal)> &voortgang = {},
                  const std::function<void(const QString &melding)> &bijFout = {});

// The error's own text, then "Orderregel met ordernummer <order> en
// artikelkode <code>" and " kan niet worden afgedrukt!", each on a line.
QString NietAfdrukbaarMelding(const QString &fout, const QString &orderNummer, const QString &artikelKode);

// The five lines of the current record's label, separated by CR.
QString LabelTekst(const db::Table &werk);

} // namespace besteletiketten
