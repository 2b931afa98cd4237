#include "platform/controls/form.h"
#include "platform/controls/placement.h"

#include "testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class TProbeForm : public controls::Form {
public:
    explicit TProbeForm(QWidget *owner = nullptr) : Form(owner)
    {
        setObjectName(QStringLiteral("ProbeForm"));
        cursorAtCreation = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1;
        setKeyPreview(true);
        edit = controls::named<QLineEdit>("ZoekEdit", this);
        edit->move(10, 10);
        button = controls::named<QPushButton>("NieuwBitBtn", QStringLiteral("&Nieuw"), this);
        button->move(10, 40);
    }
    QLineEdit *edit;
    QPushButton *button;
    QList<int> previewed;
    bool swallowInsert = true;
    bool refuseClose = false;
    int cursorAtCreation = -1;

protected:
    bool formKeyDown(QKeyEvent *e) override
    {
        previewed << e->key();
        return swallowInsert && e->key() == Qt::Key_Insert;
    }
    bool formCloseQuery() override { return !refuseClose; }
};

controls::FormVariable<TProbeForm> ProbeForm;

void showActive(QWidget *w)
{
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

TEST(Form, KeyPreviewSeesKeysOnceBeforeTheControl)
{
    auto *f = controls::createForm(ProbeForm);
    showActive(f);
    f->edit->setFocus();
    QTest::keyClicks(f->edit, QStringLiteral("ab"));
    EXPECT_EQ(f->edit->text(), QStringLiteral("ab"));
    EXPECT_EQ(f->previewed, (QList<int>{Qt::Key_A, Qt::Key_B}));

    // A swallowed key never reaches the edit; an unused key that Qt hands on
    // to the parents is still previewed only once.
    f->previewed.clear();
    QTest::keyClick(f->edit, Qt::Key_Insert);
    QTest::keyClick(f->edit, Qt::Key_F2);
    EXPECT_EQ(f->previewed, (QList<int>{Qt::Key_Insert, Qt::Key_F2}));
    f->close();
}

TEST(Form, WithoutPreviewTheWindowSeesNoKeys)
{
    auto *f = controls::createForm(ProbeForm);
    f->setKeyPreview(false);
    showActive(f);
    QTest::keyClick(f->edit, Qt::Key_A);
    EXPECT_TRUE(f->previewed.isEmpty());
    EXPECT_EQ(f->edit->text(), QStringLiteral("a"));
    f->close();
}

TEST(Form, CreatedUnderTheHourglassAndStoredInItsVariable)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    auto *f = controls::createForm(ProbeForm);
    EXPECT_EQ(f->cursorAtCreation, int(Qt::WaitCursor));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ProbeForm.data(), f);
    // Component names are object names.
    EXPECT_EQ(f->component<QPushButton>(QStringLiteral("NieuwBitBtn")), f->button);
    f->close();
}

struct Failing : controls::Form {
    Failing() { throw std::runtime_error("kapot"); }
};

TEST(Form, FailedCreationOnlyResetsTheCursor)
{
    controls::FormVariable<Failing> var;
    EXPECT_THROW(controls::createForm(var), std::runtime_error);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(var.data(), nullptr);
}

TEST(Form, FreedAfterClosingAndItsVariableForgetsIt)
{
    auto *f = controls::createForm(ProbeForm);
    showActive(f);
    f->edit->setText(QStringLiteral("123"));
    f->close();
    // Still readable right after closing: it is freed once the event is done.
    ASSERT_TRUE(ProbeForm);
    EXPECT_EQ(ProbeForm->edit->text(), QStringLiteral("123"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ProbeForm.isNull());
}

TEST(Form, CloseQueryKeepsTheWindowOpen)
{
    auto *f = controls::createForm(ProbeForm);
    showActive(f);
    f->refuseClose = true;
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(f->isVisible());
    f->refuseClose = false;
    EXPECT_TRUE(f->close());
}

TEST(Form, ModalResultEndsAModalShowing)
{
    auto *f = controls::createForm(ProbeForm);
    testenv::script().onModal([](QWidget *w) {
        auto *form = static_cast<TProbeForm *>(w);
        QObject::connect(form->button, &QPushButton::clicked, form, [form] { form->setModalResult(dlg::mrOk); });
        QTest::mouseClick(form->button, Qt::LeftButton);
        return dlg::mrCancel;
    });
    EXPECT_EQ(dlg::execModal(f), dlg::mrOk);
}

TEST(Form, CentredOnTheScreensFreeArea)
{
    controls::Form f;
    f.resize(300, 200);
    f.centreOnScreen();
    QScreen *s = QGuiApplication::primaryScreen();
    ASSERT_TRUE(s);
    EXPECT_EQ(f.geometry().center(), s->availableGeometry().center());
    EXPECT_EQ(f.size(), QSize(300, 200));
}

// The window system frames a window only once it is shown; then the frame,
// title bar and all, stands in the middle, and a window as big as the room
// of a small screen has its whole frame on it.
TEST(Form, ShownItsFrameStandsInTheMiddle)
{
    controls::Form f;
    f.resize(790, 560);
    f.centreOnScreen();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.frameGeometry().size() != f.size(); }))
        << "this platform draws no frame";
    const QRect vrij = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.frameGeometry().center() == vrij.center(); }))
        << f.frameGeometry().center().x() << "," << f.frameGeometry().center().y();
    EXPECT_TRUE(vrij.contains(f.frameGeometry()));
    EXPECT_EQ(f.size(), QSize(790, 560));

    // Centred again while shown, it stays where it is.
    const QPoint plek = f.pos();
    f.centreOnScreen();
    EXPECT_EQ(f.pos(), plek);
}

// Every window is centred at its first showing, at the size its layout
// gives it then: one that never asked, and one that was centred while it
// still had the default size of a window never shown (which put a large
// window's frame off a small screen).
TEST(Form, TheFirstShowingCentresAtTheFinalSize)
{
    for (const bool vooraf : {false, true}) {
        SCOPED_TRACE(vooraf ? "centred before" : "never centred");
        controls::Form f;
        auto *lay = new QVBoxLayout(&f);
        auto *inhoud = new QWidget;
        inhoud->setMinimumSize(700, 150);
        lay->addWidget(inhoud);
        if (vooraf)
            f.centreOnScreen();
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        const QRect vrij = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_GE(f.width(), 700);
        EXPECT_TRUE(QTest::qWaitFor([&] { return (f.frameGeometry().center() - vrij.center()).manhattanLength() <= 1; }))
            << f.frameGeometry().x() << "," << f.frameGeometry().y() << " " << f.frameGeometry().width() << " x "
            << f.frameGeometry().height();
        // Shown again, it stays where the user left it.
        f.hide();
        f.move(vrij.topLeft() + QPoint(5, 5));
        f.show();
        EXPECT_EQ(f.pos(), vrij.topLeft() + QPoint(5, 5));
    }
}

// A window its opener places stands there, whole on the screen.
TEST(Form, AWindowPlacedByItsOpenerStandsThereOnTheScreen)
{
    const QRect vrij = QGuiApplication::primaryScreen()->availableGeometry();
    controls::Form f;
    f.resize(200, 100);
    controls::placeAt(&f, vrij.topLeft() + QPoint(30, 40));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.pos(), vrij.topLeft() + QPoint(30, 40));

    // Too low for the screen: as far up as it must.
    controls::Form laag;
    laag.resize(200, 100);
    controls::placeAt(&laag, QPoint(vrij.left() + 30, vrij.bottom() - 20));
    laag.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&laag));
    EXPECT_EQ(laag.pos().x(), vrij.left() + 30);
    EXPECT_LE(laag.pos().y() + 100, vrij.bottom() + 1);
}

// A window that the program places itself after centring keeps that place
// when its frame comes.
TEST(Form, AWindowPlacedAfterCentringKeepsItsPlace)
{
    controls::Form f;
    f.resize(300, 200);
    f.centreOnScreen();
    f.move(20, 30);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.frameGeometry().size() != f.size(); }));
    EXPECT_EQ(f.pos(), QPoint(20, 30));
}

} // namespace

namespace {

// A key pressed while a modifier is held reaches the preview too (its event
// may lie where the modifier's did), and Alt+F4 asks the window to close.
TEST(Form, KeysWithAModifierAreSeenAndAltF4AsksToClose)
{
    auto *f = controls::createForm(ProbeForm);
    QPointer<TProbeForm> p(f);
    showActive(f);
    f->edit->setFocus();
    QTest::keyClick(f->edit, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(f->previewed, (QList<int>{Qt::Key_Shift, Qt::Key_Return}));

    f->refuseClose = true;
    QTest::keyClick(f->edit, Qt::Key_F4, Qt::AltModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(p);
    EXPECT_TRUE(f->isVisible());
    f->refuseClose = false;
    QTest::keyClick(f->edit, Qt::Key_F4, Qt::AltModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(p);
}

} // namespace

namespace {

// Alt or Ctrl with a letter that no button of the window takes types
// nothing into any kind of field; the button's own letter still presses it,
// and the edits' own combinations (select all, copy, paste) still work.
TEST(Form, AnAltOrCtrlLetterNeverReachesAFieldsText)
{
    auto *f = controls::createForm(ProbeForm);
    auto *memo = new QPlainTextEdit(f);
    memo->move(10, 70);
    auto *box = new QComboBox(f);
    box->setEditable(true);
    box->move(10, 170);
    showActive(f);
    QSignalSpy nieuw(f->button, &QPushButton::clicked);
    for (QWidget *veld : {static_cast<QWidget *>(f->edit), static_cast<QWidget *>(memo), static_cast<QWidget *>(box)}) {
        veld->setFocus();
        QTest::keyClicks(veld, QStringLiteral("21"));
        for (const Qt::Key k : {Qt::Key_O, Qt::Key_Q, Qt::Key_5})
            for (const Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
                                                  Qt::KeyboardModifiers(Qt::AltModifier | Qt::ShiftModifier)})
                QTest::keyClick(veld, k, m);
        const QString tekst = veld == memo ? memo->toPlainText() : veld == box ? box->currentText() : f->edit->text();
        EXPECT_EQ(tekst, QStringLiteral("21")) << veld->metaObject()->className();
    }
    // Alt+N is the button's.
    f->edit->setFocus();
    QTest::keyClick(f->edit, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return nieuw.count() == 1; }, 2000));
    EXPECT_EQ(f->edit->text(), QStringLiteral("21"));
    QTest::keyClick(f->edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f->edit, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(f->edit, Qt::Key_End);
    QTest::keyClick(f->edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->edit->text(), QStringLiteral("2121"));
    f->close();
}

} // namespace
