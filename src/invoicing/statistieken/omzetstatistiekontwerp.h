#pragma once
// "Omzet statistiek": per customer and article group the quantity and
// amount of a period of the chosen year, of the whole year and of the same
// period a year earlier, with totals per customer and over all. The layout
// lives for one run: made, it opens the statistics and the summary table
// exclusively and empties the summary; freed, it empties and closes them.

#include "invoicing/statistieken/omzetregels.h"
#include "platform/report/report.h"

#include <QString>

#include <memory>

namespace db {
class Database;
class Query;
class Table;
} // namespace db

class TOntwerpOmzetStatistiekForm {
public:
    explicit TOntwerpOmzetStatistiekForm(db::Database &bedrijf);
    ~TOntwerpOmzetStatistiekForm();
    TOntwerpOmzetStatistiekForm(const TOntwerpOmzetStatistiekForm &) = delete;
    TOntwerpOmzetStatistiekForm &operator=(const TOntwerpOmzetStatistiekForm &) = delete;

    // The selection as the dialog gives it: the texts the headings show,
    // and the dates and year they stand for.
    QString KlantVan, KlantTotEnMet;
    QString PeriodeVan, PeriodeTotEnMet, VorigJaarVan, VorigJaarTotEnMet, GekozenJaar;
    statistieken::OmzetSelectie Selectie;

    // Fills the summary and narrows the report to the customer range.
    void BerekenOmzetSummary();

    report::Report OmzetQuickRep;

private:
    db::Database &m_bedrijf;
    std::unique_ptr<db::Table> OmzetStatistiekenTable;
    std::unique_ptr<db::Table> OmzetSummaryTable;
    std::unique_ptr<db::Query> m_summary;
    std::unique_ptr<report::Cursor> m_rijen;
    QString m_bedrijfsNaam;
};
