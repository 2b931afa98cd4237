// The standard-assortment window and its search, driven as a user drives
// them: a typed wholesaler number, "&Nieuw" choosing a raw material of the
// wholesaler (one already in the assortment opened for change), the long
// message for a wholesaler without lines, each exception row writing its
// own fields, deleting, closing in a mode, and the search by description.

#include "opdrachtkit.h"
#include "groothandelfixture.h"

#include "platform/controls/dbcontrols.h"
#include "recipes/assortiment/assortiment.h"
#include "recipes/assortiment/assortimentzoeken.h"
#include "recipes/grossierprijzen/inkoopgrondstofzoeken.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Wholesaler 1 has prices for raw materials 10 and 11, but only 10 (BLOEM, quantity 4) is in its
// assortment, so 11 (GIST) can still be added. Wholesaler 2 has neither prices nor lines and
// serves the empty cases.
class Assortiment : public GroothandelVensterFixture<TOnderhoudAssortimentBestellingenForm> {
protected:
    void SetUp() override
    {
        GroothandelVensterFixture::SetUp();
        groothandel(1, "Molen");
        groothandel(2, "Leeg");
        prijs(1, 10, 1, "BLOEM");
        prijs(2, 11, 1, "GIST");
        assortiment(10, 1, "BLOEM", 4);
    }
    // Reads through a table object of its own instead of the window's fields, so a test sees what
    // was stored and not what is merely on screen. The raw material and the wholesaler together
    // identify the line.
    static QVariant opgeslagen(int grondstof, int groothandel, const char *veld)
    {
        db::Table t(HoofdDataModule->ZarnDatabase, QStringLiteral("ass"));
        t.open();
        return t.lookup(QStringLiteral("GrondstofNummer;GroothandelNummer"), QVariantList{grondstof, groothandel},
                        QString::fromLatin1(veld));
    }
    static int rijen()
    {
        db::Table t(HoofdDataModule->ZarnDatabase, QStringLiteral("ass"));
        t.open();
        return t.recordCount();
    }
    // The raw-material search of the wholesaler chooses the one described so.
    void kiesGrondstof(const char *omschrijving)
    {
        // The handler only runs once the search opens, so this must be called before the click
        // that opens it. The text pointer is copied into the handler and must still be valid then,
        // as a string literal is.
        testenv::script().onModal([omschrijving](QWidget *w) {
            auto *z = qobject_cast<TZoekenInkoopGrondstoffenForm *>(w);
            EXPECT_TRUE(z);
            // An ASSERT cannot be used in a lambda that returns a value, so a dialog of the wrong
            // type is reported by the EXPECT and then cancelled here before the pointer is used.
            if (!z)
                return int(dlg::mrCancel);
            QTest::keyClicks(z->OmschrijvingEdit, QString::fromLatin1(omschrijving));
            QTest::mouseClick(z->SelecterenBitBtn, Qt::LeftButton);
            return int(dlg::mrOk);
        });
    }
};

TEST_F(Assortiment, OpensFromItsCommandAndATypedNumberMovesToItsWholesaler)
{
    ASSERT_NO_FATAL_FAILURE(openViaOpdracht(form, "Assortimentbestellingen1Click"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Onderhoud assortiment bestellingen"));
    EXPECT_TRUE(Past800x600(form));
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(form->AssortimentOmschrijvingDBText->text(), QStringLiteral("BLOEM"));
    EXPECT_FALSE(form->AantalGroupBox->isEnabled());
    EXPECT_EQ(form->NieuwBitBtn->toolTip(), QStringLiteral("Record aan assortiment toevoegen"));
    zoek(QStringLiteral("2"));
    EXPECT_EQ(form->GroothandelNaamDBText->text(), QStringLiteral("Leeg"));
    // Wholesaler 2 has no assortment line, so its name appears while the description goes empty
    // instead of keeping BLOEM.
    EXPECT_TRUE(form->AssortimentOmschrijvingDBText->text().isEmpty());
    zoek(QStringLiteral("a"));
    EXPECT_TRUE(form->ZoekEdit->text().isEmpty()) << "letters clear the field";
}

TEST_F(Assortiment, NieuwAddsTheChosenRawMaterialAndOpensOneThatIsThereForChange)
{
    open();
    // Typed in lower case although the stored description is "GIST"; the search has to find it all
    // the same.
    kiesGrondstof("gist");
    klik(form->NieuwBitBtn);
    settle();
    ASSERT_TRUE(form->InvoegModus);
    EXPECT_TRUE(form->AantalGroupBox->isEnabled());
    EXPECT_EQ(form->focusWidget(), form->Veld(QStringLiteral("Aantal")));
    typ(form->Veld(QStringLiteral("Aantal")), QStringLiteral("6"));
    klik(form->OpslaanBitBtn);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    EXPECT_FALSE(form->Bewerking().InModus());
    // The description was not typed in the window; it comes along with the raw material chosen in
    // the search.
    EXPECT_EQ(opgeslagen(11, 1, "AssortimentOmschrijving").toString(), QStringLiteral("GIST"));
    EXPECT_DOUBLE_EQ(opgeslagen(11, 1, "Aantal").toDouble(), 6.0);

    // BLOEM is already in the assortment from SetUp, so the same button now has to lead to
    // changing that line.
    kiesGrondstof("bloem");
    klik(form->NieuwBitBtn);
    settle();
    ASSERT_TRUE(form->Bewerking().InModus());
    EXPECT_EQ(form->Veld(QStringLiteral("Aantal"))->text(), QStringLiteral("4")) << "the line there is opened";
    typ(form->Veld(QStringLiteral("Aantal")), QStringLiteral("8"));
    klik(form->OpslaanBitBtn);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(" | ").toStdString();
    // One line from SetUp plus the GIST added above.
    EXPECT_EQ(rijen(), 2) << "no second line for the same raw material";
    EXPECT_DOUBLE_EQ(opgeslagen(10, 1, "Aantal").toDouble(), 8.0);
}

TEST_F(Assortiment, WijzigenForAWholesalerWithoutLinesShowsTheLongMessage)
{
    // The message is compared in full, including the bare carriage returns that break its lines.
    const QString melding = QStringLiteral(
        "Er zijn bij deze groothandel nog nog geen grondstoffen ingevoerd.\r\r"
        "Als u bij deze groothandel een grondstof wilt invoeren\rmoet u deze toevoegen.\r\r"
        "Het toevoegen van grondstoffen kunt u doen in het venster \"Onderhoud grosierprijzen\".\r"
        "U moet dan op de knop \"Assortiment\" klikken");
    open();
    zoek(QStringLiteral("2"));
    klik(form->WijzigenBitBtn);
    EXPECT_EQ(texts(), QStringList{melding});
    EXPECT_FALSE(form->Bewerking().InModus());
}

TEST_F(Assortiment, EachExceptionRowWritesItsOwnFields)
{
    open();
    // Row n gets n*10, n*10+1 and n*10+2, so row 3 holds 30, 31 and 32. After each save the five
    // rows are read back, which shows a field that is tied to the wrong row.
    for (int rij = 1; rij <= 5; ++rij) {
        SCOPED_TRACE(rij);
        // Saving ends the change mode, so each round enters it again with Return in the search
        // field.
        QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
        ASSERT_TRUE(form->WijzigModus);
        const QString r = QString::number(rij);
        typ(form->Veld(QStringLiteral("Muv%1a").arg(rij)), r + QStringLiteral("0"));
        typ(form->Veld(QStringLiteral("Muv%1b").arg(rij)), r + QStringLiteral("1"));
        typ(form->Veld(QStringLiteral("Muv%1aantal").arg(rij)), r + QStringLiteral("2"));
        klik(form->OpslaanBitBtn);
        for (int i = 1; i <= 5; ++i) {
            const auto gezien = [&](const char *achter) {
                // The temporary byte array lives until the end of this full expression, so the
                // pointer stays valid during the call to opgeslagen().
                return opgeslagen(10, 1, QStringLiteral("Muv%1%2").arg(i).arg(QLatin1String(achter)).toLatin1().constData());
            };
            if (i <= rij) {
                EXPECT_DOUBLE_EQ(gezien("a").toDouble(), i * 10.0) << i;
                EXPECT_DOUBLE_EQ(gezien("b").toDouble(), i * 10.0 + 1) << i;
                EXPECT_DOUBLE_EQ(gezien("aantal").toDouble(), i * 10.0 + 2) << i;
            } else {
                // Rows not reached yet must still be null and not 0: saving may not fill in
                // exceptions nobody typed.
                EXPECT_TRUE(gezien("a").isNull()) << i;
                EXPECT_TRUE(gezien("aantal").isNull()) << i;
            }
        }
    }
    // The ordinary quantity from SetUp has survived the five saves.
    EXPECT_DOUBLE_EQ(opgeslagen(10, 1, "Aantal").toDouble(), 4.0);
}

TEST_F(Assortiment, DeletingAsksAndClosingInAModeIsRefused)
{
    open();
    testenv::script().answer(dlg::mrYes);
    klik(form->VerwijderenBitBtn);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Wilt U de bestelling verwijderen ?")});
    EXPECT_EQ(rijen(), 0);
    // Drops the confirmation recorded above, so that the comparison below sees only the two
    // messages that follow.
    testenv::script().clear();
    // With the last line gone, deleting no longer asks for confirmation and searching opens no
    // dialog; both give the same message.
    klik(form->VerwijderenBitBtn);
    klik(form->ZoekenBitBtn);
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Er zijn geen gegevens ingevoerd"),
                                    QStringLiteral("Er zijn geen gegevens ingevoerd")}));

    // The line is put straight into the table behind the open window, so the wholesaler is typed
    // again before Return starts the change.
    assortiment(11, 1, "GIST", 1);
    zoek(QStringLiteral("1"));
    QTest::keyClick(form->ZoekEdit, Qt::Key_Return);
    ASSERT_TRUE(form->WijzigModus);
    SluitenInModusGeweigerd(form->Veld(QStringLiteral("Aantal")), QStringLiteral("U heeft het Record niet opgeslagen"));
}

TEST_F(Assortiment, TheSearchListsTheLinesThatBeginWithTheTypedText)
{
    assortiment(11, 1, "GIST", 1);
    open();
    // Set inside the handler, because its checks would go unnoticed if the search never opened.
    bool gezien = false;
    testenv::script().onModal([&](QWidget *w) {
        auto *z = qobject_cast<TZoekenAssortimentForm *>(w);
        EXPECT_TRUE(z);
        if (!z)
            return int(dlg::mrCancel);
        EXPECT_EQ(z->windowTitle(), QStringLiteral("Zoeken in Assortiment"));
        // Two letters in lower case are enough to pass over BLOEM and land on GIST.
        QTest::keyClicks(z->OmschrijvingEdit, QStringLiteral("gi"));
        QTest::mouseClick(z->SelecterenBitBtn, Qt::LeftButton);
        gezien = true;
        return int(dlg::mrOk);
    });
    klik(form->ZoekenBitBtn);
    settle();
    EXPECT_TRUE(gezien);
    EXPECT_EQ(form->AssortimentOmschrijvingDBText->text(), QStringLiteral("GIST"));
}

} // namespace
