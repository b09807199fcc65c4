// The host's main window in this process: the requests a plug-in sends, the
// list it shows, plug-in loading and the automation, against the test plug-in;
// the host's copies of the plug-in's numbers and layout; and the window as one
// generation of the player shows its list and its current entry. The export
// request writes beside this executable, so these tests hold a CTest
// resource lock.
#include <gtest/gtest.h>

#include "host_player_fixture.h"
#include "test_files.h"

#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <string.h>
#include <string>

#include "automation.h"
#include "dialog_driver.h"
#include "host_interface.h"
#include "host_window.h"
#include "plugin_descriptor.h"
#include "plugins.h"
#include "requests.h"
#include "test_plugin.h"

namespace {

const char k_testPlugin[] = "gen_hosttest.dll";

class HostWindowTest : public ::testing::Test {
protected:
    // Null until SetUp has made the window; a failed creation stops the test there, but TearDown
    // still runs with the null handle.
    HWND window = NULL;
    std::string input = besideExecutable("host_window_input.m3u");
    // The name the host's export request writes. SetUp and TearDown both remove it, so a test
    // cannot read an export left over from another one.
    std::string exported = besideExecutable("winamp.m3u");

    void SetUp() override
    {
        // The host shows its playlist in a list view, so the common control classes are registered
        // before the window is created.
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        window = createHostWindow(GetModuleHandleA(NULL), false);
        ASSERT_NE(window, nullptr);
        remove(exported.c_str());
    }

    // Menu entries go first, then the plug-ins, while the window both refer to still exists. Tests
    // that load no plug-in, or unload it themselves, come through here too, so both calls must
    // cope with nothing loaded. The playlist is a global that outlives the window; without freeing
    // it the next test would not start from zero entries.
    void TearDown() override
    {
        removePluginMenuEntries(window);
        unloadPlugins();
        DestroyWindow(window);
        playlistFree(&g_playlist);
        remove(input.c_str());
        remove(exported.c_str());
    }

    // Appends straight to the global playlist without a message to the window, which is why the
    // list has to be refreshed by hand. A second call adds to the first. A failed assertion here
    // only leaves this helper; the test itself goes on.
    void load(const char *text)
    {
        ASSERT_TRUE(writeFileBytes(input, text));
        ASSERT_TRUE(playlistAppendFile(&g_playlist, input.c_str()));
        refreshHostList(window);
    }

    LRESULT request(LPARAM which)
    {
        return SendMessageA(window, WM_WA_IPC, 0, which);
    }

    // The length is passed apart from the path so that a test can give one that does not fit the
    // string. SendMessageA returns only when the window has handled the data, so a structure on
    // the stack lives long enough.
    LRESULT enqueue(const char *path, DWORD cbData, ULONG_PTR dwData = IPC_PLAYFILE)
    {
        COPYDATASTRUCT data = {dwData, cbData, (void *)path};
        return SendMessageA(window, WM_COPYDATA, 0, (LPARAM)&data);
    }

    // The buffer starts out empty, so a cell that cannot be read compares as an empty string
    // rather than as garbage.
    std::string cell(int row, int column)
    {
        char text[300] = "";
        ListView_GetItemText(hostListOf(window), row, column, text, sizeof text);
        return text;
    }

    // Returns the plug-in's index, or a negative number after recording the failure with the
    // host's error text. It uses EXPECT because the ASSERT macros cannot be used in a function
    // that returns a value; callers assert on the index instead.
    int loadTestPlugin()
    {
        char error[300];
        int index = loadPlugin(window, k_testPlugin, error, sizeof error);
        EXPECT_GE(index, 0) << error;
        if (index >= 0)
            addPluginMenuEntry(window, index); // as the host offers it
        return index;
    }

    // Finds the DLL by name without taking a reference and asks it for its static record. The
    // answer is null while the DLL is not loaded, and the pointer dies with the module, so read it
    // before the last reference is released.
    TestPluginRecord *record()
    {
        HMODULE module = GetModuleHandleA(k_testPlugin);
        if (!module)
            return nullptr;
        return ((TestPluginRecordProc)(void *)GetProcAddress(module, "testPluginRecord"))();
    }
};

TEST_F(HostWindowTest, ListLengthIsTheEntryCount)
{
    EXPECT_EQ(request(IPC_GETLISTLENGTH), 0);
    load(k_threeEntries);
    EXPECT_EQ(request(IPC_GETLISTLENGTH), 3);
    load("one-more.mp3\r\n");
    EXPECT_EQ(request(IPC_GETLISTLENGTH), 4);
}

TEST_F(HostWindowTest, ExportWritesWinampM3uBesideTheExecutable)
{
    load(k_threeEntries);
    request(IPC_WRITEPLAYLIST);
    EXPECT_EQ(readFileBytes(exported), k_threeEntries);
    // Cleared directly rather than by request, so the second export has to take the empty state
    // from the playlist itself. It must also replace the old file: only the header line may
    // remain.
    playlistClear(&g_playlist);
    request(IPC_WRITEPLAYLIST);
    EXPECT_EQ(readFileBytes(exported), "#EXTM3U\r\n");
}

TEST_F(HostWindowTest, ClearEmptiesThePlaylistAndTheList)
{
    load(k_threeEntries);
    request(IPC_DELETE);
    EXPECT_EQ(request(IPC_GETLISTLENGTH), 0);
    EXPECT_EQ(ListView_GetItemCount(hostListOf(window)), 0);
}

// The enqueued file is itself a playlist, so its entries are added, not the file as a single
// entry: 1 already there and 3 from the file make 4.
TEST_F(HostWindowTest, EnqueueAppendsTheFileInFileOrder)
{
    load("first.mp3\r\n");
    ASSERT_TRUE(writeFileBytes(exported, k_threeEntries));
    // The length counts the terminating null as well, hence the added 1.
    enqueue(exported.c_str(), (DWORD)exported.size() + 1);
    ASSERT_EQ(g_playlist.count, 4u);
    EXPECT_STREQ(g_playlist.entries[0].location, "first.mp3");
    EXPECT_STREQ(g_playlist.entries[1].location, "C:\\music\\a.mp3");
    EXPECT_STREQ(g_playlist.entries[2].location, "C:\\music\\no info.mp3");
    EXPECT_STREQ(g_playlist.entries[3].location, "http://radio/x");
    EXPECT_EQ(ListView_GetItemCount(hostListOf(window)), 4);
}

TEST_F(HostWindowTest, EnqueueIgnoresOtherDataAndReadsNoFurtherThanCbData)
{
    ASSERT_TRUE(writeFileBytes(exported, k_threeEntries));
    // Path and length are both right here, so only the 99 in place of IPC_PLAYFILE can be why
    // nothing is added.
    enqueue(exported.c_str(), (DWORD)exported.size() + 1, 99);
    EXPECT_EQ(g_playlist.count, 0u);
    // One character short: the name is cut, and that file does not exist.
    enqueue(exported.c_str(), (DWORD)exported.size());
    EXPECT_EQ(g_playlist.count, 0u);
}

TEST_F(HostWindowTest, ListShowsPositionTitleAndMinutes)
{
    load(k_threeEntries);
    const struct {
        int row;
        // Lengths are minutes and two-digit seconds, so 5:05 stands for 305 seconds. An entry
        // without a title shows its location, and one without a known length leaves the cell
        // empty.
        const char *position, *title, *length;
    } rows[] = {{0, "> 1", "Artist, Title", "5:05"}, // the current entry
                {1, "2", "C:\\music\\no info.mp3", ""},
                {2, "3", "Stream", ""}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(cell(r.row, 0), r.position);
        EXPECT_EQ(cell(r.row, 1), r.title);
        EXPECT_EQ(cell(r.row, 2), r.length);
    }
}

TEST_F(HostWindowTest, LoadingWritesBothHandlesBeforeInitAndAddsAMenuEntry)
{
    ASSERT_EQ(loadTestPlugin(), 0);
    TestPluginRecord *seen = record();
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->initCalls, 1);
    EXPECT_EQ(seen->parentAtInit, window);
    // The plug-in notes ownModule in its DllMain, from the system, so the handle the host wrote is
    // checked against an independent source.
    EXPECT_EQ(seen->instanceAtInit, seen->ownModule);
    EXPECT_EQ(g_plugins[0].module, seen->ownModule);
    char text[64] = "";
    GetMenuStringA(GetMenu(window), k_firstPluginCommand, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, k_testPluginDescription);
    // The plug-ins first, Exit last.
    HMENU plugins = GetSubMenu(GetMenu(window), 0);
    // With one plug-in loaded there are three items: its entry at 0, one at 1 that is not checked,
    // and Exit at 2.
    ASSERT_EQ(GetMenuItemCount(plugins), 3);
    EXPECT_EQ(GetMenuItemID(plugins, 0), (UINT)k_firstPluginCommand);
    EXPECT_EQ(GetMenuItemID(plugins, 2), (UINT)k_exitCommand);
}

TEST_F(HostWindowTest, UnloadingCallsQuitThenFreesTheModule)
{
    ASSERT_EQ(loadTestPlugin(), 0);
    // A reference of our own keeps the record readable after the host's FreeLibrary.
    HMODULE pin = LoadLibraryA(k_testPlugin);
    TestPluginRecord *seen = record();
    removePluginMenuEntries(window);
    unloadPlugins();
    // The record must be read before the pin is released below, since it lies inside the DLL.
    EXPECT_EQ(seen->quitCalls, 1);
    EXPECT_EQ(seen->configCalls, 0);
    EXPECT_EQ(g_pluginCount, 0);
    // GetMenuState answers -1 for a command that is not in the menu.
    EXPECT_EQ(GetMenuState(GetMenu(window), k_firstPluginCommand, MF_BYCOMMAND), (UINT)-1);
    FreeLibrary(pin);
    // The pin was the last reference only if the host gave up its own; had the host kept one, the
    // module would still be found here.
    EXPECT_EQ(GetModuleHandleA(k_testPlugin), nullptr);
}

TEST_F(HostWindowTest, ModulesThatAreNoPluginAreRefusedAndUnloaded)
{
    const struct {
        const char *path, *reason;
    } cases[] = {{"no-such-plugin.dll", "cannot be loaded"},
                 {"version.dll", "no winampGetGeneralPurposePlugin export"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        char error[300] = "";
        // Windows may already have version.dll in this process, so the handle afterwards is
        // compared with the one before rather than with null.
        HMODULE before = GetModuleHandleA(c.path);
        EXPECT_EQ(loadPlugin(window, c.path, error, sizeof error), -1);
        EXPECT_NE(strstr(error, c.reason), nullptr) << error;
        EXPECT_EQ(GetModuleHandleA(c.path), before);
    }
    EXPECT_EQ(g_pluginCount, 0);
}

TEST_F(HostWindowTest, ThePluginsMenuEntryCallsConfig)
{
    ASSERT_EQ(loadTestPlugin(), 0);
    DialogDriver driver;
    driver.steps = {[](HWND dialog) { clickButton(dialog, IDCANCEL); }};
    // The plug-in's config runs a modal dialog, so this SendMessageA does not return until the
    // driver's step has clicked Cancel from inside that loop.
    ASSERT_TRUE(driver.run(window, [this] { SendMessageA(window, WM_COMMAND, k_firstPluginCommand, 0); }));
    EXPECT_EQ(driver.dialogsSeen, 1);
    EXPECT_FALSE(driver.leftOpen);
    EXPECT_EQ(record()->configCalls, 1);
    EXPECT_EQ(record()->presses, 0);
}

// Each press makes the plug-in export the list, clear it and enqueue the exported file. The second
// press works on what the first one reloaded, so a lastCount of 3 shows that no entry was lost or
// doubled on the way.
TEST_F(HostWindowTest, AutoSortPressesTheButtonAndTheRequestsRoundTrip)
{
    load(k_threeEntries);
    ASSERT_EQ(loadTestPlugin(), 0);
    AutoOptions options = {2, 0, NULL, 0};
    AutoResult result;
    EXPECT_EQ(runAutoSort(0, &options, &result), 0);
    EXPECT_EQ(result.dialogFound, 1);
    EXPECT_EQ(result.pressesDone, 2);
    EXPECT_EQ(result.messageBoxes, 0);
    EXPECT_EQ(record()->configCalls, 1);
    EXPECT_EQ(record()->presses, 2);
    EXPECT_EQ(record()->lastCount, 3);
    // Export, clear and reload leave the playlist as it was, byte for byte.
    EXPECT_EQ(readFileBytes(exported), k_threeEntries);
    // The file checked above was written before the last press cleared and reloaded the playlist.
    // Exporting once more checks what that reload left in memory.
    request(IPC_WRITEPLAYLIST);
    EXPECT_EQ(readFileBytes(exported), k_threeEntries);
}

// Nothing is loaded into the playlist, so the plug-in counts 0 entries and shows its box instead
// of exporting. The press still counts as done, yet the run must not return 0.
TEST_F(HostWindowTest, AutoSortCatchesAndDismissesAMessageBox)
{
    ASSERT_EQ(loadTestPlugin(), 0);
    AutoOptions options = {1, 0, NULL, 0};
    AutoResult result;
    EXPECT_NE(runAutoSort(0, &options, &result), 0);
    EXPECT_EQ(result.pressesDone, 1);
    EXPECT_EQ(result.messageBoxes, 1);
    EXPECT_STREQ(result.caption, "Error");
    EXPECT_STREQ(result.text, k_testPluginEmptyText);
    EXPECT_EQ(record()->configCalls, 1);
}

// The window as one generation of the player, in a folder of the test's own.
class HostWindowPlayerTest : public HostPlayerFixture {
protected:
    // Sends the wide message itself, because the ANSI text that the other fixture reads cannot
    // hold these titles. The row travels in wParam and the column in iSubItem.
    std::wstring cell(int row, int column)
    {
        wchar_t text[300] = L"";
        LVITEMW item;
        memset(&item, 0, sizeof item);
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 300;
        SendMessageW(hostListOf(window), LVM_GETITEMTEXTW, row, (LPARAM)&item);
        return text;
    }
};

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
        {"an entry's location", k_requestLocation, IPC_GETPLAYLISTFILE},
        {"an entry's location in UTF-16", k_requestLocationWide, IPC_GETPLAYLISTFILEW},
        {"a file's read", k_requestFileInfo, IPC_GET_BASIC_FILE_INFO},
        {"a file's read in UTF-16", k_requestFileInfoWide, IPC_GET_BASIC_FILE_INFOW},
        {"settings folder", k_requestSettingsFolder, IPC_GETINIDIRECTORY},
        {"playlist folder", k_requestPlaylistFolder, IPC_GETM3UDIRECTORY},
        {"playlist folder in UTF-16", k_requestPlaylistFolderWide, IPC_GETM3UDIRECTORYW},
        {"enqueue", (LPARAM)k_enqueueData, IPC_PLAYFILE},
        {"enqueue by a UTF-16 name", (LPARAM)k_enqueueWideData, IPC_PLAYFILEW},
    };
    for (const auto &r : requests)
        EXPECT_EQ(r.host, r.plugin) << r.name;
}

// The host writes the descriptor's layout itself rather than including the
// plug-in's header: the two must agree field by field.
TEST(HostDescriptor, HasTheLayoutOfThePluginsHeader)
{
    EXPECT_EQ(k_descriptorVersion, GPPHDR_VER);
    // Equal sizes catch a field added at the end of either structure, which matching offsets alone
    // would miss.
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

TEST_F(HostWindowPlayerTest, TheMainWindowHasThePlayersClass)
{
    // Hosts of tests running beside this one have windows of the class too.
    bool found = false;
    // Passing the previous window back continues the search after it, and NULL ends it, so the
    // loop visits the top-level windows of this class one by one.
    for (HWND other = NULL; (other = FindWindowExW(NULL, other, L"Winamp v1.x", NULL)) != NULL;)
        found |= other == window;
    EXPECT_TRUE(found);
    char name[32] = "";
    GetClassNameA(window, name, sizeof name);
    EXPECT_STREQ(name, "Winamp v1.x");
}

TEST_F(HostWindowPlayerTest, TheWindowShowsUnicodeTitlesAndMarksTheCurrentEntry)
{
    enqueue("in.m3u8", k_unicodeTitles);
    // Positions in requests count from 0 and the list's column from 1, so setting 1 marks the row
    // that reads 2.
    request(IPC_SETPLAYLISTPOS, 1);
    EXPECT_EQ(cell(0, 0), L"1");
    EXPECT_EQ(cell(1, 0), L"> 2");
    EXPECT_EQ(cell(0, 1), L"Caf\u00E9");
    EXPECT_EQ(cell(1, 1), L"\u041F\u0440\u0438\u0432\u0435\u0442");
    EXPECT_EQ(cell(3, 1), L"\u65E5\u672C\u8A9E");
    // This character lies beyond U+FFFF and takes two UTF-16 units, so it shows that surrogate
    // pairs survive.
    EXPECT_EQ(cell(4, 1), L"Song \U0001F3B5");
}

TEST_F(HostWindowPlayerTest, TheCurrentEntryThroughTheRequests)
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

} // namespace
