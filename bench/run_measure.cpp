/*
 * Measures the sort run at one playlist size and reduces repeated runs to medians. Each measuring
 * function makes a playlist, loads it into the shared host, lets timeOneRun do one untimed run and
 * then k_timedRuns timed ones, and gathers each figure in a vector of its own until the end. The
 * host is the state they share: what one function sets there stays for the next, so the two that
 * act as a Unicode player put the version and the flags back before they return. startMeasuring
 * must have run first, since it hooks the dialog's bar and the host's requests.
 */
#include "run_measure.h"

#include <stdio.h>

#include <string>
#include <vector>

#include "player_lists.h"
#include "playlist_check.h"
#include "playlist_generator.h"
#include "playlist_item.h"
#include "run_timing.h"
#include "statistics.h"
#include "test_files.h"

namespace {

// The floor: the same file copied line by line through the same runtime,
// text mode both ways, in a buffer that holds the longest line the player
// writes.
double copyLineByLine(const std::string &path, const std::string &copy)
{
    double start = secondsNow();
    FILE *from = fopen(path.c_str(), "rt");
    FILE *to = fopen(copy.c_str(), "wt");
    char line[k_lineChars];
    // A line longer than the buffer would come through in pieces, and the copy would still hold
    // the same text.
    while (fgets(line, sizeof line, from))
        fputs(line, to);
    // fclose writes out what the runtime still buffers, so both closes belong inside the timed
    // span.
    fclose(to);
    fclose(from);
    return secondsNow() - start;
}

// The second floor: the same bytes read with one call, written to a new file
// with one call and flushed, through the system's file calls; the buffer is
// the caller's, so that the copy pays for no memory of its own.
double copyInOneBlock(const std::string &path, const std::string &copy, std::string *buffer)
{
    double start = secondsNow();
    HANDLE from = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    DWORD size = GetFileSize(from, nullptr), got = 0, put = 0;
    // The string keeps its capacity from call to call, so after the untimed first copy a file of
    // the same size needs no new memory here.
    buffer->resize(size);
    ReadFile(from, &(*buffer)[0], size, &got, nullptr);
    CloseHandle(from);
    HANDLE to = CreateFileA(copy.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    WriteFile(to, buffer->data(), got, &put, nullptr);
    // Counts the way to the disk as well, not just to the system's cache; the run it is compared
    // with flushes its file too.
    FlushFileBuffers(to);
    CloseHandle(to);
    return secondsNow() - start;
}

} // namespace

SizeFigures measureSize(RecordingHost *host, HWND dialog, uint32_t count)
{
    Playlist playlist = makePlaylist(count);
    const std::string &path = host->playlistPath;
    const std::string floorPath = host->folder + "\\winamp-floor.m3u"; // beside the host's playlist
    host->exported = playlist.exported;
    std::vector<double> read, sort, write, flush, progress, run, floor, blockFloor, messages, exportTime, reload, heap,
        stack;
    std::string buffer;
    std::vector<double> phaseMessages[3];
    bool correct = true;
    // One untimed pair first, so that no figure pays for first use.
    timeOneRun(host, dialog, playlist, path);
    // The run has left its sorted list at path, so the exported bytes go back before they are
    // copied.
    writeFileBytes(path, playlist.exported);
    copyLineByLine(path, floorPath);
    copyInOneBlock(path, floorPath, &buffer);
    for (int i = 0; i < k_timedRuns; ++i) {
        RunFigures f = timeOneRun(host, dialog, playlist, path);
        // Once false it stays false: one bad run or copy marks the whole size as incorrect.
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
        writeFileBytes(path, playlist.exported);
        floor.push_back(copyLineByLine(path, floorPath));
        // Checked before the block copy overwrites the same floor file; reading it back falls
        // outside both timed spans.
        correct = correct && readFileBytes(floorPath) == playlist.exported;
        blockFloor.push_back(copyInOneBlock(path, floorPath, &buffer));
        correct = correct && readFileBytes(floorPath) == playlist.exported;
    }
    // These runs give heap and stack alone; they add nothing to the times and do not touch
    // correct.
    for (int i = 0; i < k_memoryRuns; ++i) {
        MemoryFigures m = measureMemory(host, dialog, playlist);
        heap.push_back(m.heapBeyondFile);
        stack.push_back(m.stack);
    }
    DeleteFileA(floorPath.c_str());
    // The values go in by position, so they must follow the order of the members in SizeFigures;
    // two doubles swapped here would still compile.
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

// Each round times three runs: on a fresh export, on an hour-old file that the export leaves
// alone, and on the same file with no playlist editor to ask.
UnchangedFigures measureUnchangedList(RecordingHost *host, HWND dialog, uint32_t count)
{
    Playlist playlist = makePlaylist(count);
    const LRESULT version = host->version;
    const ExportFault exportFault = host->faults.exportFault;
    const bool exportsUtf8 = host->exportsUtf8;
    host->version = 0x5092;
    host->faults.exportFault = k_exportNormal;
    host->exportsUtf8 = true;
    host->exported = playlist.exported;
    host->exportedUtf8 = playlist.exported;
    host->knowsLocations = true;
    host->locations = locationsOf(playlist.exported);
    host->showsEntries = true;
    host->shown = shownOf(playlist.exported);
    const std::string &path = host->utf8PlaylistPath;
    std::vector<double> changed, unchanged, withoutEditor;
    bool correct = true;
    timeOneRun(host, dialog, playlist, path); // untimed, as at every size
    for (int i = 0; i < k_timedRuns; ++i) {
        // The round before left k_exportUnwritten set; without this reset the changed run of the
        // second round would get no new export.
        host->faults.exportFault = k_exportNormal;
        RunFigures f = timeOneRun(host, dialog, playlist, path);
        correct = correct && f.correct;
        changed.push_back(f.run);
        // The player's last write, an hour ago, is its list: the export
        // writes nothing.
        writeFileBytes(path, playlist.exported);
        // Must follow the write, which sets the file's time to now.
        setWrittenAgo(path, 3600);
        host->faults.exportFault = k_exportUnwritten;
        f = timeOneRun(host, dialog, playlist, path);
        correct = correct && f.correct;
        unchanged.push_back(f.run);
        // A correct run leaves the sorted list at path, so the old list and its age are set up
        // again for the third run.
        writeFileBytes(path, playlist.exported);
        setWrittenAgo(path, 3600);
        host->showsEntries = false;
        f = timeOneRun(host, dialog, playlist, path);
        host->showsEntries = true;
        correct = correct && f.correct;
        withoutEditor.push_back(f.run);
    }
    DeleteFileA(path.c_str());
    host->version = version;
    host->faults.exportFault = exportFault;
    host->exportsUtf8 = exportsUtf8;
    host->exportedUtf8.clear();
    // These fields were not saved above: they go back to off and empty, whatever they held before.
    host->knowsLocations = false;
    host->locations.clear();
    host->showsEntries = false;
    host->shown.clear();
    return {count, median(changed), median(unchanged), median(withoutEditor), correct};
}

LongLocationFigures measureLongLocations(RecordingHost *host, HWND dialog, uint32_t count)
{
    Playlist playlist = makeLongLocationPlaylist(count);
    const LRESULT version = host->version;
    const bool exportsUtf8 = host->exportsUtf8;
    host->version = 0x5066;
    host->exportsUtf8 = true;
    host->exported = playlist.exported; // all of it ASCII: the same in either file
    host->exportedUtf8 = playlist.exported;
    const std::string &path = host->utf8PlaylistPath;
    std::vector<double> run, memory;
    bool correct = true;
    timeOneRun(host, dialog, playlist, path); // untimed, as at every size
    for (int i = 0; i < k_timedRuns; ++i) {
        RunFigures f = timeOneRun(host, dialog, playlist, path);
        correct = correct && f.correct;
        run.push_back(f.run);
    }
    for (int i = 0; i < k_memoryRuns; ++i) {
        MemoryFigures m = measureMemory(host, dialog, playlist);
        // Heap and stack are added run by run, so the figure is the median of the totals, not the
        // sum of two medians.
        memory.push_back(m.heapBeyondFile + m.stack);
    }
    DeleteFileA(path.c_str());
    host->version = version;
    host->exportsUtf8 = exportsUtf8;
    host->exportedUtf8.clear();
    return {count, (double)playlist.exported.size(), median(run), median(memory), correct};
}
