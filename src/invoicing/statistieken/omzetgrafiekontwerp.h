#pragma once
// "Omzetgrafiek per artikelgroep": the turnover statistics of a period and a
// customer range as one chart of the totals per article group, on a
// landscape page. Made for one run.

#include "invoicing/statistieken/omzetregels.h"
#include "platform/report/cursor.h"
#include "platform/report/report.h"

#include <QList>
#include <QString>

namespace db {
class Database;
}

class TOmzetPerArtikelGroepGrafiekQuickReport {
public:
    explicit TOmzetPerArtikelGroepGrafiekQuickReport(db::Database &bedrijf);

    // Set by the dialog before the run.
    int SoortGrafiek = 0;          // 0 bar ... 6 fast line, as "Soort grafiek" lists them
    bool Markeringen = true;       // value marks at the points
    bool XAsOmschrijving = true;   // the group labels on the horizontal axis
    bool Legenda = true;
    statistieken::GrafiekSelectie Selectie;
    QString PeriodeVan, PeriodeTotEnMet;   // as typed, for the header

    // The points of the last run.
    const QList<statistieken::GrafiekPunt> &Punten() const { return m_punten; }

    report::Report QuickRep;

private:
    report::Chart grafiek() const;

    db::Database &m_bedrijf;
    QList<statistieken::GrafiekPunt> m_punten;
    report::ListCursor m_geenRijen;
    QString m_bedrijfsNaam;
};
