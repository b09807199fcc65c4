// The host player's general-purpose plug-in interface: the descriptor record
// it reads from the module and the requests the plug-in sends its main window.
#ifndef HOST_INTERFACE_H
#define HOST_INTERFACE_H

#include <windows.h>

#define GPPHDR_VER 0x10

struct winampGeneralPurposePlugin {
    int version;
    const char *description;
    int (*init)();
    void (*config)();
    void (*quit)();
    HWND hwndParent;       // written by the host: its main window
    HINSTANCE hDllInstance; // written by the host: this module
};

typedef winampGeneralPurposePlugin *(*winampGetGeneralPurposePluginProc)();

// Requests go to hwndParent with SendMessageA, message WM_WA_IPC, wParam 0
// and the request number in lParam.
#define WM_WA_IPC WM_USER
#define IPC_DELETE 101
#define IPC_WRITEPLAYLIST 120   // answers the index of the current entry
#define IPC_SETPLAYLISTPOS 121  // wParam: the entry to make current
#define IPC_GETLISTLENGTH 124
#define IPC_GETINIDIRECTORY 335 // players from 2.90: their settings folder
#define IPC_GETM3UDIRECTORY 337 // players from 5.11: the playlist file's folder

// The enqueue request is WM_COPYDATA with this dwData; lpData is the full
// name of a playlist file and cbData its length including the NUL.
#define IPC_PLAYFILE 100

// The module's one descriptor. The plug-in defines it; the sort run reads
// the host's window from it.
extern winampGeneralPurposePlugin plugin;

#endif
