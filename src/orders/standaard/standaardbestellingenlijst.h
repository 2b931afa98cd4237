#pragma once
// "Afdrukken standaardbestellingen": the standard orders of a range of
// customers and articles, a page per customer with the weekday quantities of
// each article and, under it, the exceptions that have a week filled in.

#include "catalogue/lijsten/lijstontwerp.h"
#include "core/vensters/venster.h"
#include "core/vensters/afdrukdialoog.h"

#include <memory>

class QLineEdit;

namespace db {
class Database;
class Query;
class Table;
} // namespace db

// The standard orders of a customer and article range, with the customer's
// address and the article's description.
extern const QString StandaardBestellingenSql;

// The layout. It reads the standard orders of the selection (in key order:
// customer, then article) with their customer and article through a query of
// its own, closed when it goes.
class TOntwerpStandaardbestellingenForm : public lijsten::LijstOntwerp {
public:
    struct Selectie {
        int vanArtikel = 0;
        int totEnMetArtikel = 99999999;
        int vanDebiteur = 0;
        int totEnMetDebiteur = 99999999;
    };
    // `bedrijven`: the company table the name is read from (the data
    // module's unless given).
    TOntwerpStandaardbestellingenForm(db::Database &bedrijf, const Selectie &selectie, db::Table *bedrijven = nullptr);
    ~TOntwerpStandaardbestellingenForm() override;

    std::unique_ptr<db::Query> StandaardBestellingQuery;

    report::Band *KlantGroupHeaderBand = nullptr;
    // Exception lines 1 to 5, each a child of the band before it.
    report::Band *UitzonderingBand[5] = {};

private:
    std::unique_ptr<report::Cursor> m_rijen;
};

class TAfdrukkenStandaardBestellingenForm
    : public hfd::Venster<TAfdrukkenStandaardBestellingenForm, TAfdrukDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenStandaardBestellingenForm(QWidget *owner = nullptr);
    ~TAfdrukkenStandaardBestellingenForm() override;

    QLineEdit *ArtikelNummerVanEdit;
    QLineEdit *ArtikelNummerTotEnMetEdit;
    QLineEdit *DebiteurnummerVanEdit;
    QLineEdit *DebiteurnummerTotEnMetEdit;

    static inline const QString GeenGeheelGetalMelding =
        QStringLiteral("De waarde van of tot en met is geen geheel getal!");

protected:
    void Uitvoeren() override;
};
