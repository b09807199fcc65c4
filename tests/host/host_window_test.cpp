// The host's main window in this process: the requests a plug-in sends, the
// list it shows, plug-in loading and the automation, against the test plug-in.
// The export request writes beside this executable, so these tests hold a
// CTest resource lock.
#include <gtest/gtest.h>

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
#include "plugins.h"
#include "test_plugin.h"

namespace {

const char k_testPlugin[] = "gen_hosttest.dll";

const char k_threeEntries[] = "#EXTM3U\r\n#EXTINF:305,Artist, Title\r\nC:\\music\\a.mp3\r\n"
                              "C:\\music\\no info.mp3\r\n#EXTINF:-1,Stream\r\nhttp://radio/x\r\n";

class HostWindowTest : public ::testing::Test {
protected:
    HWND window = NULL;
    std::string input = besideExecutable("host_window_input.m3u");
    std::string exported = besideExecutable("winamp.m3u");

    void SetUp() override
    {
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        window = createHostWindow(GetModuleHandleA(NULL), false);
        ASSERT_NE(window, nullptr);
        remove(exported.c_str());
    }

    void TearDown() override
    {
        removePluginMenuEntries(window);
        unloadPlugins();
        DestroyWindow(window);
        playlistFree(&g_playlist);
        remove(input.c_str());
        remove(exported.c_str());
    }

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

    LRESULT enqueue(const char *path, DWORD cbData, ULONG_PTR dwData = IPC_PLAYFILE)
    {
        COPYDATASTRUCT data = {dwData, cbData, (void *)path};
        return SendMessageA(window, WM_COPYDATA, 0, (LPARAM)&data);
    }

    std::string cell(int row, int column)
    {
        char text[300] = "";
        ListView_GetItemText(hostListOf(window), row, column, text, sizeof text);
        return text;
    }

    int loadTestPlugin()
    {
        char error[300];
        int index = loadPlugin(window, k_testPlugin, error, sizeof error);
        EXPECT_GE(index, 0) << error;
        if (index >= 0)
            addPluginMenuEntry(window, index); // as the host offers it
        return index;
    }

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
    playlistClear(&g_playlist);
    request(IPC_WRITEPLAYLIST);
    EXPECT_EQ(readFileBytes(exported), "#EXTM3U\r\n");
}

TEST_F(HostWindowTest, ClearEmptiesThePlaylistAndTheList)
{
    load(k_threeEntries);
    request(IPC_DELETE);
    EXPECT_EQ(request(IPC_GETLISTLENGTH), 0);
    EXPECT_EQ(ListView_GetItemCount(GetDlgItem(window, 100)), 0);
}

TEST_F(HostWindowTest, EnqueueAppendsTheFileInFileOrder)
{
    load("first.mp3\r\n");
    ASSERT_TRUE(writeFileBytes(exported, k_threeEntries));
    enqueue(exported.c_str(), (DWORD)exported.size() + 1);
    ASSERT_EQ(g_playlist.count, 4u);
    EXPECT_STREQ(g_playlist.entries[0].location, "first.mp3");
    EXPECT_STREQ(g_playlist.entries[1].location, "C:\\music\\a.mp3");
    EXPECT_STREQ(g_playlist.entries[2].location, "C:\\music\\no info.mp3");
    EXPECT_STREQ(g_playlist.entries[3].location, "http://radio/x");
    EXPECT_EQ(ListView_GetItemCount(GetDlgItem(window, 100)), 4);
}

TEST_F(HostWindowTest, EnqueueIgnoresOtherDataAndReadsNoFurtherThanCbData)
{
    ASSERT_TRUE(writeFileBytes(exported, k_threeEntries));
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
    EXPECT_EQ(seen->instanceAtInit, seen->ownModule);
    EXPECT_EQ(g_plugins[0].module, seen->ownModule);
    char text[64] = "";
    GetMenuStringA(GetMenu(window), k_firstPluginCommand, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, k_testPluginDescription);
    // The plug-ins first, Exit last.
    HMENU plugins = GetSubMenu(GetMenu(window), 0);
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
    EXPECT_EQ(seen->quitCalls, 1);
    EXPECT_EQ(seen->configCalls, 0);
    EXPECT_EQ(g_pluginCount, 0);
    EXPECT_EQ(GetMenuState(GetMenu(window), k_firstPluginCommand, MF_BYCOMMAND), (UINT)-1);
    FreeLibrary(pin);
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
    ASSERT_TRUE(driver.run(window, [this] { SendMessageA(window, WM_COMMAND, k_firstPluginCommand, 0); }));
    EXPECT_EQ(driver.dialogsSeen, 1);
    EXPECT_FALSE(driver.leftOpen);
    EXPECT_EQ(record()->configCalls, 1);
    EXPECT_EQ(record()->presses, 0);
}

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
    request(IPC_WRITEPLAYLIST);
    EXPECT_EQ(readFileBytes(exported), k_threeEntries);
}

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

} // namespace
