// The menu tree of the main window.

#include "core/hoofdvenster/hoofdvenster.h"

#include "core/hoofdvenster/hoofdvensteromgeving.h"
#include "platform/controls/colorbutton.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace {

// The menu item of a handler is named as the handler without "Click".
QString itemName(const QString &method)
{
    // The suffix is five characters long: "Baklijst1Click" gives "Baklijst1". A name without the
    // suffix is returned unchanged.
    return method.endsWith(QLatin1String("Click")) ? method.chopped(5) : method;
}

// Adds a menu at the right end of the bar, so the order of the calls is the order on screen. The
// menu gets the given object name and its title action the same name with "Item" behind it, as in
// "VerkoopMI" and "VerkoopMIItem", which keeps the two apart when looked up by name.
QMenu *topMenu(QMenuBar *bar, const QString &caption, const QString &name, const QString &hint)
{
    QMenu *m = bar->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name + QStringLiteral("Item"));
    m->menuAction()->setStatusTip(hint);
    m->menuAction()->setToolTip(hint);
    // Qt hides the tooltips of menu items by default; this turns them on for the items inside this
    // menu.
    m->setToolTipsVisible(true);
    return m;
}

// Names the menu and its title action in the same way as topMenu, but sets no hint. The submenu
// takes the next place in the parent, between the items added before and after it.
QMenu *subMenu(QMenu *parent, const QString &caption, const QString &name)
{
    QMenu *m = parent->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name + QStringLiteral("Item"));
    return m;
}

// The commands that no other item, button or key offers, grouped by
// subsystem, each under the caption of the window it opens. A row without a
// method opens a submenu (its name given), a row with neither is a
// separator; the items after a submenu row belong to it.
struct ExtraItem {
    // A null caption marks a separator; buildExtraMenu tests this before it looks at the other two
    // fields.
    const char *caption;
    // Read for submenu rows only, as the object name of the submenu; null in the other rows.
    const char *name;
    // The full handler name including "Click", which is what runCommand expects.
    const char *method;
};

// The order of the rows is the layout. The first row opens "&Productie", the four after it become
// its items, and "&Recepten en inkoop" starts the next group. A separator falls inside the group
// that is open at that point. The first row has to open a submenu, or the items before the first
// group would land directly in "Extra". Moving a row past a submenu row moves it to another group.
const ExtraItem kExtra[] = {
    {"&Productie", "ExtraProductieMI", nullptr},
    {"Afdrukken &bakmatrix", nullptr, "BakMatrixClick"},
    {"Afdrukken b&estelbonnen", nullptr, "Bestelbon1Click"},
    {"Afdrukken &routelijst", nullptr, "Routelijst1Click"},
    {"Afdrukken baklijst &per routekode", nullptr, "VerkoopAfdrukkenBaklijstoprouteMIClick"},
    {"&Recepten en inkoop", "ExtraReceptenMI", nullptr},
    {"&Receptuur", nullptr, "AlgemeenOnderhoudReceptenMIClick"},
    {"Afdrukken rec&epten", nullptr, "Recepten2Click"},
    {"Onderhoud recepten per pro&duktiegroep", nullptr, "Receptenproduktiegroep1Click"},
    {"Afdrukken recepten per produ&ktiegroep", nullptr, "ReceptenProduktiegroep2Click"},
    {nullptr, nullptr, nullptr},
    {"&Productielijst", nullptr, "Drogestofberekening1Click"},
    {"&Calculatie", nullptr, "Prijscalculatiebanket1Click"},
    {nullptr, nullptr, nullptr},
    {"Onderhoud groot&handel gegevens", nullptr, "Groothandel1Click"},
    {"Onderhoud &grondstoffen", nullptr, "Grondstoffen2Click"},
    {"Onderhoud &assortiment bestellingen", nullptr, "Assortimentbestellingen1Click"},
    {"&Invoeren van Bestellingen", nullptr, "BestellenOnderhoudBestellingenMIClick"},
    {"Onderhoud gro&ssierprijzen", nullptr, "Grossierprijzen1Click"},
    {"&Bestellingen", nullptr, "BestellenAfdrukkenBestellingenMIClick"},
    {"&Catalogus", "ExtraCatalogusMI", nullptr},
    {"Onderhoud &sorteringen", nullptr, "AlgemeenOnderhoudSorteringenMIClick"},
    {"Onderhoud prijsafspraken per klant/&artikel", nullptr, "VerkoopOnderhoudKortingPerKlantPerArtikelMIClick"},
    {"Onderhoud prijsafspraken per klant/artikel&groep", nullptr,
     "VerkoopOnderhoudKortingPerKlantPerArtikelgroepMIClick"},
    {"Afdrukken &prijsniveau", nullptr, "Prijsniveau1Click"},
    {"Afdrukken a&ctieprijzen", nullptr, "Actieprijzen1Click"},
    {"&Boekhoudkoppeling", "ExtraBoekhoudkoppelingMI", nullptr},
    {"&Consistentie controle klanten TOVRA / LUM", nullptr, "ZarnLumklanten1Click"},
    {"Sys&teem", "ExtraSysteemMI", nullptr},
    {"&Kies uw bedrijf", nullptr, "HoofdfunctiesSelecteerbedrijfMIClick"},
    {"&Info", nullptr, "About1Click"},
    {"&Converteren van ZARN 4 tabellen", nullptr, "ConverteerZARN4tabellenClick"},
    {"&Ophalen van zarn 5 tabellen", nullptr, "OphalenZarn5tabellen1Click"},
    {"Inhou&dsopgave", nullptr, "Inhoudsopgave1Click"},
    {"Systeem &monitor", nullptr, "Sysmon1Click"},
};

} // namespace

// Creates one item and ties it to a command by name. The method name serves three ends: without
// its suffix it is the object name, in full it is the property "command" that updateCommandStates
// reads back, and it is what runCommand receives when the item is chosen. The action is returned
// so that the caller can add a shortcut.
QAction *THoofdForm::addItem(QMenu *menu, const QString &caption, const QString &method)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(itemName(method));
    a->setProperty("command", method);
    // The name is captured by value because the parameter is a reference that is gone when the
    // item is chosen. With this window as context, Qt drops the connection when the window is
    // destroyed.
    connect(a, &QAction::triggered, this, [this, method] { runCommand(method); });
    // Only names found in the command list are kept for updateCommandStates. An item whose name is
    // not found there keeps the enabled state it has.
    if (hfd::command(method))
        m_commandItems << a;
    return a;
}

// Builds the bar from left to right and keeps the three menus that MenuItemsEnable switches on. It
// adds to the bar without clearing it, so a second call would double the menus. No enabled state
// is set here; that is left to MenuItemsEnable and updateCommandStates.
void THoofdForm::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu *s = topMenu(bar, QStringLiteral("&Systeem"), QStringLiteral("HoofdmenuSysteemMI"),
                       QStringLiteral("Systeemfuncties van Zarn"));
    addItem(s, QStringLiteral("&Configuratiescherm"), QStringLiteral("HoofdmenuConfiguratieschermMIClick"));
    addItem(s, QStringLiteral("&Printer instellingen"), QStringLiteral("HoofdmenuPrinterinstellingenMIClick"));
    addItem(s, QStringLiteral("Formulieren printers"), QStringLiteral("SelecteerprintersMIClick"));
    s->addSeparator();
    addItem(s, QStringLiteral("Reservekopie &maken"), QStringLiteral("Backupmaken1Click"));
    addItem(s, QStringLiteral("Reservekopie &lezen"), QStringLiteral("Backupophalen1Click"));
    s->addSeparator();
    addItem(s, QStringLiteral("Update tabellen"), QStringLiteral("Updatetabellen1Click"));
    s->addSeparator();
    // Setting a password has no command.
    s->addAction(QStringLiteral("&Wachtwoord instellen"))->setObjectName(QStringLiteral("Wachtwoordinstellen1"));
    s->addSeparator();
    // The item leads to close(), so the shortcut goes through the same closeEvent as any other way
    // of closing the window.
    addItem(s, QStringLiteral("&Afsluiten"), QStringLiteral("HoofdfunctiesAfsluitenMIClick"))
        ->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));

    // Kept in a member, like the menus for sales and mailing below, because MenuItemsEnable needs
    // it after a company has been chosen.
    m_algemeenMenu = topMenu(bar, QStringLiteral("&Algemeen"), QStringLiteral("AlgemeenMI"),
                             QStringLiteral("Algemene functies van Zarn"));
    QMenu *o = subMenu(m_algemeenMenu, QStringLiteral("&Onderhoud"), QStringLiteral("AlgemeenOnderhoudMI"));
    addItem(o, QStringLiteral("Artikelen"), QStringLiteral("AlgemeenOnderhoudArtikelenMIClick"));
    // Captions and handler names do not always use the same words: "Subgroepen" belongs to the
    // handler with Artikelgroepen in its name, and "Hoofdgroepen" to the one with
    // Produktiegroepen. Search by handler name, not by caption, when tracing an item.
    addItem(o, QStringLiteral("Subgroepen"), QStringLiteral("AlgemeenOnderhoudArtikelgroepenMIClick"));
    addItem(o, QStringLiteral("Hoofdgroepen"), QStringLiteral("AlgemeenOnderhoudProduktiegroepenMIClick"));
    addItem(o, QStringLiteral("Grondstoffen"), QStringLiteral("AlgemeenOnderhoudGrondstoffenMIClick"));
    o->addSeparator();
    addItem(o, QStringLiteral("Prijs verhoging/verlaging..."), QStringLiteral("VerkoopPrijswijzigingMIClick"));
    o->addSeparator();
    addItem(o, QStringLiteral("Klanten"), QStringLiteral("VerkoopOnderhoudDebiteurenAanvullingenMIClick"));
    addItem(o, QStringLiteral("Klokklanten"), QStringLiteral("Klokklanten1Click"));
    addItem(o, QStringLiteral("Standaard bestellingen"), QStringLiteral("VerkoopOnderhoudStandaardBestellingenMIClick"));
    // The menu "Extra" has items for the same kinds of price agreements that run other commands,
    // so a change to one of them does not reach the other.
    addItem(o, QStringLiteral("Prijsafspraken per klant/artikel"), QStringLiteral("Prijsafsprakentest1Click"));
    addItem(o, QStringLiteral("Prijsafspraken per klant/artikelgroep"),
            QStringLiteral("Prijsafsprakenperklantartikelgroepbetaversie1Click"));
    addItem(o, QStringLiteral("Routes..."), QStringLiteral("VerkoopOnderhoudRoutesMIClick"));
    addItem(o, QStringLiteral("Titulatuur en aanhef..."), QStringLiteral("Titulatuurenaanhef1Click"));
    o->addSeparator();
    addItem(o, QStringLiteral("Verkoop stamgegevens"), QStringLiteral("VerkoopOnderhoudVerkoopKonstantenMIClick"));
    o->addSeparator();
    addItem(o, QStringLiteral("Stamgegevens"), QStringLiteral("AlgemeenOnderhoudBedrijfsKonstantenMIClick"));
    m_algemeenMenu->addSeparator();
    QMenu *a = subMenu(m_algemeenMenu, QStringLiteral("&Afdrukken"), QStringLiteral("AlgemeenAfdrukkenMI"));
    // The captions of this submenu repeat those of the maintenance submenu above, but each item
    // has a command of its own: "Artikelen" runs Artikelen1Click here and
    // AlgemeenOnderhoudArtikelenMIClick there.
    addItem(a, QStringLiteral("Artikelen"), QStringLiteral("Artikelen1Click"));
    addItem(a, QStringLiteral("Subgroepen"), QStringLiteral("AlgemeenAfdrukkenArtikelgroepenClick"));
    addItem(a, QStringLiteral("Hoofdgroepen"), QStringLiteral("AlgemeenAfdrukkenProduktiegroepenClick"));
    addItem(a, QStringLiteral("Grondstoffen"), QStringLiteral("Grondstoffen1Click"));
    addItem(a, QStringLiteral("Produktetiketten"), QStringLiteral("ProduktEtikettenClick"));
    a->addSeparator();
    addItem(a, QStringLiteral("Klanten"), QStringLiteral("Debiteuren1Click"));
    addItem(a, QStringLiteral("Standaard bestellingen"), QStringLiteral("StandaardbestellingenClick"));
    addItem(a, QStringLiteral("Korting per klant/artikel"), QStringLiteral("Kortingper1Click"));
    addItem(a, QStringLiteral("Korting per klant/artikelgroep"), QStringLiteral("Kortingperklantartikelgroep1Click"));
    addItem(a, QStringLiteral("Routes"), QStringLiteral("Routes1Click"));

    m_verkoopMenu = topMenu(bar, QStringLiteral("&Verkoop"), QStringLiteral("VerkoopMI"),
                            QStringLiteral("Verkoop functies van Zarn"));
    QMenu *v = m_verkoopMenu;
    addItem(v, QStringLiteral("Invoeren orders"), QStringLiteral("Onderhoudbestellingen1Click"));
    QMenu *va = subMenu(v, QStringLiteral("Afdrukken"), QStringLiteral("VerkoopAfdrukkenMI"));
    // The caption "Productielijst" also occurs in the menu "Extra", where it runs
    // Drogestofberekening1Click instead of this command.
    addItem(va, QStringLiteral("Productielijst"), QStringLiteral("Baklijst1Click"));
    addItem(va, QStringLiteral("Afleverbon"), QStringLiteral("Afleverbon1Click"));
    addItem(va, QStringLiteral("Verdeellijst"), QStringLiteral("Verdeellijst1Click"));
    addItem(va, QStringLiteral("Openstaande bestellingen"), QStringLiteral("Openstaandebestellingen1Click"));
    va->addSeparator();
    addItem(va, QStringLiteral("&Productie-etiketten"), QStringLiteral("Afdrukkenbesteletiketten1Click"));
    va->addSeparator();
    addItem(va, QStringLiteral("Prijslijst per klant"), QStringLiteral("Prijslijstperdebiteur1Click"));
    // Added to the sales menu itself again, so it stands below the submenu "Afdrukken" and not in
    // it.
    addItem(v, QStringLiteral("Facturering"), QStringLiteral("Fakturering1Click"));
    addItem(v, QStringLiteral("Faktuurregister"), QStringLiteral("Faktuur1Click"));
    QMenu *om = subMenu(v, QStringLiteral("Omzetstatistiek"), QStringLiteral("OmzetstatistiekMI"));
    addItem(om, QStringLiteral("Afdrukken..."), QStringLiteral("AfdrukkenOmzetClick"));
    addItem(om, QStringLiteral("Opschonen"), QStringLiteral("OpschonenOmzetClick"));
    addItem(om, QStringLiteral("Grafiek"), QStringLiteral("Grafiek1Click"));
    v->addSeparator();
    addItem(v, QStringLiteral("Invoeren &uren"), QStringLiteral("Invoerenuren1Click"));
    v->addSeparator();
    addItem(v, QStringLiteral("VBA facturen verwerken"), QStringLiteral("VBAfacturenverwerken1Click"));
    v->addSeparator();
    addItem(v, QStringLiteral("Tafelstatistiek"), QStringLiteral("Tafelstatistiek1Click"));

    m_mailingMenu = topMenu(bar, QStringLiteral("&Mailing"), QStringLiteral("MailingMI"),
                            QStringLiteral("Mailing functies van Zarn"));
    QMenu *m = m_mailingMenu;
    addItem(m, QStringLiteral("Afdrukken mailing..."), QStringLiteral("Afdrukkenbrieven1Click"));
    m->addSeparator();
    QMenu *mo = subMenu(m, QStringLiteral("Onderhoud"), QStringLiteral("MailingOnderhoudMI"));
    addItem(mo, QStringLiteral("Klanten..."), QStringLiteral("MailingOnderhoudDebiteurenMIClick"));
    addItem(mo, QStringLiteral("Brieven..."), QStringLiteral("MailingOnderhoudBrievenMIClick"));
    mo->addSeparator();
    addItem(mo, QStringLiteral("Mailingkonstanten..."), QStringLiteral("Mailingkonstanten1Click"));
    QMenu *ma = subMenu(m, QStringLiteral("Afdrukken"), QStringLiteral("MailingAfdrukkenMI"));
    addItem(ma, QStringLiteral("Klanten..."), QStringLiteral("MailingAfdrukkenKlantenMIClick"));
    addItem(ma, QStringLiteral("Etiketten..."), QStringLiteral("MailingAfdrukkenEtikettenA4MIClick"));

    // The setting is read once, while the menu is being built, so a change in Zarn.ini shows only
    // after the window is created anew. The place of this call puts "Extra" between "Mailing" and
    // "Help".
    if (hfd::platform::allCommands())
        buildExtraMenu();

    QMenu *h = topMenu(bar, QStringLiteral("&Help"), QStringLiteral("HelpMI"), QStringLiteral("Help bij Zarn"));
    addItem(h, QStringLiteral("Help"), QStringLiteral("Helpfunctietoetsen1Click"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    h->addSeparator();
    addItem(h, QStringLiteral("Copyrights..."), QStringLiteral("Copyrights1Click"));
}

// Turns the rows of kExtra into submenus, items and separators in a single pass. The items go
// through addItem, so they run and are enabled in the same way as those of the fixed menus.
void THoofdForm::buildExtraMenu()
{
    QMenu *extra = topMenu(menuBar(), QStringLiteral("&Extra"), QStringLiteral("ExtraMI"),
                           QStringLiteral("Alle overige functies van Zarn"));
    // The menu that receives the next item or separator; each submenu row replaces it.
    QMenu *groep = extra;
    for (const ExtraItem &e : kExtra) {
        // The caption is tested first because a separator row has no method either and would
        // otherwise be taken for a submenu.
        if (!e.caption)
            groep->addSeparator();
        else if (!e.method)
            groep = subMenu(extra, QString::fromUtf8(e.caption), QString::fromLatin1(e.name));
        else
            addItem(groep, QString::fromUtf8(e.caption), QString::fromLatin1(e.method));
    }
}

// Enables the three menu titles only; the items inside keep the state that updateCommandStates
// gave them. The menus must exist, so buildMenu has to run first. Nothing here disables the titles
// again.
void THoofdForm::MenuItemsEnable()
{
    m_algemeenMenu->menuAction()->setEnabled(true);
    m_verkoopMenu->menuAction()->setEnabled(true);
    m_mailingMenu->menuAction()->setEnabled(true);
}

// Brings the menu items and the shortcut rows in line with what the program can open at this
// moment. It can be called repeatedly, since it sets each state outright instead of toggling it.
void THoofdForm::updateCommandStates()
{
    // A command whose window is not part of the program (yet) cannot be chosen.
    for (QAction *a : std::as_const(m_commandItems))
        if (const hfd::CommandInfo *c = hfd::command(a->property("command").toString()))
            a->setEnabled(hfd::available(*c));
    // Row i joins three things by position: shortcutMethod(i), m_buttons[i] and m_labels[i]. The
    // two lists must therefore have the same length and order, from top to bottom. A row whose
    // method is not in the command list keeps its state.
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (const hfd::CommandInfo *c = hfd::command(shortcutMethod(i))) {
            const bool on = hfd::available(*c);
            // Button and label change together, so the text looks grey whenever the button cannot
            // be pressed.
            m_buttons[i]->setEnabled(on);
            m_labels[i]->setEnabled(on);
        }
    }
}
