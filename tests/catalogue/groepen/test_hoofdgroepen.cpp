// The main-group window and its search: codes in capitals found without
// regard to case, a code that is not there added at once, the description
// that the window fills and writes, a duplicate versus another failure, a
// group that another PC holds, and the search by description.

#include "catalogusfixture.h"
#include "zoeklijstkit.h"
#include "onderhoudkit.h"

#include "catalogue/groepen/hoofdgroepen.h"
#include "catalogue/groepen/hoofdgroepzoeken.h"
#include "core/start/foutafhandeling.h"
#include "platform/controls/dbgrid.h"
#include "platform/db/errors.h"

#include <QLineEdit>
#include <QTest>

namespace {

using onderhoudkit::browsing;
using onderhoudkit::inMode;

// Drives the main-group window, and through the derived fixture its search window, over three
// groups: BR, GE and kl. The tests type and click in the form, then check both what it shows and
// what ProduktieGroepenTabel holds, since the window and the search both work by moving that one
// shared table. Messages and modal windows go through testenv::script(), where answers and
// handlers must be set before the click or key that needs them.
class Hoofdgroepen : public CatalogusVensterFixture<TOnderhoudProduktieGroepenForm> {
protected:
    void SetUp() override
    {
        VensterFixture::SetUp();
        // "kl" as an older import may have left it, in lower case.
        for (const auto &[kode, oms] : {std::pair{"BR", "BROOD"}, {"GE", "GEBAK"}, {"kl", "KLEINBROOD"}})
            voegToe(groepen(), {{"Kode", QString::fromLatin1(kode)}, {"Omschrijving", QString::fromLatin1(oms)}});
    }
    void TearDown() override
    {
        // The hook belongs to the shared table and may refer to a local of the test that set it.
        // It is cleared here as well, in case a test ends before its own reset, and before the
        // base takes the data away.
        groepen().beforePost = nullptr;
        VensterFixture::TearDown();
    }
    static db::Table &groepen() { return *HoofdDataModule->ProduktieGroepenTabel; }
    QLineEdit *omschrijving() const { return form->ProduktieGroepenOmschrijvingEdit; }
    // The code of the table's current record, which can differ from the text in ZoekEdit when the
    // typed code does not exist.
    QString kode() const { return groepen().fieldByName(QStringLiteral("Kode")).asString(); }
    // The text is typed key by key, so the window searches after each letter, as it does for a
    // user.
    void zoek(const QString &t)
    {
        form->ZoekEdit->setFocus();
        form->ZoekEdit->clear();
        QTest::keyClicks(form->ZoekEdit, t);
    }
    // Asks the table by code instead of reading the edit field, so it shows what was really
    // stored.
    QString omschrijvingVan(const QString &k)
    {
        return groepen().lookup(QStringLiteral("Kode"), k, QStringLiteral("Omschrijving")).toString();
    }
};

TEST_F(Hoofdgroepen, OpensOnTheFirstGroupWithItsDescription)
{
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Onderhoud hoofdgroepen"));
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("BR"));
    EXPECT_EQ(omschrijving()->text(), QStringLiteral("BROOD"));
    EXPECT_EQ(form->NieuwBitBtn->toolTip(), QStringLiteral("Nieuwe produktiegroep toevoegen"));
}

TEST_F(Hoofdgroepen, TypedCodesAreCapitalsAndFindTheirGroupWithoutRegardToCase)
{
    open();
    const struct {
        const char *getypt;
        const char *toont;
        const char *kode;
        const char *omschrijving;
    } gevallen[] = {
        {"ge", "GE", "GE", "GEBAK"},
        {"br", "BR", "BR", "BROOD"},
        {"BRX", "BRX", "BR", "BROOD"}, // no such group: the last one found stays
        {"KL", "KL", "kl", "KLEINBROOD"},
    };
    // The text in the field and the record found are checked apart. Typing "BRX" passes through
    // "BR", which finds that group; the X then finds nothing, so the field shows BRX while the
    // table and the description stay on BR. "KL" must reach the group stored as "kl".
    for (const auto &g : gevallen) {
        zoek(QString::fromLatin1(g.getypt));
        EXPECT_EQ(form->ZoekEdit->text(), QString::fromLatin1(g.toont)) << g.getypt;
        EXPECT_EQ(kode(), QString::fromLatin1(g.kode)) << g.getypt;
        EXPECT_EQ(omschrijving()->text(), QString::fromLatin1(g.omschrijving)) << g.getypt;
    }
}

TEST_F(Hoofdgroepen, WijzigenChangesTheDescriptionOfTheGroupFound)
{
    open();
    zoek(QStringLiteral("ge"));
    // Return in the code field starts the change, just as the Wijzigen button does in other tests.
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    ASSERT_TRUE(form->WijzigModus);
    EXPECT_TRUE(inMode(form));
    EXPECT_TRUE(omschrijving()->hasFocus());
    // Selects the old description, so that the typed text replaces GEBAK instead of being added to
    // it.
    omschrijving()->selectAll();
    QTest::keyClicks(omschrijving(), QStringLiteral("Gebak en taart"));
    QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
    EXPECT_TRUE(browsing(form));
    // The description keeps its small letters; only the code is turned into capitals.
    EXPECT_EQ(omschrijvingVan(QStringLiteral("GE")), QStringLiteral("Gebak en taart"));
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
}

TEST_F(Hoofdgroepen, WijzigenOnACodeThatIsNotThereStartsThatGroupWithoutAQuestion)
{
    open();
    zoek(QStringLiteral("ta"));
    // None of the three groups has the code TA, so the same button that changes a group puts the
    // window in insert mode, with the typed code kept and the focus already on the description.
    QTest::mouseClick(form->WijzigenBitBtn, Qt::LeftButton);
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    ASSERT_TRUE(form->InvoegModus);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("TA"));
    EXPECT_TRUE(omschrijving()->text().isEmpty());
    EXPECT_TRUE(omschrijving()->hasFocus());
    // An empty description is allowed.
    QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
    EXPECT_TRUE(browsing(form));
    // The record must exist under the capitals, although "ta" was typed.
    EXPECT_TRUE(groepen().locate(QStringLiteral("Kode"), QStringLiteral("TA")));
}

TEST_F(Hoofdgroepen, NieuwEmptiesBothFieldsAndAnEmptyCodeIsRefused)
{
    open();
    // Insert in the code field does the work of the Nieuw button.
    QTest::keyClick(form->ZoekEdit, Qt::Key_Insert);
    ASSERT_TRUE(form->InvoegModus);
    EXPECT_TRUE(form->ZoekEdit->text().isEmpty());
    EXPECT_TRUE(omschrijving()->text().isEmpty());
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
    // QTest sends the keys straight to the field it is given, so the description can be filled
    // while the code is still empty.
    QTest::keyClicks(omschrijving(), QStringLiteral("TAART"));
    QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
    EXPECT_EQ(testenv::script().texts(), QStringList{QStringLiteral("U moet een kode invullen!")});
    // A refused save loses nothing: the window stays in insert mode, keeps TAART and puts the
    // focus on the missing code. Typing the code and saving again is then enough.
    EXPECT_TRUE(form->InvoegModus);
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
    EXPECT_EQ(omschrijving()->text(), QStringLiteral("TAART"));
    QTest::keyClicks(form->ZoekEdit, QStringLiteral("ta"));
    QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
    EXPECT_EQ(omschrijvingVan(QStringLiteral("TA")), QStringLiteral("TAART"));
    QTest::keyClick(form->ZoekEdit, Qt::Key_Escape);
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
}

TEST_F(Hoofdgroepen, ADuplicateCodeAndAnotherFailureHaveTheirOwnMessages)
{
    const struct {
        bool andereFout;
        // Null stands for the other failure, where the expected text comes from DatabaseFoutTekst.
        const char *melding;
    } gevallen[] = {
        {false, "De produktiekode GE bestaat reeds.\r\rU moet een nieuwe, niet bestaande, produktiekode invoeren."},
        {true, nullptr},
    };
    // Declared outside the loop because the hook below holds it by reference and throws it during
    // the save.
    const db::DbError schijfVol(db::ErrorKind::General, QStringLiteral("Disk full"));
    open();
    for (const auto &g : gevallen) {
        testenv::script().clear();
        // Throwing from beforePost makes the save fail before the record is written, for a reason
        // that has nothing to do with the code.
        if (g.andereFout)
            groepen().beforePost = [&](db::Dataset &) { throw schijfVol; };
        QTest::mouseClick(form->NieuwBitBtn, Qt::LeftButton);
        // The second case uses TA, which is free, so a duplicate cannot be the cause of its
        // failure.
        QTest::keyClicks(form->ZoekEdit, g.andereFout ? QStringLiteral("TA") : QStringLiteral("GE"));
        QTest::keyClicks(omschrijving(), QStringLiteral("TAART"));
        QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
        // Another failure: the database's own error, in the words the user is shown.
        EXPECT_TRUE(FoutGemeld(g.melding ? QString::fromLatin1(g.melding) : DatabaseFoutTekst(schijfVol)));
        EXPECT_TRUE(form->InvoegModus);
        EXPECT_TRUE(form->ZoekEdit->hasFocus());
        EXPECT_EQ(omschrijving()->text(), QStringLiteral("TAART"));
        QTest::mouseClick(form->AnnulerenBitBtn, Qt::LeftButton);
        // Without this reset the hook would also stop later saves in the same test.
        groepen().beforePost = nullptr;
    }
    EXPECT_EQ(omschrijvingVan(QStringLiteral("GE")), QStringLiteral("GEBAK"));
    // Neither failed save may leave a record behind, so the three groups of SetUp are all there
    // is.
    EXPECT_EQ(groepen().recordCount(), 3);
    EXPECT_EQ(omschrijving()->text(), QStringLiteral("BROOD")) << "after Annuleren the current group shows";
}

TEST_F(Hoofdgroepen, AGroupThatAnotherPcHoldsIsNeitherChangedNorDeleted)
{
    onderhoudkit::OtherPc ander(HoofdDataModule->ZarnSession, QStringLiteral("piet"), BedrijfsMap());
    // If the second session did not start or did not get its lock, the refusals below would prove
    // nothing, so the test stops here.
    ASSERT_TRUE(ander.ready());
    ASSERT_TRUE(ander.hold(QStringLiteral("prdgpn"), QStringLiteral("GE")));
    open();
    zoek(QStringLiteral("GE"));
    QTest::mouseClick(form->WijzigenBitBtn, Qt::LeftButton);
    EXPECT_TRUE(browsing(form));
    QTest::mouseClick(form->VerwijderenBitBtn, Qt::LeftButton);
    // One message for Wijzigen and one for Verwijderen. The question whether to delete is not in
    // the list, so the lock is met before the user is asked anything.
    EXPECT_EQ(testenv::script().texts(), QStringList(2, onderhoudkit::inUseBy(QStringLiteral("piet"))));
    EXPECT_EQ(groepen().recordCount(), 3);
}

TEST_F(Hoofdgroepen, DeletingAGroupThatSubGroupsUseSucceeds)
{
    // A sub group that points to BR through ProduktieGroepKode. It does not hold back the
    // deletion.
    voegToe(*HoofdDataModule->ArtikelGroepenTabel,
            {{"Kode", QStringLiteral("WIT")}, {"ProduktieGroepKode", QStringLiteral("BR")}, {"Omschrijving", QStringLiteral("WITBROOD")}});
    open();
    // The answer is queued first, because the question appears and waits during the click itself.
    testenv::script().answer(dlg::IDYES);
    QTest::mouseClick(form->VerwijderenBitBtn, Qt::LeftButton);
    EXPECT_EQ(testenv::script().texts(), QStringList{QStringLiteral("Wilt U deze Produktiegroep verwijderen ?")});
    EXPECT_EQ(groepen().recordCount(), 2);
    // With BR gone the window moves on to GE and selects its code, so the next typed code replaces
    // it.
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("GE"));
    EXPECT_EQ(omschrijving()->text(), QStringLiteral("GEBAK"));
    EXPECT_EQ(form->ZoekEdit->selectedText(), QStringLiteral("GE"));
}

TEST_F(Hoofdgroepen, F2OnAButtonOpensTheSearchOnceAndTheWindowShowsTheChoice)
{
    open();
    int getoond = 0;
    // "kle" leaves one group and Return chooses it. The handler counts its calls, since F2 pressed
    // on a button could reach the window by more than one way and open the search twice.
    testenv::script().onModal([&](QWidget *w) {
        ++getoond;
        auto *e = w->findChild<QLineEdit *>(QStringLiteral("OmschrijvingEdit"));
        QTest::keyClicks(e, QStringLiteral("kle"));
        QTest::keyClick(e, Qt::Key_Return);
        return int(dlg::mrOk);
    });
    form->NieuwBitBtn->setFocus();
    QTest::keyClick(form->NieuwBitBtn, Qt::Key_F2);
    EXPECT_EQ(getoond, 1);
    EXPECT_EQ(kode(), QStringLiteral("kl"));
    EXPECT_EQ(omschrijving()->text(), QStringLiteral("KLEINBROOD"));
}

// --- the search ----------------------------------------------------------

class HoofdgroepZoeken : public Hoofdgroepen {
protected:
    QPointer<TZoekenProduktieGroepenForm> zoeken;
    // The search window is closed before the base clears up the table it uses. If the test already
    // closed it and it was destroyed, the pointer is null.
    void TearDown() override
    {
        if (zoeken)
            zoeken->close();
        Hoofdgroepen::TearDown();
    }
    void openZoeken()
    {
        zoeken = new TZoekenProduktieGroepenForm;
        zoeken->show();
        settle();
    }
    // Looks the field up by its object name, so a renamed field would give null here rather than
    // an error when compiling.
    QLineEdit *edit() const { return zoeken->findChild<QLineEdit *>(QStringLiteral("OmschrijvingEdit")); }
};

TEST_F(HoofdgroepZoeken, OpensTheTableAndChoosesByDescription)
{
    // Adding the groups in SetUp leaves the table closed, and the main window, which is not opened
    // here, has not opened it either. So the search window alone accounts for the open table
    // checked below.
    ASSERT_FALSE(groepen().active());
    openZoeken();
    EXPECT_TRUE(groepen().active()) << "the search opens the table it positions";
    EXPECT_EQ(zoeken->windowTitle(), QStringLiteral("Een produktiegroep zoeken"));
    QTest::keyClicks(edit(), QStringLiteral("geb"));
    EXPECT_EQ(edit()->text(), QStringLiteral("GEB"));
    QTest::mouseClick(zoeken->SelecterenBitBtn, Qt::LeftButton);
    settle();
    EXPECT_EQ(kode(), QStringLiteral("GE"));
}

TEST_F(HoofdgroepZoeken, AnnulerenChoosesNothingAndTheListIsNotCounted)
{
    openZoeken();
    QTest::keyClicks(edit(), QStringLiteral("geb"));
    zoeklijstkit::LijstTeltNiet(zoeken->Grid);
    // Passes a way to read the table's current code, so the helper can compare positions itself.
    // The lambda captures this because kode() is a member.
    zoeklijstkit::AfsluitenKiestNiets(zoeken, zoeken->SluitenBitBtn, zoeken->SelecterenBitBtn,
                                      [this] { return QVariant(kode()); });
}

TEST_F(HoofdgroepZoeken, TheListShowsItsCurrentRowWhileTheDescriptionHasTheFocus)
{
    openZoeken();
    zoeken->activateWindow();
    // The result of the wait is not tested; the focus check on the next line decides whether the
    // test can go on.
    [[maybe_unused]] const bool actief = QTest::qWaitForWindowActive(zoeken);
    ASSERT_TRUE(edit()->hasFocus());
    // The rows the list paints selected, with the description of each.
    auto gemarkeerd = [this] {
        QStringList rijen;
        // Only the description cell is noted, so a selected row gives one entry and not one for
        // each column.
        zoeken->Grid->OnDrawColumnCell = [&rijen](QPainter *, const QRect &, const controls::GridCell &c) {
            if (c.selected && c.fieldName == QStringLiteral("Omschrijving"))
                rijen << c.text;
        };
        // repaint() draws at once, where update() would only queue it. The cells must be drawn
        // before the hook is removed, and the hook must be gone before rijen, which it holds by
        // reference, goes out of scope.
        zoeken->Grid->viewport()->repaint();
        zoeken->Grid->OnDrawColumnCell = nullptr;
        return rijen;
    };
    EXPECT_EQ(gemarkeerd(), QStringList({"BROOD"}));
    // The mark must follow the key from BROOD to GEBAK although the edit field keeps the focus.
    QTest::keyClick(edit(), Qt::Key_Down);
    EXPECT_EQ(gemarkeerd(), QStringList({"GEBAK"}));
    QTest::keyClick(edit(), Qt::Key_Return);
    settle();
    EXPECT_EQ(kode(), QStringLiteral("GE"));
}

TEST_F(HoofdgroepZoeken, EachKeystrokeShowsTheMatchesAtOnceWithoutCountingThem)
{
    // A second group with a B, so that "b" leaves two rows and "br" one.
    voegToe(groepen(), {{"Kode", QStringLiteral("BA")}, {"Omschrijving", QStringLiteral("BANKET")}});
    openZoeken();
    EXPECT_FALSE(zoeken->Grid->datasetModel()->countRows());
    auto getoond = [this] {
        QAbstractItemModel *m = zoeken->Grid->model();
        // The list does not count its rows beforehand, so they are fetched until the model has no
        // more; rowCount() alone could fall short.
        while (m->canFetchMore({}))
            m->fetchMore({});
        QStringList rijen;
        for (int r = 0; r < m->rowCount(); ++r)
            rijen << m->index(r, 1).data().toString();
        return rijen;
    };
    EXPECT_EQ(getoond(), (QStringList{"BANKET", "BROOD", "GEBAK", "KLEINBROOD"}));
    QTest::keyClicks(edit(), QStringLiteral("b"));
    EXPECT_EQ(getoond(), (QStringList{"BANKET", "BROOD"}));
    QTest::keyClicks(edit(), QStringLiteral("r"));
    EXPECT_EQ(getoond(), QStringList{"BROOD"});
    // Two Backspaces take away "br", then "g" starts afresh, so the list has to widen again and
    // not only narrow.
    QTest::keyClick(edit(), Qt::Key_Backspace);
    QTest::keyClick(edit(), Qt::Key_Backspace);
    QTest::keyClicks(edit(), QStringLiteral("g"));
    EXPECT_EQ(getoond(), QStringList{"GEBAK"});
}

TEST_F(HoofdgroepZoeken, AQuoteTypedMatchesItselfAndAnEmptyListTellsSo)
{
    voegToe(groepen(), {{"Kode", QStringLiteral("OB")}, {"Omschrijving", QStringLiteral("O'BRIEN")}});
    openZoeken();
    QTest::keyClicks(edit(), QStringLiteral("o'b"));
    EXPECT_EQ(zoeken->ZoekQuery->recordCount(), 1);
    // The field now holds "o'bx", which fits no group.
    QTest::keyClicks(edit(), QStringLiteral("x"));
    EXPECT_TRUE(zoeken->ZoekQuery->isEmpty());
    // Return on an empty list gives the message and also closes the window.
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_EQ(testenv::script().texts(), QStringList{QStringLiteral("Er is geen produktiegroep geselecteerd.")});
    settle();
    // Accepts both a window that is destroyed, where the pointer is null, and one that is only
    // hidden.
    EXPECT_FALSE(zoeken && zoeken->isVisible());
}

} // namespace
