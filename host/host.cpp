// The stand-in host: a window with a playlist, the plug-in loader and the
// four requests of the player, plus an automation mode for demos and tests.
//
//   zemro_host [options] [playlist.m3u]
//
// Without a playlist it loads sample.m3u from its own folder, if there.
//   --plugin DLL     load this plug-in too (before those of the Plugins folder)
//   --print-before   print the playlist once loaded
//   --print-only     print the playlist and exit, showing no dialog
//   --auto-sort      open the first plug-in's dialog, press its default
//                    button, close it, print the playlist and exit
//   --presses N      press the button N times in that one opening (default 1)
//   --hold-ms MS     keep the dialog up MS milliseconds after the last press
//   --screenshot F   save the desktop as a BMP file after the last press
//   --dump FILE      at exit, write the playlist to FILE in the export form
//   --dump-before FILE  the same, as soon as the playlist is loaded
//   --timeout-ms MS  end the process with status 5 after MS (default 60000)
//
// For fault injection:
//   --long-entries   keep locations and titles whole up to 4095 characters
//                    (a player cuts them at 259 and 255)
//   --report-count N answer the list length request with N, whatever the
//                    playlist holds; -2147483648 to 4294967295, a negative N
//                    as the 32-bit pattern it stands for
//   --export-fault KIND  make the export request go wrong:
//                    no-file     leave no winamp.m3u (any old one deleted)
//                    folder      leave a folder named winamp.m3u instead
//                    locked      write it, then hold it open sharing nothing,
//                                so it cannot be opened at all
//                    read-only   write it and give it the read-only attribute
//                    no-write-sharing  write it, then hold it open sharing
//                                reading only, so it cannot be opened for
//                                writing
//                    disk-full   write it with LF line ends alone, then fill
//                                its disk with winamp.m3u.fill beside it
//                    A held file stays open until the next export or exit.
//
// A printed playlist is a line "<label>: <N> entries" (label "before" or
// "after") and then one line per entry, fields separated by one TAB:
//   <position from 1> <length in seconds, -1 unknown> <m:ss, empty if
//   unknown> <title> <location>
// With --auto-sort the host also prints, as they happen: "pressed <n>" after
// each press has returned, "message box: <caption>: <text>" for each one
// dismissed, "progress bar: enabled|disabled <position>/<maximum>" for each
// bar in the dialog after the last press, "screenshot: <file>" and
// "holding <ms> ms". Lines end in CR LF, as the C runtime writes text.
// Exit status: 0 all went well; 1 a message box appeared or the dialog
// could not be driven; 2 bad command line, unreadable playlist or a dump
// not written; 3 a named plug-in failed to load or none is loaded for
// --auto-sort; 4 the window could not be created; 5 the watchdog fired.
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "automation.h"
#include "host_window.h"
#include "playlist.h"
#include "plugins.h"

#define k_MaxNamedPlugins 8

struct Options {
    const char *playlist;
    const char *plugins[k_MaxNamedPlugins];
    int pluginCount;
    int printBefore;
    int printOnly;
    int autoSort;
    AutoOptions automation;
    const char *dump;
    const char *dumpBefore;
    int timeoutMs;
};

static int g_timeoutMs;

static DWORD WINAPI watchdog(LPVOID)
{
    Sleep((DWORD)g_timeoutMs);
    printf("watchdog: no end after %d ms\n", g_timeoutMs);
    fflush(stdout);
    ExitProcess(5);
    return 0;
}

static bool parseCount(const char *text, int *value)
{
    char *end;
    long n = strtol(text, &end, 10);
    if (end == text || *end != '\0' || n < 0 || n > 100000000)
        return false;
    *value = (int)n;
    return true;
}

static bool parseReportedCount(const char *text)
{
    char *end;
    long long n = strtoll(text, &end, 10);
    if (end == text || *end != '\0' || n < INT32_MIN || n > (long long)UINT32_MAX)
        return false;
    g_faults.reportsCount = 1;
    g_faults.reportedCount = (LRESULT)(DWORD)n;
    return true;
}

static bool parseExportFault(const char *text)
{
    static const struct { const char *name; ExportFault fault; } kinds[] = {
        {"no-file", EXPORT_NO_FILE}, {"folder", EXPORT_FOLDER}, {"locked", EXPORT_LOCKED},
        {"read-only", EXPORT_READ_ONLY}, {"no-write-sharing", EXPORT_NO_WRITE_SHARING},
        {"disk-full", EXPORT_DISK_FULL}};
    for (size_t i = 0; i < sizeof kinds / sizeof kinds[0]; i++) {
        if (strcmp(text, kinds[i].name) == 0) {
            g_faults.exportFault = kinds[i].fault;
            return true;
        }
    }
    return false;
}

static bool parseOptions(int argc, char **argv, Options *o)
{
    memset(o, 0, sizeof *o);
    o->automation.presses = 1;
    o->timeoutMs = 60000;
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        const char *value = i + 1 < argc ? argv[i + 1] : NULL;
        bool takesValue = true;
        if (strcmp(a, "--plugin") == 0 && value && o->pluginCount < k_MaxNamedPlugins)
            o->plugins[o->pluginCount++] = value;
        else if (strcmp(a, "--presses") == 0 && value && parseCount(value, &o->automation.presses))
            ;
        else if (strcmp(a, "--hold-ms") == 0 && value && parseCount(value, &o->automation.holdMs))
            ;
        else if (strcmp(a, "--timeout-ms") == 0 && value && parseCount(value, &o->timeoutMs))
            ;
        else if (strcmp(a, "--screenshot") == 0 && value)
            o->automation.screenshot = value;
        else if (strcmp(a, "--dump") == 0 && value)
            o->dump = value;
        else if (strcmp(a, "--dump-before") == 0 && value)
            o->dumpBefore = value;
        else if (strcmp(a, "--report-count") == 0 && value && parseReportedCount(value))
            ;
        else if (strcmp(a, "--export-fault") == 0 && value && parseExportFault(value))
            ;
        else {
            takesValue = false;
            if (strcmp(a, "--print-before") == 0)
                o->printBefore = 1;
            else if (strcmp(a, "--print-only") == 0)
                o->printOnly = 1;
            else if (strcmp(a, "--auto-sort") == 0)
                o->autoSort = 1;
            else if (strcmp(a, "--long-entries") == 0)
                g_playlist.longEntries = 1;
            else if (a[0] != '-' && !o->playlist)
                o->playlist = a;
            else {
                fprintf(stderr, "zemro_host: bad option or missing value: %s\n", a);
                return false;
            }
        }
        if (takesValue)
            i++;
    }
    return true;
}

static void printPlaylist(const char *label)
{
    printf("%s: %u entries\n", label, (unsigned)g_playlist.count);
    for (uint32_t i = 0; i < g_playlist.count; i++) {
        const HostEntry *e = &g_playlist.entries[i];
        char shown[16];
        formatLength(e->length, shown);
        printf("%u\t%d\t%s\t%s\t%s\n", (unsigned)(i + 1), (int)e->length, shown, e->title, e->location);
    }
    fflush(stdout);
}

static bool loadStartPlaylist(const char *named)
{
    if (named) {
        if (playlistAppendFile(&g_playlist, named))
            return true;
        fprintf(stderr, "zemro_host: cannot read playlist %s\n", named);
        return false;
    }
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(NULL, path, MAX_PATH);
    char *slash = n > 0 && n < MAX_PATH ? strrchr(path, '\\') : NULL;
    if (!slash)
        return true;
    lstrcpynA(slash + 1, "sample.m3u", (int)(MAX_PATH - (slash + 1 - path)));
    // The bundled sample is optional: without it the host starts empty.
    playlistAppendFile(&g_playlist, path);
    return true;
}

static int loadAllPlugins(HWND window, const Options *o)
{
    for (int i = 0; i < o->pluginCount; i++) {
        char error[MAX_PATH + 64];
        if (loadPlugin(window, o->plugins[i], error, sizeof error) < 0) {
            fprintf(stderr, "zemro_host: plug-in failed: %s\n", error);
            return 3;
        }
    }
    loadPluginsFolder(window);
    for (int i = 0; i < g_pluginCount; i++)
        printf("plug-in %d: %s\n", i + 1, g_plugins[i].descriptor->description);
    fflush(stdout);
    return 0;
}

static int runMessageLoop()
{
    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

static int runHost(const Options *o)
{
    if (!loadStartPlaylist(o->playlist))
        return 2;
    if (o->dumpBefore && !playlistWriteFile(&g_playlist, o->dumpBefore)) {
        fprintf(stderr, "zemro_host: cannot write %s\n", o->dumpBefore);
        return 2;
    }
    HWND window = createHostWindow(GetModuleHandleA(NULL));
    if (!window)
        return 4;
    refreshHostList(window);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    int status = loadAllPlugins(window, o);
    if (status == 0 && o->printBefore)
        printPlaylist("before");
    if (status == 0 && o->autoSort) {
        if (g_pluginCount == 0) {
            fprintf(stderr, "zemro_host: --auto-sort needs a plug-in\n");
            status = 3;
        } else {
            AutoResult result;
            status = runAutoSort(0, &o->automation, &result);
            printPlaylist("after");
        }
    } else if (status == 0 && o->printOnly) {
        printPlaylist("playlist");
    } else if (status == 0) {
        status = runMessageLoop();
    }
    if (o->dump && !playlistWriteFile(&g_playlist, o->dump)) {
        fprintf(stderr, "zemro_host: cannot write %s\n", o->dump);
        status = status ? status : 2;
    }
    unloadPlugins();
    if (IsWindow(window))
        DestroyWindow(window);
    playlistFree(&g_playlist);
    return status;
}

int main(int argc, char **argv)
{
    Options options;
    if (!parseOptions(argc, argv, &options))
        return 2;
    g_timeoutMs = options.timeoutMs;
    if (g_timeoutMs > 0)
        CloseHandle(CreateThread(NULL, 0, watchdog, NULL, 0, NULL));
    // A real host registers the common controls before any plug-in asks for
    // a progress bar; the plug-in relies on it.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    int status = runHost(&options);
    fflush(stdout);
    return status;
}
