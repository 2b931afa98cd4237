#pragma once
// One window of the turnover statistics or the invoice register on an
// invoicing company whose printed reports land as text in the capture
// folder, driven as a user drives it.

#include "faktuurfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

template<class W>
class StatistiekVensterFixture : public VensterFixture<W, FaktuurFixture> {
protected:
    db::Database &zarn() { return *HoofdDataModule->ZarnDatabase; }
    // Selects all of the edit's text and types over it.
    void typ(const char *naam, const QString &tekst)
    {
        auto *e = this->template control<QLineEdit>(naam);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, tekst);
    }
    void klik(const char *knop)
    {
        testenv::script().clear();
        QTest::mouseClick(this->template control<QPushButton>(knop), Qt::LeftButton);
        BedrijfFixture::settle();
    }
    // Every page of the last print, what `klok` matches (the clock of the
    // header) replaced by `door`.
    QString laatste(const QString &klok, const QString &door) const
    {
        const QStringList namen = QDir(this->map).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
        if (namen.isEmpty())
            return {};
        QFile f(QDir(this->map).filePath(namen.last()));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).replace(QRegularExpression(klok), door);
    }
    int afdrukken() const { return int(QDir(this->map).entryList({QStringLiteral("*.txt")}, QDir::Files).size()); }
    QString focus() const
    {
        QWidget *f = this->form ? this->form->focusWidget() : nullptr;
        return f ? f->objectName() : QString();
    }
};
