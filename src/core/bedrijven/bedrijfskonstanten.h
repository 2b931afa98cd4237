#pragma once
// TOnderhoudBedrijfsKonstantenForm ("Onderhouden stamgegevens"): the company
// list's general and financial fields. Saving a new company makes its data
// folder and fills it from the template; deleting a company removes its
// folder. A maintenance window (onderhoud.h) that asks before adding a
// number that does not exist and has no "&Zoeken".
//
// The folder itself is the company-folder rule's (bedrijfsmap.h).

#include "core/vensters/onderhoud.h"

#include <QString>

class QLabel;
class QTabWidget;
class QComboBox;

namespace controls {
class DBChoiceBox;
class DBEdit;
class DBLabel;
class DBNavigator;
} // namespace controls

class TOnderhoudBedrijfsKonstantenForm : public TOnderhoudForm {
    Q_OBJECT
public:
    explicit TOnderhoudBedrijfsKonstantenForm(QWidget *owner = nullptr);
    ~TOnderhoudBedrijfsKonstantenForm() override;

    // Taken from the alias path of "ZarnDatabase" when the window is made.
    QString ProgrammaMap;
    QString SjabloonMap;

    QTabWidget *PageControl1 = nullptr;
    QWidget *AlgemeenTabSheet = nullptr;
    QWidget *FinancieelTabSheet = nullptr;
    QWidget *AlgemeenDataPanel = nullptr;
    controls::DBNavigator *BedrijfsKonstantenDBNavigator = nullptr;
    controls::DBLabel *DBText1 = nullptr;
    controls::DBLabel *DBText2 = nullptr;
    controls::DBEdit *NaamDBEdit = nullptr;
    controls::DBEdit *AdresDBEdit = nullptr;
    controls::DBEdit *PostcodeDBEdit = nullptr;
    controls::DBEdit *WoonplaatsDBEdit = nullptr;
    controls::DBEdit *TelefoonDBEdit = nullptr;
    controls::DBEdit *FaxDBEdit = nullptr;
    controls::DBEdit *LaatsteFaktuurNummerDBEdit = nullptr;
    controls::DBEdit *LaatsteOrderNummerDBEdit = nullptr;
    controls::DBChoiceBox *PrijsExclusiefBTWKeuzeDBComboBox = nullptr;
    controls::DBEdit *BTWHoogDBEdit = nullptr;
    controls::DBEdit *BTWLaagDBEdit = nullptr;
    controls::DBEdit *ProduktieLoonPerMinuutDBEdit = nullptr;
    controls::DBEdit *GBNummerKasDBEdit = nullptr;
    controls::DBEdit *GBNummerBTWHoogDBEdit = nullptr;
    controls::DBEdit *GBNummerBTWLaagDBEdit = nullptr;

protected:
    bool Controleer() override;
    void VoorOpslaan() override;
    bool Bewaar() override;
    bool MagVerwijderen() override;
    void VoorVerwijderen() override;
    QWidget *EersteVeld() override;
    void BijNieuw(bool sleutelBehouden) override;
    void showEvent(QShowEvent *event) override;

private:
    void bouwScherm();
    bool nummerInLijst(const QString &nummer) const;
    bool m_getoond = false;
};

extern controls::FormVariable<TOnderhoudBedrijfsKonstantenForm> OnderhoudBedrijfsKonstantenForm;

