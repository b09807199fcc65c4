// The player's reads of the files that its list holds unread, against a real
// host window and a real progress bar: what each read is asked with, and the
// bar's share of them.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "player_requests.h"
#include "sort_run_host.h"
#include "test_files.h"

namespace {

class FileReadsRun : public testing::Test {
protected:
    void SetUp() override
    {
        openSortRunHost(&host);
        // A Unicode player, which reads in UTF-16, its winamp.m3u8 changed
        // by the export.
        host.version = 0x5066;
        host.exportsUtf8 = true;
        host.readsFiles = true;
    }
    void TearDown() override
    {
        DeleteFileA(host.utf8PlaylistPath.c_str());
        closeSortRunHost(&host);
    }
    SortRunHost host;
};

// Only a file's location is read, never an empty one nor a stream's; a
// relative one joined with the playlist's folder. Each read is a full one
// (quickCheck 0) that starts with no length and no title, so that a player
// that fills nothing gives none.
TEST_F(FileReadsRun, OnlyAFilesLocationIsReadAndEachAsAFullRead)
{
    host.count = 4;
    host.exported = host.exportedUtf8 = "#EXTM3U\r\n\r\nhttp://radio/x\r\na.mp3\r\n#EXTINF:5,Five\r\nC:\\five.mp3\r\n";
    sortAsDialog(&host);
    EXPECT_EQ(host.messageBoxes, std::vector<std::string>{});
    ASSERT_EQ(host.readsAsked.size(), 1u);
    const ReadAsked &read = host.readsAsked[0];
    EXPECT_EQ(read.name, std::wstring(host.madeFolder.begin(), host.madeFolder.end()) + L"\\a.mp3");
    EXPECT_EQ(read.quickCheck, 0);
    EXPECT_EQ(read.length, -1);
    EXPECT_EQ(read.title, L"");
    EXPECT_GE(read.titleChars, 256);
}

// The bar's range grows by a unit a read once the file is read; the reads
// move it from the end of reading, and the sort and the writing follow.
TEST_F(FileReadsRun, TheReadsHaveTheirShareOfTheBar)
{
    host.count = 3;
    host.exported = host.exportedUtf8 = "#EXTM3U\r\nC:\\b.mp3\r\n#EXTINF:20,Known\r\nC:\\k.mp3\r\nC:\\a.mp3\r\n";
    host.reads = {{L"C:\\a.mp3", 10, L"Ay"}, {L"C:\\b.mp3", 30, L"Bee"}};
    sortAsDialog(&host);
    EXPECT_EQ(host.messageBoxes, std::vector<std::string>{});
    EXPECT_EQ(readFileBytes(host.utf8PlaylistPath), "#EXTM3U\r\n#EXTINF:10,Ay\r\nC:\\a.mp3\r\n#EXTINF:20,Known\r\n"
                                                    "C:\\k.mp3\r\n#EXTINF:30,Bee\r\nC:\\b.mp3\r\n");
    const BarMessage step = {PBM_STEPIT, 0, 0}, rangeStep = {PBM_SETSTEP, 1, 0};
    const std::vector<BarMessage> expected = {
        {PBM_SETRANGE, 0, MAKELPARAM(0, 9)}, rangeStep, step, step, step,
        {PBM_SETRANGE, 0, MAKELPARAM(0, 11)}, rangeStep, {PBM_SETPOS, 5, 0},
        {PBM_SETPOS, 8, 0}, step, step, step,
    };
    EXPECT_EQ(host.barMessages, expected);
    EXPECT_EQ(SendMessageA(host.bar, PBM_GETPOS, 0, 0), 11);
}

} // namespace
