/*
 * A selection window that prints order labels for a range of order numbers and a range of article
 * numbers. A run checks the four bounds, opens the label printer, fills a work table for the
 * selection and then prints a label for each record in it. Filling and printing share the progress
 * bar and the status text, and each sets its own maximum. Exceptions from the run are held until
 * the window is usable again and are then reported.
 */
#include "production/etiketten/afdrukkenbesteletiketten.h"
#include "platform/format/format.h"

#include "core/instellingen/vizaved.h"
#include "core/start/foutafhandeling.h"
#include "core/start/hoofddatamodule.h"
#include "platform/db/db.h"
#include "platform/labels/labels.h"
#include "production/etiketten/besteletiketten.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

using fmt::S;

void Waarschuwing(const QString &tekst) { dlg::messageDlg(tekst, dlg::MsgType::Warning, dlg::mbOK); }

// Empty text, letters and a number too large for an int all count as no number; spaces around the
// digits do not matter, and a minus sign is accepted.
bool GeenGetal(const QLineEdit *e)
{
    bool goed = false;
    e->text().trimmed().toInt(&goed);
    return !goed;
}

// Gives 0 for text that is no number, so Controleer has to pass first.
int Getal(const QLineEdit *e) { return e->text().trimmed().toInt(); }

} // namespace

TAfdrukkenbesteletikettenForm::TAfdrukkenbesteletikettenForm(QWidget *owner)
    : Venster(S("Afdrukken besteletiketten"), owner)
{
    // Labels go to the label printer only.
    PrinterRadioButton->hide();
    SchermRadioButton->hide();
    UitvoerenBitBtn->setText(S("Afdrukken"));
    const Bereik order = voegBereikToe(S("VanafOrdnrEdit"), S("TotEnMetOrdnrEdit"), S("Vanaf ordernummer"), S("t / m"),
                                       S("0"), S("99999999"), true, 8, 8);
    VanafOrdnrEdit = order.Van;
    TotEnMetOrdnrEdit = order.TotEnMet;
    const Bereik artikel = voegBereikToe(S("VanafArtnrEdit"), S("TotEnMetArtnrEdit"), S("Vanaf artikelnummer"),
                                         S("t / m"), S("0"), S("99999999"), true, 8, 8);
    VanafArtnrEdit = artikel.Van;
    TotEnMetArtnrEdit = artikel.TotEnMet;
    QGridLayout *rijen = selectieLayout();
    ProgressBar = new QProgressBar(SelectiePanel);
    ProgressBar->setObjectName(S("ProgressBar"));
    ProgressBar->setValue(0);
    // Taken once, before anything is added, because each added row makes rowCount larger. The bar
    // goes on this row and both status labels on the next.
    const int rij = rijen->rowCount();
    rijen->addWidget(ProgressBar, rij, 0, 1, rijen->columnCount());
    StatusPanel1 = new QLabel(SelectiePanel);
    StatusPanel1->setObjectName(S("StatusPanel1"));
    StatusPanel2 = new QLabel(SelectiePanel);
    StatusPanel2->setObjectName(S("StatusPanel2"));
    rijen->addWidget(StatusPanel1, rij + 1, 0);
    rijen->addWidget(StatusPanel2, rij + 1, 1, 1, rijen->columnCount() - 1);
    VanafOrdnrEdit->setFocus();
    centreOnScreen();
}

// Stops at the first pair that fails, so the user gets one warning at a time.
bool TAfdrukkenbesteletikettenForm::Controleer()
{
    // A pasted bound that is no whole number gets its pair's warning.
    if (GeenGetal(VanafOrdnrEdit) || GeenGetal(TotEnMetOrdnrEdit)) {
        Waarschuwing(S("Geef vanaf ordernummer en tot en met ordernummer op!"));
        return false;
    }
    if (GeenGetal(VanafArtnrEdit) || GeenGetal(TotEnMetArtnrEdit)) {
        Waarschuwing(S("Geef vanaf artikelnummer en tot en met artikelnummer op!"));
        return false;
    }
    return true;
}

void TAfdrukkenbesteletikettenForm::Uitvoeren()
{
    // Every input is checked before the printer or the work table is touched.
    if (!Controleer())
        return;
    // Starts at 0 for each run; the callback in Afdrukken then keeps it at the count reported so
    // far.
    Aantal = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Both buttons stay off for the whole run, because Afdrukken processes events and can show
    // message boxes while it is busy.
    UitvoerenBitBtn->setEnabled(false);
    AfsluitenBitBtn->setEnabled(false);
    // Holding the exception lets the cursor and the buttons be restored on success and failure
    // alike, before the error is shown.
    std::exception_ptr fout;
    try {
        Afdrukken();
    } catch (const labels::PrinterFout &f) {
        // A printer error is reworded to name the port and the reason; other exceptions are passed
        // on as they are.
        fout = std::make_exception_ptr(std::runtime_error(
            (S("De etikettenprinter (") + f.poort + S(") kan niet worden geopend: ") + f.reden).toStdString()));
    } catch (...) {
        fout = std::current_exception();
    }
    QApplication::restoreOverrideCursor();
    UitvoerenBitBtn->setEnabled(true);
    AfsluitenBitBtn->setEnabled(true);
    if (fout)
        TExceptionHandler().AppException(this, fout);
}

// The printer comes first, so an exception from opening it ends the run before the work table is
// built. Exceptions are not handled here but in Uitvoeren.
void TAfdrukkenbesteletikettenForm::Afdrukken()
{
    auto printer = labels::maakPrinter(labels::Instellingen::uit(vizaved::bestand()));
    printer->openLabelFile(printer->currentLabelFile());

    besteletiketten::Selectie s;
    s.vanOrder = Getal(VanafOrdnrEdit);
    s.totEnMetOrder = Getal(TotEnMetOrdnrEdit);
    s.vanArtikel = Getal(VanafArtnrEdit);
    s.totEnMetArtikel = Getal(TotEnMetArtnrEdit);
    db::Database &zarn = *HoofdDataModule->ZarnDatabase;
    StatusPanel1->setText(S("Status"));
    ProgressBar->setValue(0);
    besteletiketten::BouwWerkTabel(
        zarn, s,
        [this](int aantal, int totaal) {
            Aantal = aantal;
            // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator, so an
            // empty selection still gets a maximum of 1.
            ProgressBar->setMaximum(qMax(1, totaal));
            ProgressBar->setValue(aantal);
            StatusPanel2->setText(S("Bezig met opbouwen van afdrukbestand. Totaal= ") + QString::number(aantal));
            // The run keeps the event loop waiting, so the window is repainted from here; clicks
            // and keys are left out so that they cannot interfere halfway.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        [](const QString &melding) { dlg::messageDlg(melding, dlg::MsgType::Error, dlg::mbOK); });

    // Held alone while the labels go out: one print per company at a time.
    db::Table werk(&zarn, besteletiketten::TabelNaam);
    // Asked for before opening, so that the table is held from the moment it is open.
    werk.setExclusive(true);
    werk.open();
    const int n = werk.recordCount();
    ProgressBar->setMaximum(qMax(1, n));
    ProgressBar->setValue(0);
    int i = 0;
    for (werk.first(); !werk.eof(); werk.next()) {
        ++i;
        StatusPanel2->setText(S("Bezig met afdrukken van ") + QString::number(i) + S(" / ") + QString::number(n));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        printer->setText(printer->objectNames(false), besteletiketten::LabelTekst(werk));
        // A label that fails is reported with its position, as in 3 / 10, and the loop goes on
        // with the next record.
        if (!printer->print(1, true))
            dlg::messageDlg(S("Afdrukken mislukt ") + QString::number(i) + S(" / ") + QString::number(n),
                            dlg::MsgType::Information, dlg::mbOK);
        ProgressBar->setValue(i);
    }
    werk.close();
}
