// Plug-in loading in the host's documented order: load, ask for the
// descriptor, write the two handles, init; quit and unload at exit.
#include "plugins.h"

#include <stdio.h>
#include <string.h>

#include "host_window.h"

LoadedPlugin g_plugins[HOST_MAX_PLUGINS];
int g_pluginCount;

static int fail(char *error, int errorSize, const char *reason, const char *path)
{
    snprintf(error, errorSize, "%s: %s", path, reason);
    return -1;
}

int loadPlugin(HWND mainWindow, const char *path, char *error, int errorSize)
{
    if (g_pluginCount == HOST_MAX_PLUGINS)
        return fail(error, errorSize, "too many plug-ins", path);
    HMODULE module = LoadLibraryA(path);
    if (!module)
        return fail(error, errorSize, "cannot be loaded", path);
    winampGetGeneralPurposePluginProc get =
        (winampGetGeneralPurposePluginProc)(void *)GetProcAddress(module, "winampGetGeneralPurposePlugin");
    winampGeneralPurposePlugin *descriptor = get ? get() : NULL;
    const char *reason = NULL;
    if (!get)
        reason = "no winampGetGeneralPurposePlugin export";
    else if (!descriptor)
        reason = "no descriptor";
    else if (descriptor->version != GPPHDR_VER)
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
        FreeLibrary(module);
        return fail(error, errorSize, reason, path);
    }
    LoadedPlugin *p = &g_plugins[g_pluginCount];
    p->module = module;
    p->descriptor = descriptor;
    lstrcpynA(p->path, path, MAX_PATH);
    addPluginMenuEntry(mainWindow, g_pluginCount, descriptor->description);
    return g_pluginCount++;
}

int loadPluginsFolder(HWND mainWindow)
{
    char folder[MAX_PATH];
    DWORD n = GetModuleFileNameA(NULL, folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return 0;
    char *slash = strrchr(folder, '\\');
    if (slash)
        slash[1] = '\0';
    else
        folder[0] = '\0';
    char pattern[MAX_PATH];
    if (snprintf(pattern, sizeof pattern, "%sPlugins\\gen_*.dll", folder) >= (int)sizeof pattern)
        return 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int loaded = 0;
    do {
        char path[MAX_PATH], error[MAX_PATH + 64];
        if (snprintf(path, sizeof path, "%sPlugins\\%s", folder, found.cFileName) >= (int)sizeof path)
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
        LoadedPlugin *p = &g_plugins[--g_pluginCount];
        DeleteMenu(GetMenu(p->descriptor->hwndParent), IDM_PLUGIN_FIRST + g_pluginCount, MF_BYCOMMAND);
        p->descriptor->quit();
        FreeLibrary(p->module);
        memset(p, 0, sizeof *p);
    }
}
