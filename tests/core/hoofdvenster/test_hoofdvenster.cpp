// The main window's layout, hovering, the common way of opening a window,
// and its own commands.

#include "hoofdvensterfixture.h"

#include "core/hoofdvenster/copyrights.h"
#include "core/hoofdvenster/handleiding.h"
#include "core/hoofdvenster/hoofdvensteromgeving.h"
#include "core/hoofdvenster/info.h"

#include <QAbstractButton>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <stdexcept>

// A window with a C++ type of its own, because controls::formVariable is a template over the
// window's type, while registerStub takes just a name and gives the test no type to ask for.
class TTestVensterForm : public QWidget {
    Q_OBJECT
public:
    // With delete-on-close Qt does not destroy the window inside close() but posts a deferred
    // delete. A test that wants to see it gone must first flush that event with sendPostedEvents.
    explicit TTestVensterForm(QWidget *owner) : QWidget(owner) { setAttribute(Qt::WA_DeleteOnClose); }
};


class HfdWindow : public HfdFixture {};

namespace {
// Looks the widget up by object name and returns its rectangle in its parent's coordinates. An
// unknown name gives a null QRect, which equals none of the places in the layout table, so a
// renamed control fails its comparison there without a crash.
QRect placeOf(THoofdForm *form, const char *name)
{
    auto *w = form->findChild<QWidget *>(QString::fromLatin1(name));
    return w ? w->geometry() : QRect();
}
} // namespace

TEST_F(HfdWindow, DesignLayoutOnAWideScreenAndCompactAtEightHundred)
{
    // Each rectangle is x, y, width, height. Compact moves the shortcut rows up by 65 (263 to 198,
    // 463 to 398), the two bullets 150 left and 30 up (720,101 to 570,71), and the helpdesk texts
    // 170 left with 40 less width (770 to 600, 230 to 190).
    const struct {
        const char *control;
        QRect wide;
        QRect compact;
    } places[] = {
        {"ColorBtn5", {720, 101, 25, 25}, {570, 71, 25, 25}},
        {"ColorBtn6", {720, 148, 25, 25}, {570, 118, 25, 25}},
        {"HelpdeskLabel", {770, 108, 230, 16}, {600, 78, 190, 16}},
        {"Label8", {770, 155, 230, 16}, {600, 125, 190, 16}},
        {"Label9", {770, 175, 230, 16}, {600, 145, 190, 16}},
        {"QZImage", {8, 8, 350, 208}, {8, 8, 303, 180}},
        {"NavyShape", {360, 137, 597, 1}, {360, 107, 597, 1}},
        {"OrdersColorBtn", {15, 263, 25, 25}, {15, 198, 25, 25}},
        {"KopieMakenColorBtn", {15, 463, 25, 25}, {15, 398, 25, 25}},
        {"OrdersLabel", {64, 266, 180, 18}, {59, 201, 180, 18}},
        {"Shape1", {39, 287, 214, 1}, {39, 222, 154, 1}},
        {"Shape6", {39, 487, 214, 1}, {39, 422, 154, 1}},
        {"BedrijfNaamLabel", {383, 616, 378, 27}, {178, 481, 378, 27}},
    };
    // 801 and 800 are the two sides of the boundary: 801 still takes the wide column, and 800 is
    // the first width, going down, that takes the compact one.
    for (int width : {1024, 801, 800}) {
        SCOPED_TRACE(width);
        // The width has to be set before the form is made, since the places are read straight
        // after construction, without the form being shown.
        hfd::Environment::current().screenWidth = width;
        auto *f = new THoofdForm;
        for (const auto &p : places)
            EXPECT_EQ(placeOf(f, p.control), width <= 800 ? p.compact : p.wide) << p.control;
        delete f;
    }
}

// Nothing overlaps and nothing runs off the 800 pixels: the navy rule passes
// between the telephone and the addresses, the logo ends above the first
// shortcut row, and each helpdesk text fits its label.
TEST_F(HfdWindow, NothingOverlapsOrRunsOffTheScreen)
{
    for (int width : {1024, 800}) {
        SCOPED_TRACE(width);
        hfd::Environment::current().screenWidth = width;
        auto *f = new THoofdForm;
        // In the compact layout the rule lies at y 107; HelpdeskLabel ends at 78 + 16 - 1 = 93 and
        // Label8 starts at 125, so the rule passes between them. The logo ends at 8 + 180 - 1 =
        // 187 and the first shortcut button starts at 198.
        const QRect rule = placeOf(f, "NavyShape");
        const QRect logo = placeOf(f, "QZImage");
        for (const char *naam : {"HelpdeskLabel", "Label8", "Label9"}) {
            auto *l = f->findChild<QLabel *>(QString::fromLatin1(naam));
            ASSERT_NE(l, nullptr) << naam;
            EXPECT_FALSE(l->geometry().intersects(rule)) << naam;
            EXPECT_LE(l->sizeHint().width(), l->width()) << naam;
            // QRect::right() is x + width - 1, the last column the label covers, hence the
            // comparison with width - 1: the compact HelpdeskLabel gives 600 + 190 - 1 = 789
            // against 799.
            EXPECT_LE(l->geometry().right(), width - 1) << naam;
        }
        for (QLabel *l : f->shortcutLabels())
            EXPECT_FALSE(l->geometry().intersects(logo)) << l->objectName().toStdString();
        for (TColorBtn *b : f->shortcutButtons())
            EXPECT_FALSE(b->geometry().intersects(logo)) << b->objectName().toStdString();
        delete f;
    }
}

// The helpdesk labels show what the supplier set in Zarn.ini beside the
// program, and nothing where nothing is set.
TEST_F(HfdWindow, TheHelpdeskLabelsComeFromTheInstallationsSettings)
{
    // The first file has no helpdesk section and leaves all three labels empty. The second has
    // blanks around the telephone number, which must not reach the label. The third writes section
    // and e-mail key in small letters, and its empty TELEFOON must give an empty label, without
    // "Helpdesk: " in front.
    const struct {
        const char *ini;
        const char *telefoon, *email, *internet;
    } gevallen[] = {
        {"[BEDRIJF]\r\nBEDRIJFSNAAM=Bakkerij Bol\r\n", "", "", ""},
        {"[HELPDESK]\r\nTELEFOON= 030 - 123 45 67 \r\nEMAIL=hulp@leverancier.test\r\nINTERNET=www.leverancier.test\r\n",
         "Helpdesk: 030 - 123 45 67", "E-mail: hulp@leverancier.test", "Internet: www.leverancier.test"},
        {"[helpdesk]\r\nemail=hulp@leverancier.test\r\nTELEFOON=\r\n", "", "E-mail: hulp@leverancier.test", ""},
    };
    for (const auto &g : gevallen) {
        // Written before the form is made, because the labels are read right after construction;
        // each round therefore needs a new form.
        writeFile(QStringLiteral("Zarn.ini"), g.ini);
        auto *f = new THoofdForm;
        const char *namen[] = {"HelpdeskLabel", "Label8", "Label9"};
        const char *teksten[] = {g.telefoon, g.email, g.internet};
        for (int i = 0; i < 3; ++i) {
            auto *l = f->findChild<QLabel *>(QString::fromLatin1(namen[i]));
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->text(), QString::fromLatin1(teksten[i])) << g.ini << namen[i];
        }
        delete f;
    }
}

// A shortcut whose window is not there is disabled and never turns white,
// and hovering another row leaves only that one white.
TEST_F(HfdWindow, HoveringLeavesNoWhiteSquareOnADisabledButton)
{
    registerStub(QStringLiteral("TFaktureringForm"));
    openMainWindow();
    form->activateWindow();
    QApplication::setActiveWindow(form);
    settle();
    TColorBtn *orders = form->shortcutButtons().at(0);
    TColorBtn *facturering = form->shortcutButtons().at(3);
    ASSERT_FALSE(orders->isEnabled());
    ASSERT_TRUE(facturering->isEnabled());

    QTest::mouseMove(form->shortcutLabels().at(3));
    EXPECT_EQ(facturering->ButtonColor(), QColor(Qt::white));
    // Moving to the disabled row is checked for two things: its own button keeps the background
    // colour, and the row that was white loses it. A disabled row must therefore still take part
    // in the hover handling.
    QTest::mouseMove(form->shortcutLabels().at(0));
    EXPECT_EQ(orders->ButtonColor(), TColorBtn::mainWindowColor());
    EXPECT_EQ(facturering->ButtonColor(), TColorBtn::mainWindowColor());
    QTest::mouseMove(orders);
    EXPECT_EQ(orders->ButtonColor(), TColorBtn::mainWindowColor());
    QTest::mouseMove(form->centralWidget(), QPoint(500, 400)); // the next window opens under a bare spot
}

TEST_F(HfdWindow, HoveringColoursTheButtonWhiteAndTheBackgroundBlueAgain)
{
    registerStub(QStringLiteral("TOnderhoudOrdersForm"));
    registerStub(QStringLiteral("TFaktureringForm"));
    openMainWindow();
    // The focus check below needs this: Qt gives a widget the keyboard focus only while its window
    // is the active one.
    form->activateWindow();
    QApplication::setActiveWindow(form);
    settle();
    TColorBtn *orders = form->shortcutButtons().at(0);
    QLabel *ordersLabel = form->shortcutLabels().at(0);
    TColorBtn *bullet = form->findChild<TColorBtn *>(QStringLiteral("ColorBtn5"));
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(orders->ButtonColor(), TColorBtn::mainWindowColor());

    QTest::mouseMove(ordersLabel);
    EXPECT_EQ(orders->ButtonColor(), QColor(Qt::white));
    EXPECT_TRUE(orders->hasFocus());
    // The bullet is made white by hand, without hovering it, so that the move over the bare
    // background has something besides the shortcut button to set back.
    bullet->setButtonColor(Qt::white);

    // The bare window between the logo and the shortcut rows.
    QWidget *client = form->centralWidget();
    const QPoint bare(500, 400);
    // A control placed at this point later would catch the mouse instead of the client area, and
    // the checks below would no longer be about the background.
    ASSERT_EQ(client->childAt(bare), nullptr);
    QTest::mouseMove(client, bare);
    EXPECT_EQ(orders->ButtonColor(), TColorBtn::mainWindowColor());
    EXPECT_EQ(bullet->ButtonColor(), TColorBtn::mainWindowColor());

    QTest::mouseMove(form->shortcutButtons().at(3));
    EXPECT_EQ(form->shortcutButtons().at(3)->ButtonColor(), QColor(Qt::white));
    EXPECT_EQ(orders->ButtonColor(), TColorBtn::mainWindowColor());
}

TEST_F(HfdWindow, CommonOpeningShowsTheHourglassAndKeepsTheWindowInItsVariable)
{
    // Registered by type, so that the callback can compare formVariable<TTestVensterForm> with the
    // window being shown. The name goes into registered by hand, because this call does not pass
    // through registerStub.
    hfd::registerForm<TTestVensterForm>(QStringLiteral("TOnderhoudRoutesForm"));
    registered << QStringLiteral("TOnderhoudRoutesForm");
    openMainWindow();
    Qt::CursorShape during = Qt::ArrowCursor;
    QWidget *shown = nullptr;
    // The callback runs while the window is modal, and the hourglass has to be read there: once
    // the command has returned, the cursor is the arrow again.
    testenv::script().onModal([&](QWidget *w) {
        during = form->cursor().shape();
        shown = w;
        EXPECT_EQ(controls::formVariable<TTestVensterForm>.data(), w);
        EXPECT_EQ(w->parentWidget(), nullptr);
        return int(dlg::mrOk);
    });
    form->VerkoopOnderhoudRoutesMIClick();
    EXPECT_NE(shown, nullptr);
    EXPECT_EQ(during, Qt::WaitCursor);
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    // The window freed itself on closing, and its variable no longer points at it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(controls::formVariable<TTestVensterForm>.isNull());
}

TEST_F(HfdWindow, AFailingWindowOnlyResetsTheCursor)
{
    registered << QStringLiteral("TOnderhoudRoutesForm") << QStringLiteral("TOnderhoudUrenForm");
    // First failure: the factory throws before there is a window, so the script records nothing.
    // The exception must stop inside the command, for it would otherwise end this test.
    hfd::registerWindow(QStringLiteral("TOnderhoudRoutesForm"), []() -> QWidget * {
        throw std::runtime_error("tabel niet gevonden");
    });
    registerStub(QStringLiteral("TOnderhoudUrenForm"));
    openMainWindow();
    testenv::script().clear();
    form->VerkoopOnderhoudRoutesMIClick();
    EXPECT_TRUE(testenv::script().shown().isEmpty());
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);

    // Second failure: here the window is made and showing it throws. No message may appear in this
    // case either, and the cursor must be put back on this path as well.
    testenv::script().onModal([](QWidget *) -> int { throw std::runtime_error("fout bij tonen"); });
    form->Invoerenuren1Click();
    EXPECT_EQ(testenv::script().texts(), QStringList());
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(HfdWindow, PlainItemsOpenWithoutTheHourglass)
{
    registerStub(QStringLiteral("TOnderhoudPrijsAfsprakenPerArtikelPerDebiteurForm"));
    registerStub(QStringLiteral("TAfdrukkenOmzetGrafiekForm"));
    openMainWindow();
    for (auto command : {&THoofdForm::Prijsafsprakentest1Click, &THoofdForm::Grafiek1Click}) {
        // Starts at the opposite of the expected value; if the callback were not called, the check
        // for the arrow would fail.
        Qt::CursorShape during = Qt::WaitCursor;
        testenv::script().onModal([&](QWidget *) {
            during = form->cursor().shape();
            return int(dlg::mrOk);
        });
        (form->*command)();
        EXPECT_EQ(during, Qt::ArrowCursor);
    }
    EXPECT_EQ(modalsOf(QStringLiteral("TAfdrukkenOmzetGrafiekForm")), 1);
}

TEST_F(HfdWindow, RegisteredActionsRunAndHiddenCommandsOpenTheirWindows)
{
    int purges = 0;
    // The command finds its action by the name of the method. While it is registered a call raises
    // purges to 1; after unregistering, the same call does nothing and purges stays 1.
    hfd::registerAction(QStringLiteral("OpschonenOmzetClick"), [&purges] { ++purges; });
    registerStub(QStringLiteral("TAfdrukkenBakmatrixForm"));
    registerStub(QStringLiteral("TOnderhoudReceptenForm"));
    openMainWindow();
    form->OpschonenOmzetClick();
    EXPECT_EQ(purges, 1);
    // The action holds a reference to the local purges, so it must be gone before this test
    // returns.
    hfd::unregisterAction(QStringLiteral("OpschonenOmzetClick"));
    form->OpschonenOmzetClick();
    EXPECT_EQ(purges, 1);

    form->BakMatrixClick();
    form->AlgemeenOnderhoudReceptenMIClick();
    form->ToolButton1Click();
    EXPECT_EQ(modalsOf(QStringLiteral("TAfdrukkenBakmatrixForm")), 1);
    EXPECT_EQ(modalsOf(QStringLiteral("TOnderhoudReceptenForm")), 2);
}

TEST_F(HfdWindow, FetchingOlderTablesNeedsAnOpenCompany)
{
    registerStub(QStringLiteral("TOphalenZarn5TabellenForm"));
    openMainWindow();
    // Number 0 means that no company is open. It must still be 0 after the main window has opened,
    // or the refusal below would not be what is tested.
    ASSERT_EQ(HuidigBedrijfsNummer, 0);
    testenv::script().clear();
    form->OphalenZarn5tabellen1Click();
    ASSERT_EQ(testenv::script().texts(), QStringList{QStringLiteral("Er is geen bedrijf geopend")});
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
    EXPECT_EQ(modalsOf(QStringLiteral("TOphalenZarn5TabellenForm")), 0);

    HuidigBedrijfsNummer = 3;
    form->OphalenZarn5tabellen1Click();
    EXPECT_EQ(modalsOf(QStringLiteral("TOphalenZarn5TabellenForm")), 1);
}

TEST_F(HfdWindow, PrinterSetupAndTheNoOpPasswordItem)
{
    openMainWindow();
    testenv::script().clear();
    testenv::script().answerPrinterSetup(true);
    form->findChild<QAction *>(QStringLiteral("HoofdmenuPrinterinstellingenMI"))->trigger();
    ASSERT_NE(testenv::script().last(), nullptr);
    EXPECT_EQ(testenv::script().last()->kind, dlg::Kind::PrinterSetup);
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);

    testenv::script().clear();
    form->findChild<QAction *>(QStringLiteral("Wachtwoordinstellen1"))->trigger();
    EXPECT_TRUE(testenv::script().shown().isEmpty());
}

TEST_F(HfdWindow, HelpWithoutItsFileSaysSo)
{
    handleiding::ZetMap(QDir(dir).filePath(QStringLiteral("handleiding")));
    openMainWindow();
    const QString expected = QStringLiteral("Het helpbestand \"%1\" is niet gevonden.");
    const QString contents = QDir::toNativeSeparators(QDir(dir).filePath(QStringLiteral("handleiding/index.html")));
    testenv::script().clear();
    // Three ways in: the menu item, F1 sent to the native window, and the contents method. With
    // the manual absent all three name index.html as the file that is missing.
    form->findChild<QAction *>(QStringLiteral("Helpfunctietoetsen1"))->trigger();
    QTest::keyClick(form->windowHandle(), Qt::Key_F1);
    form->Inhoudsopgave1Click();
    EXPECT_EQ(testenv::script().texts(),
              (QStringList{expected.arg(contents), expected.arg(contents), expected.arg(contents)}));
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    // The folder is set by a free function and not on the form, so it would outlast this form
    // unless it is set back.
    handleiding::ZetMap(QString());
}

// Each help command opens the manual's page of its context: F1 the
// contents, Ctrl+F1 ("Help") the function keys, the contents command the
// contents.
TEST_F(HfdWindow, ControlPanelHelpAndWebSiteGoThroughTheShell)
{
    const QString manual = QDir(dir).filePath(QStringLiteral("handleiding"));
    QDir().mkpath(manual);
    writeFile(QStringLiteral("handleiding/index.html"), "<html></html>");
    writeFile(QStringLiteral("handleiding/functietoetsen.html"), "<html></html>");
    handleiding::ZetMap(manual);
    openMainWindow();
    testenv::script().clear();
    form->findChild<QAction *>(QStringLiteral("HoofdmenuConfiguratieschermMI"))->trigger();
    form->activateWindow();
    // Ctrl+F1 is a menu shortcut, and Qt matches such shortcuts only for the active window; hence
    // the wait before the keys are sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTest::keyClick(form->windowHandle(), Qt::Key_F1, Qt::ControlModifier);
    QTest::keyClick(form->windowHandle(), Qt::Key_F1);
    form->Inhoudsopgave1Click();
    QTest::mouseClick(form->findChild<QWidget *>(QStringLiteral("QZImage")), Qt::LeftButton);

    // The order of the calls above fixes the indexes: 0 the control panel, 1 Ctrl+F1, 2 F1, 3 the
    // contents method, 4 the click on the logo. The size is asserted first so that the indexing
    // stays within the list.
    const QList<shell::Launch> &l = launches.launches();
    ASSERT_EQ(l.size(), 5);
    EXPECT_TRUE(l[0].target.endsWith(QLatin1String("control.exe")));
    EXPECT_EQ(l[0].show, shell::SW_SHOWMAXIMIZED);
    for (int i : {1, 2, 3})
        EXPECT_EQ(l[i].kind, shell::Launch::OpenDocument) << i;
    EXPECT_EQ(l[1].target, QDir(manual).filePath(QStringLiteral("functietoetsen.html")));
    EXPECT_EQ(l[2].target, QDir(manual).filePath(QStringLiteral("index.html")));
    EXPECT_EQ(l[3].target, QDir(manual).filePath(QStringLiteral("index.html")));
    EXPECT_EQ(l[3].show, shell::SW_SHOWNORMAL);
    EXPECT_EQ(l[4].kind, shell::Launch::OpenDocument);
    EXPECT_TRUE(l[4].target.startsWith(QLatin1String("http")));
    EXPECT_TRUE(testenv::script().shown().isEmpty());
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    handleiding::ZetMap(QString());
}

TEST_F(HfdWindow, CopyrightsAndAboutBoxCloseWithAkkoord)
{
    openMainWindow();
    const struct {
        void (THoofdForm::*command)();
        const char *caption;
        const char *build; // the text of the build panel, if it has one
    } boxes[] = {{&THoofdForm::Copyrights1Click, "Copyrights", "Build: 26-06-2008"},
                 {&THoofdForm::About1Click, "Info", nullptr}};
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.caption);
        // QPointer turns null when the box is destroyed. That is how the test sees, once the
        // deferred deletes have run, that the closed box has freed itself.
        QPointer<QWidget> box;
        testenv::script().onModal([&box, &b](QWidget *w) {
            box = w;
            auto *build = w->findChild<QLabel *>(QStringLiteral("BuildPanel"));
            EXPECT_EQ(build != nullptr, b.build != nullptr);
            if (build && b.build) {
                EXPECT_EQ(build->text(), QString::fromLatin1(b.build));
            }
            auto *akkoord = w->findChild<QAbstractButton *>(QStringLiteral("AkkoordBitBtn"));
            EXPECT_NE(akkoord, nullptr);
            if (akkoord) {
                EXPECT_EQ(akkoord->text(), QStringLiteral("&Akkoord"));
                QTest::mouseClick(akkoord, Qt::LeftButton);
            }
            // The callback returns mrCancel while the recorded result must be mrOk, so the result
            // has to come from the click on Akkoord and not from this return value.
            return int(dlg::mrCancel);
        });
        (form->*b.command)();
        ASSERT_NE(testenv::script().last(), nullptr);
        EXPECT_EQ(testenv::script().last()->caption, QString::fromLatin1(b.caption));
        EXPECT_EQ(testenv::script().last()->result, dlg::mrOk);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(box.isNull());
    }
    EXPECT_EQ(controls::formVariable<TCopyrightsForm>, nullptr);
    EXPECT_EQ(controls::formVariable<TInfoForm>, nullptr);
}

#include "test_hoofdvenster.moc"
#include "core/hoofdvenster/vensteropdrachten.h"
