// The purchase-order window as a user drives it: a new order with and
// without the standard assortment (the old lines to the history, numbered
// after its highest), the line dialog's quantity refusal and free text, the
// dates and the reference rewritten on every line of the wholesaler,
// "Verw. &Nul" keeping free-text lines, the order deleted without history,
// the messages without an order, a cancelled printer dialog printing
// nothing, and the report of one wholesaler and of all of them.

#include "opdrachtkit.h"
#include "groothandelfixture.h"

#include "platform/controls/dbcontrols.h"
#include "platform/controls/dbgrid.h"
#include "recipes/bestellingen/bestellengrondstof.h"
#include "recipes/bestellingen/bestellingdialogen.h"
#include "recipes/bestellingen/bestellingen.h"
#include "recipes/bestellingen/bestellingenontwerp.h"
#include "recipes/bestellingen/selecteerdatum.h"
#include "recipes/inkoop/bestelregels.h"
#include "recipes/vensterregistratie.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The dates of the seeded lines. The window shows them with a four-digit year (14-12-2026), the
// dialogs with two digits (14-12-26).
const QDate Besteld(2026, 12, 14);
const QDate Geleverd(2026, 12, 15);

// Wholesaler 1 has order 7 with three lines, wholesaler 2 has order 8 with one, and wholesaler 3
// has none, for the commands that need an order. The history starts with a single line. Reports
// land as text files in a capture folder, where the tests count and read them.
class Bestellingen : public GroothandelVensterFixture<TInvoerenBestellingenForm> {
protected:
    QString map;

    void SetUp() override
    {
        GroothandelVensterFixture::SetUp();
        // Tests count the files in this folder, so each one has to begin with an empty folder of
        // its own.
        map = testenv::freshDir(QStringLiteral("afdrukken"));
        qputenv("FACTURERING_RAPPORT_MAP", QFile::encodeName(map));
        bedrijfsAdres();
        groothandelMet(1, "Molen", 77, "030-111");
        groothandelMet(2, "Zuivel", 88, "030-222");
        groothandelMet(3, "Leeg", 99, "");
        prijs(1, 10, 1, "BLOEM");
        prijs(2, 11, 1, "BOTER");
        prijs(3, inkoop::VrijeTekstGrondstof, 1, "VRIJE TEKST");
        prijs(4, 20, 2, "ROOM");
        // BOTER goes in before BLOEM although its number is higher. The new-order test expects the
        // order lines in this same sequence.
        assortiment(11, 1, "BOTER", 2);
        assortiment(10, 1, "BLOEM", 5);
        assortiment(20, 2, "ROOM", 9);
        // Sequence numbers run on across wholesalers: 1 to 3 belong to wholesaler 1 and 4 to
        // wholesaler 2, so the next line added gets 5. Two lines have quantity 0, one ordinary and
        // one free text, to tell them apart when zero lines are deleted.
        regel("bsl", 1, 7, 10, 1, "BLOEM", 4);
        regel("bsl", 2, 7, 11, 1, "BOTER", 0);
        regel("bsl", 3, 7, inkoop::VrijeTekstGrondstof, 1, "Zakken", 0);
        regel("bsl", 4, 8, 20, 2, "ROOM", 6);
        // The history starts at 40, far above the current lines, so a line moved there shows
        // whether it was renumbered from the history (41) or kept its own number.
        regel("bsltot", 40, 3, 10, 1, "BLOEM", 1);
    }
    void TearDown() override
    {
        GroothandelVensterFixture::TearDown();
        // The variable belongs to the whole process, so it is removed to keep later tests from
        // printing into this folder.
        qunsetenv("FACTURERING_RAPPORT_MAP");
    }

    // Only the number, name, customer number and fax differ between wholesalers; the address,
    // contact and telephone are shared, and the preview test expects them literally.
    static void groothandelMet(int nummer, const char *naam, int klant, const char *fax)
    {
        voegToe(*HoofdDataModule->GroothandelTabel, {{"GroothandelNummer", nummer},
                                                     {"Naam", naam},
                                                     {"KlantNummer", klant},
                                                     {"Faxnummer", fax},
                                                     {"Adres", "Molenweg 2"},
                                                     {"Postcode", "3500 AB"},
                                                     {"Woonplaats", "Utrecht"},
                                                     {"Kontakt", "J. Smit"},
                                                     {"Telefoonnummer", "030-110"}});
    }
    // Completes the company's own record for the left column of the printed order. The name and
    // the town are not set here; the preview test expects them as the record already holds them.
    static void bedrijfsAdres()
    {
        db::Table &t = *HoofdDataModule->BedrijfsKonstantenTabel;
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("Nummer"), Bedrijf));
        t.edit();
        t.fieldByName(QStringLiteral("Adres")).setAsString(QStringLiteral("Korenstraat 1"));
        t.fieldByName(QStringLiteral("Postcode")).setAsString(QStringLiteral("3511 AA"));
        t.fieldByName(QStringLiteral("TelefoonNummer")).setAsString(QStringLiteral("030-123"));
        t.fieldByName(QStringLiteral("FaxNummer")).setAsString(QStringLiteral("030-124"));
        t.post();
        t.close();
    }
    // Each line starts with reference "R1" and text "oud", so a test that rewrites the order can
    // tell changed lines from untouched ones.
    static void regel(const char *tabel, int volgnr, int order, int grondstof, int groothandel, const char *memo,
                      double aantal)
    {
        voeg(tabel, {{"BestVolgNr", volgnr},
                     {"BestOrderNr", order},
                     {"BestGrndNr", grondstof},
                     {"BestGrMemo", memo},
                     {"BestGrhNr", groothandel},
                     {"BestDat", Besteld},
                     {"BestLevDat", Geleverd},
                     {"BestOrderRef", "R1"},
                     {"BestTekst", "oud"},
                     {"BestNu", aantal}});
    }
    // The lines of a table (of one wholesaler) as
    // "volgnr:order:grondstof:memo:aantal", in sequence order.
    static QStringList regels(const char *tabel, int groothandel = 0)
    {
        // A separate table object reads the stored rows, independent of the filter and the
        // position of the window's own table.
        db::Table t(HoofdDataModule->ZarnDatabase, QString::fromLatin1(tabel));
        t.open();
        QStringList uit;
        for (t.first(); !t.eof(); t.next()) {
            // A wholesaler of 0, the default, means no filter, as the history checks use it.
            if (groothandel && t.fieldByName(QStringLiteral("BestGrhNr")).asInteger() != groothandel)
                continue;
            // The quantity is formatted without needless decimals: 4.0 becomes "4", while 2.5
            // would stay "2.5".
            uit << QStringLiteral("%1:%2:%3:%4:%5")
                       .arg(t.fieldByName(QStringLiteral("BestVolgNr")).asInteger())
                       .arg(t.fieldByName(QStringLiteral("BestOrderNr")).asInteger())
                       .arg(t.fieldByName(QStringLiteral("BestGrndNr")).asInteger())
                       .arg(t.fieldByName(QStringLiteral("BestGrMemo")).asString())
                       .arg(t.fieldByName(QStringLiteral("BestNu")).asFloat());
        }
        return uit;
    }
    // One field of every line of the wholesaler, in sequence order.
    static QStringList veld(int groothandel, const char *naam)
    {
        // Values come back as the field's own text, so a date reads as "14-12-2026".
        db::Table t(HoofdDataModule->ZarnDatabase, QStringLiteral("bsl"));
        t.open();
        QStringList uit;
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName(QStringLiteral("BestGrhNr")).asInteger() == groothandel)
                uit << t.fieldByName(QString::fromLatin1(naam)).asString();
        return uit;
    }
    QStringList afdrukken() const
    {
        QStringList uit;
        // One entry for each captured report, in order of file name, so size() is the number of
        // reports printed so far.
        for (const QString &n : QDir(map).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
            QFile f(QDir(map).filePath(n));
            if (f.open(QIODevice::ReadOnly))
                uit << QString::fromUtf8(f.readAll());
        }
        return uit;
    }
    void naarGroothandel(int nummer)
    {
        // Only steps forward, so it relies on the wholesalers being in ascending order, and on one
        // with at least this number being there; otherwise the loop has no end.
        while (HoofdDataModule->GroothandelTabel->fieldByName(QStringLiteral("GroothandelNummer")).asInteger() < nummer)
            klik(form->GroothandelDBNavigator->button(controls::DBNavigator::Next));
    }
    // The general-data dialog answered: its reference and text typed, OK.
    static void algemeen(const QString &ordernummer = {}, const QString &bestelDatum = QStringLiteral("14-12-26"))
    {
        // Captures by value because the dialog opens long after this function has returned, when
        // its parameters are gone. Queue it at the place the dialog has among the other answers.
        testenv::script().onModal([=](QWidget *w) {
            auto *f = qobject_cast<TBestAlgForm *>(w);
            EXPECT_TRUE(f) << w->metaObject()->className();
            if (!f)
                return int(dlg::mrCancel);
            // The dialog must come up with today as order date and tomorrow as delivery date,
            // before the test puts fixed dates over them.
            EXPECT_EQ(f->BestDatEdit->text(), bestelling::DatumTekst(QDate::currentDate()));
            EXPECT_EQ(f->LevDatEdit->text(), bestelling::DatumTekst(QDate::currentDate().addDays(1)));
            // The dates as the picker would have put them (the picker is the
            // dialog's own test).
            f->BestDatEdit->setText(bestelDatum);
            // One day later than the seeded delivery date, so new lines can be told from old ones
            // by it.
            f->LevDatEdit->setText(QStringLiteral("16-12-26"));
            // An empty number leaves the proposed one in place. Otherwise the proposal is selected
            // first, so that the typing replaces it instead of being added to it.
            if (!ordernummer.isEmpty()) {
                f->OrderNrEdit->selectAll();
                QTest::keyClicks(f->OrderNrEdit, ordernummer);
            }
            QTest::keyClicks(f->OrderRefEdit, QStringLiteral("REF9"));
            QTest::keyClicks(f->AanvTEdit, QStringLiteral("voor vrijdag"));
            QTest::mouseClick(f->OKBitBtn, Qt::LeftButton);
            return int(dlg::mrOk);
        });
    }
};

TEST_F(Bestellingen, OpensFromItsCommandOnTheFirstWholesalerAndFits800x600)
{
    ASSERT_NO_FATAL_FAILURE(openViaOpdracht(form, "BestellenOnderhoudBestellingenMIClick"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Invoeren van  Bestellingen"));
    EXPECT_TRUE(Past800x600(form));
    EXPECT_EQ(form->GroothandelNaamDBText->text(), QStringLiteral("Molen"));
    EXPECT_EQ(form->KlantNummerDBText->text(), QStringLiteral("77"));
    EXPECT_EQ(form->FaxnummerDBText->text(), QStringLiteral("030-111"));
    EXPECT_EQ(form->BestDatDBText->text(), QStringLiteral("14-12-2026"));
    EXPECT_EQ(form->BestOrderRefDBText->text(), QStringLiteral("R1"));
    // The grid holds only the lines of the current wholesaler: three for Molen, and one after the
    // step to wholesaler 2.
    EXPECT_EQ(form->BestellingenDBGrid->model()->rowCount(), 3);
    EXPECT_EQ(form->VerwijderNulBitBtn->toolTip(), QStringLiteral("Verwijder order regel met aantal 0"));
    naarGroothandel(2);
    EXPECT_EQ(form->BestellingenDBGrid->model()->rowCount(), 1);
}

TEST_F(Bestellingen, ANewOrderFromTheStandardAssortmentMovesTheOldLinesToTheHistory)
{
    open();
    // The answers are used up in the order in which the dialogs appear: the question about a new
    // order, the general data, then the question about the standard assortment.
    testenv::script().answer(dlg::mrYes);
    algemeen();
    testenv::script().answer(dlg::mrYes);
    klik(form->NieuwBitBtn);
    EXPECT_EQ(texts(), QStringList({QStringLiteral("Wilt u een nieuwe bestelling aanmaken?"),
                                    QStringLiteral("Wilt u het standaard assortiment bestellen")}));
    // Numbered after the history's highest, every other field as it was.
    EXPECT_EQ(regels("bsltot"), QStringList({"40:3:10:BLOEM:1", "41:7:10:BLOEM:4", "42:7:11:BOTER:0",
                                             "43:7:999999:Zakken:0"}));
    // The proposal is one above the highest order number of the four tables.
    EXPECT_EQ(regels("bsl", 1), QStringList({"5:9:11:BOTER:2", "6:9:10:BLOEM:5"}));
    // The order of another wholesaler is neither moved to the history nor renumbered.
    EXPECT_EQ(regels("bsl", 2), QStringList({"4:8:20:ROOM:6"}));
    EXPECT_EQ(veld(1, "BestDat"), QStringList({"14-12-2026", "14-12-2026"}));
    EXPECT_EQ(veld(1, "BestLevDat"), QStringList({"16-12-2026", "16-12-2026"}));
    EXPECT_EQ(veld(1, "BestOrderRef"), QStringList({"REF9", "REF9"}));
    EXPECT_EQ(veld(1, "BestTekst"), QStringList({"voor vrijdag", "voor vrijdag"}));
    // The grid must show the two new lines without the window being opened again.
    EXPECT_EQ(form->BestellingenDBGrid->model()->rowCount(), 2);
    EXPECT_FALSE(form->Bewerking().InModus());
}

// The line dialog is made as "Bestellen van grondstof "; opened, its caption
// names the wholesaler.
TEST_F(Bestellingen, TheLineDialogIsMadeAsBestellenVanGrondstofAndOpensOnTheWholesaler)
{
    inkoop::LopendeBestelling bestelling;
    // The wholesaler is the only part of the running order filled in; that is enough for the
    // caption to change when the dialog is shown.
    bestelling.groothandel = 1;
    TBestellenGrondstofForm dialoog(nullptr, bestelling, QStringLiteral("Molen"));
    EXPECT_EQ(dialoog.windowTitle(), QStringLiteral("Bestellen van grondstof "));
    dialoog.show();
    settle();
    EXPECT_EQ(dialoog.windowTitle(), QStringLiteral("Bestellen grondstof bij Molen"));
}

TEST_F(Bestellingen, ANewOrderWithoutTheAssortmentIsFilledInTheLineDialog)
{
    open();
    testenv::script().answer(dlg::mrYes);
    // Order number 30 replaces the proposed 9, which shows that a typed number is the one used.
    algemeen(QStringLiteral("30"));
    // Answering no leaves the new order empty, and the line dialog opens to fill it.
    testenv::script().answer(dlg::mrNo);
    QStringList gezien;
    testenv::script().onModal([&](QWidget *w) {
        auto *d = qobject_cast<TBestellenGrondstofForm *>(w);
        EXPECT_TRUE(d);
        if (!d)
            return int(dlg::mrCancel);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Bestellen grondstof bij Molen"));
        EXPECT_TRUE(Past800x600(d));
        EXPECT_TRUE(d->SleutelEdit->hasFocus());
        // The window stays in its mode for as long as the line dialog is open, which is why
        // closing it is refused just below.
        EXPECT_TRUE(form->Bewerking().InModus());
        // Closing the window while lines are added is refused.
        EXPECT_FALSE(form->close());
        EXPECT_EQ(testenv::script().texts().last(), QStringLiteral("U heeft het Record niet opgeslagen"));
        // Lower-case "bo" narrows the list to BOTER, leaving out BLOEM and the free-text entry.
        // The names are collected here and compared after the dialog has closed.
        QTest::keyClicks(d->SleutelEdit, QStringLiteral("bo"));
        gezien << tablefixture::kolom(*d->GrondstoffenDBGrid->dataSet(), QStringLiteral("Grstoms")).join(',');
        testenv::script().answerInput(QStringLiteral("3"));
        QTest::mouseClick(d->BestellenBitBtn, Qt::LeftButton);
        // A fraction is refused with a message and adds no line; the focus then returns to the
        // search field for the next attempt.
        testenv::script().answerInput(QStringLiteral("2,5"));
        QTest::mouseClick(d->BestellenBitBtn, Qt::LeftButton);
        EXPECT_TRUE(d->SleutelEdit->hasFocus());
        // Keystrokes are added to what the field holds, so without this the search would be for
        // "boVRIJ".
        d->SleutelEdit->clear();
        QTest::keyClicks(d->SleutelEdit, QStringLiteral("VRIJ"));
        // A free-text line asks twice, first for the quantity and then for the text, so the
        // answers must be queued in that order. The text typed replaces the description "VRIJE
        // TEKST" in the line.
        testenv::script().answerInput(QStringLiteral("1"));
        testenv::script().answerInput(QStringLiteral("Extra zakken"));
        QTest::mouseClick(d->BestellenBitBtn, Qt::LeftButton);
        // Cancelled: nothing.
        testenv::script().answerInput(QString(), false);
        QTest::mouseClick(d->BestellenBitBtn, Qt::LeftButton);
        QTest::mouseClick(d->SluitenBitBtn, Qt::LeftButton);
        return int(dlg::mrOk);
    });
    klik(form->NieuwBitBtn);
    EXPECT_EQ(gezien, QStringList({"BOTER"}));
    // The first two texts are the questions about the new order and the assortment, checked in the
    // previous test.
    EXPECT_EQ(texts().mid(2), QStringList({QStringLiteral("U heeft het Record niet opgeslagen"),
                                           QStringLiteral("Het aantal is fout ingevuld.")}));
    // Two lines from four clicks: the refused fraction and the cancelled input left nothing
    // behind, not even a gap in the numbering.
    EXPECT_EQ(regels("bsl", 1), QStringList({"5:30:11:BOTER:3", "6:30:999999:Extra zakken:1"}));
    EXPECT_EQ(veld(1, "BestOrderRef"), QStringList({"REF9", "REF9"}));
    // The seeded history line plus the three old lines: they move to the history even when the
    // assortment is declined.
    EXPECT_EQ(regels("bsltot").size(), 4);
    EXPECT_FALSE(form->Bewerking().InModus());
    EXPECT_EQ(form->BestellingenDBGrid->model()->rowCount(), 2);
}

TEST_F(Bestellingen, GeneralDataThatCannotBeReadMoveNothing)
{
    // An empty order number keeps the proposal, so the second case fails on its date alone; 31
    // February does not exist.
    struct Geval {
        const char *ordernummer;
        const char *datum;
        const char *melding;
    };
    for (const Geval &g : {Geval{"x", "14-12-26", "Het opgegeven ordernummer is onjuist."},
                           Geval{"", "31-02-26", "De opgegeven datum is onjuist."}}) {
        open();
        testenv::script().clear();
        // Only one answer is queued for a question, because the refusal comes before the
        // assortment is asked about.
        testenv::script().answer(dlg::mrYes);
        algemeen(QString::fromLatin1(g.ordernummer), QString::fromLatin1(g.datum));
        klik(form->NieuwBitBtn);
        EXPECT_EQ(texts().last(), QString::fromLatin1(g.melding));
        // Three current lines and one in the history, as seeded: the general data are checked
        // before any line is moved, so a typing error cannot leave an order half replaced.
        EXPECT_EQ(regels("bsl", 1).size(), 3);
        EXPECT_EQ(regels("bsltot").size(), 1);
        EXPECT_FALSE(form->Bewerking().InModus());
        // Each case starts in a newly opened window, so nothing of a refused order carries over to
        // the next.
        form->close();
        settle();
    }
}

TEST_F(Bestellingen, AddingLinesTakesTheOrderOfTheCurrentLine)
{
    open();
    // Adding to an existing order goes straight to the line dialog, without the general data.
    testenv::script().onModal([&](QWidget *w) {
        auto *d = qobject_cast<TBestellenGrondstofForm *>(w);
        if (!d)
            return int(dlg::mrCancel);
        QTest::keyClicks(d->SleutelEdit, QStringLiteral("BLO"));
        testenv::script().answerInput(QStringLiteral("8"));
        QTest::mouseClick(d->BestellenBitBtn, Qt::LeftButton);
        QTest::mouseClick(d->SluitenBitBtn, Qt::LeftButton);
        return int(dlg::mrOk);
    });
    klik(form->InvoerenBitBtn);
    EXPECT_EQ(regels("bsl", 1).last(), QStringLiteral("5:7:10:BLOEM:8"));
    EXPECT_EQ(veld(1, "BestOrderRef").last(), QStringLiteral("R1"));
    EXPECT_EQ(veld(1, "BestDat").last(), QStringLiteral("14-12-2026"));
}

TEST_F(Bestellingen, WithoutAnOrderTheCommandsSaySo)
{
    open();
    naarGroothandel(3);
    // The six commands on a whole order share one message. The two on a single line have their
    // own, which differ from each other only in the final full stop.
    const std::pair<QPushButton *, const char *> gevallen[] = {
        {form->InvoerenBitBtn, "U moet eerst een bestelling aanmaken"},
        {form->VerwijderBestellingBitBtn, "U moet eerst een bestelling aanmaken"},
        {form->DatumWijzigenBitBtn, "U moet eerst een bestelling aanmaken"},
        {form->OrderRefWijzigenBitBtn, "U moet eerst een bestelling aanmaken"},
        {form->PrintFaxBitBtn, "U moet eerst een bestelling aanmaken"},
        {form->BekijkBitBtn, "U moet eerst een bestelling aanmaken"},
        {form->WijzigenBitBtn, "Er zijn geen gegevens ingevoerd"},
        {form->VerwijderRegelBitBtn, "Er zijn geen gegevens ingevoerd."},
    };
    for (const auto &[knop, melding] : gevallen) {
        // Each command is checked for exactly one message, so the previous one has to go first.
        testenv::script().clear();
        klik(knop);
        EXPECT_EQ(texts(), QStringList{QString::fromLatin1(melding)}) << knop->objectName().toStdString();
    }
    // Printing and previewing are among the commands tried, and neither may have produced a
    // report.
    EXPECT_TRUE(afdrukken().isEmpty());
}

TEST_F(Bestellingen, ChangingTheDatesRewritesEveryLineOfTheWholesaler)
{
    open();
    // Makes the last line current, so that changing only the current line, or only those after it,
    // would show up below.
    klik(form->BestellingenDBNavigator->button(controls::DBNavigator::Last));
    // Each date field opens the picker on its date: a year on, a month on.
    testenv::script().onModal([&](QWidget *w) {
        auto *d = qobject_cast<TWijzigenDatumForm *>(w);
        if (!d)
            return int(dlg::mrCancel);
        EXPECT_EQ(d->WBestDatEdit->text(), QStringLiteral("14-12-26"));
        EXPECT_EQ(d->WLevDatEdit->text(), QStringLiteral("15-12-26"));
        for (QLineEdit *veld : {d->WBestDatEdit, d->WLevDatEdit}) {
            // The picker took the activation when it opened, and a field gets its focus event only
            // in an active window. Without this the second field might not open its picker.
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            veld->setFocus(Qt::MouseFocusReason);
            settle();
        }
        QTest::mouseClick(d->OKBitBtn, Qt::LeftButton);
        return int(dlg::mrOk);
    });
    // The pickers are answered in the order in which the fields get the focus: a year on for the
    // order date (14-12-2026 to 14-12-2027), a month on for the delivery date (15-12-2026 to
    // 15-01-2027, across the year's end).
    for (const char *knop : {"VolgendJaarBitBtn", "VolgendeMaandBitBtn"})
        testenv::script().onModal([knop](QWidget *w) {
            auto *p = qobject_cast<TSelecteerDatumForm *>(w);
            EXPECT_TRUE(p) << knop;
            if (!p)
                return int(dlg::mrCancel);
            // The button is looked up by its object name, so renaming it in the picker breaks this
            // test and not the build.
            QTest::mouseClick(p->findChild<QPushButton *>(QString::fromLatin1(knop)), Qt::LeftButton);
            QTest::mouseClick(p->OKBitBtn, Qt::LeftButton);
            return int(dlg::mrOk);
        });
    klik(form->DatumWijzigenBitBtn);
    EXPECT_EQ(veld(1, "BestDat"), QStringList({"14-12-2027", "14-12-2027", "14-12-2027"}));
    EXPECT_EQ(veld(1, "BestLevDat"), QStringList({"15-01-2027", "15-01-2027", "15-01-2027"}));
    // The order of wholesaler 2 keeps its date.
    EXPECT_EQ(veld(2, "BestDat"), QStringList({"14-12-2026"}));
    EXPECT_EQ(form->BestDatDBText->text(), QStringLiteral("14-12-2027"));
    // The running order the window holds in memory has to follow the stored lines, not just the
    // table.
    EXPECT_EQ(form->LopendeBestelling.leverDatum, QDate(2027, 1, 15));
}

TEST_F(Bestellingen, ChangingTheReferenceRewritesEveryLineWhicheverIsCurrent)
{
    open();
    // The second of three lines is current, so lines on both sides of it have to be rewritten too.
    klik(form->BestellingenDBNavigator->button(controls::DBNavigator::Next));
    testenv::script().onModal([&](QWidget *w) {
        auto *d = qobject_cast<TWijzigenReferentieTextForm *>(w);
        if (!d)
            return int(dlg::mrCancel);
        // Only the reference is typed. The dialog starts empty, so its text field is still blank
        // when OK is clicked.
        QTest::keyClicks(d->RefEdit, QStringLiteral("NIEUW"));
        QTest::mouseClick(d->OKBitBtn, Qt::LeftButton);
        return int(dlg::mrOk);
    });
    klik(form->OrderRefWijzigenBitBtn);
    EXPECT_EQ(veld(1, "BestOrderRef"), QStringList({"NIEUW", "NIEUW", "NIEUW"}));
    // Not typed again: emptied.
    EXPECT_EQ(veld(1, "BestTekst"), QStringList({"", "", ""}));
    EXPECT_EQ(veld(2, "BestOrderRef"), QStringList({"R1"}));
}

TEST_F(Bestellingen, TheQuantityOfALineIsAWholeNumber)
{
    open();
    testenv::script().answerInput(QStringLiteral("12"));
    klik(form->WijzigenBitBtn);
    // The second change is refused, so the quantity stays at the 12 of the first; the single
    // message shows that the first one passed without comment.
    testenv::script().answerInput(QStringLiteral("1,5"));
    klik(form->WijzigenBitBtn);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Het aantal is foutief ingevuld")});
    EXPECT_EQ(regels("bsl", 1).first(), QStringLiteral("1:7:10:BLOEM:12"));
    EXPECT_EQ(testenv::script().shown().first().caption, QStringLiteral("Bestelling"));
}

TEST_F(Bestellingen, DeletingZeroLinesKeepsFreeTextAndDeletingALineAsks)
{
    open();
    testenv::script().answer(dlg::mrYes);
    klik(form->VerwijderNulBitBtn);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Wilt de order regel die nul zijn verwijderen")});
    // BOTER and Zakken both have quantity 0, but Zakken is on the free-text number 999999 and
    // stays.
    EXPECT_EQ(regels("bsl", 1), QStringList({"1:7:10:BLOEM:4", "3:7:999999:Zakken:0"}));
    // Answering no must leave both remaining lines in place.
    testenv::script().answer(dlg::mrNo);
    klik(form->VerwijderRegelBitBtn);
    EXPECT_EQ(regels("bsl", 1).size(), 2);
    testenv::script().answer(dlg::mrYes);
    klik(form->VerwijderRegelBitBtn);
    EXPECT_EQ(texts().last(), QStringLiteral("Wilt u deze order-regel verwijderen?"));
    // The line removed is the current one, BLOEM, although its quantity is not 0.
    EXPECT_EQ(regels("bsl", 1), QStringList({"3:7:999999:Zakken:0"}));
}

TEST_F(Bestellingen, DeletingTheOrderLeavesTheHistoryAlone)
{
    open();
    testenv::script().answer(dlg::mrNo);
    klik(form->VerwijderBestellingBitBtn);
    EXPECT_EQ(regels("bsl", 1).size(), 3);
    testenv::script().answer(dlg::mrYes);
    klik(form->VerwijderBestellingBitBtn);
    EXPECT_EQ(texts().last(), QStringLiteral("Weet U zeker dat U de bestelling wilt verwijderen"));
    // Only the lines of this wholesaler go; the one of wholesaler 2 is still there.
    EXPECT_TRUE(regels("bsl", 1).isEmpty());
    EXPECT_EQ(regels("bsl", 2).size(), 1);
    // Unlike making a new order, deleting one copies nothing to the history, which still holds
    // just its seeded line.
    EXPECT_EQ(regels("bsltot"), QStringList{"40:3:10:BLOEM:1"});
}

TEST_F(Bestellingen, ACancelledPrinterDialogPrintsNothing)
{
    open();
    // False stands for cancelling the printer dialog; the same click is then repeated with the
    // dialog accepted.
    testenv::script().answerPrinterSetup(false);
    klik(form->PrintFaxBitBtn);
    EXPECT_TRUE(afdrukken().isEmpty());
    testenv::script().answerPrinterSetup(true);
    klik(form->PrintFaxBitBtn);
    // Exactly one report after two clicks: the cancelled one left no file.
    ASSERT_EQ(afdrukken().size(), 1);
    EXPECT_TRUE(afdrukken().first().contains(QStringLiteral("Voor:\tMolen"))) << afdrukken().first().toStdString();
    EXPECT_FALSE(afdrukken().first().contains(QStringLiteral("Zuivel")));
}

TEST_F(Bestellingen, TheOrderOfTheWholesalerIsPreviewedOnAPageOfItsOwn)
{
    open();
    const report::Report &r = form->OntwerpBestellingenForm()->QuickRep;
    EXPECT_EQ(r.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(r.pageLayout().orientation(), QPageLayout::Portrait);
    // The margins are given as left, top, right and bottom: 25 mm on the left and at the bottom,
    // 10 mm at the top and on the right.
    EXPECT_EQ(r.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(25, 10, 10, 25));
    klik(form->BekijkBitBtn);
    ASSERT_EQ(afdrukken().size(), 1);
    // Tabs separate the fields of a row and newlines the rows. The company stands on the left and
    // the wholesaler on the right, followed by the order's data and its lines. Lines with quantity
    // 0 are printed as well.
    EXPECT_EQ(afdrukken().first(), QStringLiteral("Bestelling\n"
                                                  "Van:\tBakkerij De Korenschoof\tVoor:\tMolen\n"
                                                  "Korenstraat 1\tMolenweg 2\n"
                                                  "3511 AA  Utrecht\t3500 AB  Utrecht\n"
                                                  "J. Smit\n"
                                                  "Telefoon:\t030-123\tTelefoon:\t030-110\n"
                                                  "Fax:\t030-124\tFax:\t030-111\n"
                                                  "Klantnummer:\t77\n"
                                                  "Ordernummer:\t7\n"
                                                  "Orderdatum:\t14-12-2026\n"
                                                  "Leverdatum:\t15-12-2026\n"
                                                  "Order referentie:\tR1\n"
                                                  "Tekst:\toud\n"
                                                  "10\tBLOEM\t4\n"
                                                  "11\tBOTER\t0\n"
                                                  "999999\tZakken\t0"));
}

TEST_F(Bestellingen, TheMainWindowsCommandPreviewsTheOrdersOfAllWholesalers)
{
    // No order window is opened in this test; registering the windows is what makes the command
    // available to run.
    recipes::registerWindows();
    const hfd::CommandInfo *c = hfd::command(QStringLiteral("BestellenAfdrukkenBestellingenMIClick"));
    ASSERT_TRUE(c);
    ASSERT_TRUE(hfd::available(*c));
    hfd::action(c->method)();
    // Actions are registered for the whole process, so this one is taken out again before other
    // tests run.
    hfd::unregisterAction(c->method);
    ASSERT_EQ(afdrukken().size(), 1);
    // A form feed separates pages. Each wholesaler with lines gets its own page, so there are two;
    // wholesaler 3 has no lines and gets none.
    const QStringList paginas = afdrukken().first().split(u'\f');
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Ordernummer:\t7")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Voor:\tZuivel")));
    EXPECT_TRUE(paginas[1].endsWith(QStringLiteral("20\tROOM\t6")));

    // Without lines nothing is printed.
    db::Table bsl(HoofdDataModule->ZarnDatabase, QStringLiteral("bsl"));
    bsl.open();
    // Deletes the current record until none is left, which empties the orders of both wholesalers.
    while (!bsl.isEmpty())
        bsl.deleteRecord();
    // Called directly, because the command's action was unregistered above. The count must stay at
    // the one report already made.
    BestellenAfdrukkenBestellingen();
    EXPECT_EQ(afdrukken().size(), 1);
}

} // namespace
