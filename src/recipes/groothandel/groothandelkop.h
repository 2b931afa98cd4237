#pragma once
// What the windows over a wholesaler's records share (its prices, its
// assortment): the number field ZoekEdit that chooses the wholesaler, their
// buttons, and opening and closing the data module's tables they show.

#include <QList>
#include <QPointer>
#include <QString>

#include <initializer_list>

class QLineEdit;
class QPushButton;
class QWidget;

namespace db {
class Table;
}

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
// Opens the tables that are closed and refreshes all; gives the ones it
// opened, which are the only ones the window closes again (another window
// may be showing the others).
QList<QPointer<db::Table>> OpenTabellen(std::initializer_list<db::Table *> tabellen);
void SluitTabellen(const QList<QPointer<db::Table>> &geopend);

} // namespace groothandelkop
