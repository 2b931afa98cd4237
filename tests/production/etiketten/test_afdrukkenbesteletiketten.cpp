// "Afdrukken besteletiketten" driven as a user drives it: one label per
// selected line in article, location and line order, the labels' text, a
// label the printer refuses, the checks, and a printer that cannot be opened.

#include "../lijsten/orderlijstfixture.h"

#include "core/instellingen/vizaved.h"
#include "core/start/hoofddatamodule.h"
#include "platform/db/db.h"
#include "platform/labels/labels.h"
#include "production/etiketten/afdrukkenbesteletiketten.h"
#include "production/etiketten/besteletiketten.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Opens the label window on stored orders, presses its print button and compares what reaches the
// printer. The tests store orders and lines first, then open the window, fill in ranges and call
// afdrukken. A recording printer stands in for the device and keeps the labels in the order they
// come, while the test script keeps the messages shown. The second fixture leaves that printer
// out, to follow the labels to files or to a device.
class Besteletiketten : public OrderlijstFixture<TAfdrukkenbesteletikettenForm> {
protected:
    // A member, so each test starts with an empty list and without refusals.
    labels::RecordingPrinter printer;

    // The script is cleared first, so the texts checked afterwards belong to this print and not to
    // opening the window. settle lets the window finish before the test looks.
    void afdrukken()
    {
        testenv::script().clear();
        QTest::mouseClick(control<QPushButton>("UitvoerenBitBtn"), Qt::LeftButton);
        settle();
    }
    // Asks the database itself, so a test can tell that a refused print did not even make the work
    // table.
    static bool werkTabelBestaat()
    {
        db::Table t(HoofdDataModule->ZarnDatabase, besteletiketten::TabelNaam);
        return t.exists();
    }
};

// Builds the whole text expected of one label, lines parted by \r: location, quantity with article
// number, description, remark, order number with name. An empty remark keeps its line, so the
// order line stays the fifth.
QString Label(const char *locatie, const char *aantal, int artikel, const char *omschrijving, const char *opmerking,
              int order, const char *naam)
{
    return QString::fromUtf8(locatie) + QStringLiteral("\rAantal:  ") + QString::fromLatin1(aantal) +
           QStringLiteral(" st.       Artnr:   ") + QString::number(artikel) + u'\r' + QString::fromUtf8(omschrijving) +
           u'\r' + QString::fromUtf8(opmerking) + u'\r' + QString::number(order) + u' ' + QString::fromUtf8(naam);
}

TEST_F(Besteletiketten, OpensPlainFromItsMenuCommandWithItsDefaultsAndFitsTheSmallScreen)
{
    // The helper's own fatal failures do not end this test by themselves; without the macro the
    // lines below would go on with a window that may not be there.
    ASSERT_NO_FATAL_FAILURE(openViaOpdracht("Afdrukkenbesteletiketten1Click"));
    EXPECT_EQ(form->windowTitle(), "Afdrukken besteletiketten");
    for (const char *naam : {"VanafOrdnrEdit", "VanafArtnrEdit"})
        EXPECT_EQ(edit(naam)->text(), "0");
    for (const char *naam : {"TotEnMetOrdnrEdit", "TotEnMetArtnrEdit"})
        EXPECT_EQ(edit(naam)->text(), "99999999");
    for (const char *naam : {"VanafOrdnrEdit", "TotEnMetOrdnrEdit", "VanafArtnrEdit", "TotEnMetArtnrEdit"})
        EXPECT_EQ(edit(naam)->maxLength(), 8) << naam;
    EXPECT_EQ(control<QPushButton>("UitvoerenBitBtn")->text(), "Afdrukken");
    // Typing lets only digits through: of 1a.2 the 12 remains.
    typ("VanafArtnrEdit", QStringLiteral("1a.2"));
    EXPECT_EQ(edit("VanafArtnrEdit")->text(), "12");
}

TEST_F(Besteletiketten, OneLabelPerLineByArticleThenLocationThenLine)
{
    Voeg(Order{1, 7, Dag, Dag, 1, 1, 1, 1, "Jansen", "", "", "Kassa 2"});
    Voeg(Order{2, 8, Dag.addDays(3), Dag, 3, 2, 1, 1, "De Wit", "", "", "Kassa 1"});
    const QString lang = QStringLiteral("Een opmerking die veel langer is dan veertig tekens, echt waar");
    Voeg(Regel{1, 1, 10, "N", "B", 2.5, Dag, "Wit brood", lang});
    Voeg(Regel{1, 2, 5, "N", "C", 1, Dag, "Krentenbol"});          // a credit line is labelled
    Voeg(Regel{1, 3, 10, "S", "B", 1, Dag, "Wit brood"});           // so is a sorting line
    Voeg(Regel{1, 4, 11, "B", "B", 1, Dag, "Onderdeel"});           // a component is not
    Voeg(Regel{1, 5, 0, "T", "B", 0, Dag, "Tekst"});                // nor a text line
    Voeg(Regel{2, 1, 10, "N", "B", 12, Dag, "Wit brood"});          // any status, date or batch
    open();
    afdrukken();
    EXPECT_TRUE(testenv::script().texts().isEmpty()) << testenv::script().texts().join(u'|').toStdString();
    // The remark is cut to its first 40 characters.
    const QString cut = lang.left(40);
    EXPECT_EQ(printer.labels, (QStringList{
                                  Label("Kassa 2", "1", 5, "Krentenbol", "", 1, "Jansen"),
                                  Label("Kassa 1", "12", 10, "Wit brood", "", 2, "De Wit"),
                                  Label("Kassa 2", "2,5", 10, "Wit brood", cut.toUtf8().constData(), 1, "Jansen"),
                                  Label("Kassa 2", "1", 10, "Wit brood", "", 1, "Jansen"),
                              }));
    // Four of the six stored lines: the component and the text line are not counted either.
    EXPECT_EQ(form->Aantal, 4);
    EXPECT_EQ(control<QLabel>("StatusPanel2")->text(), "Bezig met afdrukken van 4 / 4");
    EXPECT_TRUE(control<QPushButton>("UitvoerenBitBtn")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("AfsluitenBitBtn")->isEnabled());
}

TEST_F(Besteletiketten, TheRangesSelectTheLines)
{
    for (int o = 1; o <= 3; ++o) {
        Voeg(Order{o});
        // The article number doubles as line number, which keeps the lines within an order
        // distinct.
        for (int a : {5, 10, 20})
            Voeg(Regel{o, a, a});
    }
    open();
    typ("VanafOrdnrEdit", QStringLiteral("2"));
    typ("TotEnMetOrdnrEdit", QStringLiteral("3"));
    typ("VanafArtnrEdit", QStringLiteral("10"));
    typ("TotEnMetArtnrEdit", QStringLiteral("10"));
    afdrukken();
    // Of nine lines two remain: article 10 in orders 2 and 3. Both bounds belong to the range, so
    // the same article in both boxes selects just that one.
    ASSERT_EQ(printer.labels.size(), 2);
    // The \r in front pins the whole order number, so that 12 could not pass for 2.
    EXPECT_TRUE(printer.labels[0].endsWith(QStringLiteral("\r2 Bakkerij Jansen")));
    EXPECT_TRUE(printer.labels[1].endsWith(QStringLiteral("\r3 Bakkerij Jansen")));
}

TEST_F(Besteletiketten, ALabelThePrinterRefusesIsSaidAndTheOthersStillPrint)
{
    Voeg(Order{1});
    for (int r = 1; r <= 3; ++r)
        Voeg(Regel{1, r, r});
    // The second label is the one refused.
    printer.mislukt = {2};
    open();
    afdrukken();
    // The recorder also keeps the label it refuses, so 3 means that printing went on after the
    // second.
    EXPECT_EQ(printer.labels.size(), 3);
    EXPECT_TRUE(InformatieGemeld(QStringLiteral("Afdrukken mislukt 2 / 3")));
}

// A line whose work record the database refuses is named and gets no
// label; the lines after it still do. The refusal comes from a trigger put
// on the work table once its first record is in.
TEST_F(Besteletiketten, ALineThatCannotBeStoredIsNamedAndTheOthersStillPrint)
{
    Voeg(Order{1});
    // Articles 11, 12 and 13, of which the trigger refuses 12.
    for (int r = 1; r <= 3; ++r)
        Voeg(Regel{1, r, 10 + r});
    open();
    // Needs the open window for its progress bar. At value 1 the work table exists and holds
    // article 11, so the trigger comes in time for article 12. With form as context the connection
    // ends with the window.
    QObject::connect(control<QProgressBar>("ProgressBar"), &QProgressBar::valueChanged, form, [](int waarde) {
        if (waarde == 1)
            HoofdDataModule->ZarnDatabase->execSql(
                QStringLiteral("CREATE TRIGGER IF NOT EXISTS Weiger BEFORE INSERT ON TmpEtike "
                               "WHEN NEW.ArtikelKode = 12 BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
    });
    afdrukken();
    // One message and no more: the line without a label is not reported a second time as a failed
    // print.
    ASSERT_EQ(testenv::script().texts().size(), 1) << printer.labels.join(u'|').toStdString();
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
    // The word given to RAISE has to come through in the message, followed by the order and the
    // article it concerns.
    EXPECT_EQ(testenv::script().last()->text,
              QStringLiteral("De database meldt een fout.\rgeweigerd\rOrderregel met ordernummer 1 en artikelkode 12\r "
                             "kan niet worden afgedrukt!"));
    ASSERT_EQ(printer.labels.size(), 2);
    EXPECT_TRUE(printer.labels[0].contains(QStringLiteral("Artnr:   11")));
    EXPECT_TRUE(printer.labels[1].contains(QStringLiteral("Artnr:   13")));
}

TEST_F(Besteletiketten, NoSelectedLineGivesNoLabelAndNoMessage)
{
    Voeg(Order{1});
    // A component line gets no label, so nothing is selected although the order has a line.
    Voeg(Regel{1, 1, 11, "B"});
    open();
    afdrukken();
    EXPECT_TRUE(printer.labels.isEmpty());
    EXPECT_TRUE(testenv::script().texts().isEmpty());
}

TEST_F(Besteletiketten, MissingBoundsAreWarnedBeforeThePrinterOrTheWorkTableIsTouched)
{
    // plakken sets the text in one go, as pasting does. Typed, 12a would lose its letter and be a
    // valid number; set whole, it reaches the check and must be refused there.
    const struct {
        const char *naam, *tekst;
        bool plakken;
        const char *melding;
    } gevallen[] = {
        {"VanafOrdnrEdit", "", false, "Geef vanaf ordernummer en tot en met ordernummer op!"},
        {"TotEnMetOrdnrEdit", "", false, "Geef vanaf ordernummer en tot en met ordernummer op!"},
        {"TotEnMetOrdnrEdit", "12a", true, "Geef vanaf ordernummer en tot en met ordernummer op!"},
        {"VanafArtnrEdit", "", false, "Geef vanaf artikelnummer en tot en met artikelnummer op!"},
        {"TotEnMetArtnrEdit", "", false, "Geef vanaf artikelnummer en tot en met artikelnummer op!"},
        {"VanafArtnrEdit", "1.5", true, "Geef vanaf artikelnummer en tot en met artikelnummer op!"},
    };
    // There is a line that would print, so an empty printer at the end is due to the checks.
    Voeg(Order{1});
    Voeg(Regel{1, 1});
    for (const auto &g : gevallen) {
        // Each case gets a new window, so the other bounds are back at their defaults and only the
        // one named is wrong.
        open();
        if (g.plakken)
            edit(g.naam)->setText(QString::fromLatin1(g.tekst));
        else
            typ(g.naam, QString::fromLatin1(g.tekst));
        afdrukken();
        ASSERT_EQ(testenv::script().texts(), QStringList{QString::fromLatin1(g.melding)}) << g.naam;
        EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Warning);
        form->close();
        settle();
    }
    // Counted over all the cases together: not one of them came as far as opening the printer.
    EXPECT_EQ(printer.geopend, 0);
    EXPECT_TRUE(printer.labels.isEmpty());
    EXPECT_FALSE(werkTabelBestaat());
}

// Without the recording printer: the capture folder of the lists takes the
// labels, and without it the device named in the settings is opened.
class BesteletikettenOpDeApparaten : public OrderlijstFixture<TAfdrukkenbesteletikettenForm> {
protected:
    void afdrukken()
    {
        testenv::script().clear();
        QTest::mouseClick(control<QPushButton>("UitvoerenBitBtn"), Qt::LeftButton);
        settle();
    }
};

TEST_F(BesteletikettenOpDeApparaten, WithTheCaptureFolderEachLabelIsAFile)
{
    Voeg(Order{1});
    Voeg(Regel{1, 1, 10});
    Voeg(Regel{1, 2, 20});
    open();
    afdrukken();
    EXPECT_TRUE(testenv::script().texts().isEmpty());
    // One file per label in the capture folder, under a name of its own, so the second does not
    // replace the first.
    EXPECT_EQ(QDir(map).entryList({QStringLiteral("etiket-*.txt")}, QDir::Files).size(), 2);
}

TEST_F(BesteletikettenOpDeApparaten, APrinterThatCannotBeOpenedEndsThePrintAndTheWindowStaysUsable)
{
    // With the variable gone the labels no longer go to the capture folder, and the device from
    // the settings gets its turn.
    qunsetenv("FACTURERING_RAPPORT_MAP");
    QFile ini(vizaved::bestand());
    // QFile does not make folders, so the one for the settings has to be there before the file is
    // opened for writing.
    QDir().mkpath(QFileInfo(ini).absolutePath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[ETIKETTEN]\r\nPoort=/dev/bestaat-niet-f54\r\n");
    // Closing writes the buffered text out; the settings must be on disk before the window prints.
    ini.close();
    Voeg(Order{1});
    Voeg(Regel{1, 1, 10});
    open();
    afdrukken();
    const QStringList teksten = testenv::script().texts();
    // One message for the whole print, not one per label, with the system's own reason at its end.
    ASSERT_EQ(teksten.size(), 1);
    EXPECT_TRUE(teksten[0].contains(
        QStringLiteral("De etikettenprinter (/dev/bestaat-niet-f54) kan niet worden geopend: No such file or directory")))
        << teksten[0].toStdString();
    EXPECT_TRUE(control<QPushButton>("UitvoerenBitBtn")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("AfsluitenBitBtn")->isEnabled());
    // No override cursor may be left after the failed print, or the whole application would keep
    // showing it.
    EXPECT_FALSE(QApplication::overrideCursor());
    // Takes the settings away again, so that later tests do not find this device in them.
    QFile::remove(vizaved::bestand());
}

} // namespace
