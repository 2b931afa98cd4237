#pragma once
// TOnderhoudBedrijfsKonstantenForm ("Onderhouden stamgegevens"): the company
// list's general and financial fields. Saving a new company makes its data
// folder and fills it from the template; deleting a company removes its
// folder. A maintenance window (onderhoud.h) that asks before adding a
// number that does not exist and has no "&Zoeken".
//
// The folder rules are plain functions (namespace bedrijfsmap) so that they
// are used and tested without the window.

#include "core/vensters/onderhoud.h"

#include <QString>

#include <functional>

class QLabel;
class QTabWidget;
class QComboBox;

namespace controls {
class DBChoiceBox;
class DBEdit;
class DBLabel;
class DBNavigator;
} // namespace controls

namespace bedrijfsmap {

// The numbers a company can have, in the company window and in company
// selection alike; 0 means "no company open".
inline constexpr int kLaagsteNummer = 1;
inline constexpr int kHoogsteNummer = 32767;
inline constexpr int kNummerCijfers = 5;
inline bool GeldigNummer(qlonglong nummer) { return nummer >= kLaagsteNummer && nummer <= kHoogsteNummer; }
// The refusal of any other number.
QString OngeldigNummerMelding();

// The folder name of a company number as typed: the number as an integer
// ("0012" gives "12"); empty when the text is no number.
QString MapNaam(const QString &nummerTekst);
// A company's data folder: <program root>/Data/<number>.
QString BedrijfsMap(const QString &programmaMap, const QString &nummerTekst);

enum class Aanmaak { Gelukt, MapBestaat, KopieMislukt };
// Makes the company's folder (which must not exist yet) and copies every
// plain file of the template folder into it, calling `stap` once per file.
// The tables go as one consistent copy of the template's database. Stops at
// the first file that cannot be copied.
Aanmaak MaakBedrijfsMap(const QString &sjabloonMap, const QString &map, const std::function<void()> &stap = {});
// Deletes the plain files of the folder one by one (stopping at the first
// that cannot go) and the engine's lock folder, then the folder itself;
// false when the folder is still there afterwards.
bool VerwijderBedrijfsMap(const QString &map);

} // namespace bedrijfsmap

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
    void NaOpslaan(bool nieuw) override;
    bool MagVerwijderen() override;
    void VoorVerwijderen() override;
    QWidget *EersteVeld() override;
    void BijNieuw(bool sleutelBehouden) override;
    void showEvent(QShowEvent *event) override;

private:
    void bouwScherm();
    void maakNieuwBedrijf();
    bool m_getoond = false;
};

extern controls::FormVariable<TOnderhoudBedrijfsKonstantenForm> OnderhoudBedrijfsKonstantenForm;

