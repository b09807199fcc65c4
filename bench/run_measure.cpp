#include "run_measure.h"

#include <commctrl.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "host_interface.h"
#include "memory_probes.h"
#include "playlist_generator.h"
#include "player_lists.h"
#include "playlist_check.h"
#include "playlist_item.h"
#include "resource.h"
#include "sort_run.h"
#include "statistics.h"
#include "test_files.h"

namespace {

struct Measure {
    const Playlist *playlist = nullptr;
    bool inRun = false;
    bool sampleMemory = false;

    double exportTime = 0;
    double requestStart = 0;
    double clearStart = 0, progressAtClear = 0; // the first clear request
    double progressTime = 0;
    int barDepth = 0;
    unsigned messages = 0;
    unsigned phaseMessages[4] = {}; // reading, sorting, writing, after
    double phaseEnd[3] = {};        // when the bar was set to n, 2n and 3n, the last two after the reads
    uint32_t readUnits = 0;         // the bar's units of the player's reads of files, from its range
    double progressAtEnd[3] = {};   // progress time spent by then
    double exportAtEnd[3] = {};

    size_t heapBase = 0, heapPeak = 0;
};

Measure g_measure;
RecordingHost *g_host;
WNDPROC g_barProc;
std::string g_floorPath; // the floor's copy, beside the host's playlist

void sampleHeap()
{
    size_t inUse = heapBytesInUse();
    if (inUse > g_measure.heapPeak)
        g_measure.heapPeak = inUse;
}

LRESULT CALLBACK timedBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    Measure &m = g_measure;
    if (!m.inRun)
        return CallWindowProcA(g_barProc, bar, message, wParam, lParam);
    if (m.sampleMemory && m.barDepth == 0)
        sampleHeap();
    double entered = secondsNow();
    if (m.barDepth++ == 0 && message >= PBM_SETRANGE && message <= PBM_SETRANGE32) {
        ++m.messages;
        int phase = 0;
        while (phase < 3 && m.phaseEnd[phase] != 0)
            ++phase;
        ++m.phaseMessages[phase];
        uint32_t maximum = message == PBM_SETRANGE ? HIWORD(lParam) : (uint32_t)lParam;
        if ((message == PBM_SETRANGE || message == PBM_SETRANGE32) && maximum > 3 * m.playlist->count)
            m.readUnits = maximum - 3 * m.playlist->count;
        for (int k = 0; k < 3 && message == PBM_SETPOS; ++k) {
            if (wParam == (WPARAM)(k + 1) * m.playlist->count + (k ? m.readUnits : 0) && m.phaseEnd[k] == 0) {
                m.phaseEnd[k] = entered;
                m.progressAtEnd[k] = m.progressTime;
                m.exportAtEnd[k] = m.exportTime;
            }
        }
    }
    LRESULT result = CallWindowProcA(g_barProc, bar, message, wParam, lParam);
    if (--m.barDepth == 0)
        m.progressTime += secondsNow() - entered;
    return result;
}

// The host's export and reload are the player's work, not the run's: they
// are timed apart, and the heap is sampled as each begins.
void probeRequest(RecordingHost *, LPARAM number, bool answered)
{
    Measure &m = g_measure;
    if (m.playlist && number == IPC_DELETE && !answered && m.clearStart == 0) {
        m.clearStart = secondsNow();
        m.progressAtClear = m.progressTime;
    }
    if (!m.playlist || (number != IPC_WRITEPLAYLIST && number != IPC_PLAYFILE))
        return;
    if (!answered) {
        if (m.sampleMemory)
            sampleHeap();
        m.requestStart = secondsNow();
        return;
    }
    if (number == IPC_WRITEPLAYLIST)
        m.exportTime += secondsNow() - m.requestStart;
}

// Each run starts with the host holding the playlist.
void startRun(const Playlist &playlist)
{
    g_measure = Measure();
    g_measure.playlist = &playlist;
    g_host->count = playlist.count;
    g_host->cleared = false;
    g_host->reloadedEntries = 0;
}

// The floor: the same file copied line by line through the same runtime,
// text mode both ways, in a buffer that holds the longest line the player
// writes.
double copyLineByLine()
{
    double start = secondsNow();
    FILE *from = fopen(g_host->playlistPath.c_str(), "rt");
    FILE *to = fopen(g_floorPath.c_str(), "wt");
    char line[k_lineChars];
    while (fgets(line, sizeof line, from))
        fputs(line, to);
    fclose(to);
    fclose(from);
    return secondsNow() - start;
}

// The second floor: the same bytes read with one call, written to a new file
// with one call and flushed, through the system's file calls; the buffer is
// the caller's, so that the copy pays for no memory of its own.
double copyInOneBlock(std::string *buffer)
{
    double start = secondsNow();
    HANDLE from = CreateFileA(g_host->playlistPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    DWORD size = GetFileSize(from, nullptr), got = 0, put = 0;
    buffer->resize(size);
    ReadFile(from, &(*buffer)[0], size, &got, nullptr);
    CloseHandle(from);
    HANDLE to = CreateFileA(g_floorPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    WriteFile(to, buffer->data(), got, &put, nullptr);
    FlushFileBuffers(to);
    CloseHandle(to);
    return secondsNow() - start;
}

struct RunFigures {
    double read, sort, write, flush, progress, run, exportTime, reload;
    double messages;
    double phaseMessages[3];
    bool correct;
};

RunFigures timeOneRun(HWND dialog, const Playlist &playlist, const std::string &path)
{
    startRun(playlist);
    g_measure.inRun = true;
    double start = secondsNow();
    sortPlaylistByLength(dialog, g_host->window);
    double end = secondsNow();
    g_measure.inRun = false;

    RunFigures f;
    const Measure &m = g_measure;
    f.exportTime = m.exportTime;
    f.progress = m.progressTime;
    f.messages = m.messages;
    for (int k = 0; k < 3; ++k)
        f.phaseMessages[k] = m.phaseMessages[k];
    f.phaseMessages[2] += m.phaseMessages[3];
    f.run = m.clearStart - start - m.exportTime;
    f.read = m.phaseEnd[0] - start - m.exportAtEnd[0] - m.progressAtEnd[0];
    f.sort = (m.phaseEnd[1] - m.phaseEnd[0]) - (m.progressAtEnd[1] - m.progressAtEnd[0]);
    // Writing lasts until the last item is out; then the last block goes to
    // the file, which is flushed and replaces the player's before the clear
    // request: that is the flush. The clear and the enqueue are the reload.
    f.write = (m.phaseEnd[2] - m.phaseEnd[1]) - (m.progressAtEnd[2] - m.progressAtEnd[1]);
    f.flush = m.clearStart - m.phaseEnd[2] - (m.progressAtClear - m.progressAtEnd[2]);
    f.reload = end - m.clearStart - (m.progressTime - m.progressAtClear);
    f.correct = m.phaseEnd[0] && m.phaseEnd[1] && m.phaseEnd[2] && m.clearStart &&
                g_host->reloadedEntries == playlist.count &&
                readFileBytes(path) == playlist.sorted;
    pumpMessages();
    return f;
}

RunFigures timeOneRun(HWND dialog, const Playlist &playlist)
{
    return timeOneRun(dialog, playlist, g_host->playlistPath);
}

struct MemoryFigures {
    double heapBeyondFile;
    double stack;
};

MemoryFigures measureMemory(HWND dialog, const Playlist &playlist)
{
    startRun(playlist);
    g_measure.sampleMemory = true;
    g_measure.heapBase = heapBytesInUse();
    g_measure.heapPeak = g_measure.heapBase;
    g_measure.inRun = true;
    uintptr_t painted = paintStack();
    sortPlaylistByLength(dialog, g_host->window);
    size_t stack = stackUsedSince(painted);
    g_measure.inRun = false;
    sampleHeap();
    pumpMessages();
    // The run holds the file's text whole; what it needs beyond that is its
    // own cost.
    double file = (double)playlist.exported.size();
    return {(double)(g_measure.heapPeak - g_measure.heapBase) - file, (double)stack};
}

} // namespace

void pumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void startMeasuring(RecordingHost *host, HWND dialog)
{
    g_host = host;
    // Its lists would be the host's memory, counted as the run's.
    host->records = false;
    host->onRequest = probeRequest;
    g_floorPath = host->folder + "\\winamp-floor.m3u";
    progressBar = GetDlgItem(dialog, IDC_PROGRESS);
    g_barProc = (WNDPROC)SetWindowLongPtrA(progressBar, GWLP_WNDPROC, (LONG_PTR)timedBarProc);
}

SizeFigures measureSize(HWND dialog, uint32_t count)
{
    Playlist playlist = makePlaylist(count);
    g_host->exported = playlist.exported;
    std::vector<double> read, sort, write, flush, progress, run, floor, blockFloor, messages, exportTime, reload, heap,
        stack;
    std::string buffer;
    std::vector<double> phaseMessages[3];
    bool correct = true;
    // One untimed pair first, so that no figure pays for first use.
    timeOneRun(dialog, playlist);
    writeFileBytes(g_host->playlistPath, playlist.exported);
    copyLineByLine();
    copyInOneBlock(&buffer);
    for (int i = 0; i < k_timedRuns; ++i) {
        RunFigures f = timeOneRun(dialog, playlist);
        correct = correct && f.correct;
        read.push_back(f.read);
        sort.push_back(f.sort);
        write.push_back(f.write);
        flush.push_back(f.flush);
        progress.push_back(f.progress);
        run.push_back(f.run);
        messages.push_back(f.messages);
        for (int k = 0; k < 3; ++k)
            phaseMessages[k].push_back(f.phaseMessages[k]);
        exportTime.push_back(f.exportTime);
        reload.push_back(f.reload);
        // The floor copies the file as the host exported it.
        writeFileBytes(g_host->playlistPath, playlist.exported);
        floor.push_back(copyLineByLine());
        correct = correct && readFileBytes(g_floorPath) == playlist.exported;
        blockFloor.push_back(copyInOneBlock(&buffer));
        correct = correct && readFileBytes(g_floorPath) == playlist.exported;
    }
    for (int i = 0; i < k_memoryRuns; ++i) {
        MemoryFigures m = measureMemory(dialog, playlist);
        heap.push_back(m.heapBeyondFile);
        stack.push_back(m.stack);
    }
    DeleteFileA(g_floorPath.c_str());
    return {count,
            (double)playlist.exported.size(),
            median(read),
            median(sort),
            median(write),
            median(flush),
            median(progress),
            median(run),
            median(floor),
            median(blockFloor),
            median(messages),
            median(exportTime),
            median(reload),
            median(heap),
            median(stack),
            {median(phaseMessages[0]), median(phaseMessages[1]), median(phaseMessages[2])},
            correct};
}

UnchangedFigures measureUnchangedList(HWND dialog, uint32_t count)
{
    Playlist playlist = makePlaylist(count);
    const LRESULT version = g_host->version;
    const bool exports = g_host->exports, exportsUtf8 = g_host->exportsUtf8;
    g_host->version = 0x5092;
    g_host->exports = true;
    g_host->exportsUtf8 = true;
    g_host->exported = playlist.exported;
    g_host->exportedUtf8 = playlist.exported;
    g_host->knowsLocations = true;
    g_host->locations = locationsOf(playlist.exported);
    g_host->showsEntries = true;
    g_host->shown = shownOf(playlist.exported);
    const std::string &path = g_host->utf8PlaylistPath;
    std::vector<double> changed, unchanged, withoutEditor;
    bool correct = true;
    timeOneRun(dialog, playlist, path); // untimed, as at every size
    for (int i = 0; i < k_timedRuns; ++i) {
        g_host->exports = true;
        RunFigures f = timeOneRun(dialog, playlist, path);
        correct = correct && f.correct;
        changed.push_back(f.run);
        // The player's last write, an hour ago, is its list: the export
        // writes nothing.
        writeFileBytes(path, playlist.exported);
        setWrittenAgo(path, 3600);
        g_host->exports = false;
        f = timeOneRun(dialog, playlist, path);
        correct = correct && f.correct;
        unchanged.push_back(f.run);
        writeFileBytes(path, playlist.exported);
        setWrittenAgo(path, 3600);
        g_host->showsEntries = false;
        f = timeOneRun(dialog, playlist, path);
        g_host->showsEntries = true;
        correct = correct && f.correct;
        withoutEditor.push_back(f.run);
    }
    DeleteFileA(path.c_str());
    g_host->version = version;
    g_host->exports = exports;
    g_host->exportsUtf8 = exportsUtf8;
    g_host->exportedUtf8.clear();
    g_host->knowsLocations = false;
    g_host->locations.clear();
    g_host->showsEntries = false;
    g_host->shown.clear();
    return {count, median(changed), median(unchanged), median(withoutEditor), correct};
}

LongLocationFigures measureLongLocations(HWND dialog, uint32_t count)
{
    Playlist playlist = makeLongLocationPlaylist(count);
    const LRESULT version = g_host->version;
    const bool exportsUtf8 = g_host->exportsUtf8;
    g_host->version = 0x5066;
    g_host->exportsUtf8 = true;
    g_host->exported = playlist.exported; // all of it ASCII: the same in either file
    g_host->exportedUtf8 = playlist.exported;
    const std::string &path = g_host->utf8PlaylistPath;
    std::vector<double> run, memory;
    bool correct = true;
    timeOneRun(dialog, playlist, path); // untimed, as at every size
    for (int i = 0; i < k_timedRuns; ++i) {
        RunFigures f = timeOneRun(dialog, playlist, path);
        correct = correct && f.correct;
        run.push_back(f.run);
    }
    for (int i = 0; i < k_memoryRuns; ++i) {
        MemoryFigures m = measureMemory(dialog, playlist);
        memory.push_back(m.heapBeyondFile + m.stack);
    }
    DeleteFileA(path.c_str());
    g_host->version = version;
    g_host->exportsUtf8 = exportsUtf8;
    g_host->exportedUtf8.clear();
    return {count, (double)playlist.exported.size(), median(run), median(memory), correct};
}
