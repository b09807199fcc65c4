// Pacing of the run's progress bar: which update goes to the bar, and when.
// Portable: the platform side turns each update into its control's message.
#ifndef PROGRESS_H
#define PROGRESS_H

#include <stdint.h>

enum BarUpdate {
    k_barStart,    // range 0 to value, step 1; the position is left as it is
    k_barStep,     // advance by the step
    k_barPosition, // set the position to value
};

// Up to this many items the bar steps once per item, and once per sort tick:
// every message a run sends is then known in advance.
const uint32_t k_stepByStepItems = 170;

// A larger run moves the bar at most this often over its three phases (and
// not more often than the eye can follow), plus the sort's few ticks and
// the exact end of each phase: a few hundred repaints, however large.
const uint32_t k_barMovesPerRun = 512;

struct ProgressSink {
    void (*update)(BarUpdate update, uint32_t value);
    uint32_t (*nowMs)(); // a millisecond clock that may wrap
};

// The bar's record for one run: where its updates go (NULL: nowhere), how
// many of the run's items (itemCount, run_state.h) the player reads for
// it, and when the bar last moved.
struct RunProgress {
    const ProgressSink *sink;
    uint32_t reads;
    uint32_t lastUpdateMs;
};

// Gives the bar its range for the run's itemCount items: one unit per item
// read, itemCount units for the sort, one unit per item written.
void startProgress(RunProgress *bar, const ProgressSink *sink);

// The sort's tick: one every itemCount + 1 comparisons of a small
// playlist, one per pass over the keys of a larger one. The clock paces
// them like every other update.
void sortTick(RunProgress *bar);

struct PhaseProgress {
    RunProgress *bar;
    uint32_t start;       // bar position when the phase began
    uint32_t granularity; // items per bar update
};

void startPhase(PhaseProgress *phase, RunProgress *bar, uint32_t start);

// done items of the phase are complete; the last one always reaches the bar.
void itemDone(const PhaseProgress *phase, uint32_t done);

// Sets the bar exactly, whatever the ticks before added up to.
void setProgressPosition(RunProgress *bar, uint32_t position);

// The player's reads of files, between reading and sorting, are the longest
// part of a run that has them, one open of a file each: the bar's range
// grows by one unit a read, and the sort and the writing come after them.
// During the reads the bar moves at most every k_readsUpdateMs, after the
// first read that ends once that time has passed, and after the last read
// to its end. Reads may go on for minutes, and every message repaints the
// bar, which has cost up to 14 ms under Wine: slower than the other
// phases' pace, but still what the eye takes for steady.
const uint32_t k_readsUpdateMs = 100;
void startReads(RunProgress *bar, uint32_t reads);
void readDone(RunProgress *bar, uint32_t done);

// Where the sort leaves the bar, and where the writing starts.
uint32_t sortedPosition(const RunProgress *bar);

#endif
