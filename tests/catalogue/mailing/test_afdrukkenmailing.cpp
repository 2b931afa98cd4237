// The two mailing export windows driven as a user would: the starting
// state, the criteria and their captions, "Selectie erbij"/"Selectie eraf",
// a bound that is no number, when "Exporteren" is enabled, the file written
// and the document opened in the company's folder, and a file that cannot
// be replaced.

#include "catalogusfixture.h"
#include "windowsize.h"

#include "catalogue/mailing/afdrukkenmailing.h"
#include "catalogue/mailing/brieven.h"
#include "catalogue/mailing/mailingkonstanten.h"
#include "platform/shell/shell.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>

#include "mailingbestanden.h"
#include "core/hoofdvenster/vensteropdrachten.h"

namespace {

// Kept in the Windows form, pairs of caption and pattern divided by bars. The windows hand the
// dialog a converted filter, so the test passes this text through dlg::fileFilterFromWindows
// before comparing.
const QString kFilter = QStringLiteral("Microsoft Word Bestand|*.doc|WordPerfect Bestand|*.wpd");
const QString kGeenNummer = QStringLiteral("De waarde van of tot en met is geen geldig klantnummer!");
const QString kInGebruik = QStringLiteral(
    "Het uitvoerbestand voor uw selectie is in gebruik. Waarschijnlijk moet u eerst uw tekstverwerker sluiten.");
// The label columns come first and the four "Deb" columns follow, so a letters file can be checked
// as a labels line plus a tail. The line end is not part of either heading; the test adds it.
const QByteArray kKopBrieven =
    R"("Aanhef";"Kontaktpersoon";"Naam";"Naam2";"Adres";"Plaats";"DebNaam";"DebNaam2";"DebAdres";"DebPlaats")";
const QByteArray kKopEtiketten = R"("Aanhef";"Kontaktpersoon";"Naam";"Naam2";"Adres";"Plaats")";

// Sets up a company with two mailing folders and three customers whose data differ just where the
// tests look: order as text or as number, capitals, an empty field, quotes and accents. Tests open
// a window into form, work its controls by name, and read back the list, the recorded dialogs and
// the export file.
class Mailing : public CatalogusFixture {
protected:
    QPointer<TMailingSelectieForm> form;
    // A member, so it is there before a test opens a window and still there when TearDown closes
    // the last one.
    shell::RecordingLauncher launcher;
    QString brieven, etiketten;

    void SetUp() override
    {
        CatalogusFixture::SetUp();
        brieven = root + QStringLiteral("/Brieven");
        etiketten = root + QStringLiteral("/Etiketten");
        db::Table &b = *HoofdDataModule->BedrijfsKonstantenTabel;
        b.open();
        // The record must be current before edit(). When company Bedrijf is missing, the assertion
        // ends SetUp here and no other record gets these values.
        ASSERT_TRUE(b.locate(QStringLiteral("Nummer"), Bedrijf));
        b.edit();
        b.fieldByName("BrievenDirectory").setAsString(brieven);
        b.fieldByName("EtikettenDirectory").setAsString(etiketten);
        // These two texts come back as the captions of criteria 2 and 3. The other selection
        // fields get no description here, which is why item 11 is expected to show an empty one.
        b.fieldByName("DebSelectieOmschrijving1").setAsString(QStringLiteral("Soort zaak"));
        b.fieldByName("DebSelectieOmschrijving2").setAsString(QStringLiteral("Regio"));
        b.post();
        b.close();
        // Customer 2 alone carries the code DHR, so one export line starts with "Geachte heer" and
        // the other two start with an empty field.
        voegToe(*HoofdDataModule->TitulatuurEnAanhefTabel,
                {{"Kode", QStringLiteral("DHR")}, {"AanhefTekst", QStringLiteral("Geachte heer")}});
        // Added in the order 2, 10, 1, so neither the order of entry nor the order as numbers
        // gives the expected list "1", "10", "2". The quotes in this name must come out doubled in
        // the export.
        klant(2, "Bakkerij \"De Zon\"", "3511 AB", "WINKEL", "DHR");
        // The accented letters fit in one Latin-1 byte each, E9 and E8, which is how the export
        // test expects them. The selection field is in small letters to tell the two windows
        // apart.
        klant(10, QStringLiteral("Caf\u00e9 H\u00e9l\u00e8ne"), "1234 CD", "winkel", "");
        // An empty selection field lies below the lower bound of ten spaces, so criterion 2 passes
        // this customer over.
        klant(1, "Zonder veld", "9999 ZZ", "", "");
    }

    void TearDown() override
    {
        // The pointer is null when a test has closed its window and the window has been destroyed.
        // A window still open is closed and settled before the base class tears down the data
        // under it.
        if (form)
            form->close();
        settle();
        CatalogusFixture::TearDown();
    }

    // Fields not named here, such as the street and the place, stay unset and appear in the export
    // as empty or blank columns.
    static void klant(int nummer, const QString &naam, const char *postcode, const char *veld, const char *titel)
    {
        voegToe(*HoofdDataModule->DebiteurenTabel,
                {{"DebiteurNummer", nummer},
                 {"AfleverNaam", naam},
                 {"DebiteurPostcode", QString::fromLatin1(postcode)},
                 {"SelectieVeld1", QString::fromLatin1(veld)},
                 {"TitulatuurEnAanhefKode", QString::fromLatin1(titel)}});
    }

    // form follows the newest window alone. Close and settle an earlier one before opening the
    // next, or TearDown will not reach it.
    template<class W>
    W *open()
    {
        auto *w = new W;
        form = w;
        w->show();
        settle();
        return w;
    }

    // The letters window, or the labels window.
    void openSoort(bool brief)
    {
        if (brief)
            open<TAfdrukkenMailingForm>();
        else
            open<TAfdrukkenEtikettenMailingForm>();
    }

    // Looks a control up by object name and type in the current window. It throws instead of
    // returning null, so a renamed control fails the test with its name, where a null pointer
    // would crash the whole run.
    template<class T = QWidget>
    T *c(const char *name) const
    {
        T *w = form ? form->template findChild<T *>(QString::fromLatin1(name)) : nullptr;
        if (!w)
            throw std::runtime_error(std::string("no control ") + name);
        return w;
    }

    // Home goes to the first entry and each Down moves one further, so item counts from 0. The
    // entries in between are passed through as well, as they would be for a user at the keyboard.
    void kies(int item)
    {
        auto *box = c<QComboBox>("SelectieOpComboBox");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < item; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(box->currentIndex(), item);
    }

    // Types both bounds as a user would. The old text is removed with Backspace first, because
    // typing an empty string sends no keys and would leave the old bound standing.
    void grenzen(const QString &van, const QString &tm)
    {
        for (const auto &[naam, tekst] : {std::pair{"VanEdit", van}, std::pair{"TotEnMetEdit", tm}}) {
            auto *e = c<QLineEdit>(naam);
            e->setFocus();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClicks(e, tekst);
        }
    }

    QStringList lijst() const
    {
        QStringList l;
        auto *box = c<QListWidget>("SelectieListBox");
        for (int i = 0; i < box->count(); ++i)
            l << box->item(i)->text();
        return l;
    }

    // The answer has to be ready before the press, since the file dialog is asked for during the
    // click. An empty path stands for a cancelled dialog.
    void kiesDocument(const QString &pad)
    {
        testenv::script().answerFile(pad);
        click(form, "SelectDocumentBitBtn");
    }

    // Letters and labels share this one path, so the second round of the export test also shows
    // that an existing file is replaced.
    QString exportBestand() const { return root + QStringLiteral("/EXPORT/SELECTIE.TXT"); }
};

TEST_F(Mailing, BothWindowsOpenWithTheirStartingState)
{
    // Both windows use the same control names, so one set of checks serves them; just the texts
    // and the first focus differ. Each window is closed before the next one takes over form.
    for (bool brief : {true, false}) {
        SCOPED_TRACE(brief ? "letters" : "labels");
        openSoort(brief);
        EXPECT_EQ(form->windowTitle(), brief ? QStringLiteral("Afdrukken van een mailing voor klanten")
                                             : QStringLiteral("Afdrukken van de etiketten voor een mailing"));
        EXPECT_EQ(c<QPushButton>("SelectDocumentBitBtn")->text(),
                  brief ? QStringLiteral("Selecteren Brief") : QStringLiteral("Selecteren etiket"));
        EXPECT_TRUE(c(brief ? "SelectieOpComboBox" : "SelectDocumentBitBtn")->hasFocus());
        EXPECT_EQ(c<QComboBox>("SelectieOpComboBox")->currentText(), QStringLiteral("Nummer"));
        // Twelve criteria, numbered 0 to 11 in kies().
        EXPECT_EQ(c<QComboBox>("SelectieOpComboBox")->count(), 12);
        EXPECT_EQ(c<QLineEdit>("VanEdit")->text(), QStringLiteral("1"));
        EXPECT_EQ(c<QLineEdit>("TotEnMetEdit")->text(), QStringLiteral("99999999"));
        EXPECT_EQ(c<QLineEdit>("SelectieOpOmschrijvingEdit")->text(), QStringLiteral("Nummer van de klant"));
        EXPECT_FALSE(c("SelectieOpOmschrijvingEdit")->isEnabled());
        EXPECT_EQ(c<QLineEdit>("SelectedEdit")->text(), QStringLiteral("0 geselecteerd"));
        EXPECT_FALSE(c("ExportBitBtn")->isEnabled());
        EXPECT_EQ(form->ProgrammaMap, root);
        // The size the window needs, measured against the room it may take up, so added controls
        // cannot push it past that limit unnoticed.
        const QSize nodig = windowsize::needed(form);
        EXPECT_LE(nodig.width(), windowsize::kRoom.width());
        EXPECT_LE(nodig.height(), windowsize::kRoom.height());
        form->close();
        settle();
    }
}

TEST_F(Mailing, EachCriterionShowsItsMeaningAndBounds)
{
    open<TAfdrukkenMailingForm>();
    // The number criterion comes last on purpose for the check: by then the bounds hold
    // "ZZZZZZZZZZ", so seeing "1" and "99999999" again proves that they are set anew on each
    // choice.
    const struct {
        int item;
        const char *omschrijving, *van, *tm;
    } gevallen[] = {
        {1, "Postcode van de klant", "0000 AA", "9999 ZZ"},
        {2, "Soort zaak", "          ", "ZZZZZZZZZZ"},
        {3, "Regio", "          ", "ZZZZZZZZZZ"},
        {11, "", "          ", "ZZZZZZZZZZ"},
        {0, "Nummer van de klant", "1", "99999999"},
    };
    for (const auto &g : gevallen) {
        kies(g.item);
        EXPECT_EQ(c<QLineEdit>("SelectieOpOmschrijvingEdit")->text(), QString::fromLatin1(g.omschrijving)) << g.item;
        EXPECT_EQ(c<QLineEdit>("VanEdit")->text(), QString::fromLatin1(g.van)) << g.item;
        EXPECT_EQ(c<QLineEdit>("TotEnMetEdit")->text(), QString::fromLatin1(g.tm)) << g.item;
    }
}

TEST_F(Mailing, SelectingAddsEachCustomerOnceKeptSortedAsText)
{
    open<TAfdrukkenMailingForm>();
    click(form, "ErbijBitBtn");
    // Sorted as text: "10" comes before "2" because "1" sorts before "2".
    EXPECT_EQ(lijst(), (QStringList{"1", "10", "2"}));
    EXPECT_EQ(c<QLineEdit>("SelectedEdit")->text(), QStringLiteral("3 geselecteerd"));
    EXPECT_EQ(c<QProgressBar>("ProgressBar")->value(), 0);
    // The maximum is the number of customers in the table, and the bar is back at 0 once the run
    // is over.
    EXPECT_EQ(c<QProgressBar>("ProgressBar")->maximum(), 3);
    // The same range a second time finds all three already listed and must not double them.
    click(form, "ErbijBitBtn");
    EXPECT_EQ(lijst(), (QStringList{"1", "10", "2"}));

    // Of the numbers 1, 2 and 10, just 2 lies within 2..9, so "Selectie eraf" leaves the other
    // two.
    grenzen(QStringLiteral("2"), QStringLiteral("9"));
    click(form, "ErafBitBtn");
    EXPECT_EQ(lijst(), (QStringList{"1", "10"}));
    EXPECT_EQ(c<QLineEdit>("SelectedEdit")->text(), QStringLiteral("2 geselecteerd"));

    // Removing follows the criterion chosen now, not the one used for adding. Customer 10 has
    // postcode 1234 CD and falls within 1000 AA..2000 ZZ; customer 1 has 9999 ZZ and stays.
    kies(1);
    grenzen(QStringLiteral("1000 AA"), QStringLiteral("2000 ZZ"));
    click(form, "ErafBitBtn");
    EXPECT_EQ(lijst(), QStringList{"1"});
    EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
}

TEST_F(Mailing, ABoundThatIsNoWholeNumberIsRefusedAtItsField)
{
    open<TAfdrukkenMailingForm>();
    click(form, "ErbijBitBtn");
    // Each bound is tried with a text that is no whole number and with nothing at all, and both
    // buttons get their turn. veld names the field that must have the focus after the message.
    const struct {
        const char *van, *tm, *veld;
        bool erbij;
    } gevallen[] = {
        {"x", "99999999", "VanEdit", true},
        {"", "99999999", "VanEdit", false},
        {"1", "1,5", "TotEnMetEdit", true},
        {"1", "", "TotEnMetEdit", false},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(std::string(g.van) + ".." + g.tm);
        // Without this, the message of the previous case could satisfy the check for this one.
        testenv::script().clear();
        grenzen(QString::fromLatin1(g.van), QString::fromLatin1(g.tm));
        click(form, g.erbij ? "ErbijBitBtn" : "ErafBitBtn");
        EXPECT_TRUE(FoutGemeld(kGeenNummer));
        EXPECT_TRUE(c(g.veld)->hasFocus());
        // A refused bound must leave the list as the first press filled it, for adding and for
        // removing alike.
        EXPECT_EQ(lijst(), (QStringList{"1", "10", "2"}));
    }
}

TEST_F(Mailing, SelectionFieldsInCapitalsForLettersAsStoredForLabels)
{
    for (bool brief : {true, false}) {
        SCOPED_TRACE(brief ? "letters" : "labels");
        openSoort(brief);
        // Criterion 2 runs from ten spaces to "ZZZZZZZZZZ". In character order "w" comes after
        // "Z", so "winkel" falls outside until it is put in capitals, while "WINKEL" is inside
        // either way.
        kies(2);
        click(form, "ErbijBitBtn");
        // 10 holds "winkel": a capital for letters, above "ZZZ..." for labels;
        // 1's field is empty.
        EXPECT_EQ(lijst(), brief ? (QStringList{"10", "2"}) : QStringList{"2"});
        form->close();
        settle();
    }
}

TEST_F(Mailing, ExporterenNeedsADocumentAndAList)
{
    open<TAfdrukkenMailingForm>();
    const QString doc = brieven + QStringLiteral("/Aanbieding.doc");
    // The test makes no such file: choosing a path is enough to set Document.
    kiesDocument(doc);
    ASSERT_NE(testenv::script().last(), nullptr);
    EXPECT_EQ(testenv::script().last()->kind, dlg::Kind::OpenFile);
    EXPECT_EQ(testenv::script().last()->caption, QStringLiteral("Selecteer een brief"));
    EXPECT_EQ(testenv::script().last()->filter, dlg::fileFilterFromWindows(kFilter));
    EXPECT_EQ(form->Document, doc);
    EXPECT_FALSE(c("ExportBitBtn")->isEnabled()); // no customer yet
    click(form, "ErbijBitBtn");
    EXPECT_TRUE(c("ExportBitBtn")->isEnabled());
    kiesDocument(QString()); // cancelled: the document stays
    EXPECT_EQ(form->Document, doc);
    EXPECT_TRUE(c("ExportBitBtn")->isEnabled());
    // The bounds still span all numbers, so this empties the list, and with it the condition for
    // exporting is gone although the document is still set.
    click(form, "ErafBitBtn");
    EXPECT_EQ(lijst(), QStringList{});
    EXPECT_FALSE(c("ExportBitBtn")->isEnabled());

    form->close();
    settle();
    open<TAfdrukkenEtikettenMailingForm>();
    // Now the other way round: the list first and the document after it, with a cancelled dialog
    // in between that must not count as a choice.
    click(form, "ErbijBitBtn");
    EXPECT_FALSE(c("ExportBitBtn")->isEnabled()); // no document yet
    kiesDocument(QString());
    EXPECT_FALSE(c("ExportBitBtn")->isEnabled());
    kiesDocument(etiketten + QStringLiteral("/Etiket.doc"));
    EXPECT_TRUE(c("ExportBitBtn")->isEnabled());
}

TEST_F(Mailing, ExportWritesTheFileAndOpensTheDocumentInTheCompanysFolder)
{
    for (bool brief : {true, false}) {
        SCOPED_TRACE(brief ? "letters" : "labels");
        // Empties the record of the previous round, so that exactly one launch can be expected for
        // each window.
        launcher.clear();
        openSoort(brief);
        const QString doc = (brief ? brieven : etiketten) + QStringLiteral("/Mailing.doc");
        kiesDocument(doc);
        click(form, "ErbijBitBtn");
        click(form, "ExportBitBtn");
        EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
        // The criteria read the customer's postcode, which only letters show.
        const QByteArray kop = brief ? kKopBrieven : kKopEtiketten;
        // The extra columns for letters. The last one is the postcode, a space and the place, so
        // with no place set "9999 ZZ" keeps its trailing space.
        const QByteArray deb1 = brief ? R"(;"";"";" ";"9999 ZZ ")" : "";
        const QByteArray deb10 = brief ? R"(;"";"";" ";"1234 CD ")" : "";
        const QByteArray deb2 = brief ? R"(;"";"";" ";"3511 AB ")" : "";
        // The lines follow the list order 1, 10, 2, and each one, the last included, ends in CR
        // LF. The name with accents stands in an ordinary literal because a raw one would take
        // \xE9 as four characters.
        EXPECT_EQ(lees(exportBestand()),
                  kop + "\r\n" +
                      R"("";"";"Zonder veld";"";" ";" ")" + deb1 + "\r\n" +
                      "\"\";\"\";\"Caf\xE9 H\xE9l\xE8ne\";\"\";\" \";\" \"" + deb10 + "\r\n" +
                      R"("Geachte heer";"";"Bakkerij ""De Zon""";"";" ";" ")" + deb2 + "\r\n");
        // Stops here when nothing was launched, as the lines below read the first entry.
        ASSERT_EQ(launcher.launches().size(), 1);
        EXPECT_EQ(launcher.launches().at(0).target, doc);
        EXPECT_TRUE(launcher.launches().at(0).arguments.isEmpty());
        EXPECT_EQ(launcher.launches().at(0).workingFolder, brief ? brieven : etiketten);
        EXPECT_EQ(launcher.launches().at(0).show, 1);
        form->close();
        settle();
    }
}

TEST_F(Mailing, ACustomerDeletedMeanwhileIsLeftOut)
{
    open<TAfdrukkenMailingForm>();
    kiesDocument(brieven + QStringLiteral("/Mailing.doc"));
    click(form, "ErbijBitBtn");
    // The list was filled before this, so number 10 is still in it when exporting starts and no
    // longer has a record to go with it.
    db::Table &d = *HoofdDataModule->DebiteurenTabel;
    d.open();
    ASSERT_TRUE(d.locate(QStringLiteral("DebiteurNummer"), 10));
    d.deleteRecord();
    d.close();
    click(form, "ExportBitBtn");
    // The pieces keep their carriage return after splitting on the line feed, hence the search for
    // a name instead of a comparison of whole lines.
    const QList<QByteArray> regels = lees(exportBestand()).split('\n');
    ASSERT_EQ(regels.size(), 4); // heading, 1, 2, and the end of the last line
    EXPECT_TRUE(regels.at(1).contains("Zonder veld"));
    EXPECT_TRUE(regels.at(2).contains("De Zon"));
}

TEST_F(Mailing, AFileThatCannotBeReplacedIsReportedAndStaysAsItWas)
{
    // The export folder does not exist yet, and the old file has to be in place before the window
    // exports.
    QDir().mkpath(root + QStringLiteral("/EXPORT"));
    {
        QFile f(exportBestand());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("oud\r\n");
    }
    // Taking away the write permission would not be enough: on POSIX a file can still be replaced
    // by a rename when its folder is writable. An immutable file resists that too, but not each
    // file system can make one.
    if (!zetOnveranderlijk(exportBestand(), true))
        GTEST_SKIP() << "this file system cannot make a file immutable";
    open<TAfdrukkenMailingForm>();
    kiesDocument(brieven + QStringLiteral("/Mailing.doc"));
    click(form, "ErbijBitBtn");
    // Drops the record of the document dialog, so what follows belongs to the export alone.
    testenv::script().clear();
    click(form, "ExportBitBtn");
    // Undone straight after the press, before any check, because an immutable file cannot be
    // removed when the test folder is cleared.
    zetOnveranderlijk(exportBestand(), false);
    EXPECT_EQ(texts(), QStringList{kInGebruik});
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Information);
    EXPECT_EQ(lees(exportBestand()), QByteArray("oud\r\n"));
    EXPECT_TRUE(launcher.launches().isEmpty());
    // Hidden files are listed too, so a half-written temporary file left beside the old one would
    // show up here.
    EXPECT_EQ(QDir(root + QStringLiteral("/EXPORT")).entryList(QDir::Files | QDir::Hidden), QStringList{"SELECTIE.TXT"});
}

TEST_F(Mailing, APressOnTheCountShowsOrHidesTheListInTheLettersWindow)
{
    open<TAfdrukkenMailingForm>();
    auto *lijstBox = c("SelectieListBox");
    EXPECT_TRUE(lijstBox->isVisible());
    // Measured with the list showing, to see that the window shrinks when the list goes and does
    // not just leave a gap.
    const int hoog = form->height();
    QTest::mouseClick(c("SelectedEdit"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(lijstBox->isVisible());
    EXPECT_LT(form->height(), hoog);
    QTest::mouseClick(c("SelectedEdit"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(lijstBox->isVisible());
    form->close();
    settle();

    // The labels window has the same count field, but a press on it must leave the list where it
    // is.
    open<TAfdrukkenEtikettenMailingForm>();
    QTest::mouseClick(c("SelectedEdit"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(c("SelectieListBox")->isVisible());
}

TEST_F(Mailing, TheFourMailingItemsOpenTheirWindows)
{
    // createWindow() below finds a window by its class name, so the four classes are registered
    // first. Each is taken out again at the end of its round.
    hfd::registerForm<TAfdrukkenMailingForm>();
    hfd::registerForm<TAfdrukkenEtikettenMailingForm>();
    hfd::registerForm<TOnderhoudBrievenForm>();
    hfd::registerForm<TOnderhoudMailingkonstantenForm>();
    // The letters window reports a missing folder when it opens, and this test ends by expecting
    // no messages at all.
    QDir().mkpath(brieven);
    const struct {
        const char *opdracht, *klasse;
    } items[] = {
        {"Afdrukkenbrieven1Click", "TAfdrukkenMailingForm"},
        {"MailingAfdrukkenEtikettenA4MIClick", "TAfdrukkenEtikettenMailingForm"},
        {"MailingOnderhoudBrievenMIClick", "TOnderhoudBrievenForm"},
        {"Mailingkonstanten1Click", "TOnderhoudMailingkonstantenForm"},
    };
    for (const auto &i : items) {
        // The local c hides the fixture's c() in this loop. Asserted before use, as an unknown
        // command gives a null pointer.
        const hfd::CommandInfo *c = hfd::command(QString::fromLatin1(i.opdracht));
        ASSERT_TRUE(c) << i.opdracht;
        EXPECT_TRUE(hfd::available(*c)) << i.opdracht;
        QPointer<QWidget> w = hfd::createWindow(QString::fromLatin1(i.klasse));
        ASSERT_TRUE(w) << i.klasse;
        // className() gives the name of the nearest base class when a window lacks Q_OBJECT, so
        // this also guards the macro that the names rely on.
        EXPECT_STREQ(w->metaObject()->className(), i.klasse);
        w->close();
        settle();
        hfd::unregisterWindow(QString::fromLatin1(i.klasse));
    }
    EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
}

} // namespace
