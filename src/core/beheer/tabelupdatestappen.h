#pragma once
// The steps of the table update, apart from its window: brings the tables of
// one or every company to the structure of new, empty template tables while
// keeping their data, and refreshes the template folder "Default".
//
// The update folder holds one file per new table, named like the table
// ("art.DB"), each a database holding that one table. The menu command
// copies them into the staging folder; the update window lists them and
// TabelUpdate does the work:
//
//   TabelUpdate u(session, dataMap, tijdelijkeMap);
//   u.log = [&](const QString &regel) { memo->appendPlainText(regel); };
//   if (u.LaadTabellen({"art.DB", "debavl.DB"}))
//   u.Start({1, 2});
//   if (u.FoutOpgetreden()) ...
//
// A company table is only ever replaced inside one transaction of its
// database, by a converted table that is complete; a failure leaves it as
// it was. On a database server every table of a company is replaced in one
// transaction, while the other PCs are kept out of it: a company another PC
// works in is refused, naming its user, and a table that cannot be put in
// place leaves every table of that company as it was. On a server a table
// whose fill factor is not the program's (one made by an older version) is
// made anew with it, its rows kept, as a table of another structure is.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace db {
class Database;
class Session;
class Table;
} // namespace db

// True when the structure of the company table A differs from that of the
// staged table B (primary index, index names and fields, field names,
// types, sizes and required flags). Opens both and closes them afterwards.
bool TabellenVerschillen(db::Table &A, db::Table &B);

inline const QString GeenUpdateTabellenMelding = QStringLiteral("Kan geen updatetabellen vinden!!");
inline const QString MaakBackupMelding = QStringLiteral("Voordat uw begint maak een backup!!");
inline const QString AlleBedrijvenVraag = QStringLiteral("Wilt u alle bedrijven updaten?");
inline const QString UpdateFoutMelding = QStringLiteral("Gereed...maar er is een fout opgetreden.");
inline const QString UpdateKlaarMelding = QStringLiteral("Finish!!!!!!");

class TabelUpdate {
public:
    // dataMap: the folder of the company list (company n lies in dataMap/n,
    // the template in dataMap/Default), or on a server the value of the
    // alias "ZarnDatabase" (the template and the companies are its schemas);
    // tijdelijkeMap: the staging folder.
    TabelUpdate(db::Session *session, const QString &dataMap, const QString &tijdelijkeMap);
    ~TabelUpdate();

    // Every log line, in order.
    std::function<void(const QString &)> log;
    // A fault the user must see at once (an error box in the window); when
    // unset it goes to the log.
    std::function<void(const QString &)> meld;

    // The staged table files ("*.Db") of the staging folder, in name order.
    static QStringList TabelBestanden(const QString &tijdelijkeMap);

    // Reads each staged file into the staging folder's database, as a table
    // named after the file; these are the tables Start converts. A file that
    // cannot be read as a table is logged (which file, and why) and marks an
    // error; false then, and the run must not start, so nothing is changed.
    bool LaadTabellen(const QStringList &bestanden);

    // Converts the loaded tables of the companies, in this order. Returns
    // false when the check of a company stopped the run, or on a server
    // another PC that works in it. Errors outside the
    // ones that are logged (a company folder that cannot be opened, a staged
    // table that cannot be read) are thrown.
    bool Start(const QList<int> &bedrijven);

    bool FoutOpgetreden() const { return m_fout; }

private:
    void LaadTabel(const QString &bestand);
    bool Controleer(db::Database &bedrijf);
    void Converteer(db::Database &bedrijf, int nummer, const QString &bestand);
    void Log(const QString &regel);
    void Meld(const QString &tekst);

    db::Session *m_session;
    QString m_server; // the alias's value on a server, else empty
    QString m_dataMap;
    QString m_tijdelijkeMap;
    std::unique_ptr<db::Session> m_stagingSessie;
    std::unique_ptr<db::Database> m_staging;
    std::unique_ptr<db::Database> m_template;
    QStringList m_bestanden;
    bool m_fout = false;
    bool m_teruggedraaid = false; // the company's transaction on the server failed
};

// The staging folder: "ZarnTemp" in the program root; the table update's
// own folder, and the only one it ever deletes.
QString UpdateTijdelijkeMap(const QString &programmaMap);
// Deletes the files of the staging folder and the folder itself; a folder
// not named "ZarnTemp" is left alone. Failures are ignored.
void VerwijderTijdelijkeMap(const QString &tijdelijkeMap, const QString &andereHuidigeMap);
