/*
 * Collects the selection for the production list per route and prints it through one layout object
 * that is reused for each run. The layout fills TempTab only when printing starts, so the dialog
 * sets the switches, selection and route bounds first and closes the table afterwards. The extra
 * compression box steers the ordinary one, which keeps the two answers consistent.
 */
#include "production/baklijst/afdrukkenbaklijstoproute.h"

#include "catalogue/lijsten/lijstontwerp.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/choicebox.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"

#include <QLineEdit>

TAfdrukkenBaklijstOpRouteForm::TAfdrukkenBaklijstOpRouteForm(QWidget *owner)
    : Venster(QStringLiteral("Afdrukken baklijst per routekode"), owner)
{
    VoegDatumsEnGroepenToe();
    const Bereik routes = voegBereikToe(QStringLiteral("RouteKodeVanAfEdit"), QStringLiteral("RouteKodeTotEnMetEdit"),
                                        QStringLiteral("Routekode van"), QStringLiteral("tot en met"),
                                        QStringLiteral("0"), QStringLiteral("99999999"), true, 8, 8);
    RouteKodeVanAfEdit = routes.Van;
    RouteKodeTotEnMetEdit = routes.TotEnMet;
    VoegCompressieToe(QStringLiteral("Gecomprimeerd afdrukken (geen artikelgroep) ?"));
    ExtraGecomprimeerdComboBox = voegKeuzeToe(QStringLiteral("ExtraGecomprimeerdComboBox"),
                                              QStringLiteral("Gecomprimeerd afdrukken (geen artgpn en prodg.) ?"),
                                              QStringLiteral("N"));
    // The slot writes to CompressieComboBox, which exists by now because its row was added first.
    connect(ExtraGecomprimeerdComboBox, &QComboBox::currentTextChanged, this, [this] { extraGewijzigd(); });
    VoegNieuwePaginaToe(QStringLiteral("Nieuwe pagina per route ?"));
    VoegBatchToe(QStringLiteral("Produktienummer van de baklijst"), true);
    // Called once the rows are in the grid, since the move starts from the row each field already
    // has.
    LangeVraag(CompressieComboBox);
    LangeVraag(ExtraGecomprimeerdComboBox);

    // This constructor opens no table, so a hold on TempTab shows up at the print and not while
    // the dialog is being built.
    BaklijstOpRoutekodeQuickRep = std::make_unique<TBaklijstOpRoutekodeQuickRep>(*HoofdDataModule->ZarnDatabase);
    BaklijstOpRoutekodeQuickRep->Meld = [](const QString &tekst) { dlg::showMessage(tekst); };
    centreOnScreen();
    AfleverdatumVanEdit->setFocus();
}

TAfdrukkenBaklijstOpRouteForm::~TAfdrukkenBaklijstOpRouteForm() = default;

void TAfdrukkenBaklijstOpRouteForm::extraGewijzigd()
{
    const bool extra = IsJa(ExtraGecomprimeerdComboBox);
    if (extra)
        CompressieComboBox->setEditText(QStringLiteral("J"));
    // Going back to "N" unlocks the compression box but leaves the "J" that was put there; the
    // earlier answer is not restored.
    CompressieComboBox->setEnabled(!extra);
}

void TAfdrukkenBaklijstOpRouteForm::Uitvoeren()
{
    // The route bounds after the six checks: an empty or wrong one would stop
    // the build half way.
    if (ControleerSelectie() &&
        lijsten::ControleerNummerBereik(RouteKodeVanAfEdit, RouteKodeTotEnMetEdit, QStringLiteral("routenummer")))
        DrukBaklijstOpRouteAf();
}

void TAfdrukkenBaklijstOpRouteForm::DrukBaklijstOpRouteAf()
{
    TBaklijstOpRoutekodeQuickRep &lijst = *BaklijstOpRoutekodeQuickRep;
    lijst.NieuwePagina = IsJa(NewPageComboBox);
    lijst.Gecomprimeerd = IsJa(CompressieComboBox);
    lijst.ExtraGecomprimeerd = IsJa(ExtraGecomprimeerdComboBox);
    lijst.ZetTitel(QStringLiteral("Baklijst op route") + Periode());
    lijst.Selectie = Selectie();
    // toInt gives 0 for text that is no number, so this relies on the range check in Uitvoeren.
    // The default upper bound, 99999999, fits well within an int.
    lijst.Routes = {RouteKodeVanAfEdit->text().trimmed().toInt(), RouteKodeTotEnMetEdit->text().trimmed().toInt()};
    try {
        AfdrukkenOfTonen(lijst.QuickRep, naarScherm());
    } catch (const db::DbError &e) {
        // Another workstation's run holds TempTab: nothing was deleted.
        MeldFout(e);
    }
    // Placed after the catch, so it is reached after a normal print and after a database error
    // alike.
    lijst.TempTab->close();
}
