#pragma once
// Whether both sides of a bench row did the same work: as many rows, and
// the same checksum of the values they read. A row where either side read
// nothing, or one side less than the other, is no measurement: it is told
// as FAIL and counted, and the bench ends with a non-zero exit code.

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {

inline int failedRows = 0;

inline bool sameWork(const char *row, long long engineRows, long long rawRows, double engineSum = 0, double rawSum = 0)
{
    const bool sameSum = std::abs(engineSum - rawSum) <= 1e-9 * std::max(1.0, std::abs(rawSum));
    if (engineRows == rawRows && engineRows > 0 && sameSum)
        return true;
    ++failedRows;
    std::printf("FAIL %s: engine %lld rows (checksum %.17g), raw %lld rows (checksum %.17g)%s\n", row, engineRows,
                engineSum, rawRows, rawSum, engineRows == 0 || rawRows == 0 ? ": a side did no work" : "");
    std::fflush(stdout);
    return false;
}

} // namespace bench
