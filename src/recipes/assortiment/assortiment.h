#pragma once
// "Onderhoud assortiment bestellingen": per wholesaler the raw materials it
// normally delivers (ass), each with its standard quantity and five week
// ranges with another quantity. ZoekEdit holds the wholesaler's number; a
// new line is chosen from the wholesaler's raw materials. The mode and the
// record lock are the editing unit's (bewerking).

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

class TOnderhoudAssortimentBestellingenForm
    : public hfd::Venster<TOnderhoudAssortimentBestellingenForm, controls::Form> {
    Q_OBJECT
public:
    explicit TOnderhoudAssortimentBestellingenForm(QWidget *owner = nullptr);
    ~TOnderhoudAssortimentBestellingenForm() override;

    bewerking::Bewerking &Bewerking() { return m_bewerking; }
    const bewerking::Vlag InvoegModus{m_bewerking, &bewerking::Bewerking::InvoegModus};
    const bewerking::Vlag WijzigModus{m_bewerking, &bewerking::Bewerking::WijzigModus};

    QLineEdit *ZoekEdit = nullptr;
    controls::DBLabel *GroothandelNaamDBText = nullptr;
    QToolButton *GroothandelZoekenSpeedButton = nullptr;
    controls::DBNavigator *GroothandelDBNavigator = nullptr;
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
    void GroothandelZoekenSpeedButtonClick();

protected:
    bool formKeyDown(QKeyEvent *event) override;
    bool formCloseQuery() override;
    void formClose() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool zoekGroothandel();
    bool heeftRegels() const;
    void zetModus(bool inModus);
    void toonNummer();
    void zoekTekstGewijzigd(const QString &tekst);
    void naarBladeren();

    bewerking::Bewerking m_bewerking;
    bool m_afgesloten = false;
    // The data module's tables this window opened (and closes).
    QList<QPointer<db::Table>> m_geopend;
};
