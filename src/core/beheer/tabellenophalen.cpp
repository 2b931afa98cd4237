#include "core/beheer/tabellenophalen.h"
#include "core/bedrijven/bedrijfsmap.h"

#include "core/bedrijven/huidigbedrijf.h"
#include "core/beheer/installatie.h"
#include "core/beheer/mapkeuze.h"
#include "core/vensters/venster.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/programmamap.h"
#include "platform/db/session.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

bool KopieerBestanden(const QString &bron, const QString &doel, const std::function<void()> &perBestand)
{
    const QDir b(bron);
    if (!b.exists())
        return false;
    QDir().mkpath(doel);
    const QStringList bestanden = b.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    const QString db = db::Database::databaseFileName();
    // A database replaced without its journal must not meet the old one's.
    if (bestanden.contains(db))
        for (const QString &bij : db::Database::databaseSideFileNames())
            if (!bestanden.contains(bij))
                QFile::remove(QDir(doel).filePath(bij));
    for (const QString &f : bestanden) {
        const QString naar = QDir(doel).filePath(f);
        if (QFileInfo::exists(naar) && !QFile::remove(naar))
            return false;
        if (!QFile::copy(b.filePath(f), naar))
            return false;
        if (perBestand)
            perBestand();
    }
    return true;
}

bool ZelfdeMap(const QString &a, const QString &b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

TOphalenZarn5TabellenForm::TOphalenZarn5TabellenForm(QWidget *owner) : Venster(owner, Qt::Dialog)
{
    setWindowTitle(QStringLiteral("Ophalen van zarn 5 tabellen:"));
    auto *lay = new QVBoxLayout(this);
    Memo1 = controls::named<QPlainTextEdit>("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("Deze functie haalt nieuwe Zarn 5.0 tabellen op, en kopieert deze \n"
                                       "naar het geselecteerde bedrijf.\n"
                                       "De gegevens die u in dit bedrijf reeds hebt ingevoerd zullen \n"
                                       "overschreven worden.\n"
                                       "Het is aan te raden een bedrijf te selecteren waar nog geen \n"
                                       "gegevens zijn ingevoerd."));
    lay->addWidget(Memo1);
    Kiezer = new TMapKiezer("DriveComboBox1", "DirectoryListBox1");
    lay->addWidget(Kiezer, 1);
    auto *rij = new QHBoxLayout;
    rij->addWidget(new QLabel(QStringLiteral("Zarn 5 tabellen ophalen uit:")));
    // No drive C: here: the start text lies in the machine's temporary folder.
    BronDirEdit = controls::named<QLineEdit>("BronDirEdit", QDir(QDir::tempPath()).filePath(QStringLiteral("Zarn")));
    rij->addWidget(BronDirEdit, 1);
    SpeedButton1 = controls::named<QToolButton>("SpeedButton1");
    SpeedButton1->setText(QStringLiteral(">"));
    rij->addWidget(SpeedButton1);
    lay->addLayout(rij);
    ProgressBar1 = controls::named<QProgressBar>("ProgressBar1");
    ProgressBar1->setValue(0);
    lay->addWidget(ProgressBar1);
    auto *knoppen = new QHBoxLayout;
    OkButton = controls::named<QPushButton>("OkButton", QStringLiteral("&OK"));
    BitBtn1 = controls::named<QPushButton>("BitBtn1", QStringLiteral("&Annuleren"));
    knoppen->addStretch();
    knoppen->addWidget(OkButton);
    knoppen->addWidget(BitBtn1);
    lay->addLayout(knoppen);
    connect(OkButton, &QPushButton::clicked, this, &TOphalenZarn5TabellenForm::OkButtonClick);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
    connect(SpeedButton1, &QToolButton::clicked, this, &TOphalenZarn5TabellenForm::SpeedButton1Click);
    ProgrammaMap = BepaalProgrammaMap();
    resize(460, 480);
}

QString TOphalenZarn5TabellenForm::DoelMap() const
{
    // The company record's Nummer is the open company's number itself.
    return bedrijfsmap::BedrijfsMap(ProgrammaMap, QString::number(HuidigBedrijfsNummer));
}

void TOphalenZarn5TabellenForm::SpeedButton1Click() { BronDirEdit->setText(Kiezer->directory()); }

void TOphalenZarn5TabellenForm::OkButtonClick()
{
    const QString doel = DoelMap();
    const QString bron = BronDirEdit->text();
    if (ZelfdeMap(bron, doel)) {
        dlg::messageDlg(OphalenZelfdeMapMelding, dlg::MsgType::Error, dlg::mbOK);
        return;
    }
    // The company's files are replaced: nobody else may have a database open,
    // nor open one before the copy is done.
    InstallatieSlot slot(ProgrammaMap);
    QString bezet;
    if (!slot.neem(QStringLiteral("De tabellen kunnen niet worden opgehaald"), &bezet)) {
        dlg::messageDlg(bezet, dlg::MsgType::Error, dlg::mbOK);
        return;
    }
    bool gelukt = false;
    {
        dlg::WaitCursor wacht;
        ProgressBar1->setMaximum(164);
        ProgressBar1->setValue(0);
        // The company's database is closed while its files are replaced.
        db::Database *zarn = HoofdDataModule ? HoofdDataModule->ZarnDatabase : nullptr;
        const bool wasOpen = zarn && zarn->connected();
        const bool opDoel = zarn && ZelfdeMap(zarn->directory(), doel);
        if (opDoel && wasOpen)
            zarn->close();
        gelukt = KopieerBestanden(bron, doel, [this] { ProgressBar1->setValue(ProgressBar1->value() + 1); });
        ProgressBar1->setValue(ProgressBar1->maximum());
        if (opDoel && wasOpen)
            zarn->open();
    }
    if (gelukt)
        dlg::messageDlg(OphalenGeluktMelding, dlg::MsgType::Information, dlg::mbOK);
    else
        dlg::messageDlg(OphalenMisluktMelding, dlg::MsgType::Warning, dlg::mbOK);
    close();
}
