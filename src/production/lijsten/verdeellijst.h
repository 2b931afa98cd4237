#pragma once
// "Afdrukken verdeellijst": per article, which customers get how many on one
// delivery date, for one production number and a range of articles.

#include "catalogue/lijsten/lijstontwerp.h"
#include "core/vensters/afdrukdialoog.h"
#include "core/vensters/venster.h"

#include <memory>

class QLabel;

namespace db {
class Query;
} // namespace db

// The layout over an opened selection (orderlijsten::VerdeellijstSql): a
// group per article, each on a new page when asked.
class TOntwerpVerdeellijstForm : public lijsten::LijstOntwerp {
public:
    TOntwerpVerdeellijstForm(db::Query &selectie, const QString &titel, bool artikelPerPagina);
    ~TOntwerpVerdeellijstForm() override;

    report::Group *ArtikelGroup = nullptr;

private:
    std::unique_ptr<report::Cursor> m_rijen;
};

class TAfdrukkenVerdeellijstForm : public hfd::Venster<TAfdrukkenVerdeellijstForm, TAfdrukDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenVerdeellijstForm(QWidget *owner = nullptr);

    controls::DatePair *Afleverdatum;
    QLineEdit *AfleverdatumEdit;
    QLabel *Daglabel;
    QLineEdit *ArtikelNummerVanEdit;
    QLineEdit *ArtikelNummerTotEnMetEdit;
    QLineEdit *ProduktieNummerEdit;
    JaNeeKeuze EenArtikelPerPagina;

protected:
    void Uitvoeren() override;
};
