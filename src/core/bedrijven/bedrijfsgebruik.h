#pragma once
// Who works in a company on a database server, and keeping them out while
// its tables are replaced (a table update, a fetch of tables).
//
// A program that chooses a company on the server works in it: a shared
// advisory lock on the company's schema, held by its company database's
// connection, so it goes when the program ends, is killed or loses its
// connection. Work that replaces the company's tables takes the company's
// gate (an advisory lock of another class) and then looks who works in it;
// a program choosing the company takes its lock first and then looks at the
// gate. So either the work sees the program, or the program sees the gate.
//
//   bedrijfsgebruik::Slot slot(bedrijf, "c3");
//   QStringList anderen;
//   if (!slot.neem(&anderen))
//       return wat + ": " + anderen.join(", ") + " werkt nog in het bedrijf.";

#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace bedrijfsgebruik {

// This program works in the company of `bedrijf` (an open database on the
// server, standing on the company's schema) while that connection lasts.
// False, and the connection left as it was, while another program has the
// company shut; *bijwerker then names its user.
bool WerkIn(db::Database &bedrijf, QString *bijwerker = nullptr);

// The refusal of choosing company `nummer` while `bijwerker` has it shut.
QString BijgewerktMelding(int nummer, const QString &bijwerker);

// Keeps every other program out of the company with schema `schema` while
// it lives, on the connection of `verbinding` (an open database of the same
// server database; without a schema, the company it stands on).
class Slot {
public:
    explicit Slot(db::Database &verbinding, const QString &schema = {});
    ~Slot();
    Slot(const Slot &) = delete;
    Slot &operator=(const Slot &) = delete;

    // True when no other program works in the company (this program's own
    // company database does not count); from then on none can choose it until
    // the slot goes. False, nobody kept out, with the users of the programs
    // that work in it (or shut it first) in *anderen.
    bool neem(QStringList *anderen);

private:
    void geefVrij();

    db::Database &m_db;
    QString m_schema;
    bool m_genomen = false;
};

// The message of a refused slot: `wat` + ": jan, piet werkt nog in het bedrijf."
QString InGebruikMelding(const QString &wat, const QStringList &anderen);

} // namespace bedrijfsgebruik
