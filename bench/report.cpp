/*
 * Prints the benchmark's figures and judges them against fixed limits. The print functions format
 * the medians they are given, turning seconds into ms and bytes into MB or KiB. printTargets
 * derives ratios from the same figures, gathers them as Target values made by target(), and prints
 * a verdict for each judged one. Its result joins those verdicts with the correctness of the runs
 * and the presence of the DLL. Sizes are looked up through figuresAt, which ends the program if
 * one is not there, so the figures must cover every size that is compared.
 */
#include "report.h"

#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>

#include "playlist_item.h"
#include "run_timing.h"

// Gives -1 when the file's attributes cannot be read, which printTargets takes as a DLL that is
// not there. Only the low half of the size is used, so the result holds for files below 2 GiB.
static long fileSize(const std::string &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return (long)data.nFileSizeLow;
}

// The format must have exactly one conversion, and that for a double; a literal percent sign is
// written twice. Text beyond 127 characters is cut off.
static std::string formatted(const char *format, double value)
{
    char text[128];
    snprintf(text, sizeof text, format, value);
    return text;
}

void printTable(const std::vector<SizeFigures> &all)
{
    printf("Medians of %d runs, each followed by one copy of each floor (one untimed set first).\n", k_timedRuns);
    printf("Times in ms. run = read + sort + write + flush + progress; the host's export and reload are not in it.\n\n");
    // The column widths here repeat those of the row format below, so a column changed in one must
    // be changed in the other.
    printf("%8s %6s | %7s %7s %7s %7s %8s | %7s %7s %5s | %7s %5s | %5s %5s | %6s %6s | %9s %7s | %s\n", "entries",
           "MB", "read", "sort", "write", "flush", "progress", "run", "floor", "x", "block", "x", "msgs", "prog%",
           "export", "reload", "heap+", "stack", "bytes");
    for (const SizeFigures &f : all) {
        // The flush is taken out for the first ratio only, because the block floor flushes too.
        // With a run of 90 ms, a flush of 30, a line floor of 120 and a block floor of 40, the
        // ratios are 60 / 120 = 0.50 and 90 / 40 = 2.25.
        printf("%8u %6.1f | %7.1f %7.1f %7.1f %7.1f %8.1f | %7.1f %7.1f %5.2f | %7.1f %5.2f | %5.0f %5.1f | %6.1f "
               "%6.1f | %9.0f %7.0f | %s\n",
               f.count, f.bytes / 1e6, f.read * 1e3, f.sort * 1e3, f.write * 1e3, f.flush * 1e3, f.progress * 1e3,
               f.run * 1e3, f.floor * 1e3, (f.run - f.flush) / f.floor, f.blockFloor * 1e3, f.run / f.blockFloor,
               f.messages, 100 * f.progress / f.run, f.exportTime * 1e3, f.reload * 1e3, f.heapBeyondFile, f.stack,
               f.correct ? "ok" : "WRONG");
    }
    printf("\n");
    printf("flush: the last block written, the new file flushed to the disk and put in the place of the player's.\n"
           "floor: the exported file copied line by line through the C runtime, text mode both ways; x: the run\n"
           "without its flush / floor. block: the same bytes read with one call, written to a new file with one\n"
           "call and flushed, through the system's file calls; x: the whole run / block. msgs: progress bar\n"
           "messages received (PBM_*). prog%%: share of the run spent inside the bar's window procedure\n"
           "(repainting included). reload: the clear, enqueue, length and set-position requests. heap+: peak\n"
           "bytes in use in all of the process's heaps during the run (heap walk at every bar message and host\n"
           "request) beyond the exported file's own size, which the run holds whole; the records (%u bytes an\n"
           "entry) and the sort's keys are in it. stack: deepest stack the run's thread reached (painted-stack\n"
           "high-water mark), Wine's own code in the calls included. bytes: file on disk equals the expected\n"
           "sorted bytes.\n\n",
           (unsigned)sizeof(PlaylistItem));
    printf("Progress messages by phase (the range and step go with reading, the last position with\n"
           "writing), and the mean time inside the bar per message:\n");
    // The mean spreads all the time spent in the bar over all its messages, whatever their phase:
    // 0.012 s over 400 messages gives 0.03 ms.
    for (const SizeFigures &f : all)
        printf("%8u: reading %3.0f, sorting %3.0f, writing %3.0f; %.2f ms per message\n", f.count,
               f.phaseMessages[0], f.phaseMessages[1], f.phaseMessages[2], f.progress * 1e3 / f.messages);
    printf("\n");
}

// Both ratios are taken against the changed run, so 1.00 means that asking the player costs
// nothing extra.
void printUnchangedList(const UnchangedFigures &f)
{
    printf("The current player's winamp.m3u8 at %u entries, median run of %d (ms, as run above):\n", f.count,
           k_timedRuns);
    printf("  changed by its export %7.1f; left unchanged, every location and what the playlist shows asked of\n"
           "  the player %7.1f (%.2f x); the same without a playlist editor to ask %7.1f (%.2f x); %s\n\n",
           f.changedRun * 1e3, f.unchangedRun * 1e3, f.unchangedRun / f.changedRun, f.withoutEditorRun * 1e3,
           f.withoutEditorRun / f.changedRun, f.correct ? "ok" : "WRONG");
}

// A target names a size that k_sizes must have.
static const SizeFigures &figuresAt(const std::vector<SizeFigures> &all, uint32_t count)
{
    // The reference returned points into the caller's vector and lasts only as long as that does.
    // A size that is not found stops the program, as there would be nothing to judge a target on.
    for (const SizeFigures &f : all) {
        if (f.count == count)
            return f;
    }
    fprintf(stderr, "no figures at %u entries: k_sizes must have every size a target names\n", count);
    exit(1);
}

// Beyond the file's text, a run may use 256 KiB and 32 bytes an entry.
static double memoryLimit(uint32_t count)
{
    // At 100,000 entries this is 262,144 + 3,200,000 = 3,462,144 bytes, about 3381 KiB.
    return 256 * 1024 + 32.0 * count;
}

void printLongLocations(const LongLocationFigures &f, const std::vector<SizeFigures> &all)
{
    const SizeFigures &ordinary = figuresAt(all, f.count);
    printf("A Unicode player's winamp.m3u8 at %u entries, every location a stream of %u characters, beside the\n"
           "ordinary list of as many entries (medians, as run above):\n",
           f.count, (unsigned)k_streamLocationUnits);
    printf("  long locations: %5.1f MB, run %7.1f ms, memory beyond the file %7.1f KiB; %s\n", f.bytes / 1e6,
           f.run * 1e3, f.memory / 1024, f.correct ? "ok" : "WRONG");
    // Heap and stack are added up here to stand beside the single memory figure of the long list.
    printf("  ordinary:       %5.1f MB, run %7.1f ms, memory beyond the file %7.1f KiB\n\n", ordinary.bytes / 1e6,
           ordinary.run * 1e3, (ordinary.heapBeyondFile + ordinary.stack) / 1024);
}

// One target: it holds when the figure is at most the limit, both in the
// same unit; its label says the limit in words, made from the same numbers.
struct Target {
    std::string label;
    double figure;
    double limit;
    std::string shown;  // the figure with its unit, as printed
    bool judged;        // false: the shown text says it all
    std::string note;   // after the verdict
};

// The size most targets are judged at, and the run times that must grow no
// faster than these limits from one size to another.
static const uint32_t k_judgedSize = 100000;
// The limits lie 10 or 20 percent above the growth in entries: ten times the entries may take 12
// times as long from 10,000, but 11 times from 100,000, and five times the entries 5.5 times.
static const struct {
    uint32_t size, base;
    double limit;
} k_growthTargets[] = {{100000, 10000, 12}, {500000, 100000, 5.5}, {1000000, 100000, 11}};

// A count as the labels write it: 100,000.
static std::string countText(uint32_t count)
{
    std::string digits = std::to_string(count), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: "10000" gets one at index 2,
        // with three left. The test for i keeps "100000" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// %g drops trailing zeros, so the labels read 12 and 5.5.
static std::string limitText(double limit)
{
    return formatted("%g", limit);
}

// Pads the label to a fixed width so that the figures line up in a column. A longer label is kept
// whole and pushes its figure to the right.
static Target target(const std::string &words, double figure, double limit, const std::string &shown, bool judged = true,
                     const std::string &note = "")
{
    static const size_t k_labelWidth = 51;
    std::string label = words + ": ";
    if (label.size() < k_labelWidth)
        label.resize(k_labelWidth, ' ');
    return {label, figure, limit, shown, judged, note};
}

bool printTargets(const std::vector<SizeFigures> &all, const UnchangedFigures &unchanged,
                  const LongLocationFigures &longLocations, const ReadsFigures &reads, const std::string &dllPath)
{
    const SizeFigures &judged = figuresAt(all, k_judgedSize);
    const std::string at = " at " + countText(k_judgedSize);
    double mostMessages = 0, largestShare = 0, memoryOverLimit = 0, mostMemory = 0;
    bool correct = true;
    for (const SizeFigures &f : all) {
        mostMessages = std::max(mostMessages, f.messages);
        largestShare = std::max(largestShare, f.progress / f.run);
        double memory = f.heapBeyondFile + f.stack, limit = memoryLimit(f.count);
        // The worst size is the one nearest its own limit, not the one using the most bytes, since
        // the limit grows with the count. 204,800 bytes at 1000 entries is 70% of the limit there
        // and outranks 20,000,000 bytes at 1,000,000 entries, which is 62%. mostMemory then holds
        // the bytes of that same size.
        if (memory / limit > memoryOverLimit) {
            memoryOverLimit = memory / limit;
            mostMemory = memory;
        }
        correct = correct && f.correct;
    }
    const double lineRatio = (judged.run - judged.flush) / judged.floor, blockRatio = judged.run / judged.blockFloor;
    const double sortShare = judged.sort / judged.run, share = judged.progress / judged.run;
    const long dll = fileSize(dllPath);
    const double unchangedRatio = unchanged.unchangedRun / unchanged.changedRun;
    // Per byte: their file is eight times the size, and each byte of it
    // should cost no more than an ordinary list's.
    const SizeFigures &ordinary = figuresAt(all, longLocations.count);
    // For example, 0.08 s for 10 MB against 0.012 s for 1 MB is 8 ns a byte against 12, a ratio of
    // 0.67.
    const double longRatio = (longLocations.run / longLocations.bytes) / (ordinary.run / ordinary.bytes);
    const double longMemory = longLocations.memory / memoryLimit(longLocations.count);
    const double unreadRatio = reads.unreadRun / reads.readRun, slowRatio = reads.slowRun / reads.slowAnswers;
    // From here on one wrong run in any of the measurements makes the whole check fail.
    correct = correct && unchanged.correct && longLocations.correct && reads.correct;

    // Shares are compared as fractions and only shown as percentages: a sort share of 0.08 is
    // judged against 0.10 and printed as 8.0%. The limits in these labels are typed by hand, so a
    // changed limit needs its words changed too.
    std::vector<Target> targets = {
        target("run less its flush" + at + " <= 0.5 x line floor", lineRatio, 0.5, formatted("%.2f x    ", lineRatio)),
        target("whole run" + at + " <= 2.75 x block floor", blockRatio, 2.75, formatted("%.2f x    ", blockRatio)),
        target("sort <= 10% of the run" + at, sortShare, 0.10, formatted("%.1f%%     ", 100 * sortShare)),
        target("progress messages <= 600 at every size", mostMessages, 600, formatted("%.0f most  ", mostMessages)),
        // The rules above decide the bar's messages; a faster run only makes
        // their share larger, so it is shown, not judged.
        target("progress share of the run" + at, share, 0, formatted("%.1f%%", 100 * share), false,
               formatted(" (largest at any size: %.1f%%)", 100 * largestShare)),
        target("memory beyond the file <= 256 KiB + 32 B an entry", memoryOverLimit, 1.0,
               formatted("%.1f%% of it at most (", 100 * memoryOverLimit) +
                   formatted("%.1f KiB, heap + stack)  ", mostMemory / 1024)),
    };
    // These labels take their limit and sizes from the table, so a row added there needs no text
    // here, but both its sizes must be among those measured.
    for (const auto &g : k_growthTargets) {
        double growth = figuresAt(all, g.size).run / figuresAt(all, g.base).run;
        targets.push_back(target("run at " + countText(g.size) + " <= " + limitText(g.limit) + " x run at " +
                                     countText(g.base),
                                 growth, g.limit, formatted("%.1f x    ", growth)));
    }
    targets.push_back(target("unchanged list at " + countText(unchanged.count) + " <= 2 x a changed file",
                             unchangedRatio, 2.0, formatted("%.2f x    ", unchangedRatio)));
    targets.push_back(target("long locations at " + countText(longLocations.count) + ", per MB <= ordinary ones",
                             longRatio, 1.0, formatted("%.2f x    ", longRatio)));
    targets.push_back(target("their memory, the limit above", longMemory, 1.0,
                             formatted("%.1f%% of it  ", 100 * longMemory)));
    targets.push_back(target("unread list at " + countText(reads.count) + " <= 2 x the list read", unreadRatio, 2.0,
                             formatted("%.2f x    ", unreadRatio)));
    targets.push_back(target(countText(k_slowReadsSize) + " reads of " + std::to_string(k_slowReadMs) +
                                 " ms: run <= 1.1 x the player's answers",
                             slowRatio, 1.1, formatted("%.2f x    ", slowRatio)));
    // The gap is in seconds, so the limit of 250 ms is 0.25; only the shown text is scaled.
    targets.push_back(target("their bar's longest silence <= 250 ms", reads.slowGap, 0.25,
                             formatted("%.0f ms   ", reads.slowGap * 1e3)));
    // A size of -1 would pass as below the limit, so the target is judged only when the file was
    // found; otherwise the text names the path instead. A KB is 1024 bytes here.
    targets.push_back(target("gen_zemro.dll <= " + std::to_string(ZEMRO_DLL_LIMIT_KB) + " KB", (double)dll,
                             ZEMRO_DLL_LIMIT_KB * 1024,
                             dll < 0 ? "not built (" + dllPath + ")" : formatted("%.0f bytes  ", dll), dll >= 0));
    // Not judged, because its text is the verdict already; correct reaches the result through
    // allHold below.
    targets.push_back(target("every run left the expected bytes", correct ? 0.0 : 1.0, 0, correct ? "yes" : "NO",
                             false));
    // A DLL that is not there fails the check: its size cannot be judged.
    bool allHold = correct && dll >= 0;
    printf("Targets:\n");
    for (const Target &t : targets) {
        // A figure that is not a number, as 0 / 0 gives, compares false and counts as missed. The
        // loop goes on after a miss, so every target is printed, and those not judged leave the
        // result as it was.
        const bool holds = t.figure <= t.limit;
        const char *verdict = !t.judged ? "" : holds ? "holds" : "MISSED";
        printf("  %s%s%s%s\n", t.label.c_str(), t.shown.c_str(), verdict, t.note.c_str());
        allHold = allHold && (!t.judged || holds);
    }
    return allHold;
}
