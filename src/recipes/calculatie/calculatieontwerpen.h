#pragma once
// The dry-matter calculation ("Productielijst", the weighing sheet of one
// article's dough for a number of pieces) and the pastry price calculation
// ("Calculatie", the same sheet with the cost and the build-up to a price
// per piece): their layouts over drgstf, and the two operations that need no
// window. The recipe window runs them for 100 pieces, the calculation
// windows for the pieces typed.

#include "catalogue/lijsten/lijstontwerp.h"
#include "production/drogestof/calculatie.h"

#include <QString>

#include <memory>

class QWidget;

// The sheet both layouts share: the article and the column titles, a row
// per raw material and the totals of dough and dry matter.
class TDrogeStofBlad : public lijsten::LijstOntwerp {
public:
    TDrogeStofBlad(const QString &titel, bool metPrijs);
    ~TDrogeStofBlad() override;

    report::Band *TitleBand = nullptr;
    report::Band *SummaryBand = nullptr;

protected:
    // The labels of the totals under the given names (the two layouts name
    // them each in their own way).
    struct Totaallabels {
        QString subTotaal1Deeg, subTotaal1DrogeStof, gistverliesDeeg, gistverliesDrogeStof, totaalDeeg,
            subTotaal2DrogeStof, afweegspelingDrogeStof, totaalDrogeStof;
    };
    void BouwTotalen(const Totaallabels &namen);
    void ZetBlad(const drogestof::CalculatieUitslag &u);
    // Sets a label's text.
    void Zet(const QString &label, const QString &tekst);
    // The next free height of the summary band, and a row of texts there.
    double m_onder = 0;
    void Regel(const QString &naam, const QString &tekst, double links, double breedte, bool rechts = false);

private:
    Totaallabels m_namen;
    bool m_metPrijs;
    std::unique_ptr<report::Cursor> m_rijen;
};

class TOntwerpDrogeStofBerekeningForm2 : public TDrogeStofBlad {
public:
    TOntwerpDrogeStofBerekeningForm2();
    report::Report &DrogeStofBerekeningQuickReport = QuickRep;
    void Zet(const drogestof::CalculatieUitslag &u, const QString &bereidingsWijze);

private:
    QString m_bereidingsWijze;
};

class TOntwerpPrijscalculatieBanketForm : public TDrogeStofBlad {
public:
    TOntwerpPrijscalculatieBanketForm();
    report::Report &PrijscalculatieBanketQuickReport = QuickRep;
    void Zet(const drogestof::CalculatieUitslag &u, double loonPerMinuut);
};

// The calculations on the article's recipe as the data module's
// ReceptenIngredientenTabel holds it (its cached changes included), for
// `aantal` pieces. "Printen" prints the sheet, "Preview" shows it, any other
// action only fills drgstf. drgstf is held exclusively for the run; a
// CalculatieFout or DbError passes to the caller.
void UitvoerenDrogeStofBerekening(QWidget *owner, int artikelKode, double aantal, const QString &actie);
void UitvoerenPrijsCalculatie(QWidget *owner, int artikelKode, double aantal, const QString &actie);
