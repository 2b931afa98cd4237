#pragma once
// "Overzicht faktuurregister": the register rows of a period in invoice
// number order, with the five amounts summed in the page footer from the
// first page on. Made for one preview and freed afterwards.

#include "platform/report/report.h"

#include <QDate>
#include <QString>

#include <memory>

namespace db {
class Database;
class Query;
} // namespace db

class TFaktuurregisterQuickRep {
public:
    // The period as typed (the header shows the texts), and as dates.
    TFaktuurregisterQuickRep(db::Database &bedrijf, const QString &vanTekst, const QString &totEnMetTekst,
                             const QDate &van, const QDate &totEnMet);
    ~TFaktuurregisterQuickRep();

    report::Report QuickRep;

private:
    std::unique_ptr<db::Query> FactuurRegisterTable;
    std::unique_ptr<report::Cursor> m_rijen;
    QString m_bedrijfsNaam;
};
