/*
 * Lets the user browse folders for letters and create, open or delete them. ZetMap is the centre
 * of the maintenance window: it sets m_map, rebuilds the folder list and has the file list read
 * again, and the buttons then work on the selected file in that folder. A second, modal window
 * asks for a model and a name and makes the new letter. Neither list watches the disk, so the file
 * list is read again after a change made here.
 */
#include "catalogue/mailing/brieven.h"

#include "catalogue/mailing/brievenregels.h"
#include "catalogue/mailing/mailingmappen.h"
#include "core/algemeen/routines.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr Qt::WindowFlags kVensterVlaggen = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

QPushButton *knop(const char *naam, const QString &tekst, QWidget *ouder)
{
    auto *b = controls::named<QPushButton>(naam, tekst, ouder);
    // Keeps Enter in a list or edit field from pressing a button, which matters with Verwijderen
    // among them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TOnderhoudBrievenForm::TOnderhoudBrievenForm(QWidget *owner) : Venster(owner, kVensterVlaggen)
{
    setWindowTitle(QStringLiteral("Onderhoud brieven"));
    auto *lay = new QVBoxLayout(this);
    auto *paneel = controls::named<QGroupBox>("BriefSelecterenPanel", QStringLiteral("Brief selecteren"), this);
    auto *lijsten = new QHBoxLayout(paneel);
    m_mappen = controls::named<QListWidget>("BrievenDirectoryListBox", paneel);
    m_bestanden = controls::named<QListWidget>("BrievenFileListBox", paneel);
    m_mappen->setMinimumSize(220, 260);
    m_bestanden->setMinimumSize(260, 260);
    lijsten->addWidget(m_mappen);
    lijsten->addWidget(m_bestanden);
    lay->addWidget(paneel);

    auto *afsluiten = knop("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    auto *nieuw = knop("NieuwBitBtn", QStringLiteral("&Nieuw"), this);
    auto *wijzigen = knop("WijzigenBitBtn", QStringLiteral("&Wijzigen"), this);
    auto *verwijderen = knop("VerwijderenBitBtn", QStringLiteral("&Verwijderen"), this);
    auto *knoppen = new QHBoxLayout;
    for (QPushButton *b : {afsluiten, nieuw, wijzigen, verwijderen})
        knoppen->addWidget(b);
    knoppen->addStretch();
    lay->addLayout(knoppen);

    // A folder is entered as in a folder list: by a double click or Enter.
    connect(m_mappen, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { ZetMap(item->data(Qt::UserRole).toString()); });
    connect(afsluiten, &QPushButton::clicked, this, &QWidget::close);
    connect(nieuw, &QPushButton::clicked, this, &TOnderhoudBrievenForm::NieuwBitBtnClick);
    connect(wijzigen, &QPushButton::clicked, this, &TOnderhoudBrievenForm::WijzigenBitBtnClick);
    connect(verwijderen, &QPushButton::clicked, this, &TOnderhoudBrievenForm::VerwijderenBitBtnClick);

    const QString map = mailing::BrievenMap();
    // An empty message means the folder can be used. Otherwise the window still opens, but m_map
    // stays empty and so do both lists.
    const QString melding = brieven::MapMelding(map);
    if (melding.isEmpty())
        ZetMap(map);
    else
        FoutMelding(melding);
    adjustSize();
    // Fixes the size just worked out by adjustSize, so the order of the two matters.
    setFixedSize(size());
    centreOnScreen();
}

void TOnderhoudBrievenForm::ZetMap(const QString &map)
{
    // An absolute, cleaned path has no "." or ".." parts and no closing slash, so each piece of
    // the split below is a real folder name. It is stored before the list, and with it the
    // activated item, is cleared.
    m_map = QDir::cleanPath(QDir(map).absolutePath());
    m_mappen->clear();
    // The folder's path from the root down, then its subfolders one step in.
    QStringList delen = m_map.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString pad;
    const QFileIconProvider iconen;
    // The text is indented by two spaces per level for display only; the full path travels in
    // UserRole, which is what activating a row reads back.
    const auto voegToe = [&](const QString &tekst, const QString &volledig, int diepte) {
        auto *item = new QListWidgetItem(iconen.icon(QFileIconProvider::Folder),
                                         QString(diepte * 2, QLatin1Char(' ')) + tekst, m_mappen);
        item->setData(Qt::UserRole, volledig);
        return item;
    };
    voegToe(QStringLiteral("/"), QStringLiteral("/"), 0);
    int diepte = 1;
    // For "/data/brieven" this adds "data" at level 1 and "brieven" at level 2 with the path
    // "/data/brieven", and leaves diepte at 3 for the subfolders.
    for (const QString &deel : delen) {
        pad += QLatin1Char('/') + deel;
        voegToe(deel, pad, diepte++);
    }
    // Must come before the subfolders are added: at this point the last row is the opened folder
    // itself.
    m_mappen->setCurrentRow(m_mappen->count() - 1);
    for (const QString &sub : brieven::Mappen(m_map))
        voegToe(sub, QDir(m_map).filePath(sub), diepte);
    leesBestanden();
}

void TOnderhoudBrievenForm::leesBestanden()
{
    // Cleared before the test, so without a folder no old names remain.
    m_bestanden->clear();
    if (m_map.isEmpty())
        return;
    const QFileIconProvider iconen;
    for (const QString &naam : brieven::Bestanden(m_map))
        new QListWidgetItem(iconen.icon(QFileInfo(QDir(m_map).filePath(naam))), naam, m_bestanden);
}

QString TOnderhoudBrievenForm::gekozenBrief() const
{
    const QListWidgetItem *item = m_bestanden->currentItem();
    // A list can have a current item that is not selected, and that does not count as a choice.
    // The callers recognise the empty result and show a message.
    if (!item || !item->isSelected())
        return QString();
    return QDir(m_map).filePath(item->text());
}

void TOnderhoudBrievenForm::NieuwBitBtnClick()
{
    auto *venster = new TMakeNewLetterForm(this);
    dlg::execModal(venster);
    // Read again whatever the outcome, as the result of the modal window is not looked at.
    leesBestanden();
}

void TOnderhoudBrievenForm::WijzigenBitBtnClick()
{
    const QString brief = gekozenBrief();
    if (brief.isEmpty()) {
        FoutMelding(QString::fromUtf8(brieven::kGeenSelectieMelding));
        return;
    }
    StartProgramma(brief, {}, m_map, 1);
}

void TOnderhoudBrievenForm::VerwijderenBitBtnClick()
{
    const QString brief = gekozenBrief();
    if (brief.isEmpty()) {
        FoutMelding(QString::fromUtf8(brieven::kGeenSelectieMelding));
        return;
    }
    // Any answer but Yes, closing the box included, leaves the letter alone.
    if (BerichtVenster(QStringLiteral("Verwijderen"), QString::fromUtf8(brieven::kVerwijderVraag),
                       dlg::MB_YESNO | dlg::MB_ICONQUESTION) != dlg::IDYES)
        return;
    // After a failure the list is not rebuilt, so the selection stays for another attempt.
    if (brieven::VerwijderBrief(brief))
        leesBestanden();
    else
        FoutMelding(QString::fromUtf8(brieven::kNietVerwijderdMelding));
}

TMakeNewLetterForm::TMakeNewLetterForm(QWidget *owner) : controls::Form(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("MakeNewLetterForm"));
    setWindowTitle(QStringLiteral("Maak een nieuwe brief"));
    // Lets formKeyDown see Escape while one of the edit fields has the focus.
    setKeyPreview(true);
    auto *lay = new QVBoxLayout(this);
    auto *paneel = controls::named<QGroupBox>("Panel1", this);
    auto *rijen = new QFormLayout(paneel);
    m_model = controls::named<QLineEdit>("OnBaseEdit", paneel);
    m_nieuw = controls::named<QLineEdit>("NewNameEdit", paneel);
    m_model->setMinimumWidth(360);
    rijen->addRow(QStringLiteral("Maak een nieuwe brief op basis van"), m_model);
    rijen->addRow(QStringLiteral("Met de naam"), m_nieuw);
    lay->addWidget(paneel);
    auto *annuleren = knop("AnnulerenBitBtn", QStringLiteral("&Annuleren"), this);
    auto *maak = knop("MaakDeBriefBitBtn", QStringLiteral("&Maak de brief"), this);
    auto *knoppen = new QHBoxLayout;
    knoppen->addStretch();
    knoppen->addWidget(annuleren);
    knoppen->addWidget(maak);
    lay->addLayout(knoppen);
    connect(annuleren, &QPushButton::clicked, this, &TMakeNewLetterForm::AnnulerenBitBtnClick);
    connect(maak, &QPushButton::clicked, this, &TMakeNewLetterForm::MaakDeBriefBitBtnClick);

    const QString map = mailing::BrievenMap();
    // Both names are only proposals worked out from the letters folder; the button uses the texts
    // as they stand in the fields when it is pressed.
    m_model->setText(brieven::ModelBrief(map));
    m_nieuw->setText(brieven::NieuweBrief(map));
    adjustSize();
    setFixedSize(size());
}

void TMakeNewLetterForm::MaakDeBriefBitBtnClick()
{
    if (!brieven::MaakBrief(m_model->text(), m_nieuw->text()))
        dlg::messageDlg(QString::fromUtf8(brieven::kNietAangemaaktMelding), dlg::MsgType::Warning, dlg::mbOK);
    // The window closes after a failure too, once the warning has been read; another attempt
    // starts again from the Nieuw button.
    dlg::done(this, dlg::mrOk);
}

void TMakeNewLetterForm::AnnulerenBitBtnClick() { dlg::done(this, dlg::mrCancel); }

bool TMakeNewLetterForm::formKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        AnnulerenBitBtnClick();
        // Reports the key as handled; all other keys go on to the base form.
        return true;
    }
    return controls::Form::formKeyDown(event);
}
