// Runs that fail: each one shows its message and leaves the host's playlist
// alone, whether its file cannot be found, read, held, written or
// reloaded, or the player's count disagrees with it.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "count_cases.h"
#include "message_texts.h"
#include "player_requests.h"
#include "playlist_check.h"
#include "sort_run_host.h"
#include "test_files.h"

namespace {

// A failure shows its message and leaves the host's playlist alone: no
// clear, no enqueue, and the exported file as the host wrote it.
void expectPlaylistLeftAlone(const SortRunHost &host, const char *message)
{
    EXPECT_EQ(host.messageBoxes, std::vector<std::string>{std::string("Error: ") + message});
    EXPECT_EQ(namesOf(host.requests), requestsUpToTheFile(host));
    EXPECT_EQ(readFileBytes(host.playlistPath), host.faults.exportFault != k_exportUnwritten ? host.exported : "(missing)");
    expectNoNewFile(host);
    EXPECT_TRUE(IsWindowEnabled(host.bar));
}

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
        {"empty file", 1, true, "", texts::endOfFile},
        {"header only", 1, true, header, texts::endOfFile},
        {"info line last", 2, true, header + "a\r\n#EXTINF:5,T\r\n", texts::endOfFile},
        {"entries after Ctrl-Z", 2, true, header + "a\r\n\x1A" "b\r\n", texts::endOfFile},
        {"location too long", 1, true, header + std::string(260, 'p') + "\r\n", texts::entryTooLong},
        {"line of 1023 characters", 1, true, header + "#EXTINF:1," + std::string(1013, 't') + "\r\nx\r\n",
         texts::entryTooLong},
        {"no file exported", 1, false, "", texts::notOpenedForReading},
        // The player ends every line: a last line without its end is an
        // export cut short, whose last location may be cut too.
        {"cut inside the last location", 2, true, header + "a\r\n#EXTINF:5,T\r\nC:\\Mus", texts::incomplete},
        {"only the last line end missing", 1, true, header + "#EXTINF:5,T\r\nC:\\a.mp3", texts::incomplete},
        {"only the last LF missing", 1, true, header + "C:\\a.mp3\r", texts::incomplete},
        {"Ctrl-Z right after the last line", 1, true, header + "C:\\a.mp3\x1A\r\n", texts::incomplete},
        {"cut before the count is reached", 3, true, header + "a\r\nC:\\Mus", texts::incomplete},
        {"cut inside an info line", 2, true, header + "a\r\n#EXTINF:5,T", texts::incomplete},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        SortRunHost host;
        openSortRunHost(&host);
        host.count = c.count;
        host.faults.exportFault = exportWrites(c.exports);
        host.exported = c.exported;
        sortAsDialog(&host);
        expectPlaylistLeftAlone(host, c.message);
        closeSortRunHost(&host);
    }
}

// The count rows are shared with the end-to-end tests: count_cases.h.
TEST(SortRunFailure, CountsThatDisagreeWithTheFile)
{
    for (const CountCase &c : k_countCases) {
        SCOPED_TRACE(c.name);
        SortRunHost host;
        openSortRunHost(&host);
        host.count = c.count;
        host.exported = crlf(k_countPlaylist);
        sortAsDialog(&host);
        if (c.message) {
            expectPlaylistLeftAlone(host, c.message);
        } else {
            EXPECT_TRUE(host.messageBoxes.empty());
            expectFullRun(host);
            EXPECT_EQ(readFileBytes(host.playlistPath), sortedByLength(host.exported));
        }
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
    sortAsDialog(&host);
    EXPECT_EQ(host.messageBoxes, std::vector<std::string>{texts::errorBox(texts::pathTooLong)});
    // The folder is known before the export: no export is asked for.
    EXPECT_EQ(namesOf(host.requests),
              (std::vector<RequestName>{k_lengthRequest, k_versionRequest, k_playlistFolderRequest,
                                        k_settingsFolderRequest}));
    closeSortRunHost(&host);

    // One character less and the name just fits.
    openSortRunHost(&host, 247);
    host.count = 1;
    host.exported = "#EXTM3U\r\na\r\n";
    sortAsDialog(&host);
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
        sortAsDialog(&host);

        EXPECT_EQ(host.messageBoxes, std::vector<std::string>{texts::errorBox(texts::pathTooLong)});
        // Refused before the export is asked for: no file anywhere.
        EXPECT_EQ(namesOf(host.requests),
                  (std::vector<RequestName>{k_lengthRequest, k_versionRequest, k_playlistFolderRequest}));
        EXPECT_EQ(readFileBytes(host.playlistPath), "(missing)");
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
    sortAsDialog(&host);
    ASSERT_NE(g_blocker, INVALID_HANDLE_VALUE);
    CloseHandle(g_blocker);
    g_blocker = INVALID_HANDLE_VALUE;

    expectRewriteRefused(host, texts::notOpenedForWriting);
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
    sortAsDialog(&host);
    WaitForSingleObject(g_grab.thread, INFINITE);
    CloseHandle(g_grab.thread);
    ASSERT_NE(g_grab.grabbed, INVALID_HANDLE_VALUE);
    CloseHandle(g_grab.grabbed);

    EXPECT_EQ(host.messageBoxes, std::vector<std::string>{texts::errorBox(texts::notOpenedForReading)});
    expectStoppedAfterExport(host);
    EXPECT_EQ(readFileBytes(host.playlistPath), "#EXTM3U\r\n#EXTINF:3,A\r\na\r\n#EXTINF:9,B\r\nb\r\n");
    expectNoNewFile(host);
    closeSortRunHost(&host);
}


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
    sortAsDialog(&host);
    DeleteFileA((host.folder + "\\filler").c_str());

    expectRewriteRefused(host, texts::notWrittenBack);
    closeSortRunHost(&host);
}


} // namespace
