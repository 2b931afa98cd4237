// The window that reads an auction invoice file: the folder from VizAved.ini
// with its files, moving through the folders, no file selected, a file read
// with the bar moving and the processing window opened on the table filled,
// the folder written back afterwards, and a file that stops the reader.

#include "catalogusfixture.h"
#include "windowsize.h"

#include "core/hoofdvenster/hoofdvenster.h"
#include "core/start/programmamap.h"
#include "core/hoofdvenster/vensteropdrachten.h"
#include "orders/ordertables.h"
#include "orders/veiling/vbafacturen.h"
#include "platform/settings/settings.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The name under which the processing window is registered; TearDown() must take away the same one
// that SetUp() put in.
const QString kVerwerken = QStringLiteral("TVerwerkenVBAFactuurForm");

// Each test gets a program folder of its own with a VizAved.ini that points to a fresh folder for
// invoice files. It writes small invoices there, opens the window, picks a file and starts
// reading, and then compares the messages, the number of records in VBAFact and the folder in the
// ini file. A simple widget takes the place of the processing window, so the tests see when it is
// opened and what the table holds by then.
class VBAFacturen : public CatalogusVensterFixture<TVBAFacturenForm> {
protected:
    QString programma, ini, vbaMap;

    void Tabellen(core::TableCatalog &catalogus) override
    {
        CatalogusFixture::Tabellen(catalogus);
        orders::registerOrderTables(catalogus);
    }
    // The ini file must be complete before open(), because the window takes its folder from it.
    // The subfolder 2008 gives the folder list something to go down into.
    void SetUp() override
    {
        VensterFixture::SetUp();
        programma = testenv::freshDir(QStringLiteral("programma"));
        ZetInstallatieMap(programma);
        ini = programma + QStringLiteral("/VizAved.ini");
        vbaMap = testenv::freshDir(QStringLiteral("vba"));
        QDir(vbaMap).mkdir(QStringLiteral("2008"));
        settings::IniFile(ini).writeString(QStringLiteral("VBA"), QStringLiteral("MAPVBA"), vbaMap);
        // The processing window stands in here: it sees what the reader left.
        hfd::registerWindow(kVerwerken, [] {
            // The object name is how the modal handler recognises this window, and it deletes
            // itself on closing, so nobody has to keep a pointer to it.
            auto *w = new QWidget;
            w->setObjectName(QStringLiteral("VerwerkenVBAFactuurForm"));
            w->setAttribute(Qt::WA_DeleteOnClose);
            return w;
        });
    }
    // The registration and the program folder outlive a single test unless they are put back here.
    void TearDown() override
    {
        hfd::unregisterWindow(kVerwerken);
        VensterFixture::TearDown();
        ZetInstallatieMap(QString());
    }

    // Each element becomes one line ending in CR LF, so an element's place in the list, counted
    // from 1, is the line number that the reader's messages give.
    void bestand(const QString &naam, const QList<QByteArray> &regels)
    {
        QFile f(QDir(vbaMap).filePath(naam));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QByteArray &r : regels)
            f.write(r + "\r\n");
    }
    // Three lines of heading and three for each article, so factuur(2) has 3 + 2 x 3 = 9 lines.
    // Tests that expect a line number or the length of the bar count on this.
    static QList<QByteArray> factuur(int artikelen)
    {
        QList<QByteArray> r{"UNB+UNOC:3+1:14+2:14+080512:0930+1'", "BGM+380:::Factuur+FA77+9'", "DTM+3:20080512:102'"};
        for (int i = 1; i <= artikelen; ++i)
            r << "LIN+" + QByteArray::number(i) + "++" + QByteArray::number(100 + i) + ":VBN'" << "QTY+47:10'"
              << "PRI+AAB:0.85'";
        return r;
    }
    // Spaces around an entry, such as an indent, are left out of the comparison.
    QStringList lijst(const char *naam) const
    {
        QStringList items;
        auto *l = control<QListWidget>(naam);
        for (int i = 0; i < l->count(); ++i)
            items << l->item(i)->text().trimmed();
        return items;
    }
    // The click goes to the viewport, which is the part of a list that receives the mouse, at the
    // middle of the one entry with exactly this name.
    void kies(const QString &naam)
    {
        auto *l = control<QListWidget>("FileListBox");
        const QList<QListWidgetItem *> items = l->findItems(naam, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << naam.toStdString();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(items.first()).center());
    }
    // Counts in the database itself, so the result does not rest on what the window reports.
    int records()
    {
        db::Query q(HoofdDataModule->ZarnDatabase, QStringLiteral("SELECT COUNT(*) FROM VBAFact"));
        q.open();
        return q.field(0).asInteger();
    }
    // Opens the ini file anew at each call and gives an empty string when the key is missing.
    QString mapInIni() const { return settings::IniFile(ini).readString(QStringLiteral("VBA"), QStringLiteral("MAPVBA"), {}); }
};

TEST_F(VBAFacturen, OpensOnTheFolderOfVizAvedWithItsFilesAndFitsTheSmallestScreen)
{
    // Written with b before a, so the list expected below shows that the files are sorted by name.
    bestand(QStringLiteral("b.edi"), factuur(1));
    bestand(QStringLiteral("a.edi"), factuur(1));
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("VBA-facturen verwerken"));
    EXPECT_EQ(form->Map(), vbaMap);
    EXPECT_EQ(lijst("FileListBox"), (QStringList{"a.edi", "b.edi"}));
    EXPECT_EQ(lijst("DirectoryListBox1").last(), QStringLiteral("2008"));
    // The open folder itself stands just above its subfolders, so with one subfolder it is the
    // last entry but one.
    EXPECT_EQ(lijst("DirectoryListBox1").value(lijst("DirectoryListBox1").size() - 2), QFileInfo(vbaMap).fileName());
    EXPECT_EQ(form->StartBitBtn->text(), QStringLiteral("  &Starten inlezen"));
    EXPECT_EQ(form->SluitenBitBtn->text(), QStringLiteral("  &Afsluiten"));
    EXPECT_TRUE(form->VBAFactuurDatum.isEmpty() && form->VBAFactuurTijd.isEmpty() && form->VBAFactuurID.isEmpty());
    const QSize nodig = windowsize::needed(form);
    EXPECT_LE(nodig.width(), windowsize::kRoom.width());
    EXPECT_LE(nodig.height(), windowsize::kRoom.height());
}

TEST_F(VBAFacturen, AFolderThatIsNotThereGivesTheDefault)
{
    settings::IniFile(ini).writeString(QStringLiteral("VBA"), QStringLiteral("MAPVBA"), vbaMap + QStringLiteral("/weg"));
    // The default folder has to exist, or the window could not open on it either.
    QDir().mkpath(TVBAFacturenForm::StandaardMap());
    open();
    EXPECT_EQ(form->Map(), QDir::cleanPath(TVBAFacturenForm::StandaardMap()));
}

TEST_F(VBAFacturen, ActivatingAFolderShowsItsFiles)
{
    // The file stays empty: showing a folder looks at names, not at contents.
    QFile(QDir(vbaMap).filePath(QStringLiteral("2008/mei.edi"))).open(QIODevice::WriteOnly);
    bestand(QStringLiteral("a.edi"), factuur(1));
    open();
    auto *mappen = control<QListWidget>("DirectoryListBox1");
    mappen->setFocus();
    mappen->setCurrentRow(mappen->count() - 1);
    QTest::keyClick(mappen, Qt::Key_Return);
    EXPECT_EQ(form->Map(), vbaMap + QStringLiteral("/2008"));
    EXPECT_EQ(lijst("FileListBox"), QStringList{QStringLiteral("mei.edi")});
    // Up again through the folder above.
    mappen->setCurrentRow(mappen->count() - 2);
    // 2008 has no subfolders and is therefore the last entry itself, which makes the last but one
    // the folder above it.
    QTest::keyClick(mappen, Qt::Key_Return);
    EXPECT_EQ(form->Map(), vbaMap);
    EXPECT_EQ(lijst("FileListBox"), QStringList{QStringLiteral("a.edi")});
}

TEST_F(VBAFacturen, NoFileSelectedReadsNothing)
{
    bestand(QStringLiteral("a.edi"), factuur(2));
    // The same folder written in another way. Had the window written its folder back, the ini file
    // would no longer end in "/.", so the check at the end notices even a write of the same
    // folder.
    settings::IniFile(ini).writeString(QStringLiteral("VBA"), QStringLiteral("MAPVBA"), vbaMap + QStringLiteral("/."));
    open();
    click(form, "StartBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral("VBA-facturenbestand niet gevonden!; Er is niets ingelezen!")});
    EXPECT_TRUE(form->StartBitBtn->isEnabled());
    EXPECT_TRUE(form->SluitenBitBtn->isEnabled());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(records(), 0);
    EXPECT_EQ(mapInIni(), vbaMap + QStringLiteral("/.")) << "not written";
}

TEST_F(VBAFacturen, AFileIsReadWithTheBarMovingAndTheProcessingWindowOpensOnIt)
{
    // Large enough for the bar to pass through many positions while the file is read.
    bestand(QStringLiteral("mei.edi"), factuur(400));
    open();
    kies(QStringLiteral("mei.edi"));
    // What the bar shows whenever the window gets to its events.
    QList<int> standen;
    // A timer of 0 ms fires each time events are handled, so standen gets values from during the
    // reading only if the reader lets the window handle its events.
    QTimer kijker;
    QObject::connect(&kijker, &QTimer::timeout, [&] { standen << form->InlezenProgressBar->value(); });
    kijker.start(0);
    QStringList gezien;
    // Has to be set before the click, because the processing window opens and closes within it.
    // What the reader left is noted here, while both windows still exist.
    testenv::script().onModal([&](QWidget *w) {
        TVBAFacturenForm *lezer = TVBAFacturenForm::Huidig();
        gezien << w->objectName() << QString::number(records()) << lezer->VBAFactuurDatum << lezer->VBAFactuurTijd
               << lezer->VBAFactuurID << QString::number(form->InlezenProgressBar->value())
               << QString::number(form->InlezenProgressBar->maximum())
               << QString::number(form->StartBitBtn->isEnabled()) << QString::number(form->SluitenBitBtn->isEnabled());
        // Closing it and returning a result lets the click on Starten come to its end.
        w->close();
        return dlg::mrOk;
    });
    click(form, "StartBitBtn");
    kijker.stop();
    // The bar counts lines, not articles: 3 + 3 x 400 = 1203 is both its maximum and its position
    // when the processing window opens. The two zeros that follow in the list are the buttons,
    // still disabled then.
    const int regels = 3 + 3 * 400;
    EXPECT_EQ(gezien, (QStringList{"VerwerkenVBAFactuurForm", "400", "12-05-2008", "09:30", "FA77",
                                   QString::number(regels), QString::number(regels), "0", "0"}));
    EXPECT_TRUE(texts().isEmpty()) << texts().join(QLatin1Char('|')).toStdString();
    int tussen = 0;
    for (int s : std::as_const(standen))
        if (s > 0 && s < regels)
            ++tussen;
    EXPECT_GT(tussen, 10) << "the bar moved while the file was read";
    // The bar may never go back during reading. The last position noted is left out of this
    // comparison.
    EXPECT_TRUE(std::is_sorted(standen.begin(), standen.end() - 1));
    // The folder is written once a file has been read; the tests where reading fails find the ini
    // file unchanged.
    EXPECT_EQ(mapInIni(), vbaMap);
    settle();
    EXPECT_FALSE(form) << "the window closes after processing";
}

TEST_F(VBAFacturen, AFileThatStopsTheReaderLeavesTheWindowOpenAndTheTableAsItWas)
{
    bestand(QStringLiteral("goed.edi"), factuur(3));
    QList<QByteArray> fout = factuur(2);
    fout << "MOA+203:1.2.3'" << "LIN+3++1:VBN'";
    bestand(QStringLiteral("fout.edi"), fout);
    open();
    kies(QStringLiteral("goed.edi"));
    // The good file is read first so that the table holds 3 records. An empty table could not show
    // whether a failed reading leaves the old contents alone.
    click(form, "StartBitBtn");
    settle();
    ASSERT_EQ(records(), 3);
    ASSERT_FALSE(form);
    // Leads to the same folder but is spelled differently, so that writing the folder back would
    // show.
    settings::IniFile(ini).writeString(QStringLiteral("VBA"), QStringLiteral("MAPVBA"), vbaMap + QStringLiteral("/2008/.."));
    testenv::script().clear();
    open();
    kies(QStringLiteral("fout.edi"));
    click(form, "StartBitBtn");
    EXPECT_TRUE(FoutGemeld(QStringLiteral("Fout in regel 10 van het VBA-bestand: 1.2.3 is geen geldige waarde voor het "
                                          "bedrag (MOA 203). Er is niets ingelezen.")));
    EXPECT_EQ(records(), 3);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->StartBitBtn->isEnabled());
    EXPECT_TRUE(form->SluitenBitBtn->isEnabled());
    // The bar goes back to the start, ready for another attempt.
    EXPECT_EQ(form->InlezenProgressBar->value(), 0);
    EXPECT_EQ(mapInIni(), vbaMap + QStringLiteral("/2008/..")) << "not written";
    // Goes through everything that was shown, since the error message alone does not prove that no
    // window followed it.
    for (const dlg::Shown &s : testenv::script().shown())
        EXPECT_NE(s.kind, dlg::Kind::Modal) << "no processing window";
}

TEST_F(VBAFacturen, AnEmptyOrBinaryFileIsRefusedWithoutAnEmptyProcessingWindow)
{
    bestand(QStringLiteral("goed.edi"), factuur(2));
    QFile(QDir(vbaMap).filePath(QStringLiteral("leeg.edi"))).open(QIODevice::WriteOnly);
    {
        // The block ends the life of the file object, which closes the file and puts its contents
        // on disk before the window reads it.
        QFile f(QDir(vbaMap).filePath(QStringLiteral("foto.jpg")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray b;
        // Gives the same scattered bytes at each run, beginning 0, 138, 25, among them zero bytes
        // and control characters that no invoice line has.
        for (int i = 0; i < 5000; ++i)
            b += char((i * 7919) % 251);
        f.write(b);
    }
    open();
    kies(QStringLiteral("goed.edi"));
    click(form, "StartBitBtn");
    settle();
    // These two records must survive both refusals below.
    ASSERT_EQ(records(), 2);
    for (const QString &naam : {QStringLiteral("leeg.edi"), QStringLiteral("foto.jpg")}) {
        testenv::script().clear();
        open();
        kies(naam);
        click(form, "StartBitBtn");
        EXPECT_EQ(texts(), QStringList{QStringLiteral("Het bestand ") + naam +
                                       QStringLiteral(" bevat geen artikelregels van een VBA-factuur. Er is niets ingelezen.")});
        EXPECT_EQ(records(), 2) << naam.toStdString();
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->StartBitBtn->isEnabled());
        EXPECT_TRUE(form->SluitenBitBtn->isEnabled());
        for (const dlg::Shown &s : testenv::script().shown())
            EXPECT_NE(s.kind, dlg::Kind::Modal) << "no processing window";
        // A refused file leaves its window open, so it is closed here before the next file gets a
        // new one.
        form->close();
        settle();
    }
}

TEST_F(VBAFacturen, ASixthContainerIsToldOnceAndReadingGoesOn)
{
    QList<QByteArray> r = factuur(1);
    for (const char *k : {"AH", "AE", "AS", "AH", "AE", "AS"})
        r << QByteArray("ALC+C+") + k + "'";
    bestand(QStringLiteral("fust.edi"), r);
    open();
    kies(QStringLiteral("fust.edi"));
    click(form, "StartBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Meer dan 5 Fustsoorten bij een artikel!!  in regel: 12")});
    // The article is still stored, so the message is a notice and does not stop the reading.
    EXPECT_EQ(records(), 1);
}

TEST_F(VBAFacturen, SluitenClosesWithoutReading)
{
    open();
    click(form, "SluitenBitBtn");
    settle();
    EXPECT_FALSE(form);
    // The folder that SetUp() wrote is still there after closing without reading.
    EXPECT_EQ(mapInIni(), vbaMap);
}

} // namespace
