#pragma once
// "Invoeren van  Bestellingen": per wholesaler his current purchase order
// (the lines of bsl), made anew from his standard assortment or line by
// line, changed, printed or faxed and previewed. The rules of the lines
// are inkoop's (bestelregels); while a command that changes lines runs the
// editing unit of the base (TGroothandelVenster) is in its mode, so the
// window does not close under it.

#include "core/vensters/venster.h"
#include "recipes/groothandel/groothandelvenster.h"
#include "recipes/inkoop/bestelregels.h"

#include <functional>
#include <memory>

class QPushButton;
class TOntwerpBestellingenForm;

namespace db {
class DataSource;
class Table;
} // namespace db
namespace controls {
class DBGrid;
class DBLabel;
class DBNavigator;
} // namespace controls

class TInvoerenBestellingenForm : public hfd::Venster<TInvoerenBestellingenForm, TGroothandelVenster> {
    Q_OBJECT
public:
    explicit TInvoerenBestellingenForm(QWidget *owner = nullptr);
    ~TInvoerenBestellingenForm() override;

    // The lines of the current wholesaler, and the report of his order.
    db::Table *BestelRegelsTabel() const { return m_regels.get(); }
    TOntwerpBestellingenForm *OntwerpBestellingenForm() const { return m_rapport.get(); }
    // The order being filled, as the last command left it.
    inkoop::LopendeBestelling LopendeBestelling;

    controls::DBLabel *KlantNummerDBText = nullptr;
    controls::DBLabel *FaxnummerDBText = nullptr;
    controls::DBLabel *BestDatDBText = nullptr;
    controls::DBLabel *BestLevDatDBText = nullptr;
    controls::DBLabel *BestOrderRefDBText = nullptr;
    controls::DBLabel *BestTekstDBText = nullptr;
    controls::DBGrid *BestellingenDBGrid = nullptr;
    controls::DBNavigator *BestellingenDBNavigator = nullptr;
    QPushButton *NieuwBitBtn = nullptr;
    QPushButton *VerwijderBestellingBitBtn = nullptr;
    QPushButton *DatumWijzigenBitBtn = nullptr;
    QPushButton *OrderRefWijzigenBitBtn = nullptr;
    QPushButton *PrintFaxBitBtn = nullptr;
    QPushButton *BekijkBitBtn = nullptr;
    QPushButton *InvoerenBitBtn = nullptr;
    QPushButton *WijzigenBitBtn = nullptr;
    QPushButton *VerwijderRegelBitBtn = nullptr;
    QPushButton *VerwijderNulBitBtn = nullptr;
    QPushButton *SluitenBitBtn = nullptr;

    void NieuwBitBtnClick();
    void VerwijderBestellingBitBtnClick();
    void DatumWijzigenBitBtnClick();
    void OrderRefWijzigenBitBtnClick();
    void PrintFaxBitBtnClick();
    void BekijkBitBtnClick();
    void InvoerenBitBtnClick();
    void WijzigenBitBtnClick();
    void VerwijderRegelBitBtnClick();
    void VerwijderNulBitBtnClick();
    void SluitenBitBtnClick();

protected:
    void formClose() override;

private:
    bool heeftRegels() const;
    // A write of the lines; false, after showing the database's words, when it failed.
    bool schrijf(const std::function<void()> &stap);
    // False, after saying so, when the wholesaler has no order.
    bool bestellingAanwezig();
    // The line dialog for the order in LopendeBestelling.
    void voerRegelsIn();
    // The lines read again, the grid on the first.
    void naarEersteRegel();

    std::unique_ptr<db::Table> m_regels;
    std::unique_ptr<db::DataSource> m_regelsDS;
    std::unique_ptr<TOntwerpBestellingenForm> m_rapport;
};
