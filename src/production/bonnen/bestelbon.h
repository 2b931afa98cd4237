#pragma once
// "Afdrukken bestelbonnen": one order form per order of a delivery date and
// batch whose customer wants one, then the orders that stood at 1 move on
// (bonstatus.h). Three layouts that differ only in paper, positions,
// captions and font height.

#include "core/vensters/afdrukdialoog.h"
#include "core/vensters/venster.h"
#include "production/bonnen/bonbedragen.h"
#include "production/bonnen/bonontwerp.h"
#include "production/bonnen/bonselectie.h"

#include <QPageSize>

#include <memory>

class QCheckBox;
class QLabel;

namespace db {
class Database;
class Query;
} // namespace db

// What sets the three layouts apart; vertical positions in the page header
// and the place's column in layout pixels.
struct BestelbonMaten {
    QPageSize::PageSizeId papier = QPageSize::A6;
    int naamMetNaam2 = 52, naamZonderNaam2 = 69;
    int bonNr = 119, bonNrOmhoog = 101;
    int plaatsMetPostcode = 237, plaatsZonderPostcode = 180;
    bool kolomKoppen = false;
    int letterHoogte = 11;
};

// The order form over the selected headers, the lines read per order.
class TBestelbonQuickRep : public bonnen::TBonOpmaak {
public:
    TBestelbonQuickRep(const BestelbonMaten &maten, db::Database &zarn, db::Query &hoofden,
                       const bonnen::BonBedrijf &bedrijf, bool bankOfGiro);

private:
    void paginaKop();
    void regelBanden();
    void orderVoet();

    BestelbonMaten m_maten;
    bonnen::BonBedrijf m_bedrijf;
    bool m_bankOfGiro;
    double m_breedte;
    bonnen::BestelbonTotaal m_totaal;
};

// A6 paper.
class TBestelbonA6QuickRep2 : public TBestelbonQuickRep {
public:
    TBestelbonA6QuickRep2(db::Database &zarn, db::Query &hoofden, const bonnen::BonBedrijf &bedrijf, bool bankOfGiro);
};
// The A6 layout on A4 paper.
class TBestelbonA6QuickRep3 : public TBestelbonQuickRep {
public:
    TBestelbonA6QuickRep3(db::Database &zarn, db::Query &hoofden, const bonnen::BonBedrijf &bedrijf, bool bankOfGiro);
};
// A4, with column captions and a larger font.
class TBestelbonQuickRep2 : public TBestelbonQuickRep {
public:
    TBestelbonQuickRep2(db::Database &zarn, db::Query &hoofden, const bonnen::BonBedrijf &bedrijf, bool bankOfGiro);
};

class TAfdrukkenBestelbonForm2 : public hfd::Venster<TAfdrukkenBestelbonForm2, TAfdrukDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenBestelbonForm2(QWidget *owner = nullptr);

    QLineEdit *OrdernummerVanEdit;
    QLineEdit *OrdernummerTotEnMetEdit;
    controls::DatePair *Afleverdatum;
    QLineEdit *AfleverdatumEdit;
    QLabel *Daglabel;
    QLineEdit *ProduktieNummerEdit;
    JaNeeKeuze InclusiefAfgewerkte;
    QCheckBox *CheckBoxA4;
    QCheckBox *BankofGiroCheckBox;
    // VizAved.ini, section "Bestelbon", key "NepA6", read once at creation:
    // the A6 layout on A4 paper.
    bool NepA6 = false;

protected:
    void Uitvoeren() override;

private:
    void voerUit();
};
