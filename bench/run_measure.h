// The measurement of the whole run at one playlist size: timed runs, each
// followed by the two floors of copying the same file, then runs that probe
// the memory, all inside the real dialog with its visible bar.
#ifndef RUN_MEASURE_H
#define RUN_MEASURE_H

#include <windows.h>
#include <stdint.h>

#include "recording_host.h"

static const int k_timedRuns = 7;
static const int k_memoryRuns = 5;

// Medians over the runs; times in seconds, memory in bytes.
struct SizeFigures {
    uint32_t count;
    double bytes;
    double read, sort, write, flush, progress, run, floor, blockFloor, messages, exportTime, reload;
    double heapBeyondFile, stack; // beyond the exported file's own size
    double phaseMessages[3]; // reading, sorting, writing
    bool correct;            // every run, and every floor copy, left the expected bytes
};

// A Unicode player's runs at one size, on a file its export changed and on
// one that it left as it was (the current player's list unchanged since its
// last write), which the run checks location by location against the list.
struct UnchangedFigures {
    uint32_t count;
    double changedRun, unchangedRun; // medians, in seconds, as SizeFigures::run
    double withoutEditorRun;         // unchanged, the player without a playlist editor to ask
    bool correct;
};

// A Unicode player's runs on a changed winamp.m3u8 whose every location is
// as long as its load keeps a stream's.
struct LongLocationFigures {
    uint32_t count;
    double bytes;
    double run;    // median, in seconds, as SizeFigures::run
    double memory; // median heap beyond the file plus stack, in bytes
    bool correct;
};

// Times the dialog's bar and answers the run's requests through host, which
// must be open and own the dialog. Call once, before the first size.
void startMeasuring(RecordingHost *host, HWND dialog);

SizeFigures measureSize(HWND dialog, uint32_t count);

UnchangedFigures measureUnchangedList(HWND dialog, uint32_t count);

LongLocationFigures measureLongLocations(HWND dialog, uint32_t count);

// Handles what waits in the thread's queue: the bar's repaints among it.
void pumpMessages();

#endif
