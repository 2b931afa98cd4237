#pragma once
// The pieces of the windows over a wholesaler's records (his prices, his
// assortment, his purchase order): the number field ZoekEdit that chooses
// the wholesaler and their buttons. The windows' base is TGroothandelVenster.

#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace groothandelkop {

// A button of these windows: a click does not leave ZoekEdit, so the number
// typed there counts.
QPushButton *Knop(QWidget *parent, const char *naam, const QString &tekst, const QString &hint = {});
// ZoekEdit: digits only.
QLineEdit *MaakZoekEdit(QWidget *parent);
// GroothandelTabel on the wholesaler of the number `tekst`; false for an
// empty text or a number no wholesaler has.
bool ZoekGroothandel(const QString &tekst);
// A typed number moves GroothandelTabel to that wholesaler; a text that is
// no number is cleared.
void VolgGetypteNummer(QLineEdit *zoekEdit, const QString &tekst);
} // namespace groothandelkop
