/*
 * Lets the user pick a folder with new tables and applies them to one company or to every company
 * in the list. StartUpdateTabellen runs the picker, empties and refills the staging folder, and
 * only then shows TUpdataTabelForm, because the window lists the staged files when it first
 * appears. The start button passes that list to a TabelUpdate, whose log lines land in Memo and
 * whose error texts become message boxes. Closing the window removes the staging folder, so each
 * run begins with StartUpdateTabellen.
 */
#include "core/beheer/tabelupdate.h"

#include "core/algemeen/doorzoekmap.h"
#include "core/algemeen/routines.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/beheer/installatie.h"
#include "core/beheer/mapkeuze.h"
#include "core/vensters/venster.h"
#include "core/start/foutafhandeling.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/mapnamen.h"
#include "core/start/programmamap.h"
#include "platform/db/aliases.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tableops.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Hidden and system files count, subfolders do not. A folder that does not exist gives an empty
// list and so false.
bool heeftBestanden(const QString &map)
{
    return !QDir(map).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty();
}

} // namespace

void StartUpdateTabellen()
{
    if (!HoofdDataModule)
        return;
    const QString aliasPad = HoofdDataModule->AliasPad(QStringLiteral("ZarnDatabase"));
    const QString programmaMap = BepaalProgrammaMap();
    // 1. The folder with the new tables.
    {
        auto *picker = new TUpdateDirForm;
        controls::formVariable<TUpdateDirForm> = picker;
        const QString update = QDir(programmaMap).filePath(QStringLiteral("update"));
        // The picker opens in the "update" folder below the program root when there is one,
        // otherwise in the root itself.
        picker->Kiezer->setDirectory(QDir(update).exists() ? update : programmaMap);
        QPointer<TUpdateDirForm> p(picker);
        dlg::execModal(picker);
        // The pointer is guarded because a form with WA_DeleteOnClose deletes itself once closed;
        // only a form that is still there and lacks that attribute is deleted here.
        if (p && !p->testAttribute(Qt::WA_DeleteOnClose))
            p->deleteLater();
        controls::formVariable<TUpdateDirForm> = nullptr;
    }
    // 2. A fresh staging folder.
    const QString tijdelijk = UpdateTijdelijkeMap(programmaMap);
    // Files left by an earlier run would otherwise show up in the window as tables to update.
    VerwijderTijdelijkeMap(tijdelijk, aliasPad);
    QDir().mkpath(tijdelijk);
    // 3. The update folder must hold files.
    while (!heeftBestanden(UpdateDirectory)) {
        // OK tests the same folder again, so the user can put the files there while the message is
        // open; Cancel ends the command before any window appears.
        if (dlg::messageDlg(GeenUpdateTabellenMelding, dlg::MsgType::Error, dlg::mbOK | dlg::mbCancel) == dlg::mrCancel)
            return;
    }
    // 4. Staged copies; the first that fails ends the copying.
    const QDir bron(UpdateDirectory);
    for (const QString &f : bron.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const QString doel = QDir(tijdelijk).filePath(f);
        // QFile::copy does not overwrite, so a file of that name has to go first or the copy would
        // fail.
        QFile::remove(doel);
        if (!QFile::copy(bron.filePath(f), doel))
            break;
    }
    // 5. The update window.
    auto *w = new TUpdataTabelForm;
    controls::formVariable<TUpdataTabelForm> = w;
    // Must be set before the window is shown: FormShow fills its list from this folder.
    w->TijdelijkeMap = tijdelijk;
    dlg::execModal(w);
}

// ------------------------------------------------------------ the window

TUpdataTabelForm::TUpdataTabelForm(QWidget *owner)
    : controls::Form(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("UpdataTabelForm"));
    setWindowTitle(QStringLiteral("Updaten van tabellen"));
    auto *lay = new QVBoxLayout(this);
    auto *lijsten = new QHBoxLayout;
    auto *links = new QVBoxLayout;
    links->addWidget(new QLabel(QStringLiteral("Te Update tabellen")));
    FileListBox = controls::named<QListWidget>("FileListBox");
    links->addWidget(FileListBox);
    auto *rechts = new QVBoxLayout;
    auto *kop = new QHBoxLayout;
    kop->addWidget(new QLabel(QStringLiteral("Resultaat")));
    kop->addStretch();
    SpeedButton1 = controls::named<QToolButton>("SpeedButton1");
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Opslaan foutoverzicht"));
    // There is nothing to save until a run has written to Memo; BitBtn1Click enables the button
    // afterwards.
    SpeedButton1->setEnabled(false);
    kop->addWidget(SpeedButton1);
    rechts->addLayout(kop);
    Memo = controls::named<QPlainTextEdit>("Memo");
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rechts->addWidget(Memo);
    lijsten->addLayout(links, 1);
    lijsten->addLayout(rechts, 2);
    lay->addLayout(lijsten, 1);
    auto *knoppen = new QHBoxLayout;
    BitBtn1 = controls::named<QPushButton>("BitBtn1", QStringLiteral("Start"));
    BitBtn2 = controls::named<QPushButton>("BitBtn2", QStringLiteral("&Afsluiten"));
    knoppen->addStretch();
    knoppen->addWidget(BitBtn1);
    knoppen->addWidget(BitBtn2);
    lay->addLayout(knoppen);
    connect(BitBtn1, &QPushButton::clicked, this, &TUpdataTabelForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
    connect(SpeedButton1, &QToolButton::clicked, this, &TUpdataTabelForm::SpeedButton1Click);

    BedrijfTabel = controls::named<db::Table>("BedrijfTabel", this);
    if (HoofdDataModule) {
        BedrijfTabel->setSession(HoofdDataModule->ZarnSession);
        BedrijfTabel->setDatabase(HoofdDataModule->ZarnBedrijfDatabase);
        // On a server the update works on the schemas the alias's database
        // holds; each company keeps the other PCs out while it is done.
        const QString zarn = HoofdDataModule->AliasPad(QStringLiteral("ZarnDatabase"));
        // DataMap decides between the two ways of working: a server place makes TabelUpdate
        // address schemas, anything else is treated as the folder holding the company folders.
        DataMap = core::isServerPlace(zarn) ? zarn : HoofdDataModule->ZarnBedrijfDatabase->directory();
        TijdelijkeMap = UpdateTijdelijkeMap(BepaalProgrammaMap());
    }
    BedrijfTabel->setTableName(QStringLiteral("bdrksn.DB"));
    // With this index the companies are walked, and so updated, in order of number.
    BedrijfTabel->setIndexFieldNames(QStringLiteral("Nummer"));
    resize(640, 420);
}

TUpdataTabelForm::~TUpdataTabelForm()
{
    // Cleared only when it still points at this window, so a window registered later keeps its
    // entry.
    if (controls::formVariable<TUpdataTabelForm> == this)
        controls::formVariable<TUpdataTabelForm> = nullptr;
}

void TUpdataTabelForm::showEvent(QShowEvent *event)
{
    controls::Form::showEvent(event);
    // A show event can come more than once in a window's life; the flag keeps the backup warning
    // and the opening of the company list to the first.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TUpdataTabelForm::FormShow()
{
    FileListBox->clear();
    FileListBox->addItems(TabelUpdate::TabelBestanden(TijdelijkeMap));
    dlg::messageDlg(MaakBackupMelding, dlg::MsgType::Warning, dlg::mbOK);
    BedrijfTabel->open();
}

void TUpdataTabelForm::BitBtn1Click()
{
    // Yes takes every number in the list, for example 1, 2 and 5; No takes just the company that
    // is open now.
    QList<int> bedrijven;
    if (dlg::messageDlg(AlleBedrijvenVraag, dlg::MsgType::Information, dlg::mbYes | dlg::mbNo) == dlg::mrYes) {
        for (BedrijfTabel->first(); !BedrijfTabel->eof(); BedrijfTabel->next())
            bedrijven << BedrijfTabel->fieldByName(QStringLiteral("Nummer")).asInteger();
    } else {
        bedrijven << HuidigBedrijfsNummer;
    }
    // Tables are dropped and made again: nobody else may have them open, nor
    // open one before the update is done.
    InstallatieSlot slot(QFileInfo(QDir::cleanPath(DataMap)).path());
    QString bezet;
    // The slot is for the folder above DataMap: "C:/Zarn/Data/" is cleaned to "C:/Zarn/Data",
    // whose path is "C:/Zarn". Without the cleaning, the trailing slash would make it the data
    // folder itself. On a server this slot is not taken, since TabelUpdate::Start takes one per
    // company. The slot object lives until this method returns, so it spans the whole update.
    if (!core::isServerPlace(DataMap) && !slot.neem(QStringLiteral("De tabellen kunnen niet worden bijgewerkt"), &bezet)) {
        dlg::messageDlg(bezet, dlg::MsgType::Error, dlg::mbOK);
        return;
    }
    Memo->clear();
    QStringList bestanden;
    for (int i = 0; i < FileListBox->count(); ++i)
        bestanden << FileListBox->item(i)->text();

    // Neither a second run nor Afsluiten, which would remove the staging folder, may come in
    // between while tables are being replaced.
    BitBtn1->setEnabled(false);
    BitBtn2->setEnabled(false);
    SpeedButton1->setEnabled(false);
    bool fout = false;
    {
        dlg::WaitCursor wacht;
        try {
            // The object lives inside the try block, so its databases on the staging folder are
            // gone before the window can be closed and that folder removed.
            TabelUpdate u(BedrijfTabel->database() ? BedrijfTabel->database()->session() : nullptr, DataMap,
                          TijdelijkeMap);
            u.log = [this](const QString &regel) { Memo->appendPlainText(regel); };
            u.meld = [](const QString &tekst) { dlg::messageDlg(tekst, dlg::MsgType::Error, dlg::mbOK); };
            // No company is touched unless every staged file could be loaded. The outcome is read
            // from FoutOpgetreden and not from Start's result, because Start also returns true
            // when single tables failed.
            if (u.LaadTabellen(bestanden))
                u.Start(bedrijven);
            fout = u.FoutOpgetreden();
        } catch (const std::exception &) {
            fout = true;
            // Reached by what the steps do not catch themselves, such as a company that cannot be
            // opened. The exception ends here, so the buttons below are enabled again and the
            // closing message still appears.
            TExceptionHandler().AppException(this, std::current_exception());
        }
    }
    BitBtn1->setEnabled(true);
    BitBtn2->setEnabled(true);
    SpeedButton1->setEnabled(true);
    dlg::messageDlg(fout ? UpdateFoutMelding : UpdateKlaarMelding, dlg::MsgType::Information, dlg::mbOK);
}

void TUpdataTabelForm::SpeedButton1Click()
{
    const QString naam = dlg::saveFileName(this, QString(), QStringLiteral("UpdateLog.txt"), QStringLiteral("Tekstbestand (*.txt)"));
    if (naam.isEmpty())
        return;
    QString pad = naam;
    // "log" becomes "log.txt", while "log.csv" keeps its own extension.
    if (QFileInfo(pad).suffix().isEmpty())
        pad += QStringLiteral(".txt");
    QFile f(pad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        FoutMelding(QStringLiteral("Kan ") + pad + QStringLiteral(" niet schrijven."));
        return;
    }
    // Declared after the file and so destroyed before it: the stream writes out its buffer while
    // the file is still open.
    QTextStream out(&f);
    out << Memo->toPlainText() << '\n';
}

void TUpdataTabelForm::formClose()
{
    const QString alias = HoofdDataModule ? HoofdDataModule->AliasPad(QStringLiteral("ZarnDatabase")) : QString();
    // The second argument of the removal below is where the process's current directory moves if
    // it is the staging folder: the program root on a server, the alias path when DataMap is
    // empty, otherwise DataMap.
    BedrijfTabel->close();
    // On a server no folder of the company list: the program root instead.
    VerwijderTijdelijkeMap(TijdelijkeMap, core::isServerPlace(alias) ? BepaalProgrammaMap()
                                          : DataMap.isEmpty()        ? alias
                                                                     : DataMap);
}
