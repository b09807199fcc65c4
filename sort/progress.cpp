#include "progress.h"

#include "run_state.h"

// Every message to a visible bar is a repaint. Small playlists step the bar
// once per item; larger ones move it about 512 times over the whole run, and
// not more often than the eye can follow, but always to the exact position
// at the end of a phase.
static const uint32_t k_minUpdateMs = 20;

static const ProgressSink *g_sink;
static uint32_t g_lastUpdateMs; // when the run last moved the bar

void setProgressSink(const ProgressSink *sink)
{
    g_sink = sink;
}

static void send(BarUpdate update, uint32_t value)
{
    if (g_sink)
        g_sink->update(update, value);
}

static uint32_t nowMs()
{
    return g_sink ? g_sink->nowMs() : 0;
}

static bool updateDue()
{
    if (itemCount <= k_stepByStepItems)
        return true;
    uint32_t now = nowMs();
    if (now - g_lastUpdateMs < k_minUpdateMs)
        return false;
    g_lastUpdateMs = now;
    return true;
}

void startProgress()
{
    uint64_t maximum = 3ull * itemCount;
    send(k_barStart, maximum > INT32_MAX ? (uint32_t)INT32_MAX : (uint32_t)maximum);
    g_lastUpdateMs = nowMs();
}

// The sort's ticks obey the same clock; the position after the sort is set
// exactly all the same.
void sortTick()
{
    if (updateDue())
        send(k_barStep, 0);
}

void startPhase(PhaseProgress *phase, uint32_t start)
{
    phase->start = start;
    phase->granularity = itemCount <= k_stepByStepItems ? 1 : (uint32_t)((3ull * itemCount + 511) / 512);
}

void itemDone(const PhaseProgress *phase, uint32_t done)
{
    if (phase->granularity == 1)
        send(k_barStep, 0);
    else if (done == itemCount)
        setProgressPosition(phase->start + done);
    else if (done % phase->granularity == 0 && updateDue())
        send(k_barPosition, phase->start + done);
}

void setProgressPosition(uint32_t position)
{
    g_lastUpdateMs = nowMs();
    send(k_barPosition, position);
}
