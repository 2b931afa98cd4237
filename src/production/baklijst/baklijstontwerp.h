#pragma once
// The layouts of the production lists: the list itself over baklst, by
// production group and article group; the dough per production group over
// Bklgrdst; and the list per route over TempTab. The two lists build their
// table when they start, so what prints is always of this run.

#include "catalogue/lijsten/lijstontwerp.h"
#include "production/baklijst/produktielijst.h"

#include <functional>
#include <memory>

namespace db {
class Database;
class Table;
} // namespace db

namespace report {
class DatasetCursor;
class Group;
} // namespace report

// What both lists share: A4 portrait, the page header with the company,
// the title, the clock and the captions "Aantal", "Omschrijving",
// "Art.nr.", "Opmerking"; a header per production group and per article
// group, the rows, and a subtotal under each group from running totals of
// the rows printed. The list per route puts a route group around them.
class BaklijstOpmaak : public lijsten::LijstOntwerp {
public:
    // "Prod.lijst vanaf: ..." in the page header.
    void ZetTitel(const QString &titel);
    QString Titel() const { return QuickRep.title(); }

    // The outermost group starts each on a new page.
    bool NieuwePagina = true;
    // No article-group headers and subtotals.
    bool Gecomprimeerd = false;

    report::Group *RouteGroep = nullptr; // the list per route only
    report::Group *ProduktiegroepGroep = nullptr;
    report::Group *ArtikelgroepGroep = nullptr;

protected:
    // `perRoute`: a route group outside the production groups.
    BaklijstOpmaak(const QString &soort, bool perRoute, db::Table *bedrijven);
    ~BaklijstOpmaak() override;

    // The rows: the work table in the order of its key.
    void ZetWerkTabel(db::Table &werkTabel);

    // Whether the production-group bands print (the route list's extra
    // compression leaves them out).
    virtual bool ProduktiegroepenTonen() const { return true; }
    void BeginTotalen() { m_agTotaal = m_pgTotaal = 0; }

    report::Group *m_buitenste = nullptr;

private:
    std::unique_ptr<report::DatasetCursor> m_rijen;
    double m_agTotaal = 0;
    double m_pgTotaal = 0;
};

// The production list. It holds baklst exclusively as long as it exists
// (one workstation at a time makes the list) and leaves it empty when it
// goes.
class TOntwerpBaklijstForm : public BaklijstOpmaak {
public:
    // Throws the engine's DbError when another workstation holds baklst.
    explicit TOntwerpBaklijstForm(db::Database &zarn, db::Table *bedrijven = nullptr);
    ~TOntwerpBaklijstForm() override;

    std::unique_ptr<db::Table> BakTable;
    report::Report &BaklijstQuickRep = QuickRep;

    // What the next run builds: the selection and, when given, the table
    // the dough goes into, with who tells a line whose dough failed.
    baklijst::Selectie Selectie;
    db::Table *DrogeStofTable = nullptr;
    drogestof::Melder Melder;

    // After a run: whether the dough of every line was computed (false when
    // none was asked for).
    bool GrondstofBerekenen = false;

protected:
    bool VoorAfdruk() override;

private:
    db::Database &m_zarn;
};

// The dough per production group and raw material (Bklgrdst, open, in
// the order of its key).
class TDrogestofperproduktiegroepQuickReport : public lijsten::LijstOntwerp {
public:
    explicit TDrogestofperproduktiegroepQuickReport(db::Table &bklgrdst, db::Table *bedrijven = nullptr);
    ~TDrogestofperproduktiegroepQuickReport() override;

    void ZetTitel(const QString &titel);
    bool NieuwePagina = true;
    report::Group *ProduktiegroepGroep = nullptr;

protected:
    bool VoorAfdruk() override;

private:
    std::unique_ptr<report::DatasetCursor> m_rijen;
};

// The production list per route: TempTab made anew, filled and opened when
// the run starts (the dialog closes it after the print); three levels:
// full, compressed (no article groups), extra compressed (per route only
// the rows).
class TBaklijstOpRoutekodeQuickRep : public BaklijstOpmaak {
public:
    explicit TBaklijstOpRoutekodeQuickRep(db::Database &zarn, db::Table *bedrijven = nullptr);
    ~TBaklijstOpRoutekodeQuickRep() override;

    std::unique_ptr<db::Table> TempTab;

    baklijst::Selectie Selectie;
    baklijst::Routes Routes;
    bool ExtraGecomprimeerd = false;
    // Tells a row that could not be stored.
    std::function<void(const QString &)> Meld;

protected:
    bool VoorAfdruk() override;
    bool ProduktiegroepenTonen() const override { return !ExtraGecomprimeerd; }

private:
    db::Database &m_zarn;
};
