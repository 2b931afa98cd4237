// The purchase-order dialogs as a user drives them: the general data with
// the prepared dates and the proposed order number, a date field opening the
// picker on its date (today when it holds none) and taking the picked date,
// the picker reading "Selecteer datum" until its date changes,
// the reference dialog emptying its fields, and dd-mm-yy texts reading back
// as the dates put in.

#include "receptfixture.h"

#include "recipes/bestellingen/bestellingdialogen.h"
#include "recipes/bestellingen/selecteerdatum.h"
#include "recipes/inkoop/inkoopregels.h"
#include "platform/format/format.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class BestellingDialogen : public ReceptFixture {
protected:
    static void order(const char *tabel, const char *volgVeld, const char *orderVeld, int volgNr, int orderNr)
    {
        db::Table t(HoofdDataModule->ZarnDatabase, QString::fromLatin1(tabel));
        t.open();
        tablefixture::addRow(t, {{volgVeld, volgNr}, {orderVeld, orderNr}});
    }
};

TEST_F(BestellingDialogen, DatesReadBackAsTheDatesPutIn)
{
    for (const QDate &d : {QDate(2026, 12, 16), QDate(2000, 1, 1), QDate(2069, 6, 30), QDate(1990, 2, 28)}) {
        EXPECT_EQ(bestelling::LeesDatum(bestelling::DatumTekst(d)), d) << d.toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(bestelling::DatumTekst(QDate(2026, 1, 5)), QStringLiteral("05-01-26"));
    EXPECT_FALSE(bestelling::LeesDatum(QStringLiteral("31-02-26")).isValid());
    EXPECT_FALSE(bestelling::LeesDatum(QStringLiteral("--")).isValid());
}

TEST_F(BestellingDialogen, TheGeneralDataShowTheDatesAndTheProposedNumberWithTheFocusOnOk)
{
    order("bestel", "Bestvolgnr", "BestOrdernr", 1, 41);
    order("besttot", "Besttvolgnr", "BesttOrdernr", 1, 57);
    TBestAlgForm f(nullptr, QDate(2026, 12, 16), QDate(2026, 12, 17));
    f.show();
    settle();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Algemene Gegevens voor de Bestelling"));
    EXPECT_TRUE(Past800x600(&f));
    EXPECT_EQ(f.BestDatEdit->text(), QStringLiteral("16-12-26"));
    EXPECT_EQ(f.LevDatEdit->text(), QStringLiteral("17-12-26"));
    EXPECT_EQ(f.OrderNrEdit->text(), QStringLiteral("58"));
    EXPECT_TRUE(f.OrderRefEdit->text().isEmpty());
    EXPECT_TRUE(f.AanvTEdit->text().isEmpty());
    EXPECT_EQ(f.focusWidget(), f.OKBitBtn);
    EXPECT_EQ(f.OKBitBtn->toolTip(), QStringLiteral("Akkoord"));
}

TEST_F(BestellingDialogen, EnteringADateFieldOpensThePickerOnItsDateAndTakesThePickedOne)
{
    TWijzigenDatumForm f;
    f.WBestDatEdit->setText(QStringLiteral("10-03-26"));
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QDate geopend;
    testenv::script().onModal([&](QWidget *w) {
        auto *p = qobject_cast<TSelecteerDatumForm *>(w);
        EXPECT_TRUE(p);
        if (!p)
            return int(dlg::mrCancel);
        geopend = p->Datum();
        QTest::mouseClick(p->VolgendeMaandBitBtn, Qt::LeftButton);
        QTest::mouseClick(p->OKBitBtn, Qt::LeftButton);
        return int(dlg::mrOk);
    });
    f.WBestDatEdit->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_EQ(geopend, QDate(2026, 3, 10));
    EXPECT_EQ(f.WBestDatEdit->text(), QStringLiteral("10-04-26"));
    EXPECT_EQ(f.focusWidget(), f.OKBitBtn);

    // A field without a date opens the picker on today.
    testenv::script().onModal([&](QWidget *w) {
        auto *p = qobject_cast<TSelecteerDatumForm *>(w);
        geopend = p ? p->Datum() : QDate();
        if (p)
            QTest::mouseClick(p->OKBitBtn, Qt::LeftButton);
        return int(dlg::mrOk);
    });
    geopend = QDate();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.WLevDatEdit->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(geopend, QDate::currentDate());
    EXPECT_EQ(f.WLevDatEdit->text(), bestelling::DatumTekst(QDate::currentDate()));
}

// The picker reads "Selecteer datum" until its calendar's date changes: a
// field holding today opens it so, and the next month puts that week in the
// caption; a field holding another date opens it on that date's week.
TEST_F(BestellingDialogen, ThePickerReadsSelecteerDatumUntilItsDateChanges)
{
    const QDate vandaag = QDate::currentDate();
    const auto week = [](const QDate &d) { return QStringLiteral("Week Nummer %1").arg(inkoop::KalenderWeekNummer(d)); };
    TWijzigenDatumForm f;
    f.WBestDatEdit->setText(bestelling::DatumTekst(vandaag));
    f.WLevDatEdit->setText(QStringLiteral("10-03-26"));
    f.show();
    QStringList titels;
    const struct {
        QLineEdit *TWijzigenDatumForm::*veld;
        QDate datum;
        QString titel;
    } gevallen[] = {
        {&TWijzigenDatumForm::WBestDatEdit, vandaag, QStringLiteral("Selecteer datum")},
        {&TWijzigenDatumForm::WLevDatEdit, QDate(2026, 3, 10), week(QDate(2026, 3, 10))},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.titel.toStdString());
        titels.clear();
        testenv::script().onModal([&](QWidget *w) {
            auto *p = qobject_cast<TSelecteerDatumForm *>(w);
            EXPECT_TRUE(p);
            if (!p)
                return int(dlg::mrCancel);
            titels << p->windowTitle() + QLatin1Char('/') + p->DatumLabel->text();
            QTest::mouseClick(p->VolgendeMaandBitBtn, Qt::LeftButton);
            titels << p->windowTitle() + QLatin1Char('/') + p->DatumLabel->text();
            QTest::mouseClick(p->OKBitBtn, Qt::LeftButton);
            return int(dlg::mrOk);
        });
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        (f.*g.veld)->setFocus(Qt::MouseFocusReason);
        settle();
        const QDate later = g.datum.addMonths(1);
        EXPECT_EQ(titels, (QStringList{g.titel + QLatin1Char('/') + fmt::formatDate(g.datum),
                                       week(later) + QLatin1Char('/') + fmt::formatDate(later)}));
    }
}

// The picker opens 25 px below its field and 10 px right of its left edge,
// not over the dialog's fields; where the screen ends below, it goes up as
// far as it must to be whole on the screen.
TEST_F(BestellingDialogen, ThePickerOpensBelowItsField)
{
    TWijzigenDatumForm f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    for (QLineEdit *veld : {f.WBestDatEdit, f.WLevDatEdit}) {
        SCOPED_TRACE(veld->objectName().toStdString());
        QPoint plek;
        QRect frame;
        testenv::script().onModal([&](QWidget *w) {
            plek = w->pos();
            frame = w->frameGeometry();
            return int(dlg::mrCancel);
        });
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        veld->setFocus(Qt::TabFocusReason);
        settle();
        const QPoint onder = veld->mapToGlobal(QPoint(0, veld->height()));
        EXPECT_EQ(plek.x(), onder.x() + 10);
        const QRect scherm = f.screen()->availableGeometry();
        if (onder.y() + 25 + frame.height() <= scherm.bottom() + 1)
            EXPECT_EQ(plek.y(), onder.y() + 25);
        else
            EXPECT_LE(frame.bottom(), scherm.bottom());
        EXPECT_TRUE(scherm.contains(frame));
        f.OKBitBtn->setFocus();
        settle();
    }
}

TEST_F(BestellingDialogen, TheReferenceDialogStartsEmpty)
{
    TWijzigenReferentieTextForm f;
    f.RefEdit->setText(QStringLiteral("oud"));
    f.OmsEdit->setText(QStringLiteral("oude tekst"));
    f.show();
    settle();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Wijzigen order Referentie / Text"));
    EXPECT_TRUE(f.RefEdit->text().isEmpty());
    EXPECT_TRUE(f.OmsEdit->text().isEmpty());
    QTest::mouseClick(f.OKBitBtn, Qt::LeftButton);
    settle();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.RefEdit->text().isEmpty());
}

} // namespace
