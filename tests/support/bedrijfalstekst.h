#pragma once
// A company as text, to compare two installations table by table: every
// table's structure, key, indexes and records, and the company's record in
// the company list but for the place it names; and rows of every kind of
// field to fill tables with.

#include "serverfixture.h"

#include <QDateTime>
#include <QMap>

namespace bedrijfalstekst {

// A value of the field's kind for row `i`, unique per row and field.
inline QVariant waarde(const db::FieldDef &f, int i)
{
    switch (f.type) {
    case db::FieldType::String:
        return (QString::number(i) + QStringLiteral("-") + f.name).left(f.size > 0 ? f.size : 20);
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
        return 7 * i;
    case db::FieldType::Float:
    case db::FieldType::Currency:
        return 1.25 * i + 0.5;
    case db::FieldType::Date:
        return QDate(2026, 3, i);
    case db::FieldType::Time:
        return QTime(8, i, 30);
    case db::FieldType::DateTime:
        return QDateTime(QDate(2026, 3, i), QTime(9, 15, i));
    case db::FieldType::Boolean:
        return i % 2 == 1;
    case db::FieldType::Memo:
        return QStringLiteral("regel een\nregel twee van ") + f.name;
    case db::FieldType::Bytes:
        return QByteArray("\x00\x01\xfe\xff", 4) + f.name.toUtf8();
    case db::FieldType::AutoInc:
        return QVariant();
    }
    return QVariant();
}

inline void vul(db::Database &d, const QString &tabel, int rijen)
{
    db::Table t(&d, tabel);
    t.open();
    for (int i = 1; i <= rijen; ++i) {
        t.append();
        for (const db::FieldDef &f : d.tableDef(tabel).fields)
            if (const QVariant v = waarde(f, i); !v.isNull())
                t.fieldByName(f.name).setValue(v);
        t.post();
    }
}

// A table as text: its structure, then each record in its order, every
// field as the program reads it.
inline QStringList alsTekst(db::Database &d, const QString &tabel)
{
    QStringList uit;
    const db::TableDef def = d.tableDef(tabel);
    QStringList structuur;
    for (const db::FieldDef &f : def.fields)
        structuur << QStringLiteral("%1:%2:%3:%4").arg(f.name).arg(int(f.type)).arg(f.size).arg(f.required);
    uit << structuur.join(QLatin1Char(',')) << def.primaryKey.join(QLatin1Char(','));
    for (const db::IndexDef &ix : def.indexes)
        uit << ix.name + QLatin1Char('=') + ix.fields.join(QLatin1Char(',')) + (ix.caseInsensitive ? "/c" : "");
    db::Table t(&d, tabel);
    t.open();
    for (t.first(); !t.eof(); t.next()) {
        QStringList rij;
        for (const db::FieldDef &f : def.fields)
            rij << (f.type == db::FieldType::Bytes ? QString::fromLatin1(t.fieldByName(f.name).value().toByteArray().toHex())
                                                   : t.fieldByName(f.name).asString());
        uit << rij.join(QLatin1Char('|'));
    }
    return uit;
}

// Every table of a company, and its record in the list but for the folder
// it names.
inline QMap<QString, QStringList> bedrijfAlsTekst(const QString &installatie, int nummer)
{
    QMap<QString, QStringList> uit;
    serverfixture::Place bedrijf(core::companyPlace(installatie, QString::number(nummer)));
    for (const QString &t : bedrijf.tables())
        uit[t] = alsTekst(bedrijf.database, t);
    serverfixture::Place lijst(core::companyListPlace(installatie));
    db::Table r(&lijst.database, QStringLiteral("bdrksn"));
    r.open();
    QStringList record;
    if (r.findKey({nummer}))
        for (const db::FieldDef &f : lijst.database.tableDef(QStringLiteral("bdrksn")).fields)
            if (f.name.compare(QLatin1String("ZarnDirectory"), Qt::CaseInsensitive) != 0)
                record << f.name + QLatin1Char('=') + r.fieldByName(f.name).asString();
    uit[QStringLiteral("(bedrijvenlijst)")] = record;
    return uit;
}

} // namespace bedrijfalstekst
