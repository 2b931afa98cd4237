// The discounts per customer per article group, driven as a user would: the
// load of stored rows (0 %, a vanished group, ordinary ones), saving only
// ticked non-zero rows of existing groups, select all, invert, a
// percentage for the selection, the keys of "Korting %", "&Nieuw" for a
// customer with rows, cancelling a new entry, the options window, the work
// table of this connection only (also against a second process with the
// window open), and a save that fails leaving the stored rows as they were.

#include "catalogusfixture.h"
#include "gridkit.h"
#include "peer.h"
#include "windowsize.h"

#include "catalogue/groepkortingen/groepkortingen.h"
#include "catalogue/groepkortingen/groepkortingregels.h"
#include "core/start/foutafhandeling.h"
#include "platform/controls/checkboxgrid.h"
#include "platform/db/tableops.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using Venster = TOnderhoudPrijsAfsprakenPerArtikelgroepPerDebiteurForm;

// Drives the discount window through its grid, buttons and menu items, and compares the result
// with the stored discounts. A test puts rows in the stored table with korting(), opens the window
// with openActief(), edits, and reads back through rijTeksten() for the screen and opgeslagen()
// for the table. Between those two stands a work table of the window's own: edits land there, and
// only a save carries them to the stored rows. Stored rows have to be added before the window
// opens, since it loads the first customer at once. In these tests Modus 1 is a new entry and
// Modus 2 is the state after a save or a cancel.
class GroepKortingen : public CatalogusVensterFixture<Venster> {
protected:
    void SetUp() override
    {
        VensterFixture::SetUp();
        // Customers and groups only, no discounts: each test adds the ones it needs. The group
        // codes are in key order, so grid row 0 is BR, row 1 GEB and row 2 KO wherever no vanished
        // group is listed.
        for (const auto &[nr, naam] : {std::pair{5, "Bakker Vijf"}, {12, "Twaalf"}, {17, "Zeventien"}})
            voegToe(*HoofdDataModule->DebiteurenTabel,
                    {{"DebiteurNummer", nr}, {"DebiteurNaam", QString::fromLatin1(naam)}, {"DebiteurWoonplaats", "Utrecht"}});
        for (const auto &[kode, oms] : {std::pair{"BR", "Brood"}, {"GEB", "Gebak"}, {"KO", "Koek"}})
            voegToe(*HoofdDataModule->ArtikelGroepenTabel,
                    {{"Kode", QString::fromLatin1(kode)}, {"Omschrijving", QString::fromLatin1(oms)}});
    }
    void TearDown() override
    {
        // A test may stop halfway through a change, so the window is put back in its resting mode
        // before it is taken down. One test deletes the window itself, hence the check.
        if (form)
            form->ZetModus(2);
        VensterFixture::TearDown();
    }
    static void korting(int nr, const char *groep, double k)
    {
        // Writes past the window and its rules, which is how a row of 0 % or one for a group that
        // does not exist can get into the table.
        voegToe(*HoofdDataModule->DebiteurenKortingPerArtikelgroepTabel,
                {{"DebiteurNummer", nr}, {"ArtikelgroepKode", QString::fromLatin1(groep)}, {"Korting", k}});
    }
    static QStringList opgeslagen()
    {
        // Uses a table object of its own, so reading does not move the cursor of the data module's
        // table. The index fixes the order by customer and then group, which lets tests compare
        // whole lists such as 5/BR/12, 12/KO/3.
        db::Table t(HoofdDataModule->ZarnDatabase, QStringLiteral("debkrtag.db"));
        t.setIndexFieldNames(QStringLiteral("DebiteurNummer;ArtikelgroepKode"));
        t.open();
        QStringList uit;
        for (t.first(); !t.eof(); t.next())
            uit << QStringLiteral("%1/%2/%3").arg(t.fieldByName("DebiteurNummer").asString(),
                                                  t.fieldByName("ArtikelgroepKode").asString(),
                                                  t.fieldByName("Korting").asString());
        return uit;
    }
    Venster *openActief()
    {
        open();
        form->activateWindow();
        // Focus and key handling depend on an active window. The outcome is deliberately not
        // checked here; the test's own expectations decide.
        [[maybe_unused]] const bool actief = QTest::qWaitForWindowActive(form);
        settle();
        return form;
    }
    TCKDBGRID *grid() const { return form->GegevensDBGridESC; }
    int rijen() const { return grid()->model()->rowCount(); }
    QString cel(int rij, int kolom) const { return grid()->model()->index(rij, kolom).data().toString(); }
    // Accepts either a checked state or a plain true value in column 0, so the helper does not
    // depend on which of the two the model offers.
    bool vink(int rij) const { return grid()->model()->index(rij, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked
                                      || grid()->model()->index(rij, 0).data().toBool(); }
    // Every row as "J/N groep omschrijving korting".
    QStringList rijTeksten() const
    {
        // The tick comes from column 0 and the texts from columns 1 to 3. An empty description
        // leaves two spaces in a row, as in "J OUD  7,500".
        QStringList uit;
        for (int r = 0; r < rijen(); ++r)
            uit << QStringLiteral("%1 %2 %3 %4").arg(vink(r) ? "J" : "N", cel(r, 1), cel(r, 2), cel(r, 3));
        return uit;
    }
    static void klik(QPushButton *b) { gridkit::klik(b); }
    static void alsGebruiker(QObject *ontvanger, const std::function<void()> &actie)
    {
        gridkit::alsGebruiker(ontvanger, actie);
    }
    void naarCel(int rij, int kolom) { gridkit::naarCel(grid(), rij, kolom); }
    // Ticks or unticks the row by Space on its check box.
    void wissel(int rij)
    {
        // This toggles, so the outcome depends on the tick the row already has. Ticking also moves
        // the current cell on to Korting, which lets a test call typ() straight after it.
        naarCel(rij, 0);
        QTest::keyClick(grid(), Qt::Key_Space);
        settle();
    }
    // Types into the current cell; a row whose cell opens no editor takes nothing.
    void typ(const QString &tekst)
    {
        // With an editor open all the text goes into it. Without one the first character goes to
        // the grid, which may open an editor on it, and the rest follows there: for "12" the grid
        // gets 1 and the editor 2.
        QLineEdit *e = grid()->inplaceEditor();
        if (!e) {
            QTest::keyClicks(grid(), tekst.left(1));
            // Has to be asked for again, since the editor can only have come into being through
            // the key just sent. Still null means that the row refuses input.
            e = grid()->inplaceEditor();
            if (!e)
                return;
            QTest::keyClicks(e, tekst.mid(1));
        } else {
            QTest::keyClicks(e, tekst);
        }
    }
    void popup(QAction *a)
    {
        // Triggering a disabled action does nothing in Qt, so without this check a test would go
        // on as if the menu item had run.
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        settle();
    }
};

TEST_F(GroepKortingen, TheLoadListsEveryGroupWithTheStoredRowsTicked)
{
    korting(5, "BR", 10);
    korting(5, "GEB", 0);   // no discount: unticked
    korting(5, "OUD", 7.5); // a group that is gone: no description
    korting(12, "KO", 3);
    openActief();
    EXPECT_EQ(form->DebiteurnummerEdit->text(), QStringLiteral("5"));
    EXPECT_EQ(form->DebiteurNaamEdit->text(), QStringLiteral("Bakker Vijf"));
    // KO is listed at zero because customer 5 has no row for it; the 3 % belongs to customer 12.
    // OUD appears although its group is gone, because it is still a stored row.
    EXPECT_EQ(rijTeksten(), QStringList({"J BR Brood 10,000", "N GEB Gebak 0,000", "N KO Koek 0,000", "J OUD  7,500"}));
    EXPECT_EQ(grid()->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Korting %"));
    EXPECT_TRUE(form->WijzigenBitbtn->isEnabled());
    EXPECT_FALSE(form->OpslaanBitBtn->isEnabled());
    EXPECT_FALSE(form->OptiesBitBtn->isEnabled());
    EXPECT_TRUE(grid()->readOnly());
    // A customer without discounts: an empty grid.
    klik(form->VolgendeBitBtn);
    klik(form->VolgendeBitBtn);
    // Two steps on from 5, past 12, to the one customer without any discount.
    EXPECT_EQ(form->DebiteurnummerEdit->text(), QStringLiteral("17"));
    EXPECT_EQ(rijen(), 0);
    // The space that the window needs must fit within the room laid down in windowsize.
    const QSize nodig = windowsize::needed(form);
    EXPECT_LE(nodig.width(), windowsize::kRoom.width());
    EXPECT_LE(nodig.height(), windowsize::kRoom.height());
}

TEST_F(GroepKortingen, SavingKeepsOnlyTickedNonZeroRowsOfExistingGroups)
{
    korting(5, "BR", 10);
    korting(5, "GEB", 0);
    korting(5, "OUD", 7.5);
    korting(12, "KO", 3);
    openActief();
    klik(form->WijzigenBitbtn);
    EXPECT_FALSE(grid()->readOnly());
    wissel(2);  // KO ticked, discount typed
    // Ticking a row has moved the cell to Korting, so the percentage can be typed without going
    // there first.
    EXPECT_EQ(grid()->selectedIndex(), 3);
    typ(QStringLiteral("4"));
    // Enter goes to the editor and not to the grid, so that the typed 4 is taken over into the
    // row.
    QTest::keyClick(grid()->inplaceEditor(), Qt::Key_Return);
    settle();
    wissel(1);  // GEB ticked, but left at 0
    naarCel(0, 3);
    typ(QStringLiteral("12"));  // still open in its cell when saved
    klik(form->OpslaanBitBtn);
    // BR has the 12 that was still in its editor. GEB was ticked but stands at 0 and is dropped,
    // and OUD is dropped in spite of its tick and 7.5 because the group no longer exists. Customer
    // 12 is left alone.
    EXPECT_EQ(opgeslagen(), QStringList({"5/BR/12", "5/KO/4", "12/KO/3"}));
    EXPECT_EQ(form->Modus, 2);
    // The grid shows the result of the save: GEB has lost its tick and OUD its row.
    EXPECT_EQ(rijTeksten(), QStringList({"J BR Brood 12,000", "N GEB Gebak 0,000", "J KO Koek 4,000"}));
}

TEST_F(GroepKortingen, SelectAllInvertAndAPercentageForTheSelection)
{
    korting(5, "BR", 10);
    openActief();
    klik(form->WijzigenBitbtn);
    popup(form->AllesSelecteren1);
    // Only the ticks change; the percentages stay, so GEB and KO are now ticked at zero.
    EXPECT_EQ(rijTeksten(), QStringList({"J BR Brood 10,000", "J GEB Gebak 0,000", "J KO Koek 0,000"}));
    popup(form->SelectieOmkeren1);
    EXPECT_EQ(rijTeksten(), QStringList({"N BR Brood 10,000", "N GEB Gebak 0,000", "N KO Koek 0,000"}));
    // Ticking selects: the percentage goes into the ticked rows, which stay ticked.
    wissel(0);
    wissel(2);
    testenv::script().clear();
    // Two answers are queued for one menu choice: "abc" is not a number, so the question comes
    // again and takes the 5.
    testenv::script().answerInput(QStringLiteral("abc"));
    testenv::script().answerInput(QStringLiteral("5"));
    popup(form->PrijsafspraakVoorSelectie1);
    EXPECT_EQ(form->KortingsPercentage, 5.0);
    EXPECT_EQ(rijTeksten(), QStringList({"J BR Brood 5,000", "N GEB Gebak 0,000", "J KO Koek 5,000"}));
    // Deselected: a second percentage changes nothing.
    testenv::script().answerInput(QStringLiteral("8"));
    popup(form->PrijsafspraakVoorSelectie1);
    // Ticked and selected are two different things: BR and KO are still ticked, but filling in the
    // 5 ended their selection, so the 8 reaches no row.
    EXPECT_EQ(rijTeksten(), QStringList({"J BR Brood 5,000", "N GEB Gebak 0,000", "J KO Koek 5,000"}));
    // Cancel leaves the rows.
    testenv::script().answerInput(QString(), false);
    popup(form->PrijsafspraakVoorSelectie1);
    // The 8 was accepted although no row took it, and the cancelled question has not replaced it.
    EXPECT_EQ(form->KortingsPercentage, 8.0);
}

TEST_F(GroepKortingen, TickedRowsAreGreenAndTickedSelectedOnesNavyWhileChanging)
{
    korting(5, "BR", 10);
    korting(5, "KO", 3);
    openActief();
    // The colour the grid painted in a row's description cell, right of its text.
    auto kleur = [this](int rij) {
        // The repaint has to be done before the picture is taken, or the colour of an earlier
        // state could be measured.
        grid()->viewport()->update();
        settle();
        const QImage beeld = grid()->viewport()->grab().toImage();
        const QRect r = grid()->visualRect(grid()->model()->index(rij, 2));
        // Three pixels in from the right edge and halfway up the cell, which keeps clear of both
        // the text and the cell's border.
        return QColor(beeld.pixel(r.right() - 3, r.center().y()));
    };
    const QColor groen(0xC5, 0xDE, 0xC5), navy(0, 0, 128), wit(Qt::white);
    EXPECT_EQ(kleur(0), groen);
    EXPECT_EQ(kleur(1), wit);
    EXPECT_EQ(kleur(2), groen);
    klik(form->WijzigenBitbtn);
    wissel(1);  // ticking selects
    // Row 1 was ticked just now and is therefore selected as well. Row 0 has been ticked since the
    // load but is not selected, so it stays green.
    EXPECT_EQ(kleur(1), navy);
    EXPECT_EQ(kleur(0), groen);
    popup(form->SelectieOmkeren1);  // GEB off, BR and KO ticked and selected
    EXPECT_EQ(kleur(0), navy);
    EXPECT_EQ(kleur(1), wit);
    EXPECT_EQ(kleur(2), navy);
    testenv::script().clear();
    klik(form->AnnulerenBitBtn);
    ASSERT_EQ(form->Modus, 2);
    // Cancelling brings back the colours of the load: BR and KO ticked, GEB not, and no row
    // selected.
    EXPECT_EQ(kleur(0), groen);
    EXPECT_EQ(kleur(1), wit);
    EXPECT_EQ(kleur(2), groen);
}

TEST_F(GroepKortingen, KeysInKortingAreRefusedOnAnUntickedRowAndFilteredOnATickedOne)
{
    korting(5, "BR", 10);
    openActief();
    klik(form->WijzigenBitbtn);
    // GEB has no stored discount and so is unticked, which means that its Korting cell must take
    // no keys.
    naarCel(1, 3);
    typ(QStringLiteral("12"));
    EXPECT_EQ(cel(1, 3), QStringLiteral("0,000"));
    // Either no editor at all or an empty one will do; what counts is that no typed character is
    // left.
    EXPECT_EQ(grid()->inplaceEditor() ? grid()->inplaceEditor()->text() : QString(), QString());
    wissel(1);
    naarCel(1, 3);
    typ(QStringLiteral("12.3456"));
    ASSERT_NE(grid()->inplaceEditor(), nullptr);
    // From 12.3456 the point becomes a comma and the fourth decimal is refused, leaving 12,345.
    EXPECT_EQ(grid()->inplaceEditor()->text(), QStringLiteral("12,345"));
}

TEST_F(GroepKortingen, NewForACustomerWithRowsIsRefusedWhenTheGridIsEntered)
{
    korting(5, "BR", 10);
    openActief();
    klik(form->InvoegenBitBtn);
    EXPECT_EQ(form->Modus, 1);
    // The grid stays empty until a customer has been accepted, because the groups are only offered
    // after that check.
    EXPECT_EQ(rijen(), 0);
    testenv::script().clear();
    form->DebiteurnummerEdit->setFocus();
    // Enter leaves the number box for the grid, and that is the moment at which the customer is
    // checked.
    QTest::keyClick(form->DebiteurnummerEdit, Qt::Key_Return);
    settle();
    EXPECT_EQ(testenv::script().texts(),
              QStringList{"Voor deze klant zijn er al prijsafspraken.\rGeef een ander klantnummer op en druk op ENTER."});
    EXPECT_TRUE(form->DebiteurnummerEdit->hasFocus());
    // Another customer that exists: every group, unticked.
    form->DebiteurnummerEdit->setText(QStringLiteral("12"));
    QTest::keyClick(form->DebiteurnummerEdit, Qt::Key_Return);
    settle();
    // Customer 12 exists and has no discounts here, so all three groups are offered.
    EXPECT_EQ(rijTeksten(), QStringList({"N BR Brood 0,000", "N GEB Gebak 0,000", "N KO Koek 0,000"}));
    // One that does not.
    klik(form->AnnulerenBitBtn);
    klik(form->InvoegenBitBtn);
    testenv::script().clear();
    // SetUp makes only customers 5, 12 and 17, so 99 fails on existence and gets a message of its
    // own.
    form->DebiteurnummerEdit->setText(QStringLiteral("99"));
    QTest::keyClick(form->DebiteurnummerEdit, Qt::Key_Return);
    settle();
    EXPECT_EQ(testenv::script().texts(),
              QStringList{"Het opgegeven klantnummer komt niet in het klantenbestand voor.\rGeef een bestaande klantnummer op."});
}

TEST_F(GroepKortingen, ANewEntryIsSavedUnderTheChosenCustomerOrCancelled)
{
    korting(12, "KO", 3);
    openActief();
    EXPECT_EQ(form->DebiteurnummerEdit->text(), QStringLiteral("5"));
    ASSERT_EQ(rijen(), 0);
    form->DebiteurnummerEdit->setFocus();
    // Enter on a customer without discounts starts a new entry by itself; "&Nieuw" is not pressed
    // here.
    QTest::keyClick(form->DebiteurnummerEdit, Qt::Key_Return);
    settle();
    EXPECT_EQ(form->Modus, 1);
    EXPECT_EQ(rijen(), 3);
    wissel(1);
    typ(QStringLiteral("2"));
    QTest::keyClick(grid()->inplaceEditor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(rijTeksten(), QStringList({"N BR Brood 0,000", "J GEB Gebak 2,000", "N KO Koek 0,000"}));
    EXPECT_EQ(form->DebiteurnummerEdit->text(), QStringLiteral("5"));
    klik(form->OpslaanBitBtn);
    // Only the ticked group is stored, under the customer on the screen; the row of customer 12 is
    // untouched.
    EXPECT_EQ(opgeslagen(), QStringList({"5/GEB/2", "12/KO/3"}));
    // Cancelling a new entry shows the lowest customer with discounts.
    klik(form->LastBitBtn);
    EXPECT_EQ(form->DebiteurnummerEdit->text(), QStringLiteral("17"));
    form->DebiteurnummerEdit->setFocus();
    QTest::keyClick(form->DebiteurnummerEdit, Qt::Key_Return);
    settle();
    // Gives the cancel something to throw away, so the unchanged stored rows below mean something.
    wissel(0);
    klik(form->AnnulerenBitBtn);
    // It goes to 5 and not back to 17: 5 is the lowest number with discounts, thanks to the row
    // saved above.
    EXPECT_EQ(form->DebiteurnummerEdit->text(), QStringLiteral("5"));
    EXPECT_EQ(opgeslagen(), QStringList({"5/GEB/2", "12/KO/3"}));
    EXPECT_EQ(form->Modus, 2);
}

TEST_F(GroepKortingen, DeletingAllOfACustomerShowsTheNextWithDiscounts)
{
    korting(5, "BR", 10);
    korting(12, "KO", 3);
    openActief();
    // The answer has to be queued before the click, because the question is asked and answered
    // within it.
    testenv::script().answer(dlg::mrYes);
    klik(form->VerwijderenBitBtn);
    EXPECT_EQ(testenv::script().texts(),
              QStringList{"Weet u zeker dat u alle prijsafspraken van deze klant wilt verwijderen?"});
    EXPECT_EQ(opgeslagen(), QStringList({"12/KO/3"}));
    EXPECT_EQ(form->DebiteurnummerEdit->text(), QStringLiteral("12"));
    testenv::script().answer(dlg::mrYes);
    klik(form->VerwijderenBitBtn);
    // With the last discounts gone there is no next customer to show, so the number box and the
    // grid are both empty.
    EXPECT_EQ(form->DebiteurnummerEdit->text(), QString());
    EXPECT_EQ(rijen(), 0);
}

TEST_F(GroepKortingen, TheOptionsWindowOpensOnThePercentageAndCancelChangesNothing)
{
    korting(5, "BR", 10);
    openActief();
    klik(form->WijzigenBitbtn);
    // Keeps its -1 if the options window never appears, so the check on 2 then fails.
    int gekozen = -1;
    QString titel;
    // Runs while the window is open and plays the user; a window of another type is simply
    // cancelled.
    testenv::script().onModal([&](QWidget *w) {
        auto *o = qobject_cast<TPrijsAfsprakenPerArtikelgroepOptionForm *>(w);
        if (!o)
            return int(dlg::mrCancel);
        gekozen = o->ItemIndex();
        titel = o->windowTitle();
        QTest::mouseClick(o->CancelBitBtn, Qt::LeftButton);
        return int(dlg::mrCancel);
    });
    klik(form->OptiesBitBtn);
    EXPECT_EQ(gekozen, 2);
    EXPECT_EQ(titel, QStringLiteral("Opties"));
    EXPECT_EQ(rijTeksten(), QStringList({"J BR Brood 10,000", "N GEB Gebak 0,000", "N KO Koek 0,000"}));
    testenv::script().onModal([&](QWidget *w) {
        auto *o = qobject_cast<TPrijsAfsprakenPerArtikelgroepOptionForm *>(w);
        if (!o)
            return int(dlg::mrCancel);
        // Clicks near the left edge, where the round button itself is drawn; in a wide control the
        // middle may lie outside the part that reacts.
        QTest::mouseClick(o->Items.at(0), Qt::LeftButton, {}, QPoint(6, o->Items.at(0)->height() / 2));
        QTest::mouseClick(o->OKBitBtn, Qt::LeftButton);
        return int(dlg::mrOk);
    });
    klik(form->OptiesBitBtn);
    // The first option ticks every row and leaves the percentages as they were.
    EXPECT_EQ(rijTeksten(), QStringList({"J BR Brood 10,000", "J GEB Gebak 0,000", "J KO Koek 0,000"}));
}

TEST_F(GroepKortingen, EnterInTheOptionsWindowPressesOk)
{
    korting(5, "BR", 10);
    openActief();
    klik(form->WijzigenBitbtn);
    testenv::script().onModal([&](QWidget *w) {
        auto *o = qobject_cast<TPrijsAfsprakenPerArtikelgroepOptionForm *>(w);
        if (!o)
            return int(dlg::mrCancel);
        QRadioButton *alles = o->Items.at(0);
        QTest::mouseClick(alles, Qt::LeftButton, {}, QPoint(6, alles->height() / 2));
        // Enter is sent to the radio button, not to OK, so it must reach the default button of the
        // window by itself.
        QTest::keyClick(alles, Qt::Key_Return);
        return int(dlg::mrCancel);  // only Enter's OK changes the rows
    });
    klik(form->OptiesBitBtn);
    EXPECT_EQ(rijTeksten(), QStringList({"J BR Brood 10,000", "J GEB Gebak 0,000", "J KO Koek 0,000"}));
}

TEST_F(GroepKortingen, TheWorkTableIsThisConnectionsAloneAndGoesWithTheWindow)
{
    openActief();
    // Copied now, since the name is still needed after the window is gone.
    const QString naam = form->WerkTabel;
    EXPECT_TRUE(naam.startsWith(QStringLiteral("TmpKtag_")));
    EXPECT_EQ(db::tableNames(*HoofdDataModule->ZarnDatabase, naam), QStringList{naam});
    form->ZetModus(2);
    dlg::done(form, dlg::mrCancel);
    // Closing may already have deleted the window; the pointer is then null and the delete does
    // nothing.
    delete form.data();
    settle();
    EXPECT_TRUE(db::tableNames(*HoofdDataModule->ZarnDatabase, naam).isEmpty());
}

TEST_F(GroepKortingen, TwoProcessesWithTheWindowOpenNeverTouchEachOthersWorkRows)
{
    korting(5, "BR", 10);
    korting(12, "GEB", 20);
    openActief();
    const QString eigen = form->WerkTabel;
    // Reads a work table through a second table object, in the same layout as the peer's answer to
    // "rijen".
    const auto werkRijen = [](const QString &tabel) {
        db::Table t(HoofdDataModule->ZarnDatabase, tabel);
        t.setIndexFieldNames(QStringLiteral("Debiteurnummer;ArtikelgroepKode"));
        t.open();
        QStringList uit;
        for (t.first(); !t.eof(); t.next())
            uit << QStringLiteral("%1/%2/%3/%4")
                       .arg(t.fieldByName("Debiteurnummer").asString(), t.fieldByName("ArtikelgroepKode").asString(),
                            t.fieldByName("Korting").asString(), t.fieldByName("KortingJaNee").asString());
        return uit.join(QLatin1Char(' '));
    };
    // A snapshot of the whole work table; comparing complete strings shows a changed, added or
    // missing row alike.
    const QString vijf = werkRijen(eigen);
    EXPECT_TRUE(vijf.startsWith(QStringLiteral("5/BR/10/"))) << vijf.toStdString();

    // The other PC opens the window on the same company: a table of its own,
    // and this one's rows stay.
    Peer ander(QStringLiteral("/tests/catalogue/groepkorting_peer"));
    ASSERT_TRUE(ander.started());
    // Has to be the first command, because it creates the data module on which the peer's other
    // commands rely.
    ASSERT_EQ(ander.ask(QStringLiteral("map ") + BedrijfsMap()), QStringLiteral("ok"));
    const QString zijn = ander.ask(QStringLiteral("open 12"));
    EXPECT_TRUE(zijn.startsWith(QStringLiteral("TmpKtag_"))) << zijn.toStdString();
    // Both processes use the same company folder, so only a different name keeps their work rows
    // apart.
    EXPECT_NE(zijn, eigen);
    const QString twaalf = ander.ask(QStringLiteral("rijen"));
    EXPECT_TRUE(twaalf.contains(QStringLiteral("12/GEB/20/"))) << twaalf.toStdString();
    EXPECT_EQ(werkRijen(eigen), vijf);

    // Each saves its own customer; neither's work rows move.
    klik(form->WijzigenBitbtn);
    popup(form->AllesSelecteren1);
    testenv::script().answerInput(QStringLiteral("5"));
    popup(form->PrijsafspraakVoorSelectie1);
    // A new snapshot, taken after this window's own change and before the peer acts, so that a
    // later difference can only come from the peer.
    const QString gewijzigd = werkRijen(eigen);
    EXPECT_EQ(ander.ask(QStringLiteral("korting 7")), QStringLiteral("ok"));
    EXPECT_EQ(werkRijen(eigen), gewijzigd);
    klik(form->OpslaanBitBtn);
    const QString hunne = ander.ask(QStringLiteral("rijen"));
    EXPECT_TRUE(hunne.contains(QStringLiteral("12/BR/7/"))) << hunne.toStdString();
    // Both saves went into the same stored table, and each replaced only its own customer's rows:
    // 5 has 5 % everywhere and 12 has 7 %, including GEB, which had 20.
    EXPECT_EQ(opgeslagen(), QStringList({"5/BR/5", "5/GEB/5", "5/KO/5", "12/BR/7", "12/GEB/7", "12/KO/7"}));

    // Closing the other window drops its table alone.
    EXPECT_EQ(ander.ask(QStringLiteral("sluit")), QStringLiteral("weg"));
    EXPECT_EQ(db::tableNames(*HoofdDataModule->ZarnDatabase, eigen), QStringList{eigen});
    EXPECT_EQ(werkRijen(eigen), werkRijen(form->WerkTabel));
}

TEST_F(GroepKortingen, ASaveThatFailsHalfwayLeavesTheStoredRowsAsTheyWere)
{
    korting(5, "BR", 10);
    korting(5, "KO", 3);
    // Neither stored row is for GEB, so a first insert that stayed behind would show up at once in
    // the list below.
    db::Table opgeslagenTabel(HoofdDataModule->ZarnDatabase, QStringLiteral("debkrtag.db"));
    opgeslagenTabel.setIndexFieldNames(QStringLiteral("DebiteurNummer;ArtikelgroepKode"));
    // The second row repeats the first's key: its insert fails after the
    // delete and the first insert ran.
    EXPECT_ANY_THROW(groepkorting::SchrijfAfspraken(opgeslagenTabel, 5, {{"GEB", 1}, {"GEB", 2}}));
    // Both old rows are back and the first GEB row is gone as well: the delete and the inserts
    // succeed or fail as one.
    EXPECT_EQ(opgeslagen(), QStringList({"5/BR/10", "5/KO/3"}));
}

} // namespace
