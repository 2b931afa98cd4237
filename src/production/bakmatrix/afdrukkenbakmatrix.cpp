/*
 * Sets up the window that asks for the bake matrix and starts its printing. The constructor adds
 * the questions with their defaults; Uitvoeren lets Controleer check the input and then, through
 * one of two small methods, reaches Druk in the wide or the small form. Druk copies the fields
 * into a Selectie and an Afdruk and hands them to DrukPaginasets.
 */
#include "production/bakmatrix/afdrukkenbakmatrix.h"

#include "core/algemeen/routines.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/choicebox.h"
#include "platform/controls/datepair.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"
#include "production/bakmatrix/bakmatrixontwerp.h"

#include <QLineEdit>
#include <QRadioButton>

TAfdrukkenBakmatrixForm::TAfdrukkenBakmatrixForm(QWidget *owner)
    : Venster(QStringLiteral("Afdrukken bakmatrix"), owner)
{
    VoegDatumsEnGroepenToe();
    // As Produktiegroepen::Bevat compares, five blanks lie above an empty code, so this default
    // leaves out lines without production group; an empty lower bound would let them in.
    ProduktiegroepVanEdit->setText(QStringLiteral("     "));
    ProduktiegroepTotEnMetEdit->setText(QStringLiteral("zzzzzz"));
    const Bereik klanten = voegBereikToe(QStringLiteral("DebVanEdit"), QStringLiteral("DebTotEnMetEdit"),
                                         QStringLiteral("Klantnummer van"), QStringLiteral("tot en met"),
                                         QStringLiteral("0"), QStringLiteral("999999999"), true, 9);
    DebVanEdit = klanten.Van;
    DebTotEnMetEdit = klanten.TotEnMet;
    VoegCompressieToe(QStringLiteral("Gecomprimeerd afdrukken ?"));
    VoegNieuwePaginaToe(QStringLiteral("Nieuwe pagina per produktiegroep ?"));
    LangeVraag(NewPageComboBox);
    RepeatComboBox = voegKeuzeToe(QStringLiteral("RepeatComboBox"), QStringLiteral("Artikelen herhalen op vervolgbladen ?"),
                                  QStringLiteral("N"));
    LangeVraag(RepeatComboBox);
    ShowCustomerInfoComboBox = voegKeuzeToe(QStringLiteral("ShowCustomerInfoComboBox"),
                                            QStringLiteral("Klantgegevens op bakmatrix"), QStringLiteral("J"));
    LangeVraag(ShowCustomerInfoComboBox);
    VoegBatchToe(QStringLiteral("Produktienummer van de baklijst"), false);
    LangeVraag(ProduktieNummerEdit);
    PrinterRadioButton->setChecked(true);
    centreOnScreen();
    AfleverdatumVanEdit->setFocus();
}

bool TAfdrukkenBakmatrixForm::Controleer()
{
    using namespace bakmatrix;
    // Two kinds of test per field: emptiness has a message of its own, and the number test must
    // hold before Druk converts the text.
    return ControleerSelectie({
        {[this] { return IsLeeg(DebVanEdit); }, GeenKlantVanMelding, DebVanEdit},
        {[this] { return IsLeeg(DebTotEnMetEdit); }, GeenKlantTotMelding, DebTotEnMetEdit},
        // A pasted or too long number would stop the build half way.
        {[this] { return IsGeenGeheelGetal(DebVanEdit); }, KlantVanMelding, DebVanEdit},
        {[this] { return IsGeenGeheelGetal(DebTotEnMetEdit); }, KlantTotMelding, DebTotEnMetEdit},
    });
}

void TAfdrukkenBakmatrixForm::Uitvoeren()
{
    if (!Controleer())
        return;
    // Upper-cased first, so "j" counts as "J"; any other text gives the small matrix.
    if (ShowCustomerInfoComboBox->currentText().toUpper() == QLatin1String("J"))
        PrintBakmatrix();
    else
        PrintSmallBakmatrix();
}

void TAfdrukkenBakmatrixForm::PrintBakmatrix() { Druk(true); }

void TAfdrukkenBakmatrixForm::PrintSmallBakmatrix() { Druk(false); }

void TAfdrukkenBakmatrixForm::Druk(bool breed)
{
    bakmatrix::Selectie s;
    s.van = AfleverdatumVan->date();
    s.totEnMet = AfleverdatumTotEnMet->date();
    // toInt gives 0 for text it cannot convert, so an empty field arrives as 0.
    s.produktieNummer = ProduktieNummerEdit->text().trimmed().toInt();
    s.produktiegroepen = {ProduktiegroepVanEdit->text(), ProduktiegroepTotEnMetEdit->text()};
    // toLongLong likewise gives 0 on failure, which would shift the customer range without a word,
    // so Controleer has to run first.
    s.klantVan = DebVanEdit->text().trimmed().toLongLong();
    s.klantTotEnMet = DebTotEnMetEdit->text().trimmed().toLongLong();

    bakmatrix::Afdruk a;
    a.breed = breed;
    a.herhalen = RepeatComboBox->currentText() == QLatin1String("J");
    a.nieuwePagina = IsJa(NewPageComboBox);
    a.gecomprimeerd = IsJa(CompressieComboBox);
    a.naarScherm = naarScherm();
    a.titel = QStringLiteral("Bakmatrix vanaf ") + AfleverdatumVanEdit->text() + QStringLiteral(" tot en met ") +
              AfleverdatumTotEnMetEdit->text();
    // TeveelKlanten brings its own text for the user, while a DbError goes through MeldFout. Other
    // exceptions are not held here and leave the method.
    try {
        bakmatrix::DrukPaginasets(*HoofdDataModule->ZarnDatabase, s, a, [](const QString &m) { FoutMelding(m); });
    } catch (const bakmatrix::TeveelKlanten &e) {
        FoutMelding(e.melding);
    } catch (const db::DbError &e) {
        MeldFout(e);
    }
}
