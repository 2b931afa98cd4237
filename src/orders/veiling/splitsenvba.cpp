/*
 * Lets the user divide the packages of one auction line over several clock customers. The
 * constructor reads the customer codes into a list per row, shows the line's totals and puts all
 * packages in the first row. A change of a package count recalculates the row totals. Verwerken
 * reads the rows, has vbasplitsing check them and, when they pass, leaves them in Rijen, with
 * Geaccepteerd telling whether any packages were divided; Afsluiten closes with Geaccepteerd
 * false.
 */
#include "orders/veiling/splitsenvba.h"

#include "core/start/hoofddatamodule.h"
#include "orders/veiling/vbaverwerking.h"
#include "platform/controls/alignedit.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"
#include "platform/format/format.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const QColor Geel(255, 255, 128);

QString Getal(double waarde) { return fmt::formatFloat(QStringLiteral("0"), waarde); }

// NoFocus keeps the field out of the tab order and away from mouse clicks, so the user moves
// between the code lists, the package counts and the buttons alone.
TAlignEdit *AlleenLezen(const QString &naam, QWidget *ouder)
{
    auto *e = new TAlignEdit(ouder);
    e->setObjectName(naam);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setColorOnFocus(Geel);
    e->setColorOnNoFocus(Geel);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

TSplitsenVBAForm::TSplitsenVBAForm(QWidget *owner, const Regel &regel)
    : controls::Form(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_regel(regel)
{
    setObjectName(QStringLiteral("SplitsenVBAForm"));
    setWindowTitle(QStringLiteral("Splisen regel VBA"));
    setFixedSize(560, 270);

    KlokKlantenTabel = controls::named<db::Table>("KlokKlantenTabel", HoofdDataModule->ZarnDatabase,
                                                  vbaverwerking::KlokKlantenTabelNaam, this);
    KlokKlantenTabel->setIndexFieldNames(QStringLiteral("Kode"));
    QStringList kodes;
    KlokKlantenTabel->open();
    for (KlokKlantenTabel->first(); !KlokKlantenTabel->eof(); KlokKlantenTabel->next())
        kodes << KlokKlantenTabel->fieldByName(QStringLiteral("Kode")).asString();
    KlokKlantenTabel->close();

    auto *lay = new QVBoxLayout(this);
    auto *rooster = new QGridLayout;
    const QStringList koppen = {QStringLiteral("Aantal eenheden"), QStringLiteral("Aantal p. eenh."),
                                QStringLiteral("Aantal totaal"), QStringLiteral("Naam")};
    for (int k = 0; k < koppen.size(); ++k)
        rooster->addWidget(new QLabel(koppen[k], this), 0, k + 1);

    TotAantalEenhedenEdit = AlleenLezen(QStringLiteral("TotAantalEenhedenEdit"), this);
    TotAantalPerEenheidEdit = AlleenLezen(QStringLiteral("TotAantalPerEenheidEdit"), this);
    TotAantalTotaalEdit = AlleenLezen(QStringLiteral("TotAantalTotaalEdit"), this);
    OmschrijvingEdit = AlleenLezen(QStringLiteral("OmschrijvingEdit"), this);
    OmschrijvingEdit->setAlignment(Qt::AlignLeft);
    rooster->addWidget(TotAantalEenhedenEdit, 1, 1);
    rooster->addWidget(TotAantalPerEenheidEdit, 1, 2);
    rooster->addWidget(TotAantalTotaalEdit, 1, 3);
    rooster->addWidget(OmschrijvingEdit, 1, 4);

    // Whole packages only: digits and backspace.
    const QRegularExpression cijfers(QStringLiteral("\\d*"));
    for (int i = 0; i < vbasplitsing::AantalRijen; ++i) {
        const QString n = QString::number(i + 1);
        QComboBox *kode = NaamComboBox[i] = new QComboBox(this);
        kode->setObjectName(QStringLiteral("Naam") + n + QStringLiteral("ComboBox"));
        kode->addItems(kodes);
        // Adding items to an empty combo box selects the first one; -1 undoes that, so a row the
        // user leaves alone has an empty code instead of the first customer's.
        kode->setCurrentIndex(-1);
        TAlignEdit *eenheden = AantalEenhedenEdit[i] = new TAlignEdit(this);
        eenheden->setObjectName(QStringLiteral("Naam") + n + QStringLiteral("AantalEenhedenEdit"));
        eenheden->setAlignment(Qt::AlignRight);
        // The pattern also matches nothing, so a count may be cleared; AantalEenhedenEditChange
        // and LeesRijen take an empty one as 0.
        eenheden->setValidator(new QRegularExpressionValidator(cijfers, eenheden));
        AantalPerEenheidEdit[i] = AlleenLezen(QStringLiteral("Naam") + n + QStringLiteral("AantalPerEenheidEdit"), this);
        AantalTotaalEdit[i] = AlleenLezen(QStringLiteral("Naam") + n + QStringLiteral("AantalTotaalEdit"), this);
        rooster->addWidget(new QLabel(n, this), i + 2, 0);
        rooster->addWidget(eenheden, i + 2, 1);
        rooster->addWidget(AantalPerEenheidEdit[i], i + 2, 2);
        rooster->addWidget(AantalTotaalEdit[i], i + 2, 3);
        rooster->addWidget(kode, i + 2, 4);
    }
    rooster->setColumnStretch(4, 1);
    lay->addLayout(rooster);
    lay->addStretch();

    auto *knoppen = new QHBoxLayout;
    VerwerkenBitBtn = controls::named<QPushButton>("VerwerkenBitBtn", QStringLiteral("&Verwerken"), this);
    AfsluitenBitBtn = controls::named<QPushButton>("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    knoppen->addStretch();
    knoppen->addWidget(VerwerkenBitBtn);
    knoppen->addWidget(AfsluitenBitBtn);
    lay->addLayout(knoppen);

    // A row's code list, then its packages, then the next row.
    QWidget *vorige = nullptr;
    for (int i = 0; i < vbasplitsing::AantalRijen; ++i) {
        if (vorige)
            setTabOrder(vorige, NaamComboBox[i]);
        setTabOrder(NaamComboBox[i], AantalEenhedenEdit[i]);
        // The chain goes on from this row's packages to the next row's code; after the loop vorige
        // is the last count, which leads to the buttons.
        vorige = AantalEenhedenEdit[i];
    }
    setTabOrder(vorige, VerwerkenBitBtn);
    setTabOrder(VerwerkenBitBtn, AfsluitenBitBtn);

    TotAantalEenhedenEdit->setText(Getal(regel.aantEenh));
    TotAantalPerEenheidEdit->setText(Getal(regel.aantPerEenh));
    TotAantalTotaalEdit->setText(Getal(regel.aantTot));
    OmschrijvingEdit->setText(regel.omschrijving);
    for (int i = 0; i < vbasplitsing::AantalRijen; ++i) {
        // The starting point is the undivided line: with 12 packages, row 1 shows 12 and the other
        // rows 0, and the user moves packages from there.
        AantalEenhedenEdit[i]->setText(i == 0 ? Getal(regel.aantEenh) : QStringLiteral("0"));
        AantalPerEenheidEdit[i]->setText(Getal(regel.aantPerEenh));
        AantalTotaalEdit[i]->setText(i == 0 ? Getal(regel.aantTot) : QStringLiteral("0"));
        // Connected after the row's texts are set, so row 1 first shows the line's own aantTot;
        // from the first change on it is the product of packages and aantPerEenh.
        connect(AantalEenhedenEdit[i], &QLineEdit::textChanged, this, &TSplitsenVBAForm::AantalEenhedenEditChange);
    }
    connect(VerwerkenBitBtn, &QPushButton::clicked, this, &TSplitsenVBAForm::VerwerkenBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TSplitsenVBAForm::AfsluitenBitBtnClick);
}

TSplitsenVBAForm::~TSplitsenVBAForm() = default;

void TSplitsenVBAForm::showEvent(QShowEvent *event)
{
    controls::Form::showEvent(event);
    centreOnScreen();
}

// Recalculates all rows whichever one changed, so no sender is needed. With 10 per package, a
// count of 3 gives 30 and an emptied one 0.
void TSplitsenVBAForm::AantalEenhedenEditChange()
{
    for (int i = 0; i < vbasplitsing::AantalRijen; ++i) {
        const QString t = AantalEenhedenEdit[i]->text();
        AantalTotaalEdit[i]->setText(t.isEmpty() ? QStringLiteral("0") : Getal(t.toDouble() * m_regel.aantPerEenh));
    }
}

QList<vbasplitsing::SplitsRij> TSplitsenVBAForm::LeesRijen() const
{
    QList<vbasplitsing::SplitsRij> rijen;
    // Rows left empty are included too, so an index in the result is also the index of its
    // controls; VerwerkenBitBtnClick uses c.rij that way.
    for (int i = 0; i < vbasplitsing::AantalRijen; ++i)
        rijen.append({NaamComboBox[i]->currentText(), AantalEenhedenEdit[i]->text().toInt()});
    return rijen;
}

void TSplitsenVBAForm::VerwerkenBitBtnClick()
{
    const QList<vbasplitsing::SplitsRij> rijen = LeesRijen();
    const vbasplitsing::Controle c = vbasplitsing::Controleer(m_regel.aantEenh, rijen);
    // An empty message means the division is accepted. Otherwise the form stays open for
    // correction, and a negative rij means there is no row to put the focus on.
    if (!c.melding.isEmpty()) {
        dlg::messageDlg(c.melding, dlg::MsgType::Information, dlg::mbOK);
        if (c.rij >= 0)
            NaamComboBox[c.rij]->setFocus();
        return;
    }
    Rijen = rijen;
    Geaccepteerd = vbasplitsing::HeeftEenheden(rijen);
    // A division that passes the check without any packages closes the form as cancelled.
    setModalResult(Geaccepteerd ? dlg::mrOk : dlg::mrCancel);
}

void TSplitsenVBAForm::AfsluitenBitBtnClick()
{
    Geaccepteerd = false;
    setModalResult(dlg::mrCancel);
}
