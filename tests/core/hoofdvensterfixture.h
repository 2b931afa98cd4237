#pragma once
// A main window on a fresh folder: a program file that carries version
// 1.2.3, Zarn.ini beside it, and company selection answered by the test.

#include "platform/controls/colorbutton.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/hoofdvenster/handleiding.h"
#include "core/hoofdvenster/hoofdvenster.h"
#include "core/start/programmamap.h"
#include "platform/dialogs/dialogs.h"
#include "platform/shell/shell.h"
#include "testenv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

class HfdFixture : public ::testing::Test {
public:
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

protected:
    QString dir;
    QPointer<THoofdForm> form;
    // Nothing is started for real: every launch is recorded here.
    shell::RecordingLauncher launches;

    void SetUp() override
    {
        dir = testenv::freshDir(QStringLiteral("hfd"));
        writeFile(QStringLiteral("QelFact"), "\x7f" "ELF...FACTVERSIONINFO=1.2.3.9...");
        writeFile(QStringLiteral("Zarn.ini"), "[BEDRIJF]\r\nBEDRIJFSNAAM=  Bakkerij Bol  \r\n");
        hfd::Environment::current() = hfd::Environment{1024, QDir(dir).filePath(QStringLiteral("QelFact"))};
        ZetInstallatieMap(dir);
        HuidigBedrijfsNummer = 0;
        HuidigeBedrijfsNaam.clear();
        // Company selection: a plain window standing in for the dialog; what
        // the user picks is scripted per test with chooseCompany().
        hfd::registerWindow(QStringLiteral("TSelectBedrijfForm"), [] {
            auto *w = new QWidget;
            w->setObjectName(QStringLiteral("SelectBedrijfForm"));
            w->setAttribute(Qt::WA_DeleteOnClose);
            return w;
        });
    }

    void TearDown() override
    {
        delete form.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QString &c : std::as_const(registered))
            hfd::unregisterWindow(c);
        hfd::unregisterWindow(QStringLiteral("TSelectBedrijfForm"));
        hfd::Environment::current() = hfd::Environment{};
        ZetInstallatieMap(QString());
        handleiding::ZetMap(QString());
    }

    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(QDir(dir).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The next company selection picks this company.
    static void chooseCompany(int number, const QString &name)
    {
        testenv::script().onModal([number, name](QWidget *) {
            HuidigBedrijfsNummer = number;
            HuidigeBedrijfsNaam = name;
            return int(dlg::mrOk);
        });
    }

    // Creates and shows the main window; its first showing asks for a company.
    THoofdForm *openMainWindow()
    {
        form = new THoofdForm;
        form->ProgrammaMap = dir;
        form->show();
        settle();
        return form;
    }

    // A stand-in for the window of a class: a plain window named after it.
    void registerStub(const QString &className, std::function<void(QWidget *)> onCreate = {})
    {
        registered << className;
        hfd::registerWindow(className, [className, onCreate] {
            auto *w = new QWidget;
            w->setObjectName(className);
            w->setAttribute(Qt::WA_DeleteOnClose);
            if (onCreate)
                onCreate(w);
            return w;
        });
    }

    static int modalsOf(const QString &objectName)
    {
        int n = 0;
        for (const dlg::Shown &s : testenv::script().shown())
            if (s.kind == dlg::Kind::Modal && s.objectName == objectName)
                ++n;
        return n;
    }
    static int selections() { return modalsOf(QStringLiteral("SelectBedrijfForm")); }

    QStringList registered;
};
