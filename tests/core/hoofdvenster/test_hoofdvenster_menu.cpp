// The menu tree of the main window and how its commands open their windows.

#include "hoofdvensterfixture.h"
#include "menukit.h"
#include "core/hoofdvenster/vensteropdrachten.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace {

// One line per item in menu order: the path of captions, "-" for a
// separator; then the shortcut and the window class the item opens
// (empty for the main window's own commands).
struct Item {
    // Captions joined by '/', with their & marks. A caption may hold a '/' itself, as in "Prijs
    // verhoging/verlaging...", so a path is compared as a whole and must not be split. Separators
    // of one menu share the same path, and a search by path finds the first of them.
    const char *path;
    // Compared with QKeySequence::toString(), whose default is the portable form, so "Ctrl+F1" is
    // written the same on each platform.
    const char *shortcut;
    // A class name here also makes EveryItemOpensItsWindowClass trigger the item, and register a
    // stub when the class has no window yet. One class may stand in more rows, as
    // TOnderhoudDebiteurenForm does under "&Algemeen" and "&Mailing".
    const char *opens;
};

// Checked row by row against the real menu, so position counts: a submenu's row comes directly
// before its children, and an item added to the form needs its row at exactly the same place,
// separators included. The HfdExtra tests use this table too, both for the unchanged menu and as
// the frame into which withExtra() puts kExtra.
const Item kMenu[] = {
    {"&Systeem", "", ""},
    {"&Systeem/&Configuratiescherm", "", ""},
    {"&Systeem/&Printer instellingen", "", ""},
    {"&Systeem/Formulieren printers", "", "TPrintersSelectForm"},
    {"&Systeem/-", "", ""},
    {"&Systeem/Reservekopie &maken", "", "TBackupMakenForm"},
    {"&Systeem/Reservekopie &lezen", "", "TBackupOphalenForm"},
    {"&Systeem/-", "", ""},
    {"&Systeem/Update tabellen", "", ""},
    {"&Systeem/-", "", ""},
    {"&Systeem/&Wachtwoord instellen", "", ""},
    {"&Systeem/-", "", ""},
    {"&Systeem/&Afsluiten", "Alt+F4", ""},
    {"&Algemeen", "", ""},
    {"&Algemeen/&Onderhoud", "", ""},
    {"&Algemeen/&Onderhoud/Artikelen", "", "TOnderhoudArtikelenForm"},
    {"&Algemeen/&Onderhoud/Subgroepen", "", "TOnderhoudArtikelgroepenForm"},
    {"&Algemeen/&Onderhoud/Hoofdgroepen", "", "TOnderhoudProduktieGroepenForm"},
    {"&Algemeen/&Onderhoud/Grondstoffen", "", "TOnderhoudGrondstoffenForm"},
    {"&Algemeen/&Onderhoud/-", "", ""},
    {"&Algemeen/&Onderhoud/Prijs verhoging/verlaging...", "", "TPrijsWijzigingForm"},
    {"&Algemeen/&Onderhoud/-", "", ""},
    {"&Algemeen/&Onderhoud/Klanten", "", "TOnderhoudDebiteurenForm"},
    {"&Algemeen/&Onderhoud/Klokklanten", "", "TOnderhoudKlokKlantenForm"},
    {"&Algemeen/&Onderhoud/Standaard bestellingen", "", "TOnderhoudStandaardbestellingenForm2"},
    {"&Algemeen/&Onderhoud/Prijsafspraken per klant/artikel", "", "TOnderhoudPrijsAfsprakenPerArtikelPerDebiteurForm"},
    {"&Algemeen/&Onderhoud/Prijsafspraken per klant/artikelgroep", "",
     "TOnderhoudPrijsAfsprakenPerArtikelgroepPerDebiteurForm"},
    {"&Algemeen/&Onderhoud/Routes...", "", "TOnderhoudRoutesForm"},
    {"&Algemeen/&Onderhoud/Titulatuur en aanhef...", "", "TOnderhoudTitulatuurEnAanhefForm"},
    {"&Algemeen/&Onderhoud/-", "", ""},
    {"&Algemeen/&Onderhoud/Verkoop stamgegevens", "", "TOnderhoudVerkoopkonstantenForm"},
    {"&Algemeen/&Onderhoud/-", "", ""},
    {"&Algemeen/&Onderhoud/Stamgegevens", "", "TOnderhoudBedrijfsKonstantenForm"},
    {"&Algemeen/-", "", ""},
    {"&Algemeen/&Afdrukken", "", ""},
    {"&Algemeen/&Afdrukken/Artikelen", "", "TAfdrukkenArtikelenForm"},
    {"&Algemeen/&Afdrukken/Subgroepen", "", "TAfdrukkenArtikelGroepenForm"},
    {"&Algemeen/&Afdrukken/Hoofdgroepen", "", "TAfdrukkenProduktieGroepenForm"},
    {"&Algemeen/&Afdrukken/Grondstoffen", "", "TAfdrukkenGrondstoffenForm"},
    {"&Algemeen/&Afdrukken/Produktetiketten", "", "TAfdrukkenProduktieEtikettenForm"},
    {"&Algemeen/&Afdrukken/-", "", ""},
    {"&Algemeen/&Afdrukken/Klanten", "", "TAfDrukkenDebiteurenForm"},
    {"&Algemeen/&Afdrukken/Standaard bestellingen", "", "TAfdrukkenStandaardBestellingenForm"},
    {"&Algemeen/&Afdrukken/Korting per klant/artikel", "", "TAfdrukkenKortingPerKlantPerArtikelForm"},
    {"&Algemeen/&Afdrukken/Korting per klant/artikelgroep", "", "TAfdrukkenKortingPerKlantPerArtikelgroepForm"},
    {"&Algemeen/&Afdrukken/Routes", "", "TAfdrukkenRoutesForm"},
    {"&Verkoop", "", ""},
    {"&Verkoop/Invoeren orders", "", "TOnderhoudOrdersForm"},
    {"&Verkoop/Afdrukken", "", ""},
    {"&Verkoop/Afdrukken/Productielijst", "", "TAfdrukkenBaklijstForm"},
    {"&Verkoop/Afdrukken/Afleverbon", "", "TAfdrukkenAfleverbonForm2"},
    {"&Verkoop/Afdrukken/Verdeellijst", "", "TAfdrukkenVerdeellijstForm"},
    {"&Verkoop/Afdrukken/Openstaande bestellingen", "", "TAfdrukkenOverzichtBestellingenForm"},
    {"&Verkoop/Afdrukken/-", "", ""},
    {"&Verkoop/Afdrukken/&Productie-etiketten", "", "TAfdrukkenbesteletikettenForm"},
    {"&Verkoop/Afdrukken/-", "", ""},
    {"&Verkoop/Afdrukken/Prijslijst per klant", "", "TAfdrukkenPrijslijstPerDebiteurForm"},
    {"&Verkoop/Facturering", "", "TFaktureringForm"},
    {"&Verkoop/Faktuurregister", "", "TFaktuurRegisterForm"},
    {"&Verkoop/Omzetstatistiek", "", ""},
    {"&Verkoop/Omzetstatistiek/Afdrukken...", "", "TAfdrukkenOmzetStatistiekenForm"},
    {"&Verkoop/Omzetstatistiek/Opschonen", "", ""},
    {"&Verkoop/Omzetstatistiek/Grafiek", "", "TAfdrukkenOmzetGrafiekForm"},
    {"&Verkoop/-", "", ""},
    {"&Verkoop/Invoeren &uren", "", "TOnderhoudUrenForm"},
    {"&Verkoop/-", "", ""},
    {"&Verkoop/VBA facturen verwerken", "", "TVBAFacturenForm"},
    {"&Verkoop/-", "", ""},
    {"&Verkoop/Tafelstatistiek", "", "TAfdrukkenTafelStatistiekForm"},
    {"&Mailing", "", ""},
    {"&Mailing/Afdrukken mailing...", "", "TAfdrukkenMailingForm"},
    {"&Mailing/-", "", ""},
    {"&Mailing/Onderhoud", "", ""},
    {"&Mailing/Onderhoud/Klanten...", "", "TOnderhoudDebiteurenForm"},
    {"&Mailing/Onderhoud/Brieven...", "", "TOnderhoudBrievenForm"},
    {"&Mailing/Onderhoud/-", "", ""},
    {"&Mailing/Onderhoud/Mailingkonstanten...", "", "TOnderhoudMailingkonstantenForm"},
    {"&Mailing/Afdrukken", "", ""},
    {"&Mailing/Afdrukken/Klanten...", "", "TAfDrukkenDebiteurenForm"},
    {"&Mailing/Afdrukken/Etiketten...", "", "TAfdrukkenEtikettenMailingForm"},
    {"&Help", "", ""},
    {"&Help/Help", "Ctrl+F1", ""},
    {"&Help/-", "", ""},
    {"&Help/Copyrights...", "", "TCopyrightsForm"},
};

// The menu "Extra" that Zarn.ini's "Menu" / "AlleOpdrachten" = "J" adds
// after "&Mailing": every command that no other item, button or key offers,
// with the method it runs and the window class it opens.
struct ExtraItem {
    const char *path;
    // Compared with the action's "command" property. Empty for menus and separators, which is how
    // the tests tell them from commands that can be chosen.
    const char *method;
    // Also empty for two real commands, BestellenAfdrukkenBestellingenMIClick, which runs a
    // registered action, and Inhoudsopgave1Click, which starts the help. The test that chooses
    // every command handles these two by method name.
    const char *opens;
};

// In menu order, each menu before its items. No row has a shortcut: withExtra() expects an empty
// one for all of them. The access letter is part of the caption and may not occur twice within one
// menu, so a new row needs a letter that is still free there.
const ExtraItem kExtra[] = {
    {"&Extra", "", ""},
    {"&Extra/&Productie", "", ""},
    {"&Extra/&Productie/Afdrukken &bakmatrix", "BakMatrixClick", "TAfdrukkenBakmatrixForm"},
    {"&Extra/&Productie/Afdrukken b&estelbonnen", "Bestelbon1Click", "TAfdrukkenBestelbonForm2"},
    {"&Extra/&Productie/Afdrukken &routelijst", "Routelijst1Click", "TAfdrukkenRoutelijstForm"},
    {"&Extra/&Productie/Afdrukken baklijst &per routekode", "VerkoopAfdrukkenBaklijstoprouteMIClick",
     "TAfdrukkenBaklijstOpRouteForm"},
    {"&Extra/&Recepten en inkoop", "", ""},
    {"&Extra/&Recepten en inkoop/&Receptuur", "AlgemeenOnderhoudReceptenMIClick", "TOnderhoudReceptenForm"},
    {"&Extra/&Recepten en inkoop/Afdrukken rec&epten", "Recepten2Click", "TAfdrukkenReceptenForm"},
    {"&Extra/&Recepten en inkoop/Onderhoud recepten per pro&duktiegroep", "Receptenproduktiegroep1Click",
     "TOnderhoudProduktiegroepReceptenForm"},
    {"&Extra/&Recepten en inkoop/Afdrukken recepten per produ&ktiegroep", "ReceptenProduktiegroep2Click",
     "TAfdrukkenOverzichtReceptenProduktiegroepForm"},
    {"&Extra/&Recepten en inkoop/-", "", ""},
    {"&Extra/&Recepten en inkoop/&Productielijst", "Drogestofberekening1Click", "TDrogestofBerekeningForm"},
    {"&Extra/&Recepten en inkoop/&Calculatie", "Prijscalculatiebanket1Click", "TPrijscalculatieBanketForm"},
    {"&Extra/&Recepten en inkoop/-", "", ""},
    {"&Extra/&Recepten en inkoop/Onderhoud groot&handel gegevens", "Groothandel1Click", "TOnderhoudGroothandelForm"},
    {"&Extra/&Recepten en inkoop/Onderhoud &grondstoffen", "Grondstoffen2Click", "TOnderhoudGrondstoffenForm"},
    {"&Extra/&Recepten en inkoop/Onderhoud &assortiment bestellingen", "Assortimentbestellingen1Click",
     "TOnderhoudAssortimentBestellingenForm"},
    {"&Extra/&Recepten en inkoop/&Invoeren van Bestellingen", "BestellenOnderhoudBestellingenMIClick",
     "TInvoerenBestellingenForm"},
    {"&Extra/&Recepten en inkoop/Onderhoud gro&ssierprijzen", "Grossierprijzen1Click", "TOnderhoudGrossierprijzenForm"},
    {"&Extra/&Recepten en inkoop/&Bestellingen", "BestellenAfdrukkenBestellingenMIClick", ""},
    {"&Extra/&Catalogus", "", ""},
    {"&Extra/&Catalogus/Onderhoud &sorteringen", "AlgemeenOnderhoudSorteringenMIClick", "TOnderhoudSorteringenForm"},
    {"&Extra/&Catalogus/Onderhoud prijsafspraken per klant/&artikel", "VerkoopOnderhoudKortingPerKlantPerArtikelMIClick",
     "TOnderhoudKortingPerKlantPerArtikelForm"},
    {"&Extra/&Catalogus/Onderhoud prijsafspraken per klant/artikel&groep",
     "VerkoopOnderhoudKortingPerKlantPerArtikelgroepMIClick", "TOnderhoudKortingPerKlantPerArtikelgroepForm"},
    {"&Extra/&Catalogus/Afdrukken &prijsniveau", "Prijsniveau1Click", "TAfdrukkenPrijsniveauForm"},
    {"&Extra/&Catalogus/Afdrukken a&ctieprijzen", "Actieprijzen1Click", "TAfdrukkenActieprijzenForm"},
    {"&Extra/&Boekhoudkoppeling", "", ""},
    {"&Extra/&Boekhoudkoppeling/&Consistentie controle klanten TOVRA / LUM", "ZarnLumklanten1Click",
     "TConstitentieControleLUMKlantenForm"},
    {"&Extra/Sys&teem", "", ""},
    {"&Extra/Sys&teem/&Kies uw bedrijf", "HoofdfunctiesSelecteerbedrijfMIClick", "SelectBedrijfForm"},
    {"&Extra/Sys&teem/&Info", "About1Click", "TInfoForm"},
    {"&Extra/Sys&teem/&Converteren van ZARN 4 tabellen", "ConverteerZARN4tabellenClick", "TConverterenTabellenForm"},
    {"&Extra/Sys&teem/&Ophalen van zarn 5 tabellen", "OphalenZarn5tabellen1Click", "TOphalenZarn5TabellenForm"},
    {"&Extra/Sys&teem/Inhou&dsopgave", "Inhoudsopgave1Click", ""},
    {"&Extra/Sys&teem/Systeem &monitor", "Sysmon1Click", "TSysMonForm"},
};

// Every command that the main window has but no item, button or key offers
// (ToolButton1Click opens the recipes as AlgemeenOnderhoudReceptenMIClick does).
const char *const kHidden[] = {
    "HoofdfunctiesSelecteerbedrijfMIClick", "About1Click", "ConverteerZARN4tabellenClick",
    "OphalenZarn5tabellen1Click", "Inhoudsopgave1Click", "Sysmon1Click", "AlgemeenOnderhoudSorteringenMIClick",
    "VerkoopOnderhoudKortingPerKlantPerArtikelMIClick", "VerkoopOnderhoudKortingPerKlantPerArtikelgroepMIClick",
    "Prijsniveau1Click", "Actieprijzen1Click", "ZarnLumklanten1Click", "BakMatrixClick", "Bestelbon1Click",
    "Routelijst1Click", "VerkoopAfdrukkenBaklijstoprouteMIClick", "AlgemeenOnderhoudReceptenMIClick",
    "Recepten2Click", "Receptenproduktiegroep1Click", "ReceptenProduktiegroep2Click", "Drogestofberekening1Click",
    "Prijscalculatiebanket1Click", "Groothandel1Click", "Grondstoffen2Click", "Assortimentbestellingen1Click",
    "BestellenOnderhoudBestellingenMIClick", "Grossierprijzen1Click", "BestellenAfdrukkenBestellingenMIClick",
};

struct Found {
    QString path;
    // Belongs to the form's menus; the pointer is of use only as long as that form exists.
    QAction *action;
};

// Depth first: an item is added before its submenu is entered, which gives the order of kMenu.
// Each level passes its own path plus '/' as prefix, so "&Algemeen" hands on "&Algemeen/" and its
// first item becomes "&Algemeen/&Onderhoud".
void walk(const QList<QAction *> &actions, const QString &prefix, QList<Found> &out)
{
    for (QAction *a : actions) {
        // A separator is written as "-", whatever text it may carry.
        const QString path = prefix + (a->isSeparator() ? QStringLiteral("-") : a->text());
        out.append({path, a});
        // A plain item has no menu, and that ends the recursion.
        if (QMenu *m = a->menu())
            walk(m->actions(), path + QLatin1Char('/'), out);
    }
}

// Built anew on each call from the menu bar, with an empty prefix so that the top menus have no
// leading '/'.
QList<Found> menuTree(THoofdForm *form)
{
    QList<Found> out;
    walk(form->menuBar()->actions(), QString(), out);
    return out;
}

// Exact match on the whole path, & marks included, and the first hit wins. An unknown path gives
// nullptr, so a caller that is not sure of the path must check the result before using it.
QAction *item(THoofdForm *form, const QString &path)
{
    for (const Found &f : menuTree(form))
        if (f.path == path)
            return f.action;
    return nullptr;
}

} // namespace

class HfdMenu : public HfdFixture {};

TEST_F(HfdMenu, CaptionsAndShortcutsInOrder)
{
    openMainWindow();
    const QList<Found> tree = menuTree(form);
    // The size is asserted before the loop, because tree and kMenu are read with one index; a
    // missing or extra row would otherwise shift the later pairs or run past the table.
    ASSERT_EQ(tree.size(), qsizetype(std::size(kMenu)));
    for (qsizetype i = 0; i < tree.size(); ++i) {
        SCOPED_TRACE(kMenu[i].path);
        EXPECT_EQ(tree[i].path, QString::fromUtf8(kMenu[i].path));
        EXPECT_EQ(tree[i].action->shortcut().toString(), QString::fromUtf8(kMenu[i].shortcut));
    }
}

TEST_F(HfdMenu, TopMenusCarryTheirHints)
{
    openMainWindow();
    const struct {
        const char *menu;
        const char *hint;
    } hints[] = {
        {"&Systeem", "Systeemfuncties van Zarn"},
        {"&Algemeen", "Algemene functies van Zarn"},
        {"&Verkoop", "Verkoop functies van Zarn"},
        {"&Mailing", "Mailing functies van Zarn"},
        {"&Help", "Help bij Zarn"},
    };
    for (const auto &h : hints) {
        QAction *a = item(form, QString::fromUtf8(h.menu));
        ASSERT_NE(a, nullptr) << h.menu;
        EXPECT_EQ(a->statusTip(), QString::fromUtf8(h.hint));
    }
}

TEST_F(HfdMenu, EveryItemOpensItsWindowClass)
{
    // Windows that are part of the program open themselves; the others are
    // stand-ins named after their class.
    for (const Item &i : kMenu)
        if (*i.opens && !hfd::hasWindow(QString::fromLatin1(i.opens)))
            registerStub(QString::fromLatin1(i.opens));
    openMainWindow();
    for (const Item &i : kMenu) {
        if (!*i.opens)
            continue;
        SCOPED_TRACE(i.path);
        QAction *a = item(form, QString::fromUtf8(i.path));
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        // Emptied before each trigger, so last() cannot return the window of an earlier item when
        // this one opens nothing.
        testenv::script().clear();
        a->trigger();
        ASSERT_NE(testenv::script().last(), nullptr);
        EXPECT_EQ(testenv::script().last()->kind, dlg::Kind::Modal);
        const dlg::Shown &shown = *testenv::script().last();
        // A stub goes by its object name, which is the name of the class it replaces; a window of
        // the program itself may match by its real class name instead. Either is enough.
        EXPECT_TRUE(shown.objectName == QLatin1String(i.opens) || shown.className == QLatin1String(i.opens))
            << shown.objectName.toStdString() << " " << shown.className.toStdString();
    }
}

TEST_F(HfdMenu, ItemWithoutItsWindowIsDisabledUntilRegistered)
{
    openMainWindow();
    QAction *artikelen = item(form, QStringLiteral("&Algemeen/&Onderhoud/Artikelen"));
    ASSERT_NE(artikelen, nullptr);
    EXPECT_FALSE(artikelen->isEnabled());
    testenv::script().clear();
    artikelen->trigger();
    // The method is also called directly, which does not pass through the menu item: without its
    // window the command itself must show nothing either.
    form->AlgemeenOnderhoudArtikelenMIClick();
    EXPECT_TRUE(testenv::script().shown().isEmpty());

    registerStub(QStringLiteral("TOnderhoudArtikelenForm"));
    // The same action object, on a main window that is already open: enabling follows the
    // registration without the menu being fetched again.
    EXPECT_TRUE(artikelen->isEnabled());
    // The main window's own commands and the copyrights are there from the start.
    for (const char *own : {"&Systeem/&Configuratiescherm", "&Systeem/&Printer instellingen",
                            "&Systeem/&Wachtwoord instellen", "&Systeem/&Afsluiten", "&Help/Help",
                            "&Help/Copyrights..."})
        EXPECT_TRUE(item(form, QString::fromUtf8(own))->isEnabled()) << own;
}

// The arrays run parallel to shortcutButtons() and shortcutLabels(): index 3 has "FACTURERING" as
// the label's text and TFaktureringForm as the window behind both button and label.
TEST_F(HfdMenu, ShortcutButtonsRunTheirMenuCommands)
{
    const char *classes[] = {"TOnderhoudOrdersForm", "TOnderhoudUrenForm", "TAfdrukkenAfleverbonForm2",
                             "TFaktureringForm", "TVBAFacturenForm", "TBackupMakenForm"};
    const char *captions[] = {"INVOEREN ORDERS", "INVOEREN UREN", "AFLEVERBONNEN",
                              "FACTURERING", "VBA FACTUREN", "RESERVEKOPIE MAKEN"};
    // Opened before the stubs are registered, the other way round from the test of the menu items,
    // so that the buttons can first be seen disabled.
    openMainWindow();
    // Without their windows the buttons cannot be used.
    for (TColorBtn *b : form->shortcutButtons())
        EXPECT_FALSE(b->isEnabled());
    for (const char *c : classes)
        registerStub(QString::fromLatin1(c));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(classes[i]);
        EXPECT_EQ(form->shortcutLabels()[i]->text(), QString::fromLatin1(captions[i]));
        testenv::script().clear();
        QTest::mouseClick(form->shortcutButtons()[i], Qt::LeftButton);
        ASSERT_NE(testenv::script().last(), nullptr);
        EXPECT_EQ(testenv::script().last()->objectName, QString::fromLatin1(classes[i]));
        // Emptied again between button and label, since both open the same class and the label's
        // check could otherwise pass on the button's window.
        testenv::script().clear();
        QTest::mouseClick(form->shortcutLabels()[i], Qt::LeftButton);
        ASSERT_NE(testenv::script().last(), nullptr);
        EXPECT_EQ(testenv::script().last()->objectName, QString::fromLatin1(classes[i]));
    }
}

// --- Zarn.ini, "Menu", "AlleOpdrachten" ----------------------------------------

namespace {

// setting() puts this ahead of the menu section, so that each test file keeps a company name
// whatever the menu setting is.
const QByteArray kCompanyName = "[BEDRIJF]\r\nBEDRIJFSNAAM=  Bakkerij Bol  \r\n";

// The menu of today with "Extra" after "&Mailing".
QList<std::pair<QString, QString>> withExtra()
{
    QList<std::pair<QString, QString>> out;
    for (const Item &i : kMenu) {
        // Matches the top menu alone, not "&Help/Help" and the others below it, so kExtra goes in
        // once, directly before "&Help" and thus after the last row of "&Mailing".
        if (QLatin1String(i.path) == QLatin1String("&Help"))
            for (const ExtraItem &e : kExtra)
                out.append({QString::fromUtf8(e.path), QString()});
        out.append({QString::fromUtf8(i.path), QString::fromUtf8(i.shortcut)});
    }
    return out;
}

} // namespace

// Writes the ini file and then works the menus by keyboard. setting() comes before
// openMainWindow() in each test, since the menu is examined as soon as the window is open. Paths
// are looked up again on each choice, so they refer to the form of that moment.
class HfdExtra : public HfdFixture {
protected:
    void setting(const QByteArray &menu) { writeFile(QStringLiteral("Zarn.ini"), kCompanyName + menu); }

    void activateForm() { menukit::activeer(form); }
    void chooseByLetters(const char *path) { menukit::kiesMetLetters(form, item(form, QString::fromUtf8(path))); }
    void chooseByArrows(const char *path) { menukit::kiesMetPijlen(form, item(form, QString::fromUtf8(path))); }
};

TEST_F(HfdExtra, WithoutTheSettingTheMenuIsThatOfTodayOneForOne)
{
    // Each of these must leave the menu alone: no section, N, an empty value, "Ja" where the
    // single letter J is asked for, another key in the right section, and the right key in another
    // section.
    const QByteArray off[] = {"", "[Menu]\r\nAlleOpdrachten=N\r\n", "[Menu]\r\nAlleOpdrachten=\r\n",
                              "[Menu]\r\nAlleOpdrachten=Ja\r\n", "[Menu]\r\nAndere=J\r\n",
                              "[Extra]\r\nAlleOpdrachten=J\r\n"};
    for (const QByteArray &ini : off) {
        SCOPED_TRACE(ini.toStdString());
        setting(ini);
        openMainWindow();
        const QList<Found> tree = menuTree(form);
        ASSERT_EQ(tree.size(), qsizetype(std::size(kMenu)));
        for (qsizetype i = 0; i < tree.size(); ++i) {
            EXPECT_EQ(tree[i].path, QString::fromUtf8(kMenu[i].path));
            EXPECT_EQ(tree[i].action->shortcut().toString(), QString::fromUtf8(kMenu[i].shortcut));
        }
        // Searches the whole form, so a menu that was made but not placed on the bar is caught as
        // well.
        EXPECT_EQ(form->findChild<QMenu *>(QStringLiteral("ExtraMI")), nullptr);
        // The menu depends on the file that was there when the form opened, so each round needs a
        // form of its own.
        delete form.data();
    }
}

TEST_F(HfdExtra, WithTheSettingExtraFollowsMailingWithEveryHiddenCommand)
{
    // The second file has section, key and value in small letters and blanks around the '=';
    // neither may make a difference.
    for (const QByteArray ini : {QByteArray("[Menu]\r\nAlleOpdrachten=J\r\n"), QByteArray("[menu]\r\nalleopdrachten = j\r\n")}) {
        SCOPED_TRACE(ini.toStdString());
        setting(ini);
        openMainWindow();
        const QList<Found> tree = menuTree(form);
        const auto expected = withExtra();
        ASSERT_EQ(tree.size(), expected.size());
        for (qsizetype i = 0; i < tree.size(); ++i) {
            EXPECT_EQ(tree[i].path, expected[i].first);
            EXPECT_EQ(tree[i].action->shortcut().toString(), expected[i].second) << expected[i].first.toStdString();
        }
        // Sets, because kHidden and kExtra are ordered differently. Comparing them for equality
        // works both ways: a hidden command without an item fails, and so does an item whose
        // command is not listed as hidden.
        QSet<QString> inExtra;
        for (const ExtraItem &e : kExtra) {
            QAction *a = item(form, QString::fromUtf8(e.path));
            ASSERT_NE(a, nullptr) << e.path;
            if (*e.method) {
                EXPECT_EQ(a->property("command").toString(), QString::fromLatin1(e.method)) << e.path;
                inExtra << QString::fromLatin1(e.method);
            }
        }
        QSet<QString> hidden;
        for (const char *m : kHidden)
            hidden << QString::fromLatin1(m);
        EXPECT_EQ(inExtra, hidden);
        EXPECT_EQ(item(form, QStringLiteral("&Extra"))->statusTip(), QStringLiteral("Alle overige functies van Zarn"));
        delete form.data();
    }
}

TEST_F(HfdExtra, AccessKeysAreOneLetterEachAndNeverTheSameTwice)
{
    setting("[Menu]\r\nAlleOpdrachten=J\r\n");
    openMainWindow();
    // Checks one menu level and returns its letters, so that two levels can be compared. Each call
    // starts with an empty set: the same letter may return in another group, such as P in
    // "&Productielijst" and in "Afdrukken &prijsniveau".
    const auto letters = [](const QList<QAction *> &actions, const char *where) {
        QSet<QChar> seen;
        for (QAction *a : actions) {
            if (a->isSeparator())
                continue;
            const QString t = a->text();
            EXPECT_EQ(t.count(QLatin1Char('&')), 1) << where << ": " << t.toStdString();
            const QChar k = menukit::toegangsLetter(t);
            EXPECT_TRUE(k.isLetter()) << where << ": " << t.toStdString();
            EXPECT_FALSE(seen.contains(k)) << where << ": " << t.toStdString();
            seen << k;
        }
        return seen;
    };
    const QSet<QChar> bar = letters(form->menuBar()->actions(), "menu bar");
    QMenu *extra = form->findChild<QMenu *>(QStringLiteral("ExtraMI"));
    ASSERT_NE(extra, nullptr);
    // The bar gives S, A, V, M, E and H, the groups P, R, C, B and T; "Sys&teem" has T where S
    // already belongs to "&Systeem".
    const QSet<QChar> groups = letters(extra->actions(), "Extra");
    // Nor does a group take a letter of the menu bar.
    EXPECT_FALSE(groups.intersects(bar));
    for (QAction *g : extra->actions()) {
        ASSERT_NE(g->menu(), nullptr) << g->text().toStdString();
        letters(g->menu()->actions(), g->text().toUtf8().constData());
    }
}

TEST_F(HfdExtra, EveryHiddenCommandOpensItsWindowByLettersAndByArrows)
{
    setting("[Menu]\r\nAlleOpdrachten=J\r\n");
    QPointer<QWidget> monitor;
    for (const ExtraItem &e : kExtra) {
        const QString cls = QString::fromLatin1(e.opens);
        // Windows that are already registered are not replaced by stubs, and the company selection
        // is answered through chooseCompany.
        if (cls.isEmpty() || hfd::hasWindow(cls) || cls == QLatin1String("SelectBedrijfForm"))
            continue;
        // The monitor is shown modeless and leaves no record in the script, so the test needs a
        // pointer of its own to see it.
        if (cls == QLatin1String("TSysMonForm"))
            registerStub(cls, [&monitor](QWidget *w) { monitor = w; });
        else
            registerStub(cls);
    }
    int purchaseOrders = 0;
    hfd::registerAction(QStringLiteral("BestellenAfdrukkenBestellingenMIClick"), [&] { ++purchaseOrders; });
    openMainWindow();
    // A company must be open before the rounds start, because OphalenZarn5tabellen1Click refuses
    // with a message at number 0. chooseCompany prepares the answer and the command after it uses
    // it.
    chooseCompany(3, QStringLiteral("Bakkerij Bol"));
    form->HoofdfunctiesSelecteerbedrijfMIClick();
    ASSERT_EQ(HuidigBedrijfsNummer, 3);
    // No manual in this test's folder: the contents command names its page.
    handleiding::ZetMap(QDir(dir).filePath(QStringLiteral("handleiding")));
    const QString help = QDir::toNativeSeparators(handleiding::Inhoud());

    for (const bool arrows : {false, true}) {
        for (const ExtraItem &e : kExtra) {
            if (!*e.method)
                continue;
            SCOPED_TRACE(std::string(e.path) + (arrows ? " by arrows" : " by letters"));
            const QString method = QString::fromLatin1(e.method);
            // The counter runs on over both passes, so the check compares with its value just
            // before this choice: 0 to 1 by letters, 1 to 2 by arrows.
            const int ordersBefore = purchaseOrders;
            testenv::script().clear();
            // This command opens the selection at once, so its answer has to be ready before the
            // menu is used.
            if (method == QLatin1String("HoofdfunctiesSelecteerbedrijfMIClick"))
                chooseCompany(3, QStringLiteral("Bakkerij Bol"));
            if (arrows)
                chooseByArrows(e.path);
            else
                chooseByLetters(e.path);
            EXPECT_EQ(menukit::openMenu(), nullptr) << "the menu closes";
            if (method == QLatin1String("Sysmon1Click")) {
                ASSERT_TRUE(monitor);
                EXPECT_TRUE(monitor->isVisible());
                EXPECT_TRUE(testenv::script().shown().isEmpty()) << "shown without waiting";
                // Deleted so that the second pass starts without a monitor and its assert sees the
                // new one.
                delete monitor.data();
                // Back from a modeless window the main window asks for the company.
                chooseCompany(3, QStringLiteral("Bakkerij Bol"));
                activateForm();
                // One, because the script was emptied at the start of this round; the selections
                // of earlier rounds do not count.
                EXPECT_EQ(modalsOf(QStringLiteral("SelectBedrijfForm")), 1);
            } else if (method == QLatin1String("BestellenAfdrukkenBestellingenMIClick")) {
                EXPECT_EQ(purchaseOrders, ordersBefore + 1);
            } else if (method == QLatin1String("Inhoudsopgave1Click")) {
                EXPECT_EQ(testenv::script().texts(),
                          QStringList{QStringLiteral("Het helpbestand \"%1\" is niet gevonden.").arg(help)});
            } else {
                ASSERT_NE(testenv::script().last(), nullptr);
                const dlg::Shown &shown = *testenv::script().last();
                EXPECT_EQ(shown.kind, dlg::Kind::Modal);
                EXPECT_TRUE(shown.objectName == QLatin1String(e.opens) || shown.className == QLatin1String(e.opens))
                    << shown.objectName.toStdString() << " " << shown.className.toStdString();
            }
            EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
        }
    }
    // The action refers to the local purchaseOrders and must not outlive it.
    hfd::unregisterAction(QStringLiteral("BestellenAfdrukkenBestellingenMIClick"));
}

TEST_F(HfdExtra, FetchingTablesWithoutACompanySaysSoAsItsCommandDoes)
{
    setting("[Menu]\r\nAlleOpdrachten=J\r\n");
    // With the window registered the item can be chosen; what stops it is the company number 0,
    // which the command itself reports.
    registerStub(QStringLiteral("TOphalenZarn5TabellenForm"));
    openMainWindow();
    ASSERT_EQ(HuidigBedrijfsNummer, 0);
    testenv::script().clear();
    chooseByLetters("&Extra/Sys&teem/&Ophalen van zarn 5 tabellen");
    EXPECT_EQ(testenv::script().texts(), QStringList{QStringLiteral("Er is geen bedrijf geopend")});
    ASSERT_NE(testenv::script().last(), nullptr);
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
    EXPECT_EQ(modalsOf(QStringLiteral("TOphalenZarn5TabellenForm")), 0);
}

TEST_F(HfdExtra, AnItemWhoseWindowIsNotThereCannotBeChosen)
{
    setting("[Menu]\r\nAlleOpdrachten=J\r\n");
    openMainWindow();
    QAction *bakmatrix = item(form, QStringLiteral("&Extra/&Productie/Afdrukken &bakmatrix"));
    ASSERT_NE(bakmatrix, nullptr);
    // Disabled as long as no TAfdrukkenBakmatrixForm is registered; registering it enables the
    // same action while the main window stays open.
    EXPECT_FALSE(bakmatrix->isEnabled());
    registerStub(QStringLiteral("TAfdrukkenBakmatrixForm"));
    EXPECT_TRUE(bakmatrix->isEnabled());
}
