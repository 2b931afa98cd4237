#pragma once
// The time of the fastest of five runs (or of `runs`), in milliseconds: the least disturbed
// by whatever else the machine does, so ratios of one run compare like with
// like.

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

namespace bench {

inline double best(const std::function<void()> &f, int runs = 5)
{
    double b = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        b = std::min(b, t.nsecsElapsed() / 1e6);
    }
    return b;
}

// The fastest of `runs` runs of each operation, the operations run in
// turns (each once, then each again): a stretch of load on the machine then
// falls on all of them alike, and their ratios stay steady.
inline std::vector<double> bestInTurns(std::initializer_list<std::function<void()>> fs, int runs = 5)
{
    std::vector<double> b(fs.size(), 1e300);
    for (int i = 0; i < runs; ++i) {
        size_t k = 0;
        for (const std::function<void()> &f : fs) {
            QElapsedTimer t;
            t.start();
            f();
            b[k] = std::min(b[k], t.nsecsElapsed() / 1e6);
            ++k;
        }
    }
    return b;
}

} // namespace bench
