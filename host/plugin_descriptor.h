// The record a general-purpose plug-in hands the player, in the layout the
// player publishes for it: the one thing the host shares with a plug-in's
// build. It is written here rather than taken from the plug-in, so that the
// host builds from its own folder alone; a test checks that the two layouts
// agree.
#ifndef HOST_PLUGIN_DESCRIPTOR_H
#define HOST_PLUGIN_DESCRIPTOR_H

#include <windows.h>

// The version of the layout below; a record of any other is not loaded.
static const int k_descriptorVersion = 0x10;

struct PluginDescriptor {
    int version;
    const char *description;
    int (*init)();          // non-zero: the plug-in refuses to run
    void (*config)();
    void (*quit)();
    HWND hwndParent;        // written by the host before init: its main window
    HINSTANCE hDllInstance; // written by the host before init: the plug-in's module
};

// The module's export "winampGetGeneralPurposePlugin".
typedef PluginDescriptor *(*GetPluginDescriptor)();

#endif
