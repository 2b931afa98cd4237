#pragma once
// "Onderhoud assortiment bestellingen": per wholesaler the raw materials it
// normally delivers (ass), each with its standard quantity and five week
// ranges with another quantity. ZoekEdit holds the wholesaler's number; a
// new line is chosen from the wholesaler's raw materials. The head, the mode
// and closing are the base's (TGroothandelVenster).

#include "core/vensters/venster.h"
#include "recipes/groothandel/groothandelvenster.h"

class QGroupBox;
class QPushButton;

namespace db {
class Table;
}
namespace controls {
class DBEdit;
class DBLabel;
class DBNavigator;
} // namespace controls

class TOnderhoudAssortimentBestellingenForm
    : public hfd::Venster<TOnderhoudAssortimentBestellingenForm, TGroothandelVenster> {
    Q_OBJECT
public:
    explicit TOnderhoudAssortimentBestellingenForm(QWidget *owner = nullptr);
    ~TOnderhoudAssortimentBestellingenForm() override;

    controls::DBLabel *GrondstofNummerDBText = nullptr;
    controls::DBLabel *AssortimentOmschrijvingDBText = nullptr;
    QGroupBox *AantalGroupBox = nullptr;
    controls::DBNavigator *AssortimentDBNavigator = nullptr;
    QPushButton *ZoekenBitBtn = nullptr;
    QPushButton *NieuwBitBtn = nullptr;
    QPushButton *WijzigenBitBtn = nullptr;
    QPushButton *VerwijderenBitBtn = nullptr;
    QPushButton *OpslaanBitBtn = nullptr;
    QPushButton *AnnulerenBitBtn = nullptr;
    QPushButton *AfsluitenBitBtn = nullptr;

    // The quantity edit of a field ("Aantal", "Muv3a", ...).
    controls::DBEdit *Veld(const QString &veld) const;

    void ZoekenBitBtnClick();
    void NieuwBitBtnClick();
    void WijzigenBitBtnClick();
    void VerwijderenBitBtnClick();
    void OpslaanBitBtnClick();
    void AnnulerenBitBtnClick();
    void AfsluitenBitBtnClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void Annuleer() override { AnnulerenBitBtnClick(); }
    void ToonNummer() override;
    void ZoekTekstGewijzigd(const QString &tekst) override;

private:
    bool heeftRegels() const;
    void naarBladeren();
};
