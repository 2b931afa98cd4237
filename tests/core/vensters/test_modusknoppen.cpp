// The window kit's small pieces: the declared buttons and the controls each
// mode enables, the key table, the bars of controls and texts, and the
// telling and asking before a button acts.

#include "testenv.h"

#include "core/vensters/balk.h"
#include "core/vensters/modusknoppen.h"
#include "core/vensters/toetsen.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using onderhoud::Aan;

TEST(ModusKnoppen, DeclaredButtonsAreMadeAndEachControlIsEnabledAsItsModeSays)
{
    // Parent of the controls made below, which it deletes when the test ends.
    QWidget venster;
    auto *navigator = new QWidget(&venster);
    auto *panel = new QLineEdit(&venster);
    auto *stap = new QLineEdit(&venster);
    auto *vast = new QLineEdit(&venster);
    QStringList geklikt;
    onderhoud::ModusKnoppen knoppen;
    // The result follows the order of the rows. Van puts a control that already exists in its
    // place among the new buttons, so the navigator comes back at index 1. A row may leave out its
    // tool tip or its action, as "AnnulerenBitBtn" does.
    const QList<QWidget *> gemaakt = knoppen.Maak(
        {
            {"NieuwBitBtn", QStringLiteral("&Nieuw"), QStringLiteral("Nieuwe order"), Aan::Bladeren,
             [&] { geklikt << QStringLiteral("nieuw"); }},
            onderhoud::Knop::Van(navigator),
            {"OpslaanBitBtn", QStringLiteral("&Opslaan"), {}, Aan::Later, [&] { geklikt << QStringLiteral("opslaan"); }},
            {"AnnulerenBitBtn", QStringLiteral("&Annuleren"), {}, Aan::InModus, {}},
        },
        &venster, Qt::TabFocus);
    // Controls given to Voeg follow the modes too, but are not part of the list Maak returned,
    // which therefore holds four entries and not seven.
    knoppen.Voeg(panel, Aan::InModus);
    knoppen.Voeg(stap, Aan::Later);
    knoppen.Voeg(vast, Aan::Altijd);

    ASSERT_EQ(gemaakt.size(), 4);
    EXPECT_EQ(gemaakt.at(1), navigator);
    auto *nieuw = qobject_cast<QPushButton *>(gemaakt.at(0));
    ASSERT_TRUE(nieuw);
    EXPECT_EQ(nieuw, knoppen.KnopVan("NieuwBitBtn"));
    // A name that was not declared gives a null pointer, so callers can ask for a button that may
    // be absent.
    EXPECT_EQ(knoppen.KnopVan("ZoekenBitBtn"), nullptr);
    EXPECT_EQ(nieuw->objectName(), QStringLiteral("NieuwBitBtn"));
    EXPECT_EQ(nieuw->text(), QStringLiteral("&Nieuw"));
    EXPECT_EQ(nieuw->toolTip(), QStringLiteral("Nieuwe order"));
    EXPECT_EQ(nieuw->parentWidget(), &venster);
    // In a QDialog, Enter may press an autoDefault button, which would compete with the windows'
    // own use of that key.
    EXPECT_FALSE(nieuw->autoDefault());
    EXPECT_EQ(nieuw->focusPolicy(), Qt::TabFocus);
    QPushButton *opslaan = knoppen.KnopVan("OpslaanBitBtn");
    QPushButton *annuleren = knoppen.KnopVan("AnnulerenBitBtn");

    // The rows run in this order on the same controls. The last one follows a step with "later"
    // set and calls Zet(false) alone, so it also shows that Zet switches the Aan::Later controls
    // off again.
    const struct {
        const char *wanneer;
        bool inModus, later;
        bool nieuw, navigator, opslaan, annuleren, panel, stap;
    } gevallen[] = {
        {"browsing", false, false, true, true, false, false, false, false},
        {"a mode", true, false, false, false, false, true, true, false},
        {"a step within the mode", true, true, false, false, true, true, true, true},
        {"browsing again", false, false, true, true, false, false, false, false},
    };
    for (const auto &g : gevallen) {
        // Zet comes first because it resets the Aan::Later controls; ZetLater after it then
        // enables them for the step. In the third row this gives Opslaan and stap on top of
        // Annuleren and panel.
        knoppen.Zet(g.inModus);
        if (g.later)
            knoppen.ZetLater(true);
        EXPECT_EQ(nieuw->isEnabled(), g.nieuw) << g.wanneer;
        EXPECT_EQ(navigator->isEnabled(), g.navigator) << g.wanneer;
        EXPECT_EQ(opslaan->isEnabled(), g.opslaan) << g.wanneer;
        EXPECT_EQ(annuleren->isEnabled(), g.annuleren) << g.wanneer;
        EXPECT_EQ(panel->isEnabled(), g.panel) << g.wanneer;
        EXPECT_EQ(stap->isEnabled(), g.stap) << g.wanneer;
        EXPECT_TRUE(vast->isEnabled()) << g.wanneer << ": the mode leaves it alone";
    }

    // Added again, a control takes its new state; taken out, the mode no
    // longer touches it.
    knoppen.Voeg(panel, Aan::Bladeren);
    knoppen.Verwijder(navigator);
    // The panel now belongs to browsing, so entering a mode disables it. The navigator keeps the
    // enabled state it got from the last row of the table above.
    knoppen.Zet(true);
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_TRUE(navigator->isEnabled());

    // Back to browsing, because a disabled QPushButton ignores mouse clicks and "nieuw" would be
    // missing from the list.
    knoppen.Zet(false);
    QTest::mouseClick(nieuw, Qt::LeftButton);
    // Enables Opslaan for the same reason. No mode is active here, so ZetLater works by itself on
    // the Aan::Later controls.
    knoppen.ZetLater(true);
    QTest::mouseClick(opslaan, Qt::LeftButton);
    EXPECT_EQ(geklikt, (QStringList{QStringLiteral("nieuw"), QStringLiteral("opslaan")}));
}

TEST(Toetsen, TheFirstRowOfAKeyWhoseConditionHoldsTakesIt)
{
    // The conditions capture this by reference, so one table can be used for all cases and sees
    // the value set just before each key.
    bool inModus = false;
    QStringList gedaan;
    // Row order decides. Outside a mode both F2 rows apply and the first one, "zoeken", wins; in a
    // mode its condition fails and the key falls through to "klant zoeken". An empty condition
    // holds in either state. An action may take the key event, as Return does to tell Shift+Enter
    // from Enter.
    const QList<onderhoud::Toets> tabel{
        {Qt::Key_Escape, [&] { return inModus; }, [&] { gedaan << QStringLiteral("annuleren"); }},
        {Qt::Key_F2, [&] { return !inModus; }, [&] { gedaan << QStringLiteral("zoeken"); }},
        {Qt::Key_F2, {}, [&] { gedaan << QStringLiteral("klant zoeken"); }},
        {Qt::Key_Return, {}, [&](const QKeyEvent &e) {
             gedaan << ((e.modifiers() & Qt::ShiftModifier) ? QStringLiteral("terug") : QStringLiteral("verder"));
         }},
    };
    // A null text means that no action may run: Escape outside a mode fails its condition, and
    // Insert has no row at all.
    const struct {
        int toets;
        Qt::KeyboardModifiers mod;
        bool modus;
        bool genomen;
        const char *gedaan;
    } gevallen[] = {
        {Qt::Key_Escape, Qt::NoModifier, false, false, nullptr},
        {Qt::Key_Escape, Qt::NoModifier, true, true, "annuleren"},
        {Qt::Key_F2, Qt::NoModifier, false, true, "zoeken"},
        {Qt::Key_F2, Qt::NoModifier, true, true, "klant zoeken"},
        {Qt::Key_Return, Qt::NoModifier, true, true, "verder"},
        {Qt::Key_Return, Qt::ShiftModifier, false, true, "terug"},
        {Qt::Key_Insert, Qt::NoModifier, false, false, nullptr},
    };
    for (const auto &g : gevallen) {
        gedaan.clear();
        inModus = g.modus;
        const QKeyEvent e(QEvent::KeyPress, g.toets, g.mod);
        // The result tells the caller whether the key was used up, so that a key nobody took can
        // still be handled elsewhere.
        EXPECT_EQ(onderhoud::VerwerkToets(tabel, e), g.genomen) << g.toets;
        EXPECT_EQ(gedaan, g.gedaan ? QStringList{QString::fromLatin1(g.gedaan)} : QStringList()) << g.toets;
    }
}

TEST(Balk, ControlsAndTextsStandSideBySideWithTheSpareWidthWhereTheBarSays)
{
    QWidget frame;
    // Made without a parent: once the layout stands on the frame, Qt makes the controls children
    // of the frame, which then deletes them.
    auto *nummer = new QLineEdit;
    auto *status = new QLabel;
    // Plain texts become labels and Rek() becomes a stretch, each an item of its own, so five
    // entries give five layout items. The 2 ends up as the margin on all four sides.
    QHBoxLayout *balk = onderhoud::Balk(
        {QStringLiteral("Ordernummer"), nummer, onderhoud::Rek(), QStringLiteral("Status"), status}, &frame, 2);
    EXPECT_EQ(frame.layout(), balk);
    EXPECT_EQ(balk->contentsMargins(), QMargins(2, 2, 2, 2));
    ASSERT_EQ(balk->count(), 5);
    auto *label = qobject_cast<QLabel *>(balk->itemAt(0)->widget());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("Ordernummer"));
    EXPECT_EQ(balk->itemAt(1)->widget(), nummer);
    // spacerItem() is null for an item that holds a widget, so this tells the stretch from a
    // control.
    EXPECT_TRUE(balk->itemAt(2)->spacerItem());
    EXPECT_EQ(qobject_cast<QLabel *>(balk->itemAt(3)->widget())->text(), QStringLiteral("Status"));
    EXPECT_EQ(balk->itemAt(4)->widget(), status);

    // Controls alone: the spare width after them, a layout to place.
    QPushButton a, b;
    // Without a frame the layout has no parent, so the test must own it. It is destroyed before
    // the two buttons, and deleting a layout leaves its widgets alone.
    std::unique_ptr<QHBoxLayout> knoppen(onderhoud::Balk(QList<QWidget *>{&a, &b}));
    // Two controls plus the stretch that is added at the end without being asked for.
    ASSERT_EQ(knoppen->count(), 3);
    EXPECT_EQ(knoppen->itemAt(0)->widget(), &a);
    EXPECT_EQ(knoppen->itemAt(1)->widget(), &b);
    EXPECT_TRUE(knoppen->itemAt(2)->spacerItem());
}

TEST(MagDoorgaan, ARefusalIsToldAWarningToldAndTheQuestionDecides)
{
    // In the decision come, in order, the refusal, whether it is an error, the warning and the
    // question. An answer of 0 means that none is prepared. The first refusal row also holds the
    // question "Zeker?", yet expects one text: a refusal ends the matter before the question is
    // put.
    const struct {
        const char *wat;
        bewerking::KnopBesluit besluit;
        dlg::Buttons knoppen;
        int antwoord;
        bool door;
        QStringList teksten;
        dlg::Icon icoon;
    } gevallen[] = {
        {"nothing to tell", {}, dlg::mbYes | dlg::mbNo, 0, true, {}, dlg::Icon::None},
        {"a refusal", {QStringLiteral("Er zijn geen gegevens ingevoerd"), false, {}, QStringLiteral("Zeker?")},
         dlg::mbYes | dlg::mbNo, 0, false, {QStringLiteral("Er zijn geen gegevens ingevoerd")}, dlg::Icon::Information},
        {"a refusal as an error", {QStringLiteral("Kan niet meer"), true, {}, {}}, dlg::mbYes | dlg::mbNo, 0, false,
         {QStringLiteral("Kan niet meer")}, dlg::Icon::Error},
        {"a warning, then Yes", {{}, false, QStringLiteral("Let op!"), QStringLiteral("Verwijderen?")},
         dlg::mbYes | dlg::mbNo, dlg::mrYes, true, {QStringLiteral("Let op!"), QStringLiteral("Verwijderen?")},
         dlg::Icon::Information},
        {"No", {{}, false, {}, QStringLiteral("Verwijderen?")}, dlg::mbYes | dlg::mbNo, dlg::mrNo, false,
         {QStringLiteral("Verwijderen?")}, dlg::Icon::Information},
        {"OK", {{}, false, {}, QStringLiteral("Wijzigen?")}, dlg::mbOK | dlg::mbCancel, dlg::mrOk, true,
         {QStringLiteral("Wijzigen?")}, dlg::Icon::Information},
        {"Cancel", {{}, false, {}, QStringLiteral("Wijzigen?")}, dlg::mbOK | dlg::mbCancel, dlg::mrCancel, false,
         {QStringLiteral("Wijzigen?")}, dlg::Icon::Information},
    };
    for (const auto &g : gevallen) {
        // The script is shared between the cases, so the texts of the previous one have to go
        // first.
        testenv::script().clear();
        if (g.antwoord)
            testenv::script().answer(g.antwoord);
        // With no texts at all the answer is yes. With a question, mrYes or mrOk goes on and mrNo
        // or mrCancel stops, depending on which pair of buttons was offered.
        EXPECT_EQ(onderhoud::MagDoorgaan(g.besluit, g.knoppen), g.door) << g.wat;
        EXPECT_EQ(testenv::script().texts(), g.teksten) << g.wat;
        // Where nothing was told there is no last dialog to take an icon from. With several
        // dialogs the icon checked is that of the last.
        if (!g.teksten.isEmpty()) {
            EXPECT_EQ(testenv::script().last()->icon, g.icoon) << g.wat;
        }
    }
}

} // namespace
