// The whole sort run, timed inside a real modal dialog with a visible
// progress bar and a host window that answers the four requests, against the
// floor of copying the same playlist line by line through the same C runtime.
// Prints one table of medians and whether each target holds.
#include <windows.h>
#include <commctrl.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "host_interface.h"
#include "length_sort.h"
#include "playlist_item.h"
#include "sort_run.h"

winampGeneralPurposePlugin plugin = {GPPHDR_VER, "bench", nullptr, nullptr, nullptr, nullptr, nullptr};

namespace {

const int IDC_BAR = 1007;
const UINT WM_START_BENCH = WM_APP + 1;
const int TIMED_RUNS = 7;
const int MEMORY_RUNS = 5;
const uint32_t SIZES[] = {1000, 10000, 100000};

double secondsNow()
{
    static LARGE_INTEGER frequency;
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return (double)now.QuadPart / (double)frequency.QuadPart;
}

// ---- Playlists that look like real ones ----------------------------------

struct Entry {
    bool hasInfoLine;
    int length;
    std::string title;
    std::string location;
};

const char *const SYLLABLES[] = {"ka", "lo", "mi", "ra", "ven", "tor", "el", "sa", "du", "ne", "ri", "an",
                                 "bel", "co", "fu", "ga", "ha", "jo", "ly", "mar", "no", "pe", "qui", "sto"};
const char *const WORDS[] = {"Love",  "Night",  "Song",  "Blue", "Dance", "Heart", "Rain",  "Summer", "Fire",
                             "Dream", "Road",   "Light", "Time", "Home",  "Gold",  "River", "Moon",   "Wild",
                             "Again", "Forever", "Down", "Away", "Shadow", "Stone", "Girl",  "City",   "Train"};

struct Generator {
    std::mt19937 random;
    explicit Generator(uint32_t seed) : random(seed) {}
    uint32_t below(uint32_t n) { return (uint32_t)(random() % n); }

    std::string name(int syllables)
    {
        std::string s;
        for (int i = 0; i < syllables; ++i)
            s += SYLLABLES[below(sizeof SYLLABLES / sizeof *SYLLABLES)];
        s[0] = (char)(s[0] - 'a' + 'A');
        return s;
    }
    std::string words(int count)
    {
        std::string s;
        for (int i = 0; i < count; ++i) {
            if (i)
                s += ' ';
            s += WORDS[below(sizeof WORDS / sizeof *WORDS)];
        }
        return s;
    }

    // Most tracks last three to five minutes, whole seconds, so many share a
    // length; a few are short jingles, long mixes or streams of unknown length.
    int length()
    {
        uint32_t kind = below(100);
        if (kind < 70)
            return 150 + (int)below(180);
        if (kind < 88)
            return 1 + (int)below(900);
        if (kind < 97)
            return 900 + (int)below(2701);
        return -1;
    }

    Entry entry()
    {
        Entry e;
        std::string artist = name(2 + (int)below(2)) + (below(3) == 0 ? " & The " + words(1) + "s" : "");
        std::string song = words(1 + (int)below(4));
        e.length = length();
        e.title = artist + " - " + song;
        if (e.length < 0) {
            e.location = "http://radio" + std::to_string(below(900)) + ".example.net:8000/" + name(2) + ".mp3";
        } else {
            char track[8];
            snprintf(track, sizeof track, "%02u", 1 + below(16));
            e.location = "C:\\Documents and Settings\\All Users\\My Music\\" + artist + "\\" + words(2) + "\\" + track + " - " + song +
                         (below(4) == 0 ? ".ogg" : ".mp3");
        }
        // Entries the host knew nothing about come without an info line.
        e.hasInfoLine = below(20) != 0;
        return e;
    }
};

void appendEntry(std::string *to, const Entry &e)
{
    if (e.hasInfoLine)
        *to += "#EXTINF:" + std::to_string(e.length) + "," + e.title + "\r\n";
    *to += e.location + "\r\n";
}

struct Playlist {
    uint32_t count;
    std::string exported; // what the host's export writes
    std::string sorted;   // what the run must leave on disk
};

Playlist makePlaylist(uint32_t count)
{
    Generator generator(count);
    std::vector<Entry> entries;
    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        entries.push_back(generator.entry());
    Playlist playlist;
    playlist.count = count;
    playlist.exported = "#EXTM3U\r\n";
    for (const Entry &e : entries)
        appendEntry(&playlist.exported, e);
    // An entry without an info line sorts as unknown; ties keep file order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return (a.hasInfoLine ? a.length : k_unknownLength) < (b.hasInfoLine ? b.length : k_unknownLength);
    });
    playlist.sorted = "#EXTM3U\r\n";
    for (const Entry &e : entries)
        appendEntry(&playlist.sorted, e);
    return playlist;
}

// ---- Files ------------------------------------------------------------------

std::string folder;       // the host's folder: the benchmark's own
std::string playlistPath; // winamp.m3u in it
std::string floorPath;    // the floor's copy

void writeFileBytes(const std::string &path, const std::string &bytes)
{
    FILE *file = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

std::string readFileBytes(const std::string &path)
{
    std::string bytes;
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    static char chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    fclose(file);
    return bytes;
}

// The floor: the same file copied line by line through the same runtime,
// text mode both ways, with the run's line buffer size.
double copyLineByLine()
{
    double start = secondsNow();
    FILE *from = fopen(playlistPath.c_str(), "rt");
    FILE *to = fopen(floorPath.c_str(), "wt");
    char line[k_lineChars];
    while (fgets(line, sizeof line, from))
        fputs(line, to);
    fclose(to);
    fclose(from);
    return secondsNow() - start;
}

// ---- Memory -------------------------------------------------------------------

// Bytes in use in every heap of the process: the C runtime's heap among them.
size_t heapBytesInUse()
{
    HANDLE heaps[256];
    DWORD count = GetProcessHeaps(256, heaps);
    size_t total = 0;
    for (DWORD i = 0; i < count && i < 256; ++i) {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                total += entry.cbData;
        }
        HeapUnlock(heaps[i]);
    }
    return total;
}

// The stack below the caller is filled with a pattern; after the run, the
// lowest changed byte shows how deep the thread's stack went.
const size_t PAINTED_STACK = 256 * 1024;
const unsigned char PAINT = 0xA5;

__attribute__((noinline)) uintptr_t paintStack()
{
    unsigned char area[PAINTED_STACK];
    memset(area, PAINT, sizeof area);
    asm volatile("" : : "r"(area) : "memory");
    return (uintptr_t)area;
}

size_t stackUsedSince(uintptr_t painted, uintptr_t top)
{
    const unsigned char *p = (const unsigned char *)painted;
    while ((uintptr_t)p < top && *p == PAINT)
        ++p;
    return top - (uintptr_t)p;
}

// ---- The host, the dialog and the measurement of one run -----------------

struct Measure {
    const Playlist *playlist = nullptr;
    bool inRun = false;
    bool sampleMemory = false;

    double exportTime = 0, reloadTime = 0;
    double progressTime = 0;
    int barDepth = 0;
    unsigned messages = 0;
    unsigned phaseMessages[4] = {}; // reading, sorting, writing, after
    double phaseEnd[3] = {};        // when the bar was set to n, 2n and 3n
    double progressAtEnd[3] = {};   // progress time spent by then
    double exportAtEnd[3] = {};
    uint32_t reloadedEntries = 0;

    size_t heapBase = 0, heapPeak = 0;
};

Measure measure;
WNDPROC barProc;
HWND hostWindow;

void sampleHeap()
{
    size_t inUse = heapBytesInUse();
    if (inUse > measure.heapPeak)
        measure.heapPeak = inUse;
}

LRESULT CALLBACK timedBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!measure.inRun)
        return CallWindowProcA(barProc, bar, message, wParam, lParam);
    if (measure.sampleMemory && measure.barDepth == 0)
        sampleHeap();
    double entered = secondsNow();
    if (measure.barDepth++ == 0 && message >= PBM_SETRANGE && message <= PBM_SETRANGE32) {
        ++measure.messages;
        int phase = 0;
        while (phase < 3 && measure.phaseEnd[phase] != 0)
            ++phase;
        ++measure.phaseMessages[phase];
        for (int k = 0; k < 3 && message == PBM_SETPOS; ++k) {
            if (wParam == (WPARAM)(k + 1) * measure.playlist->count && measure.phaseEnd[k] == 0) {
                measure.phaseEnd[k] = entered;
                measure.progressAtEnd[k] = measure.progressTime;
                measure.exportAtEnd[k] = measure.exportTime;
            }
        }
    }
    LRESULT result = CallWindowProcA(barProc, bar, message, wParam, lParam);
    if (--measure.barDepth == 0)
        measure.progressTime += secondsNow() - entered;
    return result;
}

// The host's reload: it reads the named file back and counts its entries.
uint32_t countEntries(const char *path)
{
    FILE *file = fopen(path, "rb");
    if (!file)
        return 0;
    static char chunk[65536];
    uint32_t entries = 0;
    bool lineStart = true, infoLine = false;
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) {
        for (size_t i = 0; i < got; ++i) {
            if (lineStart)
                infoLine = chunk[i] == '#';
            lineStart = chunk[i] == '\n';
            if (lineStart && !infoLine)
                ++entries;
        }
    }
    fclose(file);
    return entries;
}

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_WA_IPC && measure.playlist) {
        if (lParam == IPC_GETLISTLENGTH)
            return measure.playlist->count;
        if (lParam == IPC_WRITEPLAYLIST) {
            if (measure.sampleMemory)
                sampleHeap();
            double start = secondsNow();
            writeFileBytes(playlistPath, measure.playlist->exported);
            measure.exportTime += secondsNow() - start;
        }
        return 0;
    }
    if (message == WM_COPYDATA && measure.playlist) {
        if (measure.sampleMemory)
            sampleHeap();
        const COPYDATASTRUCT *data = (const COPYDATASTRUCT *)lParam;
        double start = secondsNow();
        measure.reloadedEntries = countEntries((const char *)data->lpData);
        measure.reloadTime += secondsNow() - start;
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

struct RunFigures {
    double read, sort, write, progress, run, exportTime, reload;
    double messages;
    double phaseMessages[3];
    bool correct;
};

void pumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

RunFigures timeOneRun(HWND dialog, const Playlist &playlist)
{
    measure = Measure();
    measure.playlist = &playlist;
    measure.inRun = true;
    double start = secondsNow();
    sortPlaylistByLength(dialog);
    double end = secondsNow();
    measure.inRun = false;

    RunFigures f;
    const Measure &m = measure;
    f.exportTime = m.exportTime;
    f.reload = m.reloadTime;
    f.progress = m.progressTime;
    f.messages = m.messages;
    for (int k = 0; k < 3; ++k)
        f.phaseMessages[k] = m.phaseMessages[k];
    f.phaseMessages[2] += m.phaseMessages[3];
    f.run = end - start - m.exportTime - m.reloadTime;
    f.read = m.phaseEnd[0] - start - m.exportAtEnd[0] - m.progressAtEnd[0];
    f.sort = (m.phaseEnd[1] - m.phaseEnd[0]) - (m.progressAtEnd[1] - m.progressAtEnd[0]);
    // Writing lasts until the enqueue request returns: closing the file, the
    // last buffer going out and the clear request belong to it.
    f.write = (end - m.phaseEnd[1]) - (m.progressTime - m.progressAtEnd[1]) - m.reloadTime;
    f.correct = m.phaseEnd[0] && m.phaseEnd[1] && m.phaseEnd[2] && m.reloadedEntries == playlist.count &&
                readFileBytes(playlistPath) == playlist.sorted;
    pumpMessages();
    return f;
}

struct MemoryFigures {
    double heapBeyondArray;
    double stack;
};

MemoryFigures measureMemory(HWND dialog, const Playlist &playlist)
{
    measure = Measure();
    measure.playlist = &playlist;
    measure.sampleMemory = true;
    measure.heapBase = heapBytesInUse();
    measure.heapPeak = measure.heapBase;
    measure.inRun = true;
    uintptr_t painted = paintStack();
    sortPlaylistByLength(dialog);
    size_t stack = stackUsedSince(painted, painted + PAINTED_STACK);
    measure.inRun = false;
    sampleHeap();
    pumpMessages();
    double array = (double)playlist.count * sizeof(PlaylistItem);
    return {(double)(measure.heapPeak - measure.heapBase) - array, (double)stack};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct SizeFigures {
    uint32_t count;
    double bytes;
    double read, sort, write, progress, run, floor, messages, exportTime, reload;
    double heapBeyondArray, stack;
    double phaseMessages[3];
    bool correct;
};

SizeFigures benchSize(HWND dialog, uint32_t count)
{
    Playlist playlist = makePlaylist(count);
    std::vector<double> read, sort, write, progress, run, floor, messages, exportTime, reload, heap, stack;
    std::vector<double> phaseMessages[3];
    bool correct = true;
    // One untimed pair first, so that no figure pays for first use.
    timeOneRun(dialog, playlist);
    writeFileBytes(playlistPath, playlist.exported);
    copyLineByLine();
    for (int i = 0; i < TIMED_RUNS; ++i) {
        RunFigures f = timeOneRun(dialog, playlist);
        correct = correct && f.correct;
        read.push_back(f.read);
        sort.push_back(f.sort);
        write.push_back(f.write);
        progress.push_back(f.progress);
        run.push_back(f.run);
        messages.push_back(f.messages);
        for (int k = 0; k < 3; ++k)
            phaseMessages[k].push_back(f.phaseMessages[k]);
        exportTime.push_back(f.exportTime);
        reload.push_back(f.reload);
        // The floor copies the file as the host exported it.
        writeFileBytes(playlistPath, playlist.exported);
        floor.push_back(copyLineByLine());
        correct = correct && readFileBytes(floorPath) == playlist.exported;
    }
    for (int i = 0; i < MEMORY_RUNS; ++i) {
        MemoryFigures m = measureMemory(dialog, playlist);
        heap.push_back(m.heapBeyondArray);
        stack.push_back(m.stack);
    }
    DeleteFileA(floorPath.c_str());
    return {count,
            (double)playlist.exported.size(),
            median(read),
            median(sort),
            median(write),
            median(progress),
            median(run),
            median(floor),
            median(messages),
            median(exportTime),
            median(reload),
            median(heap),
            median(stack),
            {median(phaseMessages[0]), median(phaseMessages[1]), median(phaseMessages[2])},
            correct};
}

// ---- Report ---------------------------------------------------------------------

long fileSize(const std::string &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return (long)data.nFileSizeLow;
}

void printTable(const std::vector<SizeFigures> &all)
{
    printf("Medians of %d runs, each followed by one floor copy (one untimed pair first).\n", TIMED_RUNS);
    printf("Times in ms. run = read + sort + write + progress; the host's export and reload are not in it.\n\n");
    printf("%8s %6s | %7s %7s %7s %8s | %7s %7s %5s | %5s %5s | %6s %6s | %7s %7s | %s\n", "entries", "MB", "read",
           "sort", "write", "progress", "run", "floor", "x", "msgs", "prog%", "export", "reload", "heap+", "stack",
           "bytes");
    for (const SizeFigures &f : all) {
        printf("%8u %6.1f | %7.1f %7.1f %7.1f %8.1f | %7.1f %7.1f %5.2f | %5.0f %5.1f | %6.1f %6.1f | %7.0f %7.0f | %s\n",
               f.count, f.bytes / 1e6, f.read * 1e3, f.sort * 1e3, f.write * 1e3, f.progress * 1e3, f.run * 1e3,
               f.floor * 1e3, f.run / f.floor, f.messages, 100 * f.progress / f.run, f.exportTime * 1e3,
               f.reload * 1e3, f.heapBeyondArray, f.stack, f.correct ? "ok" : "WRONG");
    }
    printf("\n");
    printf("x: run / floor. msgs: progress bar messages received (PBM_*). prog%%: share of the run spent inside\n"
           "the bar's window procedure (repainting included). heap+: peak bytes in use in all of the process's\n"
           "heaps during the run (heap walk at every bar message and host request) beyond the item array of\n"
           "%u-byte records; stack: deepest stack the run's thread reached (painted-stack high-water mark),\n"
           "Wine's own code in the calls included. bytes: file on disk equals the expected sorted bytes.\n\n",
           (unsigned)sizeof(PlaylistItem));
    printf("Progress messages by phase (the range and step go with reading, the last position with\n"
           "writing), and the mean time inside the bar per message:\n");
    for (const SizeFigures &f : all)
        printf("%8u: reading %3.0f, sorting %3.0f, writing %3.0f; %.2f ms per message\n", f.count,
               f.phaseMessages[0], f.phaseMessages[1], f.phaseMessages[2], f.progress * 1e3 / f.messages);
    printf("\n");
}

void printTargets(const std::vector<SizeFigures> &all, const std::string &dllPath)
{
    const SizeFigures &small = all[1], &large = all[2];
    auto verdict = [](bool holds) { return holds ? "holds" : "MISSED"; };
    bool messagesHold = true, shareHold = true, memoryHold = true, correct = true;
    double mostMessages = 0, largestShare = 0, mostMemory = 0;
    for (const SizeFigures &f : all) {
        mostMessages = std::max(mostMessages, f.messages);
        largestShare = std::max(largestShare, f.progress / f.run);
        mostMemory = std::max(mostMemory, f.heapBeyondArray + f.stack);
        messagesHold = messagesHold && f.messages <= 600;
        memoryHold = memoryHold && f.heapBeyondArray + f.stack <= 64 * 1024;
        correct = correct && f.correct;
    }
    shareHold = large.progress / large.run <= 0.05;
    printf("Targets:\n");
    printf("  run at 100,000 <= 2.0 x floor:          %.2f x    %s\n", large.run / large.floor,
           verdict(large.run <= 2.0 * large.floor));
    printf("  progress messages <= 600 at every size:  %.0f most  %s\n", mostMessages, verdict(messagesHold));
    printf("  progress <= 5%% of the run at 100,000:    %.1f%%     %s (largest at any size: %.1f%%)\n",
           100 * large.progress / large.run, verdict(shareHold), 100 * largestShare);
    printf("  memory beyond the array <= 64 KiB:       %.1f KiB most (heap + stack)  %s\n", mostMemory / 1024,
           verdict(memoryHold));
    printf("  run at 100,000 <= 12 x run at 10,000:   %.1f x    %s\n", large.run / small.run,
           verdict(large.run <= 12 * small.run));
    long dll = fileSize(dllPath);
    if (dll < 0)
        printf("  gen_zemro.dll <= 48 KB:                  not built (%s)\n", dllPath.c_str());
    else
        printf("  gen_zemro.dll <= 48 KB:                  %ld bytes  %s\n", dll, verdict(dll <= 48 * 1024));
    printf("  every run left the expected bytes:       %s\n", correct ? "yes" : "NO");
}

// The sort dialog's layout: the same size, bar and buttons, in dialog units.
struct TemplateWriter {
    std::vector<WORD> words;
    void align()
    {
        if (words.size() % 2)
            words.push_back(0);
    }
    void dword(DWORD value)
    {
        words.push_back(LOWORD(value));
        words.push_back(HIWORD(value));
    }
    void text(const char *s)
    {
        do
            words.push_back((WORD)(unsigned char)*s);
        while (*s++);
    }
    void item(DWORD style, short x, short y, short cx, short cy, WORD id, const char *className, const char *title)
    {
        align();
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(0);
        words.insert(words.end(), {(WORD)x, (WORD)y, (WORD)cx, (WORD)cy, id});
        text(className);
        text(title);
        words.push_back(0);
    }
};

std::vector<WORD> sortDialogTemplate()
{
    TemplateWriter t;
    t.dword(DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    t.dword(0);
    t.words.insert(t.words.end(), {4, 0, 0, 268, 106, 0, 0});
    t.text("Gen_Zemro 0.2 benchmark");
    t.words.push_back(8);
    t.text("MS Sans Serif");
    t.item(SS_LEFT, 7, 7, 254, 50, (WORD)-1, "Static", "Sorts the playlist by track length.");
    t.item(WS_BORDER | WS_DISABLED, 7, 63, 254, 14, IDC_BAR, PROGRESS_CLASSA, "");
    t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 85, 132, 14, IDOK, "Button", "&Sort playlist by track length");
    t.item(BS_PUSHBUTTON | WS_TABSTOP, 211, 85, 50, 14, IDCANCEL, "Button", "&Close");
    return t.words;
}

std::vector<SizeFigures> results;

INT_PTR CALLBACK benchDialogProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        progressBar = GetDlgItem(dialog, IDC_BAR);
        barProc = (WNDPROC)SetWindowLongPtrA(progressBar, GWLP_WNDPROC, (LONG_PTR)timedBarProc);
        PostMessageA(dialog, WM_START_BENCH, 0, 0);
        return TRUE;
    case WM_START_BENCH:
        // As if the sort button had been pressed, once per run.
        UpdateWindow(dialog);
        pumpMessages();
        for (uint32_t count : SIZES)
            results.push_back(benchSize(dialog, count));
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

std::string exeFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    *strrchr(path, '\\') = '\0';
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    folder = exeFolder();
    playlistPath = folder + "\\winamp.m3u";
    floorPath = folder + "\\winamp-floor.m3u";
    std::string dllPath = argc > 1 ? argv[1] : folder + "\\..\\plugin\\gen_zemro.dll";

    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA hostClass = {};
    hostClass.lpfnWndProc = hostProc;
    hostClass.hInstance = instance;
    hostClass.lpszClassName = "ZemroBenchHost";
    RegisterClassA(&hostClass);
    // The host's instance is this program's, so winamp.m3u lives beside it.
    hostWindow = CreateWindowA("ZemroBenchHost", "Bench host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400,
                               nullptr, nullptr, instance, nullptr);
    plugin.hwndParent = hostWindow;

    std::vector<WORD> dialogTemplate = sortDialogTemplate();
    DialogBoxIndirectParamA(instance, (LPCDLGTEMPLATEA)dialogTemplate.data(), hostWindow, benchDialogProc, 0);
    DestroyWindow(hostWindow);
    DeleteFileA(playlistPath.c_str());
    if (results.size() != sizeof SIZES / sizeof *SIZES) {
        fprintf(stderr, "the benchmark dialog did not run\n");
        return 1;
    }
    printTable(results);
    printTargets(results, dllPath);
    return 0;
}
