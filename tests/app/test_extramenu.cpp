// With Zarn.ini's "Menu" / "AlleOpdrachten" = "J", a new company made from
// the template reaches every window of the menu "Extra", linked as the
// program is linked: each item, chosen with the keys, opens the window of
// its command under the item's caption, without a word of complaint.

#include "alleopdrachten.h"
#include "menukit.h"

#include "app/alltables.h"
#include "app/allwindows.h"
#include "core/bedrijven/bedrijfsmap.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/beheer/systeemmonitor.h"
#include "core/hoofdvenster/hoofdvenster.h"
#include "core/hoofdvenster/vensteropdrachten.h"
#include "core/start/hoofddatamodule.h"
#include "core/start/mapnamen.h"
#include "core/start/programmamap.h"
#include "platform/db/aliases.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QPointer>

namespace {

// A caption as an item shows it: without its "&", single spaces, no colon
// at the end.
QString bijschrift(QString tekst)
{
    // simplified() runs before the colon test, so a space after the colon cannot hide it: "&Lijst:
    // " gives "Lijst:" and then "Lijst". At most one colon goes.
    tekst = tekst.remove(QLatin1Char('&')).simplified();
    return tekst.endsWith(QLatin1Char(':')) ? tekst.chopped(1) : tekst;
}

// Walks the menu depth first and appends to the caller's list. The action that opens a submenu is
// not listed itself, only what stands under it, and separators are left out.
void items(QMenu *menu, QList<QAction *> &uit)
{
    for (QAction *a : menu->actions()) {
        if (a->menu())
            items(a->menu(), uit);
        else if (!a->isSeparator())
            uit << a;
    }
}

class ExtraMenu : public ::testing::Test {
protected:
    QString root;
    QString rapporten;
    // Becomes null if the window is destroyed elsewhere, and is still null when SetUp() fails
    // before the test body, so TearDown() can delete it in both cases.
    QPointer<THoofdForm> form;

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    void SetUp() override
    {
        app::registerAllWindows();
        core::setProgramTables(&app::allTables());
        root = testenv::freshDir(QStringLiteral("root"));
        rapporten = testenv::freshDir(QStringLiteral("rapporten"));
        qputenv("FACTURERING_RAPPORT_MAP", QFile::encodeName(rapporten));
        // prepareProgramRoot() works on the aliases before the data module takes ownership of
        // them; after the move this pointer is null.
        auto aliases = std::make_unique<db::MemoryAliasConfig>();
        core::prepareProgramRoot(*aliases, app::allTables(), root);
        HoofdDataModule = new THoofddatamodule(std::move(aliases));
        // A new company, made from the template as the company window makes it.
        const QString map = bedrijfsmap::BedrijfsMap(root, QStringLiteral("1"));
        const auto gemaakt = bedrijfsmap::MaakBedrijfsMap(core::templateFolder(root), map, {}, [] {
            db::Table &t = *HoofdDataModule->BedrijfsKonstantenTabel;
            t.open();
            t.append();
            t.fieldByName(QStringLiteral("Nummer")).setAsInteger(1);
            t.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Bakkerij Nieuw"));
            t.post();
            t.close();
        });
        // A fatal failure here skips the test body but still runs TearDown().
        ASSERT_EQ(gemaakt, bedrijfsmap::Aanmaak::Gelukt);
        HoofdDataModule->ZetZarnDatabaseMap(map);
        HuidigBedrijfsNummer = 1;
        HuidigeBedrijfsNaam = QStringLiteral("Bakkerij Nieuw");
        // Company selection keeps the company: a stand-in that closes.
        hfd::registerWindow(QStringLiteral("TSelectBedrijfForm"), [] {
            auto *w = new QWidget;
            w->setObjectName(QStringLiteral("SelectBedrijfForm"));
            w->setWindowTitle(QStringLiteral("Kies uw bedrijf"));
            w->setAttribute(Qt::WA_DeleteOnClose);
            return w;
        });
    }

    void TearDown() override
    {
        // The window goes first, then the widgets whose deletion was only posted, and the data
        // module last, so that their destructors still find the module.
        delete form.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete HoofdDataModule;
        HoofdDataModule = nullptr;
        HuidigBedrijfsNummer = 0;
        HuidigeBedrijfsNaam.clear();
        qunsetenv("FACTURERING_RAPPORT_MAP");
    }
};

TEST_F(ExtraMenu, ANewCompanyReachesEveryWindowOfExtraWithTheKeys)
{
    const AlleOpdrachten instelling;
    form = new THoofdForm;
    form->ProgrammaMap = root;
    form->show();
    settle();
    QMenu *extra = form->findChild<QMenu *>(QStringLiteral("ExtraMI"));
    ASSERT_NE(extra, nullptr);
    QList<QAction *> alle;
    items(extra, alle);
    // Without this count an empty menu would pass the loop unnoticed. An item added to the menu or
    // taken from it changes the number.
    ASSERT_EQ(alle.size(), 28);
    for (QAction *a : std::as_const(alle)) {
        const QString methode = a->property("command").toString();
        SCOPED_TRACE(methode.toStdString());
        EXPECT_TRUE(a->isEnabled());
        // The script gathers messages and windows, so what an earlier item left there would count
        // for this one.
        testenv::script().clear();
        menukit::kiesMetLetters(form, a);
        // This window is still open when the command returns, so it is found through its form
        // variable, closed by hand, and the main window is made active again for the keys of the
        // next item.
        if (methode == QLatin1String("Sysmon1Click")) {
            QPointer<QWidget> monitor = controls::formVariable<TSysMonForm>.data();
            ASSERT_TRUE(monitor);
            EXPECT_TRUE(monitor->isVisible());
            EXPECT_EQ(bijschrift(monitor->windowTitle()), bijschrift(a->text()));
            monitor->close();
            settle();
            menukit::activeer(form);
        } else if (methode == QLatin1String("Inhoudsopgave1Click")) {
            // Fatal, because first() below needs an element.
            ASSERT_EQ(testenv::script().texts().size(), 1);
            EXPECT_TRUE(testenv::script().texts().first().startsWith(QStringLiteral("Het helpbestand")));
        } else if (methode == QLatin1String("BestellenAfdrukkenBestellingenMIClick")) {
            // No purchase orders yet: a report without pages, no message.
            EXPECT_TRUE(testenv::script().texts().isEmpty()) << testenv::script().texts().join(" | ").toStdString();
        } else {
            EXPECT_TRUE(testenv::script().texts().isEmpty()) << testenv::script().texts().join(" | ").toStdString();
            // Only the first modal window is compared; another one shown during the same item is
            // passed over.
            const dlg::Shown *shown = nullptr;
            for (const dlg::Shown &s : testenv::script().shown())
                if (s.kind == dlg::Kind::Modal && !shown)
                    shown = &s;
            ASSERT_NE(shown, nullptr);
            // A method without an entry gives null here. The class then follows from the method's
            // name, and whatever is not OphalenZarn5tabellen1Click counts as company selection.
            const hfd::CommandInfo *c = hfd::command(methode);
            const QString klasse = c ? c->className
                                     : methode == QLatin1String("OphalenZarn5tabellen1Click")
                                           ? QStringLiteral("TOphalenZarn5TabellenForm")
                                           : QStringLiteral("TSelectBedrijfForm");
            if (klasse != QLatin1String("TSelectBedrijfForm")) {
                EXPECT_EQ(shown->className, klasse);
            }
            EXPECT_EQ(bijschrift(shown->caption), bijschrift(a->text()));
        }
        // The next item starts from here: no menu open, company 1 still current, the main window
        // on the screen.
        EXPECT_EQ(menukit::openMenu(), nullptr);
        EXPECT_EQ(HuidigBedrijfsNummer, 1);
        EXPECT_TRUE(form->isVisible());
    }
}

} // namespace
