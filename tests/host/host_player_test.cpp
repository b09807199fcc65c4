// The player's generations in this process: what each answers about itself,
// where its export goes and in which encodings, the current entry, and the
// export faults that leave old or short files. Each test runs in a working
// folder of its own; the classic player exports beside this executable, so
// these tests share a CTest resource lock with host_window_tests.
#include <gtest/gtest.h>

#include "playlist_check.h"
#include "test_files.h"

#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

#include "export.h"
#include "export_files.h"
#include "faults.h"
#include "host_interface.h"
#include "host_window.h"
#include "player.h"
#include "plugin_descriptor.h"
#include "requests.h"

namespace {

// Titles the ANSI code page 1252 holds only in part: "Café", then Cyrillic,
// Greek, Japanese and an emoji.
const char k_unicodeTitles[] = "#EXTM3U\r\n"
                               "#EXTINF:61,Caf\xC3\xA9\r\nC:\\m\\1.mp3\r\n"
                               "#EXTINF:62,\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\nC:\\m\\2.mp3\r\n"
                               "#EXTINF:63,\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1\r\n"
                               "C:\\m\\3.mp3\r\n"
                               "#EXTINF:64,\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\r\nC:\\m\\4.mp3\r\n"
                               "#EXTINF:65,Song \xF0\x9F\x8E\xB5\r\nC:\\m\\5.mp3\r\n";

// The same in code page 1252: what it cannot hold is a '?' per UTF-16 unit.
const char k_unicodeTitlesInAnsi[] = "#EXTM3U\r\n"
                                     "#EXTINF:61,Caf\xE9\r\nC:\\m\\1.mp3\r\n"
                                     "#EXTINF:62,??????\r\nC:\\m\\2.mp3\r\n"
                                     "#EXTINF:63,????????\r\nC:\\m\\3.mp3\r\n"
                                     "#EXTINF:64,???\r\nC:\\m\\4.mp3\r\n"
                                     "#EXTINF:65,Song ??\r\nC:\\m\\5.mp3\r\n";

// A title that itself has a comma, an entry without an info line and a stream of length -1. It is
// ASCII in the form the export writes, so a test can load it and expect the same bytes back.
const char k_threeEntries[] = "#EXTM3U\r\n#EXTINF:305,Artist, Title\r\nC:\\music\\a.mp3\r\n"
                              "C:\\music\\no info.mp3\r\n#EXTINF:-1,Stream\r\nhttp://radio/x\r\n";

// A request that a player does not know is answered 1, not 0. The folder and UTF-16 location tests
// below tell an unsupported request from an address by that same 1.
const LPARAM k_unknownRequests[] = {1, 334, 336, 9999};

// The UTF-8 byte order mark. The current player needs it to read a file as UTF-8 and puts it first
// in its winamp.m3u8; the unicode player skips it on reading and writes none.
const char k_mark[] = "\xEF\xBB\xBF";

// The list g_playlist, the faults, the export settings and the working folder belong to the
// process, not to this object, so TearDown has to put back what a test changed. SetUp is virtual,
// which lets HostSmallDiskTest choose another folder and keep the rest.
class HostPlayerTest : public ::testing::Test {
protected:
    HWND window = NULL;
    std::string folder;       // the host's data folder and its working folder
    std::string startFolder;  // the test program's
    // The classic player's export lies outside folder, so removeTree does not reach it and
    // TearDown deletes it by this path.
    std::string besideUs = besideExecutable("winamp.m3u");
    // Kept between calls: useFault changes one member and hands over the whole struct, so a hold
    // time set earlier stays in force with a new fault.
    FaultSettings faults = {};

    void SetUp() override { useFolder(scratchFolder()); }

    void TearDown() override
    {
        // The order matters: leave takes the process out of folder, and Windows does not remove a
        // folder that is a process's working folder. The two NULLs end the settings for the tests
        // that follow in this process.
        leave();
        startFaults(NULL);
        startExport(NULL);
        removeTree(folder);
        DeleteFileA(besideUs.c_str());
    }

    static std::string scratchFolder()
    {
        return tempPath(std::string("player_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // The host with its data folder and its working folder at path.
    void useFolder(const std::string &path)
    {
        // removeTree clears what an interrupted run left. CreateDirectoryA makes just the last
        // folder of the path. A failed ASSERT returns from this function alone; after one in
        // SetUp, GoogleTest skips the test's body but still runs TearDown, so leave has to cope
        // with a window that was not made.
        folder = path;
        removeTree(folder);
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), NULL)) << folder;
        char current[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, current);
        startFolder = current;
        ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
        // Registers the list view's class, which has to exist before a window with such a control
        // is made; cell reads the titles from that control.
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        window = createHostWindow(GetModuleHandleA(NULL), false);
        ASSERT_NE(window, nullptr);
        become(k_unicodePlayer);
    }

    void become(PlayerGeneration generation, int longEntries = 0)
    {
        // The generation decides how a file is read and what is cut from its entries, so it has to
        // be set before the load. Tests that go on to compare entries clear g_playlist themselves
        // after the switch.
        PlayerSettings settings = {generation, folder.c_str(), longEntries};
        startPlayer(&settings, &g_playlist);
    }

    void useFault(ExportFault fault)
    {
        faults.exportFault = fault;
        startFaults(&faults);
    }

    void leave()
    {
        // The window goes before the list it answers from is freed, so no request can reach freed
        // entries. Setting it to NULL keeps a second call from destroying it twice.
        if (window)
            DestroyWindow(window);
        window = NULL;
        playlistFree(&g_playlist);
        SetCurrentDirectoryA(startFolder.c_str());
    }

    std::string at(const std::string &name) { return folder + "\\" + name; }

    // The request number travels as lParam and its argument as wParam, the reverse of the
    // parameter order here. The window belongs to this thread, so SendMessageA calls its procedure
    // directly: when request returns, the export has been done.
    LRESULT request(LPARAM which, WPARAM wParam = 0) { return SendMessageA(window, WM_WA_IPC, wParam, which); }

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

    // Through the enqueue request, as a plug-in reloads.
    void enqueue(const std::string &name, const std::string &bytes)
    {
        // An enqueue adds to the list: three entries loaded twice make six. The name matters,
        // since its extension can decide the encoding. The size counts the terminating NUL, and
        // path has to live until SendMessageA returns.
        ASSERT_TRUE(writeFileBytes(at(name), bytes));
        std::string path = at(name);
        COPYDATASTRUCT data = {IPC_PLAYFILE, (DWORD)path.size() + 1, (void *)path.c_str()};
        ASSERT_TRUE(SendMessageA(window, WM_COPYDATA, 0, (LPARAM)&data));
    }

    // Row and column count from 0: column 0 holds the entry's number, with "> " before the current
    // one, and column 1 the title. The wide message keeps characters that the ANSI code page
    // lacks.
    std::wstring cell(int row, int column)
    {
        wchar_t text[300] = L"";
        LVITEMW item;
        memset(&item, 0, sizeof item);
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 300;
        SendMessageW(GetDlgItem(window, 100), LVM_GETITEMTEXTW, row, (LPARAM)&item);
        return text;
    }

    // An export as it would be without a fault.
    std::string normalExport(const char *name)
    {
        // Keeps the fault in use, exports without it and puts it back. One export writes both
        // files but just the named one is deleted, so after the call for winamp.m3u8 a whole
        // winamp.m3u is still there. It needs a player that writes at every export: with the
        // current player a second call on an unchanged list would find no new file.
        ExportFault fault = faults.exportFault;
        useFault(k_exportNormal);
        request(IPC_WRITEPLAYLIST);
        useFault(fault);
        std::string bytes = readFileBytes(at(std::string("Playlists\\") + name));
        DeleteFileA(at(std::string("Playlists\\") + name).c_str());
        return bytes;
    }
};

bool exists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The host keeps its own copy of the numbers, so that a wrong one on
// either side shows; here the two copies must agree.
TEST(HostRequests, AreTheNumbersOfThePluginsHeader)
{
    const struct {
        const char *name;
        LPARAM host, plugin;
    } requests[] = {
        {"the message", (LPARAM)k_requestMessage, WM_WA_IPC},
        {"version", k_requestVersion, IPC_GETVERSION},
        {"clear", k_requestClear, IPC_DELETE},
        {"export", k_requestExport, IPC_WRITEPLAYLIST},
        {"set position", k_requestSetPosition, IPC_SETPLAYLISTPOS},
        {"list length", k_requestListLength, IPC_GETLISTLENGTH},
        {"position", k_requestPosition, IPC_GETLISTPOS},
        {"an entry's location in UTF-16", k_requestLocationWide, IPC_GETPLAYLISTFILEW},
        {"settings folder", k_requestSettingsFolder, IPC_GETINIDIRECTORY},
        {"playlist folder", k_requestPlaylistFolder, IPC_GETM3UDIRECTORY},
        {"enqueue", (LPARAM)k_enqueueData, IPC_PLAYFILE},
    };
    for (const auto &r : requests)
        EXPECT_EQ(r.host, r.plugin) << r.name;
}

// The host writes the descriptor's layout itself rather than including the
// plug-in's header: the two must agree field by field.
TEST(HostDescriptor, HasTheLayoutOfThePluginsHeader)
{
    EXPECT_EQ(k_descriptorVersion, GPPHDR_VER);
    // Equal offsets alone would miss a field added at the end, and an equal size alone would miss
    // two fields that changed places; together they catch both.
    EXPECT_EQ(sizeof(PluginDescriptor), sizeof(winampGeneralPurposePlugin));
    const struct {
        const char *name;
        size_t host, plugin;
    } fields[] = {
        {"version", offsetof(PluginDescriptor, version), offsetof(winampGeneralPurposePlugin, version)},
        {"description", offsetof(PluginDescriptor, description), offsetof(winampGeneralPurposePlugin, description)},
        {"init", offsetof(PluginDescriptor, init), offsetof(winampGeneralPurposePlugin, init)},
        {"config", offsetof(PluginDescriptor, config), offsetof(winampGeneralPurposePlugin, config)},
        {"quit", offsetof(PluginDescriptor, quit), offsetof(winampGeneralPurposePlugin, quit)},
        {"hwndParent", offsetof(PluginDescriptor, hwndParent), offsetof(winampGeneralPurposePlugin, hwndParent)},
        {"hDllInstance", offsetof(PluginDescriptor, hDllInstance),
         offsetof(winampGeneralPurposePlugin, hDllInstance)},
    };
    for (const auto &f : fields)
        EXPECT_EQ(f.host, f.plugin) << f.name;
}

TEST_F(HostPlayerTest, TheMainWindowHasThePlayersClass)
{
    // Hosts of tests running beside this one have windows of the class too.
    bool found = false;
    // With NULL as parent FindWindowExW goes through the top-level windows, each call going on
    // behind the last one found, until it returns NULL. The first of the class may belong to
    // another test's host.
    for (HWND other = NULL; (other = FindWindowExW(NULL, other, L"Winamp v1.x", NULL)) != NULL;)
        found |= other == window;
    EXPECT_TRUE(found);
    char name[32] = "";
    GetClassNameA(window, name, sizeof name);
    EXPECT_STREQ(name, "Winamp v1.x");
}

TEST_F(HostPlayerTest, EachGenerationAnswersAndExportsWhereItSays)
{
    // The values are indexes into places below, so both have to keep the same order.
    enum Where { k_besideExecutable, k_settings, k_playlists };
    const struct {
        const char *name;
        PlayerGeneration generation;
        LRESULT version;
        bool knowsSettings, knowsPlaylists;
        Where exportsTo;
        bool writesM3u8;
        const char *m3u8Start; // what its winamp.m3u8 holds before the ANSI file's bytes
    } cases[] = {
        {"classic", k_classicPlayer, 0x2081, false, false, k_besideExecutable, false, ""},
        {"settings-folder", k_settingsFolderPlayer, 0x2095, true, false, k_settings, false, ""},
        {"playlist-folder", k_playlistFolderPlayer, 0x5012, true, true, k_playlists, false, ""},
        {"unicode", k_unicodePlayer, 0x5066, true, true, k_playlists, true, ""},
        {"current", k_currentPlayer, 0x5092, true, true, k_playlists, true, "\xEF\xBB\xBF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PlayerGeneration named;
        ASSERT_TRUE(playerGenerationNamed(c.name, &named));
        EXPECT_EQ(named, c.generation);
        become(c.generation);
        playlistClear(&g_playlist);
        enqueue("in.m3u", k_threeEntries);

        EXPECT_EQ(request(IPC_GETVERSION), c.version);
        for (LPARAM unknown : k_unknownRequests)
            EXPECT_EQ(request(unknown), 1) << unknown;
        // A known folder is answered with the address of its text, an unknown request with 1. The
        // text is copied into a string at once, because the next folder request writes over the
        // same buffer.
        LRESULT settings = request(IPC_GETINIDIRECTORY);
        if (c.knowsSettings) {
            EXPECT_EQ(std::string((const char *)settings), at("Settings"));
        } else {
            EXPECT_EQ(settings, 1);
        }
        LRESULT playlists = request(IPC_GETM3UDIRECTORY);
        if (c.knowsPlaylists) {
            EXPECT_EQ(std::string((const char *)playlists), at("Playlists"));
        } else {
            EXPECT_EQ(playlists, 1);
        }

        request(IPC_WRITEPLAYLIST);
        // "\winamp.m3u" is 11 characters, the backslash and ten of the name, so cutting 11 leaves
        // this executable's folder without a backslash at its end.
        const std::string places[] = {besideUs.substr(0, besideUs.size() - 11), at("Settings"), at("Playlists")};
        // All three places are looked at, not just the expected one, so that a stray copy
        // elsewhere fails too. The files are deleted before the next generation, since three of
        // the five export to Playlists and would find the last one's files.
        for (int where = 0; where < 3; where++) {
            SCOPED_TRACE(places[where]);
            std::string m3u = places[where] + "\\winamp.m3u", m3u8 = m3u + "8";
            if (where == c.exportsTo) {
                EXPECT_EQ(readFileBytes(m3u), k_threeEntries);
                EXPECT_EQ(exists(m3u8), c.writesM3u8);
                if (c.writesM3u8) {
                    EXPECT_EQ(readFileBytes(m3u8), c.m3u8Start + std::string(k_threeEntries));
                }
            } else {
                EXPECT_FALSE(exists(m3u));
                EXPECT_FALSE(exists(m3u8));
            }
            DeleteFileA(m3u.c_str());
            DeleteFileA(m3u8.c_str());
        }
    }
}

TEST_F(HostPlayerTest, AFolderAnswerPointsIntoTheHostsOwnMemoryAndIsReused)
{
    LRESULT settings = request(IPC_GETINIDIRECTORY);
    std::string settingsText = (const char *)settings;
    LRESULT playlists = request(IPC_GETM3UDIRECTORY);
    // Windows gives no program memory below 0x10000, so a smaller answer is a plain number such as
    // 1, not an address.
    ASSERT_GE(settings, 0x10000);
    MEMORY_BASIC_INFORMATION memory;
    ASSERT_NE(VirtualQuery((void *)playlists, &memory, sizeof memory), 0u);
    EXPECT_EQ(memory.AllocationBase, (void *)GetModuleHandleA(NULL)); // the module's own data
    // One buffer serves both requests: the address asked for first now reads as the playlist
    // folder, and just the copy still has the settings folder.
    EXPECT_EQ(playlists, settings);
    EXPECT_EQ(std::string((const char *)settings), at("Playlists"));
    EXPECT_EQ(settingsText, at("Settings"));
    // Asked for, the folders are there.
    EXPECT_TRUE(exists(at("Settings")));
    EXPECT_TRUE(exists(at("Playlists")));
}

TEST_F(HostPlayerTest, TheUnicodePlayerExportsAnsiAndUtf8)
{
    ASSERT_EQ(GetACP(), 1252u) << "the expected ANSI bytes are those of code page 1252";
    enqueue("in.m3u8", k_unicodeTitles);
    request(IPC_WRITEPLAYLIST);
    EXPECT_EQ(readFileBytes(at("Playlists\\winamp.m3u8")), k_unicodeTitles);
    // The six letters of the title with length 62 become six '?', the eight of the next one eight,
    // and the emoji, one character in two units, becomes two. The last letter of the first title
    // fits the code page and is the single byte E9.
    EXPECT_EQ(readFileBytes(at("Playlists\\winamp.m3u")), k_unicodeTitlesInAnsi);
}

TEST_F(HostPlayerTest, EachGenerationReadsAPlaylistFileByItsExtensionOrItsMark)
{
    ASSERT_EQ(GetACP(), 1252u) << "the ANSI bytes here are those of code page 1252";
    // The Unicode players hold titles as UTF-8, the older ones the file's bytes as they are. So
    // the byte 80, the euro sign in code page 1252, is held as E2 82 AC. The garbled row takes CE
    // B1 for two characters of that page, CE and B1, which become C3 8E and C2 B1.
    const struct {
        const char *name;
        PlayerGeneration generation;
        const char *file;
        const char *bytes;
        const char *title; // as the playlist then holds it
    } cases[] = {
        {"unicode reads .m3u8 as UTF-8", k_unicodePlayer, "a.m3u8", "#EXTINF:1,Caf\xC3\xA9\r\na\r\n", "Caf\xC3\xA9"},
        {"whatever the case of its extension", k_unicodePlayer, "a.M3U8", "#EXTINF:1,\xCE\xB1\r\na\r\n",
         "\xCE\xB1"},
        {"unicode reads .m3u as ANSI", k_unicodePlayer, "a.m3u", "#EXTINF:1,Caf\xE9\r\na\r\n", "Caf\xC3\xA9"},
        {"and any other file as ANSI", k_unicodePlayer, "a.txt", "#EXTINF:1,\x80\r\na\r\n", "\xE2\x82\xAC"},
        {"an older player keeps the bytes", k_playlistFolderPlayer, "a.m3u8", "#EXTINF:1,Caf\xC3\xA9\r\na\r\n",
         "Caf\xC3\xA9"},
        {"of any file", k_classicPlayer, "a.m3u", "#EXTINF:1,Caf\xE9\r\na\r\n", "Caf\xE9"},
        {"unicode skips the mark of a .m3u8", k_unicodePlayer, "a.m3u8", "\xEF\xBB\xBF#EXTINF:1,\xCE\xB1\r\na\r\n",
         "\xCE\xB1"},
        {"current reads a marked file as UTF-8", k_currentPlayer, "a.m3u8", "\xEF\xBB\xBF#EXTINF:1,\xCE\xB1\r\na\r\n",
         "\xCE\xB1"},
        {"whatever its extension", k_currentPlayer, "a.m3u", "\xEF\xBB\xBF#EXTINF:1,\xCE\xB1\r\na\r\n", "\xCE\xB1"},
        {"and an unmarked .m3u8 as ANSI: garbled", k_currentPlayer, "a.m3u8", "#EXTINF:1,\xCE\xB1\r\na\r\n",
         "\xC3\x8E\xC2\xB1"},
        {"an unmarked .m3u as ANSI", k_currentPlayer, "a.m3u", "#EXTINF:1,Caf\xE9\r\na\r\n", "Caf\xC3\xA9"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        become(c.generation);
        playlistClear(&g_playlist);
        enqueue(c.file, c.bytes);
        ASSERT_EQ(g_playlist.count, 1u);
        EXPECT_STREQ(g_playlist.entries[0].title, c.title);
    }
}

TEST_F(HostPlayerTest, TheWindowShowsUnicodeTitlesAndMarksTheCurrentEntry)
{
    enqueue("in.m3u8", k_unicodeTitles);
    // The request counts entries from 0 and the window shows their numbers from 1, so position 1
    // marks the second row, whose first cell then reads "> 2".
    request(IPC_SETPLAYLISTPOS, 1);
    EXPECT_EQ(cell(0, 0), L"1");
    EXPECT_EQ(cell(1, 0), L"> 2");
    EXPECT_EQ(cell(0, 1), L"Caf\u00E9");
    EXPECT_EQ(cell(1, 1), L"\u041F\u0440\u0438\u0432\u0435\u0442");
    EXPECT_EQ(cell(3, 1), L"\u65E5\u672C\u8A9E");
    EXPECT_EQ(cell(4, 1), L"Song \U0001F3B5");
}

TEST_F(HostPlayerTest, TheCurrentEntryThroughTheRequests)
{
    EXPECT_EQ(request(IPC_GETLISTPOS), 0);
    EXPECT_EQ(request(IPC_WRITEPLAYLIST), 0);
    enqueue("in.m3u", k_threeEntries);
    const struct {
        const char *step;
        LPARAM request;
        WPARAM index;
        LRESULT current; // the index 125 and 120 answer afterwards
    } steps[] = {
        {"set 2", IPC_SETPLAYLISTPOS, 2, 2},
        {"set past the end changes nothing", IPC_SETPLAYLISTPOS, 3, 2},
        {"set 1", IPC_SETPLAYLISTPOS, 1, 1},
        {"the length request changes nothing", IPC_GETLISTLENGTH, 0, 1},
        {"clear", IPC_DELETE, 0, 0},
        {"set in an empty playlist changes nothing", IPC_SETPLAYLISTPOS, 0, 0},
    };
    // The steps run on one list and build on each other. It has three entries, so 2 is the last
    // index and 3 is refused; the clear takes the position back to 0. The export request answers
    // the position too, so it has to agree with the position request after each step.
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        request(s.request, s.index);
        EXPECT_EQ(request(IPC_GETLISTPOS), s.current);
        EXPECT_EQ(request(IPC_WRITEPLAYLIST), s.current);
    }
    enqueue("in.m3u", k_threeEntries);
    request(IPC_SETPLAYLISTPOS, 2);
    enqueue("in.m3u", k_threeEntries);
    EXPECT_EQ(request(IPC_GETLISTPOS), 2) << "an enqueue keeps the current entry";
    EXPECT_EQ(g_playlist.count, 6u);
}

TEST_F(HostPlayerTest, TheAnswersFollowThePlaylistUnlessAFaultGivesThem)
{
    const struct {
        const char *name;
        int loadFails;
        const char *reportVersion, *reportCount; // NULL: the player's own
        LRESULT version, loaded, cleared, enqueued; // the answers to 0 and to 124 after each step
    } cases[] = {
        {"no fault", 0, NULL, NULL, 0x5066, 3, 0, 3},
        {"a load that loads nothing", 1, NULL, NULL, 0x5066, 3, 0, 0},
        {"a player that does not say its version", 0, "1", NULL, 1, 3, 0, 3},
        {"a count that stays", 0, NULL, "7", 0x5066, 7, 7, 7},
        {"a count of 0 with a failing load", 1, NULL, "0", 0x5066, 0, 0, 0},
    };
    ASSERT_TRUE(writeFileBytes(at("in.m3u"), k_threeEntries));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FaultSettings settings = {};
        settings.loadFails = c.loadFails;
        // A flag goes with each reported number because 0 is a valid report: the last row answers
        // 0 for a list of three entries, while no flag means the player's own answer.
        settings.version = {c.reportVersion != NULL, c.reportVersion ? atoi(c.reportVersion) : 0};
        settings.listLength = {c.reportCount != NULL, c.reportCount ? atoi(c.reportCount) : 0};
        startFaults(&settings);
        // As the host loads the playlist it starts with, not through a request.
        playlistClear(&g_playlist);
        // In the rows where loads fail this direct load still brings its three entries; the fault
        // shows at the enqueue further down, after which the list stays empty.
        ASSERT_TRUE(loadPlaylistFile(&g_playlist, at("in.m3u").c_str()));
        EXPECT_EQ(request(IPC_GETVERSION), c.version);
        EXPECT_EQ(request(IPC_GETLISTLENGTH), c.loaded);
        request(IPC_DELETE);
        EXPECT_EQ(request(IPC_GETLISTLENGTH), c.cleared);
        std::string path = at("in.m3u");
        COPYDATASTRUCT data = {IPC_PLAYFILE, (DWORD)path.size() + 1, (void *)path.c_str()};
        SendMessageA(window, WM_COPYDATA, 0, (LPARAM)&data);
        EXPECT_EQ(request(IPC_GETLISTLENGTH), c.enqueued);
        EXPECT_EQ(g_playlist.count, c.loadFails ? 0u : 3u) << "what the playlist holds";
    }
}

// The older players count bytes: 259 of a location, 255 of a title; with
// long entries every player keeps all. (The Unicode players' own limits:
// host_limits_test.cpp, and through the host below.)
TEST_F(HostPlayerTest, EachGenerationKeepsLocationsAndTitlesAsThePlayerDoes)
{
    const char *const characters[] = {"l", "\xD0\xB6", "\xE6\x97\xA5", "\xF0\x9F\x8E\xB5"}; // 1 to 4 bytes
    const struct {
        PlayerGeneration generation;
        int longEntries;
    } players[] = {{k_classicPlayer, 0}, {k_playlistFolderPlayer, 0}, {k_unicodePlayer, 1}, {k_currentPlayer, 1}};
    for (const auto &p : players) {
        for (const char *character : characters) {
            const size_t width = strlen(character);
            SCOPED_TRACE("generation " + std::to_string(p.generation) + (p.longEntries ? ", long entries" : "") +
                         ", characters of " + std::to_string(width) + " bytes");
            std::string location, title;
            for (int i = 0; i < 260; i++)
                location += character;
            for (int i = 0; i < 256; i++)
                title += character;
            become(p.generation, p.longEntries);
            playlistClear(&g_playlist);
            const std::string mark = p.generation == k_currentPlayer ? k_mark : "";
            enqueue("long.m3u8", mark + "#EXTINF:1," + title + "\r\n" + location + "\r\n");
            ASSERT_EQ(g_playlist.count, 1u);
            // The older players cut by bytes, even inside a character. 259 bytes of two-byte
            // characters are 129 whole ones and one byte of the next; of four-byte ones, 64 and
            // three bytes. 255 bytes hold 85 three-byte characters exactly.
            const size_t keptLocation = p.longEntries ? location.size() : 259;
            const size_t keptTitle = p.longEntries ? title.size() : 255;
            EXPECT_EQ(std::string(g_playlist.entries[0].location), location.substr(0, keptLocation));
            EXPECT_EQ(std::string(g_playlist.entries[0].title), title.substr(0, keptTitle));
        }
    }
}

const std::string k_note = "\xF0\x9F\x8E\xB5"; // four bytes, two UTF-16 units

// The playlist the host starts with and an enqueue are read alike: what a
// Unicode player keeps of them is what the host holds, counts and exports
// whole; what it drops is gone without a word.
TEST_F(HostPlayerTest, TheUnicodePlayersKeepWhatFitsAndExportItWhole)
{
    // A URL of 1038 units, a stream's line of 2045 bytes in 689 units, a
    // relative location and a local one of 260 units.
    const std::string url = "https://radio.example/" + std::string(1014, 'u') + k_note;
    // The 9 bytes here, 678 characters of three bytes and 2 more make 2045 bytes, one less than
    // the piece of 2046 bytes in which the unicode player reads a line. In units it is 9, 678 and
    // 2, or 689, well within the 1039 of a stream's location.
    std::string wide = "http://h/";
    for (int i = 0; i < 678; i++)
        wide += "\xE6\x97\xA5";
    wide += "xx";
    ASSERT_EQ(wide.size(), 2045u);
    const std::string given = "#EXTM3U\r\n#EXTINF:-1,One\r\n" + url + "\r\n#EXTINF:-1,Two\r\n" + wide +
                              "\r\n#EXTINF:5,Three\r\nsub\\..\\rel.mp3\r\n#EXTINF:6,Gone\r\nC:\\" +
                              std::string(257, 'l') + "\r\n";
    const std::string kept = "#EXTM3U\r\n#EXTINF:-1,One\r\n" + url + "\r\n#EXTINF:-1,Two\r\n" + wide +
                             "\r\n#EXTINF:5,Three\r\n" + folder + "\\rel.mp3\r\n";
    for (PlayerGeneration generation : {k_unicodePlayer, k_currentPlayer}) {
        SCOPED_TRACE(generation);
        become(generation);
        playlistClear(&g_playlist);
        ASSERT_TRUE(writeFileBytes(at("in.m3u8"), k_mark + given));
        // By a name relative to the working folder, as on the command line.
        ASSERT_TRUE(loadPlaylistFile(&g_playlist, "in.m3u8"));
        EXPECT_EQ(request(IPC_GETLISTLENGTH), 3);
        request(IPC_WRITEPLAYLIST);
        EXPECT_EQ(readFileBytes(at("Playlists\\winamp.m3u8")), (generation == k_currentPlayer ? k_mark : "") + kept);
        // An enqueue adds what it keeps, and the count follows.
        enqueue("more.m3u8", k_mark + given);
        EXPECT_EQ(request(IPC_GETLISTLENGTH), 6);
        ASSERT_GE(request(k_requestLocationWide, 0), 0x10000);
        EXPECT_EQ(lstrlenW((const wchar_t *)request(k_requestLocationWide, 0)), 1038);
        // url ends in the four bytes of the emoji; the ANSI code page cannot hold it, so this
        // answer has a '?' for each of its two units in their place.
        EXPECT_EQ(std::string((const char *)request(k_requestLocation, 0)), url.substr(0, url.size() - 4) + "??");
    }
}

// The location requests answer at most 1039 units, never half a character,
// whatever the list holds (long entries let it hold more).
TEST_F(HostPlayerTest, TheLocationRequestsAnswerAtMost1039Characters)
{
    // 1037 and 2 are 1039, kept whole; 1037 and 3 are 1040, cut by one. 1037, one u and the
    // emoji's two units are also 1040, but cutting one unit would halve the emoji, so it goes
    // whole and 1038 stay. 1037 and 463 are 1500.
    const std::string base = "https://radio.example/" + std::string(1015, 'u'); // 1037 units
    const struct {
        const char *name;
        std::string location;
        int wideUnits;
        size_t ansiBytes;
    } cases[] = {
        {"1039 units", base + "uu", 1039, 1039},
        {"1040 units", base + "uuu", 1039, 1039},
        {"a four-byte character at units 1039 and 1040", base + "u" + k_note, 1038, 1038},
        {"1500 units", base + std::string(463, 'u'), 1039, 1039},
    };
    for (PlayerGeneration generation : {k_playlistFolderPlayer, k_unicodePlayer, k_currentPlayer}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::to_string(generation) + ": " + c.name);
            become(generation, 1);
            playlistClear(&g_playlist);
            const std::string mark = generation == k_currentPlayer ? k_mark : "";
            enqueue("in.m3u8", mark + "#EXTINF:1,T\r\n" + c.location + "\r\n");
            ASSERT_EQ(g_playlist.count, 1u);
            // The playlist-folder player counts bytes: the row with the emoji is 1037, 1 and 4, or
            // 1042 bytes, and its answer is cut to 1039 like the others.
            EXPECT_EQ(strlen((const char *)request(k_requestLocation, 0)),
                      generation == k_playlistFolderPlayer ? 1039u : c.ansiBytes);
            if (generation >= k_unicodePlayer) {
                EXPECT_EQ(lstrlenW((const wchar_t *)request(k_requestLocationWide, 0)), c.wideUnits);
            }
            EXPECT_EQ(request(k_requestLocation, 1), 0) << "past the end";
        }
    }
}

TEST_F(HostPlayerTest, FaultsApplyToBothFilesOfTheUnicodeExport)
{
    enqueue("in.m3u", k_threeEntries);
    const std::string m3u = at("Playlists\\winamp.m3u"), m3u8 = m3u + "8";
    // sizeof counts the terminating NUL, so taking 3 off drops it and the final CR LF.
    const std::string withoutLastLineEnd = std::string(k_threeEntries, sizeof k_threeEntries - 3);
    const struct {
        const char *name;
        const char *bytes; // of both files; NULL: no file
        DWORD attribute;   // that both have
    } cases[] = {
        {"no-file", NULL, 0},
        {"folder", NULL, FILE_ATTRIBUTE_DIRECTORY},
        {"read-only", k_threeEntries, FILE_ATTRIBUTE_READONLY},
        {"no-last-line-end", withoutLastLineEnd.c_str(), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(exportFaultNamed(c.name, &faults.exportFault));
        startFaults(&faults);
        request(IPC_WRITEPLAYLIST);
        for (const std::string &path : {m3u, m3u8}) {
            DWORD attributes = GetFileAttributesA(path.c_str());
            if (c.attribute) {
                EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & c.attribute)) << path;
            } else if (!c.bytes) {
                EXPECT_EQ(attributes, INVALID_FILE_ATTRIBUTES) << path;
            }
            if (c.bytes) {
                EXPECT_EQ(readFileBytes(path), c.bytes) << path;
            }
            // Clears the way for the next fault whatever this one left. DeleteFileA refuses a
            // read-only file, so the attribute goes first; RemoveDirectoryA takes a folder and
            // DeleteFileA a file, and each fails without harm on the other.
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            RemoveDirectoryA(path.c_str());
            DeleteFileA(path.c_str());
        }
    }
}

TEST_F(HostPlayerTest, StaleFaultsLeaveFilesAnHourOld)
{
    enqueue("in.m3u8", k_unicodeTitles);
    const std::string m3u = at("Playlists\\winamp.m3u"), m3u8 = m3u + "8";
    const std::string freshM3u = normalExport("winamp.m3u"), freshM3u8 = normalExport("winamp.m3u8");

    useFault(k_exportStale);
    request(IPC_WRITEPLAYLIST);
    EXPECT_NEAR(writtenAgo(m3u), 3600, 60);
    EXPECT_NEAR(writtenAgo(m3u8), 3600, 60);
    // The same entries: only the time tells that the export wrote nothing.
    EXPECT_EQ(readFileBytes(m3u), freshM3u);
    EXPECT_EQ(readFileBytes(m3u8), freshM3u8);

    // An earlier export's winamp.m3u8, there from the start, beside a fresh
    // winamp.m3u; held, no program may write it, the export neither.
    for (ExportFault fault : {k_exportStaleM3u8, k_exportM3u8Held}) {
        SCOPED_TRACE(fault);
        DeleteFileA(m3u.c_str());
        DeleteFileA(m3u8.c_str());
        // The fault has to be set before prepareFaultAtStart, which puts the old winamp.m3u8 there
        // for it; both files were deleted above, so what is read next comes from that call.
        useFault(fault);
        prepareFaultAtStart(&g_playlist);
        const std::string old = readFileBytes(m3u8);
        EXPECT_NEAR(writtenAgo(m3u8), 3600, 60);
        request(IPC_WRITEPLAYLIST);
        EXPECT_EQ(readFileBytes(m3u8), old);
        EXPECT_NEAR(writtenAgo(m3u), 0, 60);
        EXPECT_EQ(readFileBytes(m3u), freshM3u);
        EXPECT_NEAR(writtenAgo(m3u8), 3600, 60);
        std::string stale = readFileBytes(m3u8);
        std::vector<ExportedEntry> staleEntries = entriesOf(stale), freshEntries = entriesOf(freshM3u8);
        ASSERT_EQ(staleEntries.size(), freshEntries.size());
        for (size_t i = 0; i < staleEntries.size(); i++) {
            SCOPED_TRACE(i);
            // Each old entry differs from the fresh one in its text and carries "stale-", so a
            // test can tell from any entry which of the two files was read.
            EXPECT_NE(staleEntries[i].text, freshEntries[i].text);
            EXPECT_NE(staleEntries[i].text.find("stale-"), std::string::npos);
        }
        // This open allows others to read and write, so a sharing violation comes from what the
        // holder does not share. The error is taken at once, before CloseHandle or another call
        // can change it.
        HANDLE writer = CreateFileA(m3u8.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                    OPEN_EXISTING, 0, NULL);
        DWORD error = GetLastError();
        if (writer != INVALID_HANDLE_VALUE)
            CloseHandle(writer);
        if (fault == k_exportM3u8Held) {
            EXPECT_EQ(writer, INVALID_HANDLE_VALUE) << "the old winamp.m3u8 is not held";
            EXPECT_EQ(error, (DWORD)ERROR_SHARING_VIOLATION);
        } else {
            EXPECT_NE(writer, INVALID_HANDLE_VALUE) << error;
        }
    }
}

// What a file held by another program allows: the replace that makes a
// rewrite whole is refused (a new name cannot take its place) while reading
// and writing it are not. The replace's error, or 0 when it went through.
DWORD replaceError(const std::string &path)
{
    // When the replace goes through, path holds "new" and the export's bytes are lost, so they
    // have to be compared before this is called. The error is read before DeleteFileA, which could
    // change it; after a success that delete finds nothing to do.
    const std::string other = path + ".new";
    writeFileBytes(other, "new");
    DWORD error = MoveFileExA(other.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : GetLastError();
    DeleteFileA(other.c_str());
    return error;
}

bool canOpenToWrite(const std::string &path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // Closed at once: the handle does not share deletion, so left open it would itself make the
    // next replace fail.
    CloseHandle(file);
    return true;
}

TEST_F(HostPlayerTest, AnotherProgramHoldsTheExportsFilesForAWhileOrForGood)
{
    enqueue("in.m3u", k_threeEntries);
    const std::string files[] = {at("Playlists\\winamp.m3u"), at("Playlists\\winamp.m3u8")};
    const struct {
        const char *name;
        int holdMs;
    } cases[] = {{"300 ms", 300}, {"for good", k_holdForever}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        faults.holdExportMs = c.holdMs;
        startFaults(&faults);
        request(IPC_WRITEPLAYLIST);
        for (const std::string &file : files) {
            SCOPED_TRACE(file);
            // Both halves of the rule are checked right after the export: the file can be opened
            // for reading and writing, but not replaced. In the first row this has to be done
            // before the 300 ms are over.
            EXPECT_TRUE(canOpenToWrite(file));
            EXPECT_EQ(replaceError(file), (DWORD)ERROR_ACCESS_DENIED);
        }
        // This thread sleeps, as a plug-in does between its tries, and the
        // hold ends on time all the same; held for good, only the next
        // export lets go.
        Sleep(1000);
        // The sleep of 1000 ms is well past 300, so the first row's files are free by now. Held
        // for good, they are still refused until letGoOfHeldFiles. The last checks then replace
        // the files, and the next row's export writes them anew.
        if (c.holdMs == k_holdForever) {
            EXPECT_EQ(replaceError(files[0]), (DWORD)ERROR_ACCESS_DENIED);
            letGoOfHeldFiles();
        }
        for (const std::string &file : files)
            EXPECT_EQ(replaceError(file), 0u) << file;
    }
}

// What another program saw while an export paused for it.
struct SeenDuringThePause {
    // Shared by the test and the thread it starts. The test fills in the two paths beforehand; the
    // thread writes attributes, which the test reads after the thread has ended, and removing,
    // which the test reads while the thread may still run, hence volatile and InterlockedExchange.
    std::string signal, exported;
    DWORD attributes;       // of the exported file, once the signal was there
    volatile LONG removing; // set just before the signal is removed
};

DWORD WINAPI removeTheSignalOnceThere(LPVOID parameter)
{
    SeenDuringThePause *seen = (SeenDuringThePause *)parameter;
    // Gives up after 1000 tries of 10 ms, about ten seconds, so a missing signal fails the test
    // instead of hanging it.
    for (int i = 0; i < 1000 && !exists(seen->signal); i++)
        Sleep(10);
    seen->attributes = GetFileAttributesA(seen->exported.c_str());
    // Gives an export that did not wait the time to answer while removing is still 0. The flag is
    // set before the delete: the other way round the request could return between the two, and the
    // test would read 0 although the export had waited.
    Sleep(100);
    InterlockedExchange(&seen->removing, 1);
    DeleteFileA(seen->signal.c_str());
    return 0;
}

// A test's program acts while the export waits: the export's files are
// written and their faults done by then, and the request returns only once
// the signal is gone.
TEST_F(HostPlayerTest, AnExportPausesUntilAnotherProgramRemovesTheSignal)
{
    enqueue("in.m3u", k_threeEntries);
    useFault(k_exportReadOnly);
    SeenDuringThePause seen = {at("go on"), at("Playlists\\winamp.m3u8"), INVALID_FILE_ATTRIBUTES, 0};
    ExportSettings exporting = {NULL, seen.signal.c_str(), 0, 0};
    startExport(&exporting);
    HANDLE other = CreateThread(NULL, 0, removeTheSignalOnceThere, &seen, 0, NULL);
    ASSERT_NE(other, (HANDLE)NULL);
    request(IPC_WRITEPLAYLIST);
    // Read before the wait for the thread, after which the flag would be set in any case. The wait
    // itself has to come before attributes is read or seen goes out of scope, because the thread
    // writes into it.
    bool removedBeforeTheAnswer = seen.removing != 0;
    WaitForSingleObject(other, INFINITE);
    CloseHandle(other);
    EXPECT_TRUE(removedBeforeTheAnswer);
    // Needed before the next check: INVALID_FILE_ATTRIBUTES has all its bits set, so a missing
    // file would pass as read-only.
    ASSERT_NE(seen.attributes, INVALID_FILE_ATTRIBUTES) << "not exported before the pause";
    EXPECT_TRUE(seen.attributes & FILE_ATTRIBUTE_READONLY) << "the fault was not done before the pause";
    EXPECT_FALSE(exists(seen.signal));
}

TEST_F(HostPlayerTest, EveryExportLeavesAByteExactCopy)
{
    // Beside folder, not in it, so TearDown does not remove it; the test clears it before and
    // after.
    const std::string copies = folder + "-copies";
    removeTree(copies);
    ASSERT_TRUE(CreateDirectoryA(copies.c_str(), NULL));
    ExportSettings exporting = {copies.c_str(), NULL, 0, 0};
    startExport(&exporting);
    enqueue("in.m3u8", k_unicodeTitles);
    // The order counts. The no-file export follows exports that left copies, so it passes only if
    // the old copies are removed. The locked one comes last, so that its copy is the one read
    // after the loop.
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
            // A locked export is not compared with its copy while it is held; the copy is compared
            // with the known text after letGoOfHeldFiles.
            if (e.leavesFiles && e.fault != k_exportLocked) {
                EXPECT_EQ(readFileBytes(copy), readFileBytes(at(std::string("Playlists\\") + name))) << name;
            }
        }
    }
    letGoOfHeldFiles();
    EXPECT_EQ(readFileBytes(copies + "\\winamp.m3u8"), k_unicodeTitles);
    removeTree(copies);
}

// The current player's list is modified at start, by a clear and by a load;
// its export writes only a modified list, and then it is no longer. Every
// older player writes at every export.
TEST_F(HostPlayerTest, TheCurrentPlayerWritesItsFilesOnlyWhenItsListChanged)
{
    enum Step { k_start, k_nothing, k_load, k_clear, k_setPosition, k_length };
    // The rows run in order on one player and each ends with an export, so a row finds the current
    // player's list unmodified unless its own step changed it. The clear and the load that follows
    // are two rows, and both write. A set position is no change to the list.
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
            // exportWritesBoth deletes the files first, so a false from the current player also
            // shows that missing files do not make it write; the list's own state decides.
            EXPECT_EQ(exportWritesBoth(), generation == k_currentPlayer ? s.writes : true);
            EXPECT_EQ(request(IPC_GETLISTPOS), current);
        }
    }
}

TEST_F(HostPlayerTest, OnlyTheCurrentPlayerKeepsAStreamsFieldsAndWritesThemBack)
{
    ASSERT_EQ(GetACP(), 1252u) << "the ANSI bytes here are those of code page 1252";
    // "Новости", which code page 1252 cannot hold.
    const std::string stream = "#EXTM3U\r\n#EXTINF:-1 tvg-logo=\"http://example.net/logo.png\" "
                               "group-title=\"\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8\",Radio One\r\n"
                               "http://radio/1\r\n#EXTINF:62,Song\r\nC:\\m\\2.mp3\r\n";
    const std::string inAnsi = "#EXTM3U\r\n#EXTINF:-1 tvg-logo=\"http://example.net/logo.png\" "
                               "group-title=\"???????\",Radio One\r\nhttp://radio/1\r\n#EXTINF:62,Song\r\nC:\\m\\2.mp3\r\n";
    // The Cyrillic stands in the fields alone. Once they are dropped the rest is ASCII, so the
    // unicode player's two files are the same, while the current player's winamp.m3u has seven '?'
    // for the seven letters.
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

// 214 answers from the list as it is now, in UTF-16; players before 5.3 do
// not know it.
TEST_F(HostPlayerTest, TheUnicodePlayersAnswerAnEntrysLocationInUtf16)
{
    // "C:\Музыка\日本 🎵.mp3" and a stream.
    const std::string playlist = "#EXTINF:5,T\r\nC:\\\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0\\"
                                 "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xB5.mp3\r\nhttp://radio/x\r\n";
    const std::wstring locations[] = {L"C:\\\u041C\u0443\u0437\u044B\u043A\u0430\\\u65E5\u672C \U0001F3B5.mp3",
                                      L"http://radio/x"};
    for (PlayerGeneration generation :
         {k_classicPlayer, k_settingsFolderPlayer, k_playlistFolderPlayer, k_unicodePlayer, k_currentPlayer}) {
        SCOPED_TRACE(generation);
        become(generation);
        playlistClear(&g_playlist);
        enqueue("in.m3u8", k_mark + playlist);
        // Rests on the generations being numbered by age; for the three older ones the request is
        // unknown and answered 1.
        const bool knows = generation >= k_unicodePlayer;
        for (WPARAM index = 0; index < 2; index++) {
            LRESULT answer = request(k_requestLocationWide, index);
            if (!knows) {
                EXPECT_EQ(answer, 1);
                continue;
            }
            ASSERT_GE(answer, 0x10000);
            EXPECT_EQ(std::wstring((const wchar_t *)answer), locations[index]);
        }
        EXPECT_EQ(request(k_requestLocationWide, 2), knows ? 0 : 1) << "past the end";
        // As an unsigned WPARAM, -1 is the largest index, so it has to be refused as past the end
        // and not taken as the entry before the first.
        EXPECT_EQ(request(k_requestLocationWide, (WPARAM)-1), knows ? 0 : 1);
        request(IPC_DELETE);
        EXPECT_EQ(request(k_requestLocationWide, 0), knows ? 0 : 1) << "after a clear";
    }
}

TEST_F(HostPlayerTest, ALaggingClockSetsTheWrittenFilesTimesBack)
{
    ExportSettings exporting = {NULL, NULL, 10, 0};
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
            // Deleted so that the next generation's times are those of files it wrote itself, not
            // of files left here.
            DeleteFileA(file.c_str());
        }
    }
}

// As a player that exported its list an hour ago and has not changed it:
// the files of its list without the fault, an hour old, and the current
// player's export then writes nothing; an older one writes at once.
TEST_F(HostPlayerTest, ASavedStartLeavesTheListsFilesAnHourOld)
{
    const std::string m3u = at("Playlists\\winamp.m3u"), m3u8 = m3u + "8";
    for (PlayerGeneration generation : {k_playlistFolderPlayer, k_currentPlayer}) {
        SCOPED_TRACE(generation);
        become(generation);
        playlistClear(&g_playlist);
        enqueue("in.m3u", k_threeEntries);
        // The fault is in force during startSaved to show that it has no effect there: the bytes
        // compared below end with their CR LF. It is off again before the export that follows.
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
        // The load had modified the list, and startSaved has made it count as exported. So the
        // current player leaves the hour-old file alone, and the playlist-folder player writes a
        // new one.
        EXPECT_NEAR(writtenAgo(m3u), generation == k_currentPlayer ? 3600 : 0, 60);
        DeleteFileA(m3u.c_str());
        DeleteFileA(m3u8.c_str());
    }
}

// Files there before the export: one fault writes none of them, another
// winamp.m3u alone; what it does not write stays byte for byte, its time too.
TEST_F(HostPlayerTest, ExportsThatWriteNothingOrWinampM3uAlone)
{
    enqueue("in.m3u", k_threeEntries);
    const std::string m3u = at("Playlists\\winamp.m3u"), m3u8 = m3u + "8";
    const struct {
        ExportFault fault;
        bool writesM3u;
    } cases[] = {{k_exportUnwritten, false}, {k_exportM3uOnly, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        // No export has made Playlists yet on the first turn; on the second the call fails because
        // the folder is there, which does no harm.
        CreateDirectoryA(at("Playlists").c_str(), NULL);
        for (const std::string &file : {m3u, m3u8}) {
            ASSERT_TRUE(writeFileBytes(file, "#EXTM3U\r\nold.mp3\r\n"));
            ASSERT_TRUE(setWrittenAgo(file.c_str(), 3600));
        }
        useFault(c.fault);
        request(IPC_WRITEPLAYLIST);
        EXPECT_EQ(readFileBytes(m3u), c.writesM3u ? k_threeEntries : "#EXTM3U\r\nold.mp3\r\n");
        EXPECT_NEAR(writtenAgo(m3u), c.writesM3u ? 0 : 3600, 60);
        EXPECT_EQ(readFileBytes(m3u8), "#EXTM3U\r\nold.mp3\r\n");
        EXPECT_NEAR(writtenAgo(m3u8), 3600, 60);
    }
}

// The working folder on a disk of its own that the export can fill.
class HostSmallDiskTest : public HostPlayerTest {
protected:
    // CreateDirectoryA does not make the parent, so small-disk has to be there beside the
    // executable before the test runs.
    void SetUp() override { useFolder(besideExecutable("small-disk") + "\\" + "cut-short"); }
};

TEST_F(HostSmallDiskTest, CutShortLeavesEachFileStoppingWhereTheDiskEnds)
{
    std::string playlist = "#EXTM3U\r\n";
    // Three Cyrillic letters in each title take six bytes in UTF-8 and three '?' in ANSI, so over
    // the 600 entries winamp.m3u8 is 1800 bytes longer than winamp.m3u, and each file is compared
    // with its own whole text.
    for (int i = 0; i < 600; i++)
        playlist += "#EXTINF:" + std::to_string(i) + ",Artist " + std::to_string(i) + " - \xD0\x9F\xD1\x80\xD0\xB8\r\n"
                    "C:\\Music\\Album\\" + std::to_string(i) + ".mp3\r\n";
    enqueue("in.m3u8", playlist);
    const std::string whole[] = {normalExport("winamp.m3u"), normalExport("winamp.m3u8")};
    ASSERT_GT(whole[0].size(), 20000u);
    useFault(k_exportCutShort);
    request(IPC_WRITEPLAYLIST);
    const char *names[] = {"winamp.m3u", "winamp.m3u8"};
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(names[i]);
        std::string left = readFileBytes(at(std::string("Playlists\\") + names[i]));
        // An empty file would also pass as shorter and as a beginning of the whole, so it is ruled
        // out first. What is left must be the whole file's first bytes, with nothing changed
        // before the cut.
        EXPECT_GT(left.size(), 0u);
        EXPECT_LT(left.size(), whole[i].size());
        EXPECT_EQ(left, whole[i].substr(0, left.size()));
    }
    // The fault leaves this file beside winamp.m3u after the export; removeTree takes it away at
    // the end of the test.
    EXPECT_TRUE(exists(at("Playlists\\winamp.m3u.fill")));
}

} // namespace
