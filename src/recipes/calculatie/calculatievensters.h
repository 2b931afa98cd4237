#pragma once
// "Productielijst" and "Calculatie": the weighing sheet and the price sheet
// of one article's recipe for the pieces typed, on screen or on the
// printer. An article code with its description and search, the count, and
// "&Uitvoeren" checking code, count and recipe in that order.

#include "core/start/tabelgebruik.h"
#include "core/vensters/afdrukdialoog.h"
#include "core/vensters/venster.h"

#include <QString>

#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;

namespace db {
class Table;
}

struct BerekeningOpties {
    QString titel;
    QString codeLabel;
    // Only digits and backspace in the article code, and a double click on
    // it opens the search.
    bool alleenCijfers = false;
    QString geenRecept;
    // The data module's tables the window needs open.
    std::vector<db::Table *> tabellen;
    std::function<void(QWidget *, int, double, const QString &)> uitvoeren;
};

class TBerekeningVenster : public TAfdrukDialoog {
    Q_OBJECT
public:
    TBerekeningVenster(const BerekeningOpties &opties, QWidget *owner = nullptr);
    ~TBerekeningVenster() override;

    QLineEdit *ArtikelNummerEdit = nullptr;
    QPushButton *ZoekenArtikelSpeedButton = nullptr;
    QLineEdit *ArtikelOmschrijvingEdit = nullptr;
    QLineEdit *AantalEenhedenEdit = nullptr;
    QLineEdit *HoeveelheidEdit = nullptr;

    void ZoekenArtikelSpeedButtonClick();

protected:
    void Uitvoeren() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void artikelGewijzigd();

    BerekeningOpties m_opties;
    // Its uses of the shared tables it reads, given back with it.
    tabelgebruik::Gebruiken m_gebruiken;
};

class TDrogestofBerekeningForm : public hfd::Venster<TDrogestofBerekeningForm, TBerekeningVenster> {
    Q_OBJECT
public:
    explicit TDrogestofBerekeningForm(QWidget *owner = nullptr);
};

class TPrijscalculatieBanketForm : public hfd::Venster<TPrijscalculatieBanketForm, TBerekeningVenster> {
    Q_OBJECT
public:
    explicit TPrijscalculatieBanketForm(QWidget *owner = nullptr);
};
