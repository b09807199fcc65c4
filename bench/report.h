// The benchmark's report: the table of medians at every size, the progress
// messages by phase, and whether each target holds.
#ifndef REPORT_H
#define REPORT_H

#include <string>
#include <vector>

#include "reads_measure.h"
#include "run_measure.h"

// The sizes measured, smallest first. Some targets hold at every size; the
// others are judged at, or compare, the sizes their labels name, each of
// which is one of these.
static const uint32_t k_sizes[] = {1000, 10000, 100000, 500000, 1000000};
static const size_t k_sizeCount = sizeof k_sizes / sizeof k_sizes[0];

void printTable(const std::vector<SizeFigures> &all);

// The size at which a run on an unchanged list is measured.
static const uint32_t k_unchangedListSize = 100000;

void printUnchangedList(const UnchangedFigures &figures);

// The size at which a list of long stream locations is measured, beside the
// ordinary list of that size in k_sizes.
static const uint32_t k_longLocationSize = 10000;

void printLongLocations(const LongLocationFigures &figures, const std::vector<SizeFigures> &all);

// The figures at every size in k_sizes, those of the unchanged list, of the
// long locations and of the reads, and the built DLL's path for its size.
// True when every target that is judged holds and every run left the
// expected bytes.
bool printTargets(const std::vector<SizeFigures> &all, const UnchangedFigures &unchanged,
                  const LongLocationFigures &longLocations, const ReadsFigures &reads, const std::string &dllPath);

#endif
