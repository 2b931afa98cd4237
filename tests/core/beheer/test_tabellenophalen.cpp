// The fetch of a folder of tables into the open company.

#include "core/beheer/tabellenophalen.h"
#include "core/hoofdvenster/vensteropdrachten.h"

#include "hoofdvensterfixture.h"
#include "toolsfixture.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace tools;

namespace {

db::TableDef art() { return db::fields::table("art", {db::fields::text("Kode", 20), db::fields::text("Omschrijving", 20)}, "Kode"); }

class OphalenTest : public ::testing::Test {
protected:
    Root r{{1, 2}};
    QString bron = testenv::freshDir(QStringLiteral("zarn5"));

    void SetUp() override
    {
        maakTabel(r.bedrijf(1), art(), {{QStringLiteral("OUD"), QStringLiteral("van bedrijf 1")}});
        HuidigBedrijfsNummer = 1;
    }
    TOphalenZarn5TabellenForm *venster()
    {
        auto *w = new TOphalenZarn5TabellenForm;
        w->BronDirEdit->setText(bron);
        return w;
    }
};

} // namespace

TEST_F(OphalenTest, CopiesEveryFileOverTheCompanyAndReopensItsDatabase)
{
    maakTabel(bron, art(), {{QStringLiteral("NIEUW"), QStringLiteral("opgehaald")}});
    QFile verborgen(QDir(bron).filePath(QStringLiteral(".verborgen")));
    ASSERT_TRUE(verborgen.open(QIODevice::WriteOnly));
    verborgen.close();
    // The company's own table is open while the fetch runs.
    r.dm->ArtikelTabel->open();
    ASSERT_TRUE(r.dm->ZarnDatabase->connected());

    QPointer<TOphalenZarn5TabellenForm> w = venster();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ophalen van zarn 5 tabellen:"));
    EXPECT_TRUE(ZelfdeMap(w->DoelMap(), r.bedrijf(1)));
    w->show();
    QTest::mouseClick(w->OkButton, Qt::LeftButton);
    EXPECT_EQ(testenv::script().texts(), QStringList{OphalenGeluktMelding});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());

    EXPECT_TRUE(r.dm->ZarnDatabase->connected());
    EXPECT_TRUE(QFile::exists(QDir(r.bedrijf(1)).filePath(QStringLiteral(".verborgen"))));
    r.dm->ArtikelTabel->open();
    r.dm->ArtikelTabel->first();
    EXPECT_EQ(r.dm->ArtikelTabel->fieldByName(QStringLiteral("Kode")).asString(), QStringLiteral("NIEUW"));
    EXPECT_EQ(r.dm->ArtikelTabel->recordCount(), 1);
}

TEST_F(OphalenTest, EmptyFolderIsASuccessWithNothingCopied)
{
    QPointer<TOphalenZarn5TabellenForm> w = venster();
    QTest::mouseClick(w->OkButton, Qt::LeftButton);
    EXPECT_EQ(testenv::script().texts(), QStringList{OphalenGeluktMelding});
    EXPECT_EQ(lees(r.bedrijf(1), QStringLiteral("art"), {QStringLiteral("Kode")}), Rows({{QStringLiteral("OUD")}}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(OphalenTest, FailedCopyWarns)
{
    QFile f(QDir(bron).filePath(QStringLiteral("bezet.db")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A folder of that name in the company's folder cannot be overwritten.
    QDir().mkpath(QDir(r.bedrijf(1)).filePath(QStringLiteral("bezet.db/x")));
    QPointer<TOphalenZarn5TabellenForm> w = venster();
    QTest::mouseClick(w->OkButton, Qt::LeftButton);
    EXPECT_EQ(testenv::script().texts(), QStringList{OphalenMisluktMelding});
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Warning);
    EXPECT_TRUE(r.dm->ZarnDatabase->connected());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(OphalenTest, TheCompanysOwnFolderIsRefused)
{
    QPointer<TOphalenZarn5TabellenForm> w = venster();
    w->BronDirEdit->setText(r.bedrijf(1) + QStringLiteral("/"));
    QTest::mouseClick(w->OkButton, Qt::LeftButton);
    EXPECT_EQ(testenv::script().texts(), QStringList{OphalenZelfdeMapMelding});
    EXPECT_FALSE(w.isNull());
    EXPECT_EQ(lees(r.bedrijf(1), QStringLiteral("art"), {QStringLiteral("Kode")}), Rows({{QStringLiteral("OUD")}}));
    delete w.data();
}

class OphalenCommandTest : public HfdFixture {};

TEST_F(OphalenCommandTest, WithoutAnOpenCompanyNothingOpens)
{
    Root r{{1}};
    hfd::registerForm<TOphalenZarn5TabellenForm>();
    registered << QStringLiteral("TOphalenZarn5TabellenForm");
    chooseCompany(0, QString());
    openMainWindow();
    HuidigBedrijfsNummer = 0;
    testenv::script().clear();
    form->OphalenZarn5tabellen1Click();
    EXPECT_EQ(testenv::script().texts(), QStringList{QStringLiteral("Er is geen bedrijf geopend")});
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
    EXPECT_EQ(modalsOf(QStringLiteral("OphalenZarn5TabellenForm")), 0);

    // With a company the window opens.
    HuidigBedrijfsNummer = 1;
    testenv::script().onModal([](QWidget *) { return int(dlg::mrCancel); });
    form->OphalenZarn5tabellen1Click();
    EXPECT_EQ(modalsOf(QStringLiteral("OphalenZarn5TabellenForm")), 1);
    delete form.data();
}
