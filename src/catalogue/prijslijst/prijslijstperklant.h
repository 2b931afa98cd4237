#pragma once
// "Afdrukken prijslijst per klant": for every customer of a number range,
// one page (or more) with every article of a range of article groups and
// the price this customer pays today, from the customer price rule. The
// caption of the price column says whether the page's prices are with or
// without VAT.
//
// The list walks the customers of the range and, per customer, the articles
// of the group range: it never holds customers x articles.

#include "catalogue/lijsten/lijstontwerp.h"
#include "catalogue/prijsregel/klantprijsregel.h"
#include "core/vensters/venster.h"
#include "core/vensters/afdrukdialoog.h"

#include <QString>

#include <memory>

class QLineEdit;

namespace db {
class Database;
class Query;
class Table;
} // namespace db

namespace report {
class DatasetCursor;
}

// The layout, on the frame of the catalogue's lists: per customer a line
// that starts a new page, then his articles. It opens its own views of the
// customers, the articles and the price rule's tables, and closes them when
// it goes.
class TOntwerpPrijslijstPerDebiteurForm : public lijsten::LijstOntwerp {
public:
    struct Selectie {
        int vanKlant = 1;
        int totEnMetKlant = 99999999;
        QString vanGroep;             // compared without regard to case
        QString totEnMetGroep;
    };
    // `bedrijven`: the company table the name is read from (the data
    // module's unless given).
    TOntwerpPrijslijstPerDebiteurForm(db::Database &bedrijf, const Selectie &selectie,
                                      const prijsregel::BTWInstellingen &btw, db::Table *bedrijven = nullptr);
    ~TOntwerpPrijslijstPerDebiteurForm() override;

    // No customer in the range, or no article in the groups.
    bool SelectieIsLeeg();

    report::Element *PrijsKopQRLabel = nullptr;

    static inline const QString PrijsExclusief = QStringLiteral("PRIJS EXCL.");
    static inline const QString PrijsInclusief = QStringLiteral("PRIJS INCL.");

private:
    QVariant Prijs();

    std::unique_ptr<db::Table> m_klanten;
    std::unique_ptr<db::Query> m_artikelen;
    std::unique_ptr<report::DatasetCursor> m_klantCursor;
    std::unique_ptr<report::DatasetCursor> m_artikelCursor;
    std::unique_ptr<prijsregel::KlantPrijsRegel> m_regel;
    prijsregel::Klant m_klant;    // of the customer being printed
};

class TAfdrukkenPrijslijstPerDebiteurForm
    : public hfd::Venster<TAfdrukkenPrijslijstPerDebiteurForm, TAfdrukDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenPrijslijstPerDebiteurForm(QWidget *owner = nullptr);
    ~TAfdrukkenPrijslijstPerDebiteurForm() override;

    QLineEdit *DebiteurnummerVanEdit;
    QLineEdit *DebiteurnummerTotEnMetEdit;
    QLineEdit *ArtikelgroepVanEdit;
    QLineEdit *ArtikelgroepTotEnMetEdit;

protected:
    void Uitvoeren() override;
};
