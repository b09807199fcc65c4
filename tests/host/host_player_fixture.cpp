/*
 * Runs the host's main window inside the test process and drives it with window messages. Set-up
 * enters a fresh folder before it creates the window and starts a player on the global playlist; a
 * test may then switch generation on that same window and list.
 */
#include "host_player_fixture.h"

#include <commctrl.h>

#include "export.h"
#include "host_interface.h"
#include "host_window.h"

bool exists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void HostPlayerFixture::SetUp()
{
    useFolder(tempPath(std::string("player_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()));
}

void HostPlayerFixture::TearDown()
{
    leave();
    stopFaults();
    startExport(NULL);
    // Works only after leave() has moved the working folder away, since Windows won't remove a
    // process's current directory.
    removeTree(folder);
    DeleteFileA(besideUs.c_str());
}

void HostPlayerFixture::useFolder(const std::string &path)
{
    folder = path;
    removeTree(folder);
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), NULL)) << folder;
    char current[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, current);
    startFolder = current;
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    window = createHostWindow(GetModuleHandleA(NULL), false);
    ASSERT_NE(window, nullptr);
    become(k_unicodePlayer);
}

void HostPlayerFixture::become(PlayerGeneration generation, int longEntries, int unicodeFolders)
{
    PlayerSettings settings = {generation, folder.c_str(), longEntries, unicodeFolders};
    startPlayer(&settings, &g_playlist);
}

void HostPlayerFixture::useFault(ExportFault fault)
{
    // Changes this one field, so other faults a test has set in the member stay in force.
    faults.exportFault = fault;
    startFaults(&faults);
}

void HostPlayerFixture::leave()
{
    // Still NULL if an assertion ended set-up early.
    if (window)
        DestroyWindow(window);
    window = NULL;
    playlistFree(&g_playlist);
    SetCurrentDirectoryA(startFolder.c_str());
}

LRESULT HostPlayerFixture::request(LPARAM which, WPARAM wParam)
{
    // The request number travels in lParam, its argument in wParam.
    return SendMessageA(window, WM_WA_IPC, wParam, which);
}

void HostPlayerFixture::enqueue(const std::string &name, const std::string &bytes)
{
    ASSERT_TRUE(writeFileBytes(at(name), bytes));
    std::string path = at(name);
    // The size counts the closing NUL: 20 characters give 21.
    COPYDATASTRUCT data = {IPC_PLAYFILE, (DWORD)path.size() + 1, (void *)path.c_str()};
    ASSERT_TRUE(SendMessageA(window, WM_COPYDATA, 0, (LPARAM)&data));
}
