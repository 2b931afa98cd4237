// "Afdrukken produkt-etiketten" driven as a user drives it: the merge file's
// bytes, the document opened, and the inputs refused.

#include "catalogusfixture.h"
#include "lijstfixture.h"

#include "core/start/hoofddatamodule.h"
#include "platform/shell/shell.h"
#include "production/etiketten/afdrukkenproduktetiketten.h"
#include "production/etiketten/produktetiketten.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Runs the article label dialog as its user does and checks both results of a run: the bytes of
// the merge file and the launch of the document, which the recording launcher keeps. SetUp adds
// article 10, whose label text has quotes, a line break and outer white space, so that quoting and
// trimming show in the file. A test opens the dialog, types a code and a count, and runs it; a
// good run closes the dialog, while a refused or failed one leaves it open with its message.
class Produktetiketten : public LijstFixture<TAfdrukkenProduktieEtikettenForm> {
protected:
    // One recorder serves the whole test, so launches() counts over every run made in it.
    shell::RecordingLauncher launcher;

    void SetUp() override
    {
        // The insert below goes through HoofdDataModule, so the base set-up has to run first.
        LijstFixture::SetUp();
        HoofdDataModule->ZarnDatabase->execSql(
            QStringLiteral("INSERT INTO art (Kode, Omschrijving, Type, Etiket) VALUES (10, 'Wit brood', 'N', ?)"),
            {QStringLiteral(" Wit \"vers\" brood\r\n500 g \r\n")});
    }
    // Reads the folder from the open dialog, so it may only be called while form is set.
    QString bestand() const { return produktetiketten::MergeBestand(form->ProgrammaMap); }
    QByteArray inhoud() const
    {
        QFile f(bestand());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(Produktetiketten, OpensFromItsMenuCommandWithItsDefaultsAndFitsTheSmallScreen)
{
    // A fatal failure inside the helper only leaves the helper; the macro also stops this test,
    // before the lines below use a dialog that may not have opened.
    ASSERT_NO_FATAL_FAILURE(openViaOpdracht("ProduktEtikettenClick"));
    EXPECT_EQ(form->windowTitle(), "Afdrukken produkt-etiketten");
    EXPECT_EQ(edit("ArtikelKodeEdit")->text(), "");
    EXPECT_EQ(edit("ArtikelAantalEdit")->text(), "1");
    EXPECT_NE(control<QPushButton>("ZoekenSpeedButton"), nullptr);
    EXPECT_FALSE(control<QRadioButton>("PrinterRadioButton")->isVisible());
}

TEST_F(Produktetiketten, WritesTheMergeFileAndOpensTheLabelDocument)
{
    open();
    typ("ArtikelKodeEdit", QStringLiteral("10"));
    typ("ArtikelAantalEdit", QStringLiteral("3"));
    const QString root = form->ProgrammaMap;
    // Taken before the run, because a good run closes the dialog and clears form, after which
    // bestand() would go through a null pointer.
    const QString pad = bestand();
    uitvoeren();
    EXPECT_TRUE(testenv::script().texts().isEmpty()) << testenv::script().texts().join(u'|').toStdString();
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The space in front and the space and line break at the end are gone, the inner line break
    // stays, and each inner quote is doubled.
    const QByteArray regel = "\"Wit \"\"vers\"\" brood\r\n500 g\"\r\n";
    EXPECT_EQ(f.readAll(), "\"Etiket\"\r\n" + regel + regel + regel);
    ASSERT_EQ(launcher.launches().size(), 1);
    EXPECT_EQ(launcher.launches().at(0).target, QDir(root).filePath(QStringLiteral("export/artikeln.doc")));
    EXPECT_TRUE(launcher.launches().at(0).arguments.isEmpty());
    EXPECT_EQ(launcher.launches().at(0).workingFolder, QDir(root).filePath(QStringLiteral("export")));
    EXPECT_EQ(launcher.launches().at(0).show, 1);
    EXPECT_TRUE(form.isNull());
}

TEST_F(Produktetiketten, ACountOfNoLabelsWritesTheHeaderOnlyAndStillOpensTheDocument)
{
    open();
    typ("ArtikelKodeEdit", QStringLiteral("10"));
    typ("ArtikelAantalEdit", QStringLiteral("0"));
    const QString pad = bestand();
    uitvoeren();
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Zero is a valid count: no label records follow the header, and the document is opened all
    // the same.
    EXPECT_EQ(f.readAll(), "\"Etiket\"\r\n");
    EXPECT_EQ(launcher.launches().size(), 1);
}

TEST_F(Produktetiketten, WrongInputsAreRefusedAndNothingIsWritten)
{
    // getoond is the text the count field shows after typing; focus is the field that must have
    // the focus after the refusal.
    const struct {
        const char *kode, *aantal, *getoond, *melding, *focus;
    } gevallen[] = {
        {"", "1", "1", "Onjuiste selectie!", "ArtikelKodeEdit"},
        {"1x", "1", "1", "Onjuiste selectie!", "ArtikelKodeEdit"},
        {"11", "1", "1", "Onjuiste selectie!", "ArtikelKodeEdit"},   // no such article
        {"10", "2.5", "2,5", "Onjuist aantal!", "ArtikelAantalEdit"},  // the point becomes a comma
        {"10", "", "", "Onjuist aantal!", "ArtikelAantalEdit"},
        // More labels than a printer takes in one go are not built at all.
        {"10", "10000", "10000", "Het aantal etiketten is te groot: er kunnen ten hoogste 9999 etiketten tegelijk "
                                 "worden afgedrukt.", "ArtikelAantalEdit"},
        {"10", "2147483647", "2147483647", "Het aantal etiketten is te groot: er kunnen ten hoogste 9999 etiketten "
                                           "tegelijk worden afgedrukt.", "ArtikelAantalEdit"},
    };
    for (const auto &g : gevallen) {
        open();
        typ("ArtikelKodeEdit", QString::fromLatin1(g.kode));
        typ("ArtikelAantalEdit", QString::fromLatin1(g.aantal));
        // Checked before the run, since the field itself changes the text: 2.5 shows as 2,5 and is
        // then refused because it is not a whole number.
        EXPECT_EQ(edit("ArtikelAantalEdit")->text(), QString::fromLatin1(g.getoond));
        uitvoeren();
        EXPECT_TRUE(InformatieGemeld(QString::fromLatin1(g.melding))) << g.kode << "/" << g.aantal;
        EXPECT_EQ(focus(), QString::fromLatin1(g.focus)) << g.kode << "/" << g.aantal;
        // A refused run leaves the dialog open, so bestand() can still ask it for the folder.
        EXPECT_FALSE(QFile::exists(bestand()));
        form->close();
        settle();
    }
    // Stands after the loop because the launcher has recorded all the cases together.
    EXPECT_TRUE(launcher.launches().isEmpty());
}

TEST_F(Produktetiketten, AFileThatCannotBeWrittenIsNamedAndTheDocumentIsNotOpened)
{
    open();
    // Opening a folder as a file for writing fails, so the error comes up without changing any
    // access rights.
    QDir().mkpath(bestand());   // a folder in the file's place
    // The count is not typed, so its default of 1 applies and the run gets as far as writing.
    typ("ArtikelKodeEdit", QStringLiteral("10"));
    uitvoeren();
    EXPECT_TRUE(FoutGemeld(QStringLiteral("Het bestand ") + QDir::toNativeSeparators(bestand()) +
                           QStringLiteral(" kan niet worden geschreven.")));
    EXPECT_TRUE(launcher.launches().isEmpty());
    EXPECT_FALSE(form.isNull());
}

} // namespace
