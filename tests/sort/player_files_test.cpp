// The run against hosts that act as the player's generations: where each
// keeps its playlist file, which file an export wrote, the Unicode copy, the
// current entry and the new file that replaces the player's.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "sort_run_host.h"
#include "test_files.h"

namespace {

const char k_unsorted[] = "#EXTM3U\r\n"
                          "#EXTINF:200,Long\r\nC:\\Music\\long.mp3\r\n"
                          "#EXTINF:90,Short\r\nC:\\Music\\short.mp3\r\n";
const char k_sorted[] = "#EXTM3U\r\n"
                        "#EXTINF:90,Short\r\nC:\\Music\\short.mp3\r\n"
                        "#EXTINF:200,Long\r\nC:\\Music\\long.mp3\r\n";

class PlayerFiles : public testing::Test {
protected:
    void SetUp() override
    {
        openSortRunHost(&host);
        host.count = 2;
        host.exported = k_unsorted;
    }
    void TearDown() override
    {
        for (const std::string &folder : folders)
            removeTree(folder);
        closeSortRunHost(&host);
    }
    // A folder of the host's own, as a later player keeps its settings and
    // playlist apart from its program.
    std::string newFolder(const std::string &name)
    {
        std::string folder = host.madeFolder + "-" + name;
        CreateDirectoryA(folder.c_str(), nullptr);
        folders.push_back(folder);
        return folder;
    }
    SortRunHost host;
    std::vector<std::string> folders;
};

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
        runSort(&host);
        EXPECT_TRUE(host.messageBoxes.empty()) << c.name;
        const std::string path = c.expectedFolder + "\\winamp.m3u";
        EXPECT_EQ(readFileBytes(path), k_sorted) << c.name;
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
        runSort(&host);
        EXPECT_TRUE(host.messageBoxes.empty()) << answer;
        EXPECT_EQ(readFileBytes(host.folder + "\\winamp.m3u"), k_sorted) << answer;
    }
}

TEST_F(PlayerFiles, AFolderWithNoRoomForTheLongerName)
{
    host.playlistFolder = std::string(248, 'f');
    runSort(&host);
    EXPECT_EQ(host.messageBoxes, std::vector<std::string>{"Error: Playlist file path is too long"});
    EXPECT_EQ(namesOf(host.requests),
              (std::vector<RequestName>{k_lengthRequest, k_versionRequest, k_exportRequest, k_playlistFolderRequest}));
}

TEST_F(PlayerFiles, OnlyAFileThisExportWrote)
{
    const struct {
        const char *name;
        int ageSeconds;
        bool sorted;
    } cases[] = {
        {"written now", 0, true},
        {"within the 2 seconds of a FAT time stamp", 1, true},
        {"an hour old", 3600, false},
        {"a minute old", 60, false},
    };
    for (const auto &c : cases) {
        host.exportAgeSeconds = c.ageSeconds;
        runSort(&host);
        if (c.sorted) {
            EXPECT_TRUE(host.messageBoxes.empty()) << c.name;
            EXPECT_EQ(readFileBytes(host.playlistPath), k_sorted) << c.name;
        } else {
            EXPECT_EQ(host.messageBoxes, std::vector<std::string>{"Error: The player did not write its playlist file"})
                << c.name;
            EXPECT_EQ(readFileBytes(host.playlistPath), k_unsorted) << c.name;
            EXPECT_EQ(namesOf(host.requests), requestsUpToTheFile(host)) << c.name;
        }
    }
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
    runSort(&host);

    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_EQ(readFileBytes(host.utf8PlaylistPath), k_unicodeSorted);
    EXPECT_EQ(readFileBytes(host.playlistPath), k_ansiCopy) << "the lossy copy is not the run's";
    EXPECT_EQ(enqueuedName(host), host.utf8PlaylistPath + std::string(1, '\0'));
}

// A file an earlier export left: written an hour ago.
void writeOldFile(const std::string &path, const std::string &bytes)
{
    ASSERT_TRUE(writeFileBytes(path, bytes));
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time = {{now.dwLowDateTime, now.dwHighDateTime}};
    time.QuadPart -= 3600ull * 10000000;
    FILETIME old = {time.LowPart, time.HighPart};
    SetFileTime(file, nullptr, nullptr, &old);
    CloseHandle(file);
}

TEST_F(PlayerFiles, TheVersionSaysWhichFileIsThePlayers)
{
    // Every export writes a fresh winamp.m3u; the case says what stands
    // beside it. A Unicode player (5.3 and later) writes both files, each
    // on its own; an older one never writes winamp.m3u8.
    enum Utf8File { k_none, k_old, k_fresh };
    enum Outcome { k_sortsUtf8, k_sortsAnsi, k_refused };
    const std::string oldUtf8 = "#EXTM3U\r\n#EXTINF:1,Old\r\nold.mp3\r\n#EXTINF:2,Older\r\nolder.mp3\r\n";
    const struct {
        const char *name;
        LRESULT version;
        Utf8File utf8;
        Outcome outcome;
    } cases[] = {
        {"5.66, both written", 0x5066, k_fresh, k_sortsUtf8},
        {"5.66, its winamp.m3u8 not written", 0x5066, k_old, k_refused},
        {"5.66, no winamp.m3u8", 0x5066, k_none, k_refused},
        {"5.3, its winamp.m3u8 not written", 0x5030, k_old, k_refused},
        {"5.12, an old winamp.m3u8 left by another", 0x5012, k_old, k_sortsAnsi},
        {"5.12, a fresh winamp.m3u8 is not its own", 0x5012, k_fresh, k_sortsAnsi},
        {"5.2x, the last before Unicode", 0x502F, k_fresh, k_sortsAnsi},
        {"2.81, an old winamp.m3u8", 0x2081, k_old, k_sortsAnsi},
        {"1.x", 0x1090, k_old, k_sortsAnsi},
        {"a host that does not say, both written", 1, k_fresh, k_sortsUtf8},
        {"a host that does not say, an old winamp.m3u8", 1, k_old, k_refused},
        {"a host that does not say, no winamp.m3u8", 1, k_none, k_sortsAnsi},
        {"an answer past 5.x says nothing", 0x10000, k_old, k_refused},
        {"an answer below 1.0 says nothing", 0x0FFF, k_none, k_sortsAnsi},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host.playlistFolder = newFolder(std::to_string(&c - cases));
        host.version = c.version;
        host.exported = k_unsorted;
        host.exportsUtf8 = c.utf8 == k_fresh;
        host.exportedUtf8 = k_unicodeUnsorted;
        const std::string utf8Path = host.playlistFolder + "\\winamp.m3u8";
        if (c.utf8 == k_old)
            writeOldFile(utf8Path, oldUtf8);
        const std::string utf8Before = c.utf8 == k_old ? oldUtf8 : c.utf8 == k_fresh ? k_unicodeUnsorted : "(missing)";
        runSort(&host);

        const std::string ansiPath = host.playlistFolder + "\\winamp.m3u";
        switch (c.outcome) {
        case k_sortsUtf8:
            EXPECT_TRUE(host.messageBoxes.empty());
            EXPECT_EQ(readFileBytes(utf8Path), k_unicodeSorted);
            EXPECT_EQ(readFileBytes(ansiPath), k_unsorted);
            EXPECT_EQ(enqueuedName(host), utf8Path + std::string(1, '\0'));
            break;
        case k_sortsAnsi:
            EXPECT_TRUE(host.messageBoxes.empty());
            EXPECT_EQ(readFileBytes(ansiPath), k_sorted);
            EXPECT_EQ(readFileBytes(utf8Path), utf8Before) << "never read, never written";
            EXPECT_EQ(enqueuedName(host), ansiPath + std::string(1, '\0'));
            break;
        case k_refused:
            EXPECT_EQ(host.messageBoxes, std::vector<std::string>{"Error: The player did not write its playlist file"});
            EXPECT_EQ(readFileBytes(ansiPath), k_unsorted);
            EXPECT_EQ(readFileBytes(utf8Path), utf8Before);
            EXPECT_EQ(namesOf(host.requests), requestsUpToTheFile(host));
            break;
        }
    }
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
         "Playlist file is incomplete"},
        {"fewer entries", "#EXTM3U\r\n#EXTINF:200,Long\r\nC:\\Music\\long.mp3\r\n",
         "Reached end of file before all items read"},
        {"a location too long", "#EXTM3U\r\na\r\n" + std::string(260, 'p') + "\r\n", "Playlist entry is too long to sort"},
    };
    host.playlistFolder = newFolder("playlists");
    host.exportsUtf8 = true;
    for (const auto &c : cases) {
        host.exportedUtf8 = c.utf8;
        runSort(&host);
        EXPECT_EQ(host.messageBoxes, std::vector<std::string>{std::string("Error: ") + c.message}) << c.name;
        EXPECT_EQ(readFileBytes(host.playlistPath), k_unsorted) << c.name;
        EXPECT_EQ(readFileBytes(host.utf8PlaylistPath), c.utf8) << c.name;
    }

    // One that is there, written just now, but cannot be opened.
    host.exportedUtf8 = k_unicodeUnsorted;
    runSort(&host);
    HANDLE holder = CreateFileA(host.utf8PlaylistPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    host.exports = false; // both files stay as the last run left them
    runSort(&host);
    CloseHandle(holder);
    EXPECT_EQ(host.messageBoxes, std::vector<std::string>{"Error: Could not open playlist file for reading"});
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
    runSort(&host);
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_EQ(readFileBytes(host.utf8PlaylistPath),
              "#EXTM3U\r\n#EXTINF:5," + std::string(254, 'a') + "\xE6\x97\xA5" + "\r\n" + location + "\r\n");
}

TEST_F(PlayerFiles, TheCurrentEntryStaysWithItsSong)
{
    // Lengths 30, -1 (no info line), 10, 30, 20: sorted -1, 10, 20, 30, 30.
    host.count = 5;
    host.exported = "#EXTM3U\r\n"
                    "#EXTINF:30,A\r\na\r\n"
                    "b\r\n"
                    "#EXTINF:10,C\r\nc\r\n"
                    "#EXTINF:30,D\r\nd\r\n"
                    "#EXTINF:20,E\r\ne\r\n";
    const struct {
        LRESULT current;
        WPARAM sortedIndex; // -1: no set-position request
    } cases[] = {
        {0, 3},           // the first entry, the first of a tie
        {3, 4},           // the second of the tie
        {4, 2},           // the last entry
        {1, 0},           // an unknown length, now first
        {2, 1},
        {-1, (WPARAM)-1}, // no current entry
        {5, (WPARAM)-1},  // one past the playlist
        {0x7FFFFFFF, (WPARAM)-1},
    };
    for (const auto &c : cases) {
        host.current = c.current;
        runSort(&host);
        EXPECT_TRUE(host.messageBoxes.empty()) << c.current;
        const HostRequest &last = host.requests.back();
        if (c.sortedIndex == (WPARAM)-1) {
            EXPECT_NE(RequestName(last.message, last.number), k_setPositionRequest) << c.current;
        } else {
            ASSERT_EQ(RequestName(last.message, last.number), k_setPositionRequest) << c.current;
            EXPECT_EQ(last.wParam, c.sortedIndex) << c.current;
        }
    }
}

TEST_F(PlayerFiles, ALeftoverNewFileIsOverwritten)
{
    const std::string leftover = host.folder + "\\zemro.tmp";
    ASSERT_TRUE(writeFileBytes(leftover, std::string(100000, 'x')));
    runSort(&host);
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_EQ(readFileBytes(host.playlistPath), k_sorted);
    EXPECT_EQ(readFileBytes(leftover), "(missing)");
}

} // namespace
