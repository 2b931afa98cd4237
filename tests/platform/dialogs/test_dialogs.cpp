/*
 * Checks the dialog functions without a person at the screen. A Script holds queued answers,
 * records what would have been shown and counts the requests that found no answer; the tests queue
 * answers first, call the dialog function, then read the record back. One test takes the Script
 * out of action, so that a real message box opens and is clicked from a timer. The later tests
 * cover the conversion of file filters, Qt's Dutch translations and the title on plain messages.
 * Several tests change process-wide state, such as the application's names, and put it back before
 * the checks that could end the test early.
 */
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/qttranslations.h"
#include "testenv.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace dlg;

// No answer is queued here, so the return value shows which button the flags made the default.
// MB_YESNO with MB_DEFBUTTON2, for example, has buttons IDYES and IDNO, the second is the default,
// and the call returns IDNO.
TEST(Dialogs, MessageBoxFlagsGiveButtonsIconAndDefault)
{
    struct Case {
        unsigned flags;
        QList<int> buttons;
        Icon icon;
        int def;
    } cases[] = {
        {MB_OK, {IDOK}, Icon::None, IDOK},
        {MB_OK | MB_ICONERROR, {IDOK}, Icon::Error, IDOK},
        {MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, Icon::Question, IDYES},
        {MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, {IDYES, IDNO}, Icon::Warning, IDNO},
        {MB_YESNOCANCEL | MB_ICONINFORMATION | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, Icon::Information, IDCANCEL},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, Icon::None, IDOK},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, Icon::None, IDABORT},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, Icon::None, IDRETRY},
    };
    for (const Case &c : cases) {
        Script &s = testenv::script();
        // Drops the record and the unanswered count of the previous row; without it the expected
        // size and count of 1 would hold for the first row alone.
        s.clear();
        const int r = messageBox(nullptr, "Kop", "Tekst", c.flags);
        // An ASSERT, since the lines below dereference last(), which needs at least one recorded
        // box.
        ASSERT_EQ(s.shown().size(), 1);
        EXPECT_EQ(s.last()->buttons, c.buttons);
        EXPECT_EQ(s.last()->icon, c.icon);
        EXPECT_EQ(s.last()->defaultButton, c.def);
        EXPECT_EQ(r, c.def) << "unanswered returns the default button";
        EXPECT_EQ(s.unanswered(), 1);
    }
}

// Both functions draw on one queue, first in, first out. The second answer is queued as IDYES and
// comes back equal to mrYes, so the two families of result codes must agree on that value.
TEST(Dialogs, ScriptedAnswersAreTakenInOrderAndRecorded)
{
    Script &s = testenv::script();
    s.answer(IDNO);
    s.answer(IDYES);
    EXPECT_EQ(messageBox(nullptr, "A", "eerste", MB_YESNO), IDNO);
    EXPECT_EQ(messageDlg("tweede", MsgType::Confirmation, mbYes | mbNo), mrYes);
    ASSERT_EQ(s.texts(), (QStringList{"eerste", "tweede"}));
    EXPECT_EQ(s.shown().at(0).caption, "A");
    EXPECT_EQ(s.shown().at(1).icon, Icon::Question);
    EXPECT_EQ(s.unanswered(), 0);
    EXPECT_EQ(s.pendingAnswers(), 0);
}

TEST(Dialogs, AScriptedBoxTakesTheFocusFromTheFieldAndGivesItBack)
{
    // What the field is told while the box is up, as a real box tells it.
    struct Field : QLineEdit {
        QStringList told;
        void focusInEvent(QFocusEvent *e) override
        {
            told << QStringLiteral("in %1").arg(int(e->reason()));
            // The base class still has to handle the event, or the field would lose its normal
            // focus behaviour, such as the cursor.
            QLineEdit::focusInEvent(e);
        }
        void focusOutEvent(QFocusEvent *e) override
        {
            told << QStringLiteral("out %1").arg(int(e->reason()));
            QLineEdit::focusOutEvent(e);
        }
    };
    QWidget w;
    auto *field = new Field;
    // From here on w owns the field and deletes it when the test ends, so there is no delete.
    field->setParent(&w);
    w.show();
    w.activateWindow();
    field->setFocus();
    // Activation and focus arrive as events; until they are processed the field may not have the
    // focus that the next check demands.
    QCoreApplication::processEvents();
    ASSERT_TRUE(field->hasFocus());
    // Forgets the focus event from the set-up, so that what follows comes from the message box
    // alone.
    field->told.clear();
    testenv::script().answer(IDYES);
    EXPECT_EQ(messageBox(&w, "Kop", "Tekst", MB_YESNO), IDYES);
    // The reason is compared as a number: Qt::ActiveWindowFocusReason is 3, so the field must have
    // been told "out 3" and then "in 3", as when another window becomes active and goes again.
    const QString window = QString::number(int(Qt::ActiveWindowFocusReason));
    EXPECT_EQ(field->told, (QStringList{QStringLiteral("out ") + window, QStringLiteral("in ") + window}));
    EXPECT_TRUE(field->hasFocus());
}

TEST(Dialogs, AShownMessageBoxIsWideEnoughForItsWholeCaption)
{
    const QString name = QApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName(QStringLiteral("Facturering"));
    {
        Script none; // goes, and takes the test's script out with it: the box is shown
    }
    int breed = 0;
    bool gezien = false;
    // Queued before messageDlg blocks, and run by the event loop of the box itself. The captured
    // locals stay alive because messageDlg returns only after the click.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Inside the lambda this ASSERT leaves just the lambda, so gezien tells the test body
        // whether the box was really measured.
        ASSERT_TRUE(box);
        gezien = true;
        breed = box->width();
        // Ends the box, so the width has to be read before this.
        box->buttons().first()->click();
    });
    EXPECT_EQ(messageDlg(QStringLiteral("Klaar"), MsgType::Information, mbOK), IDOK);
    // Restored before the ASSERT below, which could otherwise end the test with the changed name
    // still in force.
    QApplication::setApplicationDisplayName(name);
    ASSERT_TRUE(gezien);
    QFont vet = QApplication::font();
    // Measured in bold, which asks for more room than the regular font if the title bar draws its
    // caption that way.
    vet.setBold(true);
    const QFontMetrics fm(vet);
    // The caption with the program's name, and three title-bar buttons.
    EXPECT_GE(breed, fm.horizontalAdvance(QStringLiteral("Informatie \u2014 Facturering")) + 3 * fm.height());
}

// With nothing queued these calls return at once as if cancelled: false or an empty name, with v
// left as it was. A queued input makes inputQuery return true and overwrite v.
TEST(Dialogs, InputAndFileDialogsNeverBlock)
{
    Script &s = testenv::script();
    QString v = "standaard";
    EXPECT_FALSE(inputQuery("Kop", "Vraag", v));
    EXPECT_EQ(v, "standaard");
    s.answerInput("getypt");
    EXPECT_TRUE(inputQuery("Kop", "Vraag", v));
    EXPECT_EQ(v, "getypt");
    EXPECT_TRUE(openFileName(nullptr, "Open", "", "").isEmpty());
    s.answerFile("/tmp/x.txt");
    EXPECT_EQ(saveFileName(nullptr, "Bewaar", "", ""), "/tmp/x.txt");
    QFont f;
    EXPECT_FALSE(chooseFont(nullptr, f));
    EXPECT_FALSE(printerSetup(nullptr));
}

TEST(Dialogs, ModalWindowIsDrivenByTheScript)
{
    Script &s = testenv::script();
    auto *w = new QWidget;
    w->setObjectName("TestForm");
    // A window with this attribute deletes itself on closing, so after execModal the test looks at
    // seen and at the script's record, not at w.
    w->setAttribute(Qt::WA_DeleteOnClose);
    auto *edit = new QLineEdit(w);
    edit->setObjectName("Edit");
    auto *ok = new QPushButton("OK", w);
    QObject::connect(ok, &QPushButton::clicked, w, [w] { done(w, mrOk); });
    QString seen;
    // The handler runs while the window is visible. Its click calls done with mrOk, and that
    // result goes before the mrCancel returned here.
    s.onModal([&](QWidget *win) {
        EXPECT_TRUE(win->isVisible());
        win->findChild<QLineEdit *>("Edit")->setText("123");
        seen = win->findChild<QLineEdit *>("Edit")->text();
        win->findChild<QPushButton *>()->click();
        return mrCancel; // the window's own result wins
    });
    EXPECT_EQ(execModal(w), mrOk);
    EXPECT_EQ(seen, "123");
    ASSERT_NE(s.last(), nullptr);
    EXPECT_EQ(s.last()->kind, Kind::Modal);
    EXPECT_EQ(s.last()->objectName, "TestForm");
}

// Without a handler the window must close by itself with mrCancel. The count of 1 presumes a
// script that is empty when the test starts.
TEST(Dialogs, UnscriptedModalWindowReturnsCancelAndCloses)
{
    QDialog d;
    EXPECT_EQ(execModal(&d), mrCancel);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(testenv::script().unanswered(), 1);
}

TEST(Dialogs, WindowsFileFiltersBecomeQtFilters)
{
    const struct {
        const char *windows;
        const char *qt;
    } cases[] = {
        {"Bitmaps (*.bmp)|*.bmp", "Bitmaps (*.bmp)"},
        {"All (*.jpg;*.gif)|*.jpg;*.gif|Icons (*.ico)|*.ico", "All (*.jpg *.gif);;Icons (*.ico)"},
        // The patterns after "|" filter, whatever the description shows.
        {"Tekst|*.txt;*.asc", "Tekst (*.txt *.asc)"},
        {"|*.csv", "*.csv (*.csv)"},
        {"Half|", "Half ()"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fileFilterFromWindows(QString::fromLatin1(c.windows)), QString::fromLatin1(c.qt)) << c.windows;

    testenv::script().answerFile("/tmp/logo.bmp");
    // This filter is already in Qt's form and must reach the record unchanged.
    openFileName(nullptr, "Open", "", "Bitmaps (*.bmp)");
    EXPECT_EQ(testenv::script().last()->filter, "Bitmaps (*.bmp)");
}

// Qt's own dialogs speak Dutch once its translations are loaded.
TEST(Dialogs, QtsStandardDialogsSpeakDutch)
{
    ASSERT_TRUE(installDutchQtTranslations());
    EXPECT_TRUE(installDutchQtTranslations()); // a second call changes nothing
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Open |
                         QDialogButtonBox::Save);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuleren"));
    EXPECT_EQ(box.button(QDialogButtonBox::Open)->text(), QStringLiteral("Openen"));
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("Opslaan"));
    // translate returns the source text when it finds no translation, so a different text proves
    // there is one without fixing its wording.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    EXPECT_NE(QCoreApplication::translate("QFontDialog", "Select Font"), QStringLiteral("Select Font"));
    EXPECT_NE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print"));
}

// Plain messages carry the program's name as it calls itself, its display
// name when it has one.
TEST(Dialogs, TheApplicationTitleIsTheApplicationsName)
{
    const QString displayName = QApplication::applicationDisplayName();
    const QString name = QCoreApplication::applicationName();
    const struct {
        const char *displayName;
        const char *name;
        const char *title;
    } cases[] = {{"Bakkerij Proef", "proef", "Bakkerij Proef"}, {"", "proefprogramma", "proefprogramma"}};
    for (const auto &c : cases) {
        QApplication::setApplicationDisplayName(QString::fromLatin1(c.displayName));
        QCoreApplication::setApplicationName(QString::fromLatin1(c.name));
        // Title and record are both taken before the names are put back, and the checks come after
        // that, because a failing ASSERT leaves the test at once. The second row has an empty
        // display name and falls back on the application name.
        const QString title = applicationTitle();
        testenv::script().clear();
        showMessage(QStringLiteral("Klaar"));
        const QList<Shown> shown = testenv::script().shown();
        QApplication::setApplicationDisplayName(displayName);
        QCoreApplication::setApplicationName(name);
        EXPECT_EQ(title, QString::fromLatin1(c.title));
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.first().caption, QString::fromLatin1(c.title));
    }
}
