#pragma once
// The purchase orders on paper: a page per order number, from the company
// (its constants as they stood when the report was made) to the wholesaler,
// with the order's data and one line per order line. Printer and tray are
// those of the document kind "DiversenPrinter".

#include "platform/report/report.h"

#include <QString>

#include <memory>

namespace db {
class Query;
}
namespace report {
class DatasetCursor;
}

class TOntwerpBestellingenForm {
public:
    TOntwerpBestellingenForm();
    ~TOntwerpBestellingenForm();

    report::Report QuickRep;

    // The orders of one wholesaler, or (0) of all of them; the query is read
    // again, so lines written since are in.
    void ZetGroothandel(int groothandel);
    bool Afdrukken(QString *fout = nullptr);
    void Bekijken();

private:
    std::unique_ptr<db::Query> m_regels;
    std::unique_ptr<report::DatasetCursor> m_rijen;
    struct Bedrijf {
        QString naam, adres, postcode, woonplaats, telefoon, fax;
    } m_bedrijf;
};

// The main window's command: the orders of all wholesalers previewed.
void BestellenAfdrukkenBestellingen();
