#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string.h>
#include <random>
#include <string>
#include <vector>

#include "player_requests.h"
#include "sort_run_host.h"
#include "test_files.h"

namespace {

// What a run sends the host when it succeeds; the enqueue names reloaded.
void expectFullRun(const SortRunHost &host, const std::string &reloaded)
{
    std::vector<RequestName> names = requestsUpToTheFile(host);
    names.push_back(k_clearRequest);
    names.push_back(k_enqueueRequest);
    names.push_back(k_lengthRequest); // the reload is checked
    size_t enqueue = names.size() - 2;
    if (host.current >= 0 && host.current < host.count)
        names.push_back(k_setPositionRequest);
    ASSERT_EQ(namesOf(host.requests), names);
    // The name with its terminating zero, and nothing after it.
    EXPECT_EQ(host.requests[enqueue].data, reloaded + std::string(1, '\0'));
}

void expectFullRun(const SortRunHost &host)
{
    expectFullRun(host, host.playlistPath);
}

// A run that stops once it knows its file has asked for nothing else.
void expectStoppedAfterExport(const SortRunHost &host)
{
    EXPECT_EQ(namesOf(host.requests), requestsUpToTheFile(host));
}

// No new file is left beside the player's.
void expectNoNewFile(const SortRunHost &host)
{
    std::string folder = host.playlistPath.substr(0, host.playlistPath.rfind('\\'));
    EXPECT_EQ(readFileBytes(folder + "\\zemro.tmp"), "(missing)");
}

// A run whose rewrite failed with message: it asked for nothing after the
// export, the player's file is as it wrote it and the new file is gone.
// The rewrite's flush before the replace is not among what these tests
// check, and cannot be: it guards against a crash or a power cut between
// the write and the replace, which a test cannot bring about, and a run
// without it leaves the same bytes and sends the same requests.
void expectRewriteRefused(const SortRunHost &host, const std::string &message)
{
    EXPECT_EQ(host.messageBoxes, std::vector<std::string>{"Error: " + message});
    expectStoppedAfterExport(host);
    EXPECT_EQ(readFileBytes(host.playlistPath), host.exported);
    expectNoNewFile(host);
}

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
    runSort(&host);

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
    runSort(&host);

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
    runSort(&host);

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
    runSort(&host);

    EXPECT_TRUE(host.messageBoxes.empty());
    expectFullRun(host);
    EXPECT_EQ(readFileBytes(host.playlistPath), "#EXTM3U\r\nb.mp3\r\n#EXTINF:1,A\r\na.mp3\r\n");
}

TEST_F(SortRun, SecondRunSortsAgainFromWhereTheBarStands)
{
    host.count = 2;
    host.exported = "#EXTM3U\r\n#EXTINF:9,B\r\nb\r\n#EXTINF:3,A\r\na\r\n";
    runSort(&host);
    EXPECT_EQ(SendMessageA(host.bar, PBM_GETPOS, 0, 0), 6);
    std::vector<BarMessage> first = host.barMessages;
    host.exported = "#EXTM3U\r\n#EXTINF:2,D\r\nd\r\n#EXTINF:1,C\r\nc\r\n";
    runSort(&host);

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
    runSort(&host);

    EXPECT_TRUE(host.messageBoxes.empty());
    expectFullRun(host);
    EXPECT_TRUE(readFileBytes(host.playlistPath) == expected);
    EXPECT_EQ(SendMessageA(host.bar, PBM_GETRANGE, FALSE, 0), 3 * count);
    EXPECT_EQ(SendMessageA(host.bar, PBM_GETPOS, 0, 0), 3 * count);
    ASSERT_FALSE(host.barMessages.empty());
    EXPECT_EQ(host.barMessages[0], (BarMessage{PBM_SETRANGE32, 0, 3 * count}));
    EXPECT_LE(host.barMessages.size(), 600u);
    // Each phase ends on its exact position; between, the bar moves only in
    // whole multiples of the granularity.
    const LPARAM granularity = (3 * count + 511) / 512;
    std::vector<WPARAM> ends;
    for (const BarMessage &m : host.barMessages) {
        if (m.message != PBM_SETPOS)
            continue;
        WPARAM inPhase = m.wParam % count;
        if (inPhase == 0)
            ends.push_back(m.wParam);
        else
            EXPECT_EQ(inPhase % granularity, 0u) << m.wParam;
    }
    EXPECT_EQ(ends, (std::vector<WPARAM>{(WPARAM)count, 2 * (WPARAM)count, 3 * (WPARAM)count}));
}

// Failures: each one shows its message and leaves the host's playlist alone:
// no clear, no enqueue, and the exported file as the host wrote it.
struct FailureCase {
    const char *name;
    LRESULT count;
    bool exports;
    std::string exported;
    const char *message;
};

TEST(SortRunFailure, LeavesThePlaylistAsItWas)
{
    const std::string header = "#EXTM3U\r\n";
    const FailureCase cases[] = {
        {"empty file", 1, true, "", "Reached end of file before all items read"},
        {"header only", 1, true, header, "Reached end of file before all items read"},
        {"fewer entries than the count", 3, true, header + "a\r\nb\r\n", "Reached end of file before all items read"},
        {"info line last", 2, true, header + "a\r\n#EXTINF:5,T\r\n", "Reached end of file before all items read"},
        {"entries after Ctrl-Z", 2, true, header + "a\r\n\x1A" "b\r\n", "Reached end of file before all items read"},
        {"more entries than the count", 1, true, header + "a\r\nb\r\n", "Playlist file holds more items than expected"},
        {"location too long", 1, true, header + std::string(260, 'p') + "\r\n", "Playlist entry is too long to sort"},
        {"line of 1023 characters", 1, true, header + "#EXTINF:1," + std::string(1013, 't') + "\r\nx\r\n",
         "Playlist entry is too long to sort"},
        {"negative count", -1, true, header + "a\r\n", "Could not allocate memory for items"},
        {"count too large to hold", 100000000, true, header + "a\r\n", "Could not allocate memory for items"},
        {"no file exported", 1, false, "", "Could not open playlist file for reading"},
        // The player ends every line: a last line without its end is an
        // export cut short, whose last location may be cut too.
        {"cut inside the last location", 2, true, header + "a\r\n#EXTINF:5,T\r\nC:\\Mus", "Playlist file is incomplete"},
        {"only the last line end missing", 1, true, header + "#EXTINF:5,T\r\nC:\\a.mp3", "Playlist file is incomplete"},
        {"only the last LF missing", 1, true, header + "C:\\a.mp3\r", "Playlist file is incomplete"},
        {"Ctrl-Z right after the last line", 1, true, header + "C:\\a.mp3\x1A\r\n", "Playlist file is incomplete"},
        {"cut before the count is reached", 3, true, header + "a\r\nC:\\Mus", "Playlist file is incomplete"},
        {"cut inside an info line", 2, true, header + "a\r\n#EXTINF:5,T", "Playlist file is incomplete"},
    };
    for (const FailureCase &c : cases) {
        SortRunHost host;
        openSortRunHost(&host);
        host.count = c.count;
        host.exports = c.exports;
        host.exported = c.exported;
        runSort(&host);

        EXPECT_EQ(host.messageBoxes, std::vector<std::string>{std::string("Error: ") + c.message}) << c.name;
        EXPECT_EQ(namesOf(host.requests), requestsUpToTheFile(host)) << c.name;
        EXPECT_EQ(readFileBytes(host.playlistPath), c.exports ? c.exported : "(missing)") << c.name;
        expectNoNewFile(host);
        EXPECT_TRUE(IsWindowEnabled(host.bar)) << c.name;
        closeSortRunHost(&host);
    }
}

TEST(SortRunFailure, HostFolderTooLongForThePath)
{
    // The module's own name fits; with "\winamp.m3u8", the longer of the two
    // names the folder may hold, it would not.
    SortRunHost host;
    openSortRunHost(&host, 248);
    ASSERT_EQ(host.folder.size(), 248u);
    ASSERT_NE(host.module, nullptr);
    host.count = 1;
    host.exported = "#EXTM3U\r\na\r\n";
    runSort(&host);
    EXPECT_EQ(host.messageBoxes, std::vector<std::string>{"Error: Playlist file path is too long"});
    // The folder is known before the export: no export is asked for.
    EXPECT_EQ(namesOf(host.requests),
              (std::vector<RequestName>{k_lengthRequest, k_versionRequest, k_playlistFolderRequest,
                                        k_settingsFolderRequest}));
    closeSortRunHost(&host);

    // One character less and the name just fits.
    openSortRunHost(&host, 247);
    host.count = 1;
    host.exported = "#EXTM3U\r\na\r\n";
    runSort(&host);
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_EQ(host.utf8PlaylistPath.size(), 259u);
    expectFullRun(host);
    closeSortRunHost(&host);
}

TEST(SortRunFailure, PlaylistFolderAnswerTooLongIsRefused)
{
    // A folder the player names but that no path can hold is its answer all
    // the same: never taken for no answer, with a fall back to another
    // folder that may hold an older file.
    const struct {
        const char *name;
        size_t chars;
        bool settingsFolder; // the player names its settings folder too
    } cases[] = {
        {"no room for the file's name", 259, true},
        {"one past the path limit", 260, true},
        {"one past the path limit, the executable's folder to fall back on", 260, false},
        {"far past the path limit", 2000, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SortRunHost host;
        openSortRunHost(&host);
        const std::string answer = "C:\\" + std::string(c.chars - 3, 'x');
        host.playlistFolderAnswer = (LRESULT)answer.c_str();
        if (c.settingsFolder)
            host.settingsFolder = host.madeFolder;
        host.count = 1;
        host.exported = "#EXTM3U\r\na\r\n";
        runSort(&host);

        EXPECT_EQ(host.messageBoxes, std::vector<std::string>{"Error: Playlist file path is too long"});
        // Nothing is asked after the answer, no other folder and no export.
        EXPECT_EQ(namesOf(host.requests),
                  (std::vector<RequestName>{k_lengthRequest, k_versionRequest, k_playlistFolderRequest}));
        closeSortRunHost(&host);
    }
}

// Bytes in use in all of the process's heaps, the C runtime's among them.
size_t heapBytesInUse()
{
    HANDLE heaps[256];
    DWORD count = GetProcessHeaps(256, heaps);
    size_t total = 0;
    for (DWORD i = 0; i < count && i < 256; ++i) {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                total += entry.cbData;
        }
        HeapUnlock(heaps[i]);
    }
    return total;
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
        runSort(&host); // what stays after a first run is the system's
        size_t before = heapBytesInUse();
        for (int i = 0; i < 5; ++i)
            runSort(&host);
        size_t after = heapBytesInUse();
        EXPECT_EQ(host.messageBoxes.size(), c.messages);
        // Each run takes more than 60 KB for its records and as much for the
        // file's text; a few hundred bytes are the system's own.
        EXPECT_LT((long)after - (long)before, 4096L);
        closeSortRunHost(&host);
    }
}

// Holds the file open without sharing write access, from the moment the
// sort is done until the run is over.
static HANDLE g_blocker = INVALID_HANDLE_VALUE;

static void blockWritingAfterSort(RecordingHost *host, const BarMessage &m)
{
    if (m.message == PBM_SETPOS && m.wParam == (WPARAM)(2 * host->count))
        g_blocker = CreateFileA(host->playlistPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              nullptr);
}

TEST(SortRunFailure, FileThatCannotBeOpenedForWriting)
{
    SortRunHost host;
    openSortRunHost(&host);
    host.count = 2;
    host.exported = "#EXTM3U\r\n#EXTINF:9,B\r\nb\r\n#EXTINF:3,A\r\na\r\n";
    host.onBarMessage = blockWritingAfterSort;
    runSort(&host);
    ASSERT_NE(g_blocker, INVALID_HANDLE_VALUE);
    CloseHandle(g_blocker);
    g_blocker = INVALID_HANDLE_VALUE;

    expectRewriteRefused(host, "Could not open playlist file for writing");
    closeSortRunHost(&host);
}

// Another program takes the sorted file for itself as it replaces the
// player's, as a scanner may a file just written: it holds the player's
// file until it has the new one, without sharing its reading.
struct Grab {
    std::string playlistPath;
    std::string newPath;
    HANDLE held = INVALID_HANDLE_VALUE;    // the player's file, until the new one is had
    HANDLE grabbed = INVALID_HANDLE_VALUE; // the new file, wherever it is moved
    HANDLE thread = nullptr;
};
Grab g_grab;

DWORD WINAPI grabTheNewFile(LPVOID)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < 5000; Sleep(1)) {
        g_grab.grabbed = CreateFileA(g_grab.newPath.c_str(), GENERIC_READ, FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
        if (g_grab.grabbed != INVALID_HANDLE_VALUE)
            break;
    }
    CloseHandle(g_grab.held); // now the replace may go ahead
    return 0;
}

void grabAfterExport(RecordingHost *host, LPARAM number, bool answered)
{
    if (number != IPC_WRITEPLAYLIST || !answered)
        return;
    g_grab.playlistPath = host->playlistPath;
    g_grab.newPath = host->folder + "\\zemro.tmp";
    g_grab.held = CreateFileA(host->playlistPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    g_grab.thread = CreateThread(nullptr, 0, grabTheNewFile, nullptr, 0, nullptr);
}

TEST(SortRunFailure, SortedFileThatCannotBeOpenedForReadingIsNotReloaded)
{
    // The player clears its list before it opens the file: a file it cannot
    // open then would leave the list empty.
    SortRunHost host;
    openSortRunHost(&host);
    host.count = 2;
    host.exported = "#EXTM3U\r\n#EXTINF:9,B\r\nb\r\n#EXTINF:3,A\r\na\r\n";
    host.onRequest = grabAfterExport;
    runSort(&host);
    WaitForSingleObject(g_grab.thread, INFINITE);
    CloseHandle(g_grab.thread);
    ASSERT_NE(g_grab.grabbed, INVALID_HANDLE_VALUE);
    CloseHandle(g_grab.grabbed);

    EXPECT_EQ(host.messageBoxes, std::vector<std::string>{"Error: Could not open playlist file for reading"});
    expectStoppedAfterExport(host);
    EXPECT_EQ(readFileBytes(host.playlistPath), "#EXTM3U\r\n#EXTINF:3,A\r\na\r\n#EXTINF:9,B\r\nb\r\n");
    expectNoNewFile(host);
    closeSortRunHost(&host);
}

} // namespace

namespace {

// A 256 KiB file system mounted beside the test program before the tests run.
static std::string tinyDisk()
{
    return besideExecutable("tiny-disk");
}

// Once the run has opened the file for writing, and before its first buffer
// goes out, something else takes every free byte of the disk.
static void fillDiskWhenWritingStarts(RecordingHost *host, const BarMessage &m)
{
    static bool sorted;
    if (m.message == PBM_SETPOS && m.wParam == (WPARAM)(2 * host->count)) {
        sorted = true;
        return;
    }
    if (!sorted || m.message != PBM_STEPIT)
        return;
    sorted = false;
    HANDLE filler = CreateFileA((host->folder + "\\filler").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                                nullptr);
    static char block[4096];
    DWORD written = 0;
    while (WriteFile(filler, block, sizeof block, &written, nullptr) && written == sizeof block)
        ;
    CloseHandle(filler);
}

TEST(SortRunFailure, WriteThatFailsOnAFullDisk)
{
    SortRunHost host;
    openSortRunHost(&host, 0, tinyDisk().c_str());
    ASSERT_NE(host.module, nullptr) << "is " << tinyDisk() << " mounted?";
    host.count = 150;
    host.exported = "#EXTM3U\r\n";
    for (int i = 0; i < 150; ++i)
        host.exported += "#EXTINF:" + std::to_string(150 - i) + ",Title " + std::to_string(i) + "\r\nC:\\Music\\" +
                         std::to_string(i) + ".mp3\r\n";
    host.onBarMessage = fillDiskWhenWritingStarts;
    runSort(&host);
    DeleteFileA((host.folder + "\\filler").c_str());

    expectRewriteRefused(host, "Could not write playlist file");
    closeSortRunHost(&host);
}

} // namespace

namespace {

const char k_unsorted[] = "#EXTM3U\r\n#EXTINF:9,B\r\nb\r\n#EXTINF:3,A\r\na\r\n";
const char k_sorted[] = "#EXTM3U\r\n#EXTINF:3,A\r\na\r\n#EXTINF:9,B\r\nb\r\n";

class Reload : public testing::Test {
protected:
    void SetUp() override
    {
        openSortRunHost(&host);
        host.count = 2;
        host.exported = k_unsorted;
        copy = host.folder + "\\zemro.m3u";
    }
    void TearDown() override
    {
        RemoveDirectoryA(copy.c_str());
        DeleteFileA(copy.c_str());
        closeSortRunHost(&host);
    }
    SortRunHost host;
    std::string copy;
};

TEST_F(Reload, APlayerThatLoadsNothingLeavesACopyAndSaysWhere)
{
    host.loads = false;
    runSort(&host);

    EXPECT_EQ(host.messageBoxes,
              std::vector<std::string>{"Error: The player did not load the sorted playlist. Its entries are kept in " +
                                       copy});
    EXPECT_EQ(readFileBytes(copy), k_sorted);
    EXPECT_EQ(readFileBytes(host.playlistPath), k_sorted);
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
    host.loads = false;
    host.onRequest = holdAfterEnqueue;
    runSort(&host);
    ASSERT_NE(g_heldAfterEnqueue, INVALID_HANDLE_VALUE);
    CloseHandle(g_heldAfterEnqueue);
    g_heldAfterEnqueue = INVALID_HANDLE_VALUE;
    EXPECT_EQ(host.messageBoxes,
              std::vector<std::string>{"Error: The player did not load the sorted playlist. Copy " + host.playlistPath +
                                       " to another name before you close the player, which would write over it."});
    EXPECT_EQ(readFileBytes(copy), "(missing)");
}

const char k_keptIn[] = "Error: The player did not load the sorted playlist. Its entries are kept in ";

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
        host.loads = false;
        runSort(&host);

        const std::string kept = host.folder + "\\" + copyName(c.kept);
        EXPECT_EQ(host.messageBoxes, std::vector<std::string>{c.kept ? k_keptIn + kept
                                                                      : "Error: The player did not load the sorted "
                                                                        "playlist. Copy " + host.playlistPath +
                                                                            " to another name before you close the "
                                                                            "player, which would write over it."});
        if (c.kept) {
            EXPECT_EQ(readFileBytes(kept), k_sorted);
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
    host.loads = false;
    runSort(&host);
    host.exported = second;
    runSort(&host);

    const std::string secondCopy = host.folder + "\\zemro-2.m3u";
    EXPECT_EQ(host.messageBoxes, std::vector<std::string>{k_keptIn + secondCopy});
    EXPECT_EQ(readFileBytes(copy), k_sorted); // where the first run's message said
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
    host.exported = k_unsorted;
    host.loads = false;
    for (int number = 1; number <= 9; ++number)
        writeFileBytes(host.folder + "\\" + copyName(number), "taken");
    runSort(&host);

    EXPECT_EQ(host.messageBoxes,
              std::vector<std::string>{"Error: The player did not load the sorted playlist. Copy " + host.playlistPath +
                                       " to another name before you close the player, which would write over it."});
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
    host.loads = false;
    runSort(&host);
    const std::string utf8Copy = host.folder + "\\zemro.m3u8";
    EXPECT_EQ(host.messageBoxes, std::vector<std::string>{
                                     "Error: The player did not load the sorted playlist. Its entries are kept in " +
                                     utf8Copy});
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
        runSort(&host);
        DWORD took = GetTickCount() - start;
        WaitForSingleObject(g_letGo, INFINITE);
        CloseHandle(g_letGo);
        if (c.sorted) {
            EXPECT_TRUE(host.messageBoxes.empty()) << c.name;
            EXPECT_EQ(readFileBytes(host.playlistPath), k_sorted) << c.name;
            EXPECT_GE(took, c.ms - 50) << c.name;
        } else {
            SCOPED_TRACE(c.name);
            expectRewriteRefused(host, "Could not open playlist file for writing");
            // About a second, not the whole hold.
            EXPECT_GE(took, 900u) << c.name;
            EXPECT_LT(took, 2500u) << c.name;
        }
        DeleteFileA((host.folder + "\\zemro.tmp").c_str());
    }
}

} // namespace
