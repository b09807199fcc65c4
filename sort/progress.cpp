#include "progress.h"

#include "run_state.h"

// Every message to a visible bar is a repaint. Small playlists step the bar
// once per item; larger ones move it k_barMovesPerRun times over the whole
// run at most, and not more often than the eye can follow, but always to the
// exact position at the end of a phase.
static const uint32_t k_minUpdateMs = 20;

static void send(const RunProgress *bar, BarUpdate update, uint32_t value)
{
    if (bar->sink)
        bar->sink->update(update, value);
}

static uint32_t nowMs(const RunProgress *bar)
{
    return bar->sink ? bar->sink->nowMs() : 0;
}

static bool updateDue(RunProgress *bar)
{
    if (itemCount <= k_stepByStepItems)
        return true;
    uint32_t now = nowMs(bar);
    if (now - bar->lastUpdateMs < k_minUpdateMs)
        return false;
    bar->lastUpdateMs = now;
    return true;
}

static void sendRange(RunProgress *bar)
{
    uint64_t maximum = 3ull * itemCount + bar->reads;
    send(bar, k_barStart, maximum > INT32_MAX ? (uint32_t)INT32_MAX : (uint32_t)maximum);
    bar->lastUpdateMs = nowMs(bar);
}

void startProgress(RunProgress *bar, const ProgressSink *sink)
{
    bar->sink = sink;
    bar->reads = 0;
    sendRange(bar);
}

// The sort's ticks obey the same clock; the position after the sort is set
// exactly all the same.
void sortTick(RunProgress *bar)
{
    if (updateDue(bar))
        send(bar, k_barStep, 0);
}

void startPhase(PhaseProgress *phase, RunProgress *bar, uint32_t start)
{
    phase->bar = bar;
    phase->start = start;
    phase->granularity = itemCount <= k_stepByStepItems
                             ? 1
                             : (uint32_t)((3ull * itemCount + k_barMovesPerRun - 1) / k_barMovesPerRun);
}

void itemDone(const PhaseProgress *phase, uint32_t done)
{
    RunProgress *bar = phase->bar;
    if (phase->granularity == 1)
        send(bar, k_barStep, 0);
    else if (done == itemCount)
        setProgressPosition(bar, phase->start + done);
    else if (done % phase->granularity == 0 && updateDue(bar))
        send(bar, k_barPosition, phase->start + done);
}

void setProgressPosition(RunProgress *bar, uint32_t position)
{
    bar->lastUpdateMs = nowMs(bar);
    send(bar, k_barPosition, position);
}

void startReads(RunProgress *bar, uint32_t reads)
{
    bar->reads = reads;
    sendRange(bar);
}

// A read may take long (a file on a slow share): the clock alone paces
// them, and the bar moves after the first read that ends once its time is
// due, however few reads the run has.
void readDone(RunProgress *bar, uint32_t done)
{
    uint32_t now = nowMs(bar);
    if (done != bar->reads && now - bar->lastUpdateMs < k_readsUpdateMs)
        return;
    bar->lastUpdateMs = now;
    send(bar, k_barPosition, itemCount + done);
}

uint32_t sortedPosition(const RunProgress *bar)
{
    return 2 * itemCount + bar->reads;
}
