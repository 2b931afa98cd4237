// The selection-dialog frame of printed documents: checks in order with
// focus, the empty-selection message, printer or screen, and everything the
// dialog narrowed taken back after each run.

#include "core/vensters/afdrukdialoog.h"

#include "platform/controls/choicebox.h"
#include "platform/controls/dateedit.h"
#include "platform/controls/datepair.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/printsystem.h"
#include "platform/report/report.h"
#include "testenv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// A route list as the dialogs of the master-data lists make it.
class RoutesDialoog : public TAfdrukDialoog {
public:
    // The codes leave a gap on purpose: 3 to 6 selects no record, 2 to 7 drops one of the three
    // and 1 to 7 keeps them all. The tests below count on these numbers.
    report::ListCursor routes{{QStringLiteral("Kode"), QStringLiteral("Omschrijving")},
                              {{1, "Centrum"}, {2, "Noord"}, {7, "Haven"}}};
    report::Report r;
    QLineEdit *VanEdit;
    QLineEdit *TotEdit;
    // Written anew by the report at the start of a print, so it tells about the last run. It
    // becomes true when the cursor then shows a number of rows other than 3, and stays false for a
    // range such as 1 to 7 that leaves nothing out.
    bool filterAanTijdensAfdruk = false;

    RoutesDialoog() : TAfdrukDialoog(QStringLiteral("Afdrukken routes"))
    {
        // The arguments are object name, caption and starting text. The tests find the fields by
        // these object names, and the 8 given for the second field is its maximum length.
        VanEdit = voegInvoerToe(QStringLiteral("RoutenummerVanEdit"), QStringLiteral("Routekode van"), QStringLiteral("1"));
        TotEdit = voegInvoerToe(QStringLiteral("RoutenummerTotEnMetEdit"), QStringLiteral("tot en met"),
                                QStringLiteral("99"), 8);
        r.setTitle(QStringLiteral("Routes"));
        r.setDataSet(&routes);
        r.addBand(report::BandType::Detail, QStringLiteral("Regel"), 5)
            ->addField("k", "Kode", QRectF(0, 0, 20, 5));
        // The count has to be taken here, in the middle of a run, because by the time the click
        // returns the filter has been removed and the cursor shows 3 rows again. Returning true
        // lets the print go on.
        r.beforePrint([this](report::Report &) {
            filterAanTijdensAfdruk = routes.count() != 3;
            return true;
        });
    }

protected:
    // The order matters: check the texts, set up the undoing, narrow the data, register how to
    // widen it again, and then look whether anything is left to print. A failed check returns
    // before the data is touched.
    void Uitvoeren() override
    {
        // The first check that fails decides the message and the field that gets the focus, and
        // the later ones are not reached. Both tests for an empty field come before both tests for
        // a number, so "a" with an empty upper bound reports the missing upper bound and not the
        // wrong lower one.
        if (!ControleerInvoer({
                {[&] { return IsLeeg(VanEdit); }, QStringLiteral("U heeft niet opgegeven vanaf welk routenummer\ru wilt afdrukken."), VanEdit},
                {[&] { return IsLeeg(TotEdit); }, QStringLiteral("U heeft niet opgegeven tot en met welk routenummer\ru wilt afdrukken."), TotEdit},
                {[&] { return IsGeenGeheelGetal(VanEdit); }, QStringLiteral("De waarde vanaf welk routenummer\ru wilt afdrukken is onjuist."), VanEdit},
                {[&] { return IsGeenGeheelGetal(TotEdit); }, QStringLiteral("De waarde tot en met welk routenummer\ru wilt afdrukken is onjuist."), TotEdit},
            }))
            return;
        // Lives until the method ends, so its actions also run on the early return for an empty
        // selection. Inside a narrower block it would take the filter off before the report is
        // printed.
        Herstel herstel;
        // The conversions need no check of their own, since the list above has already turned away
        // text that is not a whole number.
        const int van = VanEdit->text().trimmed().toInt();
        const int tot = TotEdit->text().trimmed().toInt();
        // Both bounds are inclusive: 2 to 7 keeps the codes 2 and 7 and drops 1. They are captured
        // by value because the locals are destroyed before herstel, which was declared earlier, so
        // the filter is still set for a moment when they are gone.
        routes.setFilter([van, tot](const report::ListCursor &c, int row) {
            const int k = c.rowValue(row, "Kode").toInt();
            return k >= van && k <= tot;
        });
        // An empty function as filter means no filter, which brings the cursor back to its 3 rows.
        herstel.bijAfloop([this] { routes.setFilter({}); });
        // Must come after setFilter, as it is the narrowed cursor that has to be judged, not the
        // full list.
        if (SelectieIsLeeg(routes)) {
            MeldLegeSelectie();
            return;
        }
        AfdrukkenOfTonen(r, naarScherm());
    }
};

// Objects released with deleteLater are destroyed when their DeferredDelete event is delivered. No
// event loop runs between the steps of a test, so the events are delivered by hand before a test
// looks whether the dialog is gone.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The route dialog with one printer installed, run with a range.
struct RouteRun {
    // Declared before the dialog, so the print system is there when the dialog is built and is
    // destroyed after it.
    report::StaticPrintSystem ps;
    RoutesDialoog d;
    RouteRun() { ps.addPrinter(QStringLiteral("Kantoor")); }
    // Sets the texts directly instead of typing them, then clicks the button, so a run takes the
    // same path as one started by the user. The texts stay in the fields, and a second click
    // repeats the same range.
    void uitvoeren(const char *van, const char *tot)
    {
        d.VanEdit->setText(QString::fromLatin1(van));
        d.TotEdit->setText(QString::fromLatin1(tot));
        d.UitvoerenBitBtn->click();
    }
};

} // namespace

TEST(AfdrukDialoog, FrameOfEverySelectionDialog)
{
    RoutesDialoog d;
    EXPECT_EQ(d.windowTitle(), "Afdrukken routes");
    EXPECT_EQ(d.SelectiePanel->title(), "Selectie:");
    EXPECT_EQ(d.findChild<QRadioButton *>("PrinterRadioButton")->text(), "Naar printer");
    EXPECT_TRUE(d.PrinterRadioButton->isChecked());
    EXPECT_EQ(d.findChild<QRadioButton *>("SchermRadioButton")->text(), "Naar scherm");
    EXPECT_EQ(d.findChild<QPushButton *>("UitvoerenBitBtn")->text(), "&Uitvoeren");
    EXPECT_EQ(d.findChild<QPushButton *>("AfsluitenBitBtn")->text(), "&Afsluiten");
    EXPECT_EQ(d.TotEdit->maxLength(), 8);
}

// Covers the order of the checks as well as their texts. The case "a" with an empty upper bound
// has two faults and must report the empty one. A single blank counts as filled in, so it passes
// the check for empty and is refused as a number.
TEST(AfdrukDialoog, ChecksInOrderWithMessageAndFocus)
{
    struct Case {
        const char *van;
        const char *tot;
        const char *melding;
        const char *focus;
    } cases[] = {
        {"", "", "U heeft niet opgegeven vanaf welk routenummer\ru wilt afdrukken.", "RoutenummerVanEdit"},
        {"a", "", "U heeft niet opgegeven tot en met welk routenummer\ru wilt afdrukken.", "RoutenummerTotEnMetEdit"},
        {"a", "5", "De waarde vanaf welk routenummer\ru wilt afdrukken is onjuist.", "RoutenummerVanEdit"},
        {" ", "5", "De waarde vanaf welk routenummer\ru wilt afdrukken is onjuist.", "RoutenummerVanEdit"},
        {"1", "x", "De waarde tot en met welk routenummer\ru wilt afdrukken is onjuist.", "RoutenummerTotEnMetEdit"},
    };
    for (const Case &c : cases) {
        // The script collects the dialogs shown, so it is emptied per case; otherwise the
        // comparison with a list of one text would also meet the message of the case before.
        testenv::script().clear();
        RouteRun run;
        run.d.show();
        run.d.activateWindow();
        run.uitvoeren(c.van, c.tot);
        // Comparing the whole list also proves that one message appears and that the checks stop
        // at the first failure.
        ASSERT_EQ(testenv::script().texts(), QStringList{QString::fromLatin1(c.melding)}) << c.van << "/" << c.tot;
        EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
        // The focus widget of a window is the child that has the focus or will get it once the
        // window is active, so this holds even if the activation has not come through yet.
        EXPECT_EQ(run.d.focusWidget() ? run.d.focusWidget()->objectName() : QString(),
                  QString::fromLatin1(c.focus));
        EXPECT_TRUE(run.ps.jobs().isEmpty());
    }
}

// The range 3 to 6 falls between the codes 2 and 7: both bounds are valid numbers, so the checks
// pass and it is the filtered cursor that turns out empty.
TEST(AfdrukDialoog, EmptySelectionGivesTheMessageAndPrintsNothing)
{
    RouteRun run;
    run.uitvoeren("3", "6");
    ASSERT_EQ(testenv::script().texts(), QStringList{LegeSelectieMelding});
    EXPECT_EQ(testenv::script().last()->caption, "Afdrukken");
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Information);
    EXPECT_TRUE(run.ps.jobs().isEmpty());
    // This run left through the early return, so the count shows that the undoing does not depend
    // on having printed.
    EXPECT_EQ(run.d.routes.count(), 3);   // filter taken back
}

// The second click reuses the texts of the first. Equal output from both jobs shows that the first
// run left neither a filter nor a moved cursor that changes the next one.
TEST(AfdrukDialoog, PrintingTwiceGivesTheSameOutputAndRestoresTheData)
{
    RouteRun run;
    run.uitvoeren("2", "7");
    run.d.UitvoerenBitBtn->click();
    ASSERT_EQ(run.ps.jobs().size(), 2);
    EXPECT_EQ(run.ps.jobs()[0].firstPageText, "2\n7");
    EXPECT_EQ(run.ps.jobs()[1].firstPageText, "2\n7");
    // Without this the count of 3 below would prove little, since it would also hold if the filter
    // had never been set. With 2 to 7 the report saw 2 rows.
    EXPECT_TRUE(run.d.filterAanTijdensAfdruk);
    EXPECT_EQ(run.d.routes.count(), 3);
}

TEST(AfdrukDialoog, NaarSchermPreviewsAndAfsluitenFreesTheDialog)
{
    report::StaticPrintSystem ps;
    ps.addPrinter(QStringLiteral("Kantoor"));
    // Made with new because the dialog frees itself when it is closed with the button, which an
    // object on the stack must not do. The QPointer turns null at that moment, and that is what
    // the last check reads.
    QPointer<RoutesDialoog> d = new RoutesDialoog;
    d->show();
    d->SchermRadioButton->setChecked(true);
    d->UitvoerenBitBtn->click();
    EXPECT_TRUE(ps.jobs().isEmpty());
    // ASSERT and not EXPECT, because the lines after it read through this pointer.
    ASSERT_NE(testenv::script().last(), nullptr);
    EXPECT_EQ(testenv::script().last()->kind, dlg::Kind::Modal);
    EXPECT_EQ(testenv::script().last()->objectName, "StandardPreview");
    d->AfsluitenBitBtn->click();
    // The click only schedules the deletion; the dialog exists until the pending deletes are
    // delivered.
    flushDeletes();
    EXPECT_TRUE(d.isNull());
}

TEST(AfdrukDialoog, WithACaptureFolderPrinterAndScreenGoThere)
{
    // FACTURERING_RAPPORT_MAP: what the dialog prints lands in the folder,
    // and neither the printer nor a preview window sees it.
    const QString folder = testenv::freshDir(QStringLiteral("afdrukken"));
    // The environment belongs to the whole process, so the variable is set just around the two
    // runs. It is removed before the checks, because a failing ASSERT leaves the test at once and
    // would hand the setting on to the tests that follow.
    qputenv("FACTURERING_RAPPORT_MAP", QFile::encodeName(folder));
    RouteRun run;
    run.d.show();
    run.uitvoeren("1", "7");
    run.d.SchermRadioButton->setChecked(true);
    run.d.UitvoerenBitBtn->click();
    qunsetenv("FACTURERING_RAPPORT_MAP");
    EXPECT_TRUE(run.ps.jobs().isEmpty());
    EXPECT_EQ(testenv::script().last(), nullptr);
    // The first run went to the printer and the second to the screen, yet both leave the same pair
    // of files and share one numbering. Hidden files are listed too, so any other file left behind
    // in the folder would make the comparison fail.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"0001-Routes.pdf", "0001-Routes.txt", "0002-Routes.pdf", "0002-Routes.txt"}));
    for (const char *name : {"0001-Routes.txt", "0002-Routes.txt"}) {
        QFile f(folder + u'/' + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "1\n2\n7");
    }
    EXPECT_EQ(run.d.routes.count(), 3);   // filter taken back
}

// Steps are undone last first: "bereik" was registered before "filter", so "filter" is taken back
// first. This matters when a later step was built on an earlier one.
TEST(AfdrukDialoog, HerstelTakesBackInReverseOrder)
{
    QStringList done;
    {
        // The actions run when h is destroyed at the end of this inner block, which is why the
        // list is compared after it.
        Herstel h;
        h.bijAfloop([&] { done << "bereik"; });
        h.bijAfloop([&] { done << "filter"; });
    }
    EXPECT_EQ(done, QStringList({"filter", "bereik"}));
}

namespace {

// A dialog of the production documents, built from the shared pieces only.
class ProductieDialoog : public TAfdrukDialoog {
public:
    controls::DatePair *Afleverdatum;
    Bereik Order;
    QLineEdit *Batch;
    QLineEdit *Gewicht;
    controls::ChoiceBox *Compressie;
    JaNeeKeuze Afgewerkt;
    QCheckBox *Verwerkt;

    ProductieDialoog() : TAfdrukDialoog(QStringLiteral("Productie"))
    {
        // The date is fixed, so the text and the day label can be compared with constants: 17
        // December 2026 is a Thursday.
        Afleverdatum = voegDatumToe(QStringLiteral("AfleverdatumEdit"), QStringLiteral("AfleverDateTimePicker"),
                                    QStringLiteral("Afleverdatum"), QDate(2026, 12, 17), QStringLiteral("Daglabel"));
        Order = voegBereikToe(QStringLiteral("OrdernummerVanEdit"), QStringLiteral("OrdernummerTotEnMetEdit"),
                              QStringLiteral("Ordernummer van"), QStringLiteral("t/m"), QStringLiteral("1"),
                              QStringLiteral("99999999"), true, 8);
        Batch = voegGeheelGetalToe(QStringLiteral("ProduktieNummerEdit"), QStringLiteral("Evt. batch"),
                                   QStringLiteral("1"));
        Gewicht = voegGetalToe(QStringLiteral("GewichtEdit"), QStringLiteral("Gewicht"), QString());
        Compressie = voegKeuzeToe(QStringLiteral("CompressieComboBox"), QStringLiteral("Gecomprimeerd afdrukken ?"),
                                  QStringLiteral("N"));
        // The last argument is the starting choice; false selects the Nee button.
        Afgewerkt = voegJaNeeToe(QStringLiteral("InclusiefAfgewerkteJaRadioButton"),
                                 QStringLiteral("InclusiefAfgewerkteNeeRadioButton"),
                                 QStringLiteral("Inclusief afgewerkte bonnen ?"), false);
        Verwerkt = voegVinkToe(QStringLiteral("InclVerwerkteCheckBox"), QStringLiteral("Inclusief reeds verwerkte bonnen ?"));
    }

protected:
    void Uitvoeren() override
    {
        // The result can be ignored because nothing follows the checks. The short messages merely
        // tell the tests which check fired, in the order lower bound, upper bound, date.
        ControleerInvoer({
            {[&] { return IsGeenGeheelGetal(Order.Van); }, QStringLiteral("van"), Order.Van},
            {[&] { return IsGeenGeheelGetal(Order.TotEnMet); }, QStringLiteral("tot"), Order.TotEnMet},
            {[&] { return IsGeenDatum(Afleverdatum); }, QStringLiteral("datum"), Afleverdatum->Text},
        });
    }
};

// Finds a child by type and name together, so a widget of another class under the right name is
// reported as well. It uses EXPECT because ASSERT returns without a value and does not compile in
// a function that has a result.
template <class W>
W *kind(QWidget &w, const char *naam)
{
    W *c = w.findChild<W *>(QString::fromLatin1(naam));
    EXPECT_NE(c, nullptr) << naam;
    return c;
}

} // namespace

TEST(ProductieAfdrukDialoog, ThePiecesCarryTheirNamesCaptionsAndDefaults)
{
    ProductieDialoog d;
    EXPECT_EQ(kind<QLineEdit>(d, "AfleverdatumEdit")->text(), "17-12-2026");
    EXPECT_EQ(kind<QDateEdit>(d, "AfleverDateTimePicker")->date(), QDate(2026, 12, 17));
    EXPECT_EQ(kind<QLabel>(d, "Daglabel")->text(), "donderdag");
    EXPECT_EQ(kind<QLineEdit>(d, "OrdernummerVanEdit")->text(), "1");
    EXPECT_EQ(kind<QLineEdit>(d, "OrdernummerTotEnMetEdit")->text(), "99999999");
    EXPECT_EQ(d.Order.TotEnMet->maxLength(), 8);
    EXPECT_EQ(kind<controls::ChoiceBox>(d, "CompressieComboBox")->currentText(), "N");
    EXPECT_EQ(kind<QRadioButton>(d, "InclusiefAfgewerkteJaRadioButton")->text(), "Ja");
    EXPECT_EQ(kind<QRadioButton>(d, "InclusiefAfgewerkteNeeRadioButton")->text(), "Nee");
    EXPECT_FALSE(d.Afgewerkt.ja());
    EXPECT_TRUE(d.PrinterRadioButton->isChecked()) << "the pair of its own leaves printer/screen alone";
    EXPECT_EQ(kind<QCheckBox>(d, "InclVerwerkteCheckBox")->text(), "Inclusief reeds verwerkte bonnen ?");
    EXPECT_FALSE(d.Verwerkt->isChecked());
    QStringList labels;
    for (QLabel *l : d.SelectiePanel->findChildren<QLabel *>())
        labels << l->text();
    for (const char *t : {"Afleverdatum", "Ordernummer van", "t/m", "Evt. batch", "Gecomprimeerd afdrukken ?",
                          "Inclusief afgewerkte bonnen ?"})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(t))) << t;
}

// Radio buttons under one parent exclude each other by default, so a second pair could switch off
// the choice of printer or screen. The screen is chosen first because it is not the default: a
// lost choice would then show.
TEST(ProductieAfdrukDialoog, ChoosingJaOrNeeLeavesPrinterOrScreenAsItWas)
{
    ProductieDialoog d;
    d.show();
    QTest::mouseClick(d.SchermRadioButton, Qt::LeftButton);
    QTest::mouseClick(d.Afgewerkt.Ja, Qt::LeftButton);
    EXPECT_TRUE(d.Afgewerkt.ja());
    EXPECT_TRUE(d.SchermRadioButton->isChecked());
    QTest::mouseClick(d.Afgewerkt.Nee, Qt::LeftButton);
    EXPECT_FALSE(d.Afgewerkt.ja());
    EXPECT_TRUE(d.SchermRadioButton->isChecked());
}

// The first digit of a two-digit year decides the century: 99 becomes 1999, 05 becomes 2005, and
// 85 falls in the current century, so in 2026 it becomes 2085. A text that is no date, such as
// 32-12-2005, stays as typed and gets an empty day label.
TEST(ProductieAfdrukDialoog, LeavingTheDateCompletesATwoDigitYear)
{
    // Neither "9" nor "0": this century.
    const int jaar85 = QDate::currentDate().year() / 100 * 100 + 85;
    // Monday comes first because dayOfWeek() runs from 1 for Monday to 7 for Sunday; hence the
    // minus 1 at the lookup.
    const char *dagen[] = {"maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag", "zondag"};
    // Kept in a variable of its own because the table below stores a bare pointer into it; a
    // temporary would be gone before the loop reads it.
    const QByteArray na85 = "15-06-" + QByteArray::number(jaar85);
    const struct {
        const char *getypt;
        const char *na;
        const char *dag;
    } cases[] = {
        {"31-12-99", "31-12-1999", "vrijdag"},
        {"01-01-05", "01-01-2005", "zaterdag"},
        {"31-12-2005", "31-12-2005", "zaterdag"},
        {"15-06-85", na85.constData(), dagen[QDate(jaar85, 6, 15).dayOfWeek() - 1]},
        {"1-2-03", "1-2-2003", "zaterdag"},      // a short day and month: the year completed all the same
        {"32-12-2005", "32-12-2005", ""},
        {"", "--", ""},                          // empty: only the mask's dashes
    };
    for (const auto &c : cases) {
        ProductieDialoog d;
        d.show();
        d.activateWindow();
        // The year is completed when the field loses the focus, and real focus changes need an
        // active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QLineEdit *e = d.Afleverdatum->Text;
        e->setFocus();
        // Clears the default date first, so the typed characters do not mix with it. In the case
        // with nothing typed this is the whole input, and the two dashes remain.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, QString::fromLatin1(c.getypt));
        // Tab moves the focus out of the field, which sets off the completion.
        QTest::keyClick(e, Qt::Key_Tab);
        EXPECT_EQ(e->text(), QString::fromLatin1(c.na)) << c.getypt;
        EXPECT_EQ(d.Afleverdatum->DayLabel->text(), QString::fromLatin1(c.dag)) << c.getypt;
    }
}

// Follows the link in both directions. A date set in the picker arrives in the text and the day
// label; a text that is no date puts the picker on today and empties the label, so the picker's
// date alone does not tell whether the text is valid.
TEST(ProductieAfdrukDialoog, APickedDateIsWrittenIntoTheText)
{
    ProductieDialoog d;
    d.Afleverdatum->Picker->setDate(QDate(2027, 1, 4));
    EXPECT_EQ(d.Afleverdatum->Text->text(), "04-01-2027");
    EXPECT_EQ(d.Afleverdatum->DayLabel->text(), "maandag");
    d.Afleverdatum->Text->setText(QStringLiteral("geen datum"));
    EXPECT_EQ(d.Afleverdatum->Picker->date(), QDate::currentDate());
    EXPECT_EQ(d.Afleverdatum->DayLabel->text(), "");
}

// Typed key by key, because setText would pass by the filtering of keys. From "1a2.3-4 5" the
// letter, point, minus and blank are dropped and 12345 remains, while the weight field turns the
// point of 1.5 into a comma.
TEST(ProductieAfdrukDialoog, BoundsTakeDigitsOnlyAndNumbersACommaForAPoint)
{
    ProductieDialoog d;
    d.show();
    for (QLineEdit *e : {d.Order.Van, d.Order.TotEnMet, d.Batch}) {
        e->clear();
        QTest::keyClicks(e, QStringLiteral("1a2.3-4 5"));
        EXPECT_EQ(e->text(), "12345") << e->objectName().toStdString();
    }
    QTest::keyClicks(d.Gewicht, QStringLiteral("1.5"));
    EXPECT_EQ(d.Gewicht->text(), "1,5");
}

// Typing "ja" over the selected text leaves J: the j becomes a capital and the a is not added.
// Each double click then switches between J and N. A wrong letter is reported on leaving the box,
// not while typing.
TEST(ProductieAfdrukDialoog, TheJNBoxKeepsOneCapitalTogglesAndRefusesOtherLetters)
{
    ProductieDialoog d;
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    controls::ChoiceBox *k = d.Compressie;
    k->setFocus();
    k->lineEdit()->selectAll();
    QTest::keyClicks(k->lineEdit(), QStringLiteral("ja"));
    EXPECT_EQ(k->currentText(), "J");
    QTest::mouseDClick(k->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(k->currentText(), "N");
    QTest::mouseDClick(k->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(k->currentText(), "J");
    k->lineEdit()->selectAll();
    QTest::keyClicks(k->lineEdit(), QStringLiteral("x"));
    // Emptied just before the Tab, so the list compared below holds what leaving the box brings
    // up.
    testenv::script().clear();
    QTest::keyClick(k->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(testenv::script().texts(),
              QStringList{QStringLiteral("Ongeldige keuze, probeer opnieuw (\"J\" of \"N\" s.v.p.)!")});
    // A combo box that can be edited may report either itself or its inner line edit as holding
    // the focus, so both are accepted.
    EXPECT_TRUE(d.focusWidget() == k || d.focusWidget() == k->lineEdit()) << "the focus goes back to the box";
}

// 2147483648 is one more than the largest signed 32-bit number, so it consists of digits only and
// is still refused. In the last two cases both bounds are good, so the date check is reached: 31
// February does not exist, and an empty date is refused too.
TEST(ProductieAfdrukDialoog, BoundTooLargeForAWholeNumberAndNoDateAreRefused)
{
    const struct {
        const char *van;
        const char *tot;
        const char *datum;
        const char *melding;
        const char *focus;
    } cases[] = {
        {"99999999999", "5", "17-12-2026", "van", "OrdernummerVanEdit"},
        {"2147483648", "5", "17-12-2026", "van", "OrdernummerVanEdit"},
        {"1", "5", "31-02-2026", "datum", "AfleverdatumEdit"},
        {"1", "5", "", "datum", "AfleverdatumEdit"},
    };
    for (const auto &c : cases) {
        testenv::script().clear();
        ProductieDialoog d;
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.Order.Van->setText(QString::fromLatin1(c.van));
        d.Order.TotEnMet->setText(QString::fromLatin1(c.tot));
        d.Afleverdatum->setText(QString::fromLatin1(c.datum));
        QTest::mouseClick(d.UitvoerenBitBtn, Qt::LeftButton);
        EXPECT_EQ(testenv::script().texts(), QStringList{QString::fromLatin1(c.melding)}) << c.van << c.tot << c.datum;
        EXPECT_EQ(d.focusWidget() ? d.focusWidget()->objectName() : QString(), QString::fromLatin1(c.focus));
    }
}

namespace {

// A dialog that always previews, with names of its own, a period, a list
// and groups of choices beside and under each other (as the turnover chart).
class SchermDialoog : public TAfdrukDialoog {
public:
    DatumBereik Periode;
    QComboBox *Uitvoer;
    KeuzeGroep Soort;
    QList<QCheckBox *> Vinken;
    KeuzeGroep Maat;
    // Counts the runs that got past the checks, so a test can tell a refused run from one that
    // went through.
    int uitgevoerd = 0;

    // Seven choices, named with the numbers 0 to 6: in columns of four rows they fill one column
    // and leave three for the second, which the placement test relies on.
    static QList<GroepKeuze> soorten()
    {
        QList<GroepKeuze> r;
        for (int i = 0; i < 7; ++i)
            r << GroepKeuze{QStringLiteral("Soort%1RadioButton").arg(i), QStringLiteral("Soort %1").arg(i)};
        return r;
    }

    SchermDialoog()
        : TAfdrukDialoog(AfdrukDialoogOpties(QStringLiteral("Grafiek"))
                             .selectie("SelectieGroupBox", QStringLiteral("Selectie"))
                             .knoppen("DoorgaanBitBtn", QStringLiteral("&Doorgaan"), "SluitenBitBtn",
                                      QStringLiteral("&Afsluiten"))
                             .alleenScherm())
    {
        Periode = voegDatumBereikToe(QStringLiteral("VanafMaskEdit"), QStringLiteral("TotEnMetMaskEdit"),
                                     QStringLiteral("Periode"), QStringLiteral("t / m"), QDate(2026, 1, 1),
                                     QDate(2026, 12, 31));
        Uitvoer = voegKeuzelijstToe(QStringLiteral("UitvoerComboBox"), QStringLiteral("Uitvoer"),
                                    {QStringLiteral("Beeldscherm"), QStringLiteral("Printer")});
        // The last two arguments are the index of the button chosen at the start and the number of
        // rows in a column.
        Soort = voegKeuzeGroepToe(QStringLiteral("SoortGroupBox"), QStringLiteral("Soort"), soorten(), 0, 4);
        // The true ticks both boxes at the start, and Ernaast puts the group beside the one added
        // before it. The order of these calls therefore decides where the groups stand.
        Vinken = voegVinkGroepToe(QStringLiteral("VinkenGroupBox"), QStringLiteral("Layout"),
                                  {{QStringLiteral("ACheckBox"), QStringLiteral("A")},
                                   {QStringLiteral("BCheckBox"), QStringLiteral("B")}},
                                  true, GroepPlaats::Ernaast);
        // Starts on index 1, Bedrag, unlike the first group, which starts on 0, so the tests can
        // tell the two choices apart. With no place given, the group goes under the others.
        Maat = voegKeuzeGroepToe(QStringLiteral("MaatGroupBox"), QStringLiteral("Maat"),
                                 {{QStringLiteral("AantalRadioButton"), QStringLiteral("Aantal")},
                                  {QStringLiteral("BedragRadioButton"), QStringLiteral("Bedrag")}},
                                 1);
    }

protected:
    void Uitvoeren() override
    {
        // Passing dlg::showMessage replaces the error box of the other dialogs by a plain message
        // without an icon. Both checks have the same text, so only the focus shows which date was
        // refused.
        if (!ControleerInvoer({{[&] { return IsGeenDatum(Periode.Van); }, QStringLiteral("Omgeldige Waarde!"), Periode.Van},
                               {[&] { return IsGeenDatum(Periode.TotEnMet); }, QStringLiteral("Omgeldige Waarde!"),
                                Periode.TotEnMet}},
                              dlg::showMessage))
            return;
        ++uitgevoerd;
    }
};

// A click on the circle or box of a radio button or check box.
void klikAan(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); }

} // namespace

TEST(SchermAfdrukDialoog, TheFrameCarriesTheDialogsNamesAndOffersNoPrinter)
{
    QPointer<SchermDialoog> d = new SchermDialoog;
    EXPECT_EQ(d->windowTitle(), "Grafiek");
    EXPECT_EQ(d->SelectiePanel->objectName(), "SelectieGroupBox");
    EXPECT_EQ(d->SelectiePanel->title(), "Selectie");
    // Compares the pointers: the dialog's own object name must belong to the very button the frame
    // keeps in its member, not to an extra one.
    EXPECT_EQ(kind<QPushButton>(*d, "DoorgaanBitBtn"), d->UitvoerenBitBtn);
    EXPECT_EQ(d->UitvoerenBitBtn->text(), "&Doorgaan");
    EXPECT_EQ(kind<QPushButton>(*d, "SluitenBitBtn"), d->AfsluitenBitBtn);
    EXPECT_EQ(d->AfsluitenBitBtn->text(), "&Afsluiten");
    // In a dialog for the screen alone these two pointers are null, so code shared between dialogs
    // must ask naarScherm(), which then answers true, and not the buttons.
    EXPECT_EQ(d->PrinterRadioButton, nullptr);
    EXPECT_EQ(d->SchermRadioButton, nullptr);
    EXPECT_EQ(d->FunctionPanel->findChildren<QRadioButton *>().size(), 0);
    EXPECT_TRUE(d->naarScherm());
    d->show();
    // Without the choice the buttons stand at the top.
    EXPECT_LT(d->UitvoerenBitBtn->y(), d->FunctionPanel->height() / 2);
    QTest::mouseClick(d->AfsluitenBitBtn, Qt::LeftButton);
    flushDeletes();
    EXPECT_TRUE(d.isNull());
}

TEST(SchermAfdrukDialoog, ThePiecesCarryTheirNamesCaptionsAndDefaults)
{
    SchermDialoog d;
    auto *van = kind<controls::DateEdit>(d, "VanafMaskEdit");
    auto *tot = kind<controls::DateEdit>(d, "TotEnMetMaskEdit");
    ASSERT_TRUE(van && tot);
    EXPECT_EQ(van, d.Periode.Van);
    EXPECT_EQ(van->text(), "01-01-2026");
    EXPECT_EQ(tot->text(), "31-12-2026");
    EXPECT_EQ(kind<QComboBox>(d, "UitvoerComboBox")->currentText(), "Beeldscherm");
    EXPECT_EQ(d.Uitvoer->count(), 2);
    QStringList labels;
    for (QLabel *l : d.SelectiePanel->findChildren<QLabel *>())
        labels << l->text();
    for (const char *t : {"Periode", "t / m", "Uitvoer"})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(t))) << t;

    EXPECT_EQ(kind<QGroupBox>(d, "SoortGroupBox")->title(), "Soort");
    // ASSERT, because the loop below indexes the list up to 6.
    ASSERT_EQ(d.Soort.Knoppen.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(d.Soort.Knoppen[i]->objectName(), QStringLiteral("Soort%1RadioButton").arg(i));
        EXPECT_EQ(d.Soort.Knoppen[i]->text(), QStringLiteral("Soort %1").arg(i));
        EXPECT_EQ(d.Soort.Knoppen[i]->isChecked(), i == 0) << i;
    }
    EXPECT_EQ(d.Soort.gekozen(), 0);
    EXPECT_EQ(kind<QGroupBox>(d, "VinkenGroupBox")->title(), "Layout");
    ASSERT_EQ(d.Vinken.size(), 2);
    for (QCheckBox *v : d.Vinken)
        EXPECT_TRUE(v->isChecked()) << v->objectName().toStdString();
    EXPECT_EQ(kind<QCheckBox>(d, "BCheckBox")->text(), "B");
    EXPECT_TRUE(kind<QRadioButton>(d, "BedragRadioButton")->isChecked());
    EXPECT_EQ(d.Maat.gekozen(), 1);
}

TEST(SchermAfdrukDialoog, GroupsStandUnderThePanelAndBesideOrUnderEachOther)
{
    SchermDialoog d;
    d.show();
    // Positions and sizes are settled once the window has been laid out and shown, so they are
    // read after this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // The groups and their buttons have different parents, and their own coordinates cannot be
    // compared. Everything is therefore mapped to the dialog first.
    const auto plek = [&](const char *naam) {
        QWidget *w = d.findChild<QWidget *>(QString::fromLatin1(naam));
        return QRect(w->mapTo(&d, QPoint(0, 0)), w->size());
    };
    const QRect paneel = plek("SelectieGroupBox");
    const QRect soort = plek("SoortGroupBox");
    const QRect vinken = plek("VinkenGroupBox");
    const QRect maat = plek("MaatGroupBox");
    EXPECT_GT(soort.top(), paneel.bottom());
    EXPECT_EQ(vinken.top(), soort.top());
    EXPECT_GT(vinken.left(), soort.right());
    // The group underneath has to clear the taller of the two groups above it, hence the larger of
    // both lower edges.
    EXPECT_GT(maat.top(), std::max(soort.bottom(), vinken.bottom()));
    EXPECT_EQ(maat.left(), soort.left());
    // Columns of four rows: the fifth button heads the second column.
    const QRect eerste = plek("Soort0RadioButton");
    // With four rows in a column the indexes 0 to 3 fill the first one, so index 4 stands level
    // with index 0 and to its right.
    const QRect vijfde = plek("Soort4RadioButton");
    EXPECT_EQ(vijfde.top(), eerste.top());
    EXPECT_GT(vijfde.left(), eerste.right());
    EXPECT_GT(plek("Soort3RadioButton").top(), plek("Soort2RadioButton").bottom());
    // The two of the measure under each other.
    EXPECT_GT(plek("BedragRadioButton").top(), plek("AantalRadioButton").bottom());
}

// After every click the other groups are read again, since a group that shared its exclusion with
// another would lose its choice. Tick boxes do not exclude each other: unticking the second leaves
// the first ticked.
TEST(SchermAfdrukDialoog, EachGroupChoosesOnItsOwn)
{
    SchermDialoog d;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // The click lands near the left edge, on the circle itself; the middle of a button stretched
    // wider than its caption can lie outside the part that reacts.
    klikAan(d.Soort.Knoppen[5]);
    EXPECT_EQ(d.Soort.gekozen(), 5);
    EXPECT_EQ(d.Maat.gekozen(), 1);
    klikAan(d.Maat.Knoppen[0]);
    EXPECT_EQ(d.Maat.gekozen(), 0);
    EXPECT_EQ(d.Soort.gekozen(), 5);
    klikAan(d.Vinken[1]);
    EXPECT_FALSE(d.Vinken[1]->isChecked());
    EXPECT_TRUE(d.Vinken[0]->isChecked());
    EXPECT_EQ(d.Soort.gekozen(), 5);
}

// One date is wrong in each case and the other is good, so the focus must land on the wrong one.
// The third case has a valid start date and thereby reaches the second check, with 31 February as
// the end.
TEST(SchermAfdrukDialoog, ADateThatIsNoneIsToldAsAPlainMessageWithTheFocusOnIt)
{
    const struct {
        const char *van;
        const char *tot;
        const char *focus;
    } cases[] = {
        {"3002", "31122026", "VanafMaskEdit"},
        {"", "31122026", "VanafMaskEdit"},
        {"01012026", "310226", "TotEnMetMaskEdit"},
    };
    for (const auto &c : cases) {
        testenv::script().clear();
        SchermDialoog d;
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        for (const auto &[veld, tekst] : {std::pair{d.Periode.Van, c.van}, std::pair{d.Periode.TotEnMet, c.tot}}) {
            // A null date removes the default, and the cursor goes to the start so that the digits
            // fill the field from the day onwards. The cases hold digits alone; no separators are
            // typed.
            veld->setDate(QDate());
            veld->setFocus();
            veld->setCursorPosition(0);
            QTest::keyClicks(veld, QString::fromLatin1(tekst));
        }
        QTest::mouseClick(d.UitvoerenBitBtn, Qt::LeftButton);
        ASSERT_EQ(testenv::script().texts(), QStringList{QStringLiteral("Omgeldige Waarde!")}) << c.van << c.tot;
        EXPECT_EQ(testenv::script().last()->kind, dlg::Kind::MessageBox);
        EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::None);
        EXPECT_EQ(d.focusWidget() ? d.focusWidget()->objectName() : QString(), QString::fromLatin1(c.focus));
        EXPECT_EQ(d.uitgevoerd, 0);
    }
    // The counterpart of the refusals: with the default period, 1 January to 31 December 2026, the
    // same click gets through the checks and counts one run. This shows that the zeros above come
    // from the refused dates.
    SchermDialoog d;
    QTest::mouseClick(d.UitvoerenBitBtn, Qt::LeftButton);
    EXPECT_EQ(d.uitgevoerd, 1);
}
