#include "run_timing.h"

#include <commctrl.h>

#include "host_interface.h"
#include "memory_probes.h"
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
WNDPROC g_barProc;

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
void startRun(RecordingHost *host, const Playlist &playlist)
{
    g_measure = Measure();
    g_measure.playlist = &playlist;
    host->count = playlist.count;
    host->cleared = false;
    host->reloadedEntries = 0;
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
    // Its lists would be the host's memory, counted as the run's.
    host->records = false;
    host->onRequest = probeRequest;
    progressBar = GetDlgItem(dialog, IDC_PROGRESS);
    g_barProc = (WNDPROC)SetWindowLongPtrA(progressBar, GWLP_WNDPROC, (LONG_PTR)timedBarProc);
}

RunFigures timeOneRun(RecordingHost *host, HWND dialog, const Playlist &playlist, const std::string &path)
{
    startRun(host, playlist);
    g_measure.inRun = true;
    double start = secondsNow();
    sortPlaylistByLength(dialog, host->window);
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
                host->reloadedEntries == playlist.count &&
                readFileBytes(path) == playlist.sorted;
    pumpMessages();
    return f;
}

MemoryFigures measureMemory(RecordingHost *host, HWND dialog, const Playlist &playlist)
{
    startRun(host, playlist);
    g_measure.sampleMemory = true;
    g_measure.heapBase = heapBytesInUse();
    g_measure.heapPeak = g_measure.heapBase;
    g_measure.inRun = true;
    uintptr_t painted = paintStack();
    sortPlaylistByLength(dialog, host->window);
    size_t stack = stackUsedSince(painted);
    g_measure.inRun = false;
    sampleHeap();
    pumpMessages();
    // The run holds the file's text whole; what it needs beyond that is its
    // own cost.
    double file = (double)playlist.exported.size();
    return {(double)(g_measure.heapPeak - g_measure.heapBase) - file, (double)stack};
}
