#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string.h>
#include <vector>

#include "length_sort.h"
#include "progress.h"
#include "run_state.h"

namespace {

// The sort's ticks, counted instead of sent to a bar, with the comparisons
// made since the last one as each arrives; the clock runs fast enough that
// the pacing never holds one back.
int g_progressTicks;
std::vector<uint32_t> g_comparisonsAtTicks;
uint32_t g_clockMs;

void countTick(BarUpdate update, uint32_t)
{
    if (update == k_barStep) {
        ++g_progressTicks;
        g_comparisonsAtTicks.push_back(compareCount);
    }
}

uint32_t fastClock()
{
    return g_clockMs += 1000;
}

const ProgressSink k_countingSink = {countTick, fastClock};

void countTicksFromZero()
{
    g_progressTicks = 0;
    g_comparisonsAtTicks.clear();
}

std::vector<PlaylistItem> itemsOf(const std::vector<int32_t> &lengths)
{
    std::vector<PlaylistItem> items(lengths.size());
    for (size_t i = 0; i < lengths.size(); ++i) {
        memset(&items[i], 0, sizeof items[i]);
        items[i].length = lengths[i];
        // Where an entry's text lies tells the entries apart.
        items[i].fileName = (uint32_t)(1000 * i);
        items[i].fileNameSize = (uint16_t)(i % 300);
        items[i].title = (uint32_t)(1000 * i + 500);
        items[i].titleSize = (uint16_t)(i % 256);
        items[i].hasInfoLine = (uint16_t)(i % 2);
    }
    return items;
}

// Runs the sort the way a run does it, and puts the records in its order:
// the count is the player's, which the run's start shares with its bar and
// its sort.
void sortAll(std::vector<PlaylistItem> &items)
{
    startRunState((uint32_t)items.size());
    RunProgress bar;
    startProgress(&bar, &k_countingSink);
    std::vector<uint64_t> keys(items.size()), spare(items.size());
    orderByLength(items.data(), keys.data(), spare.data(), &bar);
    std::vector<PlaylistItem> sorted;
    for (uint64_t key : keys)
        sorted.push_back(items.at(orderedIndex(key)));
    items = sorted;
}

std::vector<uint32_t> namesOf(const std::vector<PlaylistItem> &items)
{
    std::vector<uint32_t> names;
    for (const PlaylistItem &item : items)
        names.push_back(item.fileName);
    return names;
}

TEST(LengthSort, OrdersByLengthWithTiesInPlaylistOrder)
{
    const struct {
        std::vector<int32_t> lengths;
        std::vector<int> order; // original indices, in sorted order
    } cases[] = {
        {{}, {}},
        {{7}, {0}},
        {{200, 90}, {1, 0}},
        {{5, -1, 0}, {1, 2, 0}},
        {{3, 1, 3, 1, 3}, {1, 3, 0, 2, 4}},
        {{-1, 60, -1, 30, -1}, {0, 2, 4, 3, 1}},
        {{1, 2, 3, 4}, {0, 1, 2, 3}},
        {{INT32_MAX, INT32_MIN, 0}, {1, 2, 0}},
    };
    for (const auto &c : cases) {
        std::vector<PlaylistItem> items = itemsOf(c.lengths);
        std::vector<PlaylistItem> before = items;
        sortAll(items);
        ASSERT_EQ(items.size(), c.order.size());
        for (size_t i = 0; i < items.size(); ++i) {
            // Whole records go into the order: every field stays with its
            // entry.
            const PlaylistItem &want = before[c.order[i]];
            EXPECT_EQ(memcmp(&items[i], &want, sizeof want), 0) << i;
        }
    }
}

TEST(LengthSort, MatchesAStableSortOnRandomPlaylists)
{
    std::mt19937 random(20261218);
    for (int round = 0; round < 300; ++round) {
        size_t size = random() % (round < 200 ? 40 : 3000);
        // Lengths of a few values with many ties, or anywhere in the 32-bit
        // range, negative ones included.
        int spread = 1 + (int)(random() % 50);
        bool anyLength = round % 3 == 2;
        std::vector<int32_t> lengths(size);
        for (int32_t &length : lengths)
            length = anyLength ? (int32_t)random() : (int32_t)(random() % spread) - 1;
        std::vector<PlaylistItem> items = itemsOf(lengths);
        std::vector<PlaylistItem> expected = items;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const PlaylistItem &a, const PlaylistItem &b) { return a.length < b.length; });
        sortAll(items);
        ASSERT_EQ(namesOf(items), namesOf(expected)) << "round " << round << ", size " << size;
    }
}

TEST(LengthSort, SortingASortedPlaylistChangesNothing)
{
    std::vector<PlaylistItem> items = itemsOf({4, -1, 4, 2, -1, 9, 2, 4});
    sortAll(items);
    std::vector<uint32_t> once = namesOf(items);
    sortAll(items);
    EXPECT_EQ(namesOf(items), once);
}

TEST(LengthSort, CompareTicksOnceEveryItemCountPlusOneCalls)
{
    // A small playlist is sorted by comparisons: at each tick exactly
    // itemCount + 1 of them were made since the last, and the count starts
    // again from 0.
    std::vector<int32_t> lengths;
    for (int32_t length = 40; length > 0; --length)
        lengths.push_back(length);
    std::vector<PlaylistItem> items = itemsOf(lengths);
    countTicksFromZero();
    compareCount = 12345; // what an earlier run left
    sortAll(items);
    EXPECT_GT(g_progressTicks, 0);
    EXPECT_EQ(g_comparisonsAtTicks, std::vector<uint32_t>(g_progressTicks, 41u));
    EXPECT_LE(compareCount, 41u);
    EXPECT_EQ(items[0].length, 1);

    PlaylistItem a = {}, b = {};
    a.length = 1;
    b.length = 2;
    EXPECT_LT(compareByLength(&a, &b), 0);
    EXPECT_GT(compareByLength(&b, &a), 0);
    EXPECT_EQ(compareByLength(&a, &a), 0);
}

TEST(LengthSort, SmallSortsMakeNoTick)
{
    const std::vector<int32_t> cases[] = {{10}, {20, 10}, {30, 20, 10}, {10, 30, 20}};
    for (const std::vector<int32_t> &lengths : cases) {
        std::vector<PlaylistItem> items = itemsOf(lengths);
        countTicksFromZero();
        sortAll(items);
        EXPECT_EQ(g_progressTicks, 0) << lengths.size();
        EXPECT_LE(compareCount, lengths.size()) << lengths.size();
        EXPECT_EQ(items[0].length, 10);
    }
}

TEST(LengthSort, ComparisonsUpTo170EntriesKeysFrom171)
{
    // Up to 170 entries the bar steps one for one with the sort's
    // comparisons; from 171 the keys are sorted without any, a tick a pass.
    for (uint32_t count : {170u, 171u}) {
        std::mt19937 random(count);
        std::vector<int32_t> lengths(count);
        for (int32_t &length : lengths)
            length = (int32_t)(random() % 2000);
        std::vector<PlaylistItem> items = itemsOf(lengths);
        countTicksFromZero();
        sortAll(items);
        if (count <= 170) {
            EXPECT_GT(g_progressTicks, 1) << count;
            EXPECT_EQ(g_comparisonsAtTicks, std::vector<uint32_t>(g_progressTicks, count + 1)) << count;
        } else {
            EXPECT_EQ(g_progressTicks, 1) << count;
            EXPECT_EQ(g_comparisonsAtTicks, std::vector<uint32_t>{0}) << count;
        }
        for (size_t i = 1; i < items.size(); ++i)
            EXPECT_LE(items[i - 1].length, items[i].length) << count;
    }
}

TEST(LengthSort, LargePlaylistsTickOncePerPass)
{
    // A large playlist is ordered by its keys, a tick for each pass over
    // them, so the sort phase still shows life with few repaints. A pass
    // sorts by one 11-bit digit of the length; a digit that every entry
    // shares needs none.
    const struct {
        const char *what;
        uint32_t spread; // lengths from 0 to spread - 1; 0: anywhere in the 32-bit range
        bool unknowns;   // every seventh entry's length unknown
        int ticks;
    } cases[] = {
        {"one length", 1, false, 0},
        {"under 2048 seconds", 2048, false, 1},
        {"up to an hour", 3600, false, 2},
        {"up to an hour, unknown ones among them", 3600, true, 3},
        {"anywhere", 0, false, 3},
    };
    for (const auto &c : cases) {
        std::mt19937 random(7);
        std::vector<int32_t> lengths(5000);
        for (size_t i = 0; i < lengths.size(); ++i)
            lengths[i] = c.unknowns && i % 7 == 0 ? k_unknownLength
                         : c.spread ? (int32_t)(random() % c.spread)
                                    : (int32_t)random();
        std::vector<PlaylistItem> items = itemsOf(lengths);
        countTicksFromZero();
        sortAll(items);
        EXPECT_EQ(g_progressTicks, c.ticks) << c.what;
    }
}

} // namespace
