// The letters windows driven as a user would: the letters folder listed,
// a folder that is missing, moving to another folder, opening and deleting
// a letter (without a selection, refused, write-protected), and a new letter
// made from the model without ever overwriting one.

#include "catalogusfixture.h"
#include "mailingbestanden.h"
#include "windowsize.h"

#include "catalogue/mailing/brieven.h"
#include "platform/shell/shell.h"

#include <QFile>
#include <QListWidget>

namespace {

// The messages are compared whole, the \r between their lines included.
const QString kGeenSelectie = QStringLiteral(
    "U heeft geen brief geselecteerd.\rSelecteer een brief door op een bestand in het rechter schermpje te klikken");
const QString kNietVerwijderd =
    QStringLiteral("Brief kan niet worden verwijderd\rHet bestand bestaat niet of is tegen wijzigen beveiligd");
const QString kNietAangemaakt = QStringLiteral("Aanmaken van nieuw document is niet gelukt.");

// The last message box shown (a modal window is recorded after the
// messages it showed).
dlg::Shown laatsteMelding()
{
    // Stays a default value when no message box was shown.
    dlg::Shown m;
    // Goes through the whole record and lets each later message box replace the earlier one,
    // passing over entries of another kind.
    for (const dlg::Shown &s : testenv::script().shown())
        if (s.kind == dlg::Kind::MessageBox)
            m = s;
    return m;
}

// Gives each test a letters folder of its own with two letters and a subfolder, and points the
// company at it before the window opens. The tests then compare three things: the list on screen,
// the files on disk and the launches recorded.
class Brieven : public CatalogusVensterFixture<TOnderhoudBrievenForm> {
protected:
    shell::RecordingLauncher launcher;
    QString map;

    void SetUp() override
    {
        VensterFixture::SetUp();
        map = root + QStringLiteral("/Brieven");
        // mkpath() makes the missing parents as well, so this one call creates both the letters
        // folder and "Oud" in it.
        QDir().mkpath(map + QStringLiteral("/Oud"));
        // Each file holds a text of its own, so a copy shows which letter it was made from. The
        // names mix capitals and small letters for the sorting and for the search without regard
        // to case.
        schrijf(map + QStringLiteral("/Brief1.DOC"), "model");
        schrijf(map + QStringLiteral("/aanbod.doc"), "aanbod");
        schrijf(map + QStringLiteral("/Oud/kerst.wpd"), "kerst");
        zetMap(map);
    }

    // Call this before open(): the tests that use another folder change the record first and then
    // expect the window to start there.
    void zetMap(const QString &m)
    {
        db::Table &b = tabel();
        b.open();
        ASSERT_TRUE(b.locate(QStringLiteral("Nummer"), Bedrijf));
        b.edit();
        b.fieldByName("BrievenDirectory").setAsString(m);
        b.post();
        b.close();
    }

    // The texts are trimmed because the folder list may indent its entries, and the tests compare
    // bare names.
    QStringList items(const char *naam) const
    {
        QStringList l;
        auto *box = control<QListWidget>(naam);
        for (int i = 0; i < box->count(); ++i)
            l << box->item(i)->text().trimmed();
        return l;
    }

    // Selects a letter with a real mouse press. An item view takes its mouse events on the
    // viewport, and visualItemRect() is in viewport coordinates, so the press has to go there and
    // not to the list box itself.
    void kiesBestand(const QString &naam)
    {
        auto *box = control<QListWidget>("BrievenFileListBox");
        const QList<QListWidgetItem *> gevonden = box->findItems(naam, Qt::MatchExactly);
        ASSERT_EQ(gevonden.size(), 1) << naam.toStdString();
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(gevonden.first()).center());
        ASSERT_TRUE(gevonden.first()->isSelected());
    }
};

TEST_F(Brieven, TheLettersFolderIsListed)
{
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Onderhoud brieven"));
    EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
    EXPECT_EQ(form->Map(), map);
    // Sorted without regard to capitals: by character code "Brief1.DOC" would come before
    // "aanbod.doc".
    EXPECT_EQ(items("BrievenFileListBox"), (QStringList{"aanbod.doc", "Brief1.DOC"}));
    // The list runs from the root down the path to the open folder, with its subfolders below.
    // What lies between depends on where the test folder is, so the checks look at the first and
    // the last two entries.
    const QStringList mappen = items("BrievenDirectoryListBox");
    EXPECT_EQ(mappen.first(), QStringLiteral("/"));
    EXPECT_EQ(mappen.last(), QStringLiteral("Oud"));
    EXPECT_EQ(mappen.at(mappen.size() - 2), QStringLiteral("Brieven"));
    EXPECT_EQ(control<QListWidget>("BrievenDirectoryListBox")->currentItem()->text().trimmed(), QStringLiteral("Brieven"));
    const QSize nodig = windowsize::needed(form);
    EXPECT_LE(nodig.width(), windowsize::kRoom.width());
    EXPECT_LE(nodig.height(), windowsize::kRoom.height());
}

TEST_F(Brieven, AFolderThatIsEmptyOrMissingIsNamedOnOpening)
{
    // With an empty folder name the expected message has two spaces in a row, since the name is
    // put between two fixed parts.
    for (const QString &m : {QString(), root + QStringLiteral("/Weg")}) {
        SCOPED_TRACE(m.toStdString());
        zetMap(m);
        testenv::script().clear();
        open();
        EXPECT_TRUE(FoutGemeld(QStringLiteral("De brievenmap ") + m + QStringLiteral(" bestaat niet.")));
        EXPECT_TRUE(items("BrievenFileListBox").isEmpty());
        // Clears the message about the folder, so that the press below is judged by its own
        // message. With no files listed there can be no selection.
        testenv::script().clear();
        click(form, "WijzigenBitBtn");
        EXPECT_TRUE(FoutGemeld(kGeenSelectie));
        form->close();
        settle();
    }
}

TEST_F(Brieven, TheFileListFollowsTheFolderList)
{
    open();
    auto *mappen = control<QListWidget>("BrievenDirectoryListBox");
    // Matched on the end of the text because of the indent. The name must occur once, or the press
    // could land on another folder.
    const QList<QListWidgetItem *> oud = mappen->findItems(QStringLiteral("Oud"), Qt::MatchEndsWith);
    ASSERT_EQ(oud.size(), 1);
    QTest::mouseClick(mappen->viewport(), Qt::LeftButton, {}, mappen->visualItemRect(oud.first()).center());
    // The press picks the folder and Return opens it; the file list is checked after both.
    QTest::keyClick(mappen, Qt::Key_Return);
    EXPECT_EQ(form->Map(), map + QStringLiteral("/Oud"));
    EXPECT_EQ(items("BrievenFileListBox"), QStringList{"kerst.wpd"});
    // Back up by the folder above.
    const QList<QListWidgetItem *> boven = mappen->findItems(QStringLiteral("Brieven"), Qt::MatchEndsWith);
    ASSERT_EQ(boven.size(), 1);
    QTest::mouseClick(mappen->viewport(), Qt::LeftButton, {}, mappen->visualItemRect(boven.first()).center());
    QTest::keyClick(mappen, Qt::Key_Return);
    EXPECT_EQ(form->Map(), map);
    EXPECT_EQ(items("BrievenFileListBox"), (QStringList{"aanbod.doc", "Brief1.DOC"}));
}

TEST_F(Brieven, WithoutASelectionNothingIsOpenedOrDeleted)
{
    open();
    // Both buttons need a selected letter, and both must give the same message without touching a
    // file or starting a program.
    for (const char *knop : {"WijzigenBitBtn", "VerwijderenBitBtn"}) {
        testenv::script().clear();
        click(form, knop);
        EXPECT_TRUE(FoutGemeld(kGeenSelectie)) << knop;
    }
    EXPECT_TRUE(launcher.launches().isEmpty());
    EXPECT_EQ(items("BrievenFileListBox"), (QStringList{"aanbod.doc", "Brief1.DOC"}));
}

TEST_F(Brieven, WijzigenOpensTheLetterInItsFolder)
{
    open();
    kiesBestand(QStringLiteral("aanbod.doc"));
    click(form, "WijzigenBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
    // The launch is recorded and not carried out, so the checks can read the target and the folder
    // it would start in.
    ASSERT_EQ(launcher.launches().size(), 1);
    EXPECT_EQ(launcher.launches().at(0).target, map + QStringLiteral("/aanbod.doc"));
    EXPECT_TRUE(launcher.launches().at(0).arguments.isEmpty());
    EXPECT_EQ(launcher.launches().at(0).workingFolder, map);
    EXPECT_EQ(launcher.launches().at(0).show, 1);
}

TEST_F(Brieven, DeletingAsksAndRefusesAWriteProtectedLetter)
{
    schrijf(map + QStringLiteral("/vast.doc"), "blijft");
    // On POSIX, deleting a file depends on the rights of its folder, not on those of the file. The
    // refusal expected below therefore has to come from the window, which must look at the file
    // before removing it.
    QFile::setPermissions(map + QStringLiteral("/vast.doc"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    open();
    kiesBestand(QStringLiteral("aanbod.doc"));
    // The answer is queued before the press, as the question is asked during the click.
    testenv::script().answer(dlg::IDNO);
    click(form, "VerwijderenBitBtn");
    ASSERT_EQ(texts(), QStringList{"Weet u zeker dat u deze brief wilt verwijderen?"});
    EXPECT_EQ(testenv::script().last()->caption, QStringLiteral("Verwijderen"));
    EXPECT_EQ(testenv::script().last()->buttons, (QList<int>{dlg::IDYES, dlg::IDNO}));
    EXPECT_TRUE(QFile::exists(map + QStringLiteral("/aanbod.doc")));

    // The letter is not picked again here: after "No" the selection must still stand, or this
    // second press would give the message about a missing selection.
    testenv::script().clear();
    testenv::script().answer(dlg::IDYES);
    click(form, "VerwijderenBitBtn");
    EXPECT_EQ(texts(), QStringList{"Weet u zeker dat u deze brief wilt verwijderen?"});
    EXPECT_FALSE(QFile::exists(map + QStringLiteral("/aanbod.doc")));
    // The list is read again after deleting, without the window being reopened.
    EXPECT_EQ(items("BrievenFileListBox"), (QStringList{"Brief1.DOC", "vast.doc"}));

    kiesBestand(QStringLiteral("vast.doc"));
    testenv::script().clear();
    testenv::script().answer(dlg::IDYES);
    click(form, "VerwijderenBitBtn");
    // The question comes first even for a protected letter; the refusal follows after "Yes".
    EXPECT_EQ(texts(), (QStringList{"Weet u zeker dat u deze brief wilt verwijderen?", kNietVerwijderd}));
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
    EXPECT_EQ(lees(map + QStringLiteral("/vast.doc")), QByteArray("blijft"));
    EXPECT_EQ(items("BrievenFileListBox"), (QStringList{"Brief1.DOC", "vast.doc"}));
}

TEST_F(Brieven, ANewLetterIsACopyOfTheModelAndNeverOverwrites)
{
    open();
    QString model, nieuw;
    // The handler runs while the modal window is open, inside the click on "Nieuw" below. It notes
    // the names the window proposes and presses the button that makes the letter; its own result,
    // mrNone, is no answer.
    testenv::script().onModal([&](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Maak een nieuwe brief"));
        model = w->findChild<QLineEdit *>(QStringLiteral("OnBaseEdit"))->text();
        nieuw = w->findChild<QLineEdit *>(QStringLiteral("NewNameEdit"))->text();
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("MaakDeBriefBitBtn")), Qt::LeftButton);
        return int(dlg::mrNone);
    });
    click(form, "NieuwBitBtn");
    EXPECT_EQ(model, map + QStringLiteral("/Brief1.DOC"));
    EXPECT_EQ(nieuw, map + QStringLiteral("/Nieuw.DOC"));
    EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
    // The contents prove that this is a copy of Brief1.DOC and not an empty file.
    EXPECT_EQ(lees(map + QStringLiteral("/Nieuw.DOC")), QByteArray("model"));
    EXPECT_EQ(items("BrievenFileListBox"), (QStringList{"aanbod.doc", "Brief1.DOC", "Nieuw.DOC"}));

    // Again: Nieuw.DOC exists now and stays as it is.
    schrijf(map + QStringLiteral("/Nieuw.DOC"), "eigen werk");
    testenv::script().onModal([](QWidget *w) {
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("MaakDeBriefBitBtn")), Qt::LeftButton);
        return int(dlg::mrNone);
    });
    click(form, "NieuwBitBtn");
    EXPECT_EQ(texts(), QStringList{kNietAangemaakt});
    // last() would give the modal window here, because that is recorded after the message it
    // showed.
    EXPECT_EQ(laatsteMelding().icon, dlg::Icon::Warning);
    EXPECT_EQ(lees(map + QStringLiteral("/Nieuw.DOC")), QByteArray("eigen werk"));
}

TEST_F(Brieven, ANewLetterFromAnotherNameOrWithoutModel)
{
    open();
    // The model typed in other capitals is found; Escape would copy nothing.
    testenv::script().onModal([&](QWidget *w) {
        auto *naam = w->findChild<QLineEdit *>(QStringLiteral("NewNameEdit"));
        naam->setFocus();
        // With all text selected, the first key typed replaces the proposed name.
        naam->selectAll();
        QTest::keyClicks(naam, map + QStringLiteral("/Kerst.doc"));
        auto *basis = w->findChild<QLineEdit *>(QStringLiteral("OnBaseEdit"));
        basis->setFocus();
        basis->selectAll();
        // On disk the letter is called aanbod.doc. Where file names are case-sensitive, opening
        // the typed name as it stands would find nothing, so the window has to look it up without
        // regard to capitals.
        QTest::keyClicks(basis, map + QStringLiteral("/AANBOD.DOC"));
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("MaakDeBriefBitBtn")), Qt::LeftButton);
        return int(dlg::mrNone);
    });
    click(form, "NieuwBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
    EXPECT_EQ(lees(map + QStringLiteral("/Kerst.doc")), QByteArray("aanbod"));

    testenv::script().onModal([](QWidget *w) {
        QTest::keyClick(w->findChild<QLineEdit *>(QStringLiteral("OnBaseEdit")), Qt::Key_Escape);
        return int(dlg::mrNone);
    });
    click(form, "NieuwBitBtn");
    // The first part wrote Kerst.doc, so Nieuw.DOC does not exist yet and would be the sign that
    // Escape had copied after all.
    EXPECT_FALSE(QFile::exists(map + QStringLiteral("/Nieuw.DOC")));
    EXPECT_TRUE(texts().isEmpty());

    // The proposed model is now gone. The window must report that, and must not leave an empty
    // Nieuw.DOC behind.
    QFile::remove(map + QStringLiteral("/Brief1.DOC"));
    testenv::script().onModal([](QWidget *w) {
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("MaakDeBriefBitBtn")), Qt::LeftButton);
        return int(dlg::mrNone);
    });
    click(form, "NieuwBitBtn");
    EXPECT_EQ(texts(), QStringList{kNietAangemaakt});
    EXPECT_FALSE(QFile::exists(map + QStringLiteral("/Nieuw.DOC")));
}

} // namespace
