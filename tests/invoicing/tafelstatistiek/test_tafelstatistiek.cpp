// "Tafelstatistiek" driven as a user does: its defaults and the factor kept
// in VizAved.ini, the checks in their order, and the printed statistics read
// from the captured report.

#include "faktuurfixture.h"
#include "opdrachtkit.h"
#include "windowsize.h"

#include "invoicing/tafelstatistiek/tafelstatistiek.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

const QDate Dag(2026, 4, 1);

// Regel and Uren put rows directly into the tables, Typ and Data enter the selection by keyboard,
// and Regels and Afdrukken read back what was printed. Rows have to be in place before the run
// button is clicked.
class TafelStatistiek : public VensterFixture<TAfdrukkenTafelStatistiekForm, FaktuurFixture> {
protected:
    int m_regel = 0;

    // Stores one order line. The running line number keeps lines apart that agree in everything
    // else, and a null table stands for a line without one.
    void Regel(const QDate &datum, const QVariant &tafel, double aantal, double prijs, const char *brc = "B",
               const char *type = "N")
    {
        db::Table t(HoofdDataModule->ZarnDatabase, S("ordrg.DB"));
        voegToe(t, {{"OrderNummer", 1}, {"RegelNummer", ++m_regel}, {"ArtikelKode", 10}, {"AfleverDatum", datum},
                    {"Type", S(type)}, {"BRCKode", S(brc)}, {"Aantal", aantal}, {"Prijs", prijs}, {"TafelNr", tafel}});
    }
    static void Uren(const QDate &datum, int tafel, double uren)
    {
        db::Table t(HoofdDataModule->ZarnDatabase, S("Uren.DB"));
        voegToe(t, {{"Datum", datum}, {"TafelNr", tafel}, {"Beheerder", S("Jan")}, {"Uren", uren}});
    }
    // Real key strokes are sent, since setText would pass by the key filters. The old text is
    // selected and deleted first, so that typing an empty text leaves the field empty.
    void Typ(const char *naam, const QString &tekst)
    {
        auto *e = control<QLineEdit>(naam);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, tekst);
    }
    void Data(const QString &van, const QString &tot)
    {
        Typ("AfleverdatumVanEdit", van);
        Typ("AfleverdatumTotEnMetEdit", tot);
    }
    // Reads the factor from the ini file on disk; a dash comes back when nothing is stored there.
    QString Factor() const
    {
        return settings::IniFile(QDir(programma).filePath(S("VizAved.ini"))).readString(S("TAFELSTATISTIEK"), S("FACTOR"), S("-"));
    }
    int Afdrukken() const { return int(QDir(map).entryList({S("*.txt")}, QDir::Files).size()); }
    // The printed lines that begin with the text.
    QStringList Regels(const QString &begin)
    {
        // Looks through all pages of the last print only. Callers end a table number with a tab,
        // so that "3\t" does not also find table 30.
        QStringList r;
        for (const QString &p : laatsteAfdruk())
            for (const QString &l : p.split(u'\n'))
                if (l.startsWith(begin))
                    r << l;
        return r;
    }
};

TEST_F(TafelStatistiek, OpensFromTheMainWindowWithItsDefaults)
{
    ASSERT_NO_FATAL_FAILURE(openViaOpdracht(form, "Tafelstatistiek1Click"));
    EXPECT_EQ(form->windowTitle(), S("Tafelstatistiek"));
    const QString gisteren = QDate::currentDate().addDays(-1).toString(S("dd-MM-yyyy"));
    // Both ends are set to yesterday, so the untouched window selects one whole day. The date
    // picker has to agree with the text field beside it.
    EXPECT_EQ(control<QLineEdit>("AfleverdatumVanEdit")->text(), gisteren);
    EXPECT_EQ(control<QLineEdit>("AfleverdatumTotEnMetEdit")->text(), gisteren);
    EXPECT_EQ(control<QDateEdit>("AfleverVanDateTimePicker")->date(), QDate::currentDate().addDays(-1));
    EXPECT_EQ(control<QLineEdit>("TafelNrVanEdit")->text(), S("0"));
    EXPECT_EQ(control<QLineEdit>("TafelNrTotEnMetEdit")->text(), S("99"));
    EXPECT_EQ(control<QLineEdit>("FactorEdit")->text(), S("0,21"));
    EXPECT_TRUE(control<QRadioButton>("PrinterRadioButton")->isChecked());
    EXPECT_EQ(control<QRadioButton>("PrinterRadioButton")->text(), S("Printer"));
    EXPECT_EQ(control<QRadioButton>("SchermRadioButton")->text(), S("Beeldscherm"));
    const QSize nodig = windowsize::needed(form);
    EXPECT_LE(nodig.width(), windowsize::kRoom.width());
    EXPECT_LE(nodig.height(), windowsize::kRoom.height());
}

TEST_F(TafelStatistiek, TheStoredFactorIsShownAndOneThatIsNoNumberGivesTheDefault)
{
    ini("TAFELSTATISTIEK", "FACTOR", S("0,3"));
    open();
    // The stored text is read as a number and shown with two decimals, so 0,3 becomes 0,30.
    EXPECT_EQ(control<QLineEdit>("FactorEdit")->text(), S("0,30"));
    // The first window is closed and worked off before the setting changes, so that the next open
    // starts a new window with the new value.
    dlg::done(form, dlg::mrCancel);
    settle();
    ini("TAFELSTATISTIEK", "FACTOR", S("veel"));
    open();
    EXPECT_EQ(control<QLineEdit>("FactorEdit")->text(), S("0,21"));
}

TEST_F(TafelStatistiek, KeyFilters)
{
    open();
    // Keys that do not belong in the field are dropped one by one, so the letter goes and both
    // digits stay.
    Typ("TafelNrVanEdit", S("1a2"));
    EXPECT_EQ(control<QLineEdit>("TafelNrVanEdit")->text(), S("12"));
    // A point becomes a comma and the x is dropped, which leaves 0,25.
    Typ("FactorEdit", S("0.2x5"));
    EXPECT_EQ(control<QLineEdit>("FactorEdit")->text(), S("0,25"));
    // The filter lets a minus through. Whether the number is above zero is judged only when the
    // statistics are run.
    Typ("FactorEdit", S("-1"));
    EXPECT_EQ(control<QLineEdit>("FactorEdit")->text(), S("-1"));
}

// One pass of the checks: the five texts to type, then the one message expected, the field that
// gets the focus and the icon of the message.
struct Controle {
    const char *van, *tot, *tafelVan, *tafelTot, *factor;
    const char *melding;
    const char *focus;
    dlg::Icon icon;
};

// Some cases hold two mistakes at once to fix the order. With tables 5 to 3 and a bad factor, the
// factor is reported. With tables 5 to 3 and reversed dates, the tables are reported. Only when
// both are right do the dates get their turn.
TEST_F(TafelStatistiek, TheChecksComeInTheirOrder)
{
    // With a line present on the day used, a run that got past the checks would have something to
    // print.
    Regel(Dag, 1, 1, 1);
    const Controle gevallen[] = {
        {"01-04-2026", "01-04-2026", "", "99", "0,21", "Vul een tafelnummer in.", "TafelNrVanEdit", dlg::Icon::Error},
        {"01-04-2026", "01-04-2026", "0", "", "0,21", "Vul een tafelnummer in.", "TafelNrTotEnMetEdit", dlg::Icon::Error},
        {"01-04-2026", "01-04-2026", "5", "3", "", "De factor moet een getal groter dan 0 zijn.", "FactorEdit",
         dlg::Icon::Error},
        {"01-04-2026", "01-04-2026", "5", "3", "0", "De factor moet een getal groter dan 0 zijn.", "FactorEdit",
         dlg::Icon::Error},
        {"01-04-2026", "01-04-2026", "5", "3", "-", "De factor moet een getal groter dan 0 zijn.", "FactorEdit",
         dlg::Icon::Error},
        {"02-04-2026", "01-04-2026", "5", "3", "0,21",
         "Tafelnummer vanaf is groter dan tafelnummer tot en met\rVoer de juiste gegevens in", "TafelNrVanEdit",
         dlg::Icon::Information},
        {"02-04-2026", "01-04-2026", "0", "99", "0,21",
         "De door u ingevoerde begindatum is groter dan de einddatum!\rVoer de juiste data in", "AfleverdatumVanEdit",
         dlg::Icon::Information},
        {"32-04-2026", "01-04-2026", "0", "99", "0,21",
         "De door u opgegeven afleverdatum-vanaf is onjuist.\rHet formaat is DD-MM-JJJJ (b.v. 11-01-2007).",
         "AfleverdatumVanEdit", dlg::Icon::Error},
        {"01-04-2026", "", "0", "99", "0,21",
         "De door u opgegeven afleverdatum-tot-en-met is onjuist.\rHet formaat is DD-MM-JJJJ (b.v. 11-01-2007).",
         "AfleverdatumTotEnMetEdit", dlg::Icon::Error},
    };
    open();
    for (const Controle &c : gevallen) {
        // The same window serves all cases, so the messages are cleared and all five fields typed
        // again each time; otherwise a mistake of the previous case would carry over.
        testenv::script().clear();
        Data(S(c.van), S(c.tot));
        Typ("TafelNrVanEdit", S(c.tafelVan));
        Typ("TafelNrTotEnMetEdit", S(c.tafelTot));
        Typ("FactorEdit", S(c.factor));
        click(form, "UitvoerenBitBtn");
        // The list must hold exactly one text: the first mistake found ends the run, and later
        // ones are not reported as well.
        EXPECT_EQ(texts(), QStringList{S(c.melding)});
        // last() is a pointer, so the test stops here when no message came, before the icon is
        // read through it.
        ASSERT_TRUE(testenv::script().last());
        EXPECT_EQ(testenv::script().last()->icon, c.icon) << c.melding;
        EXPECT_EQ(QApplication::focusWidget(), control(c.focus)) << c.melding;
        EXPECT_EQ(Afdrukken(), 0);
    }
}

TEST_F(TafelStatistiek, PrintsRowsTableTotalsAndTheGrandTotal)
{
    // On 1 April table 3 has 4 - 1 = 3 pieces for 7,50, as the text line after these two is left
    // out. On 2 April it adds 2 pieces for 2,50.
    Regel(Dag, 3, 4, 2.5);
    Regel(Dag, 3, 1, 2.5, "C");
    Regel(Dag, 3, 5, 1, "B", "T");
    Regel(Dag.addDays(1), 3, 2, 1.25);
    Regel(Dag, QVariant(), 10, 0.21);
    Uren(Dag, 3, 2);
    // Table 7 has hours but no order lines. Its 6 hours may not reach the grand total, which stays
    // at 2,00.
    Uren(Dag, 7, 6);
    open();
    Data(S("01-04-2026"), S("02-04-2026"));
    Typ("FactorEdit", S("0,25"));
    click(form, "UitvoerenBitBtn");
    EXPECT_TRUE(texts().isEmpty());
    ASSERT_EQ(Afdrukken(), 1);
    const QStringList paginas = laatsteAfdruk();
    ASSERT_EQ(paginas.size(), 1);
    const QString p = paginas.first();
    EXPECT_TRUE(p.contains(S("Tafel - statistiek"))) << p.toStdString();
    EXPECT_TRUE(p.contains(S("Bakkerij De Korenschoof")));
    EXPECT_TRUE(p.contains(S("Selectie:  vanaf datum: 01-04-2026 t/m datum: 02-04-2026; vanaf tafelnr.: 0 t/m tafelnr.: 99")));
    EXPECT_TRUE(p.contains(S("Tafelnummer\tDatum\tAantal\tOmzet\t/\tFactor\t=\tStAant\t/\tUren\t=\tNorm")));
    EXPECT_FALSE(p.contains(S("Pagina")));
    // 10 x 0,21 = 2,10 and 2,10 / 0,25 = 8,4, printed as the whole number 8. Without hours the
    // norm is the fixed text 0.00.
    EXPECT_EQ(Regels(S("0\t")), QStringList{S("0\t01-04-2026\two\t10\t2,10\t/\t0,25\t=\t8\t/\t0,00\t=\t0.00")});
    EXPECT_EQ(Regels(S("3\t")), (QStringList{S("3\t01-04-2026\two\t3\t7,50\t/\t0,25\t=\t30\t/\t2,00\t=\t15,00"),
                                             S("3\t02-04-2026\tdo\t2\t2,50\t/\t0,25\t=\t10\t/\t0,00\t=\t0.00")}));
    // The total of table 3 is worked out from its sums and not by adding up the norms of its rows:
    // 10,00 / 0,25 = 40, and 40 / 2,00 = 20,00.
    EXPECT_EQ(Regels(S("Totaal tafel")),
              (QStringList{S("Totaal tafel \t*0*\t10\t2,10\t/\t0,25\t=\t8\t/\t0,00\t=\t0.00"),
                           S("Totaal tafel \t*3*\t5\t10,00\t/\t0,25\t=\t40\t/\t2,00\t=\t20,00")}));
    // 12,10 / 0,25 = 48,4 is shown as 48, yet the norm is 48,4 / 2 = 24,20 and not 24,00. The
    // rounding is thus for display only and must not enter the next division.
    EXPECT_EQ(Regels(S("Totaal generaal")),
              QStringList{S("Totaal generaal\t15\t12,10\t/\t0,25\t=\t48\t/\t2,00\t=\t24,20")});
    // Both buttons must be usable again after a run, which the second click below relies on.
    EXPECT_TRUE(control("UitvoerenBitBtn")->isEnabled());
    EXPECT_TRUE(control("AfsluitenBitBtn")->isEnabled());

    // A second run starts its sums afresh.
    click(form, "UitvoerenBitBtn");
    ASSERT_EQ(Afdrukken(), 2);
    // Sums kept from the first run would show 30 pieces and 24,20 turnover here.
    EXPECT_EQ(Regels(S("Totaal generaal")),
              QStringList{S("Totaal generaal\t15\t12,10\t/\t0,25\t=\t48\t/\t2,00\t=\t24,20")});
}

TEST_F(TafelStatistiek, TheDefaultDatesGiveYesterday)
{
    const QDate gisteren = QDate::currentDate().addDays(-1);
    // The three days have different quantities, so the total tells which of them were counted: 2
    // is yesterday alone, while the day before would add 7 and today 9.
    Regel(gisteren, 4, 2, 1);
    Regel(gisteren.addDays(-1), 4, 7, 1);
    Regel(QDate::currentDate(), 4, 9, 1);
    open();
    click(form, "UitvoerenBitBtn");
    ASSERT_EQ(Afdrukken(), 1);
    EXPECT_EQ(Regels(S("4\t")).size(), 1);
    EXPECT_TRUE(Regels(S("4\t")).value(0).startsWith(S("4\t") + gisteren.toString(S("dd-MM-yyyy"))));
    EXPECT_TRUE(Regels(S("Totaal generaal")).value(0).startsWith(S("Totaal generaal\t2\t")));
}

TEST_F(TafelStatistiek, TheFactorOfTheLastRunIsStoredRoundedToCentsOnClose)
{
    Regel(Dag, 1, 1, 1);
    open();
    Data(S("01-04-2026"), S("01-04-2026"));
    // Three decimals can be typed, but the factor is rounded to cents, half up, and printed as
    // 1,01.
    Typ("FactorEdit", S("1,005"));
    click(form, "UitvoerenBitBtn");
    EXPECT_TRUE(Regels(S("1\t")).value(0).contains(S("\t/\t1,01\t=\t1\t")));
    Typ("FactorEdit", S("3"));   // typed, not run
    click(form, "AfsluitenBitBtn");
    // The window has to be closed and gone before the file is read, as the factor is written on
    // closing.
    settle();
    EXPECT_FALSE(form);
    // The 3 that was typed afterwards was never used in a run, so it is not what gets stored.
    EXPECT_EQ(Factor(), S("1,01"));
}

} // namespace
