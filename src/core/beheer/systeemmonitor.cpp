/*
 * Describes the running program as lines of text (its databases, datasets, windows and locks) and
 * shows them in a window that stays on top. The functions in sysmon turn a session or an object
 * tree into lines; TSysMonForm chooses among them by the ticks in its menus. The timer and the
 * Refresh command both end in Vernieuw, which asks ServerDatabase whether the companies are on a
 * server. If so, the three boxes count sessions and locks, otherwise they give the sizes of lock
 * files in PrivateDir and NetDir. Automatic and manual refresh exclude each other, and the timer
 * and the Refresh command follow that choice.
 */
#include "core/beheer/systeemmonitor.h"

#include "core/vensters/venster.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/mapnamen.h"
#include "platform/db/errors.h"
#include "platform/db/serverlocks.h"
#include "platform/db/session.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace sysmon {

namespace {

constexpr int kBlok = 128;
constexpr int kNiveaus = 5;

// A window of the program itself: Qt's own dialogs, menus and pop-ups are
// windows too, but no part of the program.
bool isProgrammaVenster(const QObject *o)
{
    const auto *w = qobject_cast<const QWidget *>(o);
    if (!w || !w->isWindow())
        return false;
    if (!qobject_cast<const controls::Form *>(w) && !qobject_cast<const QMainWindow *>(w)
        && !qobject_cast<const QDialog *>(w))
        return false;
    // Qt's own classes are told apart by their first letter, so a QMessageBox passes the casts
    // above and is still dropped here. className() gives the nearest class with Q_OBJECT: a window
    // class of the program without that macro reports its Qt base and is left out too.
    return !QString::fromLatin1(w->metaObject()->className()).startsWith(QLatin1Char('Q'));
}

QString voorvoegsel(int niveau)
{
    // The level followed by two spaces for each level: level 2 gives "2" and four spaces.
    return QString::number(niveau) + QString(2 * niveau, QLatin1Char(' '));
}

// Walks the object tree depth first. An object that is no program window adds no line, but its
// children are still visited, so the number in a line is the depth in the tree and may skip
// values.
void loop(const QObject *o, int niveau, QStringList &regels)
{
    if (isProgrammaVenster(o))
        regels << voorvoegsel(niveau) + o->objectName() + QStringLiteral(" : ")
                      + QString::fromLatin1(o->metaObject()->className());
    // Tested after the line is written: an object at level 5 is still shown, its children are not.
    if (niveau >= kNiveaus)
        return;
    for (const QObject *kind : o->children())
        loop(kind, niveau + 1, regels);
}

} // namespace

QString BlokGrootte(const QString &bestand)
{
    QFile f(bestand);
    // A file that is missing and one that may not be read give the same answer.
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("Fout");
    // Whole blocks only: 300 bytes give 2, and a file under 128 bytes gives 0.
    return QString::number(f.size() / kBlok);
}

QString StaatNaam(db::DatasetState staat)
{
    // Indexed by the number of the state, so the order here has to follow db::DatasetState. A
    // number outside the table still gives a readable name: 10 becomes "ds10".
    static const char *const namen[] = {"dsInactive",   "dsBrowse", "dsEdit",     "dsInsert",    "dsSetKey",
                                        "dsCalcFields", "dsFilter", "dsNewValue", "dsOldValue", "dsCurValue"};
    const int i = static_cast<int>(staat);
    if (i >= 0 && i < int(std::size(namen)))
        return QString::fromLatin1(namen[i]);
    return QStringLiteral("ds") + QString::number(i);
}

QStringList DatabaseRegels(const db::Session &sessie, const Weergave &weergave)
{
    QStringList regels{QStringLiteral("Databases"), QString()};
    for (db::Database *d : sessie.databases()) {
        regels << d->aliasName() << QString();
        for (db::Dataset *ds : d->datasets()) {
            // With all three parts switched on a line reads like "Klanten :  -Active -dsBrowse
            // -Hoofd". A dataset without a parent ends in a bare " -".
            QString r = ds->objectName() + QStringLiteral(" : ");
            if (weergave.active)
                r += ds->active() ? QStringLiteral(" -Active") : QStringLiteral(" -Inactive");
            if (weergave.state)
                r += QStringLiteral(" -") + StaatNaam(ds->state());
            if (weergave.owner)
                r += QStringLiteral(" -") + (ds->parent() ? ds->parent()->objectName() : QString());
            regels << r;
        }
    }
    regels << QString();
    return regels;
}

QStringList ComponentRegels(const QList<QObject *> &wortels)
{
    QStringList regels{QStringLiteral("Components"), QString()};
    // The roots start at level 1, which leaves room for four levels of children below them.
    for (const QObject *o : wortels)
        loop(o, 1, regels);
    return regels;
}

QStringList ComponentRegels()
{
    // What the application owns: its own children and the windows without
    // an owner, in a steady order.
    QList<QObject *> wortels = qApp->children();
    QList<QObject *> vensters;
    // A window that has an owner is passed over here, because loop comes to it through that owner
    // and would otherwise show it twice.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!w->parent() && !wortels.contains(w))
            vensters << w;
    // topLevelWidgets promises no order; without the sort, lines could change places between two
    // refreshes. Windows with equal names keep the order in which they were found.
    std::stable_sort(vensters.begin(), vensters.end(),
                     [](const QObject *a, const QObject *b) { return a->objectName() < b->objectName(); });
    wortels += vensters;
    return ComponentRegels(wortels);
}

namespace {

// The company database of the session: "ZarnDatabase", else its first.
db::Database *bedrijfsDatabase(const db::Session *sessie)
{
    if (!sessie)
        return nullptr;
    if (db::Database *d = sessie->findDatabase(QStringLiteral("ZarnDatabase")))
        return d;
    const QList<db::Database *> alle = sessie->databases();
    // Null when the session has no databases; LockMap and ServerDatabase both test for it.
    return alle.isEmpty() ? nullptr : alle.first();
}

QString slotRegel(const db::ServerLock &l)
{
    QString wat;
    // There is no default branch, so a compiler can warn when a new kind is added; until it has a
    // case here its description stays empty.
    switch (l.kind) {
    case db::ServerLock::Kind::Record:
        wat = QStringLiteral("record %1 in %2").arg(l.rowId).arg(l.table);
        break;
    case db::ServerLock::Kind::Open: wat = QStringLiteral("tabel %1 geopend").arg(l.table); break;
    case db::ServerLock::Kind::ExclusiveOpen: wat = QStringLiteral("tabel %1 exclusief geopend").arg(l.table); break;
    case db::ServerLock::Kind::Write: wat = QStringLiteral("schrijft in %1").arg(l.table); break;
    case db::ServerLock::Kind::Gate: wat = QStringLiteral("houdt de andere programma's buiten"); break;
    case db::ServerLock::Kind::Other: wat = QStringLiteral("andere vergrendeling"); break;
    }
    // The four texts are filled in by one call, so a "%1" inside a holder's name is not taken for
    // a placeholder. A lock that is still waited for reads like "4711 Jan : record 12 in Klanten
    // (wacht)".
    return QStringLiteral("%1 %2 : %3%4")
        .arg(QString::number(l.pid), l.holder, wat, l.granted ? QString() : QStringLiteral(" (wacht)"));
}

} // namespace

QString LockMap(const db::Session *sessie)
{
    db::Database *d = bedrijfsDatabase(sessie);
    // Empty when there is no database, or when it is on a server, where no lock folder applies.
    if (!d || d->isServer())
        return QString();
    const QString map = d->directory();
    return map.isEmpty() ? QString() : QDir(map).filePath(QStringLiteral("locks"));
}

db::Database *ServerDatabase(const db::Session *sessie)
{
    // A null result means "not on a server": the constructor and Vernieuw choose between server
    // counts and lock files by it.
    db::Database *d = bedrijfsDatabase(sessie);
    if (!d || !d->isServer())
        return nullptr;
    if (d->connected())
        return d;
    // Before a company is chosen the company list is open on the same
    // server: its connection sees the same sessions and locks.
    const QString server = d->session() ? d->session()->aliases().path(d->aliasName()) : QString();
    // Compares what the aliases stand for, not their names, so another alias counts only if it
    // names exactly the same place.
    for (db::Database *ander : sessie->databases())
        if (ander->connected() && ander->isServer() && ander->session()
            && ander->session()->aliases().path(ander->aliasName()) == server)
            return ander;
    // Handed back although it is not connected, so that callers still see a server; ServerRegels
    // then writes that there is no connection.
    return d;
}

// Besides the lines, fills *aantallen, when given, with the number of sessions, of record locks
// and of open tables, in that order. Without a connection, or when a query fails, the reason
// becomes a line of the text and the counts are 0.
QStringList ServerRegels(db::Database &database, int (*aantallen)[3])
{
    // The server as the alias names it, without the schema the program adds.
    QString alias = database.session() ? database.session()->aliases().path(database.aliasName()) : QString();
    if (!db::isServerLocation(alias))
        alias = database.directory();
    QStringList regels{QStringLiteral("Server ") + core::serverOfPlace(alias), QString()};
    int tel[3] = {0, 0, 0};
    if (!database.connected()) {
        regels << QStringLiteral("Geen verbinding met de server.");
    } else {
        try {
            // Both lists are fetched before a heading is written, so a DbError leaves only its
            // message under the server's name, not half a report.
            const QList<db::ServerSession> sessies = db::ServerLockManager::sessions(database);
            const QList<db::ServerLock> sloten = db::ServerLockManager::locks(database);
            regels << QStringLiteral("Sessies") << QString();
            for (const db::ServerSession &s : sessies)
                regels << QStringLiteral("%1 %2 %3 sinds %4 %5%6")
                              .arg(QString::number(s.pid), s.holder,
                                   s.address.isEmpty() ? QStringLiteral("lokaal") : s.address,
                                   s.since.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")), s.state,
                                   s.own ? QStringLiteral(" (deze monitor)") : QString());
            regels << QString() << QStringLiteral("Vergrendelingen") << QString();
            for (const db::ServerLock &l : sloten) {
                regels << slotRegel(l);
                // Locks of the kinds Write, Gate and Other are listed but not counted, and a lock
                // that is waited for counts like a granted one. Two record locks, one exclusive
                // open and one write give 2 records and 1 table.
                if (l.kind == db::ServerLock::Kind::Record)
                    ++tel[1];
                else if (l.kind == db::ServerLock::Kind::Open || l.kind == db::ServerLock::Kind::ExclusiveOpen)
                    ++tel[2];
            }
            tel[0] = int(sessies.size());
        } catch (const db::DbError &e) {
            regels << e.message();
        }
    }
    regels << QString();
    // Zeros are copied as well, so the caller never keeps the counts of an earlier refresh.
    if (aantallen)
        std::copy(std::begin(tel), std::end(tel), *aantallen);
    return regels;
}

} // namespace sysmon

// Without a session of its own the window takes the one of the main data module. That may be
// missing too: m_sessie is then null, which the sysmon functions and Vernieuw allow for.
TSysMonForm::TSysMonForm(QWidget *owner, db::Session *sessie)
    : Venster(owner, Qt::Window | Qt::WindowStaysOnTopHint),
      m_sessie(sessie ? sessie : (HoofdDataModule ? HoofdDataModule->ZarnSession : nullptr))
{
    setWindowTitle(QStringLiteral("Systeem monitor"));
    // Closing hides the window; the next use of the command makes a new one.
    setFreeOnClose(false);

    MainMenu1 = controls::named<QMenuBar>("MainMenu1", this);
    // Keep the menu in the window on every platform.
    MainMenu1->setNativeMenuBar(false);

    QMenu *instelling = MainMenu1->addMenu(QStringLiteral("Refresh setting"));
    instelling->setObjectName(QStringLiteral("Refreshsetting1"));
    // The starting state is manual: this tick off, Manual1 on, Refresh1 enabled and the timer not
    // started. These four have to agree, since Automatic1Click and Manual1Click return early on
    // the ticks alone.
    Automatic1 = menuItem("Automatic1", QStringLiteral("Automatic"), true, false);
    Manual1 = menuItem("Manual1", QStringLiteral("Manual"), true, true);
    Rate1 = menuItem("Rate1", QStringLiteral("Rate"), false, false);
    instelling->addAction(Automatic1);
    instelling->addAction(Manual1);
    instelling->addSeparator();
    instelling->addAction(Rate1);

    Refresh1 = menuItem("Refresh1", QStringLiteral("Refresh"), false, false);
    MainMenu1->addAction(Refresh1);

    QMenu *view = MainMenu1->addMenu(QStringLiteral("View"));
    view->setObjectName(QStringLiteral("View1"));
    Active1 = menuItem("Active1", QStringLiteral("Active"), true, true);
    State1 = menuItem("State1", QStringLiteral("State"), true, true);
    Owner1 = menuItem("Owner1", QStringLiteral("Owner"), true, true);
    view->addActions({Active1, State1, Owner1});

    QMenu *file = MainMenu1->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("File1"));
    Databasedir1 = menuItem("Databasedir1", QStringLiteral("Database dir"), false, false);
    Netdir1 = menuItem("Netdir1", QStringLiteral("Net dir"), false, false);
    file->addActions({Databasedir1, Netdir1});

    QMenu *type = MainMenu1->addMenu(QStringLiteral("Type"));
    type->setObjectName(QStringLiteral("Type1"));
    // These two do not exclude each other; with both ticked the text holds both parts. They and
    // the items under View have no handler here: Vernieuw reads their ticks, so a change shows at
    // the next refresh.
    Databases1 = menuItem("Databases1", QStringLiteral("Databases"), true, true);
    Components1 = menuItem("Components1", QStringLiteral("Components"), true, false);
    type->addActions({Databases1, Components1});

    // Choosing a mode toggles nothing by itself: the handlers decide.
    connect(Automatic1, &QAction::triggered, this, [this](bool nu) {
        // Qt has already flipped the tick when triggered arrives, so it is put back first and the
        // handler sees the old state. A click while Automatic is off gives nu = true, the tick
        // goes back to off and Automatic1Click switches over; a click while it is on finds it on
        // and changes nothing. setChecked does not emit triggered, so this does not call itself
        // again.
        Automatic1->setChecked(!nu);
        Automatic1Click();
    });
    connect(Manual1, &QAction::triggered, this, [this](bool nu) {
        Manual1->setChecked(!nu);
        Manual1Click();
    });
    connect(Rate1, &QAction::triggered, this, &TSysMonForm::Rate1Click);
    connect(Refresh1, &QAction::triggered, this, &TSysMonForm::Refresh1Click);
    connect(Databasedir1, &QAction::triggered, this, &TSysMonForm::Databasedir1Click);
    connect(Netdir1, &QAction::triggered, this, &TSysMonForm::Netdir1Click);

    Memo1 = controls::named<QPlainTextEdit>("Memo1", this);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto *onder = controls::named<QWidget>("Panel2", this);
    auto *raster = new QGridLayout(onder);
    const char *namen[] = {"Edit1", "Edit2", "Edit3"};
    const char *labels[] = {"Paradox.lck", "Pdoxusrs.lck", "Pdoxusrs.net"};
    // The three arrays run side by side: index 0 makes the box "Edit1", labels it and stores it in
    // the member Edit1 through its address.
    QLineEdit **edits[] = {&Edit1, &Edit2, &Edit3};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(QString::fromLatin1(labels[i]), onder);
        // The server branch further down finds the labels again by these names, "Label1" to
        // "Label3".
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        auto *e = new QLineEdit(onder);
        e->setObjectName(QString::fromLatin1(namen[i]));
        e->setReadOnly(true);
        label->setBuddy(e);
        raster->addWidget(label, 0, i);
        raster->addWidget(e, 1, i);
        *edits[i] = e;
    }

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(Memo1, 1);
    layout->addWidget(onder);

    Timer1 = controls::named<QTimer>("Timer1", this);
    // Only the interval is set here; Automatic1Click starts the timer.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TSysMonForm::Timer1Timer);

    // Both begin at the same folder; Databasedir1Click and Netdir1Click can then set them apart.
    PrivateDir = NetDir = sysmon::LockMap(m_sessie);
    // On a server the three boxes count its sessions and locks instead of
    // lock-file blocks, and there are no folders to choose.
    if (sysmon::ServerDatabase(m_sessie)) {
        // In the order in which ServerRegels fills its counts, because Vernieuw puts count i in
        // box i.
        const char *opServer[] = {"Sessies", "Records", "Tabellen"};
        for (int i = 0; i < 3; ++i)
            onder->findChild<QLabel *>(QStringLiteral("Label%1").arg(i + 1))->setText(QString::fromLatin1(opServer[i]));
        Databasedir1->setEnabled(false);
        Netdir1->setEnabled(false);
    }
    resize(520, 420);
}

TSysMonForm::~TSysMonForm() = default;

QAction *TSysMonForm::menuItem(const char *name, const QString &text, bool checkable, bool checked)
{
    auto *a = new QAction(text, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(checkable);
    a->setChecked(checked);
    return a;
}

void TSysMonForm::Automatic1Click()
{
    // Already automatic: leaving here keeps a running timer from being started afresh.
    if (Automatic1->isChecked())
        return;
    Automatic1->setChecked(true);
    Manual1->setChecked(false);
    // The timer does the refreshing from here on; Manual1Click gives the command back.
    Refresh1->setEnabled(false);
    // A timer without interval never ticks (as the old timer did), rather
    // than refreshing without pause.
    if (Timer1->interval() > 0)
        Timer1->start();
}

void TSysMonForm::Manual1Click()
{
    if (Manual1->isChecked())
        return;
    Manual1->setChecked(true);
    Automatic1->setChecked(false);
    Refresh1->setEnabled(true);
    Timer1->stop();
}

void TSysMonForm::Rate1Click()
{
    QString waarde = QString::number(Timer1->interval());
    // A cancelled box gives the current value back.
    if (!dlg::inputQuery(QStringLiteral("Rate"), QStringLiteral("Value (ms):"), waarde))
        waarde = QString::number(Timer1->interval());
    bool ok = false;
    const int ms = waarde.trimmed().toInt(&ok);
    // Text such as "abc" or an empty box ends here with an exception, before the interval is
    // touched. Spaces around the number are allowed.
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("'%1' is geen geldige gehele waarde").arg(waarde).toStdString());
    Timer1->setInterval(ms);
    // An interval of 0 would make Qt fire at every pass of the event loop, so 0 or less stops the
    // timer while the Automatic tick stays on. A later rate of 1000 finds that tick with the timer
    // at rest and starts it again; in manual mode the new rate waits for Automatic1Click.
    if (ms <= 0)
        Timer1->stop();
    else if (Automatic1->isChecked() && !Timer1->isActive())
        Timer1->start();
}

void TSysMonForm::Refresh1Click() { Vernieuw(); }

void TSysMonForm::Databasedir1Click()
{
    const QString map = dlg::existingFolder(this, QStringLiteral("Database dir"), PrivateDir);
    // An empty answer keeps the folder as it was. A new one is read at the next refresh.
    if (!map.isEmpty())
        PrivateDir = map;
}

void TSysMonForm::Netdir1Click()
{
    const QString map = dlg::existingFolder(this, QStringLiteral("Net dir"), NetDir);
    if (!map.isEmpty())
        NetDir = map;
}

void TSysMonForm::Timer1Timer() { Vernieuw(); }

void TSysMonForm::Vernieuw()
{
    // Closing only hides the window, so the timer can go on ticking behind it; this test keeps
    // such ticks from querying the server or reading files.
    if (!isVisible())
        return;
    QStringList regels;
    // Asked again at every refresh, because the answer may be another connection once a company
    // has been opened or closed.
    if (db::Database *server = sysmon::ServerDatabase(m_sessie)) {
        int aantallen[3] = {0, 0, 0};
        // The server's part comes first in the text; datasets and components are added below it.
        regels += sysmon::ServerRegels(*server, &aantallen);
        QLineEdit *const vakken[] = {Edit1, Edit2, Edit3};
        for (int i = 0; i < 3; ++i)
            vakken[i]->setText(QString::number(aantallen[i]));
    } else {
        // The first two files are looked for in PrivateDir, the third in NetDir. A box shows
        // "Fout" when its file cannot be opened.
        Edit1->setText(sysmon::BlokGrootte(PrivateDir + QStringLiteral("/Paradox.lck")));
        Edit2->setText(sysmon::BlokGrootte(PrivateDir + QStringLiteral("/Pdoxusrs.lck")));
        Edit3->setText(sysmon::BlokGrootte(NetDir + QStringLiteral("/Pdoxusrs.net")));
    }

    if (Databases1->isChecked()) {
        sysmon::Weergave w;
        w.active = Active1->isChecked();
        w.state = State1->isChecked();
        w.owner = Owner1->isChecked();
        if (m_sessie)
            regels += sysmon::DatabaseRegels(*m_sessie, w);
        else
            regels << QStringLiteral("Databases") << QString() << QString();
    }
    if (Components1->isChecked())
        regels += sysmon::ComponentRegels();
    // Replaces the whole text at each refresh, so nothing of an earlier one is left; with neither
    // type ticked and no server the memo becomes empty.
    Memo1->setPlainText(regels.join(QLatin1Char('\n')));
}
