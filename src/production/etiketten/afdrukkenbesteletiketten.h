#pragma once
// "Afdrukken besteletiketten": one label per order line of a range of orders
// and articles on the label printer, for the crates of a production run.

#include "core/vensters/afdrukdialoog.h"
#include "core/vensters/venster.h"

class QLabel;
class QProgressBar;

class TAfdrukkenbesteletikettenForm
    : public hfd::Venster<TAfdrukkenbesteletikettenForm, TAfdrukDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenbesteletikettenForm(QWidget *owner = nullptr);

    QLineEdit *VanafOrdnrEdit;
    QLineEdit *TotEnMetOrdnrEdit;
    QLineEdit *VanafArtnrEdit;
    QLineEdit *TotEnMetArtnrEdit;
    QProgressBar *ProgressBar;
    // The status bar's two panels.
    QLabel *StatusPanel1;
    QLabel *StatusPanel2;
    // Lines put in the work table by the last print.
    int Aantal = 0;

protected:
    void Uitvoeren() override;

private:
    bool Controleer();
    void Afdrukken();
};
