#pragma once
// "Bestellen van grondstof ": the lines of a purchase order, chosen from the
// raw materials the wholesaler sells (inkgsn). The key edit narrows the list
// to the descriptions that begin with what is typed; "&Bestellen" asks the
// quantity (and, for the free-text raw material, a text) and adds the line
// to the order at once. The dialog stays open for further lines. Made, the
// dialog has that caption; opened, its caption names the wholesaler
// ("Bestellen grondstof bij Molen").

#include "platform/controls/form.h"
#include "recipes/inkoop/bestelregels.h"

#include <memory>

class QLineEdit;
class QPushButton;

namespace db {
class DataSource;
class Table;
} // namespace db
namespace controls {
class DBGrid;
class DBNavigator;
} // namespace controls

class TBestellenGrondstofForm : public controls::Form {
    Q_OBJECT
public:
    // The order the lines belong to, and the wholesaler's name for the caption.
    TBestellenGrondstofForm(QWidget *owner, const inkoop::LopendeBestelling &bestelling, const QString &groothandelNaam);
    ~TBestellenGrondstofForm() override;

    QLineEdit *SleutelEdit = nullptr;
    controls::DBGrid *GrondstoffenDBGrid = nullptr;
    controls::DBNavigator *GrondstoffenDBNavigator = nullptr;
    QPushButton *BestellenBitBtn = nullptr;
    QPushButton *SluitenBitBtn = nullptr;

    void BestellenBitBtnClick();
    void SluitenBitBtnClick();
    void SleutelEditChange(const QString &tekst);

protected:
    void showEvent(QShowEvent *event) override;

private:
    inkoop::LopendeBestelling m_bestelling;
    QString m_groothandelNaam;
    std::unique_ptr<db::Table> m_grondstoffen;
    std::unique_ptr<db::DataSource> m_grondstoffenDS;
};
