// Every command whose window exists opens it: linked as the program is
// linked, after the program's registration, no command of the command list
// whose window class is written in src/ is disabled.

#include "sourceclasses.h"

#include "app/allwindows.h"
#include "core/beheer/systeemmonitor.h"
#include "core/hoofdvenster/vensteropdrachten.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// The classes defined (not only declared) in the program's headers.
QSet<QString> writtenClasses() { return sourceclasses::writtenIn(QStringLiteral(FACT_SOURCE_DIR)); }

class Registration : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app::registerAllWindows(); }
};

} // namespace

TEST_F(Registration, TheSourceScanFindsTheWindows)
{
    // A scan that finds nothing would let every command pass.
    const QSet<QString> classes = writtenClasses();
    for (const char *c : {"TSysMonForm", "TOnderhoudVerkoopkonstantenForm", "TSelectBedrijfForm", "TUpdataTabelForm"})
        EXPECT_TRUE(classes.contains(QLatin1String(c))) << c;
    EXPECT_FALSE(classes.contains(QStringLiteral("TOnderhoudArtikelenFormNotThere")));
}

TEST_F(Registration, EveryCommandWhoseWindowExistsIsEnabled)
{
    const QSet<QString> classes = writtenClasses();
    int checked = 0;
    for (const hfd::CommandInfo &c : hfd::commands()) {
        if (c.className.isEmpty() || !classes.contains(c.className))
            continue;
        ++checked;
        EXPECT_TRUE(hfd::available(c)) << c.method.toStdString() << " opens " << c.className.toStdString()
                                       << ", which is written but not registered";
    }
    EXPECT_GE(checked, 10); // the core's own windows
}

TEST_F(Registration, EveryDeclaredWindowBelongsToACommand)
{
    // A window on hfd::Venster that no command opens has a misspelt class
    // name in the command list, or should not be on that base. The fetch of
    // tables is opened by a command of the main window itself.
    const QList<const QMetaObject *> declared = hfd::declaredForms();
    EXPECT_FALSE(declared.isEmpty());
    for (const QMetaObject *m : declared) {
        const QString name = QString::fromLatin1(m->className());
        bool found = name == QLatin1String("TOphalenZarn5TabellenForm");
        for (const hfd::CommandInfo &c : hfd::commands())
            found = found || c.className == name;
        EXPECT_TRUE(found) << name.toStdString();
    }
}

TEST_F(Registration, ADeclaredWindowOpensAndIsForgottenWhenFreed)
{
    QWidget *w = hfd::createWindow(QStringLiteral("TSysMonForm"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("SysMonForm"));
    EXPECT_EQ(static_cast<QWidget *>(controls::formVariable<TSysMonForm>), w);
    delete w;
    EXPECT_EQ(controls::formVariable<TSysMonForm>, nullptr);
}
