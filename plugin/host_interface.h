// The host player's general-purpose plug-in interface: the descriptor record
// it reads from the module and the requests the plug-in sends its main window.
#ifndef HOST_INTERFACE_H
#define HOST_INTERFACE_H

#include <windows.h>

#include "player_requests.h"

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

// The module's one descriptor.
extern winampGeneralPurposePlugin plugin;

#endif
