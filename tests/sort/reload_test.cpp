// The reload: a player that loads nothing of the sorted file leaves the run
// to keep its entries in a copy and say where; a file held for a moment
// is waited for.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "message_texts.h"
#include "player_requests.h"
#include "sort_run_host.h"
#include "test_files.h"

namespace {

using Reload = PlayerRun;

// The one message box of a run whose sorted file the player did not load:
// where its entries are kept, or, with no copy, the player's file to copy.
std::vector<std::string> keptIn(const std::string &copy)
{
    return {texts::errorBox(texts::keptIn) + copy};
}

std::vector<std::string> notKept(const std::string &playersFile)
{
    return {texts::errorBox(texts::copyBefore) + playersFile + texts::copyAfter};
}

TEST_F(Reload, APlayerThatLoadsNothingLeavesACopyAndSaysWhere)
{
    host.faults.loadFails = 1;
    sortAsDialog(&host);

    EXPECT_EQ(host.messageBoxes, keptIn(copy));
    EXPECT_EQ(readFileBytes(copy), k_twoSorted);
    EXPECT_EQ(readFileBytes(host.playlistPath), k_twoSorted);
    // Cleared and enqueued once, asked once: nothing is tried again, and the
    // current entry is not moved in a list that does not hold it.
    std::vector<RequestName> names = requestsUpToTheFile(host);
    names.insert(names.end(), {k_clearRequest, k_enqueueRequest, k_lengthRequest});
    EXPECT_EQ(namesOf(host.requests), names);
}

// Once the player has not loaded it, another program holds the player's
// file without sharing it: no copy can read it.
HANDLE g_heldAfterEnqueue = INVALID_HANDLE_VALUE;

void holdAfterEnqueue(RecordingHost *host, LPARAM number, bool answered)
{
    if (number == IPC_PLAYFILE && answered)
        g_heldAfterEnqueue = CreateFileA(host->playlistPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                                         nullptr);
}

TEST_F(Reload, WithoutACopyTheMessageNamesThePlayersFile)
{
    host.faults.loadFails = 1;
    host.onRequest = holdAfterEnqueue;
    sortAsDialog(&host);
    ASSERT_NE(g_heldAfterEnqueue, INVALID_HANDLE_VALUE);
    CloseHandle(g_heldAfterEnqueue);
    g_heldAfterEnqueue = INVALID_HANDLE_VALUE;
    EXPECT_EQ(host.messageBoxes, notKept(host.playlistPath));
    EXPECT_EQ(readFileBytes(copy), "(missing)");
}

// The names the copy may take, in the order it tries them.
std::string copyName(int number, const char *extension = ".m3u")
{
    return "zemro" + (number > 1 ? "-" + std::to_string(number) : std::string()) + extension;
}

TEST_F(Reload, TheCopyTakesTheFirstFreeNameAndReplacesNone)
{
    const struct {
        const char *name;
        std::vector<int> taken; // names there before the run, by number
        int kept;               // 0: no copy
    } cases[] = {
        {"a user's own zemro.m3u", {1}, 2},
        {"the copies of two earlier runs", {1, 2}, 3},
        {"a free name before a taken one", {2}, 1},
        {"the first with two digits", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 10},
        {"every name taken", [] { std::vector<int> all; for (int i = 1; i <= 99; ++i) all.push_back(i); return all; }(),
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (int number : c.taken)
            writeFileBytes(host.folder + "\\" + copyName(number), "someone's " + copyName(number));
        host.faults.loadFails = 1;
        sortAsDialog(&host);

        const std::string kept = host.folder + "\\" + copyName(c.kept);
        EXPECT_EQ(host.messageBoxes, c.kept ? keptIn(kept) : notKept(host.playlistPath));
        if (c.kept) {
            EXPECT_EQ(readFileBytes(kept), k_twoSorted);
        }
        for (int number : c.taken)
            EXPECT_EQ(readFileBytes(host.folder + "\\" + copyName(number)), "someone's " + copyName(number));
        EXPECT_EQ(readFileBytes(host.folder + "\\" + copyName(100)), "(missing)");
        for (int number = 1; number <= 100; ++number)
            DeleteFileA((host.folder + "\\" + copyName(number)).c_str());
    }
}

TEST_F(Reload, EachFailedRunKeepsItsOwnCopy)
{
    const char second[] = "#EXTM3U\r\n#EXTINF:8,D\r\nd\r\n#EXTINF:7,C\r\nc\r\n";
    host.faults.loadFails = 1;
    sortAsDialog(&host);
    host.exported = second;
    sortAsDialog(&host);

    const std::string secondCopy = host.folder + "\\zemro-2.m3u";
    EXPECT_EQ(host.messageBoxes, keptIn(secondCopy));
    EXPECT_EQ(readFileBytes(copy), k_twoSorted); // where the first run's message said
    EXPECT_EQ(readFileBytes(secondCopy), "#EXTM3U\r\n#EXTINF:7,C\r\nc\r\n#EXTINF:8,D\r\nd\r\n");
    DeleteFileA(secondCopy.c_str());
}

TEST(ReloadFailure, NamesThatDoNotFitTheFolderAreNotTaken)
{
    // The longest folder the run accepts leaves room for one digit after
    // "zemro-" in an ANSI run's name, not for two.
    SortRunHost host;
    openSortRunHost(&host, 247);
    host.count = 2;
    host.exported = k_twoUnsorted;
    host.faults.loadFails = 1;
    for (int number = 1; number <= 9; ++number)
        writeFileBytes(host.folder + "\\" + copyName(number), "taken");
    sortAsDialog(&host);

    EXPECT_EQ(host.messageBoxes, notKept(host.playlistPath));
    EXPECT_EQ(readFileBytes(host.folder + "\\" + copyName(10)), "(missing)");
    for (int number = 1; number <= 10; ++number)
        DeleteFileA((host.folder + "\\" + copyName(number)).c_str());
    closeSortRunHost(&host);
}

TEST_F(Reload, AUnicodeRunKeepsItsCopyAsUtf8)
{
    host.playlistFolder = host.madeFolder;
    host.version = 0x5066;
    host.exportsUtf8 = true;
    host.exportedUtf8 = "#EXTM3U\r\n#EXTINF:9,\xD0\x91\r\nb\r\n#EXTINF:3,\xD0\x90\r\na\r\n";
    host.faults.loadFails = 1;
    sortAsDialog(&host);
    const std::string utf8Copy = host.folder + "\\zemro.m3u8";
    EXPECT_EQ(host.messageBoxes, keptIn(utf8Copy));
    EXPECT_EQ(readFileBytes(utf8Copy), "#EXTM3U\r\n#EXTINF:3,\xD0\x90\r\na\r\n#EXTINF:9,\xD0\x91\r\nb\r\n");
    DeleteFileA(utf8Copy.c_str());
    DeleteFileA(host.utf8PlaylistPath.c_str());
}

// Another program holds a file for a while, as a virus scanner does one
// just written: sharing reading and writing, not its deletion.
struct Hold {
    std::string path;
    DWORD ms;
    HANDLE file;
};

DWORD WINAPI letGoLater(LPVOID parameter)
{
    Hold *hold = static_cast<Hold *>(parameter);
    Sleep(hold->ms);
    CloseHandle(hold->file);
    return 0;
}

Hold g_hold;
HANDLE g_letGo;

// Once the export is answered, the hold starts.
void holdAfterExport(RecordingHost *, LPARAM number, bool answered)
{
    if (number != IPC_WRITEPLAYLIST || !answered)
        return;
    g_hold.file = CreateFileA(g_hold.path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, 0, nullptr);
    g_letGo = CreateThread(nullptr, 0, letGoLater, &g_hold, 0, nullptr);
}

TEST_F(Reload, AFileHeldForAMomentIsWaitedFor)
{
    const struct {
        const char *name;
        const char *file;
        DWORD ms;
        bool sorted;
    } cases[] = {
        {"the player's file, 300 ms", "winamp.m3u", 300, true},
        {"the new file's name, 300 ms", "zemro.tmp", 300, true},
        {"the player's file, 3 s", "winamp.m3u", 3000, false},
    };
    for (const auto &c : cases) {
        g_hold.path = host.folder + "\\" + c.file;
        g_hold.ms = c.ms;
        host.onRequest = holdAfterExport;
        DWORD start = GetTickCount();
        sortAsDialog(&host);
        DWORD took = GetTickCount() - start;
        WaitForSingleObject(g_letGo, INFINITE);
        CloseHandle(g_letGo);
        if (c.sorted) {
            EXPECT_TRUE(host.messageBoxes.empty()) << c.name;
            EXPECT_EQ(readFileBytes(host.playlistPath), k_twoSorted) << c.name;
            EXPECT_GE(took, c.ms - 50) << c.name;
        } else {
            SCOPED_TRACE(c.name);
            expectRewriteRefused(host, texts::notOpenedForWriting);
            // About a second, not the whole hold.
            EXPECT_GE(took, 900u) << c.name;
            EXPECT_LT(took, 2500u) << c.name;
        }
        DeleteFileA((host.folder + "\\zemro.tmp").c_str());
    }
}

} // namespace
