#pragma once
// bench_db's rows timed in turns. By default a row prints the best of a few
// runs of each side and the ratio of those bests. With BENCH_ROUNDS=n each
// row runs its sides in turns n times instead and prints the medians of
// both sides' times, the median of the rounds' ratios (each round's engine
// time over its raw time) and the smallest and largest ratio: on a shared
// machine single runs swing by a third, the median of many does not.

#include <QElapsedTimer>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <vector>

namespace bench {

// The rounds asked for by BENCH_ROUNDS, or 0: the default output.
inline int medianRounds()
{
    static const int n = std::max(0, qEnvironmentVariableIntValue("BENCH_ROUNDS"));
    return n;
}
// The runs of a row: its own count by default, BENCH_ROUNDS when set (the
// row's own count where that is more, as for the rows of microseconds).
inline int roundsOr(int runs) { return medianRounds() > 0 ? std::max(medianRounds(), runs) : runs; }

inline double medianOf(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// One side's times, a run each, in milliseconds.
struct Times
{
    std::vector<double> ms;
    void add(double t) { ms.push_back(t); }
    double best() const { return ms.empty() ? 0 : *std::min_element(ms.begin(), ms.end()); }
    double median() const { return medianOf(ms); }
    // The times of one of k equal parts of each run.
    Times per(double k) const
    {
        Times t;
        for (double x : ms)
            t.add(x / k);
        return t;
    }
};

// Each operation run once, then each again, roundsOr(runs) times: a stretch
// of load on the machine falls on all of them alike.
inline std::vector<Times> timedInTurns(std::initializer_list<std::function<void()>> fs, int runs = 5)
{
    std::vector<Times> t(fs.size());
    for (int i = roundsOr(runs); i > 0; --i) {
        size_t k = 0;
        for (const std::function<void()> &f : fs) {
            QElapsedTimer clock;
            clock.start();
            f();
            t[k++].add(clock.nsecsElapsed() / 1e6);
        }
    }
    return t;
}

// What a row prints: the bests and their ratio, or (BENCH_ROUNDS) the
// medians, the median ratio of the rounds and its range.
struct Figures
{
    double engine, raw, ratio, low, high;
};
inline Figures figures(const Times &engine, const Times &raw)
{
    if (medianRounds() == 0) {
        const double e = engine.best(), r = raw.best();
        return {e, r, e / r, e / r, e / r};
    }
    std::vector<double> ratios;
    for (size_t i = 0; i < engine.ms.size() && i < raw.ms.size(); ++i)
        ratios.push_back(engine.ms[i] / raw.ms[i]);
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    return {engine.median(), raw.median(), medianOf(ratios), ratios.empty() ? 0 : *low, ratios.empty() ? 0 : *high};
}

// The heading of the rows, nameWidth wide for the operation.
inline void printHeading(int nameWidth)
{
    if (medianRounds() > 0)
        std::printf("(medians of %d rounds in turns, or of a row's own count where more; ratio: the median of the"
                    " rounds' ratios, then their range)\n",
                    medianRounds());
    std::printf("%-*s %10s %10s %7s%s\n", nameWidth, "operation", "engine ms", "raw ms", "ratio",
                medianRounds() > 0 ? "   min-max" : "");
    std::fflush(stdout);
}

// A row: its name nameWidth wide, the times with that many decimals.
inline void printRow(const char *name, const Times &engine, const Times &raw, int nameWidth, int decimals)
{
    const Figures f = figures(engine, raw);
    std::printf("%-*s %10.*f %10.*f %7.2f", nameWidth, name, decimals, f.engine, decimals, f.raw, f.ratio);
    if (medianRounds() > 0)
        std::printf("   %.2f-%.2f", f.low, f.high);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace bench
