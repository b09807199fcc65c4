// The stand-in host: a window with a playlist, the plug-in loader and the
// player's requests, plus an automation mode for demos and tests. Its command
// line, every option and the exit statuses: command_line.cpp, which --help
// prints.
#include <windows.h>
#include <commctrl.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "automation.h"
#include "command_line.h"
#include "export.h"
#include "faults.h"
#include "file_info.h"
#include "folders.h"
#include "host_window.h"
#include "player.h"
#include "playlist.h"
#include "plugins.h"
#include "text_coding.h"

static int g_timeoutMs;

static DWORD WINAPI watchdog(LPVOID)
{
    Sleep((DWORD)g_timeoutMs);
    printf("watchdog: no end after %d ms\n", g_timeoutMs);
    fflush(stdout);
    ExitProcess(k_exitWatchdog);
    return 0;
}

static bool dumpPlaylist(const char *path)
{
    FileForm form = ownFileForm();
    if (playlistWriteFile(&g_playlist, path, &form))
        return true;
    fprintf(stderr, "zemro_host: cannot write %s\n", path);
    return false;
}

static void printPlaylist(const char *label)
{
    printf("%s: %u entries\n", label, (unsigned)g_playlist.count);
    for (uint32_t i = 0; i < g_playlist.count; i++) {
        const HostEntry *entry = &g_playlist.entries[i];
        char minutes[16];
        formatLength(entry->length, minutes);
        printf("%u\t%d\t%s\t%s\t%s\n", (unsigned)(i + 1), (int)entry->length, minutes, entry->title,
               entry->location);
    }
    if (g_playlist.count > 0)
        printf("current: %u\n", (unsigned)(g_playlist.current + 1));
    fflush(stdout);
}

// The export's files of the loaded list, an hour old, the entries named
// (when named) without their info lines.
static bool startWithSavedFiles(const char *bareNumbers)
{
    unsigned char *bare = NULL;
    if (bareNumbers) {
        bare = (unsigned char *)calloc(g_playlist.count ? g_playlist.count : 1, 1);
        if (!bare || !markEntryNumbers(bareNumbers, g_playlist.count, bare)) {
            fprintf(stderr, "zemro_host: --start-saved-without-lengths %s names no entry of the %u\n", bareNumbers,
                    (unsigned)g_playlist.count);
            free(bare);
            return false;
        }
    }
    bool saved = startSaved(&g_playlist, bare);
    free(bare);
    if (!saved)
        fprintf(stderr, "zemro_host: cannot write the saved export's files\n");
    return saved;
}

// TEXT of --shown-title with its escapes undone, into title (size bytes
// with the NUL); false for an escape it does not know.
static bool unescape(const char *text, char *title, size_t size)
{
    size_t n = 0;
    for (const char *c = text; *c && n + 1 < size; c++) {
        char out = *c;
        if (out == '\\') {
            switch (*++c) {
            case 'n':
                out = '\n';
                break;
            case 'r':
                out = '\r';
                break;
            case 't':
                out = '\t';
                break;
            case '\\':
                out = '\\';
                break;
            default:
                return false;
            }
        }
        title[n++] = out;
    }
    title[n] = '\0';
    return true;
}

// "N,TEXT": entry N's title as a read of its tag since gave it; the list's
// modified state stays, as after the player's own reads.
static bool giveReadTitle(const char *option)
{
    char *comma;
    unsigned long n = strtoul(option, &comma, 10);
    static char title[k_titleChars];
    if (comma == option || *comma != ',' || n == 0 || n > g_playlist.count ||
        !unescape(comma + 1, title, sizeof title)) {
        fprintf(stderr, "zemro_host: --shown-title %s: no entry N of the %u, or an escape it does not know\n",
                option, (unsigned)g_playlist.count);
        return false;
    }
    HostEntry *entry = &g_playlist.entries[n - 1];
    if (unicodeText())
        ansiToUtf8(title, entry->title, sizeof entry->title);
    else
        lstrcpynA(entry->title, title, sizeof entry->title);
    entry->titleRead = 1;
    return true;
}

static bool loadStartPlaylist(const char *named)
{
    wchar_t folder[MAX_PATH], path[MAX_PATH];
    if (named) {
        if (widen(named, path) && loadPlaylistFile(&g_playlist, path))
            return true;
        fprintf(stderr, "zemro_host: cannot read playlist %s\n", named);
        return false;
    }
    // The bundled sample is optional: without it the host starts empty. The
    // Unicode players have one of their own, in UTF-8, with the mark that
    // the current one needs to read it so.
    if (!executableFolder(folder))
        return true;
    if (unicodeText() && pathInFolder(path, folder, L"sample.m3u8") &&
        GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) {
        loadPlaylistFile(&g_playlist, path); /* answer not used */
    } else if (pathInFolder(path, folder, L"sample.m3u")) {
        loadPlaylistFile(&g_playlist, path); /* answer not used */
    }
    return true;
}

// The named plug-ins, then the Plugins folder's; each gets its menu entry.
static int loadAllPlugins(HWND window, const Options *options)
{
    for (int i = 0; i < options->pluginCount; i++) {
        char error[MAX_PATH + 64];
        int index = loadPlugin(window, options->plugins[i], error, sizeof error);
        if (index < 0) {
            fprintf(stderr, "zemro_host: plug-in failed: %s\n", error);
            return k_exitNoPlugin;
        }
        addPluginMenuEntry(window, index);
    }
    int named = g_pluginCount;
    loadPluginsFolder(window);
    for (int i = named; i < g_pluginCount; i++)
        addPluginMenuEntry(window, i);
    for (int i = 0; i < g_pluginCount; i++)
        printf("plug-in %d: %s\n", i + 1, g_plugins[i].descriptor->description);
    fflush(stdout);
    return k_exitDone;
}

static int runMessageLoop()
{
    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return k_exitDone;
}

// Without a display (under Wine: no X server, or DISPLAY not set) no
// window can be made, and nothing else would tell why the host ended.
static HWND createMainWindow(const Options *options)
{
    HWND window = createHostWindow(GetModuleHandleA(NULL), options->printPositions != 0);
    if (!window)
        fprintf(stderr,
                "zemro_host: cannot make the main window (error %lu): is there a display? Under Wine "
                "the host needs an X display: DISPLAY set, or a run inside xvfb-run\n",
                (unsigned long)GetLastError());
    return window;
}

static int runHost(const Options *options)
{
    startPlayer(&options->player, &g_playlist);
    startFaults(&options->faults);
    startExport(&options->exporting);
    if (!startFileReads(&options->reads) || !loadStartPlaylist(options->playlist))
        return k_exitBadStart;
    if (options->current > 0) {
        if ((uint32_t)options->current > g_playlist.count) {
            fprintf(stderr, "zemro_host: --current %d names no entry\n", options->current);
            return k_exitBadStart;
        }
        g_playlist.current = (uint32_t)(options->current - 1);
    }
    if ((options->startSaved || options->savedWithoutLengths) && !startWithSavedFiles(options->savedWithoutLengths))
        return k_exitBadStart;
    if (options->startUnmodified)
        markListWritten();
    prepareFaultAtStart(&g_playlist);
    if (options->dumpBefore && !dumpPlaylist(options->dumpBefore))
        return k_exitBadStart;
    if (options->shownTitle && !giveReadTitle(options->shownTitle))
        return k_exitBadStart;
    HWND window = createMainWindow(options);
    if (!window)
        return k_exitNoWindow;
    refreshHostList(window);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    int status = loadAllPlugins(window, options);
    if (status == k_exitDone && options->printBefore)
        printPlaylist("before");
    if (status == k_exitDone && options->autoSort) {
        if (g_pluginCount == 0) {
            fprintf(stderr, "zemro_host: --auto-sort needs a plug-in\n");
            status = k_exitNoPlugin;
        } else {
            AutoResult result;
            status = runAutoSort(0, &options->automation, &result) == 0 ? k_exitDone : k_exitNotDriven;
            printPlaylist("after");
        }
    } else if (status == k_exitDone && options->printOnly) {
        printPlaylist("playlist");
    } else if (status == k_exitDone) {
        status = runMessageLoop();
    }
    if (options->dump && !dumpPlaylist(options->dump))
        status = status ? status : k_exitBadStart;
    if (IsWindow(window))
        removePluginMenuEntries(window);
    unloadPlugins();
    if (IsWindow(window))
        DestroyWindow(window);
    playlistFree(&g_playlist);
    stopFaults(); // lets go of the files it held
    startFileReads(NULL);
    return status;
}

int main(int argc, char **argv)
{
    Options options;
    if (!parseOptions(argc, argv, &options))
        return k_exitBadStart;
    if (options.help) {
        printUsage();
        return k_exitDone;
    }
    // A run that ends by itself may hang inside a plug-in; a person ends
    // their own.
    bool automated = options.autoSort || options.printOnly;
    g_timeoutMs = options.timeoutMs >= 0 ? options.timeoutMs : automated ? k_automatedTimeoutMs : 0;
    if (g_timeoutMs > 0)
        CloseHandle(CreateThread(NULL, 0, watchdog, NULL, 0, NULL));
    // A real host registers the common controls for its own windows; a
    // plug-in must not rely on it (gen_zemro registers its progress bar's
    // class itself), but it finds them registered, as in the player.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    int status = runHost(&options);
    fflush(stdout);
    return status;
}
