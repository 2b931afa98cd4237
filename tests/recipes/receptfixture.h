#pragma once
// A catalogue company that has the recipe tables as well (raw materials,
// recipes per article and per production group), for the recipe windows.
//
//   class Grondstoffen : public ReceptVensterFixture<TOnderhoudGrondstoffenForm> {};

#include "catalogusfixture.h"

#include "recipes/recipetables.h"
#include "windowsize.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

class ReceptFixture : public CatalogusFixture {
protected:
    void Tabellen(core::TableCatalog &catalogus) override
    {
        CatalogusFixture::Tabellen(catalogus);
        recipes::registerRecipeTables(catalogus);
    }

    static void grondstof(const char *kode, const char *omschrijving, QVariant droog = {}, QVariant gram = {},
                          QVariant prijs = {})
    {
        voegToe(*HoofdDataModule->GrondstoffenTabel, {{"Kode", kode},
                                                      {"Omschrijving", omschrijving},
                                                      {"PercentageDrogeStof", droog},
                                                      {"Gram", gram},
                                                      {"Prijs", prijs}});
    }
};

template<class W>
using ReceptVensterFixture = VensterFixture<W, ReceptFixture>;

// A shown window fits 800 x 600 with its frame, where it opened and in the
// size its layout asks for.
inline ::testing::AssertionResult Past800x600(QWidget *w)
{
    const QSize nodig = windowsize::needed(w);
    if (!windowsize::fitsWhereItOpens(w) || nodig.width() > windowsize::kRoom.width() ||
        nodig.height() > windowsize::kRoom.height())
        return ::testing::AssertionFailure() << "needs " << nodig.width() << "x" << nodig.height() << " at "
                                             << w->x() << "," << w->y();
    return ::testing::AssertionSuccess();
}

// One line of a recipe as stored: its VolgNr, raw material and ratio (an
// invalid ratio: none).
struct ReceptLijn {
    int volgNr;
    const char *grondstof;
    QVariant verhouding;
};

// The stored lines of one recipe as "VolgNr:GrondstofKode=Verhouding" ("-"
// for no ratio), in VolgNr order; `tabel` is "recign" or "recpign".
inline QStringList OpgeslagenLijnen(const char *tabel, const char *sleutelVeld, const QVariant &sleutel)
{
    db::Table t(HoofdDataModule->ZarnDatabase, QString::fromLatin1(tabel));
    t.setIndexFieldNames(QString::fromLatin1(sleutelVeld) + QStringLiteral(";VolgNr"));
    t.open();
    t.setRange({sleutel}, {sleutel});
    QStringList uit;
    for (t.first(); !t.eof(); t.next()) {
        const db::Field &v = t.fieldByName(QStringLiteral("Verhouding"));
        uit << QStringLiteral("%1:%2=%3")
                   .arg(t.fieldByName(QStringLiteral("VolgNr")).asInteger())
                   .arg(t.fieldByName(QStringLiteral("GrondstofKode")).asString(),
                        v.isNull() ? QStringLiteral("-") : QString::number(v.asFloat()));
    }
    return uit;
}

inline void VoegLijnenToe(const char *tabel, const char *sleutelVeld, const QVariant &sleutel,
                          const QList<ReceptLijn> &lijnen)
{
    db::Table t(HoofdDataModule->ZarnDatabase, QString::fromLatin1(tabel));
    t.open();
    for (const ReceptLijn &l : lijnen)
        tablefixture::addRow(t, {{sleutelVeld, sleutel},
                                 {"VolgNr", l.volgNr},
                                 {"GrondstofKode", l.grondstof},
                                 {"Verhouding", l.verhouding}});
}

// A field of a stored header.
inline QVariant KopVeld(const char *tabel, const char *sleutelVeld, const QVariant &sleutel, const char *veld)
{
    db::Table t(HoofdDataModule->ZarnDatabase, QString::fromLatin1(tabel));
    t.open();
    return t.lookup(QString::fromLatin1(sleutelVeld), sleutel, QString::fromLatin1(veld));
}

// A recipe window (of an article or a production group) driven as a user
// drives it.
template<class W, class Basis = ReceptFixture>
class ReceptEditorFixture : public VensterFixture<W, Basis> {
protected:
    W *openEnFocus()
    {
        this->open();
        this->form->ZoekEdit->setFocus();
        BedrijfFixture::settle();
        return this->form;
    }
    void druk(const char *knop) { QTest::mouseClick(this->template control<QAbstractButton>(knop), Qt::LeftButton); }
    void typIn(QWidget *veld, const QString &tekst)
    {
        veld->setFocus();
        if (auto *e = qobject_cast<QLineEdit *>(veld))
            e->selectAll();
        if (tekst.isEmpty())
            QTest::keyClick(veld, Qt::Key_Backspace);
        else
            QTest::keyClicks(veld, tekst);
    }
    void zoek(const QString &tekst) { typIn(this->form->ZoekEdit, tekst); }
    void wijzig(const QString &code)
    {
        zoek(code);
        QTest::keyClick(this->form->ZoekEdit, Qt::Key_Return);
    }
    // One row: its raw material, then its ratio (none: left alone).
    void regel(int rij, const QString &grondstof, const QString &verhouding = {})
    {
        typIn(this->form->GrondstofEdit[rij], grondstof);
        if (!verhouding.isEmpty())
            typIn(this->form->VerhoudingEdit[rij], verhouding);
    }
    // The rows that show something, as "code=ratio".
    QStringList rijen() const
    {
        QStringList uit;
        for (int k = 0; k < W::AantalRijen; ++k)
            if (!this->form->GrondstofEdit[k]->text().isEmpty() || !this->form->VerhoudingEdit[k]->text().isEmpty())
                uit << this->form->GrondstofEdit[k]->text() + QLatin1Char('=') + this->form->VerhoudingEdit[k]->text();
        return uit;
    }
    QToolButton *knop(const char *naam) const { return this->template control<QToolButton>(naam); }
    bool bovensteUit() const
    {
        return !knop("FirstSpeedButton")->isEnabled() && !knop("PageUpSpeedButton")->isEnabled() &&
               !knop("LineUpSpeedButton")->isEnabled();
    }
    QString focus() const
    {
        QWidget *f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }
};
