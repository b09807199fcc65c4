// Loading general-purpose plug-ins the way the host does.
#ifndef HOST_PLUGINS_H
#define HOST_PLUGINS_H

#include <windows.h>
#include "plugin_descriptor.h"

static const int k_maxPlugins = 32;

struct LoadedPlugin {
    HMODULE module;
    PluginDescriptor *descriptor;
    char path[MAX_PATH];
};

extern LoadedPlugin g_plugins[k_maxPlugins];
extern int g_pluginCount;

// LoadLibrary, the export, the two handles and init. Returns the plug-in's
// index, for the caller to offer it (a menu entry), or -1 with the reason in
// error.
int loadPlugin(HWND mainWindow, const char *path, char *error, int errorSize);

// Every gen_*.dll in the Plugins folder beside the executable; failures are
// reported on standard error and skipped. Returns how many were loaded.
int loadPluginsFolder(HWND mainWindow);

// quit and FreeLibrary for each, the last loaded first.
void unloadPlugins();

#endif
