#pragma once
// "Productieoverzicht": what the bakery makes for a span of delivery dates
// and one batch, per production group and article group, and, when asked
// for, the dough per raw material per production group from the recipes.
// One workstation at a time: the dialog holds the list's table while it is
// open.

#include "core/vensters/venster.h"
#include "production/baklijst/baklijstdialoog.h"
#include "production/baklijst/baklijstontwerp.h"

#include <memory>

class QComboBox;

class TAfdrukkenBaklijstForm : public hfd::Venster<TAfdrukkenBaklijstForm, TBaklijstDialoog> {
    Q_OBJECT
public:
    // Tells and passes on the engine's error when another workstation has
    // the dialog open.
    explicit TAfdrukkenBaklijstForm(QWidget *owner = nullptr);
    ~TAfdrukkenBaklijstForm() override;

    // Typed freely; only an exact "J" computes the dough.
    QComboBox *GrondstofBerekenenComboBox;

    // Bklgrdst, held (opened exclusively) while a list runs.
    std::unique_ptr<db::Table> DrogeStofTable;
    std::unique_ptr<TOntwerpBaklijstForm> OntwerpBaklijstForm;
    std::unique_ptr<TDrogestofperproduktiegroepQuickReport> DrogestofperproduktiegroepQuickReport;

    void DrukProductielijstAf();

protected:
    void Uitvoeren() override;
};
