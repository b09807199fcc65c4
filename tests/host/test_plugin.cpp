// A minimal general-purpose plug-in for testing the stand-in host: its
// dialog's default button reloads the playlist through the host's own
// export, found the way a plug-in finds it in any generation of the player,
// and keeps the current entry. An empty playlist gets a message box, so the
// host's handling of those can be tested too.
#include <windows.h>
#include <string.h>

#include "host_interface.h"
#include "test_plugin.h"
#include "test_plugin_resource.h"

static TestPluginRecord g_record;

static int init();
static void config();
static void quit();

winampGeneralPurposePlugin plugin = {GPPHDR_VER, k_testPluginDescription, init, config, quit, NULL, NULL};

// The playlist folder, else the settings folder, else the executable's folder; the text of a pointer answer
// is copied at once.
static void findExportFolder(HWND host, char folder[MAX_PATH])
{
    static const LPARAM k_folderRequests[] = {IPC_GETM3UDIRECTORY, IPC_GETINIDIRECTORY};
    for (LPARAM request : k_folderRequests) {
        LRESULT answer = SendMessageA(host, WM_WA_IPC, 0, request);
        if (answer >= 0x10000) {
            lstrcpynA(folder, (const char *)answer, MAX_PATH);
            return;
        }
    }
    GetModuleFileNameA((HINSTANCE)GetWindowLongPtrA(host, GWLP_HINSTANCE), folder, MAX_PATH);
    char *slash = strrchr(folder, '\\');
    *(slash ? slash : folder) = '\0';
}

static void reloadThroughHost(HWND dialog)
{
    HWND host = plugin.hwndParent;
    g_record.presses++;
    g_record.lastCount = (int)SendMessageA(host, WM_WA_IPC, 0, IPC_GETLISTLENGTH);
    if (g_record.lastCount == 0) {
        MessageBoxA(dialog, k_testPluginEmptyText, "Error", MB_OK);
        return;
    }
    g_record.lastExportAnswer = SendMessageA(host, WM_WA_IPC, 0, IPC_WRITEPLAYLIST);
    char folder[MAX_PATH], *path = g_record.reloadedFrom;
    findExportFolder(host, folder);
    // The Unicode player's UTF-8 file holds all of its text.
    wsprintfA(path, "%s\\winamp.m3u8", folder);
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        wsprintfA(path, "%s\\winamp.m3u", folder);
    SendMessageA(host, WM_WA_IPC, 0, IPC_DELETE);
    COPYDATASTRUCT data = {IPC_PLAYFILE, (DWORD)lstrlenA(path) + 1, path};
    SendMessageA(host, WM_COPYDATA, 0, (LPARAM)&data);
    SendMessageA(host, WM_WA_IPC, (WPARAM)g_record.lastExportAnswer, IPC_SETPLAYLISTPOS);
}

static INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK)
        reloadThroughHost(dialog);
    else if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL)
        EndDialog(dialog, 0);
    return FALSE;
}

static int init()
{
    g_record.initCalls++;
    g_record.parentAtInit = plugin.hwndParent;
    g_record.instanceAtInit = plugin.hDllInstance;
    return 0;
}

static void config()
{
    g_record.configCalls++;
    DialogBoxParamA(plugin.hDllInstance, MAKEINTRESOURCEA(IDD_TEST_PLUGIN), plugin.hwndParent, dialogProc, 0);
}

static void quit()
{
    g_record.quitCalls++;
}

extern "C" __declspec(dllexport) winampGeneralPurposePlugin *winampGetGeneralPurposePlugin()
{
    return &plugin;
}

extern "C" __declspec(dllexport) TestPluginRecord *testPluginRecord()
{
    return &g_record;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_record.ownModule = instance;
    return TRUE;
}
