/*
 * Takes an article number and a count, writes that article's label text to a merge file, opens the
 * label document and closes the window. The number can be typed or picked through the search,
 * which the button and a double click both start. Uitvoeren checks the input step by step and
 * stops at the first problem with a message, so the file is replaced once article and count have
 * passed. The database lookup, the lines and the file paths come from produktetiketten.
 */
#include "production/etiketten/afdrukkenproduktetiketten.h"
#include "platform/format/format.h"

#include "catalogue/artikelen/zoekenartikel.h"
#include "core/algemeen/routines.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/programmamap.h"
#include "platform/db/db.h"
#include "production/etiketten/produktetiketten.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
using fmt::S;
void Informatie(const QString &tekst) { dlg::messageDlg(tekst, dlg::MsgType::Information, dlg::mbOK); }
} // namespace

TAfdrukkenProduktieEtikettenForm::TAfdrukkenProduktieEtikettenForm(QWidget *owner)
    : Venster(S("Afdrukken produkt-etiketten"), owner)
{
    // The merge file is written, not printed: no choice of printer or screen.
    PrinterRadioButton->hide();
    SchermRadioButton->hide();
    ArtikelKodeEdit = voegInvoerToe(S("ArtikelKodeEdit"), S("Artikelnummer"), QString());
    ZoekenSpeedButton = new QPushButton(S("..."), SelectiePanel);
    ZoekenSpeedButton->setObjectName(S("ZoekenSpeedButton"));
    // Keeps Enter in a dialog from pressing the search button instead of the default one.
    ZoekenSpeedButton->setAutoDefault(false);
    // rowCount() - 1 is the grid's last row at this moment, so the button has to be placed before
    // the count's field is added to end up beside the article number.
    selectieLayout()->addWidget(ZoekenSpeedButton, selectieLayout()->rowCount() - 1, 2);
    ArtikelAantalEdit = voegGetalToe(S("ArtikelAantalEdit"), S("Aantal"), S("1"));
    ArtikelKodeEdit->installEventFilter(this);
    connect(ZoekenSpeedButton, &QPushButton::clicked, this, &TAfdrukkenProduktieEtikettenForm::ZoekenSpeedButtonClick);
    ProgrammaMap = BepaalProgrammaMap();
    ArtikelKodeEdit->setFocus();
    centreOnScreen();
}

bool TAfdrukkenProduktieEtikettenForm::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true eats the double click, so the edit does not also select a word; other events
    // go on to the base class.
    if (watched == ArtikelKodeEdit && event->type() == QEvent::MouseButtonDblClick) {
        ZoekenSpeedButtonClick();
        return true;
    }
    return Venster::eventFilter(watched, event);
}

void TAfdrukkenProduktieEtikettenForm::ZoekenSpeedButtonClick()
{
    // The article table is opened for the search only.
    db::Table &artikelen = *HoofdDataModule->ArtikelTabel;
    // Remembers whether the table was already open, so that closing it afterwards does not take it
    // away from another user of the shared data module.
    const bool open = artikelen.active();
    if (KiesArtikel(this, artikelzoeken::Beperking::AlleenArtikelen))
        ArtikelKodeEdit->setText(artikelen.fieldByName(S("Kode")).asString());
    if (!open)
        artikelen.close();
}

void TAfdrukkenProduktieEtikettenForm::Uitvoeren()
{
    bool kodeGoed = false, aantalGoed = false;
    const int kode = ArtikelKodeEdit->text().trimmed().toInt(&kodeGoed);
    const int aantal = ArtikelAantalEdit->text().trimmed().toInt(&aantalGoed);
    // An article that is not there gets the same answer as a code that is no
    // number: writing some other article's label would be wrong.
    const std::optional<QString> etiket =
        kodeGoed ? produktetiketten::ArtikelEtiket(*HoofdDataModule->ZarnDatabase, kode) : std::nullopt;
    // Empty both for text that is no number and for a code without an article; the lookup is
    // skipped in the first case.
    if (!etiket) {
        Informatie(S("Onjuiste selectie!"));
        ArtikelKodeEdit->setFocus();
        return;
    }
    if (!aantalGoed) {
        Informatie(S("Onjuist aantal!"));
        ArtikelAantalEdit->setFocus();
        return;
    }
    // Refused here with a message, because Regels would silently cut the count to MaxAantal: 10000
    // would become 9999 labels.
    if (aantal > produktetiketten::MaxAantal) {
        Informatie(produktetiketten::TeVeelEtikettenMelding);
        ArtikelAantalEdit->setFocus();
        return;
    }
    // The document is opened after the merge file has been written; on failure the window stays
    // open for another try.
    if (!produktetiketten::Schrijf(ProgrammaMap, produktetiketten::Regels(*etiket, aantal))) {
        FoutMelding(S("Het bestand ") + QDir::toNativeSeparators(produktetiketten::MergeBestand(ProgrammaMap)) +
             S(" kan niet worden geschreven."));
        return;
    }
    const QString document = produktetiketten::EtiketDocument(ProgrammaMap);
    StartProgramma(document, {}, QFileInfo(document).absolutePath(), 1);
    close();
}
