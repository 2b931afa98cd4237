#pragma once
// Import of the thirteen text export files of the older generation of the
// program into the open company's empty tables.
//
// A file holds the target field names on line 1 and one record per line
// after it, the values separated by "@"; a "$" in a value is a line break.
//
//   Zarn4Conversie c(*HoofdDataModule->ZarnDatabase);
//   c.status = [&](const QString &s) { label->setText(s); };
//   c.Converteer(directory);   // every file in order; false when one failed

#include "core/vensters/venster.h"
#include "platform/controls/form.h"

#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TMapKiezer;

namespace db {
class Database;
}

struct Zarn4Bestand {
    const char *bestand; // "BAG.ASC"
    const char *tabel;   // "artgpn.db"
};
// The files in the order in which they are imported.
extern const Zarn4Bestand Zarn4Bestanden[13];

// The number of values on a line: the number of "@" plus one.
int AantalWaarden(const QString &regel);
// Value k (from 1) of a line, read as the older program wrote it: trimmed,
// "$" a line break. For a numeric field leading zeros go ("007" gives "7",
// "0,50" gives ",50") and "00" or " 0" gives an empty value, while a lone
// "0" stays; a text field keeps its zeros ("0201234567").
QString Zarn4Waarde(const QString &regel, int k, bool numeriek);

inline const QString Zarn4NietActief = QStringLiteral("(niet aktief)");
inline const QString Zarn4ConversieFout = QStringLiteral("Er is een fout opgetreden tijdens de conversie.");
inline const QString Zarn4NietGewijzigd = QStringLiteral("De huidige gegevens zijn niet gewijzigd.");

class Zarn4Conversie {
public:
    explicit Zarn4Conversie(db::Database &zarn);

    // The status label's text and the progress bar.
    std::function<void(const QString &)> status;
    std::function<void(int maximum)> voortgangMaximum;
    std::function<void(int positie)> voortgang;

    // Checks and imports every file of the folder in order; stops at the
    // first that fails, with the general failure message. Files imported
    // before stay imported.
    bool Converteer(const QString &directory);

    // The checks of one file against its target table, each with its
    // message; false at the first that fails.
    bool Controleer(const QString &pad, const QString &tabel);
    // Appends the file's records to the table; a record that cannot be
    // posted asks whether to go on. False when the user stops.
    bool Importeer(const QString &pad, const QString &tabel);

private:
    void Status(const QString &s);
    db::Database &m_zarn;
};

class TConverterenTabellenForm : public hfd::Venster<TConverterenTabellenForm, controls::Form> {
    Q_OBJECT
public:
    explicit TConverterenTabellenForm(QWidget *owner = nullptr);

    TMapKiezer *Kiezer = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLineEdit *Directory = nullptr;
    QLabel *StatusLabel = nullptr;
    QProgressBar *ConversieProgressBar = nullptr;
    QPushButton *OKBitBtn = nullptr;
    QPushButton *CancelBitBtn = nullptr;

    void OKBitBtnClick();
    void CancelBitBtnClick();
    void SpeedButton1Click();
    void DirectoryExit();
};
