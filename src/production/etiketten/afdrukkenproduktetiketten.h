#pragma once
// "Afdrukken produkt-etiketten": writes the merge file of one article's
// label for a number of labels and opens the label document.

#include "core/vensters/afdrukdialoog.h"
#include "core/vensters/venster.h"

class QPushButton;

class TAfdrukkenProduktieEtikettenForm
    : public hfd::Venster<TAfdrukkenProduktieEtikettenForm, TAfdrukDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenProduktieEtikettenForm(QWidget *owner = nullptr);

    QLineEdit *ArtikelKodeEdit;
    QPushButton *ZoekenSpeedButton;
    QLineEdit *ArtikelAantalEdit;
    // Read when the window is made.
    QString ProgrammaMap;

    void ZoekenSpeedButtonClick();

protected:
    void Uitvoeren() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
