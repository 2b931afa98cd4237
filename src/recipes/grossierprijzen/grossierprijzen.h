#pragma once
// "Onderhoud grossierprijzen": per wholesaler the raw materials that can be
// bought there, with their purchase data and price (inkgsn). ZoekEdit holds
// the wholesaler's number; "&Nieuw" and "&Wijzigen" work on that
// wholesaler's raw materials, "&Assortiment" takes the current one into the
// wholesaler's standard assortment. The head, the mode and closing are the
// base's (TGroothandelVenster).

#include "core/vensters/venster.h"
#include "recipes/groothandel/groothandelvenster.h"

class QGroupBox;
class QPushButton;
class QToolButton;

namespace db {
class Table;
}
namespace controls {
class DBEdit;
class DBNavigator;
} // namespace controls

class TOnderhoudGrossierprijzenForm : public hfd::Venster<TOnderhoudGrossierprijzenForm, TGroothandelVenster> {
    Q_OBJECT
public:
    explicit TOnderhoudGrossierprijzenForm(QWidget *owner = nullptr);
    ~TOnderhoudGrossierprijzenForm() override;

    QGroupBox *GrondstofGroupBox = nullptr;
    controls::DBEdit *GrstnrDBEdit = nullptr;
    controls::DBEdit *GrstomsDBEdit = nullptr;
    controls::DBEdit *GrstpdrogeDBEdit = nullptr;
    controls::DBEdit *GrstgrmpeDBEdit = nullptr;
    controls::DBEdit *GrstgewichtDBEdit = nullptr;
    controls::DBEdit *GrstprspeDBEdit = nullptr;
    QToolButton *GrondstofZoekenSpeedButton = nullptr;
    controls::DBNavigator *InkoopGrondstoffenDBNavigator = nullptr;
    QPushButton *ZoekenBitBtn = nullptr;
    QPushButton *NieuwBitBtn = nullptr;
    QPushButton *WijzigenBitBtn = nullptr;
    QPushButton *VerwijderenBitBtn = nullptr;
    QPushButton *OpslaanBitBtn = nullptr;
    QPushButton *AnnulerenBitBtn = nullptr;
    QPushButton *AssortimentBitBtn = nullptr;
    QPushButton *AfsluitenBitBtn = nullptr;

    void ZoekenBitBtnClick();
    void NieuwBitBtnClick();
    void WijzigenBitBtnClick();
    void VerwijderenBitBtnClick();
    void OpslaanBitBtnClick();
    void AnnulerenBitBtnClick();
    void AssortimentBitBtnClick();
    void AfsluitenBitBtnClick();
    void GrondstofZoekenSpeedButtonClick();

protected:
    void showEvent(QShowEvent *event) override;
    void Annuleer() override { AnnulerenBitBtnClick(); }
    void ToonNummer() override;
    void MeldSluitWeigering(const QString &tekst) override;

private:
    bool heeftPrijzen() const;
    void startNieuw();
};
