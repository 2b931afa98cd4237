#pragma once
// The editing state of a window over its table, without the window: the
// mode (browsing, adding, changing), the record lock of the record being
// changed, a number reserved for the record being added, the tables whose
// changes wait in their cache and are written together, and whether the
// window may close. The window shows what the unit answers (a refusal, a
// question) through the dialog layer and sets its controls; the unit never
// shows anything, so the whole protocol is tested without a window.
//
//   bewerking::Bewerking b(&tabel);
//   if (const auto weigering = b.Wijzig()) { Informatie(*weigering); return; }
//   ...                                   // the user changes the record
//   tabel.post(); b.Opgeslagen();         // or b.Annuleer()
//
// A window that works on cached tables names them with ZetCache: PasToe
// writes them in one transaction, Annuleer throws their changes away.

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace db {
class Database;
class Dataset;
} // namespace db

namespace bewerking {

enum class Modus { Bladeren, Invoegen, Wijzigen };

// The user name in a lock error of the database: the text behind "User:"
// and the one character after it. Without "User:" the message from its sixth
// character on.
QString GebruikerUitFoutmelding(const QString &melding);
// "Scherm is in gebruik door: <user>.\rProbeer het later nog eens" for the
// engine's message of a refused edit.
QString InGebruikMelding(const QString &foutmelding);

// Whether another user holds the current record of `tabel`: edits it and
// cancels that at once. The refusal text when the edit fails (another user
// holds it, or any other reason); none when it is free, the table browsing
// again. A table already editing or inserting is held by this user: none,
// and it is left as it is.
std::optional<QString> ProbeerSlot(db::Dataset &tabel);

class Bewerking {
public:
    explicit Bewerking(db::Dataset *tabel = nullptr);
    ~Bewerking();
    Bewerking(const Bewerking &) = delete;
    Bewerking &operator=(const Bewerking &) = delete;

    void ZetTabel(db::Dataset *tabel);
    db::Dataset *Tabel() const;
    // Tables whose posts and deletes stay in their cache: PasToe writes them
    // in one transaction of `database`, in this order; Annuleer drops them.
    void ZetCache(db::Database *database, const QList<db::Dataset *> &tabellen);

    Modus Huidig() const { return m_modus; }
    bool InModus() const { return m_modus != Modus::Bladeren; }
    bool InvoegModus() const { return m_modus == Modus::Invoegen; }
    bool WijzigModus() const { return m_modus == Modus::Wijzigen; }
    // The mode alone, for a window that does its own table steps.
    void ZetModus(Modus modus) { m_modus = modus; }

    // A new record: the mode, then `naModus` (the window's controls), then
    // the table's new record when `record` (a window whose header is typed
    // first inserts it later).
    void Nieuw(const std::function<void()> &naModus = {}, bool record = true);
    // The current record for changing: the table takes its lock (edit), then
    // the mode and `naModus`. The refusal text when another user holds it;
    // the mode and the table are then as they were.
    std::optional<QString> Wijzig(const std::function<void()> &naModus = {});
    // The current record's lock without a mode (a cached table's record
    // kept while its order is deleted or changed): held until PasToe's
    // commit or Annuleer. The refusal text when another user holds it.
    std::optional<QString> NeemSlot();
    bool HeeftSlot() const { return m_slot; }

    // The number of the record being added: `reserveer` draws it the first
    // time, later calls give the same number. Annuleer gives it back with
    // `geefTerug`; Opgeslagen keeps it used.
    int ReserveerNummer(const std::function<int()> &reserveer, const std::function<void(int)> &geefTerug = {});
    std::optional<int> GereserveerdNummer() const { return m_nummer; }

    // Writes the cached tables in one transaction: all of them, or (an
    // error is thrown) none, their caches and the mode kept for another try
    // or Annuleer. The record lock ends with the commit.
    void PasToe();
    // After a successful save: browsing; a reserved number stays used.
    void Opgeslagen();
    // Ends a mode: the mode goes back to browsing, then `naModus` runs, then
    // the table's record and the caches are cancelled and a reserved number
    // is given back (its error is thrown after everything else was done).
    // While browsing only a lock taken by NeemSlot is given up.
    void Annuleer(const std::function<void()> &naModus = {});

    // Closing: none while browsing; in a mode the refusal to show (empty:
    // refused without a word).
    void ZetSluitWeigering(const QString &tekst) { m_sluitWeigering = tekst; }
    std::optional<QString> SluitWeigering() const;
    // Esc in a mode: the question before cancelling, when the window asks one.
    void ZetAnnuleerVraag(const QString &tekst) { m_annuleerVraag = tekst; }
    std::optional<QString> AnnuleerVraag() const;

private:
    void naarBladeren();

    QPointer<db::Dataset> m_tabel;
    QPointer<db::Database> m_database;
    QList<QPointer<db::Dataset>> m_cache;
    Modus m_modus = Modus::Bladeren;
    bool m_slot = false;
    std::optional<int> m_nummer;
    std::function<void(int)> m_geefTerug;
    QString m_sluitWeigering;
    QString m_annuleerVraag;
};

// A question about the mode read as a plain flag, under the names the
// windows have always read (`InvoegModus`, `if (Modus >= 2)`): it answers
// from the unit and cannot be set.
class Vlag {
public:
    using Vraag = bool (Bewerking::*)() const;
    Vlag(const Bewerking &b, Vraag vraag) : m_b(&b), m_vraag(vraag) {}
    Vlag(const Vlag &) = delete;
    Vlag &operator=(const Vlag &) = delete;
    operator bool() const { return (m_b->*m_vraag)(); }

private:
    const Bewerking *m_b;
    Vraag m_vraag;
};

} // namespace bewerking
