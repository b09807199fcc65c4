/*
 * Turns the performance counter into seconds and reduces a series of figures to its median.
 */
#include "statistics.h"

#include <windows.h>

#include <algorithm>

double secondsNow()
{
    static LARGE_INTEGER frequency;
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return (double)now.QuadPart / (double)frequency.QuadPart;
}

// Sorts its own copy, so the caller's order stays; values must not be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
