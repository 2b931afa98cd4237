#pragma once
// A window's keys as one table: for a key pressed, the first row of that key
// whose condition holds runs and takes the key; when none holds the key goes
// on to the control that has the focus.
//
//   const QList<onderhoud::Toets> toetsen{
//       {Qt::Key_Escape, [this] { return InModus(); }, [this] { Annuleren(); }},
//       {Qt::Key_F2, [this] { return !InModus(); }, [this] { Zoeken(); }},
//   };
//   bool formKeyDown(QKeyEvent *e) override { return onderhoud::VerwerkToets(toetsen, *e); }

#include <QKeyEvent>
#include <QList>

#include <functional>

namespace onderhoud {

struct Toets {
    int toets;
    // Empty: always.
    std::function<bool()> wanneer;
    std::function<void(const QKeyEvent &)> doe;

    Toets(int t, std::function<bool()> w, std::function<void()> d)
        : toets(t), wanneer(std::move(w)), doe([d = std::move(d)](const QKeyEvent &) { d(); })
    {
    }
    Toets(int t, std::function<bool()> w, std::function<void(const QKeyEvent &)> d)
        : toets(t), wanneer(std::move(w)), doe(std::move(d))
    {
    }
};

inline bool VerwerkToets(const QList<Toets> &tabel, const QKeyEvent &event)
{
    for (const Toets &t : tabel) {
        if (t.toets != event.key() || (t.wanneer && !t.wanneer()))
            continue;
        t.doe(event);
        return true;
    }
    return false;
}

} // namespace onderhoud
