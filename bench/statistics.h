// The clock the benchmark times with, and the figure it reports of each
// series of runs.
#ifndef STATISTICS_H
#define STATISTICS_H

#include <vector>

// Seconds from the performance counter.
double secondsNow();

double median(std::vector<double> values);

#endif
