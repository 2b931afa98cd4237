/*
 * Supplies what windows for choosing an article share: a button row above a read-only grid, and
 * the step from the chosen row to the main article table. The caller connects the returned buttons
 * and calls OpenArtikelTabel before ZetArtikelTabelOp, which does not open the table itself.
 */
#include "catalogue/artikelen/artikelkeuze.h"

#include "core/start/hoofddatamodule.h"
#include "platform/controls/dbcontrols.h"
#include "platform/db/db.h"

#include <QBoxLayout>
#include <QPushButton>

namespace artikelkeuze {

Lijst MaakLijst(QWidget *venster, QBoxLayout *lay, db::DataSource *bron, const QString &selecterenTekst,
                const QList<controls::GridColumn> &kolommen)
{
    Lijst l;
    auto *knoppen = new QHBoxLayout;
    l.navigator = controls::named<controls::DBNavigator>("ArtikelDBNavigator", venster);
    l.navigator->setDataSource(bron);
    l.selecteren = controls::named<QPushButton>("SelecterenBitBtn", selecterenTekst, venster);
    l.afsluiten = controls::named<QPushButton>("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), venster);
    // Otherwise Enter in a dialog could press one of these buttons.
    for (QPushButton *b : {l.selecteren, l.afsluiten})
        b->setAutoDefault(false);
    knoppen->addWidget(l.navigator);
    knoppen->addStretch();
    knoppen->addWidget(l.selecteren);
    knoppen->addWidget(l.afsluiten);
    lay->addLayout(knoppen);

    l.grid = controls::named<controls::DBGrid>("ArtikelDBGrid", venster);
    l.grid->setOptions(controls::dgTitles | controls::dgIndicator | controls::dgColLines | controls::dgRowLines |
                       controls::dgTabs | controls::dgRowSelect | controls::dgAlwaysShowSelection);
    l.grid->setReadOnly(true);
    l.grid->setDataSource(bron);
    l.grid->setColumns(kolommen);
    lay->addWidget(l.grid, 1);
    return l;
}

// True only when the article table now stands on the list's current article. An inactive or empty
// list, a closed article table or an unknown key gives false.
bool ZetArtikelTabelOp(db::Dataset &lijst)
{
    if (!lijst.active() || lijst.isEmpty())
        return false;
    db::Table *artikelen = HoofdDataModule->ArtikelTabel;
    return artikelen->active() &&
           artikelen->locate(QStringLiteral("Kode"), lijst.fieldByName(QStringLiteral("Kode")).value());
}

void OpenArtikelTabel()
{
    db::Table *artikelen = HoofdDataModule->ArtikelTabel;
    // A table already open is left alone and so keeps its current record.
    if (!artikelen->active())
        artikelen->open();
}

} // namespace artikelkeuze
