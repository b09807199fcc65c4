// The player's reads of the files a list holds unread: a large list whose
// every read the player answers at once, beside the same list read already,
// and a list whose every read takes as long as opening a file may.
#ifndef READS_MEASURE_H
#define READS_MEASURE_H

#include <windows.h>
#include <stdint.h>

#include "recording_host.h"

// The large list's size, and the slow one's with the time of each read.
static const uint32_t k_unreadListSize = 100000;
static const uint32_t k_slowReadsSize = 2000;
static const DWORD k_slowReadMs = 2;
static const int k_slowReadRuns = 3;

// Medians over the runs, in seconds, as SizeFigures::run.
struct ReadsFigures {
    uint32_t count;
    double readRun;       // every entry with its info line: no reads
    double unreadRun;     // none: every entry read, each answered at once
    double reads;         // in the unread run: from the first read asked to the last answered
    double answers;       // of that, inside the player's answers
    double check;         // the location requests that confirm the list after the reads (0: none)
    double slowRun;       // the slow list's run
    double slowAnswers;   // inside the player's answers to its reads
    double slowCheck;     // as check
    double slowGap;       // the longest time between bar messages during its reads, in any run
    double slowMessages;  // the bar's messages during its reads
    bool correct;         // every run left the read list's sorted bytes
};

// Through host, which startMeasuring was given, and its dialog.
ReadsFigures measureReads(RecordingHost *host, HWND dialog);

void printReads(const ReadsFigures &figures);

#endif
