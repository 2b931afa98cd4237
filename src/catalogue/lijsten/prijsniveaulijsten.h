#pragma once
// "Afdrukken prijsniveau" and "Afdrukken actieprijzen": the prices per price
// level (artprsnv) and the action prices (artprsac) of the articles from one
// code up to and including another, beside the article's standard price.

#include "catalogue/lijsten/lijstontwerp.h"
#include "core/vensters/venster.h"
#include "core/vensters/afdrukdialoog.h"

#include <memory>

namespace db {
class Query;
}

// A layout with a query of its own, with the integer parameters Van and Tot.
class ArtikelPrijzenOntwerp : public lijsten::LijstOntwerp {
public:
    ArtikelPrijzenOntwerp(const QString &titel, const char *queryNaam, const QString &sql);
    ~ArtikelPrijzenOntwerp() override;
    db::Query *Query() const { return m_query.get(); }

private:
    std::unique_ptr<db::Query> m_query;
    std::unique_ptr<report::Cursor> m_rijen;
};

class TOntwerpOverzichtPrijsniveauForm : public ArtikelPrijzenOntwerp {
public:
    TOntwerpOverzichtPrijsniveauForm();
    db::Query *PrijsniveauQuery() const { return Query(); }
};

class TOntwerpOverzichtActieprijzenForm : public ArtikelPrijzenOntwerp {
public:
    TOntwerpOverzichtActieprijzenForm();
    db::Query *ActieprijzenQuery() const { return Query(); }
};

// The dialog both lists share: a range of article codes.
class ArtikelPrijzenDialoog : public TAfdrukDialoog {
    Q_OBJECT
public:
    ArtikelPrijzenDialoog(const QString &caption, QWidget *owner);
    ~ArtikelPrijzenDialoog() override;

    QLineEdit *VanEdit;
    QLineEdit *TotEnMetEdit;

protected:
    void Uitvoeren() override;
    std::unique_ptr<ArtikelPrijzenOntwerp> m_ontwerp;
};

class TAfdrukkenPrijsniveauForm : public hfd::Venster<TAfdrukkenPrijsniveauForm, ArtikelPrijzenDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenPrijsniveauForm(QWidget *owner = nullptr);
};

class TAfdrukkenActieprijzenForm : public hfd::Venster<TAfdrukkenActieprijzenForm, ArtikelPrijzenDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenActieprijzenForm(QWidget *owner = nullptr);
};
