#pragma once
// A kernel lock on a file, held while the object lives and gone with the
// process that holds it, so a program that is killed leaves no lock behind.
// Work that others must not touch while it runs (a restore, a work folder,
// a new company's folder) shows with it that its program is alive: whoever
// can take the lock knows that program has gone.

#include <QString>

class BestandSlot {
public:
    // Makes the file when it is not there and tries once, without waiting.
    explicit BestandSlot(const QString &pad);
    ~BestandSlot();
    BestandSlot(const BestandSlot &) = delete;
    BestandSlot &operator=(const BestandSlot &) = delete;

    bool vast() const { return m_fd >= 0; }
    // The open file that holds the lock; the caller closes it.
    int neemOver();

private:
    int m_fd = -1;
};
