// The module's face to the host: the descriptor, its entry points and the
// one export that hands the descriptor over.
#include <windows.h>
#include <commctrl.h>

#include "author.h"
#include "host_interface.h"
#include "resource.h"
#include "sort_dialog.h"
#include "version.h"

static int init()
{
    return 0;
}

static void config()
{
    // The dialog's bar needs its class; a host normally has registered it,
    // but registering again costs nothing and spares a dialog that fails.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    DialogBoxParamA(plugin.hDllInstance, MAKEINTRESOURCEA(IDD_SORT), plugin.hwndParent,
                    sortDialogProc, 0);
}

static void quit()
{
}

winampGeneralPurposePlugin plugin = {
    GPPHDR_VER,
    ZEMRO_AUTHOR "'s Zemro v" ZEMRO_VERSION_TEXT,
    init,
    config,
    quit,
    0, // hwndParent: written by the host
    0, // hDllInstance: written by the host
};

extern "C" __declspec(dllexport) winampGeneralPurposePlugin *__cdecl winampGetGeneralPurposePlugin()
{
    return &plugin;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
