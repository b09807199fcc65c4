// A minimal general-purpose plug-in for testing the stand-in host: its
// dialog's default button sends the host all four requests, reloading the
// playlist through the host's own export. An empty playlist gets a message
// box, so the host's handling of those can be tested too.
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

static void reloadThroughHost(HWND dialog)
{
    HWND host = plugin.hwndParent;
    g_record.presses++;
    g_record.lastCount = (int)SendMessageA(host, WM_WA_IPC, 0, IPC_GETLISTLENGTH);
    if (g_record.lastCount == 0) {
        MessageBoxA(dialog, k_testPluginEmptyText, "Error", MB_OK);
        return;
    }
    SendMessageA(host, WM_WA_IPC, 0, IPC_WRITEPLAYLIST);
    char path[MAX_PATH];
    GetModuleFileNameA((HINSTANCE)GetWindowLongPtrA(host, GWLP_HINSTANCE), path, MAX_PATH);
    char *slash = strrchr(path, '\\');
    lstrcpynA(slash ? slash + 1 : path, "winamp.m3u", 12);
    SendMessageA(host, WM_WA_IPC, 0, IPC_DELETE);
    COPYDATASTRUCT data = {IPC_PLAYFILE, (DWORD)lstrlenA(path) + 1, path};
    SendMessageA(host, WM_COPYDATA, 0, (LPARAM)&data);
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
