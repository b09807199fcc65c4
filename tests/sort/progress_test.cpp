#include <gtest/gtest.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "progress.h"
#include "run_state.h"

namespace {

enum Phase { k_starting, k_reading, k_sorting, k_writing, k_phases };

struct Sent {
    BarUpdate update;
    uint32_t value;
    uint32_t atMs;
    Phase phase;
};

// A clock that moves only when the test says, in microseconds so that an
// item may take less than a millisecond, started where the test wants it.
uint32_t g_startMs;
uint64_t g_elapsedUs;
Phase g_phase;
std::vector<Sent> g_sent;

uint32_t fakeNowMs()
{
    return g_startMs + (uint32_t)(g_elapsedUs / 1000);
}

void record(BarUpdate update, uint32_t value)
{
    g_sent.push_back({update, value, fakeNowMs(), g_phase});
}

const ProgressSink k_fakeSink = {record, fakeNowMs};

// Drives the bar as the run does: the reader's items, the sort's ticks and
// its exact end, the writer's items, each taking usPerStep.
void simulateRun(uint32_t count, uint64_t usPerStep, uint32_t startMs, uint32_t sortTicks)
{
    g_startMs = startMs;
    g_elapsedUs = 0;
    g_sent.clear();
    startRunState(count);
    RunProgress bar;
    g_phase = k_starting;
    startProgress(&bar, &k_fakeSink);
    PhaseProgress phase;
    g_phase = k_reading;
    startPhase(&phase, &bar, 0);
    for (uint32_t done = 1; done <= count; ++done) {
        g_elapsedUs += usPerStep;
        itemDone(&phase, done);
    }
    g_phase = k_sorting;
    for (uint32_t i = 0; i < sortTicks; ++i) {
        g_elapsedUs += usPerStep;
        sortTick(&bar);
    }
    setProgressPosition(&bar, 2 * count);
    g_phase = k_writing;
    startPhase(&phase, &bar, 2 * count);
    for (uint32_t done = 1; done <= count; ++done) {
        g_elapsedUs += usPerStep;
        itemDone(&phase, done);
    }
}

struct PacingCase {
    const char *name;
    uint32_t count;
    uint64_t usPerStep;
    uint32_t startMs;
    uint32_t sortTicks;
    unsigned reading, sorting, writing; // messages in each phase
};

TEST(Progress, PacedByItemsAndByTheClock)
{
    const PacingCase cases[] = {
        // Small playlists: one step per item and per tick, whatever the clock.
        {"three items", 3, 0, 0, 2, 3, 3, 3},
        {"the most that step one by one", 170, 0, 0, 5, 170, 6, 170},
        // Larger ones: only the exact end of a phase when the clock stands still,
        {"one more, a clock that stands still", 171, 0, 0, 5, 1, 1, 1},
        // every granularity's worth of items (2 here) when items are slow,
        {"one more, slow items", 171, 100000, 0, 3, 86, 4, 86},
        // and no more often than every 20 ms when they are fast: 1,024
        // items move the bar every 6, one every 6 ms, so every fourth such
        // point is due; the sort's ticks a millisecond apart every 20th.
        {"fast items", 1024, 1000, 0, 50, 43, 3, 43},
        {"fast items on a clock that wraps", 1024, 1000, 0xFFFFFFFFu - 500, 50, 43, 3, 43},
        {"many fast items", 100000, 10, 7, 100, 43, 1, 43},
        // Slow items the most often: the bar's promise of a few hundred.
        {"many slow items", 100000, 100000, 0, 3, 171, 4, 171},
    };
    for (const PacingCase &c : cases) {
        SCOPED_TRACE(c.name);
        simulateRun(c.count, c.usPerStep, c.startMs, c.sortTicks);
        ASSERT_FALSE(g_sent.empty());
        EXPECT_EQ(g_sent[0].update, k_barStart);
        EXPECT_EQ(g_sent[0].value, 3 * c.count);

        unsigned messages[k_phases] = {};
        uint32_t position = 0;
        uint32_t positionAtEnd[k_phases] = {};
        for (size_t i = 1; i < g_sent.size(); ++i) {
            const Sent &s = g_sent[i], &before = g_sent[i - 1];
            ++messages[s.phase];
            EXPECT_NE(s.update, k_barStart) << i;
            uint32_t previous = position;
            position = s.update == k_barStep ? position + 1 : s.value;
            EXPECT_GT(position, previous) << i;
            positionAtEnd[s.phase] = position;
            if (c.count <= k_stepByStepItems)
                continue;
            // A phase's exact end goes out whenever it comes; anything else
            // only 20 ms after the message before it.
            bool phaseEnd = s.update == k_barPosition && (s.value == c.count || s.value == 2 * c.count ||
                                                          s.value == 3 * c.count);
            if (!phaseEnd)
                EXPECT_GE(s.atMs - before.atMs, 20u) << i << ": " << s.value;
        }
        if (c.count > k_stepByStepItems)
            EXPECT_LE(g_sent.size(), 600u);
        EXPECT_EQ(messages[k_reading], c.reading);
        EXPECT_EQ(messages[k_sorting], c.sorting);
        EXPECT_EQ(messages[k_writing], c.writing);
        EXPECT_EQ(positionAtEnd[k_reading], c.count);
        EXPECT_EQ(positionAtEnd[k_sorting], 2 * c.count);
        EXPECT_EQ(positionAtEnd[k_writing], 3 * c.count);
        EXPECT_EQ(g_sent.back().update, c.count <= k_stepByStepItems ? k_barStep : k_barPosition);
    }
}

TEST(Progress, TheRangeOfAHugeRunStaysWithinTheBars)
{
    g_sent.clear();
    startRunState(0x40000000u); // three times that is past the bar's signed range
    RunProgress bar;
    startProgress(&bar, &k_fakeSink);
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].value, (uint32_t)INT32_MAX);
}

// The player's reads of files, after reading and before the sort: the range
// grows by a unit a read, the clock alone paces them, a read that ends long
// after the bar last moved moves it at once, and the last one sets the end
// of their share exactly; the sort and the writing start after them.
TEST(Progress, TheReadsMoveTheBarByTheClockAndAfterALongRead)
{
    const struct {
        const char *name;
        uint32_t count;
        std::vector<uint32_t> readMs;
        std::vector<uint32_t> positions; // after the range
    } cases[] = {
        {"a few fast reads", 3, {1, 1}, {5}},
        {"reads of 30 ms", 1000, std::vector<uint32_t>(10, 30), {1004, 1008, 1010}},
        {"one read of 400 ms among fast ones", 1000, {1, 1, 400, 1, 1}, {1003, 1005}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        g_startMs = 0;
        g_elapsedUs = 0;
        startRunState(c.count);
        RunProgress bar;
        startProgress(&bar, &k_fakeSink);
        g_sent.clear();
        const uint32_t reads = (uint32_t)c.readMs.size();
        startReads(&bar, reads);
        for (uint32_t done = 1; done <= reads; ++done) {
            g_elapsedUs += 1000ull * c.readMs[done - 1];
            readDone(&bar, done);
        }
        ASSERT_FALSE(g_sent.empty());
        EXPECT_EQ(g_sent[0].update, k_barStart);
        EXPECT_EQ(g_sent[0].value, 3 * c.count + reads);
        std::vector<uint32_t> positions;
        for (size_t i = 1; i < g_sent.size(); ++i) {
            EXPECT_EQ(g_sent[i].update, k_barPosition);
            positions.push_back(g_sent[i].value);
            if (i + 1 < g_sent.size())
                EXPECT_GE(g_sent[i].atMs - g_sent[i - 1].atMs, k_readsUpdateMs) << i;
        }
        EXPECT_EQ(positions, c.positions);
        EXPECT_EQ(sortedPosition(&bar), 2 * c.count + reads);
    }
}

} // namespace
