#pragma once
// "Onderhoud grossierprijzen": per wholesaler the raw materials that can be
// bought there, with their purchase data and price (inkgsn). ZoekEdit holds
// the wholesaler's number; "&Nieuw" and "&Wijzigen" work on that
// wholesaler's raw materials, "&Assortiment" takes the current one into the
// wholesaler's standard assortment. The mode and the record lock are the
// editing unit's (bewerking).

#include "core/algemeen/bewerking.h"
#include "core/vensters/venster.h"
#include "platform/controls/form.h"

#include <QList>
#include <QPointer>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Table;
}
namespace controls {
class DBEdit;
class DBLabel;
class DBNavigator;
} // namespace controls

class TOnderhoudGrossierprijzenForm : public hfd::Venster<TOnderhoudGrossierprijzenForm, controls::Form> {
    Q_OBJECT
public:
    explicit TOnderhoudGrossierprijzenForm(QWidget *owner = nullptr);
    ~TOnderhoudGrossierprijzenForm() override;

    bewerking::Bewerking &Bewerking() { return m_bewerking; }
    const bewerking::Vlag InvoegModus{m_bewerking, &bewerking::Bewerking::InvoegModus};
    const bewerking::Vlag WijzigModus{m_bewerking, &bewerking::Bewerking::WijzigModus};

    QLineEdit *ZoekEdit = nullptr;
    controls::DBLabel *GroothandelNaamDBText = nullptr;
    controls::DBNavigator *GroothandelDBNavigator = nullptr;
    QToolButton *GroothandelZoekenSpeedButton = nullptr;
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
    void GroothandelZoekenSpeedButtonClick();
    void GrondstofZoekenSpeedButtonClick();

protected:
    bool formKeyDown(QKeyEvent *event) override;
    bool formCloseQuery() override;
    void formClose() override;
    void showEvent(QShowEvent *event) override;

private:
    // The wholesaler of the number in ZoekEdit, which becomes current; false
    // when the field is empty or no wholesaler has that number.
    bool zoekGroothandel();
    bool heeftPrijzen() const;
    void startNieuw();
    void zetModus(bool inModus);
    void toonNummer();
    void zoekTekstGewijzigd(const QString &tekst);

    bewerking::Bewerking m_bewerking;
    bool m_afgesloten = false;
    // The data module's tables this window opened (and closes).
    QList<QPointer<db::Table>> m_geopend;
};
