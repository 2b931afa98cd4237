#include "core/hoofdvenster/hoofdvenster.h"

#include "platform/controls/colorbutton.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/hoofdvenster/afbeeldingen.h"
#include "core/hoofdvenster/hoofdvensteromgeving.h"
#include "core/instellingen/printerkeuze.h"
#include "core/start/programmamap.h"
#include "platform/controls/versioninfo.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

THoofdForm *HoofdForm = nullptr;

namespace hfd {

Environment &Environment::current()
{
    static Environment e;
    return e;
}

int Environment::effectiveScreenWidth() const
{
    if (screenWidth > 0)
        return screenWidth;
    QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 0;
}

QString Environment::effectiveExecutable() const
{
    return executable.isEmpty() ? QCoreApplication::applicationFilePath() : executable;
}

QString startCaption(const QString &version)
{
    return QStringLiteral("Velquist-IT Facturering versie (") + version + QLatin1Char(')');
}

namespace {
QString companyTail(int number, const QString &name)
{
    return QStringLiteral(") ") + QStringLiteral("    ") + QString::number(number) + QStringLiteral(" - ") + name;
}
} // namespace

QString activationCaption(const QString &version, int number, const QString &name)
{
    return QStringLiteral("Velquist-IT Facturering versie (") + version + companyTail(number, name);
}

QString keyCaption(const QString &version, const QString &edition, int number, const QString &name)
{
    const QString brand = edition == QLatin1String("K") ? QStringLiteral("WYM") : QStringLiteral("QEL");
    return brand + QStringLiteral(" Facturering versie (") + version + companyTail(number, name);
}

} // namespace hfd

namespace {

const QColor kBackground(216, 216, 216);
const QColor kNavy(0, 0, 128);

QFrame *line(QWidget *parent, const QRect &place, const QColor &colour)
{
    auto *f = new QFrame(parent);
    f->setFrameShape(QFrame::NoFrame);
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, colour);
    f->setPalette(pal);
    f->setGeometry(place);
    return f;
}

struct Shortcut {
    const char *button;
    const char *label;
    const char *caption;
    const char *method;
};

// The six shortcut rows, top to bottom; each runs the command of its menu item.
const Shortcut kShortcuts[] = {
    {"OrdersColorBtn", "OrdersLabel", "INVOEREN ORDERS", "Onderhoudbestellingen1Click"},
    {"InvoerenUrenColorBtn", "InvoerenUrenLabel", "INVOEREN UREN", "Invoerenuren1Click"},
    {"AfleverbonnenColorBtn", "AfleverbonnenLabel", "AFLEVERBONNEN", "Afleverbon1Click"},
    {"FactureringColorBtn", "FactureringLabel", "FACTURERING", "Fakturering1Click"},
    {"VBAColorBtn", "VBALabel", "VBA FACTUREN", "VBAfacturenverwerken1Click"},
    {"KopieMakenColorBtn", "KopieMakenLabel", "RESERVEKOPIE MAKEN", "Backupmaken1Click"},
};

} // namespace

QString THoofdForm::shortcutMethod(int row) { return QString::fromLatin1(kShortcuts[row].method); }

THoofdForm::THoofdForm(QWidget *parent) : QMainWindow(parent)
{
    HoofdForm = this;
    setObjectName(QStringLiteral("HoofdForm"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(1016, 695);
    setWindowState(Qt::WindowMaximized);

    VersionInfo1 = new TVersionInfo(this);
    VersionInfo1->setObjectName(QStringLiteral("VersionInfo1"));

    buildControls();
    buildMenu();

    // 1. The name on the window comes from the installation's Zarn.ini.
    const QString exe = hfd::Environment::current().effectiveExecutable();
    HuidigeBedrijfsNaam = hfd::platform::companyNameFromIni(InstallatieMap()).trimmed();
    BedrijfNaamLabel->setText(HuidigeBedrijfsNaam);
    // 2. Dates and numbers are written dd-mm-yyyy and with a decimal comma
    //    by the format layer everywhere; there is nothing to switch here.
    // 3. The registry store of the printers per document kind.
    RegIni = hfd::platform::createRegIni();
    SetPrinterRegIni(RegIni.get());
    // 4. Small screens get the compact layout.
    if (hfd::Environment::current().effectiveScreenWidth() <= 800)
        compactLayout();
    // 5. The edition kind of the sibling program: it only changes the
    //    caption's brand, and stays empty without the sibling's table.
    m_edition = hfd::platform::editionKind();
    // 6. and 7. The version in the caption.
    VersionInfo1->setFileName(exe);
    m_version = VersionInfo1->VersionText(acmRelease);
    QApplication::setApplicationDisplayName(QStringLiteral("Facturering"));
    setWindowTitle(hfd::startCaption(m_version));

    connect(qApp, &QGuiApplication::focusWindowChanged, this, &THoofdForm::focusWindowChanged);
    connect(&hfd::Registry::instance(), &hfd::Registry::changed, this, &THoofdForm::updateCommandStates);
    updateCommandStates();
}

THoofdForm::~THoofdForm()
{
    if (HoofdForm == this)
        HoofdForm = nullptr;
    if (&PrinterRegIni() == RegIni.get())
        SetPrinterRegIni(nullptr);
}

void THoofdForm::buildControls()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_client->setMouseTracking(true);
    m_client->installEventFilter(this);
    setCentralWidget(m_client);

    QZImage = new QLabel(m_client);
    QZImage->setObjectName(QStringLiteral("QZImage"));
    QZImage->setGeometry(8, 8, 350, 208);
    QZImage->setPixmap(hfd::productLogo(QSize(350, 208)));
    QZImage->setCursor(Qt::PointingHandCursor);
    QZImage->installEventFilter(this);

    m_navyLine = line(m_client, QRect(360, 137, 597, 1), kNavy);
    m_navyLine->setObjectName(QStringLiteral("NavyShape"));

    const char *helpdeskNames[] = {"HelpdeskLabel", "Label8", "Label9"};
    // The supplier who installs the program fills these in; a label of
    // which nothing is set shows nothing.
    const hfd::platform::Helpdesk helpdesk = hfd::platform::helpdeskFromIni(InstallatieMap());
    auto regel = [](const QString &kop, const QString &waarde) { return waarde.isEmpty() ? QString() : kop + waarde; };
    const QString helpdeskTexts[] = {
        regel(QStringLiteral("Helpdesk: "), helpdesk.telefoon),
        regel(QStringLiteral("E-mail: "), helpdesk.email),
        regel(QStringLiteral("Internet: "), helpdesk.internet),
    };
    // The telephone above the navy line, beside the first bullet; the
    // addresses below it, the e-mail beside the second bullet.
    const int helpdeskTops[] = {108, 155, 175};
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(helpdeskTexts[i], m_client);
        l->setObjectName(QString::fromLatin1(helpdeskNames[i]));
        l->setGeometry(770, helpdeskTops[i], 230, 16);
        m_helpdeskLabels << l;
    }

    auto bullet = [this](const char *name, int top) {
        auto *b = new TColorBtn(m_client);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(720, top, 25, 25);
        b->setButtonColor(TColorBtn::mainWindowColor());
        b->setEnabled(false);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    ColorBtn5 = bullet("ColorBtn5", 101);
    ColorBtn6 = bullet("ColorBtn6", 148);

    QFont labelFont(QStringLiteral("MS Sans Serif"));
    labelFont.setPixelSize(13);
    int row = 0;
    for (const Shortcut &s : kShortcuts) {
        const int top = 263 + 40 * row;
        auto *b = new TColorBtn(m_client);
        b->setObjectName(QString::fromLatin1(s.button));
        b->setGeometry(15, top, 25, 25);
        b->setButtonColor(TColorBtn::mainWindowColor());
        b->setMouseTracking(true);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, row] { runCommand(shortcutMethod(row)); });
        m_buttons << b;

        auto *l = new QLabel(QString::fromLatin1(s.caption), m_client);
        l->setObjectName(QString::fromLatin1(s.label));
        l->setFont(labelFont);
        l->setGeometry(64, top + 3, 180, 18);
        l->setMouseTracking(true);
        l->installEventFilter(this);
        m_labels << l;

        auto *under = line(m_client, QRect(39, 287 + 40 * row, 214, 1), kNavy);
        under->setObjectName(QStringLiteral("Shape%1").arg(row + 1));
        m_lines << under;
        ++row;
    }

    BedrijfNaamLabel = new QLabel(m_client);
    BedrijfNaamLabel->setObjectName(QStringLiteral("BedrijfNaamLabel"));
    BedrijfNaamLabel->setGeometry(383, 616, 378, 27);
    BedrijfNaamLabel->setAlignment(Qt::AlignCenter);
    QFont nameFont(QStringLiteral("Arial"));
    nameFont.setPixelSize(24);
    BedrijfNaamLabel->setFont(nameFont);
    QPalette namePal = BedrijfNaamLabel->palette();
    namePal.setColor(QPalette::WindowText, kNavy);
    BedrijfNaamLabel->setPalette(namePal);
}

void THoofdForm::compactLayout()
{
    auto shift = [](QWidget *w, int dx, int dy, int dw = 0) {
        const QRect g = w->geometry();
        w->setGeometry(g.x() + dx, g.y() + dy, g.width() + dw, g.height());
    };
    shift(ColorBtn5, -150, -30);
    shift(ColorBtn6, -150, -30);
    // The addresses end inside the 800 pixels.
    for (QLabel *l : m_helpdeskLabels)
        shift(l, -170, -30, -40);
    // The logo shrinks to end above the first shortcut row, which moves up.
    const QSize logo(303, 180);
    QZImage->setGeometry(QRect(QZImage->pos(), logo));
    QZImage->setPixmap(hfd::productLogo(logo));
    shift(m_navyLine, 0, -30);
    for (TColorBtn *b : m_buttons)
        shift(b, 0, -65);
    for (QFrame *f : m_lines)
        shift(f, 0, -65, -60);
    for (QLabel *l : m_labels)
        shift(l, -5, -65);
    shift(BedrijfNaamLabel, -205, -135);
}


// --- Activation -----------------------------------------------------------

void THoofdForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_ownWindow) {
        m_ownWindow = windowHandle();
        // Every key passes the window before its controls.
        if (m_ownWindow)
            m_ownWindow->installEventFilter(this);
    }
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_selectionQueued = true;
        QTimer::singleShot(0, this, &THoofdForm::FormActivate);
    }
}

void THoofdForm::focusWindowChanged(QWindow *window)
{
    if (!window || m_closed)
        return;
    if (window == m_ownWindow) {
        const bool fromModeless = m_cameFrom == CameFrom::Modeless;
        m_cameFrom = CameFrom::Nothing;
        if (fromModeless && !m_selecting && !m_selectionQueued && m_modalDepth == 0) {
            m_selectionQueued = true;
            QTimer::singleShot(0, this, &THoofdForm::FormActivate);
        }
        return;
    }
    const Qt::WindowType type = window->type();
    if (type == Qt::Popup || type == Qt::ToolTip)
        return;
    const bool modal = m_modalDepth > 0 || window->modality() != Qt::NonModal ||
                       QApplication::activeModalWidget() != nullptr;
    m_cameFrom = modal ? CameFrom::Modal : CameFrom::Modeless;
}

void THoofdForm::FormActivate()
{
    m_selectionQueued = false;
    // A modal window of the program (a message of the monitor, say) keeps
    // the user; selection waits for the next return to the main window.
    if (m_closed || m_selecting || QApplication::activeModalWidget())
        return;
    selectCompany();
    if (!m_closed)
        setWindowTitle(hfd::activationCaption(m_version, HuidigBedrijfsNummer, HuidigeBedrijfsNaam));
}

void THoofdForm::selectCompany()
{
    m_selecting = true;
    ++m_modalDepth;
    QPointer<THoofdForm> self(this);
    QWidget *w = hfd::createWindow(QStringLiteral("TSelectBedrijfForm"));
    if (w)
        dlg::execModal(w);
    if (!self)
        return;
    --m_modalDepth;
    m_selecting = false;
    // Coming back from the dialog is no return from a modeless window.
    m_cameFrom = CameFrom::Nothing;
}

// --- Keys -------------------------------------------------------------------

void THoofdForm::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (m_closed)
        return;
    if (key == Qt::Key_F3) {
        if (!m_selecting)
            selectCompany();
    } else if (key == Qt::Key_F1 && !(modifiers & Qt::ControlModifier)) {
        // Ctrl+F1 is the menu's "Help" (the function keys), not the contents.
        showHelp(0);
    }
    if (!m_closed)
        setWindowTitle(hfd::keyCaption(m_version, m_edition, HuidigBedrijfsNummer, HuidigeBedrijfsNaam));
}

// --- Hovering and the events of the controls ---------------------------------

void THoofdForm::hoverButton(TColorBtn *button)
{
    // One white button at a time, and never one that cannot be pressed.
    hoverBackground();
    if (!button->isEnabled())
        return;
    button->setButtonColor(Qt::white);
    button->setFocus(Qt::MouseFocusReason);
}

void THoofdForm::hoverBackground()
{
    for (TColorBtn *b : m_buttons)
        b->setButtonColor(TColorBtn::mainWindowColor());
    ColorBtn5->setButtonColor(TColorBtn::mainWindowColor());
}

bool THoofdForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ownWindow && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        FormKeyDown(key->key(), key->modifiers());
        return false;
    }
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        for (int i = 0; i < m_buttons.size(); ++i) {
            if (watched == m_buttons[i] || watched == m_labels[i]) {
                hoverButton(m_buttons[i]);
                // The label's own move must not reach the window behind it.
                return watched == m_labels[i] && event->type() == QEvent::MouseMove;
            }
        }
        if (watched == m_client && event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            if (!m_client->childAt(at))
                hoverBackground();
        }
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        auto *w = qobject_cast<QWidget *>(watched);
        const bool inside = w && w->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (inside && watched == QZImage) {
            QZImageClick();
            return true;
        }
        const int i = m_labels.indexOf(qobject_cast<QLabel *>(watched));
        if (inside && i >= 0) {
            runCommand(shortcutMethod(i));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- Closing ----------------------------------------------------------------

void THoofdForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_closed)
        return;
    m_closed = true;
    closeDataModule();
    // The program ends with its main window, also while a dialog of it is
    // still open (company selection's "&Afsluiten" closes us from inside its
    // own modal loop). The window itself is freed by its owner once the
    // event loop has returned, never from inside that nested loop.
    QCoreApplication::exit(0);
}

void THoofdForm::closeDataModule() { hfd::platform::closeDataModule(m_modalDepth == 0); }
