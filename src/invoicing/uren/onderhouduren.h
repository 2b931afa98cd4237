#pragma once
// "Onderhoud uren per tafel": for one date, up to fifteen rows of table
// number, manager and hours worked, with their total. Saving replaces the
// rows of the date (urenregels.h); changing the date reloads the rows and
// drops what was typed.

#include "core/vensters/venster.h"

#include <QDate>
#include <QList>

#include <array>

class QLineEdit;
class QPushButton;
class TAlignEdit;

namespace controls { class DateEdit; }
namespace db { class Table; }

class TOnderhoudUrenForm : public hfd::Venster<TOnderhoudUrenForm, controls::Form> {
    Q_OBJECT
public:
    explicit TOnderhoudUrenForm(QWidget *owner = nullptr);
    ~TOnderhoudUrenForm() override;

    controls::DateEdit *DatumEdit;
    std::array<QLineEdit *, 15> TafelEdit{};
    std::array<QLineEdit *, 15> OmschrEdit{};
    std::array<TAlignEdit *, 15> UrenEdit{};
    TAlignEdit *TotaalAlignEdit;
    QPushButton *OpslaanBitBtn;
    QPushButton *AfsluitenBitBtn;
    db::Table *UrenTabel;

    void VulScherm();
    void TotaalBerekenen();
    void OpslaanBitBtnClick();
    void AfsluitenBitBtnClick();

protected:
    bool formKeyDown(QKeyEvent *event) override;
    void formClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void datumVerlaten();
    void urenVerlaten();
    QDate m_datum;
    // The table numbers the rows were filled with: the save replaces those.
    QList<int> m_getoond;
    bool m_gevuld = false;
};
