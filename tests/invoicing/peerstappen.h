#pragma once
// What the second programs of the tests with real processes share: a line
// to the test (flushed at once, the test waits for it) and waiting for a
// line from it (or to be killed).

#include <cstdio>
#include <iostream>
#include <string>

inline void Toon(const char *tekst)
{
    std::printf("%s\n", tekst);
    std::fflush(stdout);
}

inline void Wacht()
{
    std::string regel;
    std::getline(std::cin, regel);
}
