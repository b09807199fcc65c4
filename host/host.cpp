// The stand-in host: a window with a playlist, the plug-in loader and the
// player's requests, plus an automation mode for demos and tests.
//
//   zemro_host [options] [playlist.m3u]
//
// Without a playlist it loads sample.m3u from its own folder, if there; the
// unicode player loads sample.m3u8 (UTF-8) instead when that is there.
//   --player GEN     the player generation it stands in for (default unicode):
//                    classic          before 2.90: answers 1 to every request
//                                     it does not know, 335 and 337 too;
//                                     exports winamp.m3u beside its executable
//                    settings-folder  2.90 to 5.10: 335 names <cwd>\Settings,
//                                     the export goes there; 337 answers 1
//                    playlist-folder  5.11 and later: 337 names <cwd>\Playlists,
//                                     the export goes there; 335 as above
//                    unicode          5.3 and later: as playlist-folder, with
//                                     Unicode text: each export writes
//                                     winamp.m3u in the ANSI code page
//                                     (characters it cannot hold become '?')
//                                     and winamp.m3u8 in UTF-8; it reads a
//                                     .m3u8 file as UTF-8 and any other as ANSI
//                    <cwd> is the folder the host is started in; the folders are
//                    created when first needed. The version request (0) answers
//                    0x2081, 0x2095, 0x5011 and 0x5666.
//   --plugin DLL     load this plug-in too (before those of the Plugins folder)
//   --current N      make entry N (from 1) of the loaded playlist current
//   --print-before   print the playlist once loaded
//   --print-only     print the playlist and exit, showing no dialog
//   --auto-sort      open the first plug-in's dialog, press its default
//                    button, close it, print the playlist and exit
//   --presses N      press the button N times in that one opening (default 1)
//   --hold-ms MS     keep the dialog up MS milliseconds after the last press
//   --screenshot F   save the desktop as a BMP file after the last press
//   --dump FILE      at exit, write the playlist to FILE in the export form,
//                    its text as the playlist holds it (UTF-8 for unicode)
//   --dump-before FILE  the same, as soon as the playlist is loaded
//   --timeout-ms MS  end the process with status 5 after MS (default 60000)
//
// The current entry: the export request (120) and the position request
// (125) answer its index from 0; the set-position request (121) with an
// index of the playlist makes that entry current (any other index changes
// nothing) and leaves playback alone. Clearing (101) leaves no entry but
// index 0; an enqueue leaves the current entry as it was. The list marks it
// as "> N".
//
// For fault injection:
//   --long-entries   keep locations and titles whole up to 4095 bytes
//                    (a player cuts them at 259 and 255 characters)
//   --report-count N answer the list length request with N, whatever the
//                    playlist holds; -2147483648 to 4294967295, a negative N
//                    as the 32-bit pattern it stands for
//   --report-current N  answer the export request with N instead of the
//                    current entry's index; the same range as --report-count
//   --print-positions  print "set position: <index>" (wParam as a signed
//                    number) for each set-position request (121), as it
//                    arrives, whether or not it names an entry
//   --export-copy FOLDER  after each export, put a byte-exact copy of each
//                    file it left (winamp.m3u, winamp.m3u8) into FOLDER, and
//                    remove the copy of a file it left none of
//   --export-fault KIND  make the export request go wrong; each applies to
//                    every file the export writes (for the unicode player
//                    winamp.m3u and winamp.m3u8), in its generation's folder:
//                    no-file     leave no file (any old one deleted)
//                    folder      leave a folder of the file's name instead
//                    locked      write it, then hold it open sharing nothing,
//                                so it cannot be opened at all
//                    read-only   write it and give it the read-only attribute
//                    no-write-sharing  write it, then hold it open sharing
//                                reading only, so it cannot be opened for
//                                writing
//                    disk-full   write it with LF line ends alone, then fill
//                                its disk with winamp.m3u.fill beside it
//                    stale       write no new export: leave the file holding
//                                the playlist as it is, last written an
//                                hour ago
//                    stale-m3u8  write winamp.m3u as usual, and beside it a
//                                winamp.m3u8 last written an hour ago holding
//                                as many other entries (the playlist
//                                reversed, each location after "stale-")
//                    cut-short   fill the disk with winamp.m3u.fill, then free
//                                half the file's size and write it: the file
//                                stops where the disk ends (at a block's end
//                                where the disk frees whole blocks)
//                    no-last-line-end  write it without its last CR LF
//                    A held file stays open until the next export or exit.
//
// A printed playlist is a line "<label>: <N> entries" (label "before" or
// "after"), then one line per entry, fields separated by one TAB:
//   <position from 1> <length in seconds, -1 unknown> <m:ss, empty if
//   unknown> <title> <location>
// and, when there are entries, "current: <position from 1>". Text is printed
// as the playlist holds it (UTF-8 for the unicode player).
// With --auto-sort the host also prints, as they happen: "pressed <n>" after
// each press has returned, "message box: <caption>: <text>" for each one
// dismissed, "progress bar: enabled|disabled <position>/<maximum>" for each
// bar in the dialog after the last press, "screenshot: <file>" and
// "holding <ms> ms". Lines end in CR LF, as the C runtime writes text.
// Exit status: 0 all went well; 1 a message box appeared or the dialog
// could not be driven; 2 bad command line, unreadable playlist, a --current
// that names no entry or a dump not written; 3 a named plug-in failed to
// load or none is loaded for --auto-sort; 4 the window could not be
// created; 5 the watchdog fired.
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "automation.h"
#include "export.h"
#include "faults.h"
#include "folders.h"
#include "host_window.h"
#include "player.h"
#include "playlist.h"
#include "plugins.h"

static const int k_maxNamedPlugins = 8;

struct Options {
    const char *playlist;
    const char *plugins[k_maxNamedPlugins];
    int pluginCount;
    int printBefore;
    int printOnly;
    int autoSort;
    AutoOptions automation;
    const char *dump;
    const char *dumpBefore;
    int timeoutMs;
    PlayerGeneration player;
    int current; // from 1; 0 when not given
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

// An answer of the fault options: any 32-bit value, signed or not.
static bool parseAnswer(const char *text, int *overrides, LRESULT *answer)
{
    char *end;
    long long n = strtoll(text, &end, 10);
    if (end == text || *end != '\0' || n < INT32_MIN || n > (long long)UINT32_MAX)
        return false;
    *overrides = 1;
    *answer = (LRESULT)(DWORD)n;
    return true;
}

static bool parseOptions(int argc, char **argv, Options *options)
{
    memset(options, 0, sizeof *options);
    options->automation.presses = 1;
    options->timeoutMs = 60000;
    options->player = k_unicodePlayer;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        const char *value = i + 1 < argc ? argv[i + 1] : NULL;
        bool takesValue = true;
        if (strcmp(arg, "--plugin") == 0 && value && options->pluginCount < k_maxNamedPlugins)
            options->plugins[options->pluginCount++] = value;
        else if (strcmp(arg, "--presses") == 0 && value && parseCount(value, &options->automation.presses))
            ;
        else if (strcmp(arg, "--hold-ms") == 0 && value && parseCount(value, &options->automation.holdMs))
            ;
        else if (strcmp(arg, "--timeout-ms") == 0 && value && parseCount(value, &options->timeoutMs))
            ;
        else if (strcmp(arg, "--current") == 0 && value && parseCount(value, &options->current) &&
                 options->current > 0)
            ;
        else if (strcmp(arg, "--player") == 0 && value && playerGenerationNamed(value, &options->player))
            ;
        else if (strcmp(arg, "--export-copy") == 0 && value)
            g_exportCopyFolder = value;
        else if (strcmp(arg, "--screenshot") == 0 && value)
            options->automation.screenshot = value;
        else if (strcmp(arg, "--dump") == 0 && value)
            options->dump = value;
        else if (strcmp(arg, "--dump-before") == 0 && value)
            options->dumpBefore = value;
        else if (strcmp(arg, "--report-count") == 0 && value &&
                 parseAnswer(value, &g_faults.overridesListLength, &g_faults.listLengthAnswer))
            ;
        else if (strcmp(arg, "--report-current") == 0 && value &&
                 parseAnswer(value, &g_faults.overridesCurrent, &g_faults.currentAnswer))
            ;
        else if (strcmp(arg, "--export-fault") == 0 && value && exportFaultNamed(value, &g_faults.exportFault))
            ;
        else {
            takesValue = false;
            if (strcmp(arg, "--print-before") == 0)
                options->printBefore = 1;
            else if (strcmp(arg, "--print-only") == 0)
                options->printOnly = 1;
            else if (strcmp(arg, "--auto-sort") == 0)
                options->autoSort = 1;
            else if (strcmp(arg, "--print-positions") == 0)
                g_printPositions = 1;
            else if (strcmp(arg, "--long-entries") == 0)
                g_playlist.longEntries = 1;
            else if (arg[0] != '-' && !options->playlist)
                options->playlist = arg;
            else {
                fprintf(stderr, "zemro_host: bad option or missing value: %s\n", arg);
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

static bool loadStartPlaylist(const char *named)
{
    if (named) {
        if (loadPlaylistFile(&g_playlist, named))
            return true;
        fprintf(stderr, "zemro_host: cannot read playlist %s\n", named);
        return false;
    }
    // The bundled sample is optional: without it the host starts empty. The
    // Unicode player has one of its own, in UTF-8.
    char folder[MAX_PATH], path[MAX_PATH];
    if (!executableFolder(folder))
        return true;
    if (g_player.generation == k_unicodePlayer && pathInFolder(path, folder, "sample.m3u8") &&
        GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) {
        loadPlaylistFile(&g_playlist, path); /* answer not used */
    } else if (pathInFolder(path, folder, "sample.m3u")) {
        loadPlaylistFile(&g_playlist, path); /* answer not used */
    }
    return true;
}

static int loadAllPlugins(HWND window, const Options *options)
{
    for (int i = 0; i < options->pluginCount; i++) {
        char error[MAX_PATH + 64];
        if (loadPlugin(window, options->plugins[i], error, sizeof error) < 0) {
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

static int runHost(const Options *options)
{
    choosePlayer(options->player, &g_playlist);
    if (!loadStartPlaylist(options->playlist))
        return 2;
    if (options->current > 0) {
        if ((uint32_t)options->current > g_playlist.count) {
            fprintf(stderr, "zemro_host: --current %d names no entry\n", options->current);
            return 2;
        }
        g_playlist.current = (uint32_t)(options->current - 1);
    }
    if (options->dumpBefore && !playlistWriteFile(&g_playlist, options->dumpBefore)) {
        fprintf(stderr, "zemro_host: cannot write %s\n", options->dumpBefore);
        return 2;
    }
    HWND window = createHostWindow(GetModuleHandleA(NULL));
    if (!window)
        return 4;
    refreshHostList(window);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    int status = loadAllPlugins(window, options);
    if (status == 0 && options->printBefore)
        printPlaylist("before");
    if (status == 0 && options->autoSort) {
        if (g_pluginCount == 0) {
            fprintf(stderr, "zemro_host: --auto-sort needs a plug-in\n");
            status = 3;
        } else {
            AutoResult result;
            status = runAutoSort(0, &options->automation, &result);
            printPlaylist("after");
        }
    } else if (status == 0 && options->printOnly) {
        printPlaylist("playlist");
    } else if (status == 0) {
        status = runMessageLoop();
    }
    if (options->dump && !playlistWriteFile(&g_playlist, options->dump)) {
        fprintf(stderr, "zemro_host: cannot write %s\n", options->dump);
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
