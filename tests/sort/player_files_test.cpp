// The run against hosts that act as the player's generations: where each
// keeps its playlist file, which file an export wrote, the Unicode copy, the
// current entry and the new file that replaces the player's.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "current_entry_cases.h"
#include "message_texts.h"
#include "playlist_check.h"
#include "sort_run_host.h"
#include "test_files.h"
#include "which_file_cases.h"

namespace {

using PlayerFiles = PlayerRun;

TEST_F(PlayerFiles, EachGenerationsFolder)
{
    const std::string settings = newFolder("settings");
    const std::string playlists = newFolder("playlists");
    const struct {
        const char *name;
        std::string playlistFolder, settingsFolder;
        std::string expectedFolder;
    } cases[] = {
        {"before 2.90: beside the executable", "", "", host.folder},
        {"2.90 to 5.10: the settings folder", "", settings, settings},
        {"5.11 and later: the playlist folder", playlists, settings, playlists},
        {"a folder given with its backslash", playlists + "\\", settings, playlists},
    };
    for (const auto &c : cases) {
        host.playlistFolder = c.playlistFolder;
        host.settingsFolder = c.settingsFolder;
        sortAsDialog(&host);
        EXPECT_TRUE(host.messageBoxes.empty()) << c.name;
        const std::string path = c.expectedFolder + "\\winamp.m3u";
        EXPECT_EQ(readFileBytes(path), k_twoSorted) << c.name;
        EXPECT_EQ(enqueuedName(host), path + std::string(1, '\0')) << c.name;
        DeleteFileA(path.c_str());
    }
}

TEST_F(PlayerFiles, AnAnswerThatIsNoFolder)
{
    // A player that does not know the request answers 1; nothing below
    // 0x10000 is a pointer; an empty name names no folder.
    static char empty[] = "";
    const LRESULT answers[] = {0, 1, 0xFFFF, (LRESULT)empty};
    for (LRESULT answer : answers) {
        host.playlistFolderAnswer = answer;
        sortAsDialog(&host);
        EXPECT_TRUE(host.messageBoxes.empty()) << answer;
        EXPECT_EQ(readFileBytes(host.folder + "\\winamp.m3u"), k_twoSorted) << answer;
    }
}

TEST_F(PlayerFiles, AFolderWithNoRoomForTheLongerName)
{
    host.playlistFolder = std::string(248, 'f');
    sortAsDialog(&host);
    EXPECT_EQ(host.messageBoxes, std::vector<std::string>{texts::errorBox(texts::pathTooLong)});
    EXPECT_EQ(namesOf(host.requests),
              (std::vector<RequestName>{k_lengthRequest, k_versionRequest, k_playlistFolderRequest}));
}

// The entries of a Unicode player's playlist, in UTF-8: Cyrillic, Greek,
// Japanese and an emoji, in titles and locations.
const char k_unicodeUnsorted[] = "#EXTM3U\r\n"
                                 "#EXTINF:300,\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE - \xD0\x9A\xD1\x83\xD0\xBA\xD1\x83\xD1\x88\xD0\xBA\xD0\xB0\r\n"
                                 "C:\\\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0\\kukushka.mp3\r\n"
                                 "#EXTINF:120,\xCE\x9C\xCE\xAF\xCE\xBA\xCE\xB7\xCF\x82 \xF0\x9F\x8E\xB5\r\n"
                                 "C:\\\xE9\x9F\xB3\xE6\xA5\xBD\\\xE6\x97\xA5\xE6\x9C\xAC.mp3\r\n";
const char k_unicodeSorted[] = "#EXTM3U\r\n"
                               "#EXTINF:120,\xCE\x9C\xCE\xAF\xCE\xBA\xCE\xB7\xCF\x82 \xF0\x9F\x8E\xB5\r\n"
                               "C:\\\xE9\x9F\xB3\xE6\xA5\xBD\\\xE6\x97\xA5\xE6\x9C\xAC.mp3\r\n"
                               "#EXTINF:300,\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE - \xD0\x9A\xD1\x83\xD0\xBA\xD1\x83\xD1\x88\xD0\xBA\xD0\xB0\r\n"
                               "C:\\\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0\\kukushka.mp3\r\n";
// The same in the ANSI copy, where the code page could not hold the text.
const char k_ansiCopy[] = "#EXTM3U\r\n"
                          "#EXTINF:300,???? - ???????\r\nC:\\??????\\kukushka.mp3\r\n"
                          "#EXTINF:120,????? ?\r\nC:\\??\\??.mp3\r\n";

TEST_F(PlayerFiles, AFreshUtf8CopyIsTheFileOfTheRun)
{
    host.playlistFolder = newFolder("playlists");
    host.exported = k_ansiCopy;
    host.exportsUtf8 = true;
    host.exportedUtf8 = k_unicodeUnsorted;
    sortAsDialog(&host);

    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_EQ(readFileBytes(host.utf8PlaylistPath), k_unicodeSorted);
    EXPECT_EQ(readFileBytes(host.playlistPath), k_ansiCopy) << "the lossy copy is not the run's";
    EXPECT_EQ(enqueuedName(host), host.utf8PlaylistPath + std::string(1, '\0'));
}

// A file an earlier export left, or another program wrote: its last write
// this long ago.
void writeFileWrittenAgo(const std::string &path, const std::string &bytes, double seconds)
{
    ASSERT_TRUE(writeFileBytes(path, bytes));
    ASSERT_TRUE(setWrittenAgo(path, seconds));
}

void writeOldFile(const std::string &path, const std::string &bytes)
{
    writeFileWrittenAgo(path, bytes, 3600);
}

TEST_F(PlayerFiles, OnlyAFileThisExportChanged)
{
    // A file counts as this export's by its own last write and size, never
    // by the clock; an unchanged one is refused by every player that writes
    // at every export, even when it equals the list.
    const struct {
        const char *name;
        LRESULT version;
        bool exports;
        int clockLagSeconds;     // the export's file times lag this far
        double writtenAgo;       // not exported: the file left this long ago
        bool sorted;
    } cases[] = {
        {"written now", 1, true, 0, 0, true},
        {"its server's clock 10 s behind", 1, true, 10, 0, true},
        {"its server's clock an hour behind", 0x5012, true, 3600, 0, true},
        {"not written, the file an hour old", 1, false, 0, 3600, false},
        {"not written, the file written 1.5 s before the request", 1, false, 0, 1.5, false},
        {"not written, the file written a moment before the request", 0x2081, false, 0, 0.01, false},
        {"5.11, not written, an old file that equals the list", 0x5011, false, 0, 3600, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host.version = c.version;
        host.faults.exportFault = exportWrites(c.exports);
        host.exportAgeSeconds = c.clockLagSeconds;
        host.knowsLocations = true;
        host.locations = {L"C:\\Music\\long.mp3", L"C:\\Music\\short.mp3"};
        if (!c.exports)
            writeFileWrittenAgo(host.playlistPath, k_twoUnsorted, c.writtenAgo);
        sortAsDialog(&host);
        if (c.sorted) {
            EXPECT_TRUE(host.messageBoxes.empty());
            EXPECT_EQ(readFileBytes(host.playlistPath), k_twoSorted);
        } else {
            EXPECT_EQ(host.messageBoxes, std::vector<std::string>{texts::errorBox(texts::notWritten)});
            EXPECT_EQ(readFileBytes(host.playlistPath), k_twoUnsorted);
            EXPECT_EQ(namesOf(host.requests), requestsUpToTheFile(host));
        }
    }
}

TEST_F(PlayerFiles, AWriteOfAnotherSizeWithinTheSameStampIsThisExports)
{
    // A disk whose stamps are two seconds apart gives a file that the export
    // wrote over within them its old last write: only its size tells.
    host.version = 0x5012;
    host.exportKeepsWriteTime = true;
    const std::string path = host.folder + "\\winamp.m3u";
    writeOldFile(path, std::string(k_twoUnsorted) + "\r\n");
    sortAsDialog(&host);
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_EQ(readFileBytes(path), k_twoSorted);
}

// The rows are shared with the end-to-end tests: which_file_cases.h. A file
// the export wrote holds k_twoUnsorted (winamp.m3u) or the Unicode entries
// (winamp.m3u8); one it did not write was left an hour before, winamp.m3u
// holding k_twoUnsorted and winamp.m3u8 entries of its own. A player that
// knows the location request answers it from its list, which is either that
// old winamp.m3u8's or another.
TEST_F(PlayerFiles, TheVersionSaysWhichFileIsThePlayers)
{
    const std::string oldUtf8 = "#EXTM3U\r\n#EXTINF:2,Older\r\nolder.mp3\r\n#EXTINF:1,\xC3\x84lter\r\n\xC3\xA4lter.mp3\r\n";
    const std::string oldUtf8Sorted =
        "#EXTM3U\r\n#EXTINF:1,\xC3\x84lter\r\n\xC3\xA4lter.mp3\r\n#EXTINF:2,Older\r\nolder.mp3\r\n";
    for (const WhichFileCase &c : k_whichFileCases) {
        SCOPED_TRACE(c.name);
        host.playlistFolder = newFolder(std::to_string(&c - k_whichFileCases));
        host.version = c.version;
        host.exported = k_twoUnsorted;
        host.faults.exportFault = exportWrites(c.ansi == k_writtenFile);
        host.exportsUtf8 = c.utf8 == k_writtenFile;
        host.exportedUtf8 = k_unicodeUnsorted;
        host.knowsLocations = c.list != k_listUnknown;
        host.locations = {L"older.mp3", c.list == k_listOfTheFile ? L"\u00E4lter.mp3" : L"alter.mp3"};
        const std::string utf8Path = host.playlistFolder + "\\winamp.m3u8";
        const std::string ansiPath = host.playlistFolder + "\\winamp.m3u";
        if (c.utf8 == k_unchangedFile)
            writeOldFile(utf8Path, oldUtf8);
        if (c.ansi == k_unchangedFile)
            writeOldFile(ansiPath, k_twoUnsorted);
        const std::string utf8Before = c.utf8 == k_unchangedFile ? oldUtf8
                                       : c.utf8 == k_writtenFile ? k_unicodeUnsorted
                                                                 : "(missing)";
        sortAsDialog(&host);

        switch (c.outcome) {
        case k_sortsUtf8:
            EXPECT_TRUE(host.messageBoxes.empty());
            EXPECT_EQ(readFileBytes(utf8Path), c.utf8 == k_writtenFile ? k_unicodeSorted : oldUtf8Sorted);
            EXPECT_EQ(readFileBytes(ansiPath), k_twoUnsorted);
            EXPECT_EQ(enqueuedName(host), utf8Path + std::string(1, '\0'));
            break;
        case k_sortsAnsi:
            EXPECT_TRUE(host.messageBoxes.empty());
            EXPECT_EQ(readFileBytes(ansiPath), k_twoSorted);
            EXPECT_EQ(readFileBytes(utf8Path), utf8Before) << "never read, never written";
            EXPECT_EQ(enqueuedName(host), ansiPath + std::string(1, '\0'));
            break;
        case k_refusedNotWritten:
            EXPECT_EQ(host.messageBoxes, std::vector<std::string>{texts::errorBox(texts::notWritten)});
            EXPECT_EQ(readFileBytes(ansiPath), k_twoUnsorted);
            EXPECT_EQ(readFileBytes(utf8Path), utf8Before);
            break;
        }
    }
}

TEST_F(PlayerFiles, AnUnchangedFileIsThePlayersOnlyLocationForLocation)
{
    // The current player, its list unchanged since its last write: what it
    // answers for each entry decides. Its answers are UTF-16, the file's
    // UTF-8, compared byte for byte.
    host.version = 0x5092;
    host.playlistFolder = newFolder("playlists");
    host.faults.exportFault = k_exportUnwritten;
    const std::wstring kukushka = L"C:\\\u041C\u0443\u0437\u044B\u043A\u0430\\kukushka.mp3";
    const std::wstring nippon = L"C:\\\u97F3\u697D\\\u65E5\u672C.mp3";
    const struct {
        const char *name;
        std::vector<std::wstring> locations;
        bool sorted;
    } cases[] = {
        {"every location the same", {kukushka, nippon}, true},
        {"one in another case", {kukushka, L"c:\\\u97F3\u697D\\\u65E5\u672C.mp3"}, false},
        {"one a character shorter", {kukushka, nippon.substr(0, nippon.size() - 1)}, false},
        {"one with a character more", {kukushka, nippon + L"3"}, false},
        {"one empty", {kukushka, L""}, false},
        {"the second not answered", {kukushka}, false},
        {"one a lone surrogate", {kukushka, L"C:\\\xD800.mp3"}, false},
        {"one longer than any location", {kukushka, std::wstring(600, L'x')}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeOldFile(host.utf8PlaylistPath = host.playlistFolder + "\\winamp.m3u8", k_unicodeUnsorted);
        host.knowsLocations = true;
        host.locations = c.locations;
        sortAsDialog(&host);
        if (c.sorted) {
            EXPECT_TRUE(host.messageBoxes.empty());
            EXPECT_EQ(readFileBytes(host.utf8PlaylistPath), k_unicodeSorted);
        } else {
            EXPECT_EQ(host.messageBoxes, std::vector<std::string>{texts::errorBox(texts::notWritten)});
            EXPECT_EQ(readFileBytes(host.utf8PlaylistPath), k_unicodeUnsorted);
            EXPECT_FALSE(host.cleared);
        }
    }
}

// The player answered the first entry's location from the start of a block
// of its memory, then freed the rest of the block and answered the second
// with a pointer inside it: that answer is no text, as one the same as the
// first is no location of the file.
char *g_block;
const size_t k_blockSize = 65536;

void freeTheBlockAfterTheFirstAnswer(RecordingHost *host, LPARAM number, bool answered)
{
    if (number == k_locationRequest.second && !answered && host->requests.back().wParam == 1)
        VirtualFree(g_block + 4096, k_blockSize - 4096, MEM_DECOMMIT);
}

LONG WINAPI endAtOnce(EXCEPTION_POINTERS *)
{
    return EXCEPTION_EXECUTE_HANDLER;
}

TEST_F(PlayerFiles, AnAnswerIntoMemoryFreedSinceTheLastIsNoLocation)
{
    // Should the run read the freed memory, the process ends at once rather
    // than wait for a debugger.
    SetUnhandledExceptionFilter(endAtOnce);
    host.version = 0x5092;
    host.playlistFolder = newFolder("playlists");
    host.faults.exportFault = k_exportUnwritten;
    host.knowsLocations = true;
    const wchar_t k_first[] = L"C:\\\u041C\u0443\u0437\u044B\u043A\u0430\\kukushka.mp3";
    const struct {
        const char *name;
        size_t secondAt; // bytes into the block
    } cases[] = {{"inside the freed part", 3 * 4096}, {"the first answer again", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        g_block = static_cast<char *>(VirtualAlloc(nullptr, k_blockSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        ASSERT_NE(g_block, nullptr);
        memcpy(g_block, k_first, sizeof k_first);
        host.locationPointers = {(LRESULT)g_block, (LRESULT)(g_block + c.secondAt)};
        host.onRequest = freeTheBlockAfterTheFirstAnswer;
        writeOldFile(host.utf8PlaylistPath = host.playlistFolder + "\\winamp.m3u8", k_unicodeUnsorted);
        sortAsDialog(&host);
        host.onRequest = nullptr;
        EXPECT_EQ(host.messageBoxes, std::vector<std::string>{texts::errorBox(texts::notWritten)});
        EXPECT_EQ(readFileBytes(host.utf8PlaylistPath), k_unicodeUnsorted);
        EXPECT_FALSE(host.cleared);
        VirtualFree(g_block, 0, MEM_RELEASE);
    }
}

TEST_F(PlayerFiles, AnUnchangedFileThatFailsACheckIsAnOlderExport)
{
    // The current player wrote nothing, and the file it left holds another
    // list than the one it has now: whichever check fails, the file is not
    // this export's, not one cut short or too long.
    host.version = 0x5092;
    host.playlistFolder = newFolder("playlists");
    host.utf8PlaylistPath = host.playlistFolder + "\\winamp.m3u8";
    host.faults.exportFault = k_exportUnwritten;
    host.knowsLocations = true;
    host.locations = {L"C:\\Music\\long.mp3", L"C:\\Music\\short.mp3", L"C:\\Music\\third.mp3"};
    host.count = 3;
    const std::string two = "#EXTM3U\r\n#EXTINF:200,Long\r\nC:\\Music\\long.mp3\r\n#EXTINF:90,Short\r\nC:\\Music\\short.mp3\r\n";
    const struct {
        const char *name;
        std::string file;
    } cases[] = {
        {"two entries for a list of three", two},
        {"four entries", two + "a.mp3\r\nb.mp3\r\n"},
        {"its last line cut", two + "C:\\Mu"},
        {"a location too long", two + std::string(260, 'p') + "\r\n"},
        {"a line too long", two + "#EXTINF:1," + std::string(2040, 't') + "\r\nx\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeOldFile(host.utf8PlaylistPath, c.file);
        sortAsDialog(&host);
        EXPECT_EQ(host.messageBoxes, std::vector<std::string>{texts::errorBox(texts::notWritten)});
        EXPECT_EQ(readFileBytes(host.utf8PlaylistPath), c.file);
        EXPECT_FALSE(host.cleared);
    }
}

TEST_F(PlayerFiles, AnUnchangedFileSortsByTheLengthsThePlaylistShows)
{
    // The current player wrote its file before it read some lengths (as
    // entries scrolled into view), and wrote nothing since: its playlist
    // editor shows what the file lacks.
    host.version = 0x5092;
    host.playlistFolder = newFolder("playlists");
    host.utf8PlaylistPath = host.playlistFolder + "\\winamp.m3u8";
    const std::string file = "#EXTM3U\r\n"
                             "#EXTINF:200,Long\r\nC:\\long.mp3\r\n"
                             "C:\\alpha.mp3\r\n"
                             "#EXTINF:300,Three\r\nC:\\three.mp3\r\n"
                             "C:\\unknown.mp3\r\n"
                             "#EXTINF:-1 tvg-logo=\"x\",Radio\r\nhttp://radio/\r\n";
    host.count = 5;
    host.knowsLocations = true;
    host.locations = {L"C:\\long.mp3", L"C:\\alpha.mp3", L"C:\\three.mp3", L"C:\\unknown.mp3", L"http://radio/"};
    host.shown = {{L"Long", L"3:20"},
                  {L"\u0391\u03BB\u03C6\u03B1", L"1:05"},
                  {L"Three, shown", L"0:30"},
                  {L"Unknown", L""},
                  {L"Radio", L"2:00"}};
    const std::string asTheFileHasIt = "#EXTM3U\r\n"
                                       "C:\\alpha.mp3\r\n"
                                       "C:\\unknown.mp3\r\n"
                                       "#EXTINF:-1 tvg-logo=\"x\",Radio\r\nhttp://radio/\r\n"
                                       "#EXTINF:200,Long\r\nC:\\long.mp3\r\n"
                                       "#EXTINF:300,Three\r\nC:\\three.mp3\r\n";
    const struct {
        const char *name;
        bool showsEntries, silentEditor, exports;
        std::string sorted;
    } cases[] = {
        // The length the playlist shows, with its title, where the file has
        // none or another; a stream's fields stay with it, as the file has it.
        {"the editor shows them", true, false, false,
         "#EXTM3U\r\n"
         "C:\\unknown.mp3\r\n"
         "#EXTINF:-1 tvg-logo=\"x\",Radio\r\nhttp://radio/\r\n"
         "#EXTINF:30,Three, shown\r\nC:\\three.mp3\r\n"
         "#EXTINF:65,\xCE\x91\xCE\xBB\xCF\x86\xCE\xB1\r\nC:\\alpha.mp3\r\n"
         "#EXTINF:200,Long\r\nC:\\long.mp3\r\n"},
        {"an editor that answers 0 and fills nothing", true, true, false, asTheFileHasIt},
        {"a player without the request", false, false, false, asTheFileHasIt},
        // A file the export wrote holds the player's own lengths.
        {"a file this export wrote", true, false, true, asTheFileHasIt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host.showsEntries = c.showsEntries;
        host.faults.editorFault = c.silentEditor ? k_editorSilent : k_editorNormal;
        host.faults.exportFault = exportWrites(c.exports);
        host.exportsUtf8 = c.exports;
        host.exportedUtf8 = file;
        writeOldFile(host.utf8PlaylistPath, file);
        sortAsDialog(&host);
        EXPECT_EQ(host.messageBoxes, std::vector<std::string>{});
        EXPECT_EQ(firstDifference(c.sorted, readFileBytes(host.utf8PlaylistPath)), "");
    }
}

TEST_F(PlayerFiles, TheByteOrderMarkStaysWithTheFileAndItsCopy)
{
    // The current player reads a file without the mark in the ANSI code page.
    const std::string mark = "\xEF\xBB\xBF";
    host.version = 0x5092;
    host.playlistFolder = newFolder("playlists");
    host.exportsUtf8 = true;
    host.exportedUtf8 = mark + k_unicodeUnsorted;
    sortAsDialog(&host);
    EXPECT_EQ(host.messageBoxes, std::vector<std::string>{});
    EXPECT_EQ(readFileBytes(host.utf8PlaylistPath), mark + k_unicodeSorted);

    // The copy kept when the player does not load the sorted file.
    host.faults.loadFails = 1;
    sortAsDialog(&host);
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(readFileBytes(host.playlistFolder + "\\zemro.m3u8"), mark + k_unicodeSorted);
}

TEST_F(PlayerFiles, AFaultyUtf8CopyIsTheRunsFailure)
{
    // Never a fall back to the lossy winamp.m3u beside it.
    const struct {
        const char *name;
        std::string utf8;
        const char *message;
    } cases[] = {
        {"cut short", "#EXTM3U\r\n#EXTINF:200,Long\r\nC:\\Music\\long.mp3\r\n#EXTINF:90,Short\r\nC:\\Mu",
         texts::incomplete},
        {"fewer entries", "#EXTM3U\r\n#EXTINF:200,Long\r\nC:\\Music\\long.mp3\r\n",
         texts::endOfFile},
        {"a location too long", "#EXTM3U\r\na\r\n" + std::string(260, 'p') + "\r\n", texts::entryTooLong},
    };
    host.playlistFolder = newFolder("playlists");
    host.exportsUtf8 = true;
    for (const auto &c : cases) {
        host.exportedUtf8 = c.utf8;
        sortAsDialog(&host);
        EXPECT_EQ(host.messageBoxes, std::vector<std::string>{std::string("Error: ") + c.message}) << c.name;
        EXPECT_EQ(readFileBytes(host.playlistPath), k_twoUnsorted) << c.name;
        EXPECT_EQ(readFileBytes(host.utf8PlaylistPath), c.utf8) << c.name;
    }

    // One that is there, written just now, but cannot be opened.
    host.exportedUtf8 = k_unicodeUnsorted;
    sortAsDialog(&host);
    HANDLE holder = CreateFileA(host.utf8PlaylistPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    host.faults.exportFault = k_exportUnwritten; // both files stay as the last run left them
    sortAsDialog(&host);
    CloseHandle(holder);
    EXPECT_EQ(host.messageBoxes, std::vector<std::string>{texts::errorBox(texts::notOpenedForReading)});
}

TEST_F(PlayerFiles, Utf8TextKeepsWhatThePlayerHolds)
{
    // 255 characters of a title, where the 255th is a 3-byte character past
    // byte 255, and a location of 259 characters in 518 bytes.
    host.playlistFolder = newFolder("playlists");
    host.exportsUtf8 = true;
    const std::string title = std::string(254, 'a') + "\xE6\x97\xA5" + "tail";
    std::string location;
    for (int i = 0; i < 259; ++i)
        location += "\xD0\x96";
    host.count = 1;
    host.exportedUtf8 = "#EXTM3U\r\n#EXTINF:5," + title + "\r\n" + location + "\r\n";
    sortAsDialog(&host);
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_EQ(readFileBytes(host.utf8PlaylistPath),
              "#EXTM3U\r\n#EXTINF:5," + std::string(254, 'a') + "\xE6\x97\xA5" + "\r\n" + location + "\r\n");
}

// The rows are shared with the end-to-end tests: current_entry_cases.h.
TEST_F(PlayerFiles, TheCurrentEntryStaysWithItsSong)
{
    host.count = k_currentEntryCount;
    host.exported = crlf(k_currentEntryPlaylist);
    for (const CurrentEntryCase &c : k_currentEntryCases) {
        SCOPED_TRACE(c.name);
        host.current = c.current;
        sortAsDialog(&host);
        EXPECT_TRUE(host.messageBoxes.empty());
        const HostRequest &last = host.requests.back();
        if (c.after < 0) {
            EXPECT_NE(RequestName(last.message, last.number), k_setPositionRequest);
        } else {
            ASSERT_EQ(RequestName(last.message, last.number), k_setPositionRequest);
            EXPECT_EQ(last.wParam, (WPARAM)c.after);
        }
    }
}

TEST_F(PlayerFiles, ALeftoverNewFileIsOverwritten)
{
    const std::string leftover = host.folder + "\\zemro.tmp";
    ASSERT_TRUE(writeFileBytes(leftover, std::string(100000, 'x')));
    sortAsDialog(&host);
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_EQ(readFileBytes(host.playlistPath), k_twoSorted);
    EXPECT_EQ(readFileBytes(leftover), "(missing)");
}

} // namespace
