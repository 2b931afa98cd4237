// The application exception handler: its three answers, the module and
// control names, the focus given back, and events that throw.

#include "core/start/foutafhandeling.h"
#include "core/start/fouttekst.h"
#include "core/tabellen/tabelcatalogus.h"

#include "platform/controls/fielderror.h"
#include "platform/db/errors.h"
#include "platform/db/values.h"

#include "platform/dialogs/dialogs.h"
#include "testenv.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks what the user gets to see when an exception reaches the application: the text, icon and
// buttons of the dialog, and which control has the focus afterwards. Tests hand an exception to
// `AppException` directly or let it pass through `TApplication::guard`, then read the shown
// dialogs back from `testenv::script()`; others call the functions that word the error without any
// dialog. The script is shared state that gathers what is shown, so a loop over cases clears it
// first, and the other tests count on finding it empty.
const QString kTail = QStringLiteral("\r\rNeem contact op met uw softwareleverancier als het probleem zich blijft voordoen.");

// Builds the full text expected for an exception without an answer of its own. The parts are
// joined by carriage returns, and an empty argument leaves its label standing: without a module
// the line reads "Module: " and the "Caused by: " line follows as usual.
QString general(const QString &message, const QString &module, const QString &control)
{
    return QStringLiteral("Een niet afgehandelde fout is opgetreden met de melding:\r\r") + message +
           QStringLiteral("\rModule: ") + module + QStringLiteral("\rCaused by: ") + control + kTail;
}

// A shown form with two edits, made anew for each case. The form is a member and the edits are its
// children, so it deletes them; the tests pass `edit` as the sender.
struct Window {
    QWidget form;
    QLineEdit *first = new QLineEdit(&form);
    QLineEdit *edit = new QLineEdit(&form);
    Window()
    {
        form.setObjectName(QStringLiteral("OnderhoudArtikelenForm"));
        first->setObjectName(QStringLiteral("KodeEdit"));
        edit->setObjectName(QStringLiteral("PrijsEdit"));
        auto *l = new QVBoxLayout(&form);
        l->addWidget(first);
        l->addWidget(edit);
        form.show();
        form.activateWindow();
        // The focus starts on the other edit, so finding it on `edit` later proves that the
        // handler moved it. Qt gives focus only within an active window, hence the show and
        // activate before this and the event round after it.
        first->setFocus();
        QApplication::processEvents();
    }
};

} // namespace

TEST(ExceptionHandler, FieldErrorsShowTheirMessageAndFocusTheControl)
{
    const struct {
        const char *what;
        // A function instead of a ready exception, because the validation error carries its
        // control, and that exists only once the loop has made its `Window`.
        std::function<std::exception_ptr(QWidget *)> raise;
        QString text;
    } cases[] = {
        {"unknown article code", [](QWidget *) { return std::make_exception_ptr(UnknownArtKode()); },
         QStringLiteral("Onbekende artikelkode!\rGeef een geldige artikelkode op!")},
        {"invalid field value",
         [](QWidget *control) {
             return std::make_exception_ptr(
                 controls::FieldValidationError(QStringLiteral("Prijs"), QStringLiteral("1,2,3"), control));
         },
         QStringLiteral("Ongeldige waarde voor dit veld.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the second case would find two dialogs in the script and fail on the count.
        testenv::script().clear();
        Window w;
        TExceptionHandler h;
        // The expected texts here are the bare messages, without the module, the control or the
        // closing advice that `general` adds.
        h.AppException(w.edit, c.raise(w.edit));
        QApplication::processEvents();
        ASSERT_EQ(testenv::script().shown().size(), 1);
        const dlg::Shown &s = testenv::script().shown().first();
        EXPECT_EQ(s.text, c.text);
        EXPECT_EQ(s.icon, dlg::Icon::Error);
        EXPECT_EQ(s.buttons, QList<int>{dlg::IDOK});
        EXPECT_EQ(QApplication::focusWidget(), w.edit);
    }
}

TEST(ExceptionHandler, UnknownArticleCodeWithAnotherMessageOnlyFocuses)
{
    Window w;
    TExceptionHandler h;
    // The same exception type as in the test before, but with a text other than its default one:
    // no dialog appears, yet the control still gets the focus.
    h.AppException(w.edit, UnknownArtKode(QStringLiteral("B")));
    QApplication::processEvents();
    EXPECT_TRUE(testenv::script().shown().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w.edit);
}

// The control is the sender's own object name and the module is that of the object above it, for
// widgets and plain objects alike.
TEST(ExceptionHandler, OtherExceptionsNameModuleAndControl)
{
    Window w;
    QObject module;
    module.setObjectName(QStringLiteral("HoofdDataModule"));
    auto *table = new QObject(&module);
    table->setObjectName(QStringLiteral("ArtikelTabel"));
    // These two have no parent, so the module stays empty while their own name is still given as
    // the control.
    QObject orphan;
    orphan.setObjectName(QStringLiteral("LosseTabel"));
    QWidget lone;
    lone.setObjectName(QStringLiteral("LosVenster"));

    // The last case has no sender at all: both names are empty, and the dialog must still come up
    // with the message.
    struct Case {
        QObject *sender;
        QString module;
        QString control;
    } cases[] = {
        {w.edit, QStringLiteral("OnderhoudArtikelenForm"), QStringLiteral("PrijsEdit")},
        {table, QStringLiteral("HoofdDataModule"), QStringLiteral("ArtikelTabel")},
        {&orphan, QString(), QStringLiteral("LosseTabel")},
        {&lone, QString(), QStringLiteral("LosVenster")},
        {nullptr, QString(), QString()},
    };
    TExceptionHandler h;
    for (const Case &c : cases) {
        testenv::script().clear();
        h.AppException(c.sender, std::runtime_error("Key violation"));
        ASSERT_EQ(testenv::script().shown().size(), 1);
        const dlg::Shown &s = testenv::script().shown().first();
        EXPECT_EQ(s.text, general(QStringLiteral("Key violation"), c.module, c.control));
        EXPECT_EQ(s.icon, dlg::Icon::Error);
        EXPECT_EQ(s.buttons, QList<int>{dlg::IDOK});
    }
}

TEST(ExceptionHandler, ExceptionFromAnEventHandlerReachesTheHandlerAndTheProgramGoesOn)
{
    Window w;
    // The caption and the object name differ on purpose: the message is expected to show
    // "OpslaanBitBtn", not the text on the button.
    auto *button = new QPushButton(QStringLiteral("&Opslaan"), &w.form);
    button->setObjectName(QStringLiteral("OpslaanBitBtn"));
    TExceptionHandler h;
    int calls = 0;
    // Counts the calls besides passing them on, so that the test can tell a handler that was not
    // called from one that showed nothing.
    const TApplication::ExceptionEvent onException = [&](QObject *sender, std::exception_ptr e) {
        ++calls;
        h.AppException(sender, e);
    };
    // `guard` catches what the callable throws, hands it to `onException` with the sender and
    // returns false. The exception does not travel further, or the test would end here.
    const bool delivered = TApplication::guard(button, [&]() -> bool { throw std::runtime_error("Mislukt"); }, onException);
    EXPECT_FALSE(delivered);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(testenv::script().texts().size(), 1);
    EXPECT_EQ(testenv::script().texts().first(),
              general(QStringLiteral("Mislukt"), QStringLiteral("OnderhoudArtikelenForm"), QStringLiteral("OpslaanBitBtn")));
    // A callable that returns normally has its result passed through, and the handler is not
    // called again, so the count stays 1.
    EXPECT_TRUE(TApplication::guard(button, [] { return true; }, onException));
    EXPECT_EQ(calls, 1);
}

TEST(ExceptionHandler, ASilentAbortShowsNothing)
{
    Window w;
    int calls = 0;
    const TApplication::ExceptionEvent onException = [&](QObject *, std::exception_ptr) { ++calls; };
    // `guard` returns false as for any exception, but swallows this type itself: the callback is
    // not called, so nothing can be shown.
    EXPECT_FALSE(TApplication::guard(w.edit, []() -> bool { throw SilentAbort(); }, onException));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(testenv::script().shown().isEmpty());
}

TEST(ExceptionHandler, AnExceptionOfNoKnownKindGetsTheGeneralMessage)
{
    Window w;
    TExceptionHandler h;
    // An `int` does not derive from `std::exception` and so has no message to read. The message
    // part is expected empty, with the module and the control still filled in.
    h.AppException(w.edit, std::make_exception_ptr(42));
    ASSERT_EQ(testenv::script().texts().size(), 1);
    EXPECT_EQ(testenv::script().texts().first(),
              general(QString(), QStringLiteral("OnderhoudArtikelenForm"), QStringLiteral("PrijsEdit")));
}

// A database error reaches the user as a Dutch sentence that names what
// the engine named; the engine's own English text does not, unless the
// error is of no known kind.
TEST(ExceptionHandler, ADatabaseErrorIsADutchSentenceWithoutTheEnginesText)
{
    // The kind picks the sentence, `wat` fills in the name or value, and for an invalid value
    // `waarde` tells which type was wanted. The general kind depends on the engine's text: "file
    // is not a database" has its own sentence, while "disk I/O error" is put unchanged after "De
    // database meldt een fout.".
    const struct {
        db::ErrorKind soort;
        const char *engine;
        const char *wat;   // what the engine named; null: nothing
        db::ValueKind waarde;
        const char *zin;
    } gevallen[] = {
        {db::ErrorKind::NotEditing, "Dataset not in edit or insert mode", nullptr, db::ValueKind::None,
         "Er wordt geen record gewijzigd of toegevoegd."},
        {db::ErrorKind::DatasetClosed, "Cannot perform this operation on a closed dataset", nullptr, db::ValueKind::None,
         "De tabel is niet geopend."},
        {db::ErrorKind::General, "file is not a database", nullptr, db::ValueKind::None,
         "Het bestand is geen database of het is beschadigd."},
        {db::ErrorKind::General, "disk I/O error", nullptr, db::ValueKind::None, "De database meldt een fout.\rdisk I/O error"},
        {db::ErrorKind::KeyViolation, "Key violation.", nullptr, db::ValueKind::None,
         "Er bestaat al een record met deze sleutel."},
        {db::ErrorKind::BadFilter, "Invalid filter: ')' expected", nullptr, db::ValueKind::None,
         "De selectie is ongeldig."},
        {db::ErrorKind::TableNotFound, "Table does not exist: art", "art", db::ValueKind::None,
         "De tabel art bestaat niet."},
        {db::ErrorKind::TableNotFound, "Table does not exist: (no table name)", nullptr, db::ValueKind::None,
         "De tabel bestaat niet."},
        {db::ErrorKind::FieldNotFound, "Field 'Prijs' not found", "Prijs", db::ValueKind::None,
         "Het veld Prijs bestaat niet in de tabel."},
        {db::ErrorKind::FieldNotFound, "Field index 9 out of range", nullptr, db::ValueKind::None,
         "Het veld bestaat niet in de tabel."},
        {db::ErrorKind::RequiredField, "Field 'Kode' must have a value", "Kode", db::ValueKind::None,
         "Het veld Kode moet ingevuld zijn."},
        {db::ErrorKind::InvalidValue, "'abc' is not a valid integer value", "abc", db::ValueKind::Integer,
         "'abc' is geen geldige gehele waarde"},
        {db::ErrorKind::InvalidValue, "'1x' is not a valid floating point value", "1x", db::ValueKind::Float,
         "'1x' is geen geldige getalwaarde"},
        {db::ErrorKind::InvalidValue, "'' is not a valid date value", "", db::ValueKind::Date,
         "'' is geen geldige datum"},
        {db::ErrorKind::InvalidValue, "'25:00' is not a valid time value", "25:00", db::ValueKind::Time,
         "'25:00' is geen geldige tijd"},
        {db::ErrorKind::InvalidValue, "'x' is not a valid date and time value", "x", db::ValueKind::DateTime,
         "'x' is geen geldige datum en tijd"},
        {db::ErrorKind::InvalidValue, "'misschien' is not a valid boolean value", "misschien", db::ValueKind::Boolean,
         "'misschien' is geen geldige ja/nee-waarde"},
        {db::ErrorKind::InvalidValue, "'abcdef' does not fit in 5 characters", nullptr, db::ValueKind::None,
         "Een waarde past niet in zijn veld."},
        {db::ErrorKind::InvalidValue, "Field 'Omschrijving' of record 1: 'abcdef' does not fit in 5 characters",
         "Omschrijving", db::ValueKind::None, "Een waarde past niet in het veld Omschrijving."},
        {db::ErrorKind::RecordLocked, "Record locked by another user. User: piet", "piet", db::ValueKind::None,
         "Het record is in gebruik bij een andere gebruiker: piet."},
        {db::ErrorKind::RecordLocked, "Record locked by another user.", nullptr, db::ValueKind::None,
         "Het record is in gebruik bij een andere gebruiker."},
        {db::ErrorKind::TableInUse, "Table is busy. User: jan", "jan", db::ValueKind::None,
         "De tabel is in gebruik bij een andere gebruiker: jan."},
        {db::ErrorKind::Busy, "Database is busy: database is locked", nullptr, db::ValueKind::None,
         "De database is bezet. Probeer het later nog eens."},
        {db::ErrorKind::DatabaseNotFound, "Unknown database: Zarn", nullptr, db::ValueKind::None,
         "De database is niet gevonden."},
        {db::ErrorKind::ReadOnly, "attempt to write a readonly database", nullptr, db::ValueKind::None,
         "De wijzigingen zijn niet opgeslagen: de database kan alleen gelezen worden (de map of het bestand is tegen "
         "schrijven beveiligd)."},
        {db::ErrorKind::DiskFull, "database or disk is full", nullptr, db::ValueKind::None,
         "De wijzigingen zijn niet opgeslagen: de schijf is vol."},
        // A server's errors are worded by the engine, naming database and server.
        {db::ErrorKind::ServerUnreachable, "Database ZarnDatabase: de server kantoor is niet bereikbaar.", nullptr,
         db::ValueKind::None, "Database ZarnDatabase: de server kantoor is niet bereikbaar."},
        {db::ErrorKind::AuthenticationFailed, "Database ZarnDatabase: de server kantoor weigert de aanmelding.", nullptr,
         db::ValueKind::None, "Database ZarnDatabase: de server kantoor weigert de aanmelding."},
        {db::ErrorKind::ConnectionLost, "Database ZarnDatabase: de verbinding met de server kantoor is verbroken.",
         nullptr, db::ValueKind::None, "Database ZarnDatabase: de verbinding met de server kantoor is verbroken."},
    };
    for (const auto &g : gevallen) {
        const QString engine = QString::fromLatin1(g.engine);
        // The test is on the pointer, not on the length. The empty date text "" therefore goes in
        // as a named value and gives "'' is geen geldige datum", while a null takes the
        // constructor that names nothing.
        const db::DbError e = g.wat ? db::DbError(g.soort, engine, QString::fromLatin1(g.wat), g.waarde)
                                    : db::DbError(g.soort, engine);
        const QString verwacht = QString::fromUtf8(g.zin);
        // The same sentence is checked along three routes: the database wording itself, the
        // general `exceptionMessage`, and below it the dialog, where `general` wraps it with the
        // module and the control.
        EXPECT_EQ(DatabaseFoutTekst(e), verwacht) << g.engine;
        EXPECT_EQ(exceptionMessage(e), verwacht) << g.engine;

        testenv::script().clear();
        Window w;
        // `make_exception_ptr` copies the error with its declared type, `db::DbError`, so the
        // handler can still recognise it as a database error.
        TExceptionHandler().AppException(w.edit, std::make_exception_ptr(e));
        ASSERT_EQ(testenv::script().texts().size(), 1);
        EXPECT_EQ(testenv::script().texts().first(),
                  general(verwacht, QStringLiteral("OnderhoudArtikelenForm"), QStringLiteral("PrijsEdit")));
    }
}

// A table held by another user is named, and in the user's words when the
// program's catalogue has them.
TEST(FoutTekst, ATableInUseIsNamedInTheUsersWords)
{
    // One table is registered with a description and one without; the second must be shown by its
    // name alone, without empty brackets.
    core::TableCatalog tabellen;
    tabellen.addWorkTable(QStringLiteral("production"), core::TableFolder::Company, QStringLiteral("bakmtrx"),
                          QStringLiteral("de bakmatrix"));
    tabellen.addWorkTable(QStringLiteral("production"), core::TableFolder::Company, QStringLiteral("TempTab"));
    // The lookup ignores case and the file extension, but the name is shown as the error spelled
    // it: "Bakmtrx.DB" becomes "Bakmtrx (de bakmatrix)". A table the catalogue does not know keeps
    // its bare name, and an empty name drops out of the sentence.
    const struct {
        const char *tabel;
        const char *zin;
    } gevallen[] = {
        {"bakmtrx", "De tabel bakmtrx (de bakmatrix) is in gebruik bij een andere gebruiker: jan."},
        {"Bakmtrx.DB", "De tabel Bakmtrx (de bakmatrix) is in gebruik bij een andere gebruiker: jan."},
        {"TempTab", "De tabel TempTab is in gebruik bij een andere gebruiker: jan."},
        {"onbekend", "De tabel onbekend is in gebruik bij een andere gebruiker: jan."},
        {"", "De tabel is in gebruik bij een andere gebruiker: jan."},
    };
    // This sets a program-wide pointer to a local object, so it has to be cleared before
    // `tabellen` goes out of scope. The loop uses `EXPECT_EQ`, which carries on after a failure,
    // so the clearing below is still reached.
    core::setProgramTables(&tabellen);
    for (const auto &g : gevallen) {
        db::DbError e(db::ErrorKind::TableInUse, QStringLiteral("Table is busy. User: jan"), QStringLiteral("jan"));
        // The table is added to the error after it is made; the value given to the constructor is
        // the user who holds it, "jan".
        e.withTable(QString::fromLatin1(g.tabel));
        EXPECT_EQ(DatabaseFoutTekst(e), QString::fromLatin1(g.zin)) << g.tabel;
    }
    core::setProgramTables(nullptr);
    // With no catalogue set, the same error still names the table, only without the description.
    db::DbError e(db::ErrorKind::TableInUse, QStringLiteral("Table is busy. User: jan"), QStringLiteral("jan"));
    EXPECT_EQ(DatabaseFoutTekst(e.withTable(QStringLiteral("bakmtrx"))),
              QStringLiteral("De tabel bakmtrx is in gebruik bij een andere gebruiker: jan."));
}

// A step rolled back on its error says that nothing was changed; a busy
// database and a full disk are named in the user's words.
TEST(ExceptionHandler, AStepRolledBackSaysThatNothingWasChanged)
{
    // Busy and disk full have a sentence that already says nothing was changed. Other kinds get
    // their usual text with "Er is niets gewijzigd." on a line of its own, so the general error
    // ends up with three lines. The kind decides, not the engine's text: "disk I/O error" under
    // `DiskFull` is reported as a full disk.
    const struct {
        db::ErrorKind soort;
        const char *engine;
        const char *zin;
    } gevallen[] = {
        {db::ErrorKind::Busy, "Database is busy: database is locked",
         "Een andere gebruiker of een ander programma is bezig met de gegevens van het bedrijf; er is niets "
         "gewijzigd.\rProbeer het later nog eens."},
        {db::ErrorKind::DiskFull, "disk I/O error", "De schijf met de gegevens van het bedrijf is vol; er is niets gewijzigd."},
        {db::ErrorKind::RecordLocked, "Record locked by another user.",
         "Het record is in gebruik bij een andere gebruiker.\rEr is niets gewijzigd."},
        {db::ErrorKind::General, "Bedrijf 1 staat niet in de bedrijfskonstanten.",
         "De database meldt een fout.\rBedrijf 1 staat niet in de bedrijfskonstanten.\rEr is niets gewijzigd."},
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(FoutTekstNietsGewijzigd(db::DbError(g.soort, QString::fromLatin1(g.engine))), QString::fromUtf8(g.zin))
            << g.engine;
    // A refusal of the step itself says what it has to say.
    EXPECT_EQ(FoutTekstNietsGewijzigd(std::runtime_error("Order 4, regel 2: het aantal is geen getal.")),
              QStringLiteral("Order 4, regel 2: het aantal is geen getal."));
}

// The engine says what it could not convert, so the user reads the text
// typed and what it should have been.
TEST(ExceptionHandler, TheEnginesConversionErrorsNameTheValueInDutch)
{
    // Types that hold the same sort of value share a sentence: `SmallInt` with `Integer`,
    // `Currency` with `Float`. Some texts are well formed but out of range: 99999999 is a number
    // too large for a small integer, 31 February is no date and 25:61 is no time.
    const struct {
        db::FieldType type;
        const char *tekst;
        const char *zin;
    } gevallen[] = {
        {db::FieldType::Integer, "abc", "'abc' is geen geldige gehele waarde"},
        {db::FieldType::SmallInt, "99999999", "'99999999' is geen geldige gehele waarde"},
        {db::FieldType::Float, "1x", "'1x' is geen geldige getalwaarde"},
        {db::FieldType::Currency, "twee", "'twee' is geen geldige getalwaarde"},
        {db::FieldType::Date, "31-02-2026", "'31-02-2026' is geen geldige datum"},
        {db::FieldType::Time, "25:61", "'25:61' is geen geldige tijd"},
        {db::FieldType::Boolean, "misschien", "'misschien' is geen geldige ja/nee-waarde"},
    };
    for (const auto &g : gevallen) {
        try {
            db::values::parseText(g.type, 0, QString::fromLatin1(g.tekst));
            // Reached only when `parseText` does not throw; without it a text that converts after
            // all would pass unnoticed, since the checks are in the catch block.
            ADD_FAILURE() << g.tekst << " converted";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.kind(), db::ErrorKind::InvalidValue);
            // The error comes from the engine's own conversion here, so this also proves that it
            // fills in the value and its type, which the table of hand-made errors above takes for
            // granted.
            EXPECT_EQ(DatabaseFoutTekst(e), QString::fromUtf8(g.zin)) << g.tekst;
        }
    }
}
