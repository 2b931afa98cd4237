#pragma once
// "Afdrukken afleverbonnen": one delivery note per order of a delivery date,
// then the orders that stood at 1 move on (bonstatus.h).

#include "core/vensters/afdrukdialoog.h"
#include "core/vensters/venster.h"
#include "production/bonnen/bonbedragen.h"
#include "production/bonnen/bonontwerp.h"
#include "production/bonnen/bonselectie.h"

#include <memory>

class QCheckBox;
class QLabel;

namespace db {
class Query;
class Table;
} // namespace db

// The delivery note: a page group per order, the company and the order in
// the page header on every page ("BLADNR" counting the pages of the order),
// the lines and text lines, and the order's totals.
class TAfleverbonQuickRep2 : public bonnen::TBonOpmaak {
public:
    // Over the selected headers; the lines are read per order.
    TAfleverbonQuickRep2(db::Database &zarn, db::Query &hoofden, const bonnen::BonBedrijf &bedrijf);

    // The unit price and the amount of the current line.
    double BerekenPrijs() const;
    double BerekenBedrag() const;

private:
    bonnen::BonOrder order() const;
    invoicing::FaktuurRegel faktuurRegel() const;
    void paginaKop();
    void adresBlok();
    void regelBanden();
    void orderVoet();

    bonnen::BonBedrijf m_bedrijf;
    // Shown only when the order's notes carry prices.
    QList<report::Element *> m_prijsKoppen;
    QList<report::Element *> m_prijzen;
    bonnen::BonTotalen m_totalen;
};

class TAfdrukkenAfleverbonForm2 : public hfd::Venster<TAfdrukkenAfleverbonForm2, TAfdrukDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenAfleverbonForm2(QWidget *owner = nullptr);

    controls::DatePair *Afleverdatum;
    QLineEdit *AfleverdatumEdit;
    QLabel *Daglabel;
    QLineEdit *OrdernummerVanEdit;
    QLineEdit *OrdernummerTotEnMetEdit;
    QLineEdit *KlantNummerVanEdit;
    QLineEdit *KlantNummerTotEnMetEdit;
    JaNeeKeuze InclusiefAfgewerkte;
    QCheckBox *InclVerwerkteCheckBox;

protected:
    void Uitvoeren() override;
};
