/*
 * Sets up the maintenance window for routes on top of TOnderhoudForm. The constructor hands over
 * the table, its key field, the options and the field layout; the overrides supply what differs
 * for routes. Controleer judges the input through stamregels and, on a fault, shows the message
 * and moves to the field concerned.
 */
#include "catalogue/routes/routes.h"

#include "catalogue/routes/routezoeken.h"
#include "catalogue/stamregels.h"
#include "catalogue/zoekkeuze.h"
#include "core/start/hoofddatamodule.h"
#include "platform/dialogs/dialogs.h"

#include <QLineEdit>
#include <QPushButton>

TOnderhoudRoutesForm::TOnderhoudRoutesForm(QWidget *owner) : Venster(owner)
{
    setWindowTitle(QStringLiteral("Onderhoud routes"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    AnnulerenBitBtn->setToolTip(QStringLiteral("Annuleren"));
    OpslaanBitBtn->setToolTip(QStringLiteral("Opslaan"));

    OnderhoudOpties o;
    o.numeriekeSleutel = true;
    o.vraagVoorToevoegen = false;
    o.legeSleutelIsNieuw = false;
    o.zoekenKnop = true;
    o.zoekVeldUitBijWijzigen = true;
    o.verwijderVraag = QStringLiteral("Wilt U deze Route verwijderen ?");
    o.dubbeleSleutelMelding = QStringLiteral("Een route met de opgegeven kode bestaat reeds");
    o.opslaanFoutMelding = QStringLiteral("Kan het record niet opslaan!");
    o.navigatorNaam = QStringLiteral("RoutesDBNavigator");
    ZetOnderhoud(HoofdDataModule->RoutesTabel, QStringLiteral("Kode"), o);
    BouwVenster(HoofdDataModule->RoutesTabelDS, {
        onderhoud::Sleutel(QStringLiteral("Kode")).AlleenCijfers(),
        onderhoud::Paneel("RoutesGegevensPanel"),
        onderhoud::Edit(QStringLiteral("Omschrijving"), "RoutesOmschrijvingDBEdit", QStringLiteral("Omschrijving")),
        onderhoud::Einde(),
    });
    // Comes on top of the delete handler of TOnderhoudForm: the key is selected, so the next
    // number can be typed over it.
    connect(VerwijderenBitBtn, &QPushButton::clicked, this, [this] {
        ZoekEdit->setFocus();
        ZoekEdit->selectAll();
    });
    adjustSize();
    centreOnScreen();
}

bool TOnderhoudRoutesForm::Controleer()
{
    auto *omschrijving = Veld<QLineEdit>("RoutesOmschrijvingDBEdit");
    // The switch relies on there being one other fault besides a bad key: whatever else is
    // reported is shown as a missing description.
    switch (stamregels::ControleerRoute(ZoekEdit->text(), omschrijving->text())) {
    case stamregels::Fout::Geen:
        return true;
    case stamregels::Fout::GeenKode:
        Informatie(stamregels::Melding(stamregels::Fout::GeenKode));
        GaNaar(ZoekEdit);
        return false;
    default:
        Informatie(stamregels::Melding(stamregels::Fout::GeenOmschrijving));
        GaNaar(omschrijving);
        return false;
    }
}

void TOnderhoudRoutesForm::NaOpslaanFout()
{
    // A disabled field cannot take the focus, so the key is offered for correction only while it
    // can be edited.
    if (ZoekEdit->isEnabled())
        GaNaar(ZoekEdit);
}

QWidget *TOnderhoudRoutesForm::EersteVeld() { return Veld("RoutesOmschrijvingDBEdit"); }

void TOnderhoudRoutesForm::Zoeken() { zoekkeuze::Toon<TZoekenRouteform>(nullptr); }
