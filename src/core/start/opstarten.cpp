/*
 * Takes the program from its first environment check to the end of the event loop. QelFact makes a
 * TQelFact, whose start() runs the checks in a fixed order and stops at the first that fails. The
 * data module is opened before the screen is checked, so a failure from there on has to free it
 * again. exec() needs a start() that succeeded; after the loop it drops the registration, the
 * window and the data module, in that order.
 */
#include "core/start/opstarten.h"

#include "core/bedrijven/huidigbedrijf.h"
#include "core/beheer/installatie.h"
#include "core/hoofdvenster/handleiding.h"
#include "core/hoofdvenster/hoofdvenster.h"
#include "core/start/foutafhandeling.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/fouttekst.h"
#include "core/start/lopendeprogrammas.h"
#include "core/start/mapnamen.h"
#include "core/start/programmamap.h"
#include "platform/db/aliases.h"
#include "platform/db/errors.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/qttranslations.h"
#include "platform/format/format.h"
#include "platform/settings/settings.h"

#include <QGuiApplication>
#include <QScreen>

#include <sqlite3.h>

namespace {

// Serves as display name and as the title in the family's registry. It does not begin with "ZARN",
// so ZoekZarnVenster passes over programs registered with it.
const QString kTitel = QStringLiteral("Facturering");
const QString kDatabaseNietOpen = QStringLiteral("De database kan niet worden geopend. Controleer uw instellingen.");
const QString kEngineSleutel = QStringLiteral("\\Software\\Borland\\Database Engine\\Settings\\SYSTEM\\INIT");

} // namespace

QString BDEVersie()
{
    // The storage engine's own version number (3xxxyyy).
    return QString::number(sqlite3_libversion_number());
}

bool ControleerBDEVersie(const QString &versie)
{
    // Text that is no number, or one too large for an int, counts as 0 and is refused like "499".
    // The 3xxxyyy number from BDEVersie() passes easily; the message is for other values, such as
    // an overridden engineVersion() may give.
    bool ok = false;
    int v = versie.toInt(&ok);
    if (!ok)
        v = 0;
    if (v >= 500)
        return true;
    dlg::showMessage(QStringLiteral("De Factureringd-module kan alleen werken met BDE versie 500 of hoger nodig!\r"
                                    "Uw BDE-versie is ") +
                     versie);
    return false;
}

QString ZoekZarnVenster()
{
    // The list runs from newest to oldest, so the first match is the newest program. Making it
    // also clears away registrations of dead programs.
    for (const QString &title : family::runningTitles())
        if (title.startsWith(QLatin1String("ZARN"), Qt::CaseSensitive))
            return title;
    return QString();
}

bool ControleerFamilieProgramma()
{
    const QString title = ZoekZarnVenster();
    if (title.isEmpty())
        return true;
    // The program found may end between the search and this request, or the request may fail to be
    // written. bringForward then returns false and this start goes on, rather than ending with
    // nothing brought forward.
    return !family::bringForward(title);
}

// Dates and numbers share one process locale, so this step and ZetGetalFormaat make the same call.
void ZetDatumFormaat() { fmt::installProcessLocale(); }

void ZetGetalFormaat() { fmt::installProcessLocale(); }

bool ControleerLocalShare(bool aan)
{
    settings::Registry reg(settings::Hive::LocalMachine);
    // Without the key there is nothing to correct; false means "nothing changed", and start-up
    // goes on.
    if (!reg.openKey(kEngineSleutel, false))
        return false;
    const QString gewenst = aan ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    // Compared before the write, so the result tells what was found: with `aan` true, "true" is
    // left alone, while "FALSE" or an absent value gives true.
    const bool anders = reg.readString(QStringLiteral("LOCAL SHARE")).compare(gewenst, Qt::CaseInsensitive) != 0;
    if (anders)
        reg.writeString(QStringLiteral("LOCAL SHARE"), gewenst);
    reg.closeKey();
    return anders;
}

bool ControleerDatabaseConfiguratie()
{
    // The meaning turns round here: true from ControleerLocalShare means the setting was wrong,
    // which ends this start. The next start finds "TRUE" and passes.
    if (!ControleerLocalShare(true))
        return true;
    // The setting is right now; the program ends so that it is started
    // afresh. The machine itself is never restarted.
    dlg::messageDlg(QStringLiteral("Database configuratie is niet goed ingesteld.\r"
                                   "Uw systeem moet opnieuw worden opgestart."),
                    dlg::MsgType::Warning, dlg::mbOK);
    return false;
}

bool ControleerSchermResolutie(const QSize &scherm)
{
    if (scherm.width() >= 800)
        return true;
    dlg::showMessage(QStringLiteral("Schermresolutie is: ") + QString::number(scherm.width()) + QStringLiteral("x") +
                     QString::number(scherm.height()) + QStringLiteral("\r") +
                     QStringLiteral("Schermresolutie moet minstens 800x600 zijn.") + QStringLiteral("\r") +
                     QStringLiteral("De facturerings-module kan niet opgestart worden"));
    return false;
}

TQelFact::TQelFact() = default;

TQelFact::~TQelFact()
{
    // The QPointer is null once the window is gone, so after exec() this deletes nothing. It
    // matters when start() succeeded and exec() was never called.
    delete m_mainWindow.data();
    freeDataModule();
}

QString TQelFact::engineVersion() { return BDEVersie(); }

QSize TQelFact::screenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen the size is -1 by -1, which ControleerSchermResolutie refuses.
    return screen ? screen->size() : QSize();
}

QWidget *TQelFact::createMainWindow(const QString &programmaMap)
{
    auto *w = new THoofdForm;
    // Set after construction, so the constructor of THoofdForm cannot use the folder yet.
    w->ProgrammaMap = programmaMap;
    return w;
}

bool TQelFact::openDataModule()
{
    // FirstStart runs inside the try, so its failures are reported like those of the databases.
    // Each handler frees the data module before its message, so no half-opened one remains while
    // the dialog stands.
    try {
        if (FirstStart)
            FirstStart();
        HoofdDataModule = new THoofddatamodule;
        HoofdDataModule->ZarnSession->open();
        // A restore that was cut off is finished before any database opens.
        if (const QString root = BepaalProgrammaMap(); !root.isEmpty()) {
            RondHerstelAf(root);
            // Older versions kept the installation's files beside the program.
            core::VerplaatsInstallatieBestanden(QCoreApplication::applicationDirPath(), root);
        }
        HoofdDataModule->ZarnDatabase->open();
        HoofdDataModule->ZarnBedrijfDatabase->open();
        return true;
    } catch (const core::BeschadigdAliasBestand &e) {
        freeDataModule();
        dlg::messageDlg(QString::fromStdString(e.what()), dlg::MsgType::Error, dlg::mbOK);
        return false;
    } catch (const db::DbError &e) {
        freeDataModule();
        // A server says why (unreachable, login refused, no such database),
        // naming the alias and the server; a folder as before.
        const bool server = e.kind() == db::ErrorKind::ServerUnreachable ||
                            e.kind() == db::ErrorKind::AuthenticationFailed ||
                            e.kind() == db::ErrorKind::ConnectionLost ||
                            core::isServerPlace(db::IniAliasConfig().path(QStringLiteral("ZarnDatabase")));
        // The reason is added for the three server kinds of error, and for any other DbError when
        // the alias names a server. With a folder the general sentence stands alone.
        dlg::messageDlg(kDatabaseNietOpen + (server ? QStringLiteral("\r") + DatabaseFoutTekst(e) : QString()),
                        dlg::MsgType::Warning, dlg::mbOK);
        return false;
    } catch (...) {
        // Catches what is neither a damaged alias file nor a DbError, for instance another
        // exception thrown by FirstStart.
        freeDataModule();
        dlg::messageDlg(kDatabaseNietOpen, dlg::MsgType::Warning, dlg::mbOK);
        return false;
    }
}

void TQelFact::freeDataModule() { VrijgevenHoofdDataModule(); }

bool TQelFact::start(TApplication *app)
{
    // Qt's own dialogs and buttons speak Dutch like the rest of the program.
    dlg::installDutchQtTranslations();
    if (!ControleerBDEVersie(engineVersion()))
        return false;
    ZetDatumFormaat();
    HuidigBedrijfsNummer = 0;
    ZetDatumFormaat();
    // Comes before the data module, so a start that gives way to another program has opened no
    // database.
    if (!ControleerFamilieProgramma())
        return false;
    ZetGetalFormaat();
    if (!ControleerDatabaseConfiguratie())
        return false;

    m_handler = std::make_unique<TExceptionHandler>();
    if (app) {
        // m_handler keeps ownership; the callback only borrows the pointer and counts on this
        // object being alive.
        TExceptionHandler *handler = m_handler.get();
        app->setOnException([handler](QObject *sender, std::exception_ptr e) { handler->AppException(sender, e); });
    }
    QApplication::setApplicationDisplayName(kTitel);
    if (qApp)
        qApp->setProperty("HelpFile", handleiding::Inhoud());

    if (!openDataModule())
        return false;

    // Asked after openDataModule(), because FirstStart may have made the program root there.
    m_programmaMap = BepaalProgrammaMap();

    if (!ControleerSchermResolutie(screenSize())) {
        // The databases are open by now, and a false result promises that the data module is
        // freed.
        freeDataModule();
        return false;
    }
    m_mainWindow = createMainWindow(m_programmaMap);
    // Other programs of the family see this one by its title.
    m_registration = std::make_unique<family::Registration>(kTitel);
    // The window exists before the registration does, so a request to come forward, which arrives
    // through the event loop, finds it set.
    m_registration->setWindow(m_mainWindow);
    return true;
}

int TQelFact::exec()
{
    if (!m_mainWindow)
        return 0;
    if (!m_mainWindow->isVisible())
        m_mainWindow->showMaximized();
    const int rc = QApplication::exec();
    // Goes before the window, because the registration holds a plain pointer to it. From here on
    // other programs no longer find this one.
    m_registration.reset();
    delete m_mainWindow.data();
    // What was left for deletion when the loop ended (the data module, when
    // the main window closed from inside a dialog) goes now, so the
    // databases are closed properly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    freeDataModule();
    return rc;
}

int QelFact(TApplication &app, std::function<void()> firstStart)
{
    TQelFact start;
    // Has to be set before start(), which calls it while opening the data module.
    start.FirstStart = std::move(firstStart);
    // A refused start also gives exit code 0, so the caller cannot tell it from a normal end.
    if (!start.start(&app))
        return 0;
    return start.exec();
}
