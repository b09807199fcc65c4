// The export request in this process (export.cpp): the files each
// generation writes and in which encodings, when the current player writes
// them at all, and what the export does around its files: a copy, a pause
// for another program, a lagging clock, a saved start.
#include <gtest/gtest.h>

#include "host_player_fixture.h"
#include "playlist_check.h"

#include <string>
#include <vector>

#include "export.h"
#include "host_interface.h"
#include "host_window.h"

namespace {

// The same in code page 1252: what it cannot hold is a '?' per UTF-16 unit.
const char k_unicodeTitlesInAnsi[] = "#EXTM3U\r\n"
                                     "#EXTINF:61,Caf\xE9\r\nC:\\m\\1.mp3\r\n"
                                     "#EXTINF:62,??????\r\nC:\\m\\2.mp3\r\n"
                                     "#EXTINF:63,????????\r\nC:\\m\\3.mp3\r\n"
                                     "#EXTINF:64,???\r\nC:\\m\\4.mp3\r\n"
                                     "#EXTINF:65,Song ??\r\nC:\\m\\5.mp3\r\n";

class HostExportTest : public HostPlayerFixture {
protected:
    // Whether an export request wrote both files of the Unicode players,
    // told by their absence before it.
    bool exportWritesBoth()
    {
        const std::string m3u = at("Playlists\\winamp.m3u"), m3u8 = m3u + "8";
        DeleteFileA(m3u.c_str());
        DeleteFileA(m3u8.c_str());
        request(IPC_WRITEPLAYLIST);
        bool wrote = GetFileAttributesA(m3u.c_str()) != INVALID_FILE_ATTRIBUTES;
        EXPECT_EQ(GetFileAttributesA(m3u8.c_str()) != INVALID_FILE_ATTRIBUTES, wrote) << "not written together";
        return wrote;
    }
};

TEST_F(HostExportTest, TheUnicodePlayerExportsAnsiAndUtf8)
{
    ASSERT_EQ(GetACP(), 1252u) << "the expected ANSI bytes are those of code page 1252";
    enqueue("in.m3u8", k_unicodeTitles);
    request(IPC_WRITEPLAYLIST);
    EXPECT_EQ(readFileBytes(at("Playlists\\winamp.m3u8")), k_unicodeTitles);
    EXPECT_EQ(readFileBytes(at("Playlists\\winamp.m3u")), k_unicodeTitlesInAnsi);
}

TEST_F(HostExportTest, OnlyTheCurrentPlayerKeepsAStreamsFieldsAndWritesThemBack)
{
    ASSERT_EQ(GetACP(), 1252u) << "the ANSI bytes here are those of code page 1252";
    // "Новости", which code page 1252 cannot hold.
    const std::string stream = "#EXTM3U\r\n#EXTINF:-1 tvg-logo=\"http://example.net/logo.png\" "
                               "group-title=\"\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8\",Radio One\r\n"
                               "http://radio/1\r\n#EXTINF:62,Song\r\nC:\\m\\2.mp3\r\n";
    const std::string inAnsi = "#EXTM3U\r\n#EXTINF:-1 tvg-logo=\"http://example.net/logo.png\" "
                               "group-title=\"???????\",Radio One\r\nhttp://radio/1\r\n#EXTINF:62,Song\r\nC:\\m\\2.mp3\r\n";
    const std::string without = "#EXTM3U\r\n#EXTINF:-1,Radio One\r\nhttp://radio/1\r\n#EXTINF:62,Song\r\nC:\\m\\2.mp3\r\n";
    const struct {
        PlayerGeneration generation;
        std::string m3u8, m3u;
    } cases[] = {
        {k_currentPlayer, k_mark + stream, inAnsi},
        {k_unicodePlayer, without, without},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.generation);
        become(c.generation);
        playlistClear(&g_playlist);
        enqueue("in.m3u8", k_mark + stream);
        request(IPC_WRITEPLAYLIST);
        EXPECT_EQ(readFileBytes(at("Playlists\\winamp.m3u8")), c.m3u8);
        EXPECT_EQ(readFileBytes(at("Playlists\\winamp.m3u")), c.m3u);
    }
}

// The player holds its text in UTF-16 and keeps 1039 units of a stream's
// location: a four-byte character across that limit leaves its high
// surrogate alone, and the export writes that as the system converts it.
TEST_F(HostExportTest, ALocationCutInsideAFourByteCharacterIsWrittenAsTheSystemConvertsIt)
{
    const std::string location = "https://radio.example/" + std::string(1016, 'u') + k_note; // 1040 units
    wchar_t wide[1100];
    int units = MultiByteToWideChar(CP_UTF8, 0, location.c_str(), -1, wide, 1100) - 1;
    ASSERT_EQ(units, 1040);
    char utf8[4000], ansi[1100];
    int utf8Size = WideCharToMultiByte(CP_UTF8, 0, wide, 1039, utf8, sizeof utf8, NULL, NULL);
    int ansiSize = WideCharToMultiByte(CP_ACP, 0, wide, 1039, ansi, sizeof ansi, NULL, NULL);
    ASSERT_EQ(std::string(utf8 + utf8Size - 3, 3), "\xEF\xBF\xBD") << "U+FFFD";
    ASSERT_EQ(ansi[ansiSize - 1], '?');
    for (PlayerGeneration generation : {k_unicodePlayer, k_currentPlayer}) {
        SCOPED_TRACE(generation);
        become(generation);
        playlistClear(&g_playlist);
        const std::string mark = generation == k_currentPlayer ? k_mark : "";
        enqueue("in.m3u8", mark + "#EXTM3U\r\n#EXTINF:-1,Radio\r\n" + location + "\r\n");
        request(IPC_WRITEPLAYLIST);
        EXPECT_EQ(readFileBytes(at("Playlists\\winamp.m3u8")),
                  mark + "#EXTM3U\r\n#EXTINF:-1,Radio\r\n" + std::string(utf8, utf8Size) + "\r\n");
        EXPECT_EQ(readFileBytes(at("Playlists\\winamp.m3u")),
                  "#EXTM3U\r\n#EXTINF:-1,Radio\r\n" + std::string(ansi, ansiSize) + "\r\n");
    }
}

// The current player's list is modified at start, by a clear and by a load;
// its export writes only a modified list, and then it is no longer. Every
// older player writes at every export.
TEST_F(HostExportTest, TheCurrentPlayerWritesItsFilesOnlyWhenItsListChanged)
{
    enum Step { k_start, k_nothing, k_load, k_clear, k_setPosition, k_length };
    const struct {
        const char *name;
        Step step;
        bool writes; // for the current player; the others always write
    } steps[] = {
        {"the start", k_start, true},
        {"nothing since the export", k_nothing, false},
        {"a load", k_load, true},
        {"a set position", k_setPosition, false},
        {"a length request", k_length, false},
        {"a clear", k_clear, true},
        {"a clear and a load", k_load, true},
        {"nothing since", k_nothing, false},
    };
    for (PlayerGeneration generation : {k_currentPlayer, k_unicodePlayer}) {
        for (const auto &s : steps) {
            SCOPED_TRACE(std::string(generation == k_currentPlayer ? "current: " : "unicode: ") + s.name);
            if (s.step == k_start) {
                become(generation);
            } else if (s.step == k_load) {
                enqueue("in.m3u", k_threeEntries);
            } else if (s.step == k_clear) {
                request(IPC_DELETE);
            } else if (s.step == k_setPosition) {
                request(IPC_SETPLAYLISTPOS, 1);
            } else if (s.step == k_length) {
                request(IPC_GETLISTLENGTH);
            }
            const LRESULT current = (LRESULT)g_playlist.current;
            EXPECT_EQ(exportWritesBoth(), generation == k_currentPlayer ? s.writes : true);
            EXPECT_EQ(request(IPC_GETLISTPOS), current);
        }
    }
}

// What another program saw while an export paused for it.
struct SeenDuringThePause {
    std::string signal, exported;
    DWORD attributes;       // of the exported file, once the signal was there
    volatile LONG removing; // set just before the signal is removed
};

DWORD WINAPI removeTheSignalOnceThere(LPVOID parameter)
{
    SeenDuringThePause *seen = (SeenDuringThePause *)parameter;
    for (int i = 0; i < 1000 && !exists(seen->signal); i++)
        Sleep(10);
    seen->attributes = GetFileAttributesA(seen->exported.c_str());
    Sleep(100);
    InterlockedExchange(&seen->removing, 1);
    DeleteFileA(seen->signal.c_str());
    return 0;
}

// A test's program acts while the export waits: the export's files are
// written and their faults done by then, and the request returns only once
// the signal is gone.
TEST_F(HostExportTest, AnExportPausesUntilAnotherProgramRemovesTheSignal)
{
    enqueue("in.m3u", k_threeEntries);
    useFault(k_exportReadOnly);
    SeenDuringThePause seen = {at("go on"), at("Playlists\\winamp.m3u8"), INVALID_FILE_ATTRIBUTES, 0};
    ExportSettings exporting = {NULL, seen.signal.c_str(), 0};
    startExport(&exporting);
    HANDLE other = CreateThread(NULL, 0, removeTheSignalOnceThere, &seen, 0, NULL);
    ASSERT_NE(other, (HANDLE)NULL);
    request(IPC_WRITEPLAYLIST);
    bool removedBeforeTheAnswer = seen.removing != 0;
    WaitForSingleObject(other, INFINITE);
    CloseHandle(other);
    EXPECT_TRUE(removedBeforeTheAnswer);
    ASSERT_NE(seen.attributes, INVALID_FILE_ATTRIBUTES) << "not exported before the pause";
    EXPECT_TRUE(seen.attributes & FILE_ATTRIBUTE_READONLY) << "the fault was not done before the pause";
    EXPECT_FALSE(exists(seen.signal));
}

TEST_F(HostExportTest, EveryExportLeavesAByteExactCopy)
{
    const std::string copies = folder + "-copies";
    removeTree(copies);
    ASSERT_TRUE(CreateDirectoryA(copies.c_str(), NULL));
    ExportSettings exporting = {copies.c_str(), NULL, 0};
    startExport(&exporting);
    enqueue("in.m3u8", k_unicodeTitles);
    const struct {
        ExportFault fault;
        bool leavesFiles;
    } exports[] = {{k_exportNormal, true}, {k_exportNoLastLineEnd, true}, {k_exportStale, true},
                   {k_exportNoFile, false}, {k_exportLocked, true}};
    for (const auto &e : exports) {
        SCOPED_TRACE(e.fault);
        useFault(e.fault);
        request(IPC_WRITEPLAYLIST);
        for (const char *name : {"winamp.m3u", "winamp.m3u8"}) {
            std::string copy = copies + "\\" + name;
            EXPECT_EQ(exists(copy), e.leavesFiles) << name;
            if (e.leavesFiles && e.fault != k_exportLocked) {
                EXPECT_EQ(readFileBytes(copy), readFileBytes(at(std::string("Playlists\\") + name))) << name;
            }
        }
    }
    letGoOfHeldFiles();
    EXPECT_EQ(readFileBytes(copies + "\\winamp.m3u8"), k_unicodeTitles);
    removeTree(copies);
}

TEST_F(HostExportTest, ALaggingClockSetsTheWrittenFilesTimesBack)
{
    ExportSettings exporting = {NULL, NULL, 10};
    startExport(&exporting);
    for (PlayerGeneration generation : {k_playlistFolderPlayer, k_unicodePlayer, k_currentPlayer}) {
        SCOPED_TRACE(generation);
        become(generation);
        playlistClear(&g_playlist);
        enqueue("in.m3u", k_threeEntries);
        request(IPC_WRITEPLAYLIST);
        std::vector<std::string> written = {at("Playlists\\winamp.m3u")};
        if (generation >= k_unicodePlayer)
            written.push_back(at("Playlists\\winamp.m3u8"));
        for (const std::string &file : written) {
            EXPECT_NEAR(writtenAgo(file), 10, 2) << file;
            DeleteFileA(file.c_str());
        }
    }
}

// As a player that exported its list an hour ago and has not changed it:
// the files of its list without the fault, an hour old, and the current
// player's export then writes nothing; an older one writes at once.
TEST_F(HostExportTest, ASavedStartLeavesTheListsFilesAnHourOld)
{
    const std::string m3u = at("Playlists\\winamp.m3u"), m3u8 = m3u + "8";
    for (PlayerGeneration generation : {k_playlistFolderPlayer, k_currentPlayer}) {
        SCOPED_TRACE(generation);
        become(generation);
        playlistClear(&g_playlist);
        enqueue("in.m3u", k_threeEntries);
        useFault(k_exportNoLastLineEnd);
        ASSERT_TRUE(startSaved(&g_playlist));
        useFault(k_exportNormal);
        EXPECT_EQ(readFileBytes(m3u), k_threeEntries);
        EXPECT_NEAR(writtenAgo(m3u), 3600, 60);
        if (generation == k_currentPlayer) {
            EXPECT_EQ(readFileBytes(m3u8), k_mark + std::string(k_threeEntries));
            EXPECT_NEAR(writtenAgo(m3u8), 3600, 60);
        } else {
            EXPECT_FALSE(exists(m3u8));
        }
        request(IPC_WRITEPLAYLIST);
        EXPECT_NEAR(writtenAgo(m3u), generation == k_currentPlayer ? 3600 : 0, 60);
        DeleteFileA(m3u.c_str());
        DeleteFileA(m3u8.c_str());
    }
}

// As a player that wrote its files before it had read some entries'
// information: those entries bare in both files, the others whole, each file
// in its generation's form and an hour old; the list keeps what it has read
// since, and the current player's export then writes nothing.
TEST_F(HostExportTest, ASavedStartCanLackSomeEntriesInfoLines)
{
    const std::string read = "#EXTM3U\r\n#EXTINF:305,One\r\nC:\\m\\1.mp3\r\n#EXTINF:61,Two\r\nC:\\m\\2.mp3\r\n"
                             "#EXTINF:-1,Three\r\nhttp://radio/3\r\n";
    const std::string saved = "#EXTM3U\r\nC:\\m\\1.mp3\r\n#EXTINF:61,Two\r\nC:\\m\\2.mp3\r\nhttp://radio/3\r\n";
    const unsigned char bare[] = {1, 0, 1};
    const std::string m3u = at("Playlists\\winamp.m3u"), m3u8 = m3u + "8";
    for (PlayerGeneration generation : {k_unicodePlayer, k_currentPlayer}) {
        SCOPED_TRACE(generation);
        become(generation);
        playlistClear(&g_playlist);
        enqueue("in.m3u8", k_mark + read);
        ASSERT_TRUE(startSaved(&g_playlist, bare));
        EXPECT_EQ(readFileBytes(m3u8), (generation == k_currentPlayer ? k_mark : "") + saved);
        EXPECT_EQ(readFileBytes(m3u), saved);
        for (const std::string &file : {m3u, m3u8})
            EXPECT_NEAR(writtenAgo(file), 3600, 60) << file;
        ASSERT_EQ(g_playlist.count, 3u);
        EXPECT_STREQ(g_playlist.entries[0].title, "One");
        EXPECT_EQ(g_playlist.entries[0].length, 305);
        if (generation == k_currentPlayer) {
            request(IPC_WRITEPLAYLIST);
            EXPECT_EQ(readFileBytes(m3u8), k_mark + saved);
            EXPECT_NEAR(writtenAgo(m3u8), 3600, 60);
            EXPECT_NEAR(writtenAgo(m3u), 3600, 60);
        }
        DeleteFileA(m3u.c_str());
        DeleteFileA(m3u8.c_str());
    }
}

} // namespace
