// The behaviour every maintenance window shares, on a small window over a
// table of routes: the enabled controls per state, the keys, the search
// field, adding a key without asking, the checks and deleting the last
// record.

#include "onderhoudfixture.h"
#include "modalsteps.h"
#include "platform/dialogs/modalloop.h"

#include "core/vensters/onderhoud.h"
#include "platform/controls/dbcontrols.h"

#include <QApplication>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A window as the later ones are made: a numeric key, a description that
// must be filled, "&Zoeken", and no question before adding.
class TTestOnderhoudForm : public TOnderhoudForm {
public:
    // The base class has already made the search field and the buttons; this constructor places
    // them, adds its own panel and navigator, and then tells the base about table, key and
    // options.
    explicit TTestOnderhoudForm(db::Table *tabel, db::DataSource *ds, bool vraag = false) : TOnderhoudForm(nullptr)
    {
        auto *lay = new QVBoxLayout(this);
        lay->addWidget(ZoekEdit);
        // The edit is a child of this panel, so enabling or disabling the panel does the same to
        // the edit.
        Paneel = new QWidget(this);
        Paneel->setObjectName(QStringLiteral("GegevensPanel"));
        auto *p = new QVBoxLayout(Paneel);
        Omschrijving = new controls::DBEdit(Paneel);
        Omschrijving->setObjectName(QStringLiteral("OmschrijvingDBEdit"));
        Omschrijving->setDataSource(ds);
        Omschrijving->setDataField(QStringLiteral("Omschrijving"));
        p->addWidget(Omschrijving);
        lay->addWidget(Paneel);
        Navigator = new controls::DBNavigator(this);
        Navigator->setObjectName(QStringLiteral("RoutesDBNavigator"));
        // The same data source as the edit, so that moving with the navigator changes the record
        // shown in the edit.
        Navigator->setDataSource(ds);
        lay->addWidget(Navigator);
        for (QPushButton *b : {NieuwBitBtn, WijzigenBitBtn, VerwijderenBitBtn, OpslaanBitBtn, AnnulerenBitBtn,
                               AfsluitenBitBtn, ZoekenBitBtn})
            lay->addWidget(b);
        OnderhoudOpties o;
        o.numeriekeSleutel = true;
        o.vraagVoorToevoegen = vraag;
        // The question gets a text only if the window asks; the two options are set together.
        o.toevoegenVraag = vraag ? QStringLiteral("Toevoegen?") : QString();
        o.zoekenKnop = true;
        o.verwijderVraag = QStringLiteral("Wilt U deze Route verwijderen ?");
        ZetOnderhoud(tabel, QStringLiteral("Kode"), o);
        ZetNavigator(Navigator);
        // Hands the panel to the base, which enables it in a mode and disables it while browsing.
        VoegDataPanelToe(Paneel);
    }

    QWidget *Paneel = nullptr;
    controls::DBEdit *Omschrijving = nullptr;
    controls::DBNavigator *Navigator = nullptr;
    // Counts the calls of Zoeken(), so a test can see that a key reached it.
    int gezocht = 0;

protected:
    // Asked when the user saves; false leaves the window in its mode with the typed data. Spaces
    // alone count as no description. The focus is set after the message has closed, so that the
    // user lands in the field that needs filling.
    bool Controleer() override
    {
        if (Omschrijving->text().trimmed().isEmpty()) {
            dlg::messageDlg(QStringLiteral("U moet een omschrijving invullen!"), dlg::MsgType::Information,
                            dlg::mbOK);
            Omschrijving->setFocus();
            return false;
        }
        return true;
    }
    // The field that gets the focus when a record is changed, or when a key typed beforehand is
    // added. After "&Nieuw" the focus stays on the search field instead, because the key must come
    // first.
    QWidget *EersteVeld() override { return Omschrijving; }
    void Zoeken() override { ++gezocht; }
};

class Onderhoud : public OnderhoudFixture<TTestOnderhoudForm> {
protected:
    // Leaves three routes with the keys 1 to 3 and the descriptions "Route 1" to "Route 3", on
    // which the counts and keys in the tests rely.
    void SetUp() override
    {
        BedrijfFixture::SetUp();
        MaakRoutes({}, [](int k) { return QStringLiteral("Route %1").arg(k); });
    }

    // The window deletes itself when closed, and the tests check afterwards that form has become
    // null. settle() lets pending events run before the first check.
    TTestOnderhoudForm *open(bool vraag = false)
    {
        form = new TTestOnderhoudForm(tabel.get(), ds.get(), vraag);
        form->show();
        form->ZoekEdit->setFocus();
        settle();
        return form;
    }

    // The enabled state as the user sees it, one letter per control:
    // Nieuw Wijzigen Verwijderen Zoeken Opslaan Annuleren Afsluiten navigator panel.
    QString staat() const
    {
        QString s;
        for (QWidget *w : std::initializer_list<QWidget *>{form->NieuwBitBtn, form->WijzigenBitBtn,
                                                           form->VerwijderenBitBtn, form->ZoekenBitBtn,
                                                           form->OpslaanBitBtn, form->AnnulerenBitBtn,
                                                           form->AfsluitenBitBtn, form->Navigator, form->Paneel})
            s += w->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    // Read by position: Nieuw, Wijzigen, Verwijderen and Zoeken on, Opslaan and Annuleren off,
    // Afsluiten and navigator on, panel off.
    const QString browsing = QStringLiteral("111100110");
    // The exact opposite of browsing: just Opslaan, Annuleren and the panel are on, so a mode can
    // be left by saving or cancelling but not by closing.
    const QString inMode = QStringLiteral("000011001");

    int kode() const { return tabel->fieldByName(QStringLiteral("Kode")).asInteger(); }
    // Selects the old key first, so the typed text replaces it. Typing alone already moves the
    // table; no Enter is sent.
    void zoek(const QString &t)
    {
        form->ZoekEdit->setFocus();
        form->ZoekEdit->selectAll();
        QTest::keyClicks(form->ZoekEdit, t);
    }
};

TEST_F(Onderhoud, ControlsPerStateAndBackWithEsc)
{
    open();
    EXPECT_EQ(staat(), browsing);
    // The window opens on the first record and shows its key.
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("1"));

    zoek(QStringLiteral("2"));
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return); // Enter acts as "&Wijzigen"
    ASSERT_TRUE(form->WijzigModus);
    EXPECT_FALSE(form->InvoegModus);
    EXPECT_EQ(staat(), inMode);
    EXPECT_TRUE(form->Omschrijving->hasFocus());
    // Typed to be thrown away: after Esc the description must read "Route 2" again.
    QTest::keyClicks(form->Omschrijving, QStringLiteral(" oost"));
    // The navigator does nothing in a mode.
    QTest::mouseClick(form->Navigator->button(controls::DBNavigator::Next), Qt::LeftButton);
    EXPECT_EQ(kode(), 2);
    QTest::keyClick(form->Omschrijving, Qt::Key_Escape);
    EXPECT_FALSE(form->InModus());
    EXPECT_EQ(staat(), browsing);
    EXPECT_EQ(tabel->fieldByName(QStringLiteral("Omschrijving")).asString(), QStringLiteral("Route 2"));
    EXPECT_TRUE(form->ZoekEdit->hasFocus());

    QTest::keyClick(form->ZoekEdit, Qt::Key_Insert); // Insert acts as "&Nieuw"
    EXPECT_TRUE(form->InvoegModus);
    EXPECT_EQ(staat(), inMode);
    // A new record starts with an empty key and the focus on it, where "&Wijzigen" above went to
    // the description.
    EXPECT_TRUE(form->ZoekEdit->text().isEmpty());
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
    QTest::keyClick(form->ZoekEdit, Qt::Key_Escape);
    EXPECT_EQ(staat(), browsing);
    // The cancelled new record has left nothing behind in the table.
    EXPECT_EQ(tabel->recordCount(), 3);
}

TEST_F(Onderhoud, UpMovesToTheNextRecordAndDownToThePrevious)
{
    open();
    // Starts at record 1. The third Up finds no record after 3 and stays there, and the search
    // field shows the current key after each step.
    const struct {
        int toets;
        int kode;
    } stappen[] = {{Qt::Key_Up, 2}, {Qt::Key_Up, 3}, {Qt::Key_Up, 3}, {Qt::Key_Down, 2}, {Qt::Key_Down, 1}};
    for (const auto &s : stappen) {
        QTest::keyClick(form->ZoekEdit, Qt::Key(s.toets));
        EXPECT_EQ(kode(), s.kode);
        EXPECT_EQ(form->ZoekEdit->text(), QString::number(s.kode));
    }
    // The keys ended on record 1, so a 3 in the search field shows that moves by the navigator are
    // followed as well.
    QTest::mouseClick(form->Navigator->button(controls::DBNavigator::Last), Qt::LeftButton);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("3"));
    QTest::keyClick(form->ZoekEdit, Qt::Key_F2);
    EXPECT_EQ(form->gezocht, 1);
}

TEST_F(Onderhoud, TheSearchFieldFollowsTypingAndIsPutBackOnLeaving)
{
    open();
    zoek(QStringLiteral("3"));
    EXPECT_EQ(kode(), 3);
    zoek(QStringLiteral("x"));
    // The letter is not accepted for a numeric key, but the selected "3" it was typed over is
    // gone, so the field is empty.
    EXPECT_TRUE(form->ZoekEdit->text().isEmpty()); // no number
    zoek(QStringLiteral("9"));
    // There is no route 9: the table stays on 3 while the field keeps what was typed, so the user
    // can finish a longer key.
    EXPECT_EQ(kode(), 3);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("9"));
    // Leaving the field restores the key of the current record, so that the key shown and the data
    // shown agree again.
    form->Navigator->setFocus();
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("3"));
}

TEST_F(Onderhoud, AKeyThatIsNotThereIsAddedWithoutAskingWhenTheWindowSaysSo)
{
    open();
    zoek(QStringLiteral("7"));
    // Route 7 does not exist, so "&Wijzigen" turns into adding it. The typed key is kept and the
    // focus goes straight to the description.
    QTest::mouseClick(form->WijzigenBitBtn, Qt::LeftButton);
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    ASSERT_TRUE(form->InvoegModus);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("7"));
    EXPECT_TRUE(form->Omschrijving->hasFocus());

    // The check keeps the window in its mode.
    QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
    EXPECT_EQ(testenv::script().texts(), QStringList{QStringLiteral("U moet een omschrijving invullen!")});
    EXPECT_TRUE(form->InvoegModus);
    EXPECT_TRUE(form->Omschrijving->hasFocus());

    QTest::keyClicks(form->Omschrijving, QStringLiteral("Route zeven"));
    QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
    EXPECT_EQ(staat(), browsing);
    // The three routes of the fixture plus the new one.
    EXPECT_EQ(tabel->recordCount(), 4);
    EXPECT_EQ(tabel->lookup(QStringLiteral("Kode"), 7, QStringLiteral("Omschrijving")).toString(),
              QStringLiteral("Route zeven"));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("7"));
}

TEST_F(Onderhoud, AWindowThatAsksAddsOnlyOnYes)
{
    open(true);
    zoek(QStringLiteral("8"));
    // The answer must be ready before the click, because the question is asked while the click is
    // being handled.
    testenv::script().answer(dlg::IDNO);
    QTest::mouseClick(form->WijzigenBitBtn, Qt::LeftButton);
    EXPECT_EQ(testenv::script().texts(), QStringList{QStringLiteral("Toevoegen?")});
    EXPECT_EQ(staat(), browsing);
    testenv::script().answer(dlg::IDYES);
    // Typed again, so the second attempt does not depend on what the refused one left in the
    // search field.
    zoek(QStringLiteral("8"));
    QTest::mouseClick(form->WijzigenBitBtn, Qt::LeftButton);
    EXPECT_TRUE(form->InvoegModus);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("8"));
}

TEST_F(Onderhoud, ClosingInAModeIsRefused)
{
    open();
    QTest::mouseClick(form->NieuwBitBtn, Qt::LeftButton);
    // Called directly because the button is disabled in a mode and a click would not reach it.
    // close() below takes the other way out, and each of the two gives its own message.
    form->AfsluitenBitBtnClick();
    form->close();
    settle();
    // The window must still exist after both refusals before its buttons can be used.
    ASSERT_TRUE(form);
    EXPECT_EQ(testenv::script().texts(), (QStringList{QStringLiteral("U heeft het Record niet opgeslagen"),
                                                      QStringLiteral("U heeft het Record niet opgeslagen")}));
    // Cancelling ends the mode, which enables the close button again for the click after it.
    QTest::mouseClick(form->AnnulerenBitBtn, Qt::LeftButton);
    QTest::mouseClick(form->AfsluitenBitBtn, Qt::LeftButton);
    // The window is deleted once pending events are handled, so the checks on form and table come
    // after this.
    settle();
    EXPECT_FALSE(form);
    EXPECT_FALSE(tabel->active());
}

TEST_F(Onderhoud, DeletingTheLastRecordLeavesAnEmptyTableAndTheWindowBrowsing)
{
    open();
    // One round for each of the three routes; every delete asks its own question and needs its own
    // answer.
    for (int i = 0; i < 3; ++i) {
        testenv::script().answer(dlg::IDYES);
        QTest::mouseClick(form->VerwijderenBitBtn, Qt::LeftButton);
    }
    EXPECT_EQ(testenv::script().texts(), QStringList(3, QStringLiteral("Wilt U deze Route verwijderen ?")));
    EXPECT_TRUE(tabel->isEmpty());
    // Even with no records left, "&Wijzigen" and "&Verwijderen" stay enabled. The empty table is
    // caught on the click instead, as the last lines show.
    EXPECT_EQ(staat(), browsing);
    EXPECT_TRUE(form->ZoekEdit->text().isEmpty());
    // Drops the three questions already recorded, so the next check sees just the message of the
    // following click.
    testenv::script().clear();
    // No answer is prepared: with an empty table the user is told so and the question is not put.
    QTest::mouseClick(form->VerwijderenBitBtn, Qt::LeftButton);
    EXPECT_EQ(testenv::script().texts(), QStringList{QStringLiteral("Er zijn geen gegevens ingevoerd")});
}

// How the user tries to leave the window while a record is being entered or
// changed.
enum class Sluiten { Sluitknop, AltF4, Esc };

struct SluitGeval {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char *naam;
    bool wijzigen; // else a new record
    Sluiten hoe;
};

class OnderhoudModaal : public Onderhoud, public ::testing::WithParamInterface<SluitGeval> {};

// The window shown modally with its own event loop, as the main menu shows
// it: closing it in a mode is refused and everything stays as it was (the
// mode, the table's state, the typed text, the focus), so that "&Opslaan"
// afterwards saves the record as typed. Esc in a mode is "&Annuleren" and
// leaves the window open.
TEST_P(OnderhoudModaal, ARefusedCloseLeavesTheRecordAsItWas)
{
    const SluitGeval g = GetParam();
    form = new TTestOnderhoudForm(tabel.get(), ds.get());
    // Turns null when the window is deleted, which lets the later steps and the end of the test
    // see whether it still exists.
    QPointer<TTestOnderhoudForm> w = form;
    QWidget *focusVoor = nullptr;
    bool modaalNaSluiten = false;
    ModalSteps steps;
    // The steps run inside the window's event loop, while execModal below is still waiting. An
    // ASSERT in a step leaves that step and not the test, which is why the test checks
    // steps.done() at the end.
    steps.add([&] {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        if (g.wijzigen) {
            zoek(QStringLiteral("2"));
            QTest::mouseClick(w->WijzigenBitBtn, Qt::LeftButton);
            // Puts the caret at the end without selecting, so that " oost" is added to "Route 2"
            // instead of replacing it.
            w->Omschrijving->end(false);
            QTest::keyClicks(w->Omschrijving, QStringLiteral(" oost"));
        } else {
            QTest::mouseClick(w->NieuwBitBtn, Qt::LeftButton);
            // The key goes into the search field first; Tab then moves on to the description.
            QTest::keyClicks(w->ZoekEdit, QStringLiteral("12"));
            QTest::keyClick(w->ZoekEdit, Qt::Key_Tab);
            QTest::keyClicks(w->Omschrijving, QStringLiteral("Route twaalf"));
        }
        // Remembered outside the step, to compare with the focus after the refused close.
        focusVoor = QApplication::focusWidget();
    });
    steps.add([&] {
        switch (g.hoe) {
        case Sluiten::Sluitknop: w->close(); break;
        // Key presses go to the focused widget, as they would for a user, so the window has to
        // receive them from its description field.
        case Sluiten::AltF4: QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::AltModifier); break;
        case Sluiten::Esc: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); break;
        }
    });
    steps.add([&] {
        ASSERT_TRUE(w);
        // Stored instead of checked here, so that the test can report it after the modal showing
        // has ended.
        modaalNaSluiten = QApplication::activeModalWidget() == w.data();
        // Esc is not an attempt to close but cancels the mode: no message, the table back in
        // browse state and nothing left to save, so this step ends early.
        if (g.hoe == Sluiten::Esc) {
            EXPECT_TRUE(testenv::script().texts().isEmpty());
            EXPECT_FALSE(w->InModus());
            EXPECT_EQ(tabel->state(), db::DatasetState::Browse);
            EXPECT_TRUE(w->ZoekEdit->hasFocus());
            return;
        }
        // The message appears exactly once. Mode, enabled controls, table state, both texts and
        // the focus must all be as they were before the close.
        EXPECT_EQ(testenv::script().texts(), QStringList{QStringLiteral("U heeft het Record niet opgeslagen")});
        EXPECT_EQ(w->WijzigModus, g.wijzigen);
        EXPECT_EQ(w->InvoegModus, !g.wijzigen);
        EXPECT_EQ(staat(), inMode);
        EXPECT_EQ(tabel->state(), g.wijzigen ? db::DatasetState::Edit : db::DatasetState::Insert);
        EXPECT_EQ(w->ZoekEdit->text(), g.wijzigen ? QStringLiteral("2") : QStringLiteral("12"));
        EXPECT_EQ(w->Omschrijving->text(), g.wijzigen ? QStringLiteral("Route 2 oost") : QStringLiteral("Route twaalf"));
        EXPECT_EQ(QApplication::focusWidget(), focusVoor);
        // Saving now proves that the record survived the refusal and can still be written.
        QTest::mouseClick(w->OpslaanBitBtn, Qt::LeftButton);
    });
    // Reached after a save or after Esc; in both cases the window is browsing and its close button
    // works, which ends execModal.
    steps.add([&] {
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->InModus());
        QTest::mouseClick(w->AfsluitenBitBtn, Qt::LeftButton);
    });
    // Started before execModal, because that call returns only when the window has closed.
    steps.start();
    dlg::runNextModal(testenv::script());
    dlg::execModal(w);
    steps.settle();
    // Objects given to deleteLater() may still be waiting when the loop has ended. Handling those
    // events here lets w become null before it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(modaalNaSluiten) << "the modal showing ended with the refused close";
    EXPECT_TRUE(steps.done());
    EXPECT_FALSE(w);
    EXPECT_FALSE(tabel->active());
    // Closing the window also closed the table, so it is opened again to read what was really
    // stored.
    tabel->open();
    if (g.hoe == Sluiten::Esc) {
        // Esc discarded the input, so there are three routes and "Route 2" is unchanged, whichever
        // mode it was pressed in.
        EXPECT_EQ(tabel->recordCount(), 3);
        EXPECT_EQ(tabel->lookup(QStringLiteral("Kode"), 2, QStringLiteral("Omschrijving")).toString(),
                  QStringLiteral("Route 2"));
    } else if (g.wijzigen) {
        EXPECT_EQ(tabel->lookup(QStringLiteral("Kode"), 2, QStringLiteral("Omschrijving")).toString(),
                  QStringLiteral("Route 2 oost"));
    } else {
        // Saving the new record makes four; changing a record, in the branch above, is checked by
        // its text.
        EXPECT_EQ(tabel->recordCount(), 4);
        EXPECT_EQ(tabel->lookup(QStringLiteral("Kode"), 12, QStringLiteral("Omschrijving")).toString(),
                  QStringLiteral("Route twaalf"));
    }
    tabel->close();
}

// Both modes times the three ways of leaving give six cases. The function at the end names each
// test after its naam.
INSTANTIATE_TEST_SUITE_P(Sluiten, OnderhoudModaal,
                         ::testing::Values(SluitGeval{"NieuwSluitknop", false, Sluiten::Sluitknop},
                                           SluitGeval{"NieuwAltF4", false, Sluiten::AltF4},
                                           SluitGeval{"NieuwEsc", false, Sluiten::Esc},
                                           SluitGeval{"WijzigenSluitknop", true, Sluiten::Sluitknop},
                                           SluitGeval{"WijzigenAltF4", true, Sluiten::AltF4},
                                           SluitGeval{"WijzigenEsc", true, Sluiten::Esc}),
                         [](const ::testing::TestParamInfo<SluitGeval> &i) { return std::string(i.param.naam); });

// A window over a text key, with the options a window may set on how the
// key is found.
class TTekstSleutelForm : public TOnderhoudForm {
public:
    // The options are taken by value, so switching off the question here does not alter the
    // caller's copy. BouwVenster makes the fields from a list of descriptions, where the other
    // test window builds them by hand.
    TTekstSleutelForm(db::Table *tabel, db::DataSource *ds, OnderhoudOpties o)
    {
        o.vraagVoorToevoegen = false;
        ZetOnderhoud(tabel, QStringLiteral("Kode"), o);
        BouwVenster(ds, {
            onderhoud::Sleutel(QStringLiteral("Kode")),
            onderhoud::Edit(QStringLiteral("Omschrijving"), "OmschrijvingDBEdit", QStringLiteral("Omschrijving")),
        });
    }
};

class TekstSleutel : public OnderhoudFixture<TTekstSleutelForm> {
protected:
    // Three groups, AA, BR and CK. AA comes first and is current when a window opens, which is
    // what the cases below expect when nothing is found.
    void SetUp() override
    {
        BedrijfFixture::SetUp();
        makeTable(templ, QStringLiteral("groepen"), {QStringLiteral("AA"), QStringLiteral("BR"), QStringLiteral("CK")});
        tabel = std::make_unique<db::Table>(HoofdDataModule->ZarnDatabase, QStringLiteral("groepen"));
        ds = std::make_unique<db::DataSource>(tabel.get());
    }
    // The options differ from case to case, so each case opens its own window on the same table.
    TTekstSleutelForm *open(const OnderhoudOpties &o)
    {
        form = new TTekstSleutelForm(tabel.get(), ds.get(), o);
        form->show();
        form->ZoekEdit->setFocus();
        settle();
        return form;
    }
    QString kode() const { return tabel->fieldByName(QStringLiteral("Kode")).asString(); }
};

TEST_F(TekstSleutel, TheKeyIsFoundWithoutRegardToCaseWhenTheWindowSaysSo)
{
    // Traced for "brx": "b" finds nothing, "br" finds BR, and "brx" finds nothing and leaves BR
    // current. Enter looks at the whole text, so it adds "brx" instead of changing BR. With exact
    // case "br" finds nothing, the table stays on AA, and Enter adds it.
    const struct {
        bool negeer;
        const char *getypt;
        const char *huidig; // after typing
        bool wijzigt;       // "&Wijzigen" changes that record (else it adds the typed key)
    } gevallen[] = {
        {true, "br", "BR", true},   {true, "Br", "BR", true},   {true, "BR", "BR", true},
        // Each letter moves the table: "brx" leaves the group "br" found.
        {true, "brx", "BR", false}, {false, "br", "AA", false}, {false, "BR", "BR", true},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(std::string(g.getypt) + (g.negeer ? " ignoring case" : " exactly"));
        OnderhoudOpties o;
        o.sleutelNegeertHoofdletters = g.negeer;
        open(o);
        form->ZoekEdit->selectAll();
        QTest::keyClicks(form->ZoekEdit, QString::fromLatin1(g.getypt));
        EXPECT_EQ(kode(), QString::fromLatin1(g.huidig));
        EXPECT_EQ(form->ZoekEdit->text(), QString::fromLatin1(g.getypt)) << "the typed text stays";
        // Enter acts as "&Wijzigen": it changes the record if the typed key matches it and
        // otherwise begins a new one.
        QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
        EXPECT_EQ(form->WijzigModus, g.wijzigt);
        EXPECT_EQ(form->InvoegModus, !g.wijzigt);
        if (g.wijzigt) {
            // Saving writes the key as it is stored, not as it was typed.
            EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("BR"));
            QTest::mouseClick(form->OpslaanBitBtn, Qt::LeftButton);
            EXPECT_FALSE(form->InModus());
            // Still three groups: saving after typing "br" changed BR and did not add a second key
            // in small letters.
            EXPECT_EQ(tabel->recordCount(), 3);
            EXPECT_TRUE(tabel->locate(QStringLiteral("Kode"), QStringLiteral("BR")));
        } else {
            // Cancelled, so that the next case again starts with the same three groups.
            QTest::mouseClick(form->AnnulerenBitBtn, Qt::LeftButton);
        }
        EXPECT_TRUE(testenv::script().texts().isEmpty());
        // The window must be gone before the next round opens another one on the same table.
        form->close();
        settle();
    }
}

TEST_F(TekstSleutel, WijzigenOnAnEmptySearchFieldStartsANewRecordOrNothingAsTheWindowSays)
{
    // With the option off, "&Wijzigen" on an empty key must leave the window browsing, without a
    // message.
    for (const bool nieuw : {true, false}) {
        SCOPED_TRACE(nieuw ? "starts a new record" : "does nothing");
        OnderhoudOpties o;
        o.legeSleutelIsNieuw = nieuw;
        open(o);
        form->ZoekEdit->clear();
        QTest::mouseClick(form->WijzigenBitBtn, Qt::LeftButton);
        EXPECT_EQ(form->InvoegModus, nieuw);
        EXPECT_FALSE(form->WijzigModus);
        EXPECT_TRUE(testenv::script().texts().isEmpty());
        // Spaces are as empty.
        QTest::mouseClick(form->AnnulerenBitBtn, Qt::LeftButton);
        form->ZoekEdit->clear();
        QTest::keyClicks(form->ZoekEdit, QStringLiteral("  "));
        QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
        EXPECT_EQ(form->InvoegModus, nieuw);
        // Where no record was started this button is disabled and the click has no effect, so the
        // same line serves both settings.
        QTest::mouseClick(form->AnnulerenBitBtn, Qt::LeftButton);
        // Neither the empty key nor the spaces have left a record behind.
        EXPECT_EQ(tabel->recordCount(), 3);
        form->close();
        settle();
    }
}

} // namespace

namespace {

// Wherever the window puts the focus on its search field (opening, after a
// save, Esc or a delete) its key is selected, so the next code typed
// replaces it instead of running on after it ("7" then "8" is "8", not
// "78"). A click puts the caret where it clicks.
TEST_F(Onderhoud, TheSearchFieldGetsTheFocusWithItsKeySelected)
{
    // Not made through open(), because that sets the focus on the search field itself and would
    // hide whether the window does so.
    form = new TTestOnderhoudForm(tabel.get(), ds.get());
    form->show();
    form->activateWindow();
    // A widget has the focus only in an active window, so without this wait the focus checks could
    // fail by timing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    settle();
    ASSERT_TRUE(form->ZoekEdit->hasFocus());
    // Checks focus and selection first and then types without selecting anything itself. If the
    // old key were not selected, "7" followed by "8" would give "78" and fail the comparison. The
    // typed key stays in the field for the next part.
    const auto typtOver = [this](const char *stap, const QString &kode) {
        EXPECT_TRUE(form->ZoekEdit->hasFocus()) << stap;
        EXPECT_EQ(form->ZoekEdit->selectedText(), form->ZoekEdit->text()) << stap;
        QTest::keyClicks(form->ZoekEdit, kode);
        EXPECT_EQ(form->ZoekEdit->text(), kode) << stap;
    };
    typtOver("opening", QStringLiteral("2"));

    // A new key saved by Alt+O, then the next one typed.
    QTest::keyClick(form->ZoekEdit, Qt::Key_Insert);
    QTest::keyClicks(form->ZoekEdit, QStringLiteral("7"));
    QTest::mouseClick(form->Omschrijving, Qt::LeftButton);
    QTest::keyClicks(form->Omschrijving, QStringLiteral("Route zeven"));
    // Alt+O is the shortcut of "&Opslaan".
    QTest::keyClick(form->Omschrijving, Qt::Key_O, Qt::AltModifier);
    // A shortcut presses a Qt button with a short animation and the click follows on a timer, so
    // the save has to be waited for.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form->InModus(); }, 2000));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("7"));
    typtOver("save", QStringLiteral("8"));

    // Record 3 is opened for changing just to leave it with Esc, which must bring the focus back
    // to a selected key.
    zoek(QStringLiteral("3"));
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    ASSERT_TRUE(form->WijzigModus);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    typtOver("Esc", QStringLiteral("1"));

    // Goes back to the route added above. Deleting it brings the count from four to three again.
    zoek(QStringLiteral("7"));
    testenv::script().answer(dlg::IDYES);
    QTest::mouseClick(form->VerwijderenBitBtn, Qt::LeftButton);
    settle();
    EXPECT_EQ(tabel->recordCount(), 3);
    typtOver("delete", QStringLiteral("2"));

    // A click puts the caret between the digits of "23".
    form->Navigator->setFocus();
    // Set while the focus is on the navigator, so that it is the click that brings the focus to
    // the field.
    form->ZoekEdit->setText(QStringLiteral("23"));
    QTest::mouseClick(form->ZoekEdit, Qt::LeftButton);
    // A click must not select the key, or the user could not place the caret to correct a single
    // digit.
    EXPECT_TRUE(form->ZoekEdit->selectedText().isEmpty());
}

} // namespace
