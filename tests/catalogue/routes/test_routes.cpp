// The route window and its search: the number typed in the search field, a
// number that is not there added at once, the checks, a duplicate versus
// another failure, a route that another PC holds, and the search by
// description.

#include "catalogusfixture.h"
#include "onderhoudkit.h"
#include "opdrachtkit.h"
#include "zoeklijstkit.h"

#include "catalogue/routes/routes.h"
#include "catalogue/routes/routezoeken.h"
#include "platform/controls/dbcontrols.h"
#include "platform/controls/dbgrid.h"
#include "platform/db/errors.h"

#include <QLineEdit>
#include <QTest>

namespace {

using onderhoudkit::browsing;
using onderhoudkit::inMode;

// Drives the route window and its search window with real key presses and mouse clicks, then
// checks the outcome in the controls, in the recorded messages and in the shared routes table.
// Each test starts from the same four seeded routes. Typing in the number field moves the table,
// the buttons switch between browsing, inserting and changing, and the search window hands its
// choice back through the position of that same table. Answers and handlers for modal windows are
// set before the click or key that opens them, because the call returns only after the window has
// closed.
class Routes : public CatalogusVensterFixture<TOnderhoudRoutesForm> {
protected:
    void SetUp() override
    {
        VensterFixture::SetUp();
        // The gaps in the numbers are used: 7 and 9 serve as numbers that do not exist yet. NOORD
        // is also the beginning of NOORDOOST, which gives the search a text with two matches.
        for (const auto &[kode, oms] : {std::pair{1, "NOORD"}, {2, "OOST"}, {5, "NOORDOOST"}, {8, "ZUID"}})
            voegToe(routes(), {{"Kode", kode}, {"Omschrijving", QString::fromLatin1(oms)}});
    }
    void TearDown() override
    {
        // The hook sits on the shared table, not on the window. A test that stops halfway at an
        // ASSERT would otherwise leave it in place while the base class tears down.
        routes().beforePost = nullptr;
        VensterFixture::TearDown();
    }
    static db::Table &routes() { return *HoofdDataModule->RoutesTabel; }
    QLineEdit *omschrijving() const { return form->findChild<QLineEdit *>(QStringLiteral("RoutesOmschrijvingDBEdit")); }
    int kode() const { return routes().fieldByName(QStringLiteral("Kode")).asInteger(); }
    // Selecting the old text first makes the typed text replace it. Key presses are used instead
    // of setText so that the field's own key handling and checks take part.
    void zoek(const QString &t)
    {
        form->ZoekEdit->setFocus();
        form->ZoekEdit->selectAll();
        QTest::keyClicks(form->ZoekEdit, t);
    }
    // Reads the description from the table by its number, so a test sees what was stored and not
    // what the edit happens to show.
    QString omschrijvingVan(int k) { return routes().lookup(QStringLiteral("Kode"), k, QStringLiteral("Omschrijving")).toString(); }
};

TEST_F(Routes, OpensOnTheFirstRouteFromTheMenuCommand)
{
    // A fatal failure inside a helper only leaves that helper. The wrapper ends the test as well,
    // before the window is used.
    ASSERT_NO_FATAL_FAILURE(openViaOpdracht(form, "VerkoopOnderhoudRoutesMIClick"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Onderhoud routes"));
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(omschrijving()->text(), QStringLiteral("NOORD"));
    EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("RoutesDBNavigator")));
    EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("RoutesGegevensPanel")));
}

TEST_F(Routes, ALetterTypedInTheCodeIsRefusedAndTheDigitsStay)
{
    open();
    const struct {
        const char *getypt;
        const char *blijft;
    } gevallen[] = {{"12A", "12"}, {"A", ""}, {"-5", "5"}, {"5", "5"}, {"1 2", "12"}};
    // Refused characters are dropped one by one while the rest stays: "1 2" becomes 12, and "-5"
    // becomes 5, so a negative number cannot be typed.
    for (const auto &g : gevallen) {
        form->ZoekEdit->clear();
        QTest::keyClicks(form->ZoekEdit, QString::fromLatin1(g.getypt));
        EXPECT_EQ(form->ZoekEdit->text(), QString::fromLatin1(g.blijft)) << g.getypt;
    }
    // In a mode as well: the new number takes digits only.
    QTest::mouseClick(form->NieuwBitBtn, Qt::LeftButton);
    QTest::keyClicks(form->ZoekEdit, QStringLiteral("3x4"));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("34"));
}

TEST_F(Routes, TypingANumberShowsThatRouteAndAnUnknownOneLeavesTheLast)
{
    open();
    zoek(QStringLiteral("5"));
    EXPECT_EQ(kode(), 5);
    EXPECT_EQ(omschrijving()->text(), QStringLiteral("NOORDOOST"));
    // No route begins to exist by typing alone: the field now reads 7 while the table is still on
    // 5.
    zoek(QStringLiteral("7"));
    EXPECT_EQ(kode(), 5);
    // Moving the focus elsewhere is what makes the field give up the 7 and show the current number
    // 5 again.
    form->findChild<QWidget *>(QStringLiteral("RoutesDBNavigator"))->setFocus();
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("5")) << "leaving puts the current number back";
}

TEST_F(Routes, WijzigenOnAnUnknownNumberStartsThatRouteAtOnce)
{
    open();
    zoek(QStringLiteral("7"));
    // Route 7 does not exist, so the change button ends up in insert mode with the 7 kept and the
    // focus already on the description.
    QTest::mouseClick(form->WijzigenBitBtn, Qt::LeftButton);
    EXPECT_TRUE(testenv::script().texts().isEmpty()) << "no question";
    ASSERT_TRUE(form->InvoegModus);
    EXPECT_TRUE(inMode(form));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("7"));
    EXPECT_TRUE(omschrijving()->hasFocus());
    QTest::keyClicks(omschrijving(), QStringLiteral("WEST"));
    QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(omschrijvingVan(7), QStringLiteral("WEST"));
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
}

TEST_F(Routes, WijzigenOnAnEmptyFieldDoesNothingAndOnAKnownNumberLocksTheNumber)
{
    open();
    form->ZoekEdit->clear();
    QTest::mouseClick(form->WijzigenBitBtn, Qt::LeftButton);
    EXPECT_TRUE(browsing(form));
    EXPECT_TRUE(testenv::script().texts().isEmpty());

    zoek(QStringLiteral("2"));
    // Return in the number field does the same as a click on the change button.
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    ASSERT_TRUE(form->WijzigModus);
    EXPECT_FALSE(form->ZoekEdit->isEnabled()) << "the number cannot be changed";
    EXPECT_TRUE(omschrijving()->hasFocus());
    // Without the selection the new text would be added to the existing OOST instead of replacing
    // it.
    omschrijving()->selectAll();
    QTest::keyClicks(omschrijving(), QStringLiteral("OOSTEN"));
    QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
    EXPECT_TRUE(browsing(form));
    EXPECT_TRUE(form->ZoekEdit->isEnabled());
    EXPECT_EQ(omschrijvingVan(2), QStringLiteral("OOSTEN"));
}

TEST_F(Routes, SaveChecksInOrderWithMessageAndFocus)
{
    // The row with both fields empty fixes the order: the code is reported first. A description of
    // spaces only counts as empty, yet the spaces stay in the field after the refusal.
    const struct {
        const char *kode;
        const char *omschrijving;
        const char *melding;
        const char *focus;
    } gevallen[] = {
        {"", "WEST", "U moet een kode invullen!", "ZoekEdit"},
        {"", "", "U moet een kode invullen!", "ZoekEdit"},
        {"9", "", "U moet een omschrijving invullen!", "RoutesOmschrijvingDBEdit"},
        {"9", "   ", "U moet een omschrijving invullen!", "RoutesOmschrijvingDBEdit"},
    };
    open();
    for (const auto &g : gevallen) {
        SCOPED_TRACE(std::string(g.kode) + "/" + g.omschrijving);
        // Emptying the recorded messages lets the check below demand exactly one message for this
        // case.
        testenv::script().clear();
        QTest::mouseClick(form->NieuwBitBtn, Qt::LeftButton);
        QTest::keyClicks(form->ZoekEdit, QString::fromLatin1(g.kode));
        QTest::keyClicks(omschrijving(), QString::fromLatin1(g.omschrijving));
        QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
        EXPECT_EQ(testenv::script().texts(), QStringList{QString::fromLatin1(g.melding)});
        EXPECT_TRUE(form->InvoegModus) << "the mode stays";
        EXPECT_EQ(form->ZoekEdit->text(), QString::fromLatin1(g.kode)) << "the typed input stays";
        EXPECT_EQ(omschrijving()->text(), QString::fromLatin1(g.omschrijving));
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(g.focus));
        // A refused save stays in insert mode, so the case is cancelled to let the next one start
        // from browsing.
        QTest::mouseClick(form->AnnulerenBitBtn, Qt::LeftButton);
    }
    EXPECT_EQ(routes().recordCount(), 4);
}

TEST_F(Routes, ANumberTooBigForTheCodeIsRefusedAndStoredUnderNoOtherNumber)
{
    // The largest signed 32-bit number is 2147483647, so 2147483648 is the first one too big. Cut
    // down to 32 bits, 99999999999 would turn into 1215752191, a number that looks quite normal;
    // the typed text must be refused instead. Both ways into insert mode are tried.
    const struct {
        const char *kode;
        bool viaWijzigen;
    } gevallen[] = {{"99999999999", false}, {"3000000000", false}, {"2147483648", true}, {"3000000000", true}};
    open();
    for (const auto &g : gevallen) {
        SCOPED_TRACE(std::string(g.kode) + (g.viaWijzigen ? " via Wijzigen" : " via Nieuw"));
        testenv::script().clear();
        if (g.viaWijzigen) {
            zoek(QString::fromLatin1(g.kode));
            QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
        } else {
            QTest::mouseClick(form->NieuwBitBtn, Qt::LeftButton);
            QTest::keyClicks(form->ZoekEdit, QString::fromLatin1(g.kode));
            // Tab brings the focus to the description, and the oversized number is not yet refused
            // at that point: the message comes on saving.
            QTest::keyClick(form->ZoekEdit, Qt::Key_Tab);
        }
        ASSERT_TRUE(form->InvoegModus);
        ASSERT_TRUE(omschrijving()->hasFocus());
        QTest::keyClicks(omschrijving(), QStringLiteral("Big"));
        QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
        EXPECT_TRUE(FoutGemeld(QStringLiteral("'%1' is geen geldige gehele waarde")
                                   .arg(QString::fromLatin1(g.kode))));
        EXPECT_TRUE(form->InvoegModus) << "the mode stays";
        EXPECT_EQ(form->ZoekEdit->text(), QString::fromLatin1(g.kode)) << "the typed number stays";
        EXPECT_TRUE(form->ZoekEdit->hasFocus());
        EXPECT_EQ(routes().recordCount(), 4);
        QTest::mouseClick(form->AnnulerenBitBtn, Qt::LeftButton);
        EXPECT_TRUE(browsing(form));
    }
    EXPECT_EQ(routes().recordCount(), 4) << "no route under a number nobody typed";
    // Searches by description, because a route stored under a changed number would not be found by
    // the number that was typed.
    EXPECT_TRUE(routes().lookup(QStringLiteral("Omschrijving"), QStringLiteral("Big"), QStringLiteral("Kode")).isNull());
}

TEST_F(Routes, ADuplicateNumberAndAnotherFailureHaveTheirOwnMessages)
{
    const struct {
        bool andereFout;
        const char *melding;
    } gevallen[] = {{false, "Een route met de opgegeven kode bestaat reeds"},
                    {true, "Kan het record niet opslaan!"}};
    open();
    for (const auto &g : gevallen) {
        testenv::script().clear();
        // Number 2 is taken by OOST and gives the duplicate. For the other failure the free number
        // 9 is used and the hook throws just before the record is written, so the key cannot be
        // the cause.
        if (g.andereFout)
            routes().beforePost = [](db::Dataset &) {
                throw db::DbError(db::ErrorKind::General, QStringLiteral("Disk full"));
            };
        QTest::mouseClick(form->NieuwBitBtn, Qt::LeftButton);
        QTest::keyClicks(form->ZoekEdit, g.andereFout ? QStringLiteral("9") : QStringLiteral("2"));
        QTest::keyClicks(omschrijving(), QStringLiteral("WEST"));
        QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
        EXPECT_TRUE(FoutGemeld(QString::fromLatin1(g.melding)));
        EXPECT_TRUE(form->InvoegModus) << "the mode stays";
        EXPECT_TRUE(form->ZoekEdit->hasFocus());
        QTest::mouseClick(form->AnnulerenBitBtn, Qt::LeftButton);
        routes().beforePost = nullptr;
    }
    // The refused duplicate must not have overwritten the existing route 2.
    EXPECT_EQ(omschrijvingVan(2), QStringLiteral("OOST"));
    EXPECT_EQ(routes().recordCount(), 4);
}

TEST_F(Routes, ARouteThatAnotherPcHoldsIsNeitherChangedNorDeleted)
{
    // The second session works on the same company directory, so its lock meets the window's own.
    // The ASSERTs matter: without a lock really held, the rest would prove nothing.
    onderhoudkit::OtherPc ander(HoofdDataModule->ZarnSession, QStringLiteral("piet"), BedrijfsMap());
    ASSERT_TRUE(ander.ready());
    ASSERT_TRUE(ander.hold(QStringLiteral("rts"), 2));
    open();
    zoek(QStringLiteral("2"));
    QTest::mouseClick(form->WijzigenBitBtn, Qt::LeftButton);
    EXPECT_TRUE(browsing(form));
    QTest::mouseClick(form->VerwijderenBitBtn, Qt::LeftButton);
    // Two entries are expected, one from the change button and one from the delete button, both
    // naming the holder.
    EXPECT_EQ(testenv::script().texts(), QStringList(2, onderhoudkit::inUseBy(QStringLiteral("piet"))));
    EXPECT_EQ(routes().recordCount(), 4);
    ASSERT_TRUE(ander.release(QStringLiteral("rts")));
    testenv::script().clear();
    // The same click now succeeds, which shows that the lock was what stopped it before.
    QTest::mouseClick(form->WijzigenBitBtn, Qt::LeftButton);
    EXPECT_TRUE(form->WijzigModus);
}

TEST_F(Routes, DeletingAsksAndGoesToTheFirstRoute)
{
    open();
    zoek(QStringLiteral("8"));
    // The answer has to be ready before the click, since the question is asked and answered during
    // it. The first round says no and must leave all four routes.
    testenv::script().answer(dlg::IDNO);
    QTest::mouseClick(form->VerwijderenBitBtn, Qt::LeftButton);
    EXPECT_EQ(routes().recordCount(), 4);
    testenv::script().answer(dlg::IDYES);
    QTest::mouseClick(form->VerwijderenBitBtn, Qt::LeftButton);
    EXPECT_EQ(testenv::script().texts(), QStringList(2, QStringLiteral("Wilt U deze Route verwijderen ?")));
    EXPECT_EQ(routes().recordCount(), 3);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("1"));
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
    // The number is selected, so the next one typed replaces it.
    EXPECT_EQ(form->ZoekEdit->selectedText(), QStringLiteral("1"));
}

// --- the search ----------------------------------------------------------

class RouteZoeken : public Routes {
protected:
    // Becomes null by itself once the window is destroyed, so tests and TearDown can check it
    // after a close without touching a dead object.
    QPointer<TZoekenRouteform> zoeken;
    void TearDown() override
    {
        // The search window goes first, while the table and the route window behind it still
        // exist.
        if (zoeken)
            zoeken->close();
        Routes::TearDown();
    }
    // Puts the table on its first route before showing the window. That makes number 1 the
    // starting point, and a test that still finds 1 afterwards knows that nothing was chosen.
    TZoekenRouteform *openZoeken()
    {
        routes().open();
        routes().first();
        zoeken = new TZoekenRouteform;
        zoeken->show();
        settle();
        return zoeken;
    }
    QLineEdit *edit() const { return zoeken->findChild<QLineEdit *>(QStringLiteral("RouteOmschrijvingEdit")); }
    QStringList lijst() const { return tablefixture::kolom(*zoeken->ZoekQuery, QStringLiteral("Omschrijving")); }
};

TEST_F(RouteZoeken, TypingNarrowsToTheDescriptionsThatBeginWithTheTextTakenLiterally)
{
    voegToe(routes(), {{"Kode", 11}, {"Omschrijving", QStringLiteral("O'NEILL")}});
    voegToe(routes(), {{"Kode", 12}, {"Omschrijving", QStringLiteral("N%RD")}});
    voegToe(routes(), {{"Kode", 13}, {"Omschrijving", QStringLiteral("N_RD*")}});
    openZoeken();
    EXPECT_EQ(zoeken->windowTitle(), QStringLiteral("Zoeken op route omschrijving"));
    EXPECT_TRUE(edit()->hasFocus());
    // Lower case finds upper case. The signs %, _ and * stand for themselves: as a wildcard, "n%"
    // would also bring up NOORD, but only N%RD may remain.
    const struct {
        const char *getypt;
        QStringList rijen;
    } gevallen[] = {
        {"no", {"NOORD", "NOORDOOST"}},
        {"NOORDO", {"NOORDOOST"}},
        {"o'", {"O'NEILL"}},
        {"n%", {"N%RD"}},
        {"n_", {"N_RD*"}},
        {"N_RD*", {"N_RD*"}},
        {"x", {}},
    };
    // Four seeded routes plus the three added here.
    EXPECT_EQ(lijst().size(), 7);
    for (const auto &g : gevallen) {
        edit()->clear();
        QTest::keyClicks(edit(), QString::fromLatin1(g.getypt));
        EXPECT_EQ(lijst(), g.rijen) << g.getypt;
    }
    edit()->clear();
    EXPECT_EQ(lijst().size(), 7) << "an empty text lists all";
}

TEST_F(RouteZoeken, ChoosingPositionsTheTableAndAnnulerenLeavesIt)
{
    openZoeken();
    QTest::keyClicks(edit(), QStringLiteral("noord"));
    // "noord" leaves NOORD and NOORDOOST. The Down key, sent to the edit, moves the list to the
    // second row, and Return then puts the table on route 5.
    QTest::keyClick(edit(), Qt::Key_Down);
    EXPECT_EQ(zoeken->ZoekQuery->fieldByName(QStringLiteral("Omschrijving")).asString(), QStringLiteral("NOORDOOST"));
    QTest::keyClick(edit(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(zoeken && zoeken->isVisible());
    EXPECT_EQ(kode(), 5);

    // The choice above left the table on 5. Going back to the first route makes the final check on
    // 1 meaningful for Escape.
    routes().first();
    openZoeken();
    QTest::keyClicks(edit(), QStringLiteral("zuid"));
    QTest::keyClick(edit(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(zoeken && zoeken->isVisible());
    EXPECT_EQ(kode(), 1);
}

TEST_F(RouteZoeken, AnnulerenChoosesNothingAndTheListIsNotCounted)
{
    openZoeken();
    QTest::keyClicks(edit(), QStringLiteral("zuid"));
    zoeklijstkit::LijstTeltNiet(zoeken->Grid);
    // The position is passed as a function, so the helper reads the number when it calls it and
    // not one fixed beforehand.
    zoeklijstkit::AfsluitenKiestNiets(zoeken, zoeken->SluitenBitBtn, zoeken->SelecterenBitBtn,
                                      [this] { return QVariant(kode()); });
    settle();
    EXPECT_EQ(kode(), 1);
}

TEST_F(RouteZoeken, ClickingTheGridAndThenTheEditChoosesTheGridsRow)
{
    openZoeken();
    QTest::keyClicks(edit(), QStringLiteral("o"));
    controls::DBGrid *grid = zoeken->findChild<controls::DBGrid *>(QStringLiteral("routeDBGrid"));
    ASSERT_TRUE(grid);
    // Only OOST begins with "o", so it is row 0. The rectangle is in viewport coordinates, hence
    // the click goes to the viewport and not to the grid itself.
    const QRect cel = grid->visualRect(grid->model()->index(0, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cel.center());
    EXPECT_TRUE(zoeken->isVisible()) << "a click in the list only moves";
    // This second click, back in the edit, is the one that chooses and closes; the table ends on
    // route 2.
    QTest::mouseClick(edit(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(zoeken && zoeken->isVisible());
    EXPECT_EQ(kode(), 2);
}

TEST_F(RouteZoeken, AnEmptyListSaysNothingWasChosen)
{
    openZoeken();
    QTest::keyClicks(edit(), QStringLiteral("x"));
    // Nothing begins with "x", so there is no row to select: a message follows and the table stays
    // on route 1.
    QTest::mouseClick(zoeken->SelecterenBitBtn, Qt::LeftButton);
    EXPECT_EQ(testenv::script().texts(), QStringList{QStringLiteral("Er is geen route geselecteerd")});
    EXPECT_EQ(kode(), 1);
}

TEST_F(RouteZoeken, F2InTheRouteWindowOpensTheSearchAndTheWindowFollowsTheChoice)
{
    open();
    // Registered before F2 is pressed, as the search runs inside that key press. "zu" leaves only
    // ZUID, and Return chooses it before the handler reports mrOk.
    testenv::script().onModal([](QWidget *w) {
        auto *e = w->findChild<QLineEdit *>(QStringLiteral("RouteOmschrijvingEdit"));
        QTest::keyClicks(e, QStringLiteral("zu"));
        QTest::keyClick(e, Qt::Key_Return);
        return int(dlg::mrOk);
    });
    QTest::keyClick(form->ZoekEdit, Qt::Key_F2);
    EXPECT_EQ(testenv::script().last()->objectName, QStringLiteral("ZoekenRouteform"));
    // The route window must pick up the table's new position itself; nothing is typed in it after
    // the search.
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("8"));
    EXPECT_EQ(omschrijving()->text(), QStringLiteral("ZUID"));
}

TEST_F(Routes, ClosingLeavesTheSharedTableAsItFoundIt)
{
    // Opening and closing are handed over as functions, so the helper can look at the shared table
    // around them. After the close the form pointer must be empty too.
    onderhoudkit::closingLeavesSharedTable(routes(), [this] { open(); }, [this] {
        QTest::mouseClick(form->AfsluitenBitBtn, Qt::LeftButton);
        settle();
        EXPECT_FALSE(form);
    });
}

} // namespace
