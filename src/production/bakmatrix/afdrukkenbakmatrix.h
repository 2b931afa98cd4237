#pragma once
// "Afdrukken bakmatrix": how many of each article each bakery customer
// ordered for a span of delivery dates and one production number, printed
// as a first page set and as many continuation sets as the customers need.

#include "core/vensters/venster.h"
#include "production/baklijst/baklijstdialoog.h"
#include "production/bakmatrix/bakmatrix.h"

namespace bakmatrix {

inline const QString GeenKlantVanMelding =
    QStringLiteral("U heeft niet opgegeven vanaf welke klantnummer\ru wilt afdrukken.");
inline const QString GeenKlantTotMelding =
    QStringLiteral("U heeft niet opgegeven tot en met welke klantnummer\ru wilt afdrukken.");
inline const QString KlantVanMelding = QStringLiteral("De waarde vanaf welk klantnummer\ru wilt afdrukken is onjuist.");
inline const QString KlantTotMelding =
    QStringLiteral("De waarde tot en met welk klantnummer\ru wilt afdrukken is onjuist.");

} // namespace bakmatrix

class TAfdrukkenBakmatrixForm : public hfd::Venster<TAfdrukkenBakmatrixForm, TBaklijstDialoog> {
    Q_OBJECT
public:
    explicit TAfdrukkenBakmatrixForm(QWidget *owner = nullptr);

    QLineEdit *DebVanEdit;
    QLineEdit *DebTotEnMetEdit;
    controls::ChoiceBox *RepeatComboBox;
    controls::ChoiceBox *ShowCustomerInfoComboBox;

    // The page sets: wide (customer number and search fields above each
    // column) or narrow (customer number only).
    void PrintBakmatrix();
    void PrintSmallBakmatrix();

protected:
    void Uitvoeren() override;

private:
    bool Controleer();
    void Druk(bool breed);
};
