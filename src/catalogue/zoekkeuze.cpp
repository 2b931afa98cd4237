/*
 * Holds the parts the search windows have in common: building the button row and grid, carrying
 * the chosen row over to a table, and handling keys. Nothing is kept between calls; each function
 * works on the widgets and datasets passed in. MaakLijst ties navigator and grid to the same data
 * source, so both follow the row that ZoekToets moves and ZetTabelOp later reads.
 */
#include "catalogue/zoekkeuze.h"

#include "platform/controls/dbcontrols.h"
#include "platform/db/db.h"

#include <algorithm>

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace zoekkeuze {

Lijst MaakLijst(QWidget *venster, QBoxLayout *lay, db::DataSource *bron, const LijstOpties &opties)
{
    Lijst l;
    auto *knoppen = new QHBoxLayout;
    l.navigator = new controls::DBNavigator(venster);
    l.navigator->setObjectName(opties.navigatorNaam);
    l.navigator->setDataSource(bron);
    l.kiezen = controls::named<QPushButton>("SelecterenBitBtn", opties.kiesTekst, venster);
    l.sluiten = new QPushButton(opties.sluitTekst, venster);
    l.sluiten->setObjectName(opties.sluitNaam);
    for (QPushButton *b : {l.kiezen, l.sluiten})
        b->setAutoDefault(false);
    knoppen->addWidget(l.navigator);
    knoppen->addStretch();
    knoppen->addWidget(l.kiezen);
    knoppen->addWidget(l.sluiten);
    lay->addLayout(knoppen);

    l.grid = new controls::DBGrid(venster);
    l.grid->setObjectName(opties.gridNaam);
    l.grid->setOptions(opties.gridOpties);
    l.grid->setReadOnly(true);
    l.grid->setDataSource(bron);
    l.grid->setColumns(opties.kolommen);
    // The stretch factor gives the grid the height that is left over in the window.
    lay->addWidget(l.grid, 1);
    return l;
}

bool ZetTabelOp(db::Table &doel, db::Dataset &lijst)
{
    if (!lijst.active() || lijst.isEmpty() || !doel.active())
        return false;
    const QString kode = lijst.fieldByName(QStringLiteral("Kode")).asString();
    // The key must have the type of the table's own field. A list code "007" stays "007" for a
    // text field and becomes 7 for a numeric one; text that is no number becomes 0.
    const QVariant sleutel = doel.fieldByName(QStringLiteral("Kode")).dataType() == db::FieldType::String
                                 ? QVariant(kode)
                                 : QVariant(kode.toLongLong());
    // Also false when the table has no record with this code.
    return doel.locate(QStringLiteral("Kode"), sleutel);
}

void OpenTabel(db::Table *tabel)
{
    if (tabel && !tabel->active())
        tabel->open();
}

bool ZoekToets(const QKeyEvent *event, const QWidget *focus, const QList<const QWidget *> &zoekvelden,
               db::Dataset *lijst, const std::function<void()> &kies)
{
    const int key = event->key();
    const bool inZoekveld = zoekvelden.contains(focus);
    if (inZoekveld && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        if (lijst && lijst->active())
            key == Qt::Key_Up ? lijst->prior() : lijst->next();
        // Taken even when the list is closed or absent, so the arrow never goes on to the search
        // field.
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // With no focus widget the cast gives null and Enter chooses.
        if (auto *knop = qobject_cast<QPushButton *>(const_cast<QWidget *>(focus)))
            knop->click();
        else
            kies();
        return true;
    }
    return false;
}

} // namespace zoekkeuze
