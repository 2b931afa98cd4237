// Maintenance windows built from their rows: the controls each kind makes
// with its component name, tabs, groups and data panels enabled per state,
// the tab order and the first field per tab, read-only, computed and
// unbound rows, a button beside a field, the first showing on a key, a
// window that only changes, the record that another PC holds, the key's row
// with a caption, a button and a read-only field, and the rows of a frame
// that is no maintenance window.

#include "onderhoudfixture.h"
#include "onderhoudkit.h"

#include "core/vensters/onderhoud.h"
#include "platform/controls/dateedit.h"
#include "platform/controls/dbcontrols.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using onderhoudkit::browsing;
using onderhoudkit::inMode;

// The shortest maintenance window: options, rows and a check.
class TOnderhoudRoutesForm : public TOnderhoudForm {
public:
    // ZetOnderhoud hands over the table, the key field and the options, and BouwVenster then makes
    // the controls from the rows in the order they are listed. Each window in these tests is put
    // together in this order.
    TOnderhoudRoutesForm(db::Table *tabel, db::DataSource *ds)
    {
        OnderhoudOpties o;
        o.numeriekeSleutel = true;
        o.verwijderVraag = QStringLiteral("Wilt U deze Route verwijderen ?");
        o.navigatorNaam = QStringLiteral("RoutesDBNavigator");
        ZetOnderhoud(tabel, QStringLiteral("Kode"), o);
        BouwVenster(ds, {
            onderhoud::Sleutel(QStringLiteral("Kode")),
            onderhoud::Edit(QStringLiteral("Omschrijving"), "OmschrijvingDBEdit", QStringLiteral("Omschrijving")),
        });
    }

protected:
    // A false result refuses the save and leaves the window in its mode, so the user can go on
    // typing at once. The message comes first and the focus goes to the field afterwards, so the
    // field has the focus when the message is gone.
    bool Controleer() override
    {
        // The text is trimmed, so a description of nothing but spaces counts as empty too.
        if (Veld<QLineEdit>("OmschrijvingDBEdit")->text().trimmed().isEmpty()) {
            Informatie(QStringLiteral("U moet een omschrijving invullen!"));
            GaNaar(Veld("OmschrijvingDBEdit"));
            return false;
        }
        return true;
    }
};

// Every kind of row on two tabs.
class TAlleRijenForm : public TOnderhoudForm {
public:
    // The options come in by value, so the caller's own set is not changed. The four set below
    // override whatever the caller gave; others, such as alleenWijzigen, pass through as they
    // came.
    TAlleRijenForm(db::Table *tabel, db::DataSource *ds, OnderhoudOpties o = {})
    {
        o.numeriekeSleutel = true;
        o.vraagVoorToevoegen = false;
        o.navigatorNaam = QStringLiteral("RoutesDBNavigator");
        // The first showing goes to key 2 instead of the first record. The expected texts "2" and
        // "14", and the key 2 that is still there after a save, rest on this number.
        o.beginSleutel = [] { return QVariant(2); };
        ZetOnderhoud(tabel, QStringLiteral("Kode"), o);
        // Paneel and Groep are each closed by an Einde, while a Tab has none of its own: the next
        // Tab row simply begins a new page. The key row stands before the Paneel row, so it is on
        // the first tab but outside the data panel and stays usable while browsing.
        BouwVenster(ds, {
            onderhoud::Tekst({}, "KodeDBText", QStringLiteral("Kode")),
            onderhoud::Berekend(QStringLiteral("Lengte"), "LengteLabel",
                                [ds] { return QString::number(ds->dataSet()->fieldByName("Omschrijving").asString().size()); }),
            onderhoud::Tab("AlgemeenTabSheet", QStringLiteral("Algemeen")),
            onderhoud::Sleutel(QStringLiteral("Kode")).MetLengte(4).AlleenCijfers(),
            onderhoud::Paneel("AlgemeenDataPanel"),
            onderhoud::Edit(QStringLiteral("Omschrijving"), "OmschrijvingDBEdit", QStringLiteral("Omschrijving")),
            onderhoud::Memo(QStringLiteral("Opmerking"), "OpmerkingDBMemo", QStringLiteral("Opmerking")),
            onderhoud::Datum(QStringLiteral("Vanaf"), "VanafDBEdit", QStringLiteral("Vanaf")),
            onderhoud::Einde(),
            onderhoud::Tab("FinancieelTabSheet", QStringLiteral("Financieel")),
            onderhoud::JN(QStringLiteral("Actief ?"), "ActiefDBComboBox", QStringLiteral("Actief")).ControleBijWijzigen(),
            onderhoud::Getal(QStringLiteral("Afstand"), "AfstandDBEdit", QStringLiteral("Afstand"), QStringLiteral("0.00"))
                .MetEenheid(QStringLiteral("km")),
            onderhoud::Keuzelijst(QStringLiteral("Dag"), "DagDBComboBox", QStringLiteral("Dag"), {"ma", "di", "wo"}),
            onderhoud::Groep("LosGroupBox", QStringLiteral("Niet in de tabel")),
            onderhoud::Edit(QStringLiteral("Map"), "MapEdit").AlleenLezen().MetKnop("MapBitBtn", QStringLiteral("..."),
                                                                              [this] { ++geklikt; }),
            onderhoud::Getal(QStringLiteral("Marge"), "MargeEdit").Breedte(4),
            onderhoud::Einde(),
        });
    }
    // Counts the runs of the handler behind MapBitBtn, so that a test can tell one click from none
    // or two.
    int geklikt = 0;
};

// The fixture knows its window only as a TOnderhoudForm, because each test opens a class of its
// own with open(). The table and the data source are shared by whatever window is opened on them.
class Rijen : public OnderhoudFixture<TOnderhoudForm> {
protected:
    // It calls BedrijfFixture's SetUp directly and opens no window here: the table must have its
    // extra fields before a window binds to them, and each test chooses its window itself.
    void SetUp() override
    {
        BedrijfFixture::SetUp();
        using namespace db::fields;
        // The name is repeated as often as its key: key 1 gives "Route 1", key 2 gives "Route
        // 2Route 2" and key 3 has three copies. The lengths 7, 14 and 21 therefore differ, and a
        // computed label that lags behind the record shows up. The added fields get no value from
        // this function.
        MaakRoutes({memo(QStringLiteral("Opmerking")), date(QStringLiteral("Vanaf")), text(QStringLiteral("Actief"), 1),
                    real(QStringLiteral("Afstand")), text(QStringLiteral("Dag"), 2)},
                   [](int k) { return QStringLiteral("Route %1").arg(k).repeated(k); });
    }

    // Makes the window on the fixture's table and data source, with further arguments passed on to
    // its constructor. The fixture's form is set before the window shows, and the result keeps the
    // exact type, so a test can reach members such as geklikt.
    template<class W, class... A>
    W *open(A &&...args)
    {
        auto *w = new W(tabel.get(), ds.get(), std::forward<A>(args)...);
        form = w;
        w->show();
        settle();
        return w;
    }

    // Null when no widget of the program has the keyboard focus, so the tests that read its object
    // name need the opened window to be the active one.
    QWidget *focus() const { return QApplication::focusWidget(); }
};

// One pass through the window's states: browsing, changing, a save that Controleer refuses, and a
// save that succeeds. The refused save must leave both the mode and the focus in place, since the
// test types on without another click.
TEST_F(Rijen, TheShortestWindowBrowsesChangesAndChecks)
{
    open<TOnderhoudRoutesForm>();
    EXPECT_TRUE(browsing(form));
    auto *omschrijving = form->findChild<controls::DBEdit *>(QStringLiteral("OmschrijvingDBEdit"));
    ASSERT_TRUE(omschrijving);
    EXPECT_EQ(omschrijving->dataField(), QStringLiteral("Omschrijving"));
    ASSERT_TRUE(form->findChild<controls::DBNavigator *>(QStringLiteral("RoutesDBNavigator")));

    click(form, "WijzigenBitBtn");
    EXPECT_TRUE(inMode(form));
    EXPECT_EQ(focus(), omschrijving);
    omschrijving->selectAll();
    // The field is emptied with a real key press, so the change takes the same path as a user's
    // typing.
    QTest::keyClick(omschrijving, Qt::Key_Backspace);
    click(form, "OpslaanBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral("U moet een omschrijving invullen!")});
    EXPECT_TRUE(inMode(form));
    EXPECT_EQ(focus(), omschrijving);
    QTest::keyClicks(omschrijving, QStringLiteral("Noord"));
    click(form, "OpslaanBitBtn");
    EXPECT_TRUE(browsing(form));
    // Read back from the table, not from the control, so the check fails if the text stayed in the
    // edit. Without a beginSleutel this window opened on key 1.
    EXPECT_EQ(tabel->lookup(QStringLiteral("Kode"), 1, QStringLiteral("Omschrijving")).toString(),
              QStringLiteral("Noord"));
}

// The class name is checked for every row, but the field only where the control casts to DBEdit.
// For the other kinds the field given here is not compared.
struct SoortGeval {
    const char *naam;
    const char *klasse;
    const char *veld; // empty: unbound
};

// The same kind of row gives a different control with and without a field: an Edit with a field
// becomes a DBEdit, while the two-argument Edit behind MapEdit becomes a plain QLineEdit. Getal
// does the same for AfstandDBEdit and MargeEdit.
TEST_F(Rijen, EachKindMakesItsControlWithItsComponentName)
{
    open<TAlleRijenForm>();
    const SoortGeval gevallen[] = {
        {"KodeDBText", "controls::DBLabel", "Kode"},
        {"LengteLabel", "QLabel", ""},
        {"OmschrijvingDBEdit", "controls::DBEdit", "Omschrijving"},
        {"OpmerkingDBMemo", "controls::DBMemo", "Opmerking"},
        {"VanafDBEdit", "controls::DBEdit", "Vanaf"},
        {"ActiefDBComboBox", "controls::DBChoiceBox", "Actief"},
        {"AfstandDBEdit", "controls::DBEdit", "Afstand"},
        {"DagDBComboBox", "controls::DBComboBox", "Dag"},
        {"MapEdit", "QLineEdit", ""},
        {"MapBitBtn", "QPushButton", ""},
        {"MargeEdit", "QLineEdit", ""},
        {"AlgemeenTabSheet", "QWidget", ""},
        {"AlgemeenDataPanel", "QWidget", ""},
        {"LosGroupBox", "QGroupBox", ""},
        {"PageControl1", "QTabWidget", ""},
    };
    for (const SoortGeval &g : gevallen) {
        QWidget *w = form->findChild<QWidget *>(QString::fromLatin1(g.naam));
        // The assert stops the test before a missing control is used, and the name in the message
        // tells which row failed.
        ASSERT_TRUE(w) << g.naam;
        // The name must be exactly equal, so a control that merely derives from the expected class
        // and has its own meta-object fails as well.
        EXPECT_STREQ(w->metaObject()->className(), g.klasse) << g.naam;
        if (auto *e = qobject_cast<controls::DBEdit *>(w)) {
            EXPECT_EQ(e->dataField(), QString::fromLatin1(g.veld)) << g.naam;
        }
    }
    EXPECT_EQ(form->findChild<QLineEdit *>(QStringLiteral("ZoekEdit"))->maxLength(), 4);
    EXPECT_TRUE(form->findChild<QLineEdit *>(QStringLiteral("MapEdit"))->isReadOnly());
    // Exactly the three choices given in the row; no empty choice is added to them.
    EXPECT_EQ(form->findChild<QComboBox *>(QStringLiteral("DagDBComboBox"))->count(), 3);
    auto *tabs = form->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Algemeen"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Financieel"));
    EXPECT_EQ(form->findChild<QGroupBox *>(QStringLiteral("LosGroupBox"))->title(), QStringLiteral("Niet in de tabel"));
}

TEST_F(Rijen, DataRowsAndPanelsAreEnabledOnlyInAMode)
{
    open<TAlleRijenForm>();
    // On the first tab the panel stands for all the fields in it, since a disabled parent disables
    // its children. The second tab has no panel, so its rows are listed one by one, the unbound
    // ones and the button included.
    const char *gegevens[] = {"AlgemeenDataPanel", "ActiefDBComboBox", "AfstandDBEdit", "DagDBComboBox", "MapEdit",
                              "MapBitBtn", "MargeEdit"};
    const char *altijd[] = {"ZoekEdit", "KodeDBText", "LengteLabel"};
    for (const char *n : gegevens)
        EXPECT_FALSE(form->findChild<QWidget *>(QString::fromLatin1(n))->isEnabled()) << n;
    for (const char *n : altijd)
        EXPECT_TRUE(form->findChild<QWidget *>(QString::fromLatin1(n))->isEnabled()) << n;
    EXPECT_TRUE(browsing(form));
    click(form, "WijzigenBitBtn");
    EXPECT_TRUE(inMode(form));
    for (const char *n : gegevens)
        EXPECT_TRUE(form->findChild<QWidget *>(QString::fromLatin1(n))->isEnabled()) << n;
    EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("ZoekEdit"))->isEnabled());
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_TRUE(browsing(form));
}

TEST_F(Rijen, TheTabOrderFollowsTheRowsAndEachTabHasItsFirstField)
{
    open<TAlleRijenForm>();
    click(form, "WijzigenBitBtn");
    auto *tabs = form->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    // The focus goes to the first data field of the tab in front, not to the search field,
    // although the key row comes earlier on that tab.
    EXPECT_EQ(focus()->objectName(), QStringLiteral("OmschrijvingDBEdit"));
    const QStringList algemeen{"OpmerkingDBMemo", "VanafDBEdit"};
    for (const QString &n : algemeen) {
        form->findChild<QWidget *>(n)->setFocus(); // a memo takes Tab itself
        EXPECT_EQ(focus()->objectName(), n);
    }
    // The first field is chosen when a mode begins, so the window must go back to browsing before
    // the second tab can be tried.
    QTest::keyClick(form, Qt::Key_Escape);

    tabs->setCurrentIndex(1);
    click(form, "WijzigenBitBtn");
    EXPECT_EQ(focus()->objectName(), QStringLiteral("ActiefDBComboBox"));
    QStringList volgorde;
    // Five presses from ActiefDBComboBox go through the other five stops of this tab. Each key is
    // sent to the widget that has the focus at that moment, so one wrong step shifts the rest of
    // the list. The read-only MapEdit is still a stop, and its button follows directly after it.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(focus(), Qt::Key_Tab);
        volgorde << focus()->objectName();
    }
    EXPECT_EQ(volgorde, (QStringList{"AfstandDBEdit", "DagDBComboBox", "MapEdit", "MapBitBtn", "MargeEdit"}));
}

TEST_F(Rijen, ComputedRowsFollowTheRecordAndAButtonBesideAFieldRunsItsHandler)
{
    auto *w = open<TAlleRijenForm>();
    auto *lengte = form->findChild<QLabel *>(QStringLiteral("LengteLabel"));
    auto *kode = form->findChild<QLabel *>(QStringLiteral("KodeDBText"));
    // The first showing went to key 2.
    EXPECT_EQ(kode->text(), QStringLiteral("2"));
    // Key 2 has "Route 2" twice, and 2 x 7 characters make 14. After the move to key 3 it is 3 x 7
    // = 21.
    EXPECT_EQ(lengte->text(), QStringLiteral("14"));
    // Up in the search field goes to the next higher key, from 2 to 3.
    QTest::keyClick(form->ZoekEdit, Qt::Key_Up);
    EXPECT_EQ(kode->text(), QStringLiteral("3"));
    EXPECT_EQ(lengte->text(), QStringLiteral("21"));

    click(form, "WijzigenBitBtn");
    // MapBitBtn is on the second tab and is enabled only in a mode, so both the mode and the tab
    // come before the click.
    form->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
    click(form, "MapBitBtn");
    EXPECT_EQ(w->geklikt, 1);
}

TEST_F(Rijen, ANarrowRowHasItsWidthAndAShortButtonIsSmall)
{
    open<TAlleRijenForm>();
    auto *marge = form->findChild<QLineEdit *>(QStringLiteral("MargeEdit"));
    ASSERT_TRUE(marge);
    // An equal minimum and maximum mean a fixed width, so the layout cannot stretch the field. The
    // limits below are compared with size hints taken on the spot instead of pixel counts, so they
    // hold for the font and style in use.
    EXPECT_EQ(marge->minimumWidth(), marge->maximumWidth());
    EXPECT_LT(marge->maximumWidth(), QLineEdit().sizeHint().width());
    // "..." beside the folder field is narrower than a dialog button.
    auto *knop = form->findChild<QPushButton *>(QStringLiteral("MapBitBtn"));
    ASSERT_TRUE(knop);
    EXPECT_LT(knop->maximumWidth(), QPushButton(QStringLiteral("Lettertype")).sizeHint().width());
}

// The search field's row showing what the typed key stands for: a caption
// over it, a button beside it that runs its handler, and after the label a
// read-only field that no Tab reaches and that takes the row's spare width.
TEST_F(Rijen, TheKeyRowTakesACaptionAButtonAndAReadOnlyFieldBesideIt)
{
    // A local class, because this key row is needed in one test only. The button and the read-only
    // field hang on the Sleutel row itself and are no rows of their own.
    class TSleutelNaastForm : public TOnderhoudForm {
    public:
        TSleutelNaastForm(db::Table *tabel, db::DataSource *ds)
        {
            OnderhoudOpties o;
            o.numeriekeSleutel = true;
            ZetOnderhoud(tabel, QStringLiteral("Kode"), o);
            BouwVenster(ds, {
                onderhoud::Kop(QStringLiteral("Route:")),
                onderhoud::Sleutel(QStringLiteral("Kode"))
                    .MetKnop("RouteZoekenBitBtn", QStringLiteral("..."), [this] { ++geklikt; })
                    .MetLeesVeld("RouteNaamEdit", QStringLiteral("Naam"), 20),
                onderhoud::Edit(QStringLiteral("Omschrijving"), "OmschrijvingDBEdit", QStringLiteral("Omschrijving")),
            });
        }
        int geklikt = 0;
    };
    auto *w = open<TSleutelNaastForm>();
    QLabel *kop = nullptr;
    // The caption has no component name, so it can only be found by its text.
    for (QLabel *l : form->findChildren<QLabel *>())
        if (l->text() == QLatin1String("Route:"))
            kop = l;
    ASSERT_TRUE(kop);
    auto *knop = form->findChild<QPushButton *>(QStringLiteral("RouteZoekenBitBtn"));
    auto *naam = form->findChild<QLineEdit *>(QStringLiteral("RouteNaamEdit"));
    ASSERT_TRUE(knop);
    ASSERT_TRUE(naam);
    // Positions are mapped to the form, because x() and y() count from a widget's own parent and
    // these widgets need not share one.
    const auto plek = [&](QWidget *x) { return x->mapTo(form, QPoint(0, 0)); };
    EXPECT_LT(plek(kop).y(), plek(form->ZoekEdit).y()) << "the caption stands over the key";
    EXPECT_LT(plek(form->ZoekEdit).x(), plek(knop).x());
    EXPECT_LT(plek(knop).x(), plek(naam).x());
    // The tops may differ a little when the controls on a row differ in height; a difference
    // smaller than the search field's own height still means the same row.
    EXPECT_LT(std::abs(plek(naam).y() - plek(form->ZoekEdit).y()), form->ZoekEdit->height()) << "on the key's row";
    EXPECT_TRUE(naam->isReadOnly());
    EXPECT_EQ(naam->focusPolicy(), Qt::NoFocus);
    // A loose edit gets the same width rule of 20 digits, which gives the lower bound in the
    // current font. The real field may be wider, as it takes the spare room.
    QLineEdit breed;
    onderhoud::ZetBreedte(&breed, 20, false);
    EXPECT_GE(naam->width(), breed.minimumWidth());
    bool label = false;
    for (QLabel *l : naam->parentWidget()->findChildren<QLabel *>())
        label = label || (l->text() == QLatin1String("Naam") && plek(l).x() < plek(naam).x());
    EXPECT_TRUE(label) << "its label before it";
    // No mode was started, so this also shows that the button beside the key works while browsing,
    // unlike a button beside a data field.
    QTest::mouseClick(knop, Qt::LeftButton);
    EXPECT_EQ(w->geklikt, 1);
    // Still the search field: a typed key finds its record.
    form->ZoekEdit->setFocus();
    // The selection makes the typed 3 replace the key that is shown instead of being added to it.
    form->ZoekEdit->selectAll();
    QTest::keyClicks(form->ZoekEdit, QStringLiteral("3"));
    EXPECT_EQ(tabel->fieldByName(QStringLiteral("Kode")).asInteger(), 3);
}

TEST_F(Rijen, GaNaarBringsTheTabOfAFieldForward)
{
    class TControleForm : public TAlleRijenForm {
    public:
        using TAlleRijenForm::TAlleRijenForm;

    protected:
        bool Controleer() override
        {
            // The routes are made without a value for Actief, so this check refuses the first
            // save. The field is on the second tab while the window opens on the first, and a
            // field on a page at the back cannot take the keyboard focus: GaNaar has to change the
            // tab as well.
            if (Veld<QComboBox>("ActiefDBComboBox")->currentText().isEmpty()) {
                Informatie(QStringLiteral("Actief?"));
                GaNaar(Veld("ActiefDBComboBox"));
                return false;
            }
            return true;
        }
    };
    open<TControleForm>();
    click(form, "WijzigenBitBtn");
    click(form, "OpslaanBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Actief?")});
    EXPECT_EQ(form->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->currentIndex(), 1);
    EXPECT_EQ(focus()->objectName(), QStringLiteral("ActiefDBComboBox"));
}

TEST_F(Rijen, AWindowThatOnlyChangesHasNoSearchFieldAndKeepsAfsluiten)
{
    OnderhoudOpties o;
    // TAlleRijenForm leaves these three options as they are, so the same rows are built into a
    // window that cannot search, add or delete.
    o.alleenWijzigen = true;
    o.afsluitenInModus = true;
    o.knoppenOpzij = true;
    open<TAlleRijenForm>(o);
    // isHidden() is true only for a widget that is hidden itself, so a control that is merely on a
    // page at the back would not pass.
    for (QWidget *w : std::initializer_list<QWidget *>{form->ZoekEdit, form->NieuwBitBtn, form->VerwijderenBitBtn})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_TRUE(browsing(form));
    click(form, "WijzigenBitBtn");
    EXPECT_TRUE(form->WijzigModus);
    EXPECT_TRUE(inMode(form));
    // Closing in a mode gives the message and keeps the window and its mode, so the save that
    // follows still has a record to store.
    click(form, "AfsluitenBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral("U heeft het Record niet opgeslagen")});
    // The key stays the record's own: the hidden search field does not write it.
    click(form, "OpslaanBitBtn");
    EXPECT_TRUE(browsing(form));
    EXPECT_EQ(tabel->recordCount(), 3);
    // Still key 2, where beginSleutel put the window: the save wrote to the record itself and,
    // with the count still 3, added none.
    EXPECT_EQ(tabel->fieldByName(QStringLiteral("Kode")).asInteger(), 2);

    // On an empty table "&Wijzigen" says so.
    while (!tabel->isEmpty())
        tabel->deleteRecord();
    click(form, "WijzigenBitBtn");
    // Only the last message is compared, since the one about the unsaved record is still in the
    // list.
    EXPECT_EQ(texts().last(), QStringLiteral("Er zijn geen gegevens ingevoerd"));
    EXPECT_TRUE(browsing(form));
}

TEST_F(Rijen, ARecordThatAnotherPcHoldsIsNotChanged)
{
    // The second session takes record 1 before the window opens, and that is the record this
    // window shows first. The asserts matter: without a real hold the refusal below would prove
    // nothing.
    onderhoudkit::OtherPc ander(HoofdDataModule->ZarnSession, QStringLiteral("Jansen"), templ);
    ASSERT_TRUE(ander.ready());
    ASSERT_TRUE(ander.hold(QStringLiteral("routes"), 1));
    open<TOnderhoudRoutesForm>();
    click(form, "WijzigenBitBtn");
    EXPECT_EQ(texts(), QStringList{onderhoudkit::inUseBy(QStringLiteral("Jansen"))});
    EXPECT_TRUE(browsing(form));
    ASSERT_TRUE(ander.release(QStringLiteral("routes")));
    // The same window succeeds once the record is free, so the hold is tried again at each click
    // and the earlier refusal is not remembered.
    click(form, "WijzigenBitBtn");
    EXPECT_TRUE(inMode(form));
}

TEST_F(Rijen, ColumnsStandSideBySideAndFollowTheirPanel)
{
    class TKolommenForm : public TOnderhoudForm {
    public:
        TKolommenForm(db::Table *tabel, db::DataSource *ds)
        {
            OnderhoudOpties o;
            o.numeriekeSleutel = true;
            ZetOnderhoud(tabel, QStringLiteral("Kode"), o);
            // The four Einde rows close from the inside out: the first closes the left column, and
            // the last three close the group, the right column and the panel.
            BouwVenster(ds, {
                onderhoud::Paneel("DataPanel"),
                onderhoud::Kolom("LinksKolom"),
                onderhoud::Edit(QStringLiteral("Omschrijving"), "OmschrijvingDBEdit", QStringLiteral("Omschrijving")),
                onderhoud::Einde(),
                onderhoud::Kolom("RechtsKolom"),
                onderhoud::Groep("DagGroupBox", QStringLiteral("Dag")),
                onderhoud::Keuzelijst(QStringLiteral("Dag"), "DagDBComboBox", QStringLiteral("Dag"), {"ma", "di"}),
                onderhoud::Einde(),
                onderhoud::Einde(),
                onderhoud::Einde(),
            });
        }
    };
    open<TKolommenForm>();
    auto *links = form->findChild<QWidget *>(QStringLiteral("LinksKolom"));
    auto *rechts = form->findChild<QWidget *>(QStringLiteral("RechtsKolom"));
    ASSERT_TRUE(links && rechts);
    EXPECT_TRUE(links->isAncestorOf(form->findChild<QWidget *>(QStringLiteral("OmschrijvingDBEdit"))));
    EXPECT_TRUE(rechts->isAncestorOf(form->findChild<QWidget *>(QStringLiteral("DagDBComboBox"))));
    // The last pixel of the left column is x + width - 1. With x 0 and width 200 that is 199, so
    // the right column may start at 200: touching is allowed, overlapping is not.
    EXPECT_GT(rechts->x(), links->x() + links->width() - 1);
    EXPECT_EQ(rechts->y(), links->y());
    EXPECT_TRUE(browsing(form));
    EXPECT_FALSE(form->findChild<QWidget *>(QStringLiteral("DagDBComboBox"))->isEnabled());
    click(form, "WijzigenBitBtn");
    EXPECT_TRUE(inMode(form));
    EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("DagDBComboBox"))->isEnabled());
    EXPECT_EQ(focus()->objectName(), QStringLiteral("OmschrijvingDBEdit"));
}

// A frame's own rows (the order header's kind): a date with a calendar and
// its day label, a field with two tool buttons that take no focus, one that
// does, and Tab following the rows over the columns.
TEST(RijenBouwer, AFramesRowsHaveADatePickerADayLabelAndToolButtons)
{
    QWidget frame;
    auto *lay = new QVBoxLayout(&frame);
    onderhoud::RijenBouwer b(&frame, lay, nullptr, {});
    b.Bouw({
        onderhoud::Kolom("LinksKolom").Rek(0),
        onderhoud::DatumKiezer(QStringLiteral("Datum"), "DatumEdit").Breedte(13).MetLabel("DagLabel", 9),
        onderhoud::Edit(QStringLiteral("Klant"), "KlantEdit")
            .MetHint(QStringLiteral("Dubbelklik om te zoeken"))
            .Breedte(8)
            .MetSnelKnop("ZoekKnop", QStringLiteral("..."), QStringLiteral("Zoeken"))
            .MetSnelKnop("NieuwKnop", QStringLiteral("+"), QStringLiteral("Nieuw")),
        onderhoud::Einde(),
        onderhoud::Kolom("RechtsKolom"),
        onderhoud::Edit(QStringLiteral("Locatie"), "LocatieEdit")
            .MetLengte(32)
            .MetSnelKnop("VerderKnop", QStringLiteral(">>"), QStringLiteral("Verder"), true),
        onderhoud::Edit({}, "NaamEdit").Breedte(24, false),
        onderhoud::Einde(),
    });
    // Comes after Bouw, because the tab order can only be set between widgets that exist.
    b.ZetFocusVolgorde();

    auto *datum = frame.findChild<controls::DateEdit *>(QStringLiteral("DatumEdit"));
    ASSERT_TRUE(datum);
    auto *dag = frame.findChild<QLabel *>(QStringLiteral("DagLabel"));
    ASSERT_TRUE(dag);
    auto *klant = frame.findChild<QLineEdit *>(QStringLiteral("KlantEdit"));
    ASSERT_TRUE(klant);
    EXPECT_EQ(klant->toolTip(), QStringLiteral("Dubbelklik om te zoeken"));
    EXPECT_EQ(klant->minimumWidth(), klant->maximumWidth()) << "beside tool buttons a field keeps its width";
    for (const char *naam : {"ZoekKnop", "NieuwKnop"}) {
        auto *k = frame.findChild<QToolButton *>(QString::fromLatin1(naam));
        ASSERT_TRUE(k) << naam;
        EXPECT_EQ(k->focusPolicy(), Qt::NoFocus) << naam;
    }
    auto *verder = frame.findChild<QToolButton *>(QStringLiteral("VerderKnop"));
    ASSERT_TRUE(verder);
    // The last argument of MetSnelKnop, true for this button and left out for the two above,
    // decides whether it takes part in the tab order.
    EXPECT_NE(verder->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(frame.findChild<QLineEdit *>(QStringLiteral("LocatieEdit"))->maxLength(), 32);
    auto *naam = frame.findChild<QLineEdit *>(QStringLiteral("NaamEdit"));
    EXPECT_GT(naam->maximumWidth(), naam->minimumWidth()) << "at least 24 digits wide, and wider when there is room";
    // The label keeps a width of its own, so there is room for a day name before any is shown.
    EXPECT_GT(dag->minimumWidth(), 0);

    // Without hooks nothing is a data panel: every row is enabled.
    EXPECT_TRUE(klant->isEnabled());
    QStringList volgorde;
    for (QWidget *w : b.FocusVolgorde())
        volgorde << w->objectName();
    // Down the left column first and then down the right one. ZoekKnop and NieuwKnop are missing
    // because they take no focus, while VerderKnop comes right after its field.
    EXPECT_EQ(volgorde, (QStringList{"DatumEdit", "KlantEdit", "LocatieEdit", "VerderKnop", "NaamEdit"}));
    // There are no tabs, so the whole frame counts as one page with one first field.
    EXPECT_EQ(b.EersteVelden().size(), 1);
    EXPECT_EQ(b.EersteVelden().first().second, datum);
}

} // namespace
