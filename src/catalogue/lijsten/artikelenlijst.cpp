/*
 * Prints the article list, chosen by number or by description. In number order the query does the
 * selecting and the report reads it directly; by description the query fetches all articles and
 * the design keeps a selected, sorted set of rows of its own. Uitvoeren checks the bounds, opens
 * the shared query, then lets the design choose its source and prints. The query must be open
 * before ZetOmschrijvingen, which reads its rows.
 */
#include "catalogue/lijsten/artikelenlijst.h"

#include "catalogue/lijsten/lijstregels.h"
#include "core/start/hoofddatamodule.h"
#include "platform/db/db.h"
#include "platform/report/datasetcursor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// BETWEEN includes both bounds: from 1 to 3 gives articles 1, 2 and 3.
const QString OpNummer = QStringLiteral("SELECT * FROM art WHERE Kode BETWEEN :dVan AND :dTotEnMet ORDER BY Kode");
// The range and order of descriptions are the program's (see
// ZetOmschrijvingen): the engine's case rule folds A-Z only.
const QString OpOmschrijving = QStringLiteral("SELECT * FROM art ORDER BY Kode");

} // namespace

// The cursor is tied to the query object and not to one SQL text, so Uitvoeren can give the query
// another statement for each run.
TOntwerpOverzichtArtikelForm::TOntwerpOverzichtArtikelForm()
    : LijstOntwerp(lijsten::OntwerpOpties(QStringLiteral("Overzicht artikelen")).metKolomKader()),
      m_artikelen(std::make_unique<report::DatasetCursor>(*HoofdDataModule->AfdrukkenArtikelQuery))
{
    QuickRep.setDataSet(m_artikelen.get());
    QuickRep.setFont(QFont(QStringLiteral("Arial"), 8));
    using lijsten::Kolom;
    // The two numbers are the left edge and the width. Omschrijving starts at 19 and is 58 wide,
    // so it ends at 77, just before Subgroep at 78.
    Kolommen({
        Kolom(QStringLiteral("ArtNr"), QStringLiteral("Kode"), 0, 16).rechts(),
        Kolom(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"), 19, 58),
        Kolom(QStringLiteral("Subgroep"), QStringLiteral("Artikelgroepkode"), 78, 17).rechts(),
        Kolom(QStringLiteral("Eenheid"), QStringLiteral("Eenheid"), 99, 20),
        Kolom(QStringLiteral("Verk.prijs"), QStringLiteral("Verkoopprijs"), 120, 20).rechts().metMasker(QStringLiteral("0.000;0;")),
        Kolom(QStringLiteral("BTW"), QStringLiteral("BTW"), 143, 10).midden(),
        Kolom(QStringLiteral("Reknr. omzet"), QStringLiteral("RekeningNrOmzet"), 160, 30).rechts(),
    });
    // Has to follow Kolommen, as only elements that exist by now get the font height.
    for (report::Element *e : QuickRep.elements())
        if (e->band() == DetailBand || e->name().endsWith(QLatin1String("KopQRLabel")))
            e->setFontPixelHeight(-11);
}

// Chooses the report's source: the query itself, or the rows whose description lies between the
// bounds, in order of description. Rows kept from an earlier run are dropped when the list goes
// back to number order.
void TOntwerpOverzichtArtikelForm::ZetOmschrijvingen(bool opOmschrijving, const QString &van, const QString &totEnMet)
{
    if (!opOmschrijving) {
        m_opOmschrijving.clear();
        QuickRep.setDataSet(m_artikelen.get());
        return;
    }
    // The field names come from the detail band itself, so a column added to the list is taken
    // along without a change here.
    QStringList velden;
    for (report::Element *e : DetailBand->elements())
        velden << e->field();
    lijsten::VulOpGevouwenVolgorde(m_opOmschrijving, *m_artikelen, velden, QStringLiteral("Omschrijving"),
                                   [van, totEnMet](const report::Cursor &c) {
                                       return lijstregels::InBereik(c.value(QStringLiteral("Omschrijving")).toString(),
                                                                    van, totEnMet);
                                   });
    QuickRep.setDataSet(&m_opOmschrijving);
}

TAfdrukkenArtikelenForm::TAfdrukkenArtikelenForm(QWidget *owner)
    : Venster(QStringLiteral("Afdrukken artikelen"), owner),
      OntwerpOverzichtArtikelForm(std::make_unique<TOntwerpOverzichtArtikelForm>())
{
    using controls::named;
    NummerRadioButton = named<QRadioButton>("NummerRadioButton", QStringLiteral("op nummer"), SelectiePanel);
    OmschrijvingRadioButton = named<QRadioButton>("OmschrijvingRadioButton", QStringLiteral("op omschrijving"), SelectiePanel);
    NummerRadioButton->setChecked(true);
    selectieLayout()->addWidget(NummerRadioButton, 0, 0, 1, 2);
    selectieLayout()->addWidget(OmschrijvingRadioButton, 1, 0, 1, 2);
    VanEdit = voegInvoerToe(QStringLiteral("VanEdit"), QStringLiteral("Van"), QStringLiteral("1"));
    TotEnMetEdit = voegInvoerToe(QStringLiteral("TotEnMetEdit"), QStringLiteral("tot en met"), QStringLiteral("99999999"));
    // Room for 34 wide letters, so that the 33 letters Z of the description bounds fit.
    VanEdit->setMinimumWidth(VanEdit->fontMetrics().horizontalAdvance(QString(34, QLatin1Char('Z'))));
    // The clicked signal comes from the user and not from setChecked, so the default bounds above
    // are left alone at the start.
    connect(NummerRadioButton, &QRadioButton::clicked, this, &TAfdrukkenArtikelenForm::NummerRadioButtonClick);
    connect(OmschrijvingRadioButton, &QRadioButton::clicked, this,
            &TAfdrukkenArtikelenForm::OmschrijvingRadioButtonClick);
}

TAfdrukkenArtikelenForm::~TAfdrukkenArtikelenForm()
{
    // The query belongs to the data module and outlives this window, so it is closed here.
    HoofdDataModule->AfdrukkenArtikelQuery->close();
}

// Puts back the widest number range; bounds the user had typed are lost, even when this choice was
// already on.
void TAfdrukkenArtikelenForm::NummerRadioButtonClick()
{
    VanEdit->setText(QStringLiteral("1"));
    TotEnMetEdit->setText(QStringLiteral("99999999"));
}

// Number bounds mean nothing for descriptions, so they are replaced by a wide range of texts, from
// spaces to letters Z.
void TAfdrukkenArtikelenForm::OmschrijvingRadioButtonClick()
{
    VanEdit->setText(QString(33, QLatin1Char(' ')));
    TotEnMetEdit->setText(QString(33, QLatin1Char('Z')));
}

void TAfdrukkenArtikelenForm::Uitvoeren()
{
    const bool opNummer = NummerRadioButton->isChecked();
    // A number bound that is no number is a wrong selection too, not an
    // error of the program.
    if (IsLeeg(VanEdit) || IsLeeg(TotEnMetEdit)
        || (opNummer && (IsGeenGeheelGetal(VanEdit) || IsGeenGeheelGetal(TotEnMetEdit)))) {
        lijsten::OnjuisteSelectie(VanEdit);
        return;
    }
    db::Query &q = *HoofdDataModule->AfdrukkenArtikelQuery;
    // Closed first, as the previous run leaves the query open with its own SQL and rows.
    q.close();
    if (opNummer) {
        q.setSql(OpNummer);
        q.paramByName(QStringLiteral("dVan")).setAsInteger(VanEdit->text().trimmed().toInt());
        q.paramByName(QStringLiteral("dTotEnMet")).setAsInteger(TotEnMetEdit->text().trimmed().toInt());
    } else {
        q.setSql(OpOmschrijving);
    }
    q.open();
    // Called for both orders, because the design outlives a run and may still be set to the other
    // source.
    OntwerpOverzichtArtikelForm->ZetOmschrijvingen(!opNummer, VanEdit->text(), TotEnMetEdit->text());
    OntwerpOverzichtArtikelForm->ZetSelectie(VanEdit->text(), TotEnMetEdit->text());
    AfdrukkenOfTonen(OntwerpOverzichtArtikelForm->QuickRep, naarScherm());
}
