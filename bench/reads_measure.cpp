/*
 * Times sorting runs on lists whose files the player has or has not read, with a recording host in
 * the player's place. measureReads sets the host up, loads lists with holdList and calls timeRun
 * for each run. During a run the host calls back probeRequest and noteBarMessage, which write
 * times into g_probe; timeRun clears it beforehand and copies it out afterwards. The medians of
 * those copies are what printReads shows. As the callbacks share that one global, runs must follow
 * one another and never overlap.
 */
#include "reads_measure.h"

#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host_interface.h"
#include "player_lists.h"
#include "playlist_generator.h"
#include "run_timing.h"
#include "sort_run.h"
#include "statistics.h"
#include "test_files.h"

namespace {

// When the requests of one run arrived and were answered, and when the bar
// was sent each message. Of the reads and of the location requests after
// them only the first arrival and the last answer are timed, told by their
// number: a clock read at every one would be part of the run.
struct Probe {
    uint32_t expected; // reads, and location requests after them
    // A moment of 0 means that it has not come yet; exportTime is a duration, not a moment.
    double exportStart, exportTime, clearStart;
    uint32_t reads, checks;
    double firstRead, lastRead, firstCheck, lastCheck;
    std::vector<double> bar;
};

Probe g_probe;
// Set at the start of measureReads, before timeRun and holdList use it.
RecordingHost *g_host;

// Called before and after each answer, with done counting the answers. The first time is kept
// once; the last is written when the count reaches expected, so with 3 expected the third answer
// sets it. With fewer answers it stays 0, and further ones leave it alone.
void timeSeries(bool answered, uint32_t *done, uint32_t expected, double *first, double *last)
{
    if (!answered && *done == 0 && *first == 0)
        *first = secondsNow();
    if (answered && ++*done == expected)
        *last = secondsNow();
}

void probeRequest(RecordingHost *, LPARAM number, bool answered)
{
    Probe &p = g_probe;
    switch (number) {
    case IPC_WRITEPLAYLIST:
        // Export times add up, so a run that asks for several exports has all of them taken out of
        // its time.
        if (!answered)
            p.exportStart = secondsNow();
        else
            p.exportTime += secondsNow() - p.exportStart;
        break;
    case IPC_DELETE:
        // Only the first clear counts, as timeRun takes it for the end of the run.
        if (!answered && p.clearStart == 0)
            p.clearStart = secondsNow();
        break;
    case IPC_GET_BASIC_FILE_INFOW:
        timeSeries(answered, &p.reads, p.expected, &p.firstRead, &p.lastRead);
        break;
    case IPC_GETPLAYLISTFILEW:
        timeSeries(answered, &p.checks, p.expected, &p.firstCheck, &p.lastCheck);
        break;
    }
}

void noteBarMessage(RecordingHost *, const BarMessage &)
{
    g_probe.bar.push_back(secondsNow());
}

// The longest time between two bar messages while the player read files:
// from the last message before the first read to the first after the last
// (the reads' own ends where there is none). The messages come in time order.
double longestGap(const Probe &p)
{
    // With reads from 10.0 to 10.9 and messages at 9.9, 10.2, 10.5 and 11.0, the gaps are 0.3, 0.3
    // and 0.5, so the result is 0.5. Without the message at 11.0 the last gap ends with the reads,
    // at 0.4.
    double gap = 0, last = p.firstRead;
    for (double t : p.bar) {
        if (t <= p.firstRead) {
            last = t;
            continue;
        }
        gap = std::max(gap, t - last);
        last = t;
        if (t >= p.lastRead)
            return gap;
    }
    return std::max(gap, p.lastRead - last);
}

// One run's figures in seconds: run stops at the clear and leaves the exports out, and answers is
// the time spent in the host's replies to reads.
struct ReadRun {
    double run;
    Probe probe;
    double answers;
    bool correct;
};

ReadRun timeRun(HWND dialog, const Playlist &exported, const std::string &sorted)
{
    // What an earlier run left in the probe and the host is cleared before the clock starts, so
    // that counts and seconds belong to this run alone.
    g_probe = Probe();
    g_probe.expected = exported.count;
    g_host->exported = g_host->exportedUtf8 = exported.exported;
    g_host->count = exported.count;
    g_host->cleared = false;
    g_host->reloadedEntries = 0;
    g_host->readSeconds = 0;
    g_host->nextRead = 0;
    double start = secondsNow();
    sortPlaylistByLength(dialog, g_host->window);
    ReadRun r;
    r.probe = g_probe;
    // Started at 5.0, cleared at 5.9 and with 0.2 spent exporting, a run counts as 0.7 seconds.
    // The reload after the clear is not in it.
    r.run = g_probe.clearStart - start - g_probe.exportTime;
    r.answers = g_host->readSeconds;
    // A clearStart of 0 means the list was never cleared, which makes the run time meaningless;
    // such a run is marked incorrect.
    r.correct = g_probe.clearStart != 0 && g_host->reloadedEntries == exported.count &&
                readFileBytes(g_host->utf8PlaylistPath) == sorted;
    pumpMessages();
    return r;
}

// The player holds the unread list's entries, and reads each file as the
// read list gives it.
void holdList(const Playlist &read, const Playlist &unread)
{
    // The reads must come from the read list, since readsOf takes length and title from info lines
    // and the unread list has none. Both lists keep the same entry order.
    g_host->reads = readsOf(read.exported);
    g_host->locations = locationsOf(unread.exported);
}

} // namespace

ReadsFigures measureReads(RecordingHost *host, HWND dialog)
{
    g_host = host;
    // The whole host is copied here and put back at the end, so the settings and callbacks below
    // do not outlast this measurement.
    const RecordingHost saved = *host;
    host->version = 0x5092;
    host->faults.exportFault = k_exportNormal;
    host->exportsUtf8 = true;
    host->knowsLocations = host->readsFiles = true;
    host->onRequest = probeRequest;
    host->onBarMessage = noteBarMessage;
    // The flag outlives the call, so the bar is hooked once however often this function runs.
    static bool recording = false;
    if (!recording)
        recordProgressBar(progressBar);
    recording = true;

    ReadsFigures f = {};
    f.count = k_unreadListSize;
    f.correct = true;
    Playlist read = makeFilesPlaylist(f.count, true), unread = makeFilesPlaylist(f.count, false);
    holdList(read, unread);
    std::vector<double> readRuns, unreadRuns, reads, answers, check;
    timeRun(dialog, unread, read.sorted); // untimed, as at every size
    for (int i = 0; i < k_timedRuns; ++i) {
        // Read and unread runs take turns, so a drift in the machine's speed falls on both medians
        // alike.
        ReadRun r = timeRun(dialog, read, read.sorted);
        readRuns.push_back(r.run);
        f.correct = f.correct && r.correct;
        r = timeRun(dialog, unread, read.sorted);
        unreadRuns.push_back(r.run);
        reads.push_back(r.probe.lastRead - r.probe.firstRead);
        answers.push_back(r.answers);
        check.push_back(r.probe.lastCheck - r.probe.firstCheck);
        f.correct = f.correct && r.correct;
    }
    f.readRun = median(readRuns);
    f.unreadRun = median(unreadRuns);
    f.reads = median(reads);
    f.answers = median(answers);
    f.check = median(check);

    read = makeFilesPlaylist(k_slowReadsSize, true);
    unread = makeFilesPlaylist(k_slowReadsSize, false);
    // The host must get the smaller lists before the next run, or it would answer with the large
    // list's entries. The delay is set only now, as the large list's reads are to be answered at
    // once.
    holdList(read, unread);
    host->readMs = k_slowReadMs;
    std::vector<double> slowRuns, slowAnswers, slowCheck, messages;
    for (int i = 0; i < k_slowReadRuns; ++i) {
        ReadRun r = timeRun(dialog, unread, read.sorted);
        slowRuns.push_back(r.run);
        slowAnswers.push_back(r.answers);
        slowCheck.push_back(r.probe.lastCheck - r.probe.firstCheck);
        // A maximum and not a median, so that one long silence in a single run still shows.
        f.slowGap = std::max(f.slowGap, longestGap(r.probe));
        messages.push_back((double)std::count_if(r.probe.bar.begin(), r.probe.bar.end(), [&](double t) {
            return t >= r.probe.firstRead && t <= r.probe.lastRead;
        }));
        f.correct = f.correct && r.correct;
    }
    f.slowRun = median(slowRuns);
    f.slowAnswers = median(slowAnswers);
    f.slowCheck = median(slowCheck);
    f.slowMessages = median(messages);
    DeleteFileA(host->utf8PlaylistPath.c_str());
    *host = saved;
    return f;
}

// The figures are in seconds and printed in ms: 0.0125 shows as 12.5.
void printReads(const ReadsFigures &f)
{
    printf("The player's reads of the files a list holds unread, on the current player (ms, as run above):\n");
    printf("  %u entries, median of %d runs: every one read %7.1f; none read, each read answered at once %7.1f\n"
           "  (%.2f x): the reads %.1f of it, the player's answers %.1f of those; the check after them that the\n"
           "  list is the one read (once the system was let in between reads) %.1f; %s\n",
           f.count, k_timedRuns, f.readRun * 1e3, f.unreadRun * 1e3, f.unreadRun / f.readRun, f.reads * 1e3,
           f.answers * 1e3, f.check * 1e3, f.correct ? "ok" : "WRONG");
    printf("  %u entries none read, each read %lu ms, median of %d runs: run %7.1f, the player's answers %7.1f\n"
           "  (%.2f x); %.0f bar messages during the reads, at most %.0f ms apart; the check after them %.1f\n\n",
           k_slowReadsSize, (unsigned long)k_slowReadMs, k_slowReadRuns, f.slowRun * 1e3, f.slowAnswers * 1e3,
           f.slowRun / f.slowAnswers, f.slowMessages, f.slowGap * 1e3, f.slowCheck * 1e3);
}
