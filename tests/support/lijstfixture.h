#pragma once
// A catalogue company whose printed lists land as text in a capture folder,
// and one selection dialog of type W on it, driven as a user drives it.
//
//   class Routes : public LijstFixture<TAfdrukkenRoutesForm> {};
//   TEST_F(Routes, ...) { open(); typ("RoutenummerVanEdit", "2"); uitvoeren(); ... afdrukken() ... }

#include "catalogusfixture.h"
#include "opdrachtkit.h"
#include "windowsize.h"

#include "core/vensters/venster.h"
#include "core/vensters/afdrukdialoog.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>

// The text of every job captured in the folder, oldest first; the clock in
// the first line of each page reads "<tijd>" and "<datum>".
inline QStringList GevangenAfdrukken(const QString &map)
{
    QStringList uit;
    const QStringList namen = QDir(map).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QString &n : namen) {
        QFile f(QDir(map).filePath(n));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QStringList paginas = QString::fromUtf8(f.readAll()).split(u'\f');
        for (QString &p : paginas) {
            QStringList regels = p.split(u'\n');
            if (!regels.isEmpty()) {
                regels[0].replace(QRegularExpression(QStringLiteral("\\d{1,2}:\\d{2}(:\\d{2})?")), QStringLiteral("<tijd>"));
                regels[0].replace(QRegularExpression(QStringLiteral("\\d{1,2}-\\d{1,2}-\\d{4}")), QStringLiteral("<datum>"));
            }
            p = regels.join(u'\n');
        }
        uit << paginas.join(u'\f');
    }
    return uit;
}

template<class W>
class LijstFixture : public CatalogusVensterFixture<W> {
protected:
    QString map;

    void SetUp() override
    {
        CatalogusVensterFixture<W>::SetUp();
        map = testenv::freshDir(QStringLiteral("afdrukken"));
        qputenv("FACTURERING_RAPPORT_MAP", QFile::encodeName(map));
    }
    void TearDown() override
    {
        CatalogusVensterFixture<W>::TearDown();
        qunsetenv("FACTURERING_RAPPORT_MAP");
    }

    QLineEdit *edit(const char *naam) const { return this->template control<QLineEdit>(naam); }
    // Selects all of the edit's text and types over it.
    void typ(const char *naam, const QString &tekst)
    {
        QLineEdit *e = edit(naam);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, tekst);
    }
    void uitvoeren()
    {
        testenv::script().clear();
        QTest::mouseClick(this->template control<QPushButton>("UitvoerenBitBtn"), Qt::LeftButton);
        BedrijfFixture::settle();
    }
    QString focus() const
    {
        QWidget *f = this->form ? this->form->focusWidget() : nullptr;
        return f ? f->objectName() : QString();
    }

    // The text of every list printed so far, oldest first; the clock in the
    // first line of each page reads "<tijd>" and "<datum>".
    QStringList afdrukken() const { return GevangenAfdrukken(map); }
    QString laatste() const
    {
        const QStringList a = afdrukken();
        return a.isEmpty() ? QString() : a.last();
    }

    // The one message shown since the last run is this information.
    static ::testing::AssertionResult InformatieGemeld(const QString &melding)
    {
        const QStringList teksten = testenv::script().texts();
        if (teksten != QStringList{melding})
            return ::testing::AssertionFailure() << "shown: " << teksten.join(QStringLiteral(" | ")).toStdString();
        if (testenv::script().last()->icon != dlg::Icon::Information)
            return ::testing::AssertionFailure() << "not shown as information";
        return ::testing::AssertionSuccess();
    }

    // The four checks of a range of numbers in order ("klantnummer",
    // "routenummer"), each an error with the focus on its edit; nothing is
    // printed. `naOpenen` readies the dialog (a page to show).
    void NummerControles(const char *van, const char *tot, const char *wat, const std::function<void()> &naOpenen = {})
    {
        const QString w = QString::fromLatin1(wat);
        const struct {
            const char *van, *tot;
            QString melding;
            const char *focus;
        } gevallen[] = {
            {"", "", QStringLiteral("U heeft niet opgegeven vanaf welk %1\ru wilt afdrukken.").arg(w), van},
            {"a", "", QStringLiteral("U heeft niet opgegeven tot en met welk %1\ru wilt afdrukken.").arg(w), tot},
            {"a", "5", QStringLiteral("De waarde vanaf welk %1\ru wilt afdrukken is onjuist.").arg(w), van},
            {" ", "5", QStringLiteral("De waarde vanaf welk %1\ru wilt afdrukken is onjuist.").arg(w), van},
            {"1", "12a", QStringLiteral("De waarde tot en met welk %1\ru wilt afdrukken is onjuist.").arg(w), tot},
            {"1", "5'", QStringLiteral("De waarde tot en met welk %1\ru wilt afdrukken is onjuist.").arg(w), tot},
        };
        for (const auto &g : gevallen) {
            this->open();
            if (naOpenen)
                naOpenen();
            typ(van, QString::fromLatin1(g.van));
            typ(tot, QString::fromLatin1(g.tot));
            uitvoeren();
            EXPECT_TRUE(CatalogusFixture::FoutGemeld(g.melding)) << g.van << "/" << g.tot;
            EXPECT_EQ(focus(), QString::fromLatin1(g.focus)) << g.van << "/" << g.tot;
            this->form->close();
            BedrijfFixture::settle();
        }
        EXPECT_TRUE(afdrukken().isEmpty());
    }

    // The dialog opens from its menu command as the main window opens it.
    void openViaOpdracht(const char *methode)
    {
        ASSERT_NO_FATAL_FAILURE(::openViaOpdracht(this->form, methode));
        const QSize nodig = windowsize::needed(this->form);
        EXPECT_LE(nodig.width(), windowsize::kRoom.width());
        EXPECT_LE(nodig.height(), windowsize::kRoom.height());
    }
};

// The page header of a list: company, clock, title (and selection line).
inline QString Kop(const QString &titel) { return QStringLiteral("Bakkerij De Korenschoof\t<tijd>\t<datum>\n") + titel; }
