#pragma once
// Two sides of a benchmark (the engine and raw SQL doing the same work) run
// in turns, round after round: each side's clock and processor time per
// round, printed as medians with the medians of each round's ratios. The
// processor time of this thread is steadier than the clock on a shared
// machine, where other programs take turns on the processors.

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace bench {

inline double processorMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

inline double mediaan(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

class Beurten
{
public:
    template<class F>
    void engine(F f) { meet(f, m_engine, m_engineCpu); }
    template<class F>
    void rauw(F f) { meet(f, m_rauw, m_rauwCpu); }
    // The engine's last round of another comparison, counted here as well.
    void engineZoals(const Beurten &ander)
    {
        m_engine.push_back(ander.m_engine.back());
        m_engineCpu.push_back(ander.m_engineCpu.back());
    }

    static void printKop(int rondes)
    {
        std::printf("kind         orders   lines  engine ms  raw ms  engine/raw  cpu engine/raw (medians of %d rounds "
                    "in turns)\n",
                    rondes);
    }
    // A row: the kind, its orders and lines, the medians (the engine's
    // alone when the raw side did not run).
    void print(const char *naam, long long orders, long long regels) const
    {
        if (m_rauw.empty()) {
            std::printf("%-12s %6lld  %6lld  %9.0f\n", naam, orders, regels, mediaan(m_engine));
            return;
        }
        std::vector<double> klok, cpu;
        for (size_t i = 0; i < m_rauw.size() && i < m_engine.size(); ++i) {
            klok.push_back(m_engine[i] / m_rauw[i]);
            cpu.push_back(m_engineCpu[i] / m_rauwCpu[i]);
        }
        std::printf("%-12s %6lld  %6lld  %9.0f  %6.0f  %10.2f  %14.2f\n", naam, orders, regels, mediaan(m_engine),
                    mediaan(m_rauw), mediaan(klok), mediaan(cpu));
    }

private:
    template<class F>
    static void meet(F &f, std::vector<double> &klok, std::vector<double> &cpu)
    {
        QElapsedTimer t;
        t.start();
        const double begin = processorMs();
        f();
        cpu.push_back(processorMs() - begin);
        klok.push_back(t.nsecsElapsed() / 1e6);
    }
    std::vector<double> m_engine, m_rauw, m_engineCpu, m_rauwCpu;
};

// Whether both sides did the same work (their counts equal, and done says
// that there was work); else prints both counts (Werk::Print) and answers
// false.
template<class Werk>
bool ZelfdeWerk(const char *naam, const Werk &engine, const Werk &rauw, bool gedaan)
{
    if (engine == rauw && gedaan)
        return true;
    std::printf("%s: the engine and the raw side did not do the same work\n", naam);
    engine.Print("engine");
    rauw.Print("raw");
    return false;
}

} // namespace bench
