/*
 * Builds the selection rows the production list dialogs share, checks them and turns them into the
 * selection a run works with. The Voeg methods store pointers to the fields they create, and the
 * checks, Selectie and Periode read through those pointers. A dialog must therefore have added the
 * dates, the groups and the batch before it calls any of these. The J/N defaults come from the
 * current company's record.
 */
#include "production/baklijst/baklijstdialoog.h"

#include "catalogue/lijsten/lijstontwerp.h"
#include "core/algemeen/routines.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/fouttekst.h"
#include "core/start/hoofddatamodule.h"
#include "platform/controls/choicebox.h"
#include "platform/controls/datepair.h"
#include "platform/dialogs/dialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// A J/N default of the company; `leeg` when the field holds nothing.
QString BedrijfsKeuze(const char *veld, const QString &leeg)
{
    // A field without a value becomes an empty string and so takes the fallback: "N" for
    // BaklijstCompressie, "J" for BaklijstNewPageProdgrp.
    const QString w =
        lijsten::BedrijfsVeld(*HoofdDataModule->BedrijfsKonstantenTabel, HuidigBedrijfsNummer, QString::fromLatin1(veld))
            .toString();
    return w.isEmpty() ? leeg : w;
}

} // namespace

TBaklijstDialoog::TBaklijstDialoog(const QString &caption, QWidget *owner) : TAfdrukDialoog(caption, owner) {}

void TBaklijstDialoog::VoegDatumsEnGroepenToe()
{
    // Taken once, when the rows are built: a dialog made on 30 April proposes 1 May for both
    // dates, and keeps it if it stays open past midnight.
    const QDate morgen = QDate::currentDate().addDays(1);
    AfleverdatumVan = voegDatumToe(QStringLiteral("AfleverdatumVanEdit"), QStringLiteral("AfleverVanDateTimePicker"),
                                   QStringLiteral("Afleverdatum van"), morgen);
    AfleverdatumTotEnMet =
        voegDatumToe(QStringLiteral("AfleverdatumTotEnMetEdit"), QStringLiteral("AfleverTotEnMetDateTimePicker"),
                     QStringLiteral("tot en met"), morgen);
    AfleverdatumVanEdit = AfleverdatumVan->Text;
    AfleverdatumTotEnMetEdit = AfleverdatumTotEnMet->Text;
    // Room for the whole date, whatever the narrow fields below it need.
    for (QLineEdit *e : {AfleverdatumVanEdit, AfleverdatumTotEnMetEdit})
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 8);
    // In plain character order blanks come before digits and letters, and a row of z comes after
    // them, so the defaults span the usual codes.
    const Bereik groepen =
        voegBereikToe(QStringLiteral("ProduktiegroepVanEdit"), QStringLiteral("ProduktiegroepTotEnMetEdit"),
                      QStringLiteral("Produktiegroep van"), QStringLiteral("tot en met"), QStringLiteral("   "),
                      QStringLiteral("zzzzzzzz"), false);
    ProduktiegroepVanEdit = groepen.Van;
    ProduktiegroepTotEnMetEdit = groepen.TotEnMet;
}

void TBaklijstDialoog::VoegCompressieToe(const QString &label)
{
    CompressieComboBox = voegKeuzeToe(QStringLiteral("CompressieComboBox"), label,
                                      BedrijfsKeuze("BaklijstCompressie", QStringLiteral("N")));
}

void TBaklijstDialoog::VoegNieuwePaginaToe(const QString &label)
{
    // The same company field serves whichever dialog adds this row, so the question about a new
    // page per route also starts from BaklijstNewPageProdgrp.
    NewPageComboBox = voegKeuzeToe(QStringLiteral("NewPageComboBox"), label,
                                   BedrijfsKeuze("BaklijstNewPageProdgrp", QStringLiteral("J")));
}

void TBaklijstDialoog::VoegBatchToe(const QString &label, bool alleenCijfers)
{
    // The flag only chooses the kind of input field. ControleerSelectie demands a whole number in
    // both cases.
    ProduktieNummerEdit = alleenCijfers
                              ? voegGeheelGetalToe(QStringLiteral("ProduktieNummerEdit"), label, QStringLiteral("1"))
                              : voegInvoerToe(QStringLiteral("ProduktieNummerEdit"), label, QStringLiteral("1"));
}

bool TBaklijstDialoog::ControleerSelectie(const QList<InvoerControle> &naGroepen)
{
    using namespace baklijst;
    // The order of the dates is an information; a text that is no date
    // passes it and is caught below.
    if (!DatumVolgordeGoed(AfleverdatumVanEdit->text(), AfleverdatumTotEnMetEdit->text())) {
        dlg::messageDlg(DatumVolgordeMelding, dlg::MsgType::Information, dlg::mbOK);
        AfleverdatumVanEdit->setFocus();
        return false;
    }
    // The order of this list is the order in which the user hears of mistakes. With an empty group
    // and an invalid date, the message about the group comes first. Each check is a lambda, so it
    // reads its field when it is run and not while the list is put together.
    QList<InvoerControle> controles{
        {[this] { return IsLeeg(ProduktiegroepVanEdit); }, GeenGroepVanMelding, ProduktiegroepVanEdit},
        {[this] { return IsLeeg(ProduktiegroepTotEnMetEdit); }, GeenGroepTotMelding, ProduktiegroepTotEnMetEdit},
    };
    controles << naGroepen;
    controles << QList<InvoerControle>{
        {[this] { return IsGeenDatum(AfleverdatumVan); }, DatumVanMelding, AfleverdatumVanEdit},
        {[this] { return IsGeenDatum(AfleverdatumTotEnMet); }, DatumTotMelding, AfleverdatumTotEnMetEdit},
        {[this] { return IsGeenGeheelGetal(ProduktieNummerEdit); }, BatchMelding, ProduktieNummerEdit},
    };
    return ControleerInvoer(controles);
}

baklijst::Selectie TBaklijstDialoog::Selectie() const
{
    // Meant to be called after ControleerSelectie has passed, when both dates are known to be
    // valid. The group bounds and the batch go out exactly as typed; trimming would lose the three
    // blanks of the default lower bound.
    return {AfleverdatumVan->date(), AfleverdatumTotEnMet->date(), ProduktieNummerEdit->text(),
            {ProduktiegroepVanEdit->text(), ProduktiegroepTotEnMetEdit->text()}};
}

QString TBaklijstDialoog::Periode() const
{
    // Uses the typed texts, so the title shows the dates as they stand in the fields. The leading
    // blank lets a name be put straight in front: "Prod.lijst" gives "Prod.lijst vanaf: 31-12-2000
    // tot en met 02-01-2001".
    return QStringLiteral(" vanaf: ") + AfleverdatumVanEdit->text() + QStringLiteral(" tot en met ") +
           AfleverdatumTotEnMetEdit->text();
}

bool TBaklijstDialoog::IsJa(const controls::ChoiceBox *box) { return box->currentText() == QLatin1String("J"); }

void TBaklijstDialoog::LangeVraag(QWidget *veld)
{
    QGridLayout *g = selectieLayout();
    int rij = 0, kolom = 0, rijen = 0, kolommen = 0;
    // The field must already be in the grid: its row is read here, before anything is taken out,
    // and both label and field return to that row.
    g->getItemPosition(g->indexOf(veld), &rij, &kolom, &rijen, &kolommen);
    for (QLabel *l : SelectiePanel->findChildren<QLabel *>()) {
        if (l->buddy() != veld)
            continue;
        // removeWidget only takes the label out of the grid; it remains a child of the panel and
        // is placed again over columns 0 to 2. Labels are matched by their buddy, so a label
        // without one stays where it is.
        g->removeWidget(l);
        g->addWidget(l, rij, 0, 1, 3);
    }
    g->removeWidget(veld);
    g->addWidget(veld, rij, 3, Qt::AlignLeft);
}

void TBaklijstDialoog::MeldFout(const std::exception &e) { FoutMelding(exceptionMessage(e)); }
