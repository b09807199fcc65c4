// The whole run against a real host window and a real progress bar: the
// requests it sends, the file it leaves and the bar's messages, and the
// heap it gives back.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "memory_probes.h"
#include "playlist_check.h"
#include "player_requests.h"
#include "sort_run_host.h"
#include "test_files.h"

namespace {

class SortRun : public testing::Test {
protected:
    void SetUp() override { openSortRunHost(&host); }
    void TearDown() override { closeSortRunHost(&host); }
    SortRunHost host;
};

TEST_F(SortRun, ThreeEntriesAreSortedAndReloaded)
{
    host.count = 3;
    host.exported = "#EXTM3U\r\n"
                    "#EXTINF:200,Long\r\nC:\\Music\\long.mp3\r\n"
                    "#EXTINF:90,Short\r\nC:\\Music\\short.mp3\r\n"
                    "#EXTINF:120,Middle\r\nC:\\Music\\middle.mp3\r\n";
    sortAsDialog(&host);

    EXPECT_TRUE(host.messageBoxes.empty());
    expectFullRun(host);
    EXPECT_EQ(readFileBytes(host.playlistPath), "#EXTM3U\r\n"
                                                "#EXTINF:90,Short\r\nC:\\Music\\short.mp3\r\n"
                                                "#EXTINF:120,Middle\r\nC:\\Music\\middle.mp3\r\n"
                                                "#EXTINF:200,Long\r\nC:\\Music\\long.mp3\r\n");
    const BarMessage step = {PBM_STEPIT, 0, 0};
    const std::vector<BarMessage> expected = {
        {PBM_SETRANGE, 0, MAKELPARAM(0, 9)}, {PBM_SETSTEP, 1, 0}, step, step, step, {PBM_SETPOS, 6, 0}, step, step, step,
    };
    EXPECT_EQ(host.barMessages, expected);
    EXPECT_TRUE(IsWindowEnabled(host.bar));
    EXPECT_EQ(SendMessageA(host.bar, PBM_GETPOS, 0, 0), 9);
}

TEST_F(SortRun, TextModeOnDisk)
{
    // LF-only input reads like CR LF input, entries without an info line are
    // written back alone, every line goes out with CR LF, and Ctrl-Z ends
    // the file: what follows it is never seen.
    host.count = 4;
    host.exported = "#EXTM3U\n"
                    "#EXTINF:30,Thirty, with a comma\nthirty.mp3\n"
                    "no-info.mp3\r\n"
                    "#EXTINF:-1,Stream\nhttp://radio.example/\n"
                    "#EXTINF:5,Five\r\nfive.ogg\n"
                    "\x1A"
                    "#EXTINF:1,Hidden\nhidden.mp3\n";
    sortAsDialog(&host);

    EXPECT_TRUE(host.messageBoxes.empty());
    expectFullRun(host);
    EXPECT_EQ(readFileBytes(host.playlistPath), "#EXTM3U\r\n"
                                                "no-info.mp3\r\n"
                                                "#EXTINF:-1,Stream\r\nhttp://radio.example/\r\n"
                                                "#EXTINF:5,Five\r\nfive.ogg\r\n"
                                                "#EXTINF:30,Thirty, with a comma\r\nthirty.mp3\r\n");
}

TEST_F(SortRun, EmptyPlaylistOnlyEnablesTheBar)
{
    host.count = 0;
    host.exported = "#EXTM3U\r\nshould-not-be-read.mp3\r\n";
    sortAsDialog(&host);

    EXPECT_TRUE(IsWindowEnabled(host.bar));
    EXPECT_EQ(namesOf(host.requests), std::vector<RequestName>{k_lengthRequest});
    EXPECT_TRUE(host.barMessages.empty());
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_EQ(readFileBytes(host.playlistPath), "(missing)");
}

TEST_F(SortRun, TrailingEmptyLinesAreNotEntries)
{
    host.count = 2;
    host.exported = "#EXTM3U\r\nb.mp3\r\n#EXTINF:1,A\r\na.mp3\r\n\r\n\r\n";
    sortAsDialog(&host);

    EXPECT_TRUE(host.messageBoxes.empty());
    expectFullRun(host);
    EXPECT_EQ(readFileBytes(host.playlistPath), "#EXTM3U\r\nb.mp3\r\n#EXTINF:1,A\r\na.mp3\r\n");
}

TEST_F(SortRun, SecondRunSortsAgainFromWhereTheBarStands)
{
    host.count = 2;
    host.exported = "#EXTM3U\r\n#EXTINF:9,B\r\nb\r\n#EXTINF:3,A\r\na\r\n";
    sortAsDialog(&host);
    EXPECT_EQ(SendMessageA(host.bar, PBM_GETPOS, 0, 0), 6);
    std::vector<BarMessage> first = host.barMessages;
    host.exported = "#EXTM3U\r\n#EXTINF:2,D\r\nd\r\n#EXTINF:1,C\r\nc\r\n";
    sortAsDialog(&host);

    expectFullRun(host);
    EXPECT_EQ(host.barMessages, first);
    EXPECT_EQ(readFileBytes(host.playlistPath), "#EXTM3U\r\n#EXTINF:1,C\r\nc\r\n#EXTINF:2,D\r\nd\r\n");
    EXPECT_EQ(SendMessageA(host.bar, PBM_GETPOS, 0, 0), 6);
}

TEST_F(SortRun, LargePlaylistSortedWithFewBarUpdates)
{
    // 3 x 30,000 does not fit the bar's 16-bit range.
    const int count = 30000;
    std::mt19937 random(42);
    std::vector<std::pair<int, std::string>> entries;
    std::string exported = "#EXTM3U\r\n";
    for (int i = 0; i < count; ++i) {
        int length = (int)(random() % 400) - 1;
        std::string lines = "#EXTINF:" + std::to_string(length) + ",Song " + std::to_string(i) + "\r\n" +
                            "C:\\Music\\" + std::to_string(i) + ".mp3\r\n";
        entries.push_back({length, lines});
        exported += lines;
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::string expected = "#EXTM3U\r\n";
    for (const auto &entry : entries)
        expected += entry.second;
    host.count = count;
    host.exported = exported;
    sortAsDialog(&host);

    EXPECT_TRUE(host.messageBoxes.empty());
    expectFullRun(host);
    EXPECT_EQ(firstDifference(expected, readFileBytes(host.playlistPath)), "");
    EXPECT_EQ(SendMessageA(host.bar, PBM_GETRANGE, FALSE, 0), 3 * count);
    EXPECT_EQ(SendMessageA(host.bar, PBM_GETPOS, 0, 0), 3 * count);
    ASSERT_FALSE(host.barMessages.empty());
    EXPECT_EQ(host.barMessages[0], (BarMessage{PBM_SETRANGE32, 0, 3 * count}));
    EXPECT_LE(host.barMessages.size(), 600u);
    // Each phase ends on its exact position; between, the bar only moves on.
    std::vector<WPARAM> ends;
    WPARAM position = 0;
    for (const BarMessage &m : host.barMessages) {
        if (m.message != PBM_SETPOS)
            continue;
        EXPECT_GT(m.wParam, position);
        position = m.wParam;
        if (m.wParam % count == 0)
            ends.push_back(m.wParam);
    }
    EXPECT_EQ(ends, (std::vector<WPARAM>{(WPARAM)count, 2 * (WPARAM)count, 3 * (WPARAM)count}));
}

TEST(SortRunMemory, RepeatedRunsLeaveTheHeapWhereItWas)
{
    // The records and the file's text are the run's; a run that sorts and
    // one refused once it has read the file both give them back.
    std::string exported = "#EXTM3U\r\n";
    for (int i = 0; i < 2000; ++i)
        exported += "#EXTINF:" + std::to_string(i % 7) + ",Title " + std::to_string(i) + "\r\nC:\\Music\\" +
                    std::to_string(i) + ".mp3\r\n";
    const struct {
        const char *name;
        LRESULT count;
        size_t messages;
    } cases[] = {
        {"sorted", 2000, 0},
        {"more entries than the count", 1999, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SortRunHost host;
        openSortRunHost(&host);
        host.records = false; // the host's own lists would grow
        host.count = c.count;
        host.exported = exported;
        sortAsDialog(&host); // what stays after a first run is the system's
        size_t before = heapBytesInUse();
        for (int i = 0; i < 5; ++i)
            sortAsDialog(&host);
        size_t after = heapBytesInUse();
        EXPECT_EQ(host.messageBoxes.size(), c.messages);
        // Each run takes more than 60 KB for its records and as much for the
        // file's text; a few hundred bytes are the system's own.
        EXPECT_LT((long)after - (long)before, 4096L);
        closeSortRunHost(&host);
    }
}

} // namespace
