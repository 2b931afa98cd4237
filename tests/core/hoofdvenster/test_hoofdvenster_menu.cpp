// The menu tree of the main window and how its commands open their windows.

#include "hoofdvensterfixture.h"
#include "core/hoofdvenster/vensteropdrachten.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// One line per item in menu order: the path of captions, "-" for a
// separator; then the shortcut and the window class the item opens
// (empty for the main window's own commands).
struct Item {
    const char *path;
    const char *shortcut;
    const char *opens;
};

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

struct Found {
    QString path;
    QAction *action;
};

void walk(const QList<QAction *> &actions, const QString &prefix, QList<Found> &out)
{
    for (QAction *a : actions) {
        const QString path = prefix + (a->isSeparator() ? QStringLiteral("-") : a->text());
        out.append({path, a});
        if (QMenu *m = a->menu())
            walk(m->actions(), path + QLatin1Char('/'), out);
    }
}

QList<Found> menuTree(THoofdForm *form)
{
    QList<Found> out;
    walk(form->menuBar()->actions(), QString(), out);
    return out;
}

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
        testenv::script().clear();
        a->trigger();
        ASSERT_NE(testenv::script().last(), nullptr);
        EXPECT_EQ(testenv::script().last()->kind, dlg::Kind::Modal);
        const dlg::Shown &shown = *testenv::script().last();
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
    form->AlgemeenOnderhoudArtikelenMIClick();
    EXPECT_TRUE(testenv::script().shown().isEmpty());

    registerStub(QStringLiteral("TOnderhoudArtikelenForm"));
    EXPECT_TRUE(artikelen->isEnabled());
    // The main window's own commands and the copyrights are there from the start.
    for (const char *own : {"&Systeem/&Configuratiescherm", "&Systeem/&Printer instellingen",
                            "&Systeem/&Wachtwoord instellen", "&Systeem/&Afsluiten", "&Help/Help",
                            "&Help/Copyrights..."})
        EXPECT_TRUE(item(form, QString::fromUtf8(own))->isEnabled()) << own;
}

TEST_F(HfdMenu, ShortcutButtonsRunTheirMenuCommands)
{
    const char *classes[] = {"TOnderhoudOrdersForm", "TOnderhoudUrenForm", "TAfdrukkenAfleverbonForm2",
                             "TFaktureringForm", "TVBAFacturenForm", "TBackupMakenForm"};
    const char *captions[] = {"INVOEREN ORDERS", "INVOEREN UREN", "AFLEVERBONNEN",
                              "FACTURERING", "VBA FACTUREN", "RESERVEKOPIE MAKEN"};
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
        testenv::script().clear();
        QTest::mouseClick(form->shortcutLabels()[i], Qt::LeftButton);
        ASSERT_NE(testenv::script().last(), nullptr);
        EXPECT_EQ(testenv::script().last()->objectName, QString::fromLatin1(classes[i]));
    }
}
