#pragma once
// "Onderhoud prijsafspraken per klant per artikelgroep": the discount
// percentages of one customer per article group (debkrtag). The grid lists
// every group once the customer has a discount; the user ticks a group and
// types its percentage. The rows are edited in a work table of this
// connection and written back as a whole on "&Opslaan". On the customer-grid
// base: modes 0 editing, 1 a customer that had no discounts yet, 2 browsing.

#include "catalogue/klantgrid/klantgridbasis.h"
#include "core/vensters/venster.h"

#include <QPointer>
#include <QString>

#include <functional>

#include <optional>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class TCKDBGRID;

namespace db {
class DataSource;
class Table;
} // namespace db

class TOnderhoudPrijsAfsprakenPerArtikelgroepPerDebiteurForm
    : public hfd::Venster<TOnderhoudPrijsAfsprakenPerArtikelgroepPerDebiteurForm, TKlantGridBasisForm> {
    Q_OBJECT
public:
    explicit TOnderhoudPrijsAfsprakenPerArtikelgroepPerDebiteurForm(QWidget *owner = nullptr);
    ~TOnderhoudPrijsAfsprakenPerArtikelgroepPerDebiteurForm() override;

    QLineEdit *DebiteurNaamEdit = nullptr;
    QLineEdit *DebiteurAdresEdit = nullptr;
    QLineEdit *DebiteurWoonplaatsEdit = nullptr;
    QPushButton *OptiesBitBtn = nullptr;
    TCKDBGRID *GegevensDBGridESC = nullptr;
    QMenu *PopupMenuOptions = nullptr;
    QAction *AllesSelecteren1 = nullptr;
    QAction *SelectieOmkeren1 = nullptr;
    QAction *PrijsafspraakVoorSelectie1 = nullptr;

    // The work table (the grid's rows) and the stored discounts and the groups.
    db::Table *KtagTable = nullptr;
    db::Table *LaadKtagTable = nullptr;
    db::DataSource *KtagDS = nullptr;
    db::Table *ZoekKtagTable = nullptr;
    db::Table *ArtgpnTable = nullptr;
    QString WerkTabel;

    double KortingsPercentage = 0;
    void ZetKnoppen();

    void SelecteerAlles();
    void KeerSelectieOm();
    void KortingVoorSelectie();
    // The percentage box, asked again until it holds a number; true when a
    // number was taken into KortingsPercentage.
    bool VraagKortingsPercentage();

    void InvoegenBitBtnClick();
    void WijzigenBitbtnClick();
    void VerwijderenBitBtnClick();
    void OptiesBitBtnClick();
    void OpslaanBitBtnClick();
    void AnnulerenBitBtnClick() override;

protected:
    bool formKeyDown(QKeyEvent *event) override;
    void NummerGewijzigd() override;

private:
    void LaadAfspraken(std::optional<int> klant);
    void FilterOpKlant(std::optional<int> klant);
    void naarKlant(const std::optional<int> &nummer);
    void gridBinnen();
    void toetsFilter(QChar &toets);
    void herlaad();
    // Walks every work row with `werk` and returns to the row that was current.
    void elkeRij(const std::function<void()> &werk);
};

// "Opties": select all, invert the selection, or one percentage for the
// selection, on the window that opened it. A derived options window keeps
// the layout and supplies its caption, items and both button actions.
class TPrijsAfsprakenPerArtikelgroepOptionForm : public controls::Form {
    Q_OBJECT
public:
    explicit TPrijsAfsprakenPerArtikelgroepOptionForm(QWidget *owner = nullptr);

    QGroupBox *OptionRadioGroup = nullptr;
    QList<QRadioButton *> Items;
    QPushButton *OKBitBtn = nullptr;
    QPushButton *CancelBitBtn = nullptr;

    // The chosen item, -1 for none.
    int ItemIndex() const;
    void setItemIndex(int index);
    // Replaces the items (a derived window's own).
    void ZetItems(const QStringList &items, int gekozen);

    // The window the choices work on (none: the one open now).
    QPointer<TOnderhoudPrijsAfsprakenPerArtikelgroepPerDebiteurForm> Doel;

    virtual void OKBitBtnClick();
    virtual void CancelBitBtnClick();

private:
    QButtonGroup *m_groep = nullptr;
};
