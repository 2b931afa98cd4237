/*
 * Runs the dialog in which the line items of an auction invoice get their clock-customer codes
 * before they become orders. One table object on VBAFact feeds the grid; processing, splitting and
 * reordering first call PostWijziging, so that a half-typed cell lands in its record. Processing
 * hands the work to VBAVerwerking on the same database, which changes rows outside this table
 * object, so Herlaad brings them back into view. A finished run closes the dialog with mrOk; a
 * refused or failed one leaves it open.
 */
#include "orders/veiling/verwerkenvbafactuur.h"

#include "core/algemeen/routines.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/fouttekst.h"
#include "core/start/hoofddatamodule.h"
#include "orders/veiling/splitsenvba.h"
#include "orders/veiling/vbasplitsing.h"
#include "orders/veiling/vbaverwerking.h"
#include "platform/controls/dbgrid.h"
#include "platform/db/db.h"
#include "platform/db/values.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {

const QColor Geel(255, 255, 128);

void Informatie(const QString &tekst) { dlg::messageDlg(tekst, dlg::MsgType::Information, dlg::mbOK); }

// Twelve fixed columns followed by five container groups of five, 37 in all. Only Klant, Btw and
// the numbered container columns are open to editing. The pick list is a copy of the codes the
// caller collected.
QList<controls::GridColumn> Kolommen(const QStringList &kodes)
{
    auto kolom = [](const char *veld, const char *titel, int breedte, bool alleenLezen,
                    const char *formaat = nullptr) {
        controls::GridColumn c(QString::fromLatin1(veld), QString::fromLatin1(titel), breedte);
        c.readOnly = alleenLezen;
        if (formaat)
            c.displayFormat = QString::fromLatin1(formaat);
        return c;
    };
    controls::GridColumn klant = kolom("Klant", "Klant", 40, false);
    klant.pickList = kodes;
    QList<controls::GridColumn> k = {
        klant,
        kolom("KlokNr", "KlokNr", 45, true),
        kolom("Tijd", "Tijd", 60, true),
        kolom("ArtKode", "ArtKode", 60, true),
        kolom("ArtOmschr", "Omschrijving", 130, true),
        kolom("AantEenh", "Aant. eenh.", 75, true),
        kolom("AantPerEenh", "Aant. p.eenh.", 85, true),
        kolom("AantTot", "Aant. totaal", 80, true),
        kolom("Prijs", "Stuksprijs", 65, true, "0.00"),
        kolom("Bedrag", "Bedrag", 65, true, "0.00"),
        kolom("Btw", "Btw", 30, false),
        kolom("FustCode", "FustCode", 55, true),
    };
    for (int n = 1; n <= 5; ++n) {
        // For n = 3 this gives FustCode3, FustOmschr3, FustAantal3, FustPrijs3 and FustTotaal3,
        // the field name serving as title too. The byte arrays are named variables because kolom
        // takes raw pointers, which it copies into a QString before the loop pass ends.
        const QByteArray i = QByteArray::number(n);
        const QByteArray code = "FustCode" + i, omschr = "FustOmschr" + i, aantal = "FustAantal" + i,
                         prijs = "FustPrijs" + i, totaal = "FustTotaal" + i;
        k << kolom(code.constData(), code.constData(), 65, false)
          << kolom(omschr.constData(), omschr.constData(), 120, false)
          << kolom(aantal.constData(), aantal.constData(), 70, false)
          << kolom(prijs.constData(), prijs.constData(), 65, false, "0.00")
          << kolom(totaal.constData(), totaal.constData(), 70, false, "0.00");
    }
    return k;
}

QLineEdit *KopVeld(const char *naam, const QString &tekst, QWidget *ouder)
{
    auto *e = controls::named<QLineEdit>(naam, tekst, ouder);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, Geel);
    e->setPalette(p);
    // The view makes this a comparison of characters; two plain const char pointers would compare
    // addresses. The document number gets 180 pixels, date and time 90.
    e->setFixedWidth(naam == QByteArrayView("FactuurIDEdit") ? 180 : 90);
    return e;
}

} // namespace

// Order matters here: the table gets its index first, the grid its source and columns next, and
// the table is opened last, once the grid and the button connections are in place.
TVerwerkenVBAFactuurForm::TVerwerkenVBAFactuurForm(QWidget *owner, const Kop &kop)
    : controls::Form(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_kop(kop)
{
    setObjectName(QStringLiteral("VerwerkenVBAFactuurForm"));
    setWindowTitle(QStringLiteral("Verwerken VBA Factuur"));
    setKeyPreview(true);
    setFixedSize(780, 520);

    // Every clock-customer code, in the table's order, for the pick list.
    QStringList kodes;
    // Read through a cursor of its own: the clock customers window stays on its customer.
    const std::unique_ptr<db::Table> klokKlanten = HoofdDataModule->EigenCursor(*HoofdDataModule->KlokKlantenTabel);
    klokKlanten->open();
    for (klokKlanten->first(); !klokKlanten->eof(); klokKlanten->next())
        kodes << klokKlanten->fieldByName(QStringLiteral("Kode")).asString();

    VBAFactuurTable = controls::named<db::Table>("VBAFactuurTable", HoofdDataModule->ZarnDatabase,
                                                 vbaverwerking::VBAFactTabelNaam, this);
    VBAFactuurTable->setIndexName(QStringLiteral("KlokIdx"));
    VBAFactuurTableDS = controls::named<db::DataSource>("VBAFactuurTableDS", VBAFactuurTable, this);

    auto *lay = new QVBoxLayout(this);
    auto *kopRij = new QHBoxLayout;
    DatumEdit = KopVeld("DatumEdit", kop.datum, this);
    TijdEdit = KopVeld("TijdEdit", kop.tijd, this);
    FactuurIDEdit = KopVeld("FactuurIDEdit", kop.factuurID, this);
    kopRij->addWidget(new QLabel(QStringLiteral("Datum"), this));
    kopRij->addWidget(DatumEdit);
    kopRij->addSpacing(12);
    kopRij->addWidget(new QLabel(QStringLiteral("Tijd"), this));
    kopRij->addWidget(TijdEdit);
    kopRij->addSpacing(12);
    kopRij->addWidget(new QLabel(QStringLiteral("Factuur-ID"), this));
    kopRij->addWidget(FactuurIDEdit);
    kopRij->addStretch();
    lay->addLayout(kopRij);

    FactHfdDBGrid = controls::named<controls::DBGrid>("FactHfdDBGrid", this);
    FactHfdDBGrid->setDataSource(VBAFactuurTableDS);
    FactHfdDBGrid->setColumns(Kolommen(kodes));
    lay->addWidget(FactHfdDBGrid, 1);

    auto *knoppen = new QHBoxLayout;
    VolgordeBitBtn = controls::named<QPushButton>("VolgordeBitBtn", QStringLiteral("&Klantvolgorde"), this);
    VerwerkenBitBtn = controls::named<QPushButton>("VerwerkenBitBtn", QStringLiteral("&Verwerken"), this);
    TellingBitBtn = controls::named<QPushButton>("TellingBitBtn", QStringLiteral("&Telling"), this);
    AfsluitenBitBtn = controls::named<QPushButton>("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    knoppen->addWidget(VolgordeBitBtn);
    knoppen->addStretch();
    for (QPushButton *b : {VerwerkenBitBtn, TellingBitBtn, AfsluitenBitBtn})
        knoppen->addWidget(b);
    for (QPushButton *b : {VolgordeBitBtn, VerwerkenBitBtn, TellingBitBtn, AfsluitenBitBtn})
        b->setAutoDefault(false);
    lay->addLayout(knoppen);

    connect(VolgordeBitBtn, &QPushButton::clicked, this, &TVerwerkenVBAFactuurForm::VolgordeBitBtnClick);
    connect(VerwerkenBitBtn, &QPushButton::clicked, this, &TVerwerkenVBAFactuurForm::VerwerkenBitBtnClick);
    connect(TellingBitBtn, &QPushButton::clicked, this, &TVerwerkenVBAFactuurForm::TellingBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TVerwerkenVBAFactuurForm::AfsluitenBitBtnClick);

    VBAFactuurTable->open();
}

TVerwerkenVBAFactuurForm::~TVerwerkenVBAFactuurForm() = default;

void TVerwerkenVBAFactuurForm::showEvent(QShowEvent *event)
{
    controls::Form::showEvent(event);
    centreOnScreen();
}

// commitEditor comes first because it moves the typed text from the open cell into the record,
// which may be what puts the table in Edit. The state is therefore read afterwards; outside Edit
// and Insert there is nothing to post.
void TVerwerkenVBAFactuurForm::PostWijziging()
{
    FactHfdDBGrid->commitEditor();
    const db::DatasetState s = VBAFactuurTable->state();
    if (s == db::DatasetState::Edit || s == db::DatasetState::Insert)
        VBAFactuurTable->post();
}

// VolgordeBitBtn is not in the list and keeps its state. Each way out of VerwerkenBitBtnClick has
// to switch the three on again, or an open window is left without them.
void TVerwerkenVBAFactuurForm::ZetKnoppen(bool aan)
{
    for (QPushButton *b : {VerwerkenBitBtn, TellingBitBtn, AfsluitenBitBtn})
        b->setEnabled(aan);
}

void TVerwerkenVBAFactuurForm::Herlaad()
{
    VBAFactuurTable->refresh();
    FactHfdDBGrid->datasetModel()->reload();
}

void TVerwerkenVBAFactuurForm::VolgordeBitBtnClick()
{
    // An open cell editor is handed to its own record and closed before the
    // rows move under it; the line item the user stood on stays current.
    const bool inGrid = FactHfdDBGrid->isAncestorOf(QApplication::focusWidget()) || FactHfdDBGrid->hasFocus();
    PostWijziging();
    FactHfdDBGrid->discardEditor();
    // Taken after posting and before the index changes, while the table still stands on the user's
    // line item. An empty table gives a null variant, and the locate below is then skipped.
    const QVariant regelNr = VBAFactuurTable->isEmpty() ? QVariant()
                                                        : VBAFactuurTable->fieldByName(QStringLiteral("RegelNr")).value();
    KlantVolgorde = !KlantVolgorde;
    VBAFactuurTable->setIndexName(KlantVolgorde ? QStringLiteral("KlantIdx") : QStringLiteral("KlokIdx"));
    if (!regelNr.isNull())
        VBAFactuurTable->locate(QStringLiteral("RegelNr"), regelNr);
    FactHfdDBGrid->datasetModel()->reload();
    VolgordeBitBtn->setText(KlantVolgorde ? QStringLiteral("&Klokvolgorde") : QStringLiteral("&Klantvolgorde"));
    if (inGrid)
        FactHfdDBGrid->setFocus();
}

void TVerwerkenVBAFactuurForm::TellingBitBtnClick() { PostWijziging(); }

void TVerwerkenVBAFactuurForm::AfsluitenBitBtnClick()
{
    VBAFactuurTable->close();
    setModalResult(dlg::mrCancel);
}

// Posts the pending edit first because VBAVerwerking works from the database, not from this grid.
// The code check and the invoice date come before MaakOrders, so that a wrong code or a missing
// date stops the run before any order is put together.
void TVerwerkenVBAFactuurForm::VerwerkenBitBtnClick()
{
    PostWijziging();
    ZetKnoppen(false);
    vbaverwerking::VBAVerwerking verwerking(*HoofdDataModule->ZarnDatabase, *HoofdDataModule->ZarnBedrijfDatabase,
                                            HuidigBedrijfsNummer);
    verwerking.meld = Informatie;
    // The hourglass while the run works, not while it asks.
    std::optional<dlg::WaitCursor> wacht;
    // Captures wacht by reference, which holds because MaakOrders calls this while the method is
    // still running. Anything but mrYes counts as No, and No is also the preselected button.
    verwerking.vraagNogmaals = [&wacht](const QString &factuurID, const QDate &verwerkt) {
        wacht.reset();
        const bool ja = dlg::messageDlg(vbaverwerking::NogmaalsVraag(factuurID, verwerkt), dlg::MsgType::Confirmation,
                                        dlg::mbYes | dlg::mbNo, dlg::IDNO) == dlg::mrYes;
        wacht.emplace();
        return ja;
    };
    try {
        const bool goed = verwerking.ControleerKodes();
        // ControleerKodes has stored the codes in upper case through the database, so a typed
        // "ab1" must be read again to show as "AB1". That holds for a failed check too, hence the
        // reload before the test.
        Herlaad();
        if (!goed) {
            Informatie(vbaverwerking::VerkeerdeKodesMelding);
            VBAFactuurTable->first();
            ZetKnoppen(true);
            return;
        }
        // A date that does not convert is the engine's error; no date at all
        // writes nothing either.
        const QDate datum = db::values::parseText(db::FieldType::Date, 0, m_kop.datum).toDate();
        if (!datum.isValid()) {
            ZetKnoppen(true);
            FoutMelding(vbaverwerking::GeenFactuurDatumMelding);
            return;
        }
        wacht.emplace();
        verwerking.MaakOrders(datum);
        wacht.reset();
        // A No to the question makes MaakOrders return normally without orders, so only this flag
        // separates it from success; without the test the message about created orders would
        // follow.
        if (verwerking.NietNogmaals()) {
            ZetKnoppen(true);
            return;
        }
    } catch (const std::exception &e) {
        // Takes the hourglass away before the error message. When the exception came from the code
        // check or the date, wacht is still empty and reset does nothing.
        wacht.reset();
        ZetKnoppen(true);
        FoutMelding(exceptionMessage(e));
        return;
    }
    VBAFactuurTable->close();
    ZetKnoppen(true);
    Informatie(vbaverwerking::OrdersAangemaaktMelding);
    setModalResult(dlg::mrOk);
}

void TVerwerkenVBAFactuurForm::SplitsRegel()
{
    if (!VBAFactuurTable->active() || VBAFactuurTable->isEmpty())
        return;
    PostWijziging();
    const int regelNr = VBAFactuurTable->fieldByName(QStringLiteral("RegelNr")).asInteger();
    // With no free line number the dialog is not opened, which spares the user typing a division
    // that cannot be stored. Splits can still return false later, once the rows are known, and the
    // same message follows.
    if (vbasplitsing::VrijeRegelNummers(*VBAFactuurTable, regelNr).isEmpty()) {
        Informatie(vbasplitsing::NietVerderMelding);
        return;
    }
    TSplitsenVBAForm::Regel regel;
    regel.aantEenh = VBAFactuurTable->fieldByName(QStringLiteral("AantEenh")).asFloat();
    regel.aantPerEenh = VBAFactuurTable->fieldByName(QStringLiteral("AantPerEenh")).asFloat();
    regel.aantTot = VBAFactuurTable->fieldByName(QStringLiteral("AantTot")).asFloat();
    regel.omschrijving = VBAFactuurTable->fieldByName(QStringLiteral("ArtOmschr")).asString();
    auto *splitsen = new TSplitsenVBAForm(this, regel);
    controls::formVariable<TSplitsenVBAForm> = splitsen;
    dlg::execModal(splitsen);
    const bool geaccepteerd = splitsen->Geaccepteerd;
    const QList<vbasplitsing::SplitsRij> rijen = splitsen->Rijen;
    if (!geaccepteerd)
        return;
    if (!vbasplitsing::Splits(*VBAFactuurTable, rijen)) {
        Informatie(vbasplitsing::NietVerderMelding);
        return;
    }
    FactHfdDBGrid->datasetModel()->reload();
}

bool TVerwerkenVBAFactuurForm::formKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        SplitsRegel();
        return true;
    }
    return false;
}

// The buttons that end the window have already closed the table themselves, so it is closed here
// only when still open, as after a close by another route.
void TVerwerkenVBAFactuurForm::formClose()
{
    if (VBAFactuurTable->active())
        VBAFactuurTable->close();
}
