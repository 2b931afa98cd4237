#pragma once
// A kernel lock on a file, held while the object lives and gone with the
// process that holds it, so a program that is killed leaves no lock behind.
// Work that others must not touch while it runs (a restore, a work folder,
// a new company's folder) shows with it that its program is alive: whoever
// can take the lock knows that program has gone.
//
// The holder removes the file when it lets go. Whoever locked the file just
// before its removal holds a file that no longer has the name: it is not
// the holder and tries the name again, so two never hold the lock at once.

#include <QByteArray>
#include <QString>

class BestandSlot {
public:
    // Makes the file when it is not there and tries once, without waiting.
    explicit BestandSlot(const QString &pad);
    // Removes the file (when it still is the one locked), then lets go.
    ~BestandSlot();
    BestandSlot(const BestandSlot &) = delete;
    BestandSlot &operator=(const BestandSlot &) = delete;

    bool vast() const { return m_fd >= 0; }
    // The file stays when the lock goes: it says something by being there.
    void laatStaan() { m_laatStaan = true; }
    // The open file that holds the lock; the caller removes the file and
    // closes it.
    int neemOver();

private:
    QByteArray m_naam;
    int m_fd = -1;
    bool m_laatStaan = false;
};
