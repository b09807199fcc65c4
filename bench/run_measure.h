// The measurement of the whole run at one playlist size: timed runs, each
// followed by the two floors of copying the same file, then runs that probe
// the memory, all inside the real dialog with its visible bar; and the same
// runs on the current player's unchanged list and on long locations.
#ifndef RUN_MEASURE_H
#define RUN_MEASURE_H

#include <windows.h>
#include <stdint.h>

#include "recording_host.h"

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

// Through host, which startMeasuring was given, and its dialog.
SizeFigures measureSize(RecordingHost *host, HWND dialog, uint32_t count);

UnchangedFigures measureUnchangedList(RecordingHost *host, HWND dialog, uint32_t count);

LongLocationFigures measureLongLocations(RecordingHost *host, HWND dialog, uint32_t count);

#endif
