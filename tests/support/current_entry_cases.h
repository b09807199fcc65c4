// Where the current entry stands after a sort: one table for the run
// against the recording host (tests/sort) and for the real DLL in the
// stand-in host (tests/e2e). The player answers the export request with the
// current entry's index; after the reload the run makes the entry at its new
// place current, and asks nothing when the answer names no entry.
#ifndef CURRENT_ENTRY_CASES_H
#define CURRENT_ENTRY_CASES_H

// Lengths 120, none (no info line), 300, 120, -1, 60: sorted they stand as
// entries 2, 5, 6, 1, 4, 3 stood. Written with LF ends; each layer gives
// them the ends its host writes.
static const char k_currentEntryPlaylist[] = "#EXTM3U\n"
                                             "#EXTINF:120,Tie, first\nC:\\1.mp3\n"
                                             "C:\\no info.mp3\n"
                                             "#EXTINF:300,Longest\nC:\\3.mp3\n"
                                             "#EXTINF:120,Tie, second\nC:\\4.mp3\n"
                                             "#EXTINF:-1,Stream\nhttp://radio/5\n"
                                             "#EXTINF:60,Shortest\nC:\\6.mp3\n";
static const long k_currentEntryCount = 6;

struct CurrentEntryCase {
    const char *name;
    long current; // the player's answer, from 0
    long after;   // where that entry must be made current, from 0; -1: nowhere
};

static const CurrentEntryCase k_currentEntryCases[] = {
    {"the first entry, the first of a tie", 0, 3},
    {"no info line, now first", 1, 0},
    {"the longest, now last", 2, 5},
    {"the second of a tie", 3, 4},
    {"an unknown length, after the entry without one", 4, 1},
    {"the last entry", 5, 2},
    {"no current entry", -1, -1},
    {"an answer just past the end", k_currentEntryCount, -1},
    {"an answer far outside", 0x7FFFFFFF, -1},
};

#endif
