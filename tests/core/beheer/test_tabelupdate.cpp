// The table update: the comparison, the conversion per company with its log
// lines, failures that leave a company's table alone, the staging folder and
// the window.

#include "core/beheer/tabelupdate.h"
#include "core/beheer/mapkeuze.h"

#include "toolsfixture.h"

#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace tools;
using db::FieldType;

namespace {

// The file name with its extension, as the update receives it and prints it in its log lines; the
// helpers that read a table back take the bare name art.
const QString kArt = QStringLiteral("art.DB");

db::TableDef artOud()
{
    return db::fields::table("art", {db::fields::text("Kode", 20), db::fields::text("Omschrijving", 30)}, "Kode");
}

// Differs from artOud only by Prijs at the end, so a converted row keeps its first two values and
// has null in the third.
db::TableDef artNieuw()
{
    return db::fields::table("art", {db::fields::text("Kode", 20), db::fields::text("Omschrijving", 30), db::fields::real("Prijs")},
                 "Kode");
}

// The values stand in the field order of artOud and the rows in key order, so the same list serves
// as input for maakTabel and as the expected result of lees.
const Rows kOudeRijen = {{QStringLiteral("A1"), QStringLiteral("Brood")}, {QStringLiteral("B2"), QStringLiteral("Taart")}};

// Runs the conversion without its window. A test builds the company tables under r, stages the new
// structure with template_, calls run and then reads the log and the tables back. Companies 1 and
// 2 exist for every test, but a company has an art table only where the test makes one.
class UpdateTest : public ::testing::Test {
protected:
    Root r{{1, 2}};
    // Initialised from r.root, so r has to stay declared above it.
    QString staging = UpdateTijdelijkeMap(r.root);
    QStringList log;

    // UpdateTijdelijkeMap yields a path without making the folder, so it has to be created before
    // template_ can write into it.
    void SetUp() override { QDir().mkpath(staging); }

    // Stages art.DB with a structure and no rows; it must be called before run, which loads that
    // file. The underscore is needed because template is a C++ keyword.
    void template_(const db::TableDef &def) { maakTabelBestand(QDir(staging).filePath(kArt), def); }

    // Returns true when something failed, so a successful update reads EXPECT_FALSE(run(...)). The
    // flag covers the whole run: one failed company makes it true even if the others succeeded.
    // log is not cleared here, so a second call in one test would add to the lines of the first.
    bool run(const QList<int> &bedrijven, const QStringList &bestanden = {kArt})
    {
        TabelUpdate u(r.dm->ZarnSession, r.data, staging);
        // Connected before LaadTabellen, so that what loading reports is caught as well as what
        // Start reports.
        u.log = [this](const QString &l) { log << l; };
        u.LaadTabellen(bestanden);
        u.Start(bedrijven);
        return u.FoutOpgetreden();
    }
    // The log without its layout: blank lines and lines that begin with * or = are dropped. Only
    // the first character is looked at, so a message that began with one of these signs would
    // disappear too.
    QStringList meaningful() const
    {
        QStringList out;
        for (const QString &l : log)
            if (!l.trimmed().isEmpty() && !l.startsWith(QLatin1Char('*')) && !l.startsWith(QLatin1Char('=')))
                out << l;
        return out;
    }
};

} // namespace

TEST(TabellenVerschillen, EachKindOfDifference)
{
    // Three fields, a key and an index, so that each kind of change below has something to work
    // on.
    const db::TableDef basis = db::fields::table("t", {db::fields::text("Kode", 20), db::fields::text("Naam", 30), db::fields::integer("Aantal")},
                                     "Kode", {db::fields::index("OpNaam", "Naam")});
    // The change is applied to a copy, so basis stays the same for every case and each variant
    // differs from it in one respect only.
    auto variant = [&](auto change) {
        db::TableDef d = basis;
        change(d);
        return d;
    };
    // The positions in the cases refer to basis: fields[1] is Naam, whose size goes from 30 to 40,
    // fields[2] is Aantal and indexes[0] is OpNaam. The first case compares basis with itself and
    // guards against a comparison that reports a difference too easily.
    const struct {
        const char *wat;
        db::TableDef b;
        bool verschil;
    } cases[] = {
        {"the same", basis, false},
        {"a new field", variant([](db::TableDef &d) { d.fields << db::fields::real("Prijs"); }), true},
        {"a dropped field", variant([](db::TableDef &d) { d.fields.removeLast(); }), true},
        {"a longer text", variant([](db::TableDef &d) { d.fields[1].size = 40; }), true},
        {"another type", variant([](db::TableDef &d) { d.fields[2].type = FieldType::Float; }), true},
        {"required now", variant([](db::TableDef &d) { d.fields[2].required = true; }), true},
        {"a longer key", variant([](db::TableDef &d) { d.primaryKey << QStringLiteral("Naam"); }), true},
        {"no index", variant([](db::TableDef &d) { d.indexes.clear(); }), true},
        {"index on other fields", variant([](db::TableDef &d) { d.indexes[0].fields = {QStringLiteral("Aantal")}; }), true},
        {"index renamed", variant([](db::TableDef &d) { d.indexes[0].name = QStringLiteral("OpAantal"); }), true},
        {"renamed field", variant([](db::TableDef &d) { d.fields[2].name = QStringLiteral("Stuks"); }), true},
    };
    for (const auto &c : cases) {
        // New folders in each round, because every case builds its two tables under the same name
        // t.
        const QString a = testenv::freshDir(QStringLiteral("a")), b = testenv::freshDir(QStringLiteral("b"));
        maakTabel(a, basis);
        maakTabel(b, c.b);
        db::Session s(std::make_unique<db::MemoryAliasConfig>());
        // Two databases in one session, each with its own folder, let both tables be called t
        // without being the same table.
        db::Database da(&s, QStringLiteral("A")), dbb(&s, QStringLiteral("B"));
        da.setPath(a);
        dbb.setPath(b);
        da.open();
        dbb.open();
        db::Table ta(&da, QStringLiteral("t")), tb(&dbb, QStringLiteral("t"));
        EXPECT_EQ(TabellenVerschillen(ta, tb), c.verschil) << c.wat;
        // The test does not open the tables itself, so the comparison must get at both structures
        // without leaving either table open.
        EXPECT_FALSE(ta.active());
        EXPECT_FALSE(tb.active());
    }
}

TEST_F(UpdateTest, NewFieldKeepsEveryRecordAndRefreshesTheTemplate)
{
    maakTabel(r.bedrijf(1), artOud(), kOudeRijen);
    template_(artNieuw());

    EXPECT_FALSE(run({1}));
    // The whole list is compared, so an extra line, a missing one or another order fails as well.
    EXPECT_EQ(meaningful(), QStringList({QStringLiteral("Start met update van bedrijfnummer 1"),
                                         QStringLiteral("Update van tabel art.DB met bedrijfnummer 1 is succesvol!"),
                                         QStringLiteral("Einde update van bedrijf 1")}));
    EXPECT_EQ(log[1], QString(75, QLatin1Char('*')));
    EXPECT_EQ(log[2], QString(75, QLatin1Char(' ')));
    EXPECT_EQ(log.last(), QString(50, QLatin1Char('=')));
    EXPECT_EQ(log[log.size() - 3], QString(44, QLatin1Char(' ')));

    EXPECT_TRUE(structuur(r.bedrijf(1), QStringLiteral("art")).field(QStringLiteral("Prijs")));
    // The old rows have no value for the new field, so Prijs must come back as null and not as 0.
    EXPECT_EQ(lees(r.bedrijf(1), QStringLiteral("art"), {QStringLiteral("Kode"), QStringLiteral("Omschrijving"), QStringLiteral("Prijs")}),
              Rows({{QStringLiteral("A1"), QStringLiteral("Brood"), QVariant()},
                    {QStringLiteral("B2"), QStringLiteral("Taart"), QVariant()}}));
    // The template gets the new structure too, although run was given only company 1.
    EXPECT_TRUE(structuur(r.templ, QStringLiteral("art")).field(QStringLiteral("Prijs")));
    // The staged table is empty again for the next company.
    EXPECT_TRUE(lees(staging, QStringLiteral("art"), {QStringLiteral("Kode")}).isEmpty());
}

TEST_F(UpdateTest, SameStructureIsLeftAlone)
{
    maakTabel(r.bedrijf(1), artOud(), kOudeRijen);
    template_(artOud());
    // A table that needs no update is not a failure: the flag stays false and the log says that
    // nothing had to be done.
    EXPECT_FALSE(run({1}));
    EXPECT_TRUE(meaningful().contains(QStringLiteral("Update art.DB is niet nodig")));
    EXPECT_EQ(lees(r.bedrijf(1), QStringLiteral("art"), {QStringLiteral("Kode"), QStringLiteral("Omschrijving")}), kOudeRijen);
}

TEST_F(UpdateTest, DroppedFieldFailsAndKeepsTheOldTable)
{
    // The company's table has a field more than the staged one. Converting it would lose the
    // contents of Oud, and the test expects a failure instead of that loss.
    db::TableDef metOud = artOud();
    metOud.fields << db::fields::text("Oud", 20);
    maakTabel(r.bedrijf(1), metOud, {{QStringLiteral("A1"), QStringLiteral("Brood"), QStringLiteral("x")}});
    template_(artOud());

    EXPECT_TRUE(run({1}));
    const QStringList m = meaningful();
    // An ASSERT, because m[1] and m[2] are read below and must exist.
    ASSERT_GE(m.size(), 3);
    EXPECT_EQ(m[1], QStringLiteral("Update art.DB met bedrijfnummer 1 is mislukt !!!"));
    EXPECT_TRUE(m[2].startsWith(QStringLiteral("Foutmelding: "))) << m[2].toStdString();
    // The prefix "Foutmelding: " is 13 characters long, so a longer line means that a reason
    // follows it.
    EXPECT_GT(m[2].size(), 13);
    // Both the field and its value x must still be there; the structure alone would not show that
    // the record survived.
    EXPECT_TRUE(structuur(r.bedrijf(1), QStringLiteral("art")).field(QStringLiteral("Oud")));
    EXPECT_EQ(lees(r.bedrijf(1), QStringLiteral("art"), {QStringLiteral("Oud")}), Rows({{QStringLiteral("x")}}));
}

TEST_F(UpdateTest, FailedCompanyPassesNoRowsToTheNext)
{
    // Company 1's old table allows a code twice, the new key does not.
    maakTabel(r.bedrijf(1), db::fields::table("art", {db::fields::text("Kode", 20), db::fields::text("Omschrijving", 30)}),
              {{QStringLiteral("A1"), QStringLiteral("een")}, {QStringLiteral("Z9"), QStringLiteral("uniek")},
               {QStringLiteral("A1"), QStringLiteral("twee")}});
    // No key here either, but its single row does not clash with the new key, so this company can
    // be converted after the first one has failed.
    maakTabel(r.bedrijf(2), db::fields::table("art", {db::fields::text("Kode", 20), db::fields::text("Omschrijving", 30)}),
              {{QStringLiteral("C3"), QStringLiteral("van twee")}});
    template_(artNieuw());

    // True because of company 1, even though company 2 succeeds.
    EXPECT_TRUE(run({1, 2}));
    const QStringList m = meaningful();
    EXPECT_TRUE(m.contains(QStringLiteral("Update art.DB met bedrijfnummer 1 is mislukt !!!")));
    EXPECT_TRUE(m.contains(QStringLiteral("Update van tabel art.DB met bedrijfnummer 2 is succesvol!")));
    // An exact comparison: if A1 or Z9 had stayed behind in the staged table when company 1
    // failed, it would turn up here beside C3.
    EXPECT_EQ(lees(r.bedrijf(2), QStringLiteral("art"), {QStringLiteral("Kode"), QStringLiteral("Omschrijving")}),
              Rows({{QStringLiteral("C3"), QStringLiteral("van twee")}}));
    // All three old rows remain, both A1 rows among them, and the missing Prijs below shows that
    // the structure was not replaced.
    EXPECT_EQ(lees(r.bedrijf(1), QStringLiteral("art"), {QStringLiteral("Kode")}).size(), 3);
    EXPECT_FALSE(structuur(r.bedrijf(1), QStringLiteral("art")).field(QStringLiteral("Prijs")));
}

TEST_F(UpdateTest, MissingTableIsAdded)
{
    template_(artNieuw());
    // Company 2 has no art table at this point; that counts as an addition with its own log line
    // and not as a failure.
    EXPECT_FALSE(run({2}));
    EXPECT_TRUE(meaningful().contains(QStringLiteral("Nieuwe tabel: art.DB is toegevoegd aan bedrijf 2")));
    EXPECT_TRUE(bestaat(r.bedrijf(2), QStringLiteral("art")));
}

TEST(UpdateStaging, OnlyTheStagingFolderIsEverRemoved)
{
    const QString root = testenv::freshDir(QStringLiteral("staging"));
    const QString other = QDir(root).filePath(QStringLiteral("Zarn"));
    QDir().mkpath(other);
    // Opening for writing creates an empty file, and the temporary QFile closes it again at the
    // end of the statement.
    QFile(QDir(other).filePath(QStringLiteral("art.DB"))).open(QIODevice::WriteOnly);
    // The folder lies under root but is not its staging folder, so the call must leave it and its
    // contents alone.
    VerwijderTijdelijkeMap(other, root);
    EXPECT_TRUE(QFile::exists(QDir(other).filePath(QStringLiteral("art.DB"))));

    const QString staging = UpdateTijdelijkeMap(root);
    EXPECT_EQ(QDir(staging).dirName(), QStringLiteral("ZarnTemp"));
    QDir().mkpath(staging);
    QFile(QDir(staging).filePath(QStringLiteral("art.DB"))).open(QIODevice::WriteOnly);
    // The same call with the real staging folder removes it even though it still holds a file.
    VerwijderTijdelijkeMap(staging, root);
    EXPECT_FALSE(QDir(staging).exists());
}

TEST(UpdateCommand, EmptyUpdateFolderAsksUntilCancel)
{
    Root r;
    const QString update = QDir(r.root).filePath(QStringLiteral("update"));
    QDir().mkpath(update);
    // UpdateDirectory is global, so it is cleared before and after the test to keep a folder from
    // one test out of the next.
    UpdateDirectory.clear();
    // Stands in for the user in the picker: it clicks BitBtn1 and lets the dialog end with mrOk.
    testenv::script().onModal([](QWidget *w) {
        auto *picker = qobject_cast<TUpdateDirForm *>(w);
        picker->BitBtn1->click();
        return int(dlg::mrOk);
    });
    // The message that there are no tables comes twice: IDOK to the first leads to a second, and
    // IDCANCEL to that one ends the command.
    testenv::script().answer(dlg::IDOK);
    testenv::script().answer(dlg::IDCANCEL);
    StartUpdateTabellen();
    // Both sides go through absolutePath, so a different spelling of the same folder does not
    // matter. The chosen folder is kept after the cancel.
    EXPECT_EQ(QDir(UpdateDirectory).absolutePath(), QDir(update).absolutePath());
    EXPECT_EQ(testenv::script().texts(), QStringList({GeenUpdateTabellenMelding, GeenUpdateTabellenMelding}));
    // Cancelling leaves the staging folder in place; its removal belongs to closing the window,
    // which the next test checks.
    EXPECT_TRUE(QDir(UpdateTijdelijkeMap(r.root)).exists());
    UpdateDirectory.clear();
}

TEST(UpdateWindow, WholeCommandWithTheClosingMessage)
{
    // The two cases cover both answers to the question about all companies and both closing
    // messages: all companies with success, and only the open company with a failure.
    const struct {
        bool alle;
        bool dropField;
        QString slot;
    } cases[] = {
        {true, false, UpdateKlaarMelding},
        {false, true, UpdateFoutMelding},
    };
    for (const auto &c : cases) {
        Root r{{1, 2}};
        // The open company is 2, so answering IDNO must update company 2 and skip company 1.
        HuidigBedrijfsNummer = 2;
        db::TableDef bedrijfsTabel = artOud();
        // The staged artNieuw has no Oud, so this extra field makes the conversion fail, as in
        // DroppedFieldFailsAndKeepsTheOldTable.
        if (c.dropField)
            bedrijfsTabel.fields << db::fields::text("Oud", 20);
        maakTabel(r.bedrijf(1), bedrijfsTabel, {{QStringLiteral("A1"), QStringLiteral("Brood")}});
        maakTabel(r.bedrijf(2), bedrijfsTabel, {{QStringLiteral("B1"), QStringLiteral("Bol")}});
        const QString update = QDir(r.root).filePath(QStringLiteral("update"));
        QDir().mkpath(update);
        maakTabelBestand(QDir(update).filePath(kArt), artNieuw());
        UpdateDirectory = update;

        QStringList memo;
        auto &s = testenv::script();
        // The script is shared by the tests and its texts are checked below, so what an earlier
        // round left has to go first.
        s.clear();
        // All replies are queued before the command starts, because StartUpdateTabellen returns
        // only after its last dialog has closed. The modal handlers are used in order: the picker
        // first, the update window second.
        s.onModal([](QWidget *) { return int(dlg::mrOk); }); // the picker, closed
        s.answer(dlg::IDOK);                                   // make a backup first
        s.answer(c.alle ? dlg::IDYES : dlg::IDNO);
        s.answer(dlg::IDOK);                                   // closing message
        s.onModal([&](QWidget *w) {
            auto *f = qobject_cast<TUpdataTabelForm *>(w);
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Updaten van tabellen"));
            EXPECT_EQ(f->FileListBox->count(), 1);
            // SpeedButton1 is disabled until the update has run; the click on BitBtn1 does the
            // whole update before it returns, so the button can be checked directly afterwards.
            EXPECT_FALSE(f->SpeedButton1->isEnabled());
            QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
            // Copied while the window still exists; the checks on the log follow after it has
            // closed.
            memo = f->Memo->toPlainText().split(QLatin1Char('\n'));
            EXPECT_TRUE(f->SpeedButton1->isEnabled());
            return int(dlg::mrCancel);
        });
        StartUpdateTabellen();

        const QStringList texts = s.texts();
        // first and last below need at least one text.
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts.first(), MaakBackupMelding);
        EXPECT_EQ(texts.last(), c.slot);
        // Company 1 may appear in the log only when all companies were chosen.
        EXPECT_EQ(memo.contains(QStringLiteral("Start met update van bedrijfnummer 1")), c.alle);
        EXPECT_TRUE(memo.contains(QStringLiteral("Start met update van bedrijfnummer 2")));
        // Closing the window removes the staging folder.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The check comes after the deferred deletes were delivered by hand, since no event loop
        // is running here to deliver them.
        EXPECT_FALSE(QDir(UpdateTijdelijkeMap(r.root)).exists());
        UpdateDirectory.clear();
    }
}

// Through the window: a value that no longer fits its new field fails that
// table's update (logged in Dutch with the field) and leaves the company's table as it was; a file in the
// update folder that is no database is logged by name before anything is
// changed. Both end with the error message and no general error box.
TEST(UpdateWindow, AValueThatNoLongerFitsOrAFileThatIsNoTableIsLoggedAndChangesNothing)
{
    // This text is 34 characters long: it fits the old Omschrijving of 40 but not the new one of
    // 10.
    const QString lang = QStringLiteral("Volkorenbrood met zonnebloempitten");
    // With a value that is too long the company is started and closed in the log around the
    // failure; with an unreadable file no company is started at all, so its log has only two
    // lines.
    const struct {
        const char *wat;
        bool geenDatabase;
        QStringList verwacht;
    } cases[] = {
        {"too long",
         false,
         {QStringLiteral("Start met update van bedrijfnummer 1"),
          QStringLiteral("Update art.DB met bedrijfnummer 1 is mislukt !!!"),
          QStringLiteral("Foutmelding: Een waarde past niet in het veld Omschrijving."),
          QStringLiteral("Einde update van bedrijf 1")}},
        {"no database",
         true,
         {QStringLiteral("Tabel art.DB uit de updatemap kan niet gelezen worden; de update wordt afgebroken."),
          QStringLiteral("Foutmelding: Het bestand is geen database of het is beschadigd.")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.wat);
        Root r{{1}};
        HuidigBedrijfsNummer = 1;
        const db::TableDef oud =
            db::fields::table("art", {db::fields::text("Kode", 20), db::fields::text("Omschrijving", 40)}, "Kode");
        maakTabel(r.bedrijf(1), oud, {{QStringLiteral("A1"), lang}});
        const QString update = QDir(r.root).filePath(QStringLiteral("update"));
        QDir().mkpath(update);
        if (c.geenDatabase) {
            // The file has the name of a table but holds plain text. f goes out of scope at the
            // end of this block, which closes and flushes it before the command reads it.
            QFile f(QDir(update).filePath(kArt));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("Dit is een tekst en geen tabel.\n");
        } else {
            maakTabelBestand(QDir(update).filePath(kArt),
                             db::fields::table("art", {db::fields::text("Kode", 20), db::fields::text("Omschrijving", 10)},
                                   "Kode"));
        }
        UpdateDirectory = update;

        QStringList memo;
        auto &s = testenv::script();
        s.clear();
        s.onModal([](QWidget *) { return int(dlg::mrOk); }); // the picker
        s.answer(dlg::IDOK);                                   // make a backup first
        s.answer(dlg::IDNO);                                   // only the open company
        s.answer(dlg::IDOK);                                   // closing message
        s.onModal([&](QWidget *w) {
            auto *f = qobject_cast<TUpdataTabelForm *>(w);
            QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
            // A message can hold carriage returns, so these are turned into line feeds before
            // splitting; the expected text gets the same treatment below.
            memo = f->Memo->toPlainText().replace(QLatin1Char('\r'), QLatin1Char('\n')).split(QLatin1Char('\n'));
            return int(dlg::mrCancel);
        });
        StartUpdateTabellen();

        QStringList regels;
        for (const QString &l : std::as_const(memo))
            if (!l.trimmed().isEmpty() && !l.startsWith(QLatin1Char('*')) && !l.startsWith(QLatin1Char('=')))
                regels << l;
        EXPECT_EQ(regels.join(QLatin1Char('\n')), c.verwacht.join(QLatin1Char('\n')).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        // The complete list of texts, so a general error box on top of the closing message would
        // fail the test.
        EXPECT_EQ(s.texts(), QStringList({MaakBackupMelding, AlleBedrijvenVraag, UpdateFoutMelding}));
        EXPECT_EQ(lees(r.bedrijf(1), QStringLiteral("art"), {QStringLiteral("Kode"), QStringLiteral("Omschrijving")}),
                  Rows({{QStringLiteral("A1"), lang}}));
        // Still 40 and not the staged 10: the old table was not replaced.
        EXPECT_EQ(structuur(r.bedrijf(1), QStringLiteral("art")).field(QStringLiteral("Omschrijving"))->size, 40);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UpdateDirectory.clear();
    }
}
