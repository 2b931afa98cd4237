#pragma once
// The test kit of maintenance windows (for the tests of every subsystem that
// has them):
//  - browsing(form) / inMode(form): the enabled controls as the user sees
//    them in either state, for any window on TOnderhoudForm;
//  - OtherPc: another PC, a real second process, that holds a record of a
//    table in edit mode while the test drives the window;
//  - closingLeavesSharedTable: a data module table the window reads is left
//    as the window found it;
//  - sharedTableStaysOpenForTheOtherWindow: two windows on one data module
//    table, either closing first leaves it open for the other.

#include "core/vensters/onderhoud.h"
#include "peer.h"
#include "platform/db/db.h"
#include "platform/db/registrylocks.h"
#include "platform/db/session.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace onderhoudkit {

namespace detail {

// The shown buttons that start something (they are off in a mode).
inline QList<QPushButton *> startKnoppen(const TOnderhoudForm &f)
{
    QList<QPushButton *> knoppen;
    for (QPushButton *b : {f.NieuwBitBtn, f.WijzigenBitBtn, f.VerwijderenBitBtn, f.ZoekenBitBtn})
        if (!b->isHidden())
            knoppen << b;
    return knoppen;
}

} // namespace detail

// Both flags off; "&Nieuw", "&Wijzigen", "&Verwijderen", "&Zoeken" (those
// the window shows) and "&Afsluiten" enabled; "&Opslaan" and "&Annuleren"
// disabled; the navigator enabled and the data panels disabled.
inline ::testing::AssertionResult browsing(const TOnderhoudForm *f)
{
    if (f->InvoegModus || f->WijzigModus)
        return ::testing::AssertionFailure() << "in a mode";
    for (QPushButton *b : detail::startKnoppen(*f))
        if (!b->isEnabled())
            return ::testing::AssertionFailure() << b->objectName().toStdString() << " is disabled";
    if (!f->AfsluitenBitBtn->isEnabled())
        return ::testing::AssertionFailure() << "AfsluitenBitBtn is disabled";
    for (QPushButton *b : {f->OpslaanBitBtn, f->AnnulerenBitBtn})
        if (b->isEnabled())
            return ::testing::AssertionFailure() << b->objectName().toStdString() << " is enabled";
    if (f->Navigator() && !f->Navigator()->isEnabled())
        return ::testing::AssertionFailure() << "the navigator is disabled";
    for (QWidget *p : f->DataPanels())
        if (p->isEnabled())
            return ::testing::AssertionFailure() << p->objectName().toStdString() << " is enabled";
    return ::testing::AssertionSuccess();
}

// One flag on; the buttons that start something disabled; "&Opslaan" and
// "&Annuleren" enabled; "&Afsluiten" disabled unless the window keeps it;
// the navigator disabled and the data panels enabled.
inline ::testing::AssertionResult inMode(const TOnderhoudForm *f)
{
    if (f->InvoegModus == f->WijzigModus)
        return ::testing::AssertionFailure() << "not in exactly one mode";
    for (QPushButton *b : detail::startKnoppen(*f))
        if (b->isEnabled())
            return ::testing::AssertionFailure() << b->objectName().toStdString() << " is enabled";
    if (f->AfsluitenBitBtn->isEnabled() != f->Opties().afsluitenInModus)
        return ::testing::AssertionFailure() << "AfsluitenBitBtn is " << (f->AfsluitenBitBtn->isEnabled() ? "on" : "off");
    for (QPushButton *b : {f->OpslaanBitBtn, f->AnnulerenBitBtn})
        if (!b->isEnabled())
            return ::testing::AssertionFailure() << b->objectName().toStdString() << " is disabled";
    if (f->Navigator() && f->Navigator()->isEnabled())
        return ::testing::AssertionFailure() << "the navigator is enabled";
    for (QWidget *p : f->DataPanels())
        if (!p->isEnabled())
            return ::testing::AssertionFailure() << p->objectName().toStdString() << " is disabled";
    return ::testing::AssertionSuccess();
}

// Another PC on the folder of a database, as user `gebruiker`: hold(table,
// key) puts the record of that key (a number, or a text such as "BR") into
// edit mode there (its lock is held) until
// release(table). The session of this process takes the registry locks
// while the other PC lives.
class OtherPc {
public:
    OtherPc(db::Session *session, const QString &gebruiker, const QString &map) : m_session(session)
    {
        m_session->setLockManager(&db::RegistryLockManager::instance());
        m_ok = m_peer.started() && m_peer.ask(QStringLiteral("user ") + gebruiker) == QLatin1String("ok") &&
               m_peer.ask(QStringLiteral("db ") + map) == QLatin1String("ok");
    }
    ~OtherPc() { m_session->setLockManager(nullptr); }
    OtherPc(const OtherPc &) = delete;
    OtherPc &operator=(const OtherPc &) = delete;

    bool ready() const { return m_ok; }
    bool hold(const QString &tabel, int sleutel) { return hold(tabel, QString::number(sleutel)); }
    bool hold(const QString &tabel, const QString &sleutel)
    {
        return m_peer.ask(QStringLiteral("edit %1 %2").arg(tabel, sleutel)) == QLatin1String("ok");
    }
    bool release(const QString &tabel) { return m_peer.ask(QStringLiteral("cancel ") + tabel) == QLatin1String("ok"); }
    // The other PC's own commands (openx, close ...).
    Peer &peer() { return m_peer; }

private:
    db::Session *m_session;
    Peer m_peer;
    bool m_ok = false;
};

// The lock message a window shows for a record that user holds.
inline QString inUseBy(const QString &gebruiker)
{
    return QStringLiteral("Scherm is in gebruik door: ") + gebruiker + QStringLiteral(".\rProbeer het later nog eens");
}

// A table of the data module that the window opens when it is closed:
// after the window closed (`sluit`, as its own button closes it) the table is
// still open when another window had it open, and closed again when the
// window opened it itself.
inline void closingLeavesSharedTable(db::Table &gedeeld, const std::function<void()> &open,
                                     const std::function<void()> &sluit)
{
    for (const bool alOpen : {true, false}) {
        SCOPED_TRACE(alOpen ? "open before" : "closed before");
        if (alOpen && !gedeeld.active())
            gedeeld.open();
        if (!alOpen && gedeeld.active())
            gedeeld.close();
        open();
        EXPECT_TRUE(gedeeld.active());
        sluit();
        EXPECT_EQ(gedeeld.active(), alOpen);
    }
}

// Two windows that use the same data module table, opened one after the
// other as the user opens them (`openEerste`, `openTweede`) and closed by
// their own buttons (`sluitEerste`, `sluitTweede`): whichever closes first,
// the table stays open for the other; when that one closes too the table is
// closed again (it was closed before the first opened).
inline void sharedTableStaysOpenForTheOtherWindow(db::Table &gedeeld, const std::function<void()> &openEerste,
                                                  const std::function<void()> &sluitEerste,
                                                  const std::function<void()> &openTweede,
                                                  const std::function<void()> &sluitTweede)
{
    for (const bool eersteSluitEerst : {true, false}) {
        SCOPED_TRACE(eersteSluitEerst ? "the first window closes first" : "the second window closes first");
        if (gedeeld.active())
            gedeeld.close();
        openEerste();
        openTweede();
        EXPECT_TRUE(gedeeld.active());
        (eersteSluitEerst ? sluitEerste : sluitTweede)();
        EXPECT_TRUE(gedeeld.active()) << "closed under the window that still uses it";
        (eersteSluitEerst ? sluitTweede : sluitEerste)();
        EXPECT_FALSE(gedeeld.active());
    }
}

} // namespace onderhoudkit
