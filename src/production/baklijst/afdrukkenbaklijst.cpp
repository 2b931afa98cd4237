/*
 * Drives one dialog over two reports: the production list and the dough per production group. The
 * constructor builds the selection rows and then creates both layouts, which stay alive for later
 * runs. A run copies the dialog's values into those layouts before it prints. The dough rows are
 * written while the production list starts printing, so the dough report has to come second.
 */
#include "production/baklijst/afdrukkenbaklijst.h"

#include "core/algemeen/routines.h"
#include "core/instellingen/vizaved.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/choicebox.h"
#include "platform/db/db.h"
#include "platform/db/tableops.h"
#include "platform/dialogs/dialogs.h"
#include "platform/settings/settings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QGridLayout>
#include <QLabel>

TAfdrukkenBaklijstForm::TAfdrukkenBaklijstForm(QWidget *owner) : Venster(QStringLiteral("Productieoverzicht"), owner)
{
    VoegDatumsEnGroepenToe();

    const int rij = selectieLayout()->rowCount();
    GrondstofBerekenenComboBox = new QComboBox(SelectiePanel);
    GrondstofBerekenenComboBox->setObjectName(QStringLiteral("GrondstofBerekenenComboBox"));
    GrondstofBerekenenComboBox->setEditable(true);
    GrondstofBerekenenComboBox->setInsertPolicy(QComboBox::NoInsert);
    // No completion: a typed "j" stays "j" (and computes nothing).
    GrondstofBerekenenComboBox->setCompleter(nullptr);
    GrondstofBerekenenComboBox->addItems({QStringLiteral("J"), QStringLiteral("N")});
    // Filling an empty combo box selects its first item, "J", so the stored answer is set after
    // addItems.
    GrondstofBerekenenComboBox->setEditText(settings::IniFile(vizaved::bestand())
                                                .readString(QStringLiteral("BAKLIJST"), QStringLiteral("DrogeStof"),
                                                            QStringLiteral("N")));
    auto *label = new QLabel(QStringLiteral("Grondstof berekenen ?"), SelectiePanel);
    label->setBuddy(GrondstofBerekenenComboBox);
    selectieLayout()->addWidget(label, rij, 0);
    selectieLayout()->addWidget(GrondstofBerekenenComboBox, rij, 1);

    VoegCompressieToe(QStringLiteral("Gecomprimeerd afdrukken ?"));
    VoegNieuwePaginaToe(QStringLiteral("Nieuwe pagina per produktiegroep ?"));
    VoegBatchToe(QStringLiteral("Evt. batch"), false);
    SchermRadioButton->setChecked(true);

    try {
        // Building this layout opens baklst exclusively, so a hold by another workstation shows up
        // here. After the rethrow the caller has no dialog object.
        OntwerpBaklijstForm = std::make_unique<TOntwerpBaklijstForm>(*HoofdDataModule->ZarnDatabase);
    } catch (const db::DbError &e) {
        MeldFout(e);
        throw;
    }
    // Only prepared here; DrukProductielijstAf opens and closes it for each run. The dough report
    // keeps working on this same table object, so the table is created first and, by member order,
    // destroyed last.
    DrogeStofTable = std::make_unique<db::Table>(HoofdDataModule->ZarnDatabase, QStringLiteral("Bklgrdst"));
    DrogeStofTable->setIndexFieldNames(QStringLiteral("ProduktieGroepKode;GrondStofKode"));
    DrogeStofTable->setExclusive(true);
    DrogestofperproduktiegroepQuickReport = std::make_unique<TDrogestofperproduktiegroepQuickReport>(*DrogeStofTable);
    centreOnScreen();
    AfleverdatumVanEdit->setFocus();
}

TAfdrukkenBaklijstForm::~TAfdrukkenBaklijstForm() = default;

void TAfdrukkenBaklijstForm::Uitvoeren()
{
    if (ControleerSelectie())
        DrukProductielijstAf();
}

void TAfdrukkenBaklijstForm::DrukProductielijstAf()
{
    TOntwerpBaklijstForm &lijst = *OntwerpBaklijstForm;
    TDrogestofperproduktiegroepQuickReport &deeg = *DrogestofperproduktiegroepQuickReport;
    lijst.NieuwePagina = deeg.NieuwePagina = IsJa(NewPageComboBox);
    lijst.Gecomprimeerd = IsJa(CompressieComboBox);
    const QString titel = QStringLiteral("Prod.lijst") + Periode();
    lijst.ZetTitel(titel);
    deeg.ZetTitel(titel);
    const bool berekenen = GrondstofBerekenenComboBox->currentText() == QLatin1String("J");

    // The dough table is held while the list runs: nobody else's run mixes
    // into it before it has printed.
    db::Table &bklgrdst = *DrogeStofTable;
    try {
        bklgrdst.open();
        // The close is registered right after the open, so that the early return below and an
        // error both pass through it.
        Herstel sluit;
        sluit.bijAfloop([&bklgrdst] { bklgrdst.close(); });
        if (!berekenen)
            db::emptyTable(*HoofdDataModule->ZarnDatabase, bklgrdst.tableName());
        lijst.Selectie = Selectie();
        // The null pointer tells the build that no dough is wanted; that run has its old dough
        // rows emptied just above.
        lijst.DrogeStofTable = berekenen ? &bklgrdst : nullptr;
        lijst.Melder = [](drogestof::MeldingSoort soort, const QString &tekst) {
            if (soort == drogestof::MeldingSoort::Fout)
                FoutMelding(tekst);
            else
                dlg::messageDlg(tekst, dlg::MsgType::Information, dlg::mbOK);
        };
        if (!AfdrukkenOfTonen(lijst.BaklijstQuickRep, naarScherm()))
            return;
        // The flag is set during the print above, so reading it earlier would give the previous
        // run's answer. With "J" chosen but the dough of one line failed, it is false and the list
        // comes without the dough report. The refresh lets the report see the rows the build has
        // just written.
        if (lijst.GrondstofBerekenen) {
            bklgrdst.refresh();
            AfdrukkenOfTonen(deeg.QuickRep, naarScherm());
        }
    } catch (const db::DbError &e) {
        MeldFout(e);
    }
}
