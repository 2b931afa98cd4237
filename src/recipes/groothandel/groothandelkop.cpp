/*
 * Makes the number field and buttons of the wholesaler windows and turns a number into a position
 * in the shared GroothandelTabel. Whatever else shows that table's current record follows the
 * move.
 */
#include "recipes/groothandel/groothandelkop.h"

#include "core/start/hoofddatamodule.h"
#include "platform/controls/form.h"
#include "platform/db/table.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace groothandelkop {

QPushButton *Knop(QWidget *parent, const char *naam, const QString &tekst, const QString &hint)
{
    auto *b = controls::named<QPushButton>(naam, tekst, parent);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

QLineEdit *MaakZoekEdit(QWidget *parent)
{
    auto *e = controls::named<QLineEdit>("ZoekEdit", parent);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    // Nine digits give at most 999999999, which still fits the 32-bit integer in which the number
    // is read elsewhere.
    e->setMaxLength(9);
    return e;
}

bool ZoekGroothandel(const QString &tekst)
{
    bool ok = false;
    const qlonglong nummer = tekst.trimmed().toLongLong(&ok);
    db::Table *t = HoofdDataModule->GroothandelTabel;
    // The order matters: locate runs only for a valid number on an open table.
    return ok && t->active() && t->locate(QStringLiteral("GroothandelNummer"), nummer);
}

void VolgGetypteNummer(QLineEdit *zoekEdit, const QString &tekst)
{
    // An emptied field is left alone, and the table stays on its record.
    if (tekst.isEmpty())
        return;
    bool ok = false;
    const qlonglong nummer = tekst.toLongLong(&ok);
    if (!ok) {
        zoekEdit->clear();
        return;
    }
    // Runs for each change: typing 123 looks for 1, 12 and 123. A miss on the way gives no
    // message.
    HoofdDataModule->GroothandelTabel->locate(QStringLiteral("GroothandelNummer"), nummer);
}

} // namespace groothandelkop
