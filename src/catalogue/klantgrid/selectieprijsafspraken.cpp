/*
 * Builds the copy dialog and checks the chosen source before it closes with OK. Typing or
 * searching a customer number changes DebnrEdit, whose change handler looks the customer up and
 * fills DebnaamEdit; the OK handler then takes an empty name as a customer that does not exist.
 * The copy mode picks the table and texts through bronVan, so it must be set before the user
 * searches or confirms. The result is left in BronSoort and BronKlant, and a failed check keeps
 * the dialog open.
 */
#include "catalogue/klantgrid/selectieprijsafspraken.h"

#include "catalogue/klantgrid/klantgridregels.h"
#include "core/start/hoofddatamodule.h"
#include "core/vensters/zoekenalgemeen.h"
#include "platform/db/db.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The table and texts of each copy mode.
struct Bron {
    // File name with its extension; the search query needs it without.
    const char *tabel;
    const char *zoekTitel;
    // Starts with a space because it is pasted directly behind the customer number.
    const char *geenRijen;
};
// Gives null for a mode other than 0 or 1. The search button then does nothing, and OK skips the
// test for rows.
const Bron *bronVan(quint8 modus)
{
    static const Bron afspraken{"debkrtar.db", "Zoek Prijsafspraak", " heeft geen prijsafspraken!"};
    static const Bron bestellingen{"stdbst.db", "Zoek standaard bestelling", " heeft geen standaardbestelling!"};
    return modus == 1 ? &afspraken : modus == 0 ? &bestellingen : nullptr;
}

} // namespace

TSelectiePrijsAfsprakenForm::TSelectiePrijsAfsprakenForm(QWidget *owner)
    : controls::Form(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("SelectiePrijsAfsprakenForm"));
    setWindowTitle(QStringLiteral("Gegevens kopiëren"));
    SoortKeuzeRadioGroup = controls::named<QGroupBox>("SoortKeuzeRadioGroup", this);
    VanArtikelenRadioButton =
        controls::named<QRadioButton>("VanArtikelenRadioButton", QStringLiteral("van artikelen"), SoortKeuzeRadioGroup);
    VanKlantRadioButton = controls::named<QRadioButton>("VanKlantRadioButton", QStringLiteral("van klant"), SoortKeuzeRadioGroup);
    // Checked before the signals are connected, so no handler runs yet; the call at the end of the
    // constructor sets the first state.
    VanArtikelenRadioButton->setChecked(true);
    auto *g = new QVBoxLayout(SoortKeuzeRadioGroup);
    g->addWidget(VanArtikelenRadioButton);
    g->addWidget(VanKlantRadioButton);
    DebnrEdit = controls::named<QLineEdit>("DebnrEdit", this);
    DebnrEdit->setMaxLength(8);
    // Digits alone, and at most 8 of them, so the highest number that can be typed, 99999999, fits
    // an int. The pattern also accepts an empty box, which OK tests for.
    DebnrEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), DebnrEdit));
    DebnrEdit->setFixedWidth(DebnrEdit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10 + 12);
    DebnaamEdit = controls::named<QLineEdit>("DebnaamEdit", this);
    DebnaamEdit->setReadOnly(true);
    DebnaamEdit->setFocusPolicy(Qt::NoFocus);
    DebnaamEdit->setMinimumWidth(DebnaamEdit->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 30);
    ZoekdebBitBtn = controls::named<QPushButton>("ZoekdebBitBtn", QStringLiteral("..."), this);
    ZoekdebBitBtn->setFixedWidth(ZoekdebBitBtn->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    OpslaanBitBtn = controls::named<QPushButton>("OpslaanBitBtn", QStringLiteral("&Ok"), this);
    OpslaanBitBtn->setToolTip(QStringLiteral("OK"));
    AnnulerenBitBtn = controls::named<QPushButton>("AnnulerenBitBtn", QStringLiteral("&Annuleren"), this);
    AnnulerenBitBtn->setToolTip(QStringLiteral("Annuleren"));

    auto *klant = new QHBoxLayout;
    klant->addWidget(DebnrEdit);
    klant->addWidget(ZoekdebBitBtn);
    klant->addWidget(DebnaamEdit, 1);
    auto *knoppen = new QHBoxLayout;
    knoppen->addStretch();
    knoppen->addWidget(OpslaanBitBtn);
    knoppen->addWidget(AnnulerenBitBtn);
    auto *l = new QVBoxLayout(this);
    l->addWidget(SoortKeuzeRadioGroup);
    l->addLayout(klant);
    l->addLayout(knoppen);

    // One connection is enough: the two buttons share a parent and exclude each other, so a change
    // of either toggles this one.
    connect(VanArtikelenRadioButton, &QRadioButton::toggled, this, [this] { SoortKeuzeRadioGroupClick(); });
    connect(DebnrEdit, &QLineEdit::textChanged, this, [this] { DebnrEditChange(); });
    connect(ZoekdebBitBtn, &QPushButton::clicked, this, &TSelectiePrijsAfsprakenForm::ZoekdebBitBtnClick);
    connect(OpslaanBitBtn, &QPushButton::clicked, this, &TSelectiePrijsAfsprakenForm::OpslaanBitBtnClick);
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &TSelectiePrijsAfsprakenForm::AnnulerenBitBtnClick);
    // Hides the customer fields at the start, since "van artikelen" is preset.
    SoortKeuzeRadioGroupClick();
}

void TSelectiePrijsAfsprakenForm::SoortKeuzeRadioGroupClick()
{
    // The number and name stay in their boxes while hidden, so switching back to "van klant" shows
    // them again.
    const bool vanKlant = VanKlantRadioButton->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(DebnrEdit), static_cast<QWidget *>(DebnaamEdit),
                       static_cast<QWidget *>(ZoekdebBitBtn)})
        w->setVisible(vanKlant);
    if (vanKlant)
        DebnrEdit->setFocus();
}

void TSelectiePrijsAfsprakenForm::DebnrEditChange()
{
    // Stays empty for no number or an unknown one, which clears the name of the previous customer.
    QString naam;
    if (const auto n = klantgrid::Nummer(DebnrEdit->text())) {
        db::Table klanten(HoofdDataModule->ZarnDatabase, QStringLiteral("debavl.db"));
        // findKey searches the active index, so the table has to be ordered on the customer number
        // before the look-up.
        klanten.setIndexFieldNames(QStringLiteral("DebiteurNummer"));
        klanten.open();
        if (klanten.findKey({*n}))
            naam = klanten.fieldByName(QStringLiteral("DebiteurNaam")).asString();
    }
    DebnaamEdit->setText(naam);
}

void TSelectiePrijsAfsprakenForm::ZoekdebBitBtnClick()
{
    const Bron *bron = bronVan(m_modus);
    if (!bron)
        return;
    // The customers that have rows in the source table.
    const QString tabel = QString::fromLatin1(bron->tabel).section(QLatin1Char('.'), 0, 0);
    const QString sql = QStringLiteral(
                            "SELECT DISTINCT d.DebiteurNummer as Debnr, d.DebiteurNaam as Naam, d.Zoekveld1, d.Zoekveld2, "
                            "d.DebiteurStraatnaam as Straat, d.DebiteurHuisnummer as Huisnr, d.DebiteurWoonplaats as "
                            "Woonplaats FROM debavl d WHERE d.DebiteurNummer IN (SELECT DebiteurNummer FROM %1)")
                            .arg(tabel);
    // The current number is passed along, and the result is taken from the Debnr column, the alias
    // the query gives to DebiteurNummer.
    const QString nr = ZoekenAlgemeen(QString::fromUtf8(bron->zoekTitel), QStringLiteral("ZarnDatabase"), sql, QString(),
                                      {QStringLiteral("Zoekveld1"), QStringLiteral("Zoekveld2")}, QStringLiteral("Debnr"),
                                      DebnrEdit->text(), {QString(), QString()}, {50, 150, 60, 60, 100, 50, 125}, 0);
    // Setting the text fires DebnrEditChange, which fetches the name. An empty result leaves the
    // earlier number in place.
    if (!nr.isEmpty())
        DebnrEdit->setText(nr);
}

void TSelectiePrijsAfsprakenForm::OpslaanBitBtnClick()
{
    // Set before the checks, so after a refused OK it already reads 1 while the dialog is still
    // open; a later OK or cancel sets it again.
    BronSoort = VanKlantRadioButton->isChecked() ? 1 : 0;
    if (BronSoort == 0) {
        dlg::done(this, dlg::mrOk);
        return;
    }
    const QString nummer = DebnrEdit->text().trimmed();
    // Reports the problem and puts the focus back without calling done, so the user can correct
    // the number.
    auto fout = [this](const QString &tekst) {
        BronKlant = -1;
        dlg::showMessage(tekst);
        DebnrEdit->setFocus();
    };
    if (nummer.isEmpty())
        return fout(QStringLiteral("U heeft geen klantnummer opgegeven!"));
    // The name box serves as the existence test; DebnrEditChange has kept it in step with the
    // number.
    if (DebnaamEdit->text().trimmed().isEmpty())
        return fout(QStringLiteral("Klantnummer ") + nummer + QStringLiteral(" bestaat niet."));
    BronKlant = klantgrid::Nummer(nummer).value_or(-1);
    if (const Bron *bron = bronVan(m_modus)) {
        db::Table rijen(HoofdDataModule->ZarnDatabase, QString::fromLatin1(bron->tabel));
        rijen.open();
        // The test for -1 comes first, so no range is set for a number that could not be read.
        if (BronKlant < 0 || !klantgrid::HeeftRijen(rijen, BronKlant)) {
            // Closed before the message, so the table is not held open while the box waits for the
            // user.
            rijen.close();
            return fout(QStringLiteral("Klantnummer ") + nummer + QString::fromUtf8(bron->geenRijen));
        }
        rijen.close();
    }
    dlg::done(this, dlg::mrOk);
}

void TSelectiePrijsAfsprakenForm::AnnulerenBitBtnClick()
{
    // Both are reset because an earlier refused OK may have left BronSoort at 1.
    BronSoort = -1;
    BronKlant = -1;
    dlg::done(this, dlg::mrCancel);
}
