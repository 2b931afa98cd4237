#pragma once
// A program root on a fresh folder: Data with the company list, Data/Default
// as the template with a few company tables, and the data module on it.
// Companies are added with addCompany (with or without a folder).
// VensterFixture<W> adds one window, opened by open().

#include "core/tabellen/kerntabellen.h"
#include "platform/db/fields.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/hoofddatamodule.h"
#include "core/vensters/onderhoud.h"
#include "core/start/programmamap.h"
#include "core/tabellen/tabelcatalogus.h"
#include "platform/db/aliases.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"
#include "testenv.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

class BedrijfFixture : public ::testing::Test {
public:
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // The template's tables, each with one text key "Kode" and "Omschrijving".
    static QStringList templateTables() { return {QStringLiteral("art"), QStringLiteral("debavl"), QStringLiteral("rts")}; }

protected:
    QString root;
    QString data;
    QString templ;

    void SetUp() override
    {
        root = testenv::freshDir(QStringLiteral("root"));
        data = core::dataFolder(root);
        templ = core::templateFolder(root);
        QDir().mkpath(templ);
        {
            db::Session s(std::make_unique<db::MemoryAliasConfig>());
            db::Database list(&s, QStringLiteral("Lijst"));
            list.setPath(data);
            list.open();
            core::TableCatalog catalog;
            core::registerCoreTables(catalog);
            core::createMissingTables(list, catalog, core::TableFolder::CompanyList);
        }
        for (const QString &t : templateTables())
            makeTable(templ, t, {});
        auto aliases = std::make_unique<db::MemoryAliasConfig>();
        aliases->setPath(QStringLiteral("ZarnDatabase"), templ);
        aliases->setPath(QStringLiteral("ZarnBedrijven"), data);
        HoofdDataModule = new THoofddatamodule(std::move(aliases));
        HuidigBedrijfsNummer = 0;
        HuidigeBedrijfsNaam.clear();
    }

    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete HoofdDataModule;
        HoofdDataModule = nullptr;
        HuidigBedrijfsNummer = 0;
        HuidigeBedrijfsNaam.clear();
    }

    QString companyFolder(int nummer) const { return QDir(data).filePath(QString::number(nummer)); }

    // A table with a text key Kode and Omschrijving, holding these codes.
    static void makeTable(const QString &folder, const QString &name, const QStringList &codes)
    {
        db::Session s(std::make_unique<db::MemoryAliasConfig>());
        db::Database d(&s, QStringLiteral("Fixture"));
        d.setPath(folder);
        d.open();
        const db::TableDef def = db::fields::table(name, {db::fields::text(QStringLiteral("Kode"), 20),
            db::fields::text(QStringLiteral("Omschrijving"), 40)}, QStringLiteral("Kode"));
        d.createTable(def);
        db::Table t(&d, name);
        t.open();
        for (const QString &c : codes) {
            t.append();
            t.fieldByName(QStringLiteral("Kode")).setAsString(c);
            t.fieldByName(QStringLiteral("Omschrijving")).setAsString(QStringLiteral("uit ") + folder);
            t.post();
        }
    }

    // A company in the list; with a folder copied from the template.
    void addCompany(int nummer, const QString &naam, const QString &plaats, bool folder = true)
    {
        db::Table &t = *HoofdDataModule->BedrijfsKonstantenTabel;
        const bool wasOpen = t.active();
        if (!wasOpen)
            t.open();
        t.append();
        t.fieldByName(QStringLiteral("Nummer")).setAsInteger(nummer);
        t.fieldByName(QStringLiteral("Naam")).setAsString(naam);
        t.fieldByName(QStringLiteral("Woonplaats")).setAsString(plaats);
        t.post();
        if (!wasOpen)
            t.close();
        if (folder) {
            QDir().mkpath(companyFolder(nummer));
            for (const QString &tab : templateTables())
                makeTable(companyFolder(nummer), tab, {});
        }
    }

    // The table names of a folder's database.
    static QStringList tablesIn(const QString &folder)
    {
        db::Session s(std::make_unique<db::MemoryAliasConfig>());
        db::Database d(&s, QStringLiteral("Lezer"));
        d.setPath(folder);
        d.open();
        QStringList names;
        for (const QString &n : d.tableNames())
            names << n.toLower();
        names.sort();
        return names;
    }

    static QStringList texts() { return testenv::script().texts(); }

    static void click(QWidget *w, const char *name)
    {
        auto *b = w->findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    static void type(QWidget *w, const char *name, const QString &text)
    {
        auto *e = w->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_TRUE(e) << name;
        e->setFocus();
        QTest::keyClicks(e, text);
    }
};

// One window of type W on the fixture (or on a fixture built on it, such as
// CatalogusFixture): open() makes and shows it; when the test ends it is
// taken out of any mode and closed.
template<class W, class Basis = BedrijfFixture>
class VensterFixture : public Basis {
protected:
    QPointer<W> form;

    void TearDown() override
    {
        if (form) {
            if constexpr (std::is_base_of_v<TOnderhoudForm, W>)
                form->Bewerking().ZetModus(bewerking::Modus::Bladeren);
            // Ended as its own buttons end it: some windows refuse any other close.
            dlg::done(form, dlg::mrCancel);
        }
        BedrijfFixture::settle();
        Basis::TearDown();
    }

    W *open()
    {
        form = new W;
        form->show();
        BedrijfFixture::settle();
        return form;
    }

    // A control of the window by its component name; a missing one fails
    // the test.
    template<class T = QWidget>
    T *control(const char *name) const
    {
        T *w = form ? form->template findChild<T *>(QString::fromLatin1(name)) : nullptr;
        if (!w)
            throw std::runtime_error(std::string("no control ") + name);
        return w;
    }

    // The company list and a field of one of its companies.
    db::Table &tabel() { return *HoofdDataModule->BedrijfsKonstantenTabel; }
    QVariant veld(int nummer, const char *naam)
    {
        return tabel().lookup(QStringLiteral("Nummer"), nummer, QString::fromLatin1(naam));
    }
};
