#include "progress.h"

// Every message to a visible bar is a repaint. Small playlists step the bar
// once per item; larger ones move it k_barMovesPerRun times over the whole
// run at most, and not more often than the eye can follow, but always to the
// exact position at the end of a phase.
static const uint32_t k_minUpdateMs = 20;

static void send(const RunProgress *run, BarUpdate update, uint32_t value)
{
    if (run->sink)
        run->sink->update(update, value);
}

static uint32_t nowMs(const RunProgress *run)
{
    return run->sink ? run->sink->nowMs() : 0;
}

static bool updateDue(RunProgress *run)
{
    if (run->count <= k_stepByStepItems)
        return true;
    uint32_t now = nowMs(run);
    if (now - run->lastUpdateMs < k_minUpdateMs)
        return false;
    run->lastUpdateMs = now;
    return true;
}

static void sendRange(RunProgress *run)
{
    uint64_t maximum = 3ull * run->count + run->reads;
    send(run, k_barStart, maximum > INT32_MAX ? (uint32_t)INT32_MAX : (uint32_t)maximum);
    run->lastUpdateMs = nowMs(run);
}

void startProgress(RunProgress *run, const ProgressSink *sink, uint32_t count)
{
    run->sink = sink;
    run->count = count;
    run->reads = 0;
    sendRange(run);
}

// The sort's ticks obey the same clock; the position after the sort is set
// exactly all the same.
void sortTick(RunProgress *run)
{
    if (updateDue(run))
        send(run, k_barStep, 0);
}

void startPhase(PhaseProgress *phase, RunProgress *run, uint32_t start)
{
    phase->run = run;
    phase->start = start;
    phase->granularity = run->count <= k_stepByStepItems
                             ? 1
                             : (uint32_t)((3ull * run->count + k_barMovesPerRun - 1) / k_barMovesPerRun);
}

void itemDone(const PhaseProgress *phase, uint32_t done)
{
    RunProgress *run = phase->run;
    if (phase->granularity == 1)
        send(run, k_barStep, 0);
    else if (done == run->count)
        setProgressPosition(run, phase->start + done);
    else if (done % phase->granularity == 0 && updateDue(run))
        send(run, k_barPosition, phase->start + done);
}

void setProgressPosition(RunProgress *run, uint32_t position)
{
    run->lastUpdateMs = nowMs(run);
    send(run, k_barPosition, position);
}

void startReads(RunProgress *run, uint32_t reads)
{
    run->reads = reads;
    sendRange(run);
}

// A read may take long (a file on a slow share): the clock alone paces
// them, and the bar moves after the first read that ends once its time is
// due, however few reads the run has.
void readDone(RunProgress *run, uint32_t done)
{
    uint32_t now = nowMs(run);
    if (done != run->reads && now - run->lastUpdateMs < k_readsUpdateMs)
        return;
    run->lastUpdateMs = now;
    send(run, k_barPosition, run->count + done);
}

uint32_t sortedPosition(const RunProgress *run)
{
    return 2 * run->count + run->reads;
}
