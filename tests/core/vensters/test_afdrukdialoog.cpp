// The selection-dialog frame of printed documents: checks in order with
// focus, the empty-selection message, printer or screen, and everything the
// dialog narrowed taken back after each run.

#include "core/vensters/afdrukdialoog.h"

#include "platform/dialogs/dialogs.h"
#include "platform/report/printsystem.h"
#include "platform/report/report.h"
#include "testenv.h"

#include <QApplication>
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
    report::ListCursor routes{{QStringLiteral("Kode"), QStringLiteral("Omschrijving")},
                              {{1, "Centrum"}, {2, "Noord"}, {7, "Haven"}}};
    report::Report r;
    QLineEdit *VanEdit;
    QLineEdit *TotEdit;
    bool filterAanTijdensAfdruk = false;

    RoutesDialoog() : TAfdrukDialoog(QStringLiteral("Afdrukken routes"))
    {
        VanEdit = voegInvoerToe(QStringLiteral("RoutenummerVanEdit"), QStringLiteral("Routekode van"), QStringLiteral("1"));
        TotEdit = voegInvoerToe(QStringLiteral("RoutenummerTotEnMetEdit"), QStringLiteral("tot en met"),
                                QStringLiteral("99"), 8);
        r.setTitle(QStringLiteral("Routes"));
        r.setDataSet(&routes);
        r.addBand(report::BandType::Detail, QStringLiteral("Regel"), 5)
            ->addField("k", "Kode", QRectF(0, 0, 20, 5));
        r.beforePrint([this](report::Report &) {
            filterAanTijdensAfdruk = routes.count() != 3;
            return true;
        });
    }

protected:
    void Uitvoeren() override
    {
        if (!ControleerInvoer({
                {[&] { return IsLeeg(VanEdit); }, QStringLiteral("U heeft niet opgegeven vanaf welk routenummer\ru wilt afdrukken."), VanEdit},
                {[&] { return IsLeeg(TotEdit); }, QStringLiteral("U heeft niet opgegeven tot en met welk routenummer\ru wilt afdrukken."), TotEdit},
                {[&] { return IsGeenGeheelGetal(VanEdit); }, QStringLiteral("De waarde vanaf welk routenummer\ru wilt afdrukken is onjuist."), VanEdit},
                {[&] { return IsGeenGeheelGetal(TotEdit); }, QStringLiteral("De waarde tot en met welk routenummer\ru wilt afdrukken is onjuist."), TotEdit},
            }))
            return;
        Herstel herstel;
        const int van = VanEdit->text().trimmed().toInt();
        const int tot = TotEdit->text().trimmed().toInt();
        routes.setFilter([van, tot](const report::ListCursor &c, int row) {
            const int k = c.rowValue(row, "Kode").toInt();
            return k >= van && k <= tot;
        });
        herstel.bijAfloop([this] { routes.setFilter({}); });
        if (SelectieIsLeeg(routes)) {
            MeldLegeSelectie();
            return;
        }
        AfdrukkenOfTonen(r, naarScherm());
    }
};

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The route dialog with one printer installed, run with a range.
struct RouteRun {
    report::StaticPrintSystem ps;
    RoutesDialoog d;
    RouteRun() { ps.addPrinter(QStringLiteral("Kantoor")); }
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
        testenv::script().clear();
        RouteRun run;
        run.d.show();
        run.d.activateWindow();
        run.uitvoeren(c.van, c.tot);
        ASSERT_EQ(testenv::script().texts(), QStringList{QString::fromLatin1(c.melding)}) << c.van << "/" << c.tot;
        EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
        EXPECT_EQ(run.d.focusWidget() ? run.d.focusWidget()->objectName() : QString(),
                  QString::fromLatin1(c.focus));
        EXPECT_TRUE(run.ps.jobs().isEmpty());
    }
}

TEST(AfdrukDialoog, EmptySelectionGivesTheMessageAndPrintsNothing)
{
    RouteRun run;
    run.uitvoeren("3", "6");
    ASSERT_EQ(testenv::script().texts(), QStringList{LegeSelectieMelding});
    EXPECT_EQ(testenv::script().last()->caption, "Afdrukken");
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Information);
    EXPECT_TRUE(run.ps.jobs().isEmpty());
    EXPECT_EQ(run.d.routes.count(), 3);   // filter taken back
}

TEST(AfdrukDialoog, PrintingTwiceGivesTheSameOutputAndRestoresTheData)
{
    RouteRun run;
    run.uitvoeren("2", "7");
    run.d.UitvoerenBitBtn->click();
    ASSERT_EQ(run.ps.jobs().size(), 2);
    EXPECT_EQ(run.ps.jobs()[0].firstPageText, "2\n7");
    EXPECT_EQ(run.ps.jobs()[1].firstPageText, "2\n7");
    EXPECT_TRUE(run.d.filterAanTijdensAfdruk);
    EXPECT_EQ(run.d.routes.count(), 3);
}

TEST(AfdrukDialoog, NaarSchermPreviewsAndAfsluitenFreesTheDialog)
{
    report::StaticPrintSystem ps;
    ps.addPrinter(QStringLiteral("Kantoor"));
    QPointer<RoutesDialoog> d = new RoutesDialoog;
    d->show();
    d->SchermRadioButton->setChecked(true);
    d->UitvoerenBitBtn->click();
    EXPECT_TRUE(ps.jobs().isEmpty());
    ASSERT_NE(testenv::script().last(), nullptr);
    EXPECT_EQ(testenv::script().last()->kind, dlg::Kind::Modal);
    EXPECT_EQ(testenv::script().last()->objectName, "StandardPreview");
    d->AfsluitenBitBtn->click();
    flushDeletes();
    EXPECT_TRUE(d.isNull());
}

TEST(AfdrukDialoog, WithACaptureFolderPrinterAndScreenGoThere)
{
    // FACTURERING_RAPPORT_MAP: what the dialog prints lands in the folder,
    // and neither the printer nor a preview window sees it.
    const QString folder = testenv::freshDir(QStringLiteral("afdrukken"));
    qputenv("FACTURERING_RAPPORT_MAP", QFile::encodeName(folder));
    RouteRun run;
    run.d.show();
    run.uitvoeren("1", "7");
    run.d.SchermRadioButton->setChecked(true);
    run.d.UitvoerenBitBtn->click();
    qunsetenv("FACTURERING_RAPPORT_MAP");
    EXPECT_TRUE(run.ps.jobs().isEmpty());
    EXPECT_EQ(testenv::script().last(), nullptr);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"0001-Routes.pdf", "0001-Routes.txt", "0002-Routes.pdf", "0002-Routes.txt"}));
    for (const char *name : {"0001-Routes.txt", "0002-Routes.txt"}) {
        QFile f(folder + u'/' + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "1\n2\n7");
    }
    EXPECT_EQ(run.d.routes.count(), 3);   // filter taken back
}

TEST(AfdrukDialoog, HerstelTakesBackInReverseOrder)
{
    QStringList done;
    {
        Herstel h;
        h.bijAfloop([&] { done << "bereik"; });
        h.bijAfloop([&] { done << "filter"; });
    }
    EXPECT_EQ(done, QStringList({"filter", "bereik"}));
}
