// Plug-in loading in the host's documented order: load, ask for the
// descriptor, write the two handles, init; quit and unload at exit.
#include "plugins.h"

#include <stdio.h>
#include <string.h>

#include "folders.h"

// Keeps the loaded plug-ins in a fixed table, filled from the front and emptied from the back.
// loadPluginsFolder passes each matching file to loadPlugin, which adds a slot only once init has
// succeeded, so every slot below g_pluginCount holds a running plug-in. An index stays good until
// unloadPlugins, the one place that shrinks the table.
LoadedPlugin g_plugins[k_maxPlugins];
int g_pluginCount;

static int fail(char *error, int errorSize, const char *reason, const char *path)
{
    snprintf(error, errorSize, "%s: %s", path, reason);
    return -1;
}

int loadPlugin(HWND mainWindow, const char *path, char *error, int errorSize)
{
    // Tested before loading, so a full table runs none of the module's code.
    if (g_pluginCount == k_maxPlugins)
        return fail(error, errorSize, "too many plug-ins", path);
    HMODULE module = LoadLibraryA(path);
    if (!module)
        return fail(error, errorSize, "cannot be loaded", path);
    GetPluginDescriptor get = (GetPluginDescriptor)(void *)GetProcAddress(module, "winampGetGeneralPurposePlugin");
    PluginDescriptor *descriptor = get ? get() : NULL;
    // The first failed test gives the reason. The version comes before the function pointers
    // because their places in the record depend on it.
    const char *reason = NULL;
    if (!get)
        reason = "no winampGetGeneralPurposePlugin export";
    else if (!descriptor)
        reason = "no descriptor";
    else if (descriptor->version != k_descriptorVersion)
        reason = "wrong descriptor version";
    else if (!descriptor->init || !descriptor->config || !descriptor->quit)
        reason = "descriptor lacks a function";
    if (!reason) {
        descriptor->hwndParent = mainWindow;
        descriptor->hDllInstance = module;
        // A plug-in refuses to run by answering init with non-zero; it is then
        // unloaded without quit, as it never started.
        if (descriptor->init() != 0)
            reason = "init failed";
    }
    if (reason) {
        // The reason is the host's own literal, so it outlives the module.
        FreeLibrary(module);
        return fail(error, errorSize, reason, path);
    }
    LoadedPlugin *loaded = &g_plugins[g_pluginCount];
    loaded->module = module;
    loaded->descriptor = descriptor;
    lstrcpynA(loaded->path, path, MAX_PATH);
    // Answers the index just filled, 0 for the first plug-in.
    return g_pluginCount++;
}

int loadPluginsFolder(HWND mainWindow)
{
    char folder[MAX_PATH], plugins[MAX_PATH], pattern[MAX_PATH];
    if (!executableFolder(folder) || !pathInFolder(plugins, folder, "Plugins") ||
        !pathInFolder(pattern, plugins, "gen_*.dll"))
        return 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int loaded = 0;
    do {
        char path[MAX_PATH], error[MAX_PATH + 64];
        // In a do-while, continue goes to the condition, so the search still moves to the next
        // file.
        if (!pathInFolder(path, plugins, found.cFileName))
            continue;
        if (loadPlugin(mainWindow, path, error, sizeof error) >= 0)
            loaded++;
        else
            fprintf(stderr, "plug-in skipped: %s\n", error);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return loaded;
}

void unloadPlugins()
{
    while (g_pluginCount > 0) {
        // The count drops first, so a plug-in is already outside the table while its quit runs.
        LoadedPlugin *last = &g_plugins[--g_pluginCount];
        last->descriptor->quit();
        // Comes after quit, whose code lies in the module.
        FreeLibrary(last->module);
        memset(last, 0, sizeof *last);
    }
}
