// One run of the sort inside the real dialog with its visible bar, timed:
// the bar's messages and the host's requests are probed, and the bar's
// positions at the end of each phase tell the phases apart. A run that
// probes the memory is one of its own, since sampling the heap takes time.
#ifndef RUN_TIMING_H
#define RUN_TIMING_H

#include <windows.h>

#include <string>

#include "playlist_generator.h"
#include "recording_host.h"

// How many runs each figure is the median of.
static const int k_timedRuns = 7;
static const int k_memoryRuns = 5;

// Times the dialog's bar and answers the run's requests through host, which
// must be open and own the dialog. Call once, before the first run.
void startMeasuring(RecordingHost *host, HWND dialog);

// Times in seconds. run = read + sort + write + flush + progress; the
// host's export and reload are apart.
struct RunFigures {
    double read, sort, write, flush, progress, run, exportTime, reload;
    double messages;
    double phaseMessages[3];
    bool correct; // the file at path holds the sorted bytes, and the host reloaded every entry
};

// One run on playlist, the host holding it; path is the file the run sorts.
RunFigures timeOneRun(RecordingHost *host, HWND dialog, const Playlist &playlist, const std::string &path);

// In bytes: the heap's peak beyond the exported file's own size, and the
// deepest stack the run's thread reached.
struct MemoryFigures {
    double heapBeyondFile;
    double stack;
};

MemoryFigures measureMemory(RecordingHost *host, HWND dialog, const Playlist &playlist);

// Handles what waits in the thread's queue: the bar's repaints among it.
void pumpMessages();

#endif
