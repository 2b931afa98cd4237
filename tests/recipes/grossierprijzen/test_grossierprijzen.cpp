// The wholesaler price window, driven as a user drives it: a new price
// numbered after the highest of all wholesalers, "&Wijzigen" for a
// wholesaler without prices offering to enter them, the raw-material search
// filling all but the number (so saving asks for it), a failed store keeping
// mode and input, "A&ssortiment" with its duplicate and quantity cases, its
// Alt key apart from "&Afsluiten"'s, and the search in a wholesaler's raw
// materials by the whole description.

#include "opdrachtkit.h"
#include "groothandelfixture.h"

#include "platform/controls/dbcontrols.h"
#include "recipes/grossierprijzen/grondstofzoeken2.h"
#include "recipes/grossierprijzen/grossierprijzen.h"
#include "recipes/grossierprijzen/inkoopgrondstofzoeken.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the wholesaler price window through its buttons, keys and two search dialogs, and checks
// what ends up in the price and assortment tables. A test opens the window, picks a wholesaler by
// number, enters a mode or a dialog, and compares the messages and the stored rows. The window's
// state is judged by two predicates over its buttons and navigators, one for browsing and one for
// a mode. Stored rows are read through table objects opened for the purpose, apart from the
// window's own. Replies to questions have to be in the test script before the click that asks
// them.
class Grossierprijzen : public GroothandelVensterFixture<TOnderhoudGrossierprijzenForm> {
protected:
    void SetUp() override
    {
        GroothandelVensterFixture::SetUp();
        groothandel(1, "Molen");
        groothandel(2, "Zuivel");
        groothandel(5, "Leeg");
        // Wholesaler 5 gets no prices. The highest sequence number, 9, belongs to wholesaler 1 and
        // is not the last one added, so numbering per wholesaler or from the last row would give a
        // different result.
        prijs(4, 10, 1, "BL", 2.5);
        prijs(9, 11, 1, "BLOEM", 3.0);
        prijs(6, 20, 2, "ROOM", 1.2);
        grondstof("MEEL", "Tarwebloem", 86.0, 25000.0, 12.0);
    }
    // Looks up by raw material and wholesaler together, through a table opened here, so the
    // window's own position and unsaved input play no part. A missing price gives an invalid
    // QVariant.
    static QVariant opgeslagen(int grstnr, int groothandel, const char *veld)
    {
        db::Table t(HoofdDataModule->ZarnDatabase, QStringLiteral("inkgsn"));
        t.open();
        return t.lookup(QStringLiteral("Grstnr;Grstgrhnd"), QVariantList{grstnr, groothandel}, QString::fromLatin1(veld));
    }
    static int assortimentRijen(int groothandel)
    {
        db::Table t(HoofdDataModule->ZarnDatabase, QStringLiteral("ass"));
        t.open();
        int n = 0;
        // The comparison counts as 1 or 0, so n grows just for rows of this wholesaler.
        for (t.first(); !t.eof(); t.next())
            n += t.fieldByName(QStringLiteral("GroothandelNummer")).asInteger() == groothandel;
        return n;
    }
    // Not the plain opposite of inModus(): both want several controls in the right state, so a
    // window that has switched only some of them fails both.
    bool bladerend() const
    {
        return !form->Bewerking().InModus() && form->NieuwBitBtn->isEnabled() && form->AssortimentBitBtn->isEnabled() &&
               form->GroothandelDBNavigator->isEnabled() && !form->OpslaanBitBtn->isEnabled() &&
               !form->GrondstofGroupBox->isEnabled();
    }
    bool inModus() const
    {
        return form->Bewerking().InModus() && !form->NieuwBitBtn->isEnabled() && !form->AssortimentBitBtn->isEnabled() &&
               !form->GroothandelDBNavigator->isEnabled() && !form->InkoopGrondstoffenDBNavigator->isEnabled() &&
               form->OpslaanBitBtn->isEnabled() && form->GrondstofGroupBox->isEnabled();
    }
};

TEST_F(Grossierprijzen, OpensFromItsCommandOnTheFirstWholesalerAndFits800x600)
{
    ASSERT_NO_FATAL_FAILURE(openViaOpdracht(form, "Grossierprijzen1Click"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Onderhoud grossierprijzen"));
    EXPECT_TRUE(bladerend());
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(form->GroothandelNaamDBText->text(), QStringLiteral("Molen"));
    EXPECT_EQ(form->AssortimentBitBtn->toolTip(), QStringLiteral("Opnemen in assortiment"));
    EXPECT_EQ(form->GroothandelZoekenSpeedButton->toolTip(), QStringLiteral("Zoek van Groothandel"));
    EXPECT_TRUE(Past800x600(form));
}

TEST_F(Grossierprijzen, ANewPriceIsNumberedAfterTheHighestOfAllWholesalers)
{
    open();
    zoek(QStringLiteral("2"));
    EXPECT_EQ(form->GrstomsDBEdit->text(), QStringLiteral("ROOM"));
    // Insert in the number field starts a new price for the wholesaler shown, here number 2.
    QTest::keyClick(form->ZoekEdit, Qt::Key_Insert);
    ASSERT_TRUE(form->InvoegModus);
    EXPECT_TRUE(inModus());
    EXPECT_TRUE(form->GrstnrDBEdit->hasFocus());
    QTest::keyClicks(form->GrstnrDBEdit, QStringLiteral("21"));
    typ(form->GrstomsDBEdit, QStringLiteral("BOTER"));
    typ(form->GrstprspeDBEdit, QStringLiteral("6.5"));
    EXPECT_EQ(form->GrstprspeDBEdit->text(), QStringLiteral("6,5")) << "a typed point is a comma";
    klik(form->OpslaanBitBtn);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    EXPECT_TRUE(bladerend());
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
    // One above the 9 of wholesaler 1. Counting within wholesaler 2, whose highest is 6, would
    // have given 7.
    EXPECT_EQ(opgeslagen(21, 2, "Grstvolgnr").toInt(), 10);
    EXPECT_DOUBLE_EQ(opgeslagen(21, 2, "Grstprspe").toDouble(), 6.5);

    // The second price is started with the button and filled with a number alone; it follows the
    // one just stored, 10, and gets 11.
    klik(form->NieuwBitBtn);
    QTest::keyClicks(form->GrstnrDBEdit, QStringLiteral("22"));
    klik(form->OpslaanBitBtn);
    EXPECT_EQ(opgeslagen(22, 2, "Grstvolgnr").toInt(), 11);
}

TEST_F(Grossierprijzen, AnEmptyOrUnknownWholesalerNumberStartsNothing)
{
    open();
    // An empty number and one without a wholesaler: neither button may ask anything or enter a
    // mode.
    for (const char *nummer : {"", "44"}) {
        zoek(QString::fromLatin1(nummer));
        klik(form->NieuwBitBtn);
        klik(form->WijzigenBitBtn);
        EXPECT_TRUE(texts().isEmpty()) << nummer;
        EXPECT_TRUE(bladerend()) << nummer;
    }
    zoek(QStringLiteral("x"));
    EXPECT_TRUE(form->ZoekEdit->text().isEmpty()) << "no letters in the number";
}

TEST_F(Grossierprijzen, WijzigenForAWholesalerWithoutPricesOffersToEnterThem)
{
    const QString vraag = QStringLiteral("Voor deze groothandel zijn nog geen grondstofprijzen ingevoerd.\r\r"
                                         "Wilt u deze nu invoeren?");
    open();
    zoek(QStringLiteral("5"));
    // No leaves the window browsing with the same number, so Return can simply be pressed again
    // for the Yes round.
    testenv::script().answer(dlg::mrNo);
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    EXPECT_EQ(texts(), QStringList{vraag});
    EXPECT_TRUE(bladerend());
    testenv::script().answer(dlg::mrYes);
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    ASSERT_TRUE(form->InvoegModus);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("5"));
    QTest::keyClicks(form->GrstnrDBEdit, QStringLiteral("30"));
    klik(form->OpslaanBitBtn);
    // The first price of this wholesaler does not start at 1 but continues after the overall
    // highest, 9.
    EXPECT_EQ(opgeslagen(30, 5, "Grstvolgnr").toInt(), 10);

    // A wholesaler with prices changes its current one.
    zoek(QStringLiteral("1"));
    klik(form->WijzigenBitBtn);
    ASSERT_TRUE(form->WijzigModus);
    EXPECT_TRUE(form->GrstnrDBEdit->hasFocus());
    typ(form->GrstomsDBEdit, QStringLiteral("BLAUWMAANZAAD"));
    klik(form->OpslaanBitBtn);
    EXPECT_EQ(opgeslagen(10, 1, "Grstoms").toString(), QStringLiteral("BLAUWMAANZAAD"));
    EXPECT_EQ(opgeslagen(10, 1, "Grstvolgnr").toInt(), 4) << "a changed price keeps its number";
}

TEST_F(Grossierprijzen, TheRawMaterialSearchFillsAllButTheNumberAndSavingThenAsksForIt)
{
    open();
    klik(form->NieuwBitBtn);
    // Stands in for the user in the dialog: "tar" brings up "Tarwebloem", which is then selected.
    testenv::script().onModal([](QWidget *w) {
        auto *z = qobject_cast<TZoekenGrondstofForm2 *>(w);
        EXPECT_TRUE(z);
        if (!z)
            return int(dlg::mrCancel);
        EXPECT_EQ(z->windowTitle(), QStringLiteral("Zoeken grondstof"));
        QTest::keyClicks(z->OmschrijvingEdit, QStringLiteral("tar"));
        QTest::mouseClick(z->SelecterenBitBtn, Qt::LeftButton);
        return int(dlg::mrOk);
    });
    klik(form->GrondstofZoekenSpeedButton);
    settle();
    // The number is left for the user to enter. The other fields come from the MEEL record, whose
    // 25000 grams fill both the grams per unit and the weight.
    EXPECT_TRUE(form->GrstnrDBEdit->text().isEmpty());
    EXPECT_EQ(form->GrstomsDBEdit->text(), QStringLiteral("Tarwebloem"));
    EXPECT_EQ(form->GrstpdrogeDBEdit->text(), QStringLiteral("86"));
    EXPECT_EQ(form->GrstgrmpeDBEdit->text(), QStringLiteral("25000"));
    EXPECT_EQ(form->GrstgewichtDBEdit->text(), QStringLiteral("25000"));
    EXPECT_EQ(form->GrstprspeDBEdit->text(), QStringLiteral("12"));
    testenv::script().clear();
    klik(form->OpslaanBitBtn);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Vul een grondstofkode in!")});
    EXPECT_TRUE(form->InvoegModus);
    // Asks the form which child holds its focus, which also works when the window itself is not
    // the active one after the dialog.
    EXPECT_EQ(form->focusWidget(), form->GrstnrDBEdit);
    // The refused save kept the mode and the copied fields, so adding the number is enough to
    // store the price.
    QTest::keyClicks(form->GrstnrDBEdit, QStringLiteral("40"));
    klik(form->OpslaanBitBtn);
    EXPECT_EQ(opgeslagen(40, 1, "Grstoms").toString(), QStringLiteral("Tarwebloem"));
    EXPECT_DOUBLE_EQ(opgeslagen(40, 1, "Grstgewicht").toDouble(), 25000.0);
}

TEST_F(Grossierprijzen, AFailedStoreKeepsTheModeAndTheInput)
{
    open();
    klik(form->NieuwBitBtn);
    QTest::keyClicks(form->GrstnrDBEdit, QStringLiteral("50"));
    typ(form->GrstomsDBEdit, QStringLiteral("GIST"));
    // Makes the store fail from inside the table, just before the record is written.
    HoofdDataModule->InkoopGrondstoffenTabel->beforePost = [](db::Dataset &) {
        throw db::DbError(db::ErrorKind::General, QStringLiteral("disk full"));
    };
    klik(form->OpslaanBitBtn);
    // Taken off again before the checks, so that the second save below can succeed with the same
    // input and no retyping.
    HoofdDataModule->InkoopGrondstoffenTabel->beforePost = nullptr;
    EXPECT_EQ(texts().size(), 1);
    EXPECT_TRUE(form->InvoegModus);
    EXPECT_EQ(form->GrstomsDBEdit->text(), QStringLiteral("GIST"));
    EXPECT_FALSE(opgeslagen(50, 1, "Grstoms").isValid());
    klik(form->OpslaanBitBtn);
    EXPECT_EQ(opgeslagen(50, 1, "Grstoms").toString(), QStringLiteral("GIST"));
}

TEST_F(Grossierprijzen, AssortimentAsksTheQuantityAndRefusesADuplicate)
{
    const QString vraag = QStringLiteral("Wilt u het Artikel opnemen in het assortiment?");
    const QString dubbel = QStringLiteral("Het Grondstof nummer komt al voor in het assortiment");
    const QString fout = QStringLiteral("Het aantal is fout ingevuld.");
    open();
    // Each case gives the reply to the question, the text and confirmation of the quantity prompt,
    // the messages expected and the rows there after it. The rows add up over the cases: a No, a
    // cancelled prompt and "veel" store nothing, "2,5" stores the first row, and "4" is refused
    // because the same article is already in, so the count stays 1.
    const struct {
        int antwoord;
        const char *aantal;
        bool bevestigd;
        QStringList meldingen;
        int rijen;
    } gevallen[] = {
        {dlg::mrNo, "", false, {vraag}, 0},
        {dlg::mrYes, "3", false, {vraag}, 0},
        {dlg::mrYes, "veel", true, {vraag, fout}, 0},
        {dlg::mrYes, "2,5", true, {vraag}, 1},
        {dlg::mrYes, "4", true, {vraag, dubbel}, 1},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.aantal);
        testenv::script().clear();
        testenv::script().answer(g.antwoord);
        // In the first case this reply is not needed, because No ends the action before the
        // quantity is asked.
        testenv::script().answerInput(QString::fromLatin1(g.aantal), g.bevestigd);
        klik(form->AssortimentBitBtn);
        EXPECT_EQ(texts(), g.meldingen);
        EXPECT_EQ(assortimentRijen(1), g.rijen);
        EXPECT_TRUE(form->ZoekEdit->hasFocus());
        // Cleared after the last case too, so the check on wholesaler 5 below starts without old
        // messages.
        testenv::script().clear();
    }
    db::Table t(HoofdDataModule->ZarnDatabase, QStringLiteral("ass"));
    t.open();
    t.first();
    // The article taken is the price the window stood on, the first one of wholesaler 1.
    EXPECT_EQ(t.fieldByName(QStringLiteral("GrondstofNummer")).asInteger(), 10);
    EXPECT_EQ(t.fieldByName(QStringLiteral("AssortimentOmschrijving")).asString(), QStringLiteral("BL"));
    EXPECT_DOUBLE_EQ(t.fieldByName(QStringLiteral("Aantal")).asFloat(), 2.5);

    // A wholesaler without prices has nothing to take.
    zoek(QStringLiteral("5"));
    testenv::script().answer(dlg::mrYes);
    klik(form->AssortimentBitBtn);
    // The question comes first, and the lack of prices is reported only after Yes.
    EXPECT_EQ(texts(), (QStringList{vraag, QStringLiteral("Er zijn geen Artikelen van deze groothandel ingevoerd")}));
}

// "&Afsluiten" keeps Alt+A, as in every window, and "&Annuleren" has it in a
// mode; "A&ssortiment" takes Alt+S (no other button of the window has an
// S). Each key presses its own button, a moment later, as a user sees it.
TEST_F(Grossierprijzen, AltSTakesIntoTheAssortmentAndAltACloses)
{
    open();
    // Qt passes Alt shortcuts to the active window, so the keys below would do nothing if the
    // window were not active.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(form->AssortimentBitBtn->text(), QStringLiteral("A&ssortiment"));
    form->ZoekEdit->setFocus();
    testenv::script().answer(dlg::mrNo);
    QTest::keyClick(form->ZoekEdit, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !texts().isEmpty(); }, 2000));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Wilt u het Artikel opnemen in het assortiment?")});
    EXPECT_TRUE(form && form->isVisible());

    // In a mode Alt+A is "&Annuleren", the one enabled there.
    klik(form->NieuwBitBtn);
    ASSERT_TRUE(form->InvoegModus);
    // Sent to the widget that has the focus, as entering the mode moved it away from ZoekEdit. It
    // is looked up again for the next key, because leaving the mode can move it once more.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->Bewerking().InModus(); }, 2000));
    EXPECT_TRUE(form->isVisible());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    // A window that is hidden and one that is destroyed both count as closed, so the pointer is
    // tested before it is used.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form || !form->isVisible(); }, 2000)) << "Alt+A is \"&Afsluiten\"";
}

TEST_F(Grossierprijzen, DeletingAndSearchingWithoutPricesSaySo)
{
    open();
    zoek(QStringLiteral("5"));
    klik(form->VerwijderenBitBtn);
    klik(form->ZoekenBitBtn);
    // The same message twice, once for each button; no question is asked when there is nothing to
    // delete.
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Er zijn geen gegevens ingevoerd"),
                                    QStringLiteral("Er zijn geen gegevens ingevoerd")}));
    zoek(QStringLiteral("2"));
    testenv::script().clear();
    testenv::script().answer(dlg::mrYes);
    klik(form->VerwijderenBitBtn);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Wilt U de Grossierprijs verwijderen ?")});
    EXPECT_FALSE(opgeslagen(20, 2, "Grstoms").isValid());
}

TEST_F(Grossierprijzen, ClosingInAModeIsRefused)
{
    open();
    klik(form->NieuwBitBtn);
    // The new price has its focus in the number field, so that is where Esc is pressed to leave
    // the mode.
    SluitenInModusGeweigerd(form->GrstnrDBEdit, QStringLiteral("U heeft het Record niet opgeslagen!"));
    EXPECT_TRUE(bladerend());
}

TEST_F(Grossierprijzen, TheRawMaterialSearchOfAWholesalerListsOnlyTheWholeDescription)
{
    open();
    bool gezien = false;
    testenv::script().onModal([&](QWidget *w) {
        auto *z = qobject_cast<TZoekenInkoopGrondstoffenForm *>(w);
        EXPECT_TRUE(z);
        if (!z)
            return int(dlg::mrCancel);
        EXPECT_EQ(z->windowTitle(), QStringLiteral("Zoeken van Grondstoffen"));
        const auto rijen = [z] { return tablefixture::kolom(*z->ZoekQuery, QStringLiteral("Grstoms")); };
        // "bl" lists BL but not BLOEM, and "blo" lists nothing, so a beginning is not enough,
        // though case does not matter. "room" exists only for wholesaler 2 and stays out of the
        // list of wholesaler 1; an empty text lists both of its prices.
        const struct {
            const char *getypt;
            QStringList lijst;
        } gevallen[] = {{"bl", {"BL"}}, {"blo", {}}, {"bloem", {"BLOEM"}}, {"", {"BL", "BLOEM"}}, {"room", {}}};
        for (const auto &g : gevallen) {
            z->OmschrijvingEdit->selectAll();
            QTest::keyClick(z->OmschrijvingEdit, Qt::Key_Delete);
            QTest::keyClicks(z->OmschrijvingEdit, QString::fromLatin1(g.getypt));
            EXPECT_EQ(rijen(), g.lijst) << g.getypt;
        }
        // No Delete is needed here, since the typed word replaces the selection.
        z->OmschrijvingEdit->selectAll();
        QTest::keyClicks(z->OmschrijvingEdit, QStringLiteral("bloem"));
        EXPECT_EQ(rijen(), QStringList{QStringLiteral("BLOEM")});
        QTest::mouseClick(z->SelecterenBitBtn, Qt::LeftButton);
        gezien = true;
        return int(dlg::mrOk);
    });
    klik(form->ZoekenBitBtn);
    settle();
    EXPECT_TRUE(gezien);
    // The window stood on BL, the first price, so BLOEM shows that the choice moved it.
    EXPECT_EQ(form->GrstomsDBEdit->text(), QStringLiteral("BLOEM"));
    EXPECT_EQ(form->focusWidget(), form->ZoekEdit);
}

} // namespace
