// The application exception handler: its three answers, the module and
// control names, the focus given back, and events that throw.

#include "core/start/foutafhandeling.h"

#include "platform/controls/fielderror.h"
#include "platform/db/errors.h"

#include "platform/dialogs/dialogs.h"
#include "testenv.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kTail = QStringLiteral("\r\rNeem contact op met uw softwareleverancier als het probleem zich blijft voordoen.");

QString general(const QString &message, const QString &module, const QString &control)
{
    return QStringLiteral("Een niet afgehandelde fout is opgetreden met de melding:\r\r") + message +
           QStringLiteral("\rModule: ") + module + QStringLiteral("\rCaused by: ") + control + kTail;
}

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
        first->setFocus();
        QApplication::processEvents();
    }
};

} // namespace

TEST(ExceptionHandler, FieldErrorsShowTheirMessageAndFocusTheControl)
{
    const struct {
        const char *what;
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
        testenv::script().clear();
        Window w;
        TExceptionHandler h;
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
    h.AppException(w.edit, UnknownArtKode(QStringLiteral("B")));
    QApplication::processEvents();
    EXPECT_TRUE(testenv::script().shown().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w.edit);
}

TEST(ExceptionHandler, OtherExceptionsNameModuleAndControl)
{
    Window w;
    QObject module;
    module.setObjectName(QStringLiteral("HoofdDataModule"));
    auto *table = new QObject(&module);
    table->setObjectName(QStringLiteral("ArtikelTabel"));
    QObject orphan;
    orphan.setObjectName(QStringLiteral("LosseTabel"));
    QWidget lone;
    lone.setObjectName(QStringLiteral("LosVenster"));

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
    auto *button = new QPushButton(QStringLiteral("&Opslaan"), &w.form);
    button->setObjectName(QStringLiteral("OpslaanBitBtn"));
    TExceptionHandler h;
    int calls = 0;
    const TApplication::ExceptionEvent onException = [&](QObject *sender, std::exception_ptr e) {
        ++calls;
        h.AppException(sender, e);
    };
    const bool delivered = TApplication::guard(button, [&]() -> bool { throw std::runtime_error("Mislukt"); }, onException);
    EXPECT_FALSE(delivered);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(testenv::script().texts().size(), 1);
    EXPECT_EQ(testenv::script().texts().first(),
              general(QStringLiteral("Mislukt"), QStringLiteral("OnderhoudArtikelenForm"), QStringLiteral("OpslaanBitBtn")));
    EXPECT_TRUE(TApplication::guard(button, [] { return true; }, onException));
    EXPECT_EQ(calls, 1);
}

TEST(ExceptionHandler, ASilentAbortShowsNothing)
{
    Window w;
    int calls = 0;
    const TApplication::ExceptionEvent onException = [&](QObject *, std::exception_ptr) { ++calls; };
    EXPECT_FALSE(TApplication::guard(w.edit, []() -> bool { throw SilentAbort(); }, onException));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(testenv::script().shown().isEmpty());
}

TEST(ExceptionHandler, AnExceptionOfNoKnownKindGetsTheGeneralMessage)
{
    Window w;
    TExceptionHandler h;
    h.AppException(w.edit, std::make_exception_ptr(42));
    ASSERT_EQ(testenv::script().texts().size(), 1);
    EXPECT_EQ(testenv::script().texts().first(),
              general(QString(), QStringLiteral("OnderhoudArtikelenForm"), QStringLiteral("PrijsEdit")));
}

// The engine's English text reaches the user only after a Dutch sentence
// that says what went wrong.
TEST(ExceptionHandler, ADatabaseErrorGetsADutchSentenceBeforeTheEnginesText)
{
    const struct {
        db::ErrorKind soort;
        const char *engine;
        const char *zin;
    } gevallen[] = {
        {db::ErrorKind::NotEditing, "Dataset not in edit or insert mode", "Er wordt geen record gewijzigd of toegevoegd."},
        {db::ErrorKind::DatasetClosed, "Cannot perform this operation on a closed dataset", "De tabel is niet geopend."},
        {db::ErrorKind::General, "file is not a database", "Het bestand is geen database of het is beschadigd."},
        {db::ErrorKind::General, "disk I/O error", "De database meldt een fout."},
        {db::ErrorKind::KeyViolation, "Key violation.", "Er bestaat al een record met deze sleutel."},
        {db::ErrorKind::TableNotFound, "Table does not exist: art", "De tabel bestaat niet."},
        {db::ErrorKind::InvalidValue, "'x' is not a valid Integer value", "Een waarde past niet in zijn veld."},
        {db::ErrorKind::RecordLocked, "Record locked by another user. User: piet",
         "Het record is in gebruik bij een andere gebruiker."},
        {db::ErrorKind::ReadOnly, "attempt to write a readonly database",
         "De wijzigingen zijn niet opgeslagen: de database kan alleen gelezen worden (de map of het bestand is tegen "
         "schrijven beveiligd)."},
        {db::ErrorKind::DiskFull, "database or disk is full", "De wijzigingen zijn niet opgeslagen: de schijf is vol."},
    };
    for (const auto &g : gevallen) {
        const db::DbError e(g.soort, QString::fromLatin1(g.engine));
        const QString verwacht = QString::fromUtf8(g.zin) + QStringLiteral("\r") + QString::fromLatin1(g.engine);
        EXPECT_EQ(DatabaseFoutTekst(e), verwacht) << g.engine;
        EXPECT_EQ(exceptionMessage(e), verwacht) << g.engine;

        testenv::script().clear();
        Window w;
        TExceptionHandler().AppException(w.edit, std::make_exception_ptr(e));
        ASSERT_EQ(testenv::script().texts().size(), 1);
        EXPECT_EQ(testenv::script().texts().first(),
                  general(verwacht, QStringLiteral("OnderhoudArtikelenForm"), QStringLiteral("PrijsEdit")));
    }
}
