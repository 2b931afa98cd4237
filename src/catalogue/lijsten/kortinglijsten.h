#pragma once
// "Afdrukken korting per klant / artikel" and "Afdrukken korting per klant /
// artikelgroep": the price agreements (debkrtar) and the group discounts
// (debkrtag) of the customers from one number up to and including another,
// one group per customer, in order of customer and then article or group.

#include "catalogue/lijsten/lijstontwerp.h"
#include "core/vensters/venster.h"
#include "core/vensters/afdrukdialoog.h"

#include <memory>

namespace db {
class Query;
}

// A layout of rows grouped per customer, over a data-module query.
class KortingPerKlantOntwerp : public lijsten::LijstOntwerp {
public:
    KortingPerKlantOntwerp(const QString &titel, db::Query &query);
    db::Query &Query() const { return m_query; }

protected:
    report::Band *KlantBand = nullptr;

private:
    db::Query &m_query;
    std::unique_ptr<report::Cursor> m_rijen;
};

class TOntwerpOverzichtKortingPerKlantPerArtikelForm : public KortingPerKlantOntwerp {
public:
    TOntwerpOverzichtKortingPerKlantPerArtikelForm();

private:
    std::unique_ptr<report::Cursor> m_standaardprijs;
};

class TOntwerpOverzichtKortingPerKlantPerArtikelgroepForm : public KortingPerKlantOntwerp {
public:
    TOntwerpOverzichtKortingPerKlantPerArtikelgroepForm();
};

// The dialog both lists share: a range of customer numbers.
class KortingPerKlantDialoog : public TAfdrukDialoog {
    Q_OBJECT
public:
    KortingPerKlantDialoog(const QString &caption, QWidget *owner);
    ~KortingPerKlantDialoog() override;

    QLineEdit *DebiteurnummerVanEdit;
    QLineEdit *DebiteurnummerTotEnMetEdit;

protected:
    // The list's layout and its query's text.
    void Zet(std::unique_ptr<KortingPerKlantOntwerp> ontwerp, const QString &sql);
    void Uitvoeren() override;
    // Before printing, with the query open (the per-article list opens its
    // standard-price table here).
    virtual void VoorAfdrukken(Herstel &) {}

    std::unique_ptr<KortingPerKlantOntwerp> m_ontwerp;
    QString m_sql;
};

class TAfdrukkenKortingPerKlantPerArtikelForm
    : public hfd::Venster<TAfdrukkenKortingPerKlantPerArtikelForm, KortingPerKlantDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenKortingPerKlantPerArtikelForm(QWidget *owner = nullptr);

protected:
    void VoorAfdrukken(Herstel &herstel) override;
};

class TAfdrukkenKortingPerKlantPerArtikelgroepForm
    : public hfd::Venster<TAfdrukkenKortingPerKlantPerArtikelgroepForm, KortingPerKlantDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenKortingPerKlantPerArtikelgroepForm(QWidget *owner = nullptr);
};
