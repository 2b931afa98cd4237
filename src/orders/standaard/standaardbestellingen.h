#pragma once
// "Onderhoud standaardbestellingen": what a customer orders of each article
// week after week (stdbst: a quantity per weekday, up to five week ranges
// that replace them, the customer's own code), one customer at a time on the
// customer grid of TKlantGridForm. Differences from that grid: a navigator
// over the customers instead of the four buttons, the exceptions panel under
// the grid, "Opties" and the context menu to select all rows or invert the
// selection, the snapshot text on the clipboard, and a save that drops the
// rows without a valid article without asking.

#include "catalogue/klantgrid/klantgrid.h"
#include "core/vensters/venster.h"

#include <QItemSelectionModel>

class QSplitter;
class TUitzonderingenPanel;

namespace controls {
class DBNavigator;
} // namespace controls

class TOnderhoudStandaardbestellingenForm2
    : public hfd::Venster<TOnderhoudStandaardbestellingenForm2, TKlantGridForm> {
    Q_OBJECT
public:
    explicit TOnderhoudStandaardbestellingenForm2(QWidget *owner = nullptr);
    ~TOnderhoudStandaardbestellingenForm2() override;

    controls::DBNavigator *DEBDBNavigator = nullptr;
    db::DataSource *DebiDS = nullptr;
    QPushButton *OptionBitBtn = nullptr;
    QSplitter *Splitter1 = nullptr;
    TUitzonderingenPanel *UitZonderingenPanel = nullptr;
    QAction *AllesSelecteren1 = nullptr;
    QAction *SelectieOmkeren1 = nullptr;

    // Every row of the customer selected, or each row's selection turned
    // over; the current row stays current. Browsing only.
    void SelecteerAlles();
    void KeerSelectieOm();
    void OptionBitBtnClick();

protected:
    void BerekendeVelden(db::Table &tabel) override;
    void BerekenVelden(db::Dataset &ds) override;
    void OpschonenBijOpslaan(int klant) override;
    QString DubbeleArtikelVraag(const QString &kode) const override;
    void KnoppenGezet() override;
    void MomentopnameGenomen() override;
    std::optional<int> KlantNaVerwijderen() override;
    bool formKeyDown(QKeyEvent *event) override;

private:
    void navigatorGeklikt();
    void paneelBinnen();
    void elkeRij(QItemSelectionModel::SelectionFlags hoe);
    // The last number shown matched a customer.
    bool m_klantGevonden = false;
    QMetaObject::Connection m_focus;
};
