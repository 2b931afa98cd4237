// The company-constants window, driven as a user would: creating a company
// with its folder filled from the template, the J/N checks, deleting a
// company with its folder and the refusal to delete the open one.

#include "bedrijffixture.h"
#include "onderhoudkit.h"

#include "core/bedrijven/bedrijfskonstanten.h"
#include "platform/db/registrylocks.h"
#include "peer.h"
#include "platform/controls/choicebox.h"
#include "platform/controls/dbcontrols.h"

#include <QFile>
#include <QFileDevice>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The tests compare the whole list of shown messages with this text, so one changed letter or one
// extra message fails them.
const QString kToevoegen =
    QStringLiteral("Dit bedrijf komt nog niet voor in de Bedrijfskonstanten.\r\rWilt u deze nu toevoegen?");

class OndBdrKn : public VensterFixture<TOnderhoudBedrijfsKonstantenForm> {
protected:
    // A control of the window by its component name.
    template<class T = QWidget>
    T *c(const char *naam) const
    {
        // A missing control is reported but still returned as null, so a caller that dereferences
        // it crashes right after. EXPECT is used because ASSERT returns without a value and cannot
        // stand in a function that returns a pointer.
        T *w = form->findChild<T *>(QString::fromLatin1(naam));
        EXPECT_TRUE(w) << naam;
        return w;
    }

    // Everything is selected first, so the keys replace the number that stands there. They arrive
    // one by one, as from a keyboard: "12" passes through "1" on its way.
    void zoek(const QString &nummer)
    {
        form->ZoekEdit->setFocus();
        form->ZoekEdit->selectAll();
        QTest::keyClicks(form->ZoekEdit, nummer);
    }

    // Both mode flags, three buttons, the data panel and the navigator must agree, so a window
    // that came back only partly from a mode does not count as browsing.
    bool browsing() const
    {
        return !form->InvoegModus && !form->WijzigModus && form->NieuwBitBtn->isEnabled() &&
               form->AfsluitenBitBtn->isEnabled() && !form->OpslaanBitBtn->isEnabled() &&
               !c<QWidget>("AlgemeenDataPanel")->isEnabled() && c<QWidget>("BedrijfsKonstantenDBNavigator")->isEnabled();
    }
};

// One case: the number as the user types it, and the number under which the record and the folder
// must end up.
struct NieuwGeval {
    const char *getypt;
    int nummer;
};

class NieuwBedrijf : public OndBdrKn, public ::testing::WithParamInterface<NieuwGeval> {};

TEST_P(NieuwBedrijf, FromWijzigenWithItsFolderFilledFromTheTemplate)
{
    addCompany(1, QStringLiteral("Bakkerij Bol"), QStringLiteral("Utrecht"));
    open();
    zoek(QString::fromLatin1(GetParam().getypt));
    // The answer is queued before the click, because the question appears while the click is being
    // handled.
    testenv::script().answer(dlg::IDYES);
    click(form, "WijzigenBitBtn");
    EXPECT_EQ(texts(), QStringList{kToevoegen});
    // The rest of the test types into a new record, so it stops here when insert mode was not
    // reached.
    ASSERT_TRUE(form->InvoegModus);
    // The typed form stays during entry: "0012" is still "0012" here, and becomes "12" after the
    // save, as the check on ZoekEdit at the end shows.
    EXPECT_EQ(form->ZoekEdit->text(), QString::fromLatin1(GetParam().getypt));
    EXPECT_TRUE(c<controls::DBEdit>("NaamDBEdit")->hasFocus());
    EXPECT_FALSE(form->AfsluitenBitBtn->isEnabled());
    EXPECT_FALSE(c<QWidget>("BedrijfsKonstantenDBNavigator")->isEnabled());
    QTest::keyClicks(c("NaamDBEdit"), QStringLiteral("Banketbakkerij Twaalf"));
    type(form, "WoonplaatsDBEdit", QStringLiteral("Gouda"));
    click(form, "OpslaanBitBtn");

    EXPECT_TRUE(browsing());
    EXPECT_EQ(texts(), QStringList{kToevoegen}); // nothing went wrong
    const QString map = companyFolder(GetParam().nummer);
    ASSERT_TRUE(QFileInfo(map).isDir()) << map.toStdString();
    // Equality with the template folder alone would also hold if both were empty; the next check
    // against the expected table list rules that out.
    EXPECT_EQ(tablesIn(map), tablesIn(templ));
    EXPECT_EQ(tablesIn(map), templateTables());
    EXPECT_EQ(veld(GetParam().nummer, "Naam").toString(), QStringLiteral("Banketbakkerij Twaalf"));
    // With "0012" typed, the stored path must still be the folder of 12, so the leading zeros may
    // not reach the folder name or the record.
    EXPECT_EQ(QDir::fromNativeSeparators(veld(GetParam().nummer, "ZarnDirectory").toString()), map);
    EXPECT_EQ(form->ZoekEdit->text(), QString::number(GetParam().nummer));
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
}

// Both spellings mean company 12; the second one shows that leading zeros do not make another
// company.
INSTANTIATE_TEST_SUITE_P(Nummers, NieuwBedrijf, ::testing::Values(NieuwGeval{"12", 12}, NieuwGeval{"0012", 12}));

TEST_F(OndBdrKn, NoToTheQuestionCancelsAndAddsNothing)
{
    addCompany(1, QStringLiteral("Bakkerij Bol"), QStringLiteral("Utrecht"));
    open();
    zoek(QStringLiteral("12"));
    testenv::script().answer(dlg::IDNO);
    click(form, "WijzigenBitBtn");
    EXPECT_TRUE(browsing());
    // The record and the folder are stored apart, so both are checked: one record (Bol) remains
    // and no folder 12 was begun.
    EXPECT_EQ(tabel().recordCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(companyFolder(12)));
}

TEST_F(OndBdrKn, EmptyListAsksToAddTheFirstCompany)
{
    // No company is added first. An empty list gets a question of its own, which comes without a
    // number having been typed.
    open();
    testenv::script().answer(dlg::IDYES);
    click(form, "WijzigenBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Er zijn nog geen bedrijven ingevoerd in de Bedrijfskonstanten.\r\rWilt u nu toevoegen?")});
    EXPECT_TRUE(form->InvoegModus);
    EXPECT_TRUE(form->ZoekEdit->text().isEmpty());
    EXPECT_EQ(c<QTabWidget>("PageControl1")->currentWidget(), c("AlgemeenTabSheet"));
}

TEST_F(OndBdrKn, SavingWithoutNumberIsRefused)
{
    open();
    click(form, "NieuwBitBtn");
    ASSERT_TRUE(form->InvoegModus);
    // The other tab is brought forward on purpose. Otherwise the later check that the refusal
    // shows AlgemeenTabSheet would pass without anything having happened.
    c<QTabWidget>("PageControl1")->setCurrentWidget(c("FinancieelTabSheet"));
    click(form, "OpslaanBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral("U moet een nummer invullen!")});
    EXPECT_TRUE(form->InvoegModus);
    EXPECT_EQ(c<QTabWidget>("PageControl1")->currentWidget(), c("AlgemeenTabSheet"));
    EXPECT_EQ(tabel().recordCount(), 0);
}

TEST_F(OndBdrKn, PrijsExclusiefBTWKeuzeTakesOnlyJOrN)
{
    addCompany(1, QStringLiteral("Bakkerij Bol"), QStringLiteral("Utrecht"));
    open();
    zoek(QStringLiteral("1"));
    // The tab is chosen before the change starts, because the focus is expected to land in this
    // tab's J/N box and not in the name field.
    c<QTabWidget>("PageControl1")->setCurrentWidget(c("FinancieelTabSheet"));
    click(form, "WijzigenBitBtn");
    ASSERT_TRUE(form->WijzigModus);
    auto *keuze = c<controls::DBChoiceBox>("PrijsExclusiefBTWKeuzeDBComboBox");
    EXPECT_TRUE(keuze->hasFocus());

    // A wrong letter is refused as it is typed, and again on saving; the
    // tab comes forward.
    keuze->setEditText(QString());
    QTest::keyClicks(keuze->lineEdit(), QStringLiteral("x"));
    // The refused letter is turned into a capital and stays in the box. The save and the leaving
    // of the box further on both need this wrong value.
    EXPECT_EQ(keuze->currentText(), QStringLiteral("X"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Ongeldige keuze, probeer opnieuw (\"J\" of \"N\" s.v.p.)!")});
    EXPECT_TRUE(keuze->hasFocus());
    // The messages so far are dropped, so the next comparison sees just what saving says.
    testenv::script().clear();
    // Moving to the other tab first gives the later check meaning: the refused save itself must
    // bring FinancieelTabSheet back.
    c<QTabWidget>("PageControl1")->setCurrentWidget(c("AlgemeenTabSheet"));
    click(form, "OpslaanBitBtn");
    // Saving has its own text, different from the one shown while typing, and it comes as a
    // warning.
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "U kunt heeft een verkeerde waarde ingevuld. U mag alleen \"J\" of \"N\" invullen")});
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Warning);
    EXPECT_TRUE(form->WijzigModus);
    EXPECT_EQ(c<QTabWidget>("PageControl1")->currentWidget(), c("FinancieelTabSheet"));

    // Leaving the box with it is refused as well; a double click steps it.
    testenv::script().clear();
    c<controls::DBEdit>("BTWHoogDBEdit")->setFocus();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Ongeldige keuze, probeer opnieuw (\"J\" of \"N\" s.v.p.)!")});
    // The box is emptied so that the typed letter is its whole text: "j" then becomes "J" and is
    // accepted.
    keuze->setEditText(QString());
    QTest::keyClicks(keuze->lineEdit(), QStringLiteral("j"));
    EXPECT_EQ(keuze->currentText(), QStringLiteral("J"));
    // Two double clicks go round the choices, from J to N and back to J. The J that is saved below
    // comes from the second one.
    QTest::mouseDClick(keuze->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(keuze->currentText(), QStringLiteral("N"));
    QTest::mouseDClick(keuze->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(keuze->currentText(), QStringLiteral("J"));

    testenv::script().clear();
    QTest::keyClicks(c("BTWHoogDBEdit"), QStringLiteral("21.5"));
    click(form, "OpslaanBitBtn");
    // On a failure the unexpected messages are printed, joined by a bar.
    EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
    EXPECT_TRUE(browsing());
    EXPECT_EQ(veld(1, "PrijsExclusiefBTWKeuze").toString(), QStringLiteral("J"));
    EXPECT_DOUBLE_EQ(veld(1, "BTWHoog").toDouble(), 21.5);
}

TEST_F(OndBdrKn, TheOpenCompanyCannotBeDeleted)
{
    addCompany(1, QStringLiteral("Bakkerij Bol"), QStringLiteral("Utrecht"));
    // This makes company 1 the open one. No answer is queued, since the refusal must come without
    // the delete question.
    HuidigBedrijfsNummer = 1;
    open();
    click(form, "VerwijderenBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral("U probeert het bedrijf te verwijderen waar u op dit moment mee "
                                                  "werkt. Dit wordt niet toegestaan.")});
    EXPECT_EQ(tabel().recordCount(), 1);
    EXPECT_TRUE(QFileInfo(companyFolder(1)).isDir());
    EXPECT_TRUE(browsing());
}

TEST_F(OndBdrKn, DeletingAnotherCompanyAsksThenRemovesItsFolderAndRecord)
{
    addCompany(1, QStringLiteral("Bakkerij Bol"), QStringLiteral("Utrecht"));
    addCompany(2, QStringLiteral("Bakkerij Twee"), QStringLiteral("Gouda"));
    // A file that is no table stands in the folder too, so removing just the database would leave
    // the folder behind and fail the test.
    QFile extra(QDir(companyFolder(2)).filePath(QStringLiteral("Brief1.DOC")));
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.close();
    // Company 1 is the open one here, so the ban on deleting the open company does not apply to
    // company 2.
    HuidigBedrijfsNummer = 1;
    open();
    zoek(QStringLiteral("2"));
    // Typing the number must have moved the list to company 2; the test stops if it did not,
    // before the delete button is pressed on another record.
    ASSERT_EQ(tabel().fieldByName(QStringLiteral("Nummer")).asInteger(), 2);

    // The first round answers No and must leave both the record and the folder; the second round
    // repeats the same click with Yes.
    testenv::script().answer(dlg::IDNO);
    click(form, "VerwijderenBitBtn");
    EXPECT_EQ(tabel().recordCount(), 2);
    EXPECT_TRUE(QFileInfo(companyFolder(2)).isDir());

    testenv::script().clear();
    testenv::script().answer(dlg::IDYES);
    click(form, "VerwijderenBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral(
                           "Wilt U het bedrijf verwijderen ? (Alle informatie van dit bedrijf wordt verwijderd!)")});
    EXPECT_EQ(tabel().recordCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(companyFolder(2)));
    EXPECT_TRUE(QFileInfo(companyFolder(1)).isDir());
    // The window moves on to the company that is left, instead of keeping the deleted number.
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("1"));
    EXPECT_TRUE(browsing());
}

// A folder of that number is left over from an earlier company (here with
// a table of its own): nothing is saved, the window stays in insert mode
// with everything typed and the focus on the number, and another number is
// saved as usual.
TEST_F(OndBdrKn, ANewCompanyWhoseFolderExistsIsRefusedAndAnotherNumberIsSaved)
{
    QDir().mkpath(companyFolder(7));
    // The folder gets a table that is not among the template's, so a copy made over it would show
    // in the table list checked below.
    makeTable(companyFolder(7), QStringLiteral("titaan"), {QStringLiteral("OUD")});
    open();
    click(form, "NieuwBitBtn");
    QTest::keyClicks(form->ZoekEdit, QStringLiteral("7"));
    type(form, "NaamDBEdit", QStringLiteral("Zeven"));
    type(form, "WoonplaatsDBEdit", QStringLiteral("Gouda"));
    click(form, "OpslaanBitBtn");
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Huidige nummer is al in gebruik, probeer een ander nummer!")});
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Information);
    // An invalid value means that the list has no record 7 at all, which is not the same as a
    // record with an empty name.
    EXPECT_FALSE(veld(7, "Naam").isValid());
    EXPECT_EQ(tabel().recordCount(), 0);
    EXPECT_TRUE(form->InvoegModus);
    // The dataset itself must still be inserting, not just the window's flag; the second save
    // continues with this same unsaved record.
    EXPECT_EQ(tabel().state(), db::DatasetState::Insert);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("7"));
    EXPECT_EQ(c<controls::DBEdit>("NaamDBEdit")->text(), QStringLiteral("Zeven"));
    EXPECT_EQ(c<controls::DBEdit>("WoonplaatsDBEdit")->text(), QStringLiteral("Gouda"));
    EXPECT_TRUE(form->ZoekEdit->hasFocus());
    EXPECT_EQ(tablesIn(companyFolder(7)), QStringList{QStringLiteral("titaan")}); // left alone

    // The number is selected: typing replaces it.
    QTest::keyClicks(form->ZoekEdit, QStringLiteral("8"));
    click(form, "OpslaanBitBtn");
    // The messages were not cleared, so a size of 1 means that the first refusal is still the only
    // one and the second save was silent.
    EXPECT_EQ(texts().size(), 1);
    EXPECT_TRUE(browsing());
    EXPECT_EQ(veld(8, "Naam").toString(), QStringLiteral("Zeven"));
    EXPECT_EQ(veld(8, "Woonplaats").toString(), QStringLiteral("Gouda"));
    EXPECT_EQ(tablesIn(companyFolder(8)), templateTables());
}

// A template that cannot give the company its tables: the error names the
// template folder, nothing is saved (no record, no folder), the window
// keeps its mode and everything typed; once the template is whole again
// the same save goes through.
struct SjabloonGeval {
    // This becomes the last part of the test's name, where GoogleTest allows letters, digits and
    // underscores but no spaces.
    const char *naam;
    bool map;          // the template folder is there
    const char *inhoud; // what stands in its data.sqlite
    // The %1 is filled with the template folder of the running test, whose path is not known when
    // the cases are written.
    const char *melding;
};

class KapotSjabloon : public OndBdrKn, public ::testing::WithParamInterface<SjabloonGeval> {};

TEST_P(KapotSjabloon, IsNamedAndNothingIsSaved)
{
    const SjabloonGeval &g = GetParam();
    // The sound template from the fixture goes first. Without g.map it stays away; otherwise a
    // folder with an unreadable database takes its place.
    QDir(templ).removeRecursively();
    if (g.map) {
        QDir().mkpath(templ);
        QFile f(QDir(templ).filePath(QStringLiteral("data.sqlite")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The 22 characters repeated 100 times give 2200 bytes, well past the 100-byte header of
        // an SQLite file, so the engine meets content with a wrong header. Leaving the block
        // closes the file before the window opens.
        f.write(QByteArray(g.inhoud).repeated(100));
    }
    open();
    click(form, "NieuwBitBtn");
    QTest::keyClicks(form->ZoekEdit, QStringLiteral("12"));
    type(form, "NaamDBEdit", QStringLiteral("Twaalf"));
    click(form, "OpslaanBitBtn");
    EXPECT_EQ(texts(), QStringList{QString::fromUtf8(g.melding).arg(templ)});
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
    EXPECT_EQ(tabel().recordCount(), 0);
    // The pattern also finds a half-made folder under a longer name that begins with 12, and
    // hidden entries are included.
    EXPECT_TRUE(QDir(data).entryList({QStringLiteral("12*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    EXPECT_TRUE(form->InvoegModus);
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("12"));
    EXPECT_EQ(c<controls::DBEdit>("NaamDBEdit")->text(), QStringLiteral("Twaalf"));

    // The template is rebuilt while the window stays open in insert mode, so the second save has
    // to work with the name and number typed before.
    QDir(templ).removeRecursively();
    QDir().mkpath(templ);
    for (const QString &t : templateTables())
        makeTable(templ, t, {});
    testenv::script().clear();
    click(form, "OpslaanBitBtn");
    EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
    EXPECT_TRUE(browsing());
    EXPECT_EQ(veld(12, "Naam").toString(), QStringLiteral("Twaalf"));
    EXPECT_EQ(tablesIn(companyFolder(12)), templateTables());
}

// The last argument names the cases, which gives for instance
// Sjablonen/KapotSjabloon.IsNamedAndNothingIsSaved/Ontbreekt instead of a bare index.
INSTANTIATE_TEST_SUITE_P(
    Sjablonen, KapotSjabloon,
    ::testing::Values(SjabloonGeval{"Ontbreekt", false, "",
                                    "Het nieuwe bedrijf kan niet worden aangemaakt: de sjabloonmap %1 ontbreekt of "
                                    "bevat geen database.\rEr is niets opgeslagen."},
                      SjabloonGeval{"GeenDatabase", true, "Dit is geen database. ",
                                    "Het nieuwe bedrijf kan niet worden aangemaakt: de database in de sjabloonmap %1 "
                                    "is beschadigd (file is not a database).\rEr is niets opgeslagen."}),
    [](const auto &info) { return std::string(info.param.naam); });

// Root writes whatever the modes say. For the length of a test it lays down
// the capabilities that let it (in this thread, where the window and the
// engine work), so that a read-only folder is read-only for it too.
class AlsGewoneGebruiker {
public:
    // There are three outcomes. An ordinary user is bound by the modes already: werkt() is true
    // and nothing is changed. If reading or setting the capabilities fails, werkt() stays false.
    // If both succeed, werkt() is true and the destructor has something to put back.
    AlsGewoneGebruiker()
    {
        if (::geteuid() != 0) {
            m_werkt = true;
            return;
        }
        if (::syscall(SYS_capget, &m_kop, m_oud) != 0)
            return;
        // Version 3 of this call splits each set over two 32-bit words, so both are copied. The
        // three capabilities have numbers below 32 and therefore sit in the first word.
        __user_cap_data_struct nieuw[2] = {m_oud[0], m_oud[1]};
        // Just the effective set loses the bits. The permitted set keeps them, and that is what
        // lets the destructor raise them again.
        nieuw[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_gezet = m_werkt = ::syscall(SYS_capset, &m_kop, nieuw) == 0;
    }
    // This also runs when the test leaves the block early through ASSERT or GTEST_SKIP, so the
    // thread does not carry lowered rights into the next test.
    ~AlsGewoneGebruiker()
    {
        if (m_gezet)
            ::syscall(SYS_capset, &m_kop, m_oud);
    }
    bool werkt() const { return m_werkt; }

private:
    // Process id 0 means the calling thread, so the object must be made and destroyed in the same
    // thread.
    __user_cap_header_struct m_kop{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_oud[2]{};
    bool m_gezet = false;
    bool m_werkt = false;
};

// The company list's database file has been made read-only: saving a change
// tells the user in Dutch that it was not saved and why (not that the
// number exists), with the engine's text after it; the window stays in its
// mode with what was typed, and the list is unchanged. (A read-only folder
// stops the engine before it reads anything: it keeps its journal beside
// the file.)
TEST_F(OndBdrKn, ASaveOnAReadOnlyDatabaseSaysWhatWasNotSaved)
{
    addCompany(1, QStringLiteral("Bakkerij Bol"), QStringLiteral("Utrecht"));
    // File modes are checked when a file is opened; a connection that was already open would keep
    // its right to write. Closing it forces a new open under the new mode.
    HoofdDataModule->ZarnBedrijfDatabase->close();
    const QString bestand = QDir(data).filePath(QStringLiteral("data.sqlite"));
    const auto alleenLezen = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto oudBestand = QFile::permissions(bestand);
    ASSERT_TRUE(QFile::setPermissions(bestand, alleenLezen));
    {
        AlsGewoneGebruiker gewoon;
        if (!gewoon.werkt()) {
            // GTEST_SKIP returns from the test at once, so the old mode is put back before it.
            QFile::setPermissions(bestand, oudBestand);
            GTEST_SKIP() << "running as root without the right to lay down its capabilities: modes do not hold";
        }
        open();
        zoek(QStringLiteral("1"));
        click(form, "WijzigenBitBtn");
        ASSERT_TRUE(form->WijzigModus);
        QTest::keyClicks(c("NaamDBEdit"), QStringLiteral(" en Zonen"));
        click(form, "OpslaanBitBtn");
        // ASSERT guards the call of first() below, which needs a list that is not empty.
        ASSERT_EQ(texts().size(), 1);
        EXPECT_EQ(texts().first(),
                  QStringLiteral("De wijzigingen zijn niet opgeslagen: de database kan alleen gelezen worden (de map "
                                 "of het bestand is tegen schrijven beveiligd)."));
        EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
        EXPECT_TRUE(form->WijzigModus);
        EXPECT_EQ(c<controls::DBEdit>("NaamDBEdit")->text(), QStringLiteral("Bakkerij Bol en Zonen"));
        click(form, "AnnulerenBitBtn");
        EXPECT_EQ(veld(1, "Naam").toString(), QStringLiteral("Bakkerij Bol"));
        // The window is closed inside the block, so its last work on the database still happens
        // with the lowered rights.
        click(form, "AfsluitenBitBtn");
        settle();
    }
    QFile::setPermissions(bestand, oudBestand);
}

// One range for the company window and company selection: 1 to 32767;
// 0 would mean "no company".
TEST_F(OndBdrKn, ANumberOutsideOneTo32767IsRefused)
{
    const QString melding =
        QStringLiteral("Een bedrijfsnummer ligt tussen 1 en 32767. Type een ander bedrijfsnummer in.");
    open();
    // Five positions are enough for 32767 but also let 32768 to 99999 through, so the length limit
    // cannot replace the range check.
    EXPECT_EQ(form->ZoekEdit->maxLength(), 5);
    // The cases stand on both sides of each limit: 0 and 1, 32767 and 32768. "00000" shows that
    // zeros typed to the full length still count as 0.
    const struct {
        const char *getypt;
        bool opgeslagen;
    } gevallen[] = {{"0", false}, {"00000", false}, {"32768", false}, {"99999", false}, {"32767", true}, {"1", true}};
    for (const auto &g : gevallen) {
        testenv::script().clear();
        click(form, "NieuwBitBtn");
        QTest::keyClicks(form->ZoekEdit, QString::fromLatin1(g.getypt));
        type(form, "NaamDBEdit", QStringLiteral("Bakkerij ") + QString::fromLatin1(g.getypt));
        click(form, "OpslaanBitBtn");
        if (g.opgeslagen) {
            EXPECT_TRUE(texts().isEmpty()) << g.getypt;
            EXPECT_TRUE(browsing()) << g.getypt;
            // A successful save has already brought the window back to browsing. A refused one has
            // not, which is why the other path cancels at the end of its round.
            continue;
        }
        EXPECT_EQ(texts(), QStringList{melding}) << g.getypt;
        EXPECT_TRUE(form->InvoegModus) << g.getypt;
        EXPECT_TRUE(form->ZoekEdit->hasFocus()) << g.getypt;
        // The folder is looked up by value: "00000" becomes 0, so the check is for folder 0.
        EXPECT_FALSE(QFileInfo::exists(companyFolder(QString::fromLatin1(g.getypt).toInt()))) << g.getypt;
        click(form, "AnnulerenBitBtn");
    }
    // Of the six numbers, 32767 and 1 were saved.
    EXPECT_EQ(tabel().recordCount(), 2);
    EXPECT_TRUE(QFileInfo(companyFolder(32767)).isDir());
}

TEST_F(OndBdrKn, ADuplicateNumberIsRefusedAndTheWindowStaysInItsMode)
{
    addCompany(1, QStringLiteral("Bakkerij Bol"), QStringLiteral("Utrecht"));
    open();
    click(form, "NieuwBitBtn");
    QTest::keyClicks(form->ZoekEdit, QStringLiteral("1"));
    type(form, "NaamDBEdit", QStringLiteral("Dubbel"));
    click(form, "OpslaanBitBtn");
    // Company 1 has a record as well as a folder. The message about the record must come, not the
    // one for a folder that was left over.
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Er bestaat reeds een record met het door u opgegeven "
                                                  "bedrijfsnummer . Type een ander bedrijfsnummer in.")});
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error);
    EXPECT_TRUE(form->InvoegModus);
    EXPECT_EQ(veld(1, "Naam").toString(), QStringLiteral("Bakkerij Bol"));
}

TEST_F(OndBdrKn, InAModeTheWindowDoesNotCloseAndEscCancels)
{
    addCompany(1, QStringLiteral("Bakkerij Bol"), QStringLiteral("Utrecht"));
    open();
    zoek(QStringLiteral("1"));
    click(form, "WijzigenBitBtn");
    ASSERT_TRUE(form->WijzigModus);
    QTest::keyClicks(c("NaamDBEdit"), QStringLiteral(" en Zonen"));
    // Two ways of closing are tried, the button's handler called directly and the window's own
    // close(). Each is refused with one message, hence the same text twice below.
    form->AfsluitenBitBtnClick();
    form->close();
    settle();
    // The pointer turns null once the window is gone, as the end of this test shows, so this
    // proves that the window survived both attempts.
    ASSERT_TRUE(form);
    // The extra parentheses keep the preprocessor from taking the comma inside the braces as a
    // separator between macro arguments.
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("U heeft het Record niet opgeslagen"),
                                    QStringLiteral("U heeft het Record niet opgeslagen")}));
    QTest::keyClick(c("NaamDBEdit"), Qt::Key_Escape);
    EXPECT_TRUE(browsing());
    EXPECT_EQ(veld(1, "Naam").toString(), QStringLiteral("Bakkerij Bol"));
    EXPECT_EQ(c<controls::DBEdit>("NaamDBEdit")->text(), QStringLiteral("Bakkerij Bol"));
    click(form, "AfsluitenBitBtn");
    settle();
    EXPECT_FALSE(form);
    // Closing the window closes the table too. A table that was already open before is the other
    // case, tested in ClosingLeavesTheSharedTableAsItFoundIt.
    EXPECT_FALSE(tabel().active());
}

TEST_F(OndBdrKn, LeadingZerosFindTheCompanyToChange)
{
    addCompany(1, QStringLiteral("Bakkerij Bol"), QStringLiteral("Utrecht"));
    addCompany(5, QStringLiteral("Vijf"), QStringLiteral("Delft"));
    open();
    zoek(QStringLiteral("0005"));
    click(form, "WijzigenBitBtn");
    // No message means that "0005" was recognised as company 5; an unknown number would have
    // brought the question to add it.
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_TRUE(form->WijzigModus);
    EXPECT_EQ(c<controls::DBEdit>("NaamDBEdit")->text(), QStringLiteral("Vijf"));
    click(form, "AnnulerenBitBtn");
}

TEST_F(OndBdrKn, TheWindowOpensOnTheCurrentCompany)
{
    addCompany(1, QStringLiteral("Bakkerij Bol"), QStringLiteral("Utrecht"));
    addCompany(5, QStringLiteral("Vijf"), QStringLiteral("Delft"));
    // Company 5 is not the first in the list, so the window cannot pass by simply showing the
    // first record. The number is set before the window opens.
    HuidigBedrijfsNummer = 5;
    open();
    EXPECT_EQ(form->ZoekEdit->text(), QStringLiteral("5"));
    EXPECT_EQ(c<controls::DBLabel>("DBText2")->text(), QStringLiteral("Vijf"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Onderhouden stamgegevens"));
}

TEST_F(OndBdrKn, ACompanyThatAnotherUserEditsCannotBeChangedOrDeleted)
{
    addCompany(1, QStringLiteral("Bakkerij Bol"), QStringLiteral("Utrecht"));
    addCompany(2, QStringLiteral("Bakkerij Twee"), QStringLiteral("Gouda"));
    // The session gets a lock manager that sees the edits of other processes, and it must have it
    // before the window opens. The end of the test takes it away again, because the session is not
    // made by this test.
    HoofdDataModule->ZarnSession->setLockManager(&db::RegistryLockManager::instance());
    Peer ander;
    ASSERT_TRUE(ander.started());
    ASSERT_EQ(ander.ask(QStringLiteral("user Jansen")), QStringLiteral("ok"));
    ASSERT_EQ(ander.ask(QStringLiteral("db ") + data), QStringLiteral("ok"));
    // Each command must be answered with "ok"; without the peer's hold on record 1 the checks
    // below would prove nothing.
    ASSERT_EQ(ander.ask(QStringLiteral("edit bdrksn 1")), QStringLiteral("ok"));

    open();
    const QString bezet = QStringLiteral("Scherm is in gebruik door: Jansen.\rProbeer het later nog eens");
    zoek(QStringLiteral("1"));
    click(form, "WijzigenBitBtn");
    EXPECT_EQ(texts(), QStringList{bezet});
    EXPECT_TRUE(browsing());
    EXPECT_EQ(tabel().state(), db::DatasetState::Browse);
    click(form, "VerwijderenBitBtn");
    // No answer was queued for the delete question: the refusal has to come before it, as the same
    // message a second time.
    EXPECT_EQ(texts(), (QStringList{bezet, bezet}));
    EXPECT_EQ(tabel().recordCount(), 2);
    EXPECT_TRUE(QFileInfo(companyFolder(1)).isDir());

    // Another company is free, and so is this one once the other user is done.
    zoek(QStringLiteral("2"));
    click(form, "WijzigenBitBtn");
    EXPECT_TRUE(form->WijzigModus);
    click(form, "AnnulerenBitBtn");
    ASSERT_EQ(ander.ask(QStringLiteral("cancel bdrksn")), QStringLiteral("ok"));
    zoek(QStringLiteral("1"));
    click(form, "WijzigenBitBtn");
    EXPECT_TRUE(form->WijzigModus);
    // Still the two messages from before, so neither company 2 nor the released company 1 caused a
    // new refusal.
    EXPECT_EQ(texts().size(), 2);
    click(form, "AnnulerenBitBtn");
    HoofdDataModule->ZarnSession->setLockManager(nullptr);
}

} // namespace

namespace {

// The window opens in the middle of the screen, and while a new company is
// entered its header shows the number typed so far.
TEST_F(OndBdrKn, OpensCentredAndTheHeaderShowsTheNewNumber)
{
    addCompany(1, QStringLiteral("Bakkerij Bol"), QStringLiteral("Utrecht"));
    open();
    const QRect scherm = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint midden = form->frameGeometry().center();
    // Centres are whole pixels, so rounding can shift them slightly; two pixels of difference are
    // allowed.
    EXPECT_LE(std::abs(midden.x() - scherm.center().x()), 2) << midden.x();
    EXPECT_LE(std::abs(midden.y() - scherm.center().y()), 2) << midden.y();
    EXPECT_TRUE(scherm.contains(form->frameGeometry())) << form->frameGeometry().width() << "x"
                                                          << form->frameGeometry().height();

    EXPECT_EQ(c<controls::DBLabel>("DBText1")->text(), QStringLiteral("1"));
    click(form, "NieuwBitBtn");
    EXPECT_TRUE(c<controls::DBLabel>("DBText1")->text().isEmpty());
    QTest::keyClicks(form->ZoekEdit, QStringLiteral("12"));
    // The header follows the keys while nothing has been saved, and must keep the number when the
    // other fields are filled in below.
    EXPECT_EQ(c<controls::DBLabel>("DBText1")->text(), QStringLiteral("12"));
    type(form, "NaamDBEdit", QStringLiteral("Twaalf"));
    type(form, "WoonplaatsDBEdit", QStringLiteral("Gouda"));
    EXPECT_EQ(c<controls::DBLabel>("DBText1")->text(), QStringLiteral("12"));
    EXPECT_EQ(c<controls::DBLabel>("DBText2")->text(), QStringLiteral("Twaalf"));
    click(form, "AnnulerenBitBtn");
    // Cancelling returns the header to the existing company, and the record count shows that the
    // unfinished one left nothing behind.
    EXPECT_EQ(c<controls::DBLabel>("DBText1")->text(), QStringLiteral("1"));
    EXPECT_EQ(tabel().recordCount(), 1);
}

// The company list stays open for a window that had it open.
TEST_F(OndBdrKn, ClosingLeavesTheSharedTableAsItFoundIt)
{
    addCompany(1, QStringLiteral("Bakkerij Bol"), QStringLiteral("Utrecht"));
    // The helper receives the table and two actions, one that opens the window and one that closes
    // it. The closing action settles first, since the pointer turns null only when the window is
    // really gone.
    onderhoudkit::closingLeavesSharedTable(tabel(), [this] { open(); }, [this] {
        click(form, "AfsluitenBitBtn");
        settle();
        EXPECT_FALSE(form);
    });
}

} // namespace

namespace {

// In the number fields of "Financieel" (and in "Naam") an Alt letter that
// no button takes types nothing, and Alt+O saves what was typed.
TEST_F(OndBdrKn, AnAltLetterTypesNothingInAFieldAndAltOSaves)
{
    addCompany(1, QStringLiteral("Bakkerij Bol"), QStringLiteral("Utrecht"));
    open();
    form->activateWindow();
    // Qt gives Alt shortcuts to the active window only, so without activation Alt+O would do
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    // The stored value can differ from the typed text: "21,0" with a comma is kept as 21.
    const struct {
        const char *veld, *getypt, *opgeslagen;
    } gevallen[] = {{"BTWHoogDBEdit", "21,0", "21"}, {"GBNummerBTWLaagDBEdit", "1510", "1510"}, {"NaamDBEdit", "Bol", "Bol"}};
    for (const auto &g : gevallen) {
        zoek(QStringLiteral("1"));
        click(form, "WijzigenBitBtn");
        ASSERT_TRUE(form->WijzigModus);
        auto *e = c<controls::DBEdit>(g.veld);
        auto *tabs = c<QTabWidget>("PageControl1");
        // The tab page is taken to be the field's grandparent. A field placed one level deeper
        // would give index -1, and its tab would not come forward.
        tabs->setCurrentIndex(tabs->indexOf(e->parentWidget()->parentWidget()));
        QTest::mouseClick(e, Qt::LeftButton);
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(g.getypt));
        for (const Qt::Key k : {Qt::Key_Q, Qt::Key_X, Qt::Key_E})
            QTest::keyClick(e, k, Qt::AltModifier);
        EXPECT_EQ(e->text(), QString::fromLatin1(g.getypt)) << g.veld;
        QTest::keyClick(e, Qt::Key_O, Qt::AltModifier);
        // The save is given up to two seconds to end the mode, so the test does not depend on it
        // being finished when the key event returns.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form->WijzigModus; }, 2000)) << g.veld;
        EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
        // The column name is the control's name without its ending: "BTWHoogDBEdit" less the 6
        // characters of "DBEdit" gives "BTWHoog".
        const QByteArray naam = QByteArray(g.veld).chopped(int(qstrlen("DBEdit")));
        EXPECT_EQ(veld(1, naam.constData()).toString(), QString::fromLatin1(g.opgeslagen)) << g.veld;
    }
}

} // namespace
