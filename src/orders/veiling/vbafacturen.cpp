/*
 * Lets the user browse to a folder, pick an invoice file, read it into the table and go on to the
 * processing window. ZetMap is the one place that changes m_map; it refills both lists, so the
 * lists and GekozenBestand agree on the folder. The start button runs the whole import in one
 * call: it reads with a progress bar, copies the header values into this form, opens the
 * processing window modally, stores the folder and closes. A failed read leaves the form open for
 * another choice.
 */
#include "orders/veiling/vbafacturen.h"

#include "core/instellingen/vizaved.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/programmamap.h"
#include "orders/veiling/vbalezer.h"
#include "platform/dialogs/dialogs.h"
#include "platform/settings/settings.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace {

const QString kSectie = QStringLiteral("VBA");
const QString kSleutel = QStringLiteral("MAPVBA");
// The processing window, opened by its class name: it lives beside this one
// and reads the header values through TVBAFacturenForm::Huidig().
const QString kVerwerkenVenster = QStringLiteral("TVerwerkenVBAFactuurForm");

QLabel *rodeTekst(const QString &tekst, QWidget *parent)
{
    auto *l = new QLabel(tekst, parent);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
    return l;
}

} // namespace

QString TVBAFacturenForm::StandaardMap() { return QDir(BepaalProgrammaMap()).filePath(QStringLiteral("VBA")); }

TVBAFacturenForm::TVBAFacturenForm(QWidget *owner) : Venster(owner)
{
    setWindowTitle(QStringLiteral("VBA-facturen verwerken"));
    // The processing window reads the header values through it, however
    // this window was made.
    controls::formVariable<TVBAFacturenForm> = this;

    DriveComboBox1 = controls::named<QComboBox>("DriveComboBox1", this);
    DirectoryListBox1 = controls::named<QListWidget>("DirectoryListBox1", this);
    FileListBox = controls::named<QListWidget>("FileListBox", this);
    StartBitBtn = controls::named<QPushButton>("StartBitBtn", QStringLiteral("  &Starten inlezen"), this);
    SluitenBitBtn = controls::named<QPushButton>("SluitenBitBtn", QStringLiteral("  &Afsluiten"), this);
    InlezenProgressBar = controls::named<QProgressBar>("InlezenProgressBar", this);
    InlezenProgressBar->setTextVisible(false);
    InlezenProgressBar->setValue(0);
    // In a Qt dialog an auto-default button answers Enter, a key the folder list can need for
    // activating a row.
    for (QPushButton *b : {StartBitBtn, SluitenBitBtn})
        b->setAutoDefault(false);

    // The findText test keeps a root that is mounted twice from being listed twice.
    for (const QStorageInfo &s : QStorageInfo::mountedVolumes())
        if (s.isValid() && s.isReady() && DriveComboBox1->findText(s.rootPath()) < 0)
            DriveComboBox1->addItem(s.rootPath());

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(rodeTekst(QStringLiteral("Plaats van de VBA-bestanden"), this));
    lay->addWidget(rodeTekst(QStringLiteral("Selecteer een VBA-bestand in deze map en druk op starten-inlezen"), this));
    auto *lijsten = new QGridLayout;
    lijsten->addWidget(DriveComboBox1, 0, 0);
    lijsten->addWidget(DirectoryListBox1, 1, 0);
    lijsten->addWidget(FileListBox, 0, 1, 2, 1);
    lijsten->setColumnStretch(0, 1);
    lijsten->setColumnStretch(1, 1);
    lay->addLayout(lijsten, 1);
    auto *knoppenRij = new QHBoxLayout;
    knoppenRij->addWidget(StartBitBtn);
    knoppenRij->addStretch(1);
    knoppenRij->addWidget(SluitenBitBtn);
    lay->addLayout(knoppenRij);
    lay->addWidget(InlezenProgressBar);
    setTabOrder(DriveComboBox1, DirectoryListBox1);
    setTabOrder(DirectoryListBox1, FileListBox);
    setTabOrder(FileListBox, StartBitBtn);
    setTabOrder(StartBitBtn, SluitenBitBtn);

    // The activated signal comes from a choice by the user and not from setCurrentIndex, so ZetMap
    // can move the combo box without being called again.
    connect(DriveComboBox1, &QComboBox::activated, this, [this](int i) { ZetMap(DriveComboBox1->itemText(i)); });
    connect(DirectoryListBox1, &QListWidget::itemActivated, this, &TVBAFacturenForm::mapGekozen);
    connect(StartBitBtn, &QPushButton::clicked, this, &TVBAFacturenForm::StartBitBtnClick);
    connect(SluitenBitBtn, &QPushButton::clicked, this, &TVBAFacturenForm::SluitenBitBtnClick);

    // A folder that is not there (any more) gives the first one that is.
    const QString map = settings::IniFile(vizaved::bestand()).readString(kSectie, kSleutel, StandaardMap());
    // The order is the preference: stored folder, VBA folder, program folder, home folder. If none
    // of them exists, m_map stays empty.
    for (const QString &m : {map, StandaardMap(), BepaalProgrammaMap(), QDir::homePath()}) {
        if (QFileInfo(m).isDir()) {
            ZetMap(m);
            break;
        }
    }

    resize(640, 420);
    setFixedSize(size());
    centreOnScreen();
}

// Makes the folder absolute, without "." or ".." parts, and refills both lists. m_map must be set
// first, because the two fill methods read it instead of taking a parameter.
void TVBAFacturenForm::ZetMap(const QString &map)
{
    m_map = QDir::cleanPath(QDir(map).absolutePath());
    const QString schijf = QStorageInfo(m_map).rootPath();
    const int i = DriveComboBox1->findText(schijf);
    // A root that is not in the combo box leaves its selection as it was; the folder still
    // changes.
    if (i >= 0)
        DriveComboBox1->setCurrentIndex(i);
    vulMappen();
    vulBestanden();
}

// Lists the path from the root down and then the subfolders, indented by two spaces a level. For
// C:/Orders/VBA the rows are "C:/", "Orders" after two spaces and "VBA" after four; its subfolders
// follow after six.
void TVBAFacturenForm::vulMappen()
{
    DirectoryListBox1->clear();
    QStringList keten;
    QDir d(m_map);
    keten.prepend(d.absolutePath());
    // cdUp fails at the root, which ends the climb; prepending puts the root first.
    while (d.cdUp())
        keten.prepend(d.absolutePath());
    int diepte = 0;
    for (const QString &pad : std::as_const(keten)) {
        // A root such as "C:/" has no file name, so its whole path is shown.
        const QString naam = QFileInfo(pad).fileName().isEmpty() ? pad : QFileInfo(pad).fileName();
        auto *item = new QListWidgetItem(QString(diepte * 2, QLatin1Char(' ')) + naam, DirectoryListBox1);
        // The row text is indented and holds just the last name, so the full path is stored beside
        // it for mapGekozen.
        item->setData(Qt::UserRole, pad);
        ++diepte;
    }
    // The last row is the folder itself as long as its subfolders are not added, so this has to
    // come before the loop below.
    DirectoryListBox1->setCurrentRow(DirectoryListBox1->count() - 1);
    const QStringList onder = QDir(m_map).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &naam : onder) {
        auto *item = new QListWidgetItem(QString(diepte * 2, QLatin1Char(' ')) + naam, DirectoryListBox1);
        item->setData(Qt::UserRole, QDir(m_map).filePath(naam));
    }
}

void TVBAFacturenForm::vulBestanden()
{
    // Clearing drops the selection too: after a change of folder GekozenBestand is empty until the
    // user picks a file.
    FileListBox->clear();
    FileListBox->addItems(QDir(m_map).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void TVBAFacturenForm::mapGekozen()
{
    // toString yields a separate string, which stays valid while ZetMap clears the list and
    // deletes this item.
    if (QListWidgetItem *item = DirectoryListBox1->currentItem())
        ZetMap(item->data(Qt::UserRole).toString());
}

QString TVBAFacturenForm::GekozenBestand() const
{
    const QList<QListWidgetItem *> gekozen = FileListBox->selectedItems();
    if (gekozen.isEmpty())
        return QString();
    return QDir(m_map).filePath(gekozen.first()->text());
}

void TVBAFacturenForm::knoppen(bool aan)
{
    StartBitBtn->setEnabled(aan);
    SluitenBitBtn->setEnabled(aan);
}

void TVBAFacturenForm::StartBitBtnClick()
{
    // Both buttons stay off while events are processed during the read, so each early return below
    // has to turn them on again.
    knoppen(false);
    const QString bestand = GekozenBestand();
    // The file can have disappeared since the list was filled.
    if (bestand.isEmpty() || !QFileInfo(bestand).isFile()) {
        dlg::showMessage(vba::TVBAInlezer::NietGevondenMelding());
        knoppen(true);
        return;
    }
    const QPalette oudePalet = InlezenProgressBar->palette();
    QPalette geel = oudePalet;
    geel.setColor(QPalette::Highlight, Qt::yellow);
    InlezenProgressBar->setPalette(geel);
    InlezenProgressBar->setValue(0);
    // Declared outside the block: the wait cursor and the reader are gone before a message box or
    // the processing window appears, but the result is still needed then.
    vba::Uitkomst uitkomst;
    {
        dlg::WaitCursor wacht;
        vba::TVBAInlezer inlezer(*HoofdDataModule->ZarnDatabase);
        // AantalRegels has its value once LeesIn has counted the file, hence the maximum is set at
        // the first line. It is at least 1 because a Qt progress bar with the range 0 to 0 shows a
        // busy indicator.
        inlezer.Voortgang = [&](int regel) {
            if (regel == 1)
                InlezenProgressBar->setMaximum(qMax(1, inlezer.AantalRegels()));
            InlezenProgressBar->setValue(regel);
            // The window repaints and the bar moves during a long file.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        inlezer.Bericht = [](const QString &melding) { dlg::showMessage(melding); };
        uitkomst = inlezer.LeesIn(bestand);
        // Copied after a failed read as well. LeesIn clears the reader's values before it opens
        // the file, so nothing of an earlier invoice stays behind in this form.
        VBAFactuurDatum = inlezer.Lezer().VBAFactuurDatum;
        VBAFactuurTijd = inlezer.Lezer().VBAFactuurTijd;
        VBAFactuurID = inlezer.Lezer().VBAFactuurID;
    }
    if (uitkomst.soort != vba::Uitkomst::Ingelezen) {
        InlezenProgressBar->setValue(0);
        InlezenProgressBar->setPalette(oudePalet);
        if (uitkomst.soort == vba::Uitkomst::NietGevonden)
            dlg::showMessage(uitkomst.melding);
        else
            dlg::messageDlg(uitkomst.melding, uitkomst.soort == vba::Uitkomst::Fout ? dlg::MsgType::Error
                                                                                      : dlg::MsgType::Information,
                            dlg::mbOK);
        knoppen(true);
        return;
    }
    // The header values have to be in place by now, since the processing window takes them from
    // this form.
    if (QWidget *verwerken = hfd::createWindow(kVerwerkenVenster))
        dlg::execModal(verwerken);
    InlezenProgressBar->setValue(0);
    InlezenProgressBar->setPalette(oudePalet);
    // Reached after a successful read, so a folder whose file could not be imported is not
    // remembered.
    settings::IniFile(vizaved::bestand()).writeString(kSectie, kSleutel, m_map);
    knoppen(true);
    close();
}

void TVBAFacturenForm::SluitenBitBtnClick() { close(); }
