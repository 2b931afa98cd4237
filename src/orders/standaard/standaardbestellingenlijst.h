#pragma once
// "Afdrukken standaardbestellingen": the standard orders of a range of
// customers and articles, a page per customer with the weekday quantities of
// each article and, under it, the exceptions that have a week filled in.

#include "catalogue/lijsten/lijstopmaak.h"
#include "core/hoofdvenster/vensteropdrachten.h"
#include "core/vensters/afdrukdialoog.h"

#include <memory>

class QLineEdit;

namespace db {
class Database;
class Table;
} // namespace db

// The layout. It opens its own views of the standard orders (in key order:
// customer, then article), the customers and the articles, and closes them
// when it goes; the customer and the article follow the standard order.
class TOntwerpStandaardbestellingenForm : public lijsten::LijstOntwerp {
public:
    struct Selectie {
        int vanArtikel = 0;
        int totEnMetArtikel = 99999999;
        int vanDebiteur = 0;
        int totEnMetDebiteur = 99999999;
    };
    TOntwerpStandaardbestellingenForm(db::Database &bedrijf, const Selectie &selectie);
    ~TOntwerpStandaardbestellingenForm() override;

    std::unique_ptr<db::Table> StandaardBestellingTable;
    std::unique_ptr<db::Table> DebiteurenTable;
    std::unique_ptr<db::Table> ArtikelTabel;

    report::Band *KlantGroupHeaderBand = nullptr;
    // Exception lines 1 to 5, each a child of the band before it.
    report::Band *UitzonderingBand[5] = {};

    class Volger;

private:
    std::unique_ptr<report::Cursor> m_rijen;
    std::unique_ptr<Volger> m_debiteur;
    std::unique_ptr<Volger> m_artikel;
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
