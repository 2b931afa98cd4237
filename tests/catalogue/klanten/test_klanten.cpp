// The customer window, driven as a user would: the new number and its
// defaults, the coupled fields, every choice box, the checks of a save in
// their order, the invoice and title boxes, a record another PC holds, a
// number another PC takes meanwhile, Aanvdeb in one transaction with the
// customer, the hand-over to order entry, and the data module's tables left
// as the window found them.

#include "catalogusfixture.h"
#include "onderhoudkit.h"
#include "peer.h"

#include "catalogue/klanten/klanten.h"
#include "catalogue/klanten/klantregels.h"
#include "catalogue/routes/routes.h"
#include "core/hoofdvenster/vensteropdrachten.h"
#include "platform/controls/choicebox.h"
#include "platform/db/errors.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

namespace {

using onderhoudkit::browsing;
using onderhoudkit::inMode;

// Drives the customer window with clicks and keys and checks the outcome in three places: the
// widgets, the messages the dialog script collected and the rows in the tables. A test usually
// adds customers with klant(), opens the window, enters a mode, types with typ() and saves;
// opgeslagen() then reads the table again, so it sees what was stored and not what the window
// shows. The helpers work on the window in form, which has to be set before they are called. The
// message script is shared too, so tests clear it before the step whose messages they compare.
class Klanten : public CatalogusVensterFixture<TOnderhoudDebiteurenForm> {
protected:
    // Runs before each test. The rows are picked to tell cases apart: titles 2 and 3 have the same
    // text "Fam." and differ only in their salutation, and the routes 1, 2 and 5 leave 9 as a code
    // that does not exist.
    void SetUp() override
    {
        VensterFixture::SetUp();
        for (const auto &[kode, oms] : {std::pair{1, "NOORD"}, {2, "OOST"}, {5, "NOORDOOST"}})
            voegToe(*HoofdDataModule->RoutesTabel, {{"Kode", kode}, {"Omschrijving", QString::fromLatin1(oms)}});
        voegToe(*HoofdDataModule->TitulatuurEnAanhefTabel,
                {{"Kode", "1"}, {"TitulatuurTekst", "Dhr."}, {"AanhefTekst", "Geachte heer"}});
        voegToe(*HoofdDataModule->TitulatuurEnAanhefTabel,
                {{"Kode", "2"}, {"TitulatuurTekst", "Fam."}, {"AanhefTekst", "Beste familie"}});
        voegToe(*HoofdDataModule->TitulatuurEnAanhefTabel,
                {{"Kode", "3"}, {"TitulatuurTekst", "Fam."}, {"AanhefTekst", "Lieve familie"}});
    }

    // Writes a customer straight into the table, past the window and its checks. The invoice kind
    // is filled with "1" so that a test can change and save this customer without being stopped by
    // the check on that field.
    void klant(int nummer, const char *naam, std::initializer_list<std::pair<const char *, QVariant>> meer = {})
    {
        db::Table &t = klanten();
        // The table is put back as it was found: it is closed afterwards only if this method
        // opened it, so a test that is reading from it keeps it open.
        const bool open = t.active();
        if (!open)
            t.open();
        t.append();
        t.fieldByName(QStringLiteral("DebiteurNummer")).setAsInteger(nummer);
        t.fieldByName(QStringLiteral("DebiteurNaam")).setAsString(QString::fromLatin1(naam));
        t.fieldByName(QStringLiteral("FaktuurKode")).setAsString(QStringLiteral("1"));
        // The extra fields come after the fixed ones, so a test can also override the name or the
        // invoice kind with them.
        for (const auto &[veld, waarde] : meer)
            t.fieldByName(QString::fromLatin1(veld)).setValue(waarde);
        t.post();
        if (!open)
            t.close();
    }
    // The data module's table on debavl, for setting up and reading back.
    static db::Table &klanten() { return *HoofdDataModule->DebiteurenTabel; }
    // Reads one field of a stored customer. A number without a row gives an invalid QVariant,
    // which the tests use as proof that nothing was stored; an empty field of an existing row is
    // tested with isNull() instead. Unlike klant(), this leaves the table open.
    QVariant opgeslagen(int nummer, const char *veld)
    {
        db::Table &t = klanten();
        if (!t.active())
            t.open();
        // The rows may have been written through another table object or by another PC, so the
        // table is read again before the lookup.
        t.refresh();
        return t.lookup(QStringLiteral("DebiteurNummer"), nummer, QString::fromLatin1(veld));
    }

    // Finds a child by object name and class. A wrong name or class is reported with that name,
    // but EXPECT does not end the test, so the caller then receives null.
    template<class T = QWidget>
    T *veld(const char *naam) const
    {
        T *w = form->findChild<T *>(QString::fromLatin1(naam));
        EXPECT_TRUE(w) << naam;
        return w;
    }
    QLineEdit *edit(const char *naam) const { return veld<QLineEdit>(naam); }
    controls::ChoiceBox *keuze(const char *naam) const { return veld<controls::ChoiceBox>(naam); }
    QComboBox *box(const char *naam) const { return veld<QComboBox>(naam); }

    // Focus and keys as a user gives them; a box's text is replaced.
    void typ(const char *naam, const QString &tekst)
    {
        // The tab comes first, because a widget on a hidden page cannot take the keyboard focus.
        // The old text is then selected so that the first key replaces it. With an empty text no
        // key is sent and the old text stays, which is why emptying a field is done by wis(). A
        // memo is neither a combo box nor a line edit, so there the keys are added at the cursor.
        QWidget *w = veld(naam);
        toonTab(w);
        w->setFocus();
        if (auto *b = qobject_cast<QComboBox *>(w))
            b->lineEdit()->selectAll();
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            e->selectAll();
        QTest::keyClicks(w, tekst);
    }
    void wis(const char *naam)
    {
        // Select all and Delete are sent as keys, so the widget handles them as it would a user's,
        // which setting the text from code would not show.
        QWidget *w = veld(naam);
        toonTab(w);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Delete);
    }
    void toonTab(QWidget *w)
    {
        // isAncestorOf() also finds widgets nested deeper in a page. A widget that is on none of
        // the pages leaves the current tab as it is.
        auto *tabs = veld<QTabWidget>("PageControl1");
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(w))
                tabs->setCurrentIndex(i);
    }
    void klik(QWidget *knop) { QTest::mouseClick(knop, Qt::LeftButton); }
    void nieuw() { klik(form->NieuwBitBtn); }
    void opslaan() { klik(form->OpslaanBitBtn); }
    void zoek(const QString &nummer)
    {
        // Only types the number; pressing Return or a button afterwards is left to the test, since
        // that choice decides what happens with the number.
        form->ZoekEdit->setFocus();
        form->ZoekEdit->selectAll();
        QTest::keyClicks(form->ZoekEdit, nummer);
    }
    // A new customer that passes every check.
    void vulGeldig()
    {
        typ("DebiteurenDebiteurNaamEdit", QStringLiteral("Bakker"));
        // The number and the choice letters are already filled in by the defaults of a new
        // customer. The invoice kind is not, and without it the save is refused.
        typ("DebiteurenFaktuurKodeComboBox", QStringLiteral("1"));
    }
    static QStringList teksten() { return testenv::script().texts(); }
};

TEST_F(Klanten, OpensFromBothMenuCommandsOnTheLowestNumber)
{
    // The higher number is added first, so a window that opened on the first row added would show
    // 4 and fail; the lowest number, 2, is expected.
    klant(4, "Visser");
    klant(2, "Jansen");
    hfd::registerForm<TOnderhoudDebiteurenForm>();
    for (const char *opdracht : {"VerkoopOnderhoudDebiteurenAanvullingenMIClick", "MailingOnderhoudDebiteurenMIClick"}) {
        const hfd::CommandInfo *c = hfd::command(QString::fromLatin1(opdracht));
        ASSERT_TRUE(c) << opdracht;
        EXPECT_TRUE(hfd::available(*c)) << opdracht;
    }
    // The window is built from its class name, as the registration above makes possible, instead
    // of by the fixture's open(). The result is put in form because edit() and veld() search
    // there.
    form = qobject_cast<TOnderhoudDebiteurenForm *>(hfd::createWindow(QStringLiteral("TOnderhoudDebiteurenForm")));
    ASSERT_TRUE(form);
    EXPECT_EQ(TOnderhoudDebiteurenForm::Huidig(), form.data());
    form->show();
    settle();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Onderhoud klantgegevens"));
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("2"));
    EXPECT_EQ(edit("DebiteurenDebiteurNaamEdit")->text(), QStringLiteral("Jansen"));
    EXPECT_EQ(veld<QLabel>("DBText2")->text(), QStringLiteral("Jansen"));
    hfd::unregisterWindow(QStringLiteral("TOnderhoudDebiteurenForm"));
}

TEST_F(Klanten, FitsOnAnEightHundredBySixHundredScreenWithItsThreeTabs)
{
    open();
    EXPECT_LE(form->frameGeometry().width(), 800);
    EXPECT_LE(form->frameGeometry().height(), 600);
    auto *tabs = veld<QTabWidget>("PageControl1");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Al&gemeen"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("O&rder"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("&Selectievelden"));
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // Layouts are worked out when events are handled, so the page's height means something
        // only after settling. Each tab is brought to the front first, because a page that was
        // never shown may not have its final size.
        settle();
        QWidget *blad = tabs->widget(i);
        EXPECT_GE(blad->height(), blad->minimumSizeHint().height()) << "tab " << i << " is cut off";
    }
}

// It opens in the middle of the screen, its frame included.
TEST_F(Klanten, OpensInTheMiddleOfTheScreen)
{
    open();
    const QRect vrij = QGuiApplication::primaryScreen()->availableGeometry();
    // Until the window manager has added its frame, frameGeometry() equals the bare window.
    // Waiting for the two to differ keeps the test from measuring the centre without title bar and
    // borders. The move to the middle can arrive later still, so the next check waits as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->frameGeometry().size() != form->size(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->frameGeometry().center() == vrij.center(); }))
        << form->frameGeometry().center().x() << "," << form->frameGeometry().center().y();
    EXPECT_TRUE(vrij.contains(form->frameGeometry()));
}

TEST_F(Klanten, TheTabsStayPutBetweenTheModes)
{
    klant(1, "Jansen");
    open();
    auto *tabs = veld<QTabWidget>("PageControl1");
    // The position is taken relative to the window, so moving the window itself does not count as
    // a shift of the tabs.
    const auto plek = [&] { return tabs->mapTo(form, QPoint(0, 0)); };
    const QPoint bladerend = plek();
    const QSize maat = form->size();
    // Both modes are entered from browsing, with a cancel in between, and each position is
    // compared with the first one. A shift that only shows on the way back is caught by the last
    // comparison, together with a change of the window's size.
    nieuw();
    ASSERT_TRUE(form->InvoegModus);
    settle();
    EXPECT_EQ(plek(), bladerend) << "the tabs stay where they stood when adding";
    klik(form->AnnulerenBitBtn);
    klik(form->WijzigenBitBtn);
    ASSERT_TRUE(form->WijzigModus);
    settle();
    EXPECT_EQ(plek(), bladerend) << "and when changing";
    klik(form->AnnulerenBitBtn);
    settle();
    EXPECT_EQ(plek(), bladerend);
    EXPECT_EQ(form->size(), maat);
}

TEST_F(Klanten, NieuwProposesTheLowestFreeNumber)
{
    // The four rows cover an empty table (1), a gap in the middle (1, 2, 4 gives 3), a gap before
    // the first number (2, 3 gives 1) and no gap at all (1, 2, 3 gives 4).
    const struct {
        QList<int> nummers;
        const char *voorstel;
    } gevallen[] = {{{}, "1"}, {{1, 2, 4}, "3"}, {{2, 3}, "1"}, {{1, 2, 3}, "4"}};
    for (const auto &g : gevallen) {
        // From the second round on, the window of the round before is still there. It is closed,
        // and the closing allowed to finish, before its customers are deleted.
        if (form)
            dlg::done(form, dlg::mrCancel);
        settle();
        klanten().open();
        while (!klanten().isEmpty())
            klanten().deleteRecord();
        klanten().close();
        for (int n : g.nummers)
            klant(n, "K");
        open();
        nieuw();
        EXPECT_TRUE(form->InvoegModus);
        EXPECT_EQ(form->ZoekEdit->text(), QString::fromLatin1(g.voorstel));
        EXPECT_TRUE(edit("DebiteurenDebiteurNaamEdit")->hasFocus());
        klik(form->AnnulerenBitBtn);
    }
}

TEST_F(Klanten, ANewCustomerStartsWithTheDefaults)
{
    // This customer differs from the defaults on purpose: discount J, a route and a title. If
    // values of the customer on screen stayed behind in the new one, the N and the empty fields
    // expected below would show it.
    klant(1, "Jansen", {{"KortingKeuze", "J"}, {"RouteKode", 2}, {"TitulatuurEnAanhefKode", "1"}});
    open();
    nieuw();
    EXPECT_TRUE(inMode(form));
    EXPECT_FALSE(veld("DBText1")->isVisible());
    EXPECT_FALSE(veld("DBText2")->isVisible());
    for (const char *n : {"DebiteurenKortingKeuzeComboBox", "DebiteurenRetourKeuzeComboBox", "DebiteurenKontantKeuzeComboBox",
                          "DebiteurenPassantKeuzeComboBox", "DebiteurenAfleverBonKeuzeComboBox",
                          "DebiteurenPrijsOpABKeuzeComboBox", "DebiteurenBestelBonKeuzeComboBox"})
        EXPECT_EQ(box(n)->currentText(), QStringLiteral("N")) << n;
    EXPECT_EQ(box("DebiteurenBakComboBox")->currentText(), QStringLiteral("J"));
    EXPECT_EQ(box("BtwVerschuldigdComboBox")->currentText(), QStringLiteral("J"));
    EXPECT_EQ(edit("CommPercEdit")->text(), QStringLiteral("0,00"));
    for (const char *n : {"DebiteurenDebiteurNaamEdit", "RouteKodeEdit", "RouteOmschrijvingEdit", "TitulatuurOmschrijvingEdit"})
        EXPECT_TRUE(edit(n)->text().isEmpty()) << n;
    EXPECT_TRUE(box("DebiteurenFaktuurKodeComboBox")->currentText().isEmpty());
    EXPECT_TRUE(box("DebTitulatuurEnAanhefComboBox")->currentText().isEmpty());
    EXPECT_EQ(veld<QTabWidget>("PageControl1")->currentIndex(), 0);
}

TEST_F(Klanten, TypedAddressFieldsAreCoupledOnANewAndOnAChangedCustomer)
{
    // The stored delivery data differ from the customer's own where that matters: "Achterom" has
    // to survive a new street on an existing customer, while "Winkel" gives way to a newly typed
    // name.
    klant(1, "Jansen",
          {{"DebiteurStraatnaam", "Dorpsstraat"}, {"AfleverStraatnaam", "Achterom"}, {"AfleverNaam", "Winkel"},
           {"DebiteurWoonplaats", "Ede"}, {"AfleverWoonplaats", "Ede"}, {"Zoekveld1", "JANSEN"}});
    // On a new customer all the typed fields are passed on. On an existing one the names, the
    // place and the search keys still follow, but street, house number and postcode do not, even
    // when the delivery field is empty. The search key is the first six characters in capitals:
    // "de Wit-Ötker" becomes "DE WIT" and "Wageningen" becomes "WAGENI".
    const struct {
        const char *getypt;
        const char *tekst;
        const char *doel;
        const char *nieuwVerwacht;   // on a new customer
        const char *gewijzigdVerwacht; // on customer 1 being changed
    } gevallen[] = {
        {"DebiteurenDebiteurNaamEdit", "de Wit-Ötker", "DebiteurenAfleverNaamEdit", "de Wit-Ötker", "de Wit-Ötker"},
        {"DebiteurenDebiteurNaamEdit", "de Wit-Ötker", "DebiteurenZoekveld1Edit", "DE WIT", "DE WIT"},
        {"DebiteurenDebiteurNaamEdit", "Öz", "DebiteurenZoekveld1Edit", "ÖZ", "ÖZ"},
        {"DebiteurenDebiteurNaam2Edit", "t.a.v. Piet", "DebiteurenAfleverNaam2Edit", "t.a.v. Piet", "t.a.v. Piet"},
        {"DebiteurenDebiteurStraatnaamEdit", "Kerkweg", "DebiteurenAfleverStraatnaamEdit", "Kerkweg", "Achterom"},
        {"DebiteurenDebiteurHuisnummerEdit", "12a", "DebiteurenAfleverHuisnummerEdit", "12a", ""},
        {"DebiteurenDebiteurPostcodeMaskEdit", "1234ab", "DebiteurenAfleverPostcodeMaskEdit", "1234 AB", ""},
        {"DebiteurenDebiteurWoonplaatsEdit", "Wageningen", "DebiteurenAfleverWoonplaatsEdit", "Wageningen", "Wageningen"},
        {"DebiteurenDebiteurWoonplaatsEdit", "Wageningen", "DebiteurenZoekveld2Edit", "WAGENI", "WAGENI"},
    };
    open();
    for (const bool nieuweKlant : {true, false}) {
        for (const auto &g : gevallen) {
            // Every row enters the mode afresh and cancels at the end, so text typed for one row
            // cannot influence the next, and customer 1 is never changed in the table.
            if (nieuweKlant)
                nieuw();
            else
                klik(form->WijzigenBitBtn);
            ASSERT_TRUE(inMode(form));
            // The texts contain "Ö", which takes two bytes in UTF-8. Read as Latin-1 it would turn
            // into two characters, and the cut to six would fall in another place.
            typ(g.getypt, QString::fromUtf8(g.tekst));
            const QString verwacht = QString::fromUtf8(nieuweKlant ? g.nieuwVerwacht : g.gewijzigdVerwacht);
            // A field with an input mask can return its separators even when nothing is filled in,
            // so blanks are removed before the comparison with an empty text.
            const QString gezien = edit(g.doel)->text().trimmed();
            if (nieuweKlant || QString::fromUtf8(g.gewijzigdVerwacht) != QString())
                EXPECT_EQ(gezien, verwacht) << g.getypt << " -> " << g.doel << (nieuweKlant ? " new" : " changed");
            else
                EXPECT_TRUE(gezien.isEmpty()) << g.getypt << " -> " << g.doel << " changed";
            klik(form->AnnulerenBitBtn);
        }
    }
    // Showing a customer shows what is stored, not what the rules propose.
    EXPECT_EQ(edit("DebiteurenAfleverNaamEdit")->text(), QStringLiteral("Winkel"));
    EXPECT_EQ(edit("DebiteurenZoekveld1Edit")->text(), QStringLiteral("JANSEN"));
}

TEST_F(Klanten, EveryChoiceBoxRefusesOtherLettersWithItsMessage)
{
    const QString jn = QStringLiteral("Ongeldige keuze, probeer opnieuw (\"J\" of \"N\" s.v.p.)!");
    const QString jnb = QStringLiteral("Ongeldige keuze, probeer opnieuw (\"J\", \"N\" of \"B\" s.v.p.)!");
    const QString jnc = QStringLiteral("Ongeldige keuze, probeer opnieuw; J,N of C!");
    // A typed letter is shown as a capital at once, also a wrong one: "x" stays visible as "X" and
    // is refused only when the user leaves the box. Which letters pass depends on the box: "B" is
    // fine for DebiteurenPrijsOpABKeuzeComboBox but not for DebiteurenBakComboBox, and "C" is the
    // other way round.
    const struct {
        const char *box;
        const char *getypt;
        QString melding; // empty: accepted
        const char *blijft;
    } gevallen[] = {
        {"DebiteurenKontantKeuzeComboBox", "j", {}, "J"},
        {"DebiteurenKontantKeuzeComboBox", "x", jn, "X"},
        {"DebiteurenKontantKeuzeComboBox", "B", jn, "B"},
        {"DebiteurenPassantKeuzeComboBox", "nee", {}, "N"},
        {"DebiteurenPassantKeuzeComboBox", "C", jn, "C"},
        {"DebiteurenAfleverBonKeuzeComboBox", "q", jn, "Q"},
        {"DebiteurenBestelBonKeuzeComboBox", "1", jn, "1"},
        {"DebiteurenKortingKeuzeComboBox", "z", jn, "Z"},
        {"DebiteurenRetourKeuzeComboBox", "b", jn, "B"},
        {"BtwVerschuldigdComboBox", "c", jn, "C"},
        {"PrijslijstexclComboBox", "a", jn, "A"},
        {"DebiteurenPrijsOpABKeuzeComboBox", "b", {}, "B"},
        {"DebiteurenPrijsOpABKeuzeComboBox", "c", jnb, "C"},
        {"DebiteurenBakComboBox", "c", {}, "C"},
        {"DebiteurenBakComboBox", "b", jnc, "B"},
    };
    open();
    nieuw();
    typ("DebiteurenAfleverBonKeuzeComboBox", QStringLiteral("J")); // "Prijzen op afleverbon" is open then
    for (const auto &g : gevallen) {
        testenv::script().clear();
        typ(g.box, QString::fromLatin1(g.getypt));
        EXPECT_EQ(box(g.box)->currentText(), QString::fromLatin1(g.blijft)) << g.box << " " << g.getypt;
        // Moving the focus away is what sets off the check. After a refusal the focus must be back
        // in the box, so the user cannot leave with the wrong letter in it.
        veld("BtwNummerEdit")->setFocus();
        if (g.melding.isEmpty()) {
            EXPECT_TRUE(teksten().isEmpty()) << g.box << " " << g.getypt;
        } else {
            EXPECT_EQ(teksten(), QStringList{g.melding}) << g.box << " " << g.getypt;
            EXPECT_TRUE(box(g.box)->hasFocus()) << g.box << " takes the focus back";
        }
        // Afleverbon stays "J", so that "Prijzen op afleverbon" stays open.
        box(g.box)->setEditText(QString::fromLatin1(qstrcmp(g.box, "DebiteurenAfleverBonKeuzeComboBox") ? "N" : "J"));
    }
    // The VAK box does not take an empty text either; the others do.
    testenv::script().clear();
    wis("DebiteurenBakComboBox");
    veld("BtwNummerEdit")->setFocus();
    EXPECT_EQ(teksten(), QStringList{jnc});
    box("DebiteurenBakComboBox")->setEditText(QStringLiteral("J"));
    testenv::script().clear();
    wis("DebiteurenKortingKeuzeComboBox");
    veld("BtwNummerEdit")->setFocus();
    EXPECT_TRUE(teksten().isEmpty());
}

TEST_F(Klanten, ADoubleClickStepsEachChoiceOn)
{
    // A letter without a next one stays: "X" in a J/N box and "B" in
    // DebiteurenPrijsOpABKeuzeComboBox. An empty J/N box starts at N, but an empty
    // DebiteurenBakComboBox stays empty, and that box goes round in three steps, N to J to C and
    // back to N.
    const struct {
        const char *box;
        const char *van;
        const char *naar;
    } gevallen[] = {
        {"DebiteurenKontantKeuzeComboBox", "", "N"},   {"DebiteurenKontantKeuzeComboBox", "J", "N"},
        {"DebiteurenKontantKeuzeComboBox", "N", "J"},  {"DebiteurenRetourKeuzeComboBox", "X", "X"},
        {"DebiteurenPrijsOpABKeuzeComboBox", "B", "B"}, {"DebiteurenPrijsOpABKeuzeComboBox", "", "N"},
        {"DebiteurenPrijsOpABKeuzeComboBox", "J", "N"}, {"DebiteurenBakComboBox", "N", "J"},
        {"DebiteurenBakComboBox", "J", "C"},           {"DebiteurenBakComboBox", "C", "N"},
        {"DebiteurenBakComboBox", "", ""},             {"PrijslijstexclComboBox", "N", "J"},
        {"PrijslijstexclComboBox", "J", "N"},
    };
    open();
    nieuw();
    typ("DebiteurenAfleverBonKeuzeComboBox", QStringLiteral("J"));
    for (const auto &g : gevallen) {
        QComboBox *b = box(g.box);
        toonTab(b);
        // Setting the text from code gives each row its starting letter, including ones the box
        // refuses, without going through the keyboard.
        b->setEditText(QString::fromLatin1(g.van));
        // The click goes to the line edit inside the box, because that child covers the text and
        // is what a user's mouse would hit.
        QTest::mouseDClick(b->lineEdit(), Qt::LeftButton);
        EXPECT_EQ(b->currentText(), QString::fromLatin1(g.naar)) << g.box << " from '" << g.van << "'";
        // A letter the box refuses would keep the focus there.
        if (!keuze(g.box)->isAccepted(b->currentText()))
            b->setEditText(QStringLiteral("N"));
    }
}

TEST_F(Klanten, PassantAndAfleverbonSwitchTheBoxesThatDependOnThem)
{
    open();
    nieuw();
    EXPECT_FALSE(box("DebiteurenPrijsOpABKeuzeComboBox")->isEnabled()) << "Afleverbon starts at N";
    // A small "j" has to count as well, so the dependency works on the letter as the box takes it
    // and not on the key pressed.
    typ("DebiteurenAfleverBonKeuzeComboBox", QStringLiteral("j"));
    EXPECT_TRUE(box("DebiteurenPrijsOpABKeuzeComboBox")->isEnabled());
    // The same switch is now made by mouse: the double click steps J on to N. The dependent box
    // must follow a change however it is made, not only typing.
    QTest::mouseDClick(box("DebiteurenAfleverBonKeuzeComboBox")->lineEdit(), Qt::LeftButton);
    EXPECT_FALSE(box("DebiteurenPrijsOpABKeuzeComboBox")->isEnabled());

    EXPECT_TRUE(box("DebiteurenKontantKeuzeComboBox")->isEnabled());
    // A passing customer always pays cash here: the cash box is set to J and locked. Going back to
    // N unlocks it again.
    typ("DebiteurenPassantKeuzeComboBox", QStringLiteral("J"));
    EXPECT_FALSE(box("DebiteurenKontantKeuzeComboBox")->isEnabled());
    EXPECT_EQ(box("DebiteurenKontantKeuzeComboBox")->currentText(), QStringLiteral("J"));
    typ("DebiteurenPassantKeuzeComboBox", QStringLiteral("N"));
    EXPECT_TRUE(box("DebiteurenKontantKeuzeComboBox")->isEnabled());
}

TEST_F(Klanten, TheInvoiceBoxMapsItsFirstDigitAndEmptiesOtherwise)
{
    // One typed digit from 0 to 3 is replaced by the whole line of the list; anything else empties
    // the box, so no wrong text can stay in it.
    const struct {
        const char *getypt;
        const char *toont;
    } gevallen[] = {{"0", "0 - Geen faktuur"}, {"1", "1 - Weekfaktuur"}, {"2", "2 - Verzamelen per order"},
                    {"3", "3 - Verzamelen per artikel"}, {"7", ""}, {"x", ""}, {"-", ""}};
    open();
    nieuw();
    for (const auto &g : gevallen) {
        typ("DebiteurenFaktuurKodeComboBox", QString::fromLatin1(g.getypt));
        EXPECT_EQ(box("DebiteurenFaktuurKodeComboBox")->currentText(), QString::fromLatin1(g.toont)) << g.getypt;
    }
    typ("DebiteurenDebiteurNaamEdit", QStringLiteral("Bakker"));
    // The box shows "2 - Verzamelen per order" but only "2" goes into the table. After the save
    // the window has to turn that "2" back into the full line.
    typ("DebiteurenFaktuurKodeComboBox", QStringLiteral("2"));
    opslaan();
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(opgeslagen(1, "FaktuurKode").toString(), QStringLiteral("2"));
    EXPECT_EQ(box("DebiteurenFaktuurKodeComboBox")->currentText(), QStringLiteral("2 - Verzamelen per order"));
}

// "&Opslaan" clicked or pressed with Alt+O does not leave the box the user
// is in: a letter that box refuses is refused by the save, which stores
// nothing.
TEST_F(Klanten, ALetterTheBoxRefusesIsRefusedBySavingWithoutLeavingIt)
{
    const QString jn = QStringLiteral("Ongeldige keuze, probeer opnieuw (\"J\" of \"N\" s.v.p.)!");
    open();
    for (const bool metAltO : {false, true}) {
        nieuw();
        vulGeldig();
        typ("DebiteurenKortingKeuzeComboBox", QStringLiteral("x"));
        testenv::script().clear();
        // The first round ends with customer 1 stored, so the second round is offered number 2.
        const int nummer = metAltO ? 2 : 1;
        if (metAltO) {
            // The button it presses clicks a moment later, as a user sees it.
            QTest::keyClick(box("DebiteurenKortingKeuzeComboBox"), Qt::Key_O, Qt::AltModifier);
            // The wait ends on a message or when the window leaves the mode. The second condition
            // is for a save that wrongly went through: the checks below then report it without
            // waiting out the full two seconds.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !teksten().isEmpty() || !form->InvoegModus; }, 2000));
        } else {
            opslaan();
        }
        EXPECT_EQ(teksten(), QStringList{jn}) << metAltO;
        EXPECT_TRUE(form->InvoegModus) << metAltO;
        EXPECT_TRUE(box("DebiteurenKortingKeuzeComboBox")->hasFocus()) << metAltO;
        EXPECT_FALSE(opgeslagen(nummer, "DebiteurNaam").isValid()) << metAltO;

        // After the refusal the same entry is corrected and saved, which shows that the window is
        // still usable and that the other fields were kept.
        typ("DebiteurenKortingKeuzeComboBox", QStringLiteral("j"));
        testenv::script().clear();
        opslaan();
        EXPECT_TRUE(teksten().isEmpty()) << metAltO;
        EXPECT_TRUE(browsing(form)) << metAltO;
        EXPECT_EQ(opgeslagen(nummer, "KortingKeuze").toString(), QStringLiteral("J")) << metAltO;
    }
}

TEST_F(Klanten, TheSaveChecksComeInTheirOrderWithFocusModeAndInputKept)
{
    klant(1, "Jansen");
    open();
    const QString faktuur = QStringLiteral("U heeft geen faktuurkode ingevuld !\rKan de gegevens zo niet opslaan !");
    const QString volgnr = QStringLiteral("De waarde die u heeft ingevuld in het veld Volgnr in route is niet correct! "
                                          "U kunt alleen gehele getallen van 1 t/m 32767 invoeren!");
    // Most rows contain several errors at once and expect only the message of the first. The first
    // row has number 0, both slips, unknown route 9, no invoice kind and place 0, yet only the
    // number is reported. Read downwards, the rows fix the order: number missing or too low, both
    // slips, route, number in use, invoice kind, place in the route. The last value, 32768, is
    // just one above the limit.
    const struct {
        const char *nummer;
        const char *afleverBon;
        const char *bestelBon;
        const char *route;
        const char *faktuurKode;
        const char *volgNr;
        QString melding;
        const char *focus;
    } gevallen[] = {
        {"0", "J", "J", "9", "", "0", QStringLiteral("Een klantnummer moet minimaal de waarde 1 hebben, kies een ander nummer!"), "ZoekEdit"},
        {"", "J", "J", "9", "", "0", QStringLiteral("U moet wel een nummer invullen!"), "ZoekEdit"},
        {"2", "J", "J", "9", "", "0", QStringLiteral("Bestelbon en afleverbon mogen niet allebei geselecteerd zijn."), "DebiteurenAfleverBonKeuzeComboBox"},
        {"2", "J", "N", "9", "", "0", QStringLiteral("De ingevoerde routekode bestaat niet!!!"), "RouteKodeEdit"},
        {"1", "N", "J", "5", "", "0", QStringLiteral("Dit klantnummer is reeds in gebruik, kies een ander nummer!"), "ZoekEdit"},
        {"2", "N", "N", "", "", "0", faktuur, "DebiteurenFaktuurKodeComboBox"},
        {"2", "N", "N", "", "7", "0", faktuur, "DebiteurenFaktuurKodeComboBox"},
        {"2", "N", "N", "", "1", "0", volgnr, "DebiteurenVolgNummerInRouteEdit"},
        {"2", "N", "N", "", "1", "-3", volgnr, "DebiteurenVolgNummerInRouteEdit"},
        {"2", "N", "N", "", "1", "05.5", volgnr, "DebiteurenVolgNummerInRouteEdit"},
        {"2", "N", "N", "", "1", "40000", volgnr, "DebiteurenVolgNummerInRouteEdit"},
        {"2", "N", "N", "", "1", "32768", volgnr, "DebiteurenVolgNummerInRouteEdit"},
    };
    for (const auto &g : gevallen) {
        nieuw();
        typ("DebiteurenDebiteurNaamEdit", QStringLiteral("Visser"));
        typ("DebiteurenAfleverBonKeuzeComboBox", QString::fromLatin1(g.afleverBon));
        typ("DebiteurenBestelBonKeuzeComboBox", QString::fromLatin1(g.bestelBon));
        typ("RouteKodeEdit", QString::fromLatin1(g.route));
        typ("DebiteurenFaktuurKodeComboBox", QString::fromLatin1(g.faktuurKode));
        typ("DebiteurenVolgNummerInRouteEdit", QString::fromLatin1(g.volgNr));
        form->ZoekEdit->setFocus();
        form->ZoekEdit->selectAll();
        // Typing nothing would leave the proposed number in place, so the row without a number
        // needs the Delete key to empty the selected text.
        if (*g.nummer)
            QTest::keyClicks(form->ZoekEdit, QString::fromLatin1(g.nummer));
        else
            QTest::keyClick(form->ZoekEdit, Qt::Key_Delete);
        // The script is cleared after all the typing, so the comparison sees messages of the save
        // alone.
        testenv::script().clear();
        opslaan();
        EXPECT_EQ(teksten(), QStringList{g.melding}) << g.nummer << "/" << g.volgNr;
        EXPECT_TRUE(form->InvoegModus) << g.melding.toStdString();
        EXPECT_TRUE(veld(g.focus)->hasFocus()) << g.focus;
        // The refused values must still stand as typed, also a wrong number or place, so the user
        // can correct them instead of starting again.
        EXPECT_EQ(form->ZoekEdit->text(), QString::fromLatin1(g.nummer));
        EXPECT_EQ(edit("DebiteurenDebiteurNaamEdit")->text(), QStringLiteral("Visser"));
        EXPECT_EQ(edit("DebiteurenVolgNummerInRouteEdit")->text(), QString::fromLatin1(g.volgNr));
        klik(form->AnnulerenBitBtn);
    }
    EXPECT_FALSE(opgeslagen(2, "DebiteurNummer").isValid()) << "nothing was stored";
}

TEST_F(Klanten, VolgnrInRouteTakesOneTo32767OrNothing)
{
    // "05" is stored as the number 5, and an empty field is stored as no value instead of 0. Both
    // ends of the range, 1 and 32767, are included.
    const struct {
        const char *getypt;
        QVariant opgeslagen;
    } gevallen[] = {{"5", 5}, {"05", 5}, {"", QVariant()}, {"1", 1}, {"32767", 32767}};
    open();
    int nummer = 0;
    for (const auto &g : gevallen) {
        nieuw();
        // Each round stores one customer in a table that started empty, so the proposed number and
        // this counter go up together.
        ++nummer;
        vulGeldig();
        typ("RouteKodeEdit", QStringLiteral("2"));
        EXPECT_EQ(edit("RouteOmschrijvingEdit")->text(), QStringLiteral("OOST"));
        typ("DebiteurenVolgNummerInRouteEdit", QString::fromLatin1(g.getypt));
        opslaan();
        EXPECT_TRUE(browsing(form)) << g.getypt;
        EXPECT_EQ(opgeslagen(nummer, "VolgNummerInRoute"), g.opgeslagen) << g.getypt;
        EXPECT_EQ(opgeslagen(nummer, "RouteKode").toInt(), 2);
    }
}

TEST_F(Klanten, TheCommissionIsStoredFromItsDecimalCommaAndAnEmptyOneIsRefused)
{
    open();
    nieuw();
    vulGeldig();
    // A new customer starts with "0,00", which is a valid commission, so the field has to be
    // emptied before the refusal can be seen.
    wis("CommPercEdit");
    testenv::script().clear();
    opslaan();
    EXPECT_EQ(teksten(), QStringList{QStringLiteral("'' is geen geldig getal voor de commissie.")});
    EXPECT_TRUE(edit("CommPercEdit")->hasFocus());
    EXPECT_TRUE(form->InvoegModus);
    // The field corrects while typing: the point becomes a comma and the "x" is dropped, so
    // "12.5x" reads "12,5". After the save it is shown with two decimals, "12,50".
    typ("CommPercEdit", QStringLiteral("12.5x"));
    EXPECT_EQ(edit("CommPercEdit")->text(), QStringLiteral("12,5"));
    typ("DebiteurenBakComboBox", QStringLiteral("c"));
    opslaan();
    EXPECT_TRUE(browsing(form));
    EXPECT_DOUBLE_EQ(opgeslagen(1, "CommissiePerc").toDouble(), 12.5);
    EXPECT_EQ(opgeslagen(1, "OpBakmatrix").toString(), QStringLiteral("C"));
    EXPECT_EQ(edit("CommPercEdit")->text(), QStringLiteral("12,50"));
}

TEST_F(Klanten, TwoTitlesWithTheSameTextKeepTheirOwnCodes)
{
    // Code 3 is the second of the two "Fam." titles. Had the window looked the code up again by
    // its text, it would have found 2 first, so a save without any change is enough to tell the
    // two apart.
    klant(1, "Jansen", {{"TitulatuurEnAanhefKode", "3"}});
    open();
    EXPECT_EQ(box("DebTitulatuurEnAanhefComboBox")->currentText(), QStringLiteral("Fam."));
    EXPECT_EQ(edit("TitulatuurOmschrijvingEdit")->text(), QStringLiteral("Lieve familie"));
    klik(form->WijzigenBitBtn);
    ASSERT_TRUE(form->WijzigModus);
    opslaan();
    EXPECT_EQ(opgeslagen(1, "TitulatuurEnAanhefKode").toString(), QStringLiteral("3")) << "showing and saving keeps 3";

    // Picking an entry takes that entry's code, also between equal texts.
    klik(form->WijzigenBitBtn);
    QComboBox *b = box("DebTitulatuurEnAanhefComboBox");
    toonTab(b);
    b->setFocus();
    // From 3 the key goes to 2, where the text stays "Fam." and only the salutation changes. One
    // more step up is "Dhr."; two steps down lead back to 3, and that code must be stored.
    QTest::keyClick(b, Qt::Key_Up);
    EXPECT_EQ(b->currentText(), QStringLiteral("Fam."));
    EXPECT_EQ(edit("TitulatuurOmschrijvingEdit")->text(), QStringLiteral("Beste familie"));
    QTest::keyClick(b, Qt::Key_Up);
    EXPECT_EQ(edit("TitulatuurOmschrijvingEdit")->text(), QStringLiteral("Geachte heer"));
    QTest::keyClick(b, Qt::Key_Down);
    QTest::keyClick(b, Qt::Key_Down);
    EXPECT_EQ(b->currentText(), QStringLiteral("Fam."));
    EXPECT_EQ(edit("TitulatuurOmschrijvingEdit")->text(), QStringLiteral("Lieve familie"));
    opslaan();
    EXPECT_EQ(opgeslagen(1, "TitulatuurEnAanhefKode").toString(), QStringLiteral("3"));

    // A typed text takes the first title with it, without regard to case.
    klik(form->WijzigenBitBtn);
    typ("DebTitulatuurEnAanhefComboBox", QStringLiteral("dhr."));
    EXPECT_EQ(edit("TitulatuurOmschrijvingEdit")->text(), QStringLiteral("Geachte heer"));
    // A typed text names no particular entry, so the first match counts: "FAM." leads to code 2,
    // although the customer had 3.
    typ("DebTitulatuurEnAanhefComboBox", QStringLiteral("FAM."));
    EXPECT_EQ(edit("TitulatuurOmschrijvingEdit")->text(), QStringLiteral("Beste familie"));
    testenv::script().clear();
    opslaan();
    EXPECT_TRUE(teksten().isEmpty()) << teksten().join(QStringLiteral("|")).toStdString();
    EXPECT_EQ(opgeslagen(1, "TitulatuurEnAanhefKode").toString(), QStringLiteral("2"));
    klik(form->WijzigenBitBtn);
    // A text that is not in the list is no error. The salutation is emptied and the customer is
    // saved without a title code.
    typ("DebTitulatuurEnAanhefComboBox", QStringLiteral("Mevr."));
    EXPECT_TRUE(edit("TitulatuurOmschrijvingEdit")->text().isEmpty());
    opslaan();
    EXPECT_TRUE(opgeslagen(1, "TitulatuurEnAanhefKode").isNull());
}

TEST_F(Klanten, ATitleChosenFromTheOpenListStaysWithItsSalutation)
{
    voegToe(*HoofdDataModule->TitulatuurEnAanhefTabel,
            {{"Kode", "4"}, {"TitulatuurTekst", "Mevrouw"}, {"AanhefTekst", "Geachte mevrouw"}});
    klant(1, "Jansen", {{"TitulatuurEnAanhefKode", "1"}});
    open();
    for (const bool metMuis : {false, true}) {
        SCOPED_TRACE(metMuis ? "mouse" : "keys");
        klik(form->WijzigenBitBtn);
        ASSERT_TRUE(form->WijzigModus);
        QComboBox *b = box("DebTitulatuurEnAanhefComboBox");
        toonTab(b);
        // The user clicks in the text before opening the list. This puts the focus in the box, and
        // the click itself must not change the title.
        QTest::mouseClick(b->lineEdit(), Qt::LeftButton);
        ASSERT_TRUE(b->hasFocus());
        EXPECT_EQ(b->currentText(), QStringLiteral("Dhr."));
        QTest::keyClick(b, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView *lijst = b->view();
        ASSERT_TRUE(lijst->isVisible()) << "the list is open";
        if (metMuis) {
            // The place to click is worked out from the entry's position in the open list, so it
            // stays right if row height or order changes.
            const QModelIndex mevrouw = b->model()->index(b->findText(QStringLiteral("Mevrouw")), 0);
            const QPoint plek = lijst->visualRect(mevrouw).center();
            QTest::mouseMove(lijst->viewport(), plek);
            QTest::mouseClick(lijst->viewport(), Qt::LeftButton, {}, plek);
        } else {
            // From Dhr. past the two Fam. entries.
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(lijst, Qt::Key_Down);
            QTest::keyClick(lijst, Qt::Key_Return);
        }
        EXPECT_FALSE(lijst->isVisible());
        EXPECT_EQ(b->currentText(), QStringLiteral("Mevrouw"));
        // An editable combo box in Qt can add its text to the list as a new entry on Return. Still
        // having four entries shows that the choice was made from the list and nothing was added.
        EXPECT_EQ(b->count(), 4);
        EXPECT_EQ(edit("TitulatuurOmschrijvingEdit")->text(), QStringLiteral("Geachte mevrouw"));
        opslaan();
        EXPECT_TRUE(browsing(form));
        EXPECT_EQ(opgeslagen(1, "TitulatuurEnAanhefKode").toString(), QStringLiteral("4"));
        EXPECT_EQ(b->currentText(), QStringLiteral("Mevrouw"));
        // Back to Dhr. for the next round.
        klik(form->WijzigenBitBtn);
        typ("DebTitulatuurEnAanhefComboBox", QStringLiteral("Dhr."));
        opslaan();
        // This is an ASSERT because the next round expects to start from "Dhr."; going on from
        // another title would only give misleading failures.
        ASSERT_EQ(opgeslagen(1, "TitulatuurEnAanhefKode").toString(), QStringLiteral("1"));
    }
}

TEST_F(Klanten, WijzigenOnAnUnknownNumberStartsThatCustomer)
{
    klant(1, "Jansen");
    open();
    // The lowest free number would be 2. The window must keep the typed 7 and start the new
    // customer under that number.
    zoek(QStringLiteral("7"));
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    EXPECT_TRUE(teksten().isEmpty()) << "no question";
    ASSERT_TRUE(form->InvoegModus);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("7"));
    vulGeldig();
    opslaan();
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(opgeslagen(7, "DebiteurNaam").toString(), QStringLiteral("Bakker"));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("7"));
}

TEST_F(Klanten, ChangingACustomerHoldsItsLockAndAnotherPcHoldingItIsRefused)
{
    klant(1, "Jansen");
    klant(2, "Visser");
    open();
    // Plays a second user, piet, on the same company folder, so both sides compete for the same
    // record locks.
    onderhoudkit::OtherPc anderePc(HoofdDataModule->ZarnSession, QStringLiteral("piet"), BedrijfsMap());
    ASSERT_TRUE(anderePc.ready());
    ASSERT_TRUE(anderePc.hold(QStringLiteral("debavl"), 1));
    klik(form->WijzigenBitBtn);
    EXPECT_EQ(teksten(), QStringList{onderhoudkit::inUseBy(QStringLiteral("piet"))});
    EXPECT_TRUE(browsing(form));
    ASSERT_TRUE(anderePc.release(QStringLiteral("debavl")));

    // Ours from "&Wijzigen" on: the other PC cannot take it meanwhile.
    testenv::script().clear();
    klik(form->WijzigenBitBtn);
    ASSERT_TRUE(form->WijzigModus);
    typ("DebiteurenDebiteurNaamEdit", QStringLiteral("Jansen en Zn"));
    // Nothing has been saved at this point, so the refusal shows that the lock is taken when
    // changing starts and is held while the user types.
    EXPECT_FALSE(anderePc.hold(QStringLiteral("debavl"), 1));
    typ("DebiteurenFaktuurKodeComboBox", QStringLiteral("3"));
    opslaan();
    EXPECT_TRUE(teksten().isEmpty()) << teksten().join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(opgeslagen(1, "DebiteurNaam").toString(), QStringLiteral("Jansen en Zn"));
    EXPECT_EQ(opgeslagen(1, "FaktuurKode").toString(), QStringLiteral("3"));
    EXPECT_TRUE(anderePc.hold(QStringLiteral("debavl"), 1)) << "free again after the save";
    anderePc.release(QStringLiteral("debavl"));
}

TEST_F(Klanten, ANumberAnotherPcTakesMeanwhileGivesTheNextFreeOneAndSaysSo)
{
    klant(1, "Jansen");
    klant(2, "Visser");
    open();
    nieuw();
    ASSERT_EQ(form->ZoekEdit->text(), QStringLiteral("3"));
    vulGeldig();
    // This helper is a program of its own that is sent commands, so its insert really comes from
    // outside and the window's own tables know nothing of it.
    Peer anderePc;
    ASSERT_TRUE(anderePc.started());
    ASSERT_EQ(anderePc.ask(QStringLiteral("db ") + BedrijfsMap()), QStringLiteral("ok"));
    // The other PC takes 3 after the checks, right before this save writes.
    bool genomen = false;
    // The signal comes after the checks have passed number 3 and just before the write, which is
    // the only moment at which this collision can be made. The save then has to write again under
    // 4, so the flag sees to it that the other PC inserts only once.
    const QMetaObject::Connection c = QObject::connect(HoofdDataModule->ZarnDatabase, &db::Database::aboutToWrite, [&] {
        if (!genomen)
            genomen = anderePc.ask(QStringLiteral("insert debavl 3 DebiteurNaam Piet")) == QLatin1String("ok");
    });
    opslaan();
    // The function refers to local variables of this test, so it must not stay connected to the
    // database after they are gone.
    QObject::disconnect(c);
    // Without this check the test could pass or fail for the wrong reason: the insert must really
    // have succeeded for there to be a collision.
    EXPECT_TRUE(genomen);
    EXPECT_EQ(teksten(), QStringList{QStringLiteral("Klantnummer 3 was al in gebruik; de klant krijgt nummer 4.")});
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("4"));
    EXPECT_EQ(opgeslagen(3, "DebiteurNaam").toString(), QStringLiteral("Piet"));
    EXPECT_EQ(opgeslagen(4, "DebiteurNaam").toString(), QStringLiteral("Bakker"));
}

TEST_F(Klanten, TheOrderEntryHandOverGivesTheSavedNumberAndNothingOnCancel)
{
    klant(1, "Jansen");
    // Saving and closing hands the number.
    testenv::script().onModal([&](QWidget *w) {
        form = qobject_cast<TOnderhoudDebiteurenForm *>(w);
        EXPECT_TRUE(form && form->InvoegModus);
        vulGeldig();
        opslaan();
        klik(form->AfsluitenBitBtn);
        return dlg::mrNone;
    });
    // With only customer 1 stored, the new one gets 2, and that number is what the caller
    // receives.
    EXPECT_EQ(NieuweKlant(nullptr), 2);
    settle();
    EXPECT_EQ(opgeslagen(2, "DebiteurNaam").toString(), QStringLiteral("Bakker"));

    // Cancelling hands nothing.
    testenv::script().onModal([&](QWidget *w) {
        form = qobject_cast<TOnderhoudDebiteurenForm *>(w);
        // Cancelling has to come first: while a customer is being added, the button to close is
        // disabled.
        klik(form->AnnulerenBitBtn);
        klik(form->AfsluitenBitBtn);
        return dlg::mrNone;
    });
    EXPECT_EQ(NieuweKlant(nullptr), 0);
    settle();

    // Saving, then another new customer cancelled, hands nothing either.
    testenv::script().onModal([&](QWidget *w) {
        form = qobject_cast<TOnderhoudDebiteurenForm *>(w);
        vulGeldig();
        opslaan();
        nieuw();
        klik(form->AnnulerenBitBtn);
        klik(form->AfsluitenBitBtn);
        return dlg::mrNone;
    });
    // What counts is how the last entry ended. Customer 3 was saved and stays in the table, but
    // the one begun after it was cancelled, so the caller gets 0.
    EXPECT_EQ(NieuweKlant(nullptr), 0);
    settle();
    EXPECT_EQ(opgeslagen(3, "DebiteurNaam").toString(), QStringLiteral("Bakker"));
}

TEST_F(Klanten, AfsluitenIsDisabledInAModeAndEscapeCancels)
{
    klant(1, "Jansen");
    open();
    nieuw();
    EXPECT_FALSE(form->AfsluitenBitBtn->isEnabled());
    typ("DebiteurenDebiteurNaamEdit", QStringLiteral("Bakker"));
    // The key is sent to the field the user is typing in, so Escape has to work from there and not
    // just when the window itself has the focus.
    QTest::keyClick(edit("DebiteurenDebiteurNaamEdit"), Qt::Key_Escape);
    EXPECT_TRUE(browsing(form));
    EXPECT_TRUE(form->KlantGeannuleerd);
    EXPECT_EQ(edit("DebiteurenDebiteurNaamEdit")->text(), QStringLiteral("Jansen"));
    EXPECT_TRUE(veld("DBText1")->isVisible());
}

TEST_F(Klanten, DeletingAsksAndGoesToTheFirstCustomer)
{
    klant(1, "Jansen");
    klant(2, "Visser");
    open();
    zoek(QStringLiteral("2"));
    // The answer is set before the click, because the question is asked while the click is still
    // being handled.
    testenv::script().answer(dlg::mrYes);
    klik(form->VerwijderenBitBtn);
    EXPECT_EQ(teksten(), QStringList{QStringLiteral("Wilt U deze klant verwijderen ?")});
    EXPECT_FALSE(opgeslagen(2, "DebiteurNummer").isValid());
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("1"));
    testenv::script().answer(dlg::mrYes);
    // This deletes the last customer left, so there is no first one to go to and the fields must
    // be empty.
    klik(form->VerwijderenBitBtn);
    EXPECT_TRUE(edit("DebiteurenDebiteurNaamEdit")->text().isEmpty());
    testenv::script().clear();
    // With nothing to delete, the window gives only a message and does not ask whether to delete.
    klik(form->VerwijderenBitBtn);
    EXPECT_EQ(teksten(), QStringList{QStringLiteral("Er zijn geen gegevens ingevoerd")});
}

TEST_F(Klanten, ClosingLeavesTheDataModulesTablesAsItFoundThem)
{
    klant(1, "Jansen", {{"RouteKode", 5}, {"TitulatuurEnAanhefKode", "3"}});
    db::Table &routes = *HoofdDataModule->RoutesTabel;
    db::Table &titels = *HoofdDataModule->TitulatuurEnAanhefTabel;
    db::Table &bedrijven = *HoofdDataModule->BedrijfsKonstantenTabel;
    // Another window left them open, on a record of its own, one of them filtered.
    for (db::Table *t : {&routes, &titels, &bedrijven})
        if (!t->active())
            t->open();
    // The filter hides route 5, which is the route of customer 1. The window must still show its
    // name, "NOORDOOST", and yet leave the filter as it was.
    routes.setFilter(QStringLiteral("Kode < 5"));
    routes.setFiltered(true);
    ASSERT_TRUE(routes.locate(QStringLiteral("Kode"), 2));
    ASSERT_TRUE(titels.locate(QStringLiteral("Kode"), QStringLiteral("1")));
    ASSERT_FALSE(bedrijven.isEmpty());
    // The last record is chosen so that a window which leaves this table on another record is
    // noticed, provided there is more than one company.
    bedrijven.last();
    const QVariant bedrijf = bedrijven.fieldByName(QStringLiteral("Nummer")).value();

    open();
    EXPECT_EQ(edit("RouteOmschrijvingEdit")->text(), QStringLiteral("NOORDOOST"));
    EXPECT_EQ(edit("TitulatuurOmschrijvingEdit")->text(), QStringLiteral("Lieve familie"));
    klik(form->WijzigenBitBtn);
    // Changing and saving makes the window look up routes once more, so the tables are tested
    // after real use and not just after opening and closing.
    typ("RouteKodeEdit", QStringLiteral("1"));
    opslaan();
    EXPECT_EQ(opgeslagen(1, "RouteKode").toInt(), 1);
    klik(form->AfsluitenBitBtn);
    settle();
    // Closing may delete the window or merely hide it; both are accepted.
    ASSERT_FALSE(form && form->isVisible());

    for (db::Table *t : {&routes, &titels, &bedrijven})
        EXPECT_TRUE(t->active()) << t->objectName().toStdString();
    EXPECT_TRUE(routes.filtered());
    EXPECT_EQ(routes.fieldByName(QStringLiteral("Kode")).asInteger(), 2);
    EXPECT_EQ(titels.fieldByName(QStringLiteral("Kode")).asString(), QStringLiteral("1"));
    EXPECT_EQ(bedrijven.fieldByName(QStringLiteral("Nummer")).value(), bedrijf);

    // The next window on the routes finds them where the other one left them.
    QPointer<TOnderhoudRoutesForm> routesVenster = new TOnderhoudRoutesForm;
    routesVenster->show();
    settle();
    EXPECT_EQ(routesVenster->ZoekEdit->text(), QStringLiteral("2"));
    EXPECT_EQ(routesVenster->findChild<QLineEdit *>(QStringLiteral("RoutesOmschrijvingDBEdit"))->text(),
              QStringLiteral("OOST"));
    dlg::done(routesVenster, dlg::mrCancel);
    settle();
    routes.setFiltered(false);
}

// --- Aanvdeb -------------------------------------------------------------------

class KlantenZonderAanvdeb : public Klanten {
protected:
    // Registers the full set of tables in a local catalogue first and copies all but one to the
    // real one. A table added to the program later is therefore included without a change here.
    // The name is compared without regard to case.
    void Tabellen(core::TableCatalog &catalogus) override
    {
        core::TableCatalog alle;
        catalogue::registerCatalogueTables(alle);
        for (const core::CatalogTable &t : alle.tables())
            if (t.def.name.compare(QStringLiteral("Aanvdeb"), Qt::CaseInsensitive) != 0)
                catalogus.addTable(t.owner, t.folder, t.def);
    }
};

TEST_F(KlantenZonderAanvdeb, ThePriceListChoiceIsOffAndSavingNeedsNoAanvdeb)
{
    open();
    EXPECT_FALSE(form->AanvdebAanwezig);
    nieuw();
    // The choice is kept in the table that is absent here, so the box is locked, and the save of
    // the customer itself must go through without it.
    EXPECT_FALSE(box("PrijslijstexclComboBox")->isEnabled());
    vulGeldig();
    opslaan();
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(opgeslagen(1, "DebiteurNaam").toString(), QStringLiteral("Bakker"));
}

TEST_F(Klanten, TheCustomerAndItsAanvdebRowAreStoredTogetherOrNotAtAll)
{
    // The company's own setting is made J first. The J expected in the new customer's box is then
    // taken from the company.
    tabel().open();
    tabel().locate(QStringLiteral("Nummer"), Bedrijf);
    tabel().edit();
    tabel().fieldByName(QStringLiteral("PrijsExclusiefBTWKeuze")).setAsString(QStringLiteral("J"));
    tabel().post();
    tabel().close();
    open();
    ASSERT_TRUE(form->AanvdebAanwezig);
    nieuw();
    EXPECT_EQ(box("PrijslijstexclComboBox")->currentText(), QStringLiteral("J")) << "the company's choice";
    vulGeldig();
    // Makes the second of the two writes fail, at the moment the extra row is about to be posted.
    // The customer row must then disappear as well, which only works if both are written in one
    // transaction.
    form->AanvDebTable->beforePost = [](db::Dataset &) {
        throw db::DbError(db::ErrorKind::General, QStringLiteral("Schijf vol"));
    };
    opslaan();
    ASSERT_EQ(teksten().size(), 1);
    EXPECT_TRUE(teksten().first().contains(QStringLiteral("Schijf vol")));
    EXPECT_TRUE(form->InvoegModus) << "the mode stays";
    EXPECT_EQ(edit("DebiteurenDebiteurNaamEdit")->text(), QStringLiteral("Bakker"));
    EXPECT_FALSE(opgeslagen(1, "DebiteurNummer").isValid()) << "the customer is not stored either";

    // With the cause removed, the save is simply repeated without typing anything again, so the
    // failed attempt must have left both the mode and the input intact.
    form->AanvDebTable->beforePost = nullptr;
    opslaan();
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(opgeslagen(1, "DebiteurNaam").toString(), QStringLiteral("Bakker"));
    EXPECT_EQ(form->AanvDebTable->lookup(QStringLiteral("Debiteurnummer"), 1, QStringLiteral("PrijsLijstExclusiefBTW")).toString(),
              QStringLiteral("J"));

    // Deleting the customer deletes its row.
    testenv::script().answer(dlg::mrYes);
    klik(form->VerwijderenBitBtn);
    // The table is read again so that the lookup cannot find a row it still remembers from before
    // the deletion.
    form->AanvDebTable->refresh();
    EXPECT_FALSE(form->AanvDebTable->lookup(QStringLiteral("Debiteurnummer"), 1, QStringLiteral("Debiteurnummer")).isValid());
}

} // namespace

namespace {

// Tab and Shift+Tab leave "Opmerking" as any field; no tab is saved.
TEST_F(Klanten, TabAndShiftTabLeaveTheRemarkMemo)
{
    open();
    nieuw();
    vulGeldig();
    const int nummer = form->ZoekEdit->text().toInt();
    QWidget *memo = veld("DebiteurenOpmerkingMemo");
    typ("DebiteurenOpmerkingMemo", QStringLiteral("Achterom"));
    // By default a QPlainTextEdit writes a tab character on this key instead of moving on.
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), memo);
    QWidget *volgend = QApplication::focusWidget();
    // Shift+Tab is sent to whichever field received the focus and has to lead back to the memo, so
    // both directions are tested without naming the neighbouring field.
    QTest::keyClick(volgend, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    QTest::keyClick(memo, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_NE(QApplication::focusWidget(), memo);
    opslaan();
    EXPECT_TRUE(teksten().isEmpty()) << teksten().join('|').toStdString();
    // An exact comparison: a tab character that had slipped in from the keys above would make the
    // stored text differ.
    EXPECT_EQ(opgeslagen(nummer, "Opmerking").toString(), QStringLiteral("Achterom"));
}

} // namespace
