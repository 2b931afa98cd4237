#pragma once
// The time of the fastest of five runs (or of `runs`), in milliseconds: the least disturbed
// by whatever else the machine does, so ratios of one run compare like with
// like.

#include <QElapsedTimer>

#include <algorithm>
#include <functional>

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

} // namespace bench
