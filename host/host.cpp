// The stand-in host: a window with a playlist, the plug-in loader and the
// player's requests, plus an automation mode for demos and tests. Its command
// line, every option and the exit codes are k_usage, just below, which
// --help prints.
#include <windows.h>
#include <commctrl.h>
#include <stddef.h>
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

static const char k_usage[] =
    "usage: zemro_host [options] [playlist]\n"
    "\n"
    "A stand-in for the player: a window that lists a playlist, loads general-purpose\n"
    "plug-ins and answers their requests as one generation of the player does. Its\n"
    "Plug-ins menu opens a plug-in's dialog. Without a playlist named it loads\n"
    "sample.m3u from its own folder, if there; the unicode and current players\n"
    "sample.m3u8.\n"
    "\n"
    "The player:\n"
    "  --player GEN       the generation it stands in for (default unicode):\n"
    "      classic          before 2.90: answers 1 to every request it does not\n"
    "                       know, 335 and 337 too; exports winamp.m3u beside\n"
    "                       zemro_host.exe; version 0x2081\n"
    "      settings-folder  2.90 to 5.10: 335 names DATA\\Settings, the export goes\n"
    "                       there; 337 answers 1; version 0x2095\n"
    "      playlist-folder  5.11 to 5.2x: 337 names DATA\\Playlists, the export goes\n"
    "                       there; 335 as above; version 0x5012\n"
    "      unicode          5.3 to 5.8: as playlist-folder, with Unicode text:\n"
    "                       each export writes winamp.m3u in the ANSI code page\n"
    "                       (characters it cannot hold become '?') and winamp.m3u8\n"
    "                       in UTF-8; it reads a .m3u8 file as UTF-8 (skipping a\n"
    "                       byte order mark) and any other as ANSI; 214 answers\n"
    "                       an entry's location in UTF-16; version 0x5066. It\n"
    "                       reads a line 2046 bytes at a time (the rest of a\n"
    "                       longer one is the next line) and keeps 259 bytes of\n"
    "                       a title; a location with :// in it, or a drive's\n"
    "                       root, it keeps up to 1039 UTF-16 units; any other it\n"
    "                       joins with the loaded file's folder and drops the\n"
    "                       entry, without a word, when that is over 259 units.\n"
    "                       Its export writes at most 1039 units of a location\n"
    "                       and 399 of a title\n"
    "      current          5.9: as unicode, except that its winamp.m3u8 begins\n"
    "                       with the byte order mark EF BB BF; it reads a file\n"
    "                       that begins with the mark as UTF-8 and any other,\n"
    "                       .m3u8 or not, as ANSI; an info line's fields between\n"
    "                       its length and its comma (-1 group-title=\"News\",T)\n"
    "                       stay with the entry and are written back; and its\n"
    "                       export writes the two files only when its list was\n"
    "                       modified (at start, by a clear, by an enqueue) since\n"
    "                       it last wrote them, else nothing; it reads a line\n"
    "                       2046 UTF-16 units at a time and keeps 259 units of a\n"
    "                       title, and an info line without a title loses its\n"
    "                       length too; version 0x5092\n"
    "                     The version request (0) answers the version; 211 and 214\n"
    "                     (an index in wParam) answer 0 for an index outside the\n"
    "                     list, and at most 1039 characters of a location; 214\n"
    "                     answers 1 before unicode, as any request a player does\n"
    "                     not know.\n"
    "  --data-folder DIR  DATA, the folder of Settings\\ and Playlists\\ (default: the\n"
    "                     folder of zemro_host.exe); they are made when first needed\n"
    "  --plugin DLL       load this plug-in too, before the gen_*.dll files of the\n"
    "                     Plugins folder beside zemro_host.exe (up to 8 times)\n"
    "  --current N        make entry N (from 1) of the loaded playlist current\n"
    "  --start-unmodified start with the list not modified, as if the player had\n"
    "                     written its files since it loaded it (matters to current)\n"
    "  --start-saved      once the playlist is loaded, write the export's files of\n"
    "                     it, without a fault, and set their last write an hour\n"
    "                     back; then as --start-unmodified: a player that exported\n"
    "                     its list an hour ago and has not changed it since\n"
    "\n"
    "The current entry: the export request (120) and the position request (125)\n"
    "answer its index from 0; the set-position request (121) with an index of the\n"
    "playlist makes that entry current (any other index changes nothing) and leaves\n"
    "playback alone. Clearing (101) leaves no entry but index 0; an enqueue leaves\n"
    "the current entry as it was. The list marks it as \"> N\".\n"
    "\n"
    "Runs without a person:\n"
    "  --print-before     print the playlist once loaded\n"
    "  --print-only       print the playlist and exit, showing no dialog\n"
    "  --auto-sort        open the first plug-in's dialog, press its default\n"
    "                     button, close it, print the playlist and exit\n"
    "  --presses N        press the button N times in that one opening (default 1)\n"
    "  --print-press-times  after each press, print \"press <n> took <ms> ms\"\n"
    "  --hold-ms MS       keep the dialog up MS milliseconds after the last press\n"
    "  --screenshot FILE  save the desktop as a BMP file after the last press\n"
    "  --dump FILE        at exit, write the playlist to FILE in the form of the\n"
    "                     generation's own file, its text as the playlist holds it\n"
    "                     (UTF-8 for unicode and current, with the mark for current)\n"
    "  --dump-before FILE the same, as soon as the playlist is loaded\n"
    "  --print-positions  print \"set position: <index>\" (wParam as a signed\n"
    "                     number) for each set-position request (121), as it\n"
    "                     arrives, whether or not it names an entry\n"
    "  --timeout-ms MS    end the process with status 5 after MS milliseconds; 0\n"
    "                     never. Default: 60000 for a run with --auto-sort or\n"
    "                     --print-only, else never: a run by hand is not ended\n"
    "  --help             print this and exit\n"
    "\n"
    "Faults, for tests:\n"
    "  --long-entries     keep every entry as the file gives it, up to 4095 bytes\n"
    "                     of a line: nothing cut, joined or dropped, and the export\n"
    "                     writes it whole (a player before 5.3 keeps 259 and 255\n"
    "                     characters of a location and a title; unicode and\n"
    "                     current as above)\n"
    "  --report-version N answer the version request with N (1: a player that does\n"
    "                     not say, as it answers any request it does not know)\n"
    "  --report-count N   answer the list length request with N, whatever the\n"
    "                     playlist holds\n"
    "  --report-current N answer the export request with N instead of the current\n"
    "                     entry's index\n"
    "                     N of these three: -2147483648 to 4294967295, a negative\n"
    "                     N as the 32-bit pattern it stands for\n"
    "  --load-fault       an enqueue (WM_COPYDATA) loads nothing\n"
    "  --export-fault KIND  make the export request go wrong; each applies to every\n"
    "                     file the export writes (for the unicode player winamp.m3u\n"
    "                     and winamp.m3u8), in its generation's folder:\n"
    "      no-file          leave no file (any old one deleted)\n"
    "      folder           leave a folder of the file's name instead\n"
    "      locked           write it, then hold it open sharing nothing, so it\n"
    "                       cannot be opened at all\n"
    "      read-only        write it and give it the read-only attribute\n"
    "      no-write-sharing write it, then hold it open sharing reading only, so it\n"
    "                       cannot be opened for writing\n"
    "      disk-full        write it with LF line ends alone, then fill its disk\n"
    "                       with winamp.m3u.fill beside it\n"
    "      stale            write it as usual, then set its last write an hour back:\n"
    "                       the playlist as it is, its time as if no new export\n"
    "      stale-m3u8       once the playlist is loaded, leave a winamp.m3u8 last\n"
    "                       written an hour ago holding as many other entries (the\n"
    "                       playlist reversed, each location after \"stale-\"); each\n"
    "                       export writes winamp.m3u alone, as m3u-only\n"
    "      m3u8-held        as stale-m3u8, and another program holds that old\n"
    "                       winamp.m3u8 open sharing reading only while the export\n"
    "                       writes: winamp.m3u is fresh, the write of winamp.m3u8\n"
    "                       fails and the old one stays\n"
    "      m3u-only         write winamp.m3u alone: a winamp.m3u8 there stays as it\n"
    "                       was (with --start-saved: the list, an hour old)\n"
    "      unwritten        write nothing and say nothing, as a write that failed:\n"
    "                       the files there stay as they were\n"
    "      cut-short        fill the disk with winamp.m3u.fill, then free half the\n"
    "                       file's size and write it: the file stops where the disk\n"
    "                       ends (at a block's end where the disk frees whole blocks)\n"
    "      no-last-line-end write it without its last CR LF\n"
    "                     A held file stays open until the next export or exit.\n"
    "  --hold-export MS   after each export another program (a virus scanner, say)\n"
    "                     holds each file it wrote open for MS milliseconds, sharing\n"
    "                     reading and writing but not deleting, so that the file\n"
    "                     cannot be replaced; \"forever\": until the next export or\n"
    "                     exit. It lets go from a thread of its own.\n"
    "  --export-copy DIR  after each export, put a byte-exact copy of each file it\n"
    "                     left (winamp.m3u, winamp.m3u8) into DIR, and remove the\n"
    "                     copy of a file it left none of\n"
    "  --clock-lag S      after each export, set the last write of each file it\n"
    "                     wrote S seconds back, as a server whose clock lags does\n"
    "  --pause-after-export FILE  after each export (and its faults), make FILE and\n"
    "                     wait until another program removes it, at most 20 s: a\n"
    "                     test's moment to change the export's disk\n"
    "\n"
    "A printed playlist is a line \"<label>: <N> entries\" (label before, after or\n"
    "playlist), then one line per entry, fields separated by one TAB:\n"
    "  <position from 1> <length in seconds, -1 unknown> <m:ss, empty if unknown>\n"
    "  <title> <location>\n"
    "and, when there are entries, \"current: <position from 1>\". Text is printed as\n"
    "the playlist holds it (UTF-8 for the unicode player). With --auto-sort the host\n"
    "also prints, as they happen: \"pressed <n>\" after each press has returned,\n"
    "\"message box: <caption>: <text>\" for each one dismissed (a line break in the\n"
    "text as \\n), \"progress bar: enabled|disabled <position>/<maximum>\" for each\n"
    "bar in the dialog after the last press, \"screenshot: <file>\" and \"holding <ms>\n"
    "ms\". Lines end in CR LF, as the C runtime writes text.\n"
    "\n"
    "Exit status: 0 all went well (and --help); 1 a message box appeared or the\n"
    "dialog could not be driven; 2 bad command line, unreadable playlist, a\n"
    "--current that names no entry, a dump or a saved start not written; 3 a named\n"
    "plug-in failed to load or none is loaded for --auto-sort; 4 the main window\n"
    "could not be made (no display); 5 the watchdog of --timeout-ms ended the run.\n";

static const int k_maxNamedPlugins = 8;
static const int k_automatedTimeoutMs = 60000;

struct Options {
    const char *playlist;
    const char *plugins[k_maxNamedPlugins];
    int pluginCount;
    int printBefore;
    int printOnly;
    int autoSort;
    int printPositions;
    int help;
    AutoOptions automation;
    const char *dump;
    const char *dumpBefore;
    int timeoutMs; // -1 when not given
    int current;   // from 1; 0 when not given
    int startUnmodified;
    int startSaved;
    PlayerSettings player;
    FaultSettings faults;
    ExportSettings exporting;
};

// How an option's value is read, and into what kind of field.
enum OptionKind {
    k_flag,       // no value: the int field becomes 1
    k_count,      // 0 to 100000000, into an int
    k_positive,   // the same, above 0
    k_text,       // the value itself, into a const char *
    k_answer,     // any 32-bit value, into an AnswerOverride
    k_generation, // a player generation's name
    k_fault,      // an export fault's name
    k_hold,       // a count or "forever", into an int
    k_plugin,     // one more plug-in to load; no field
};

struct OptionEntry {
    const char *name;
    OptionKind kind;
    size_t field; // offset in Options
};

static const OptionEntry k_options[] = {
    {"--player", k_generation, offsetof(Options, player.generation)},
    {"--data-folder", k_text, offsetof(Options, player.dataFolder)},
    {"--plugin", k_plugin, 0 /* none */},
    {"--current", k_positive, offsetof(Options, current)},
    {"--start-unmodified", k_flag, offsetof(Options, startUnmodified)},
    {"--start-saved", k_flag, offsetof(Options, startSaved)},
    {"--print-before", k_flag, offsetof(Options, printBefore)},
    {"--print-only", k_flag, offsetof(Options, printOnly)},
    {"--auto-sort", k_flag, offsetof(Options, autoSort)},
    {"--presses", k_count, offsetof(Options, automation.presses)},
    {"--print-press-times", k_flag, offsetof(Options, automation.printPressTimes)},
    {"--hold-ms", k_count, offsetof(Options, automation.holdMs)},
    {"--screenshot", k_text, offsetof(Options, automation.screenshot)},
    {"--dump", k_text, offsetof(Options, dump)},
    {"--dump-before", k_text, offsetof(Options, dumpBefore)},
    {"--print-positions", k_flag, offsetof(Options, printPositions)},
    {"--timeout-ms", k_count, offsetof(Options, timeoutMs)},
    {"--help", k_flag, offsetof(Options, help)},
    {"--long-entries", k_flag, offsetof(Options, player.longEntries)},
    {"--report-version", k_answer, offsetof(Options, faults.version)},
    {"--report-count", k_answer, offsetof(Options, faults.listLength)},
    {"--report-current", k_answer, offsetof(Options, faults.current)},
    {"--load-fault", k_flag, offsetof(Options, faults.loadFails)},
    {"--export-fault", k_fault, offsetof(Options, faults.exportFault)},
    {"--hold-export", k_hold, offsetof(Options, faults.holdExportMs)},
    {"--export-copy", k_text, offsetof(Options, exporting.copyFolder)},
    {"--clock-lag", k_count, offsetof(Options, exporting.clockLagSeconds)},
    {"--pause-after-export", k_text, offsetof(Options, exporting.pauseFile)},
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
static bool parseAnswer(const char *text, AnswerOverride *answer)
{
    char *end;
    long long n = strtoll(text, &end, 10);
    if (end == text || *end != '\0' || n < INT32_MIN || n > (long long)UINT32_MAX)
        return false;
    answer->given = 1;
    answer->value = (LRESULT)(DWORD)n;
    return true;
}

static bool setOption(const OptionEntry *entry, const char *value, Options *options)
{
    void *field = (char *)options + entry->field;
    switch (entry->kind) {
    case k_flag:
        *(int *)field = 1;
        return true;
    case k_count:
        return parseCount(value, (int *)field);
    case k_positive:
        return parseCount(value, (int *)field) && *(int *)field > 0;
    case k_text:
        *(const char **)field = value;
        return true;
    case k_answer:
        return parseAnswer(value, (AnswerOverride *)field);
    case k_generation:
        return playerGenerationNamed(value, (PlayerGeneration *)field);
    case k_fault:
        return exportFaultNamed(value, (ExportFault *)field);
    case k_hold:
        if (strcmp(value, "forever") == 0) {
            *(int *)field = k_holdForever;
            return true;
        }
        return parseCount(value, (int *)field);
    case k_plugin:
        if (options->pluginCount == k_maxNamedPlugins)
            return false;
        options->plugins[options->pluginCount++] = value;
        return true;
    }
    return false;
}

static const OptionEntry *optionNamed(const char *name)
{
    for (size_t i = 0; i < sizeof k_options / sizeof k_options[0]; i++) {
        if (strcmp(name, k_options[i].name) == 0)
            return &k_options[i];
    }
    return NULL;
}

static bool parseOptions(int argc, char **argv, Options *options)
{
    memset(options, 0, sizeof *options);
    options->automation.presses = 1;
    options->timeoutMs = -1;
    options->player.generation = k_unicodePlayer;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        const OptionEntry *entry = optionNamed(arg);
        if (!entry && arg[0] != '-' && !options->playlist) {
            options->playlist = arg;
            continue;
        }
        const char *value = entry && entry->kind != k_flag ? (i + 1 < argc ? argv[++i] : NULL) : "";
        if (!entry || !value || !setOption(entry, value, options)) {
            fprintf(stderr, "zemro_host: bad option or missing value: %s (--help lists the options)\n", arg);
            return false;
        }
    }
    return true;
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

static bool loadStartPlaylist(const char *named)
{
    if (named) {
        if (loadPlaylistFile(&g_playlist, named))
            return true;
        fprintf(stderr, "zemro_host: cannot read playlist %s\n", named);
        return false;
    }
    // The bundled sample is optional: without it the host starts empty. The
    // Unicode players have one of their own, in UTF-8, with the mark that
    // the current one needs to read it so.
    char folder[MAX_PATH], path[MAX_PATH];
    if (!executableFolder(folder))
        return true;
    if (unicodeText() && pathInFolder(path, folder, "sample.m3u8") &&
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
    if (!loadStartPlaylist(options->playlist))
        return 2;
    if (options->current > 0) {
        if ((uint32_t)options->current > g_playlist.count) {
            fprintf(stderr, "zemro_host: --current %d names no entry\n", options->current);
            return 2;
        }
        g_playlist.current = (uint32_t)(options->current - 1);
    }
    if (options->startSaved && !startSaved(&g_playlist)) {
        fprintf(stderr, "zemro_host: cannot write the saved export's files\n");
        return 2;
    }
    if (options->startUnmodified)
        g_player.listModified = 0;
    prepareFaultAtStart(&g_playlist);
    if (options->dumpBefore && !dumpPlaylist(options->dumpBefore))
        return 2;
    HWND window = createMainWindow(options);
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
    if (options->dump && !dumpPlaylist(options->dump))
        status = status ? status : 2;
    unloadPlugins();
    if (IsWindow(window))
        DestroyWindow(window);
    playlistFree(&g_playlist);
    startFaults(NULL); // lets go of the files it held
    return status;
}

int main(int argc, char **argv)
{
    Options options;
    if (!parseOptions(argc, argv, &options))
        return 2;
    if (options.help) {
        fputs(k_usage, stdout);
        return 0;
    }
    // A run that ends by itself may hang inside a plug-in; a person ends
    // their own.
    bool automated = options.autoSort || options.printOnly;
    g_timeoutMs = options.timeoutMs >= 0 ? options.timeoutMs : automated ? k_automatedTimeoutMs : 0;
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
