// A count of entries that the player gives and the exported file disagrees
// with: one table for the run against the recording host (tests/sort) and
// for the real DLL in the stand-in host (tests/e2e). The run stops with its
// message and the player's playlist stays exactly as it was.
#ifndef COUNT_CASES_H
#define COUNT_CASES_H

#include "message_texts.h"

// Five entries out of order, so that a sort that should not have happened
// shows: equal lengths, an unknown one, one without an info line, commas.
// Written with LF ends; each layer gives them the ends its host writes.
static const char k_countPlaylist[] = "#EXTM3U\n#EXTINF:305,Artist, Title, with commas\nC:\\Music\\a, b\\1.mp3\n"
                                      "#EXTINF:90,Short\nC:\\Music\\2.mp3\nC:\\Music\\no info.mp3\n"
                                      "#EXTINF:-1,Stream\nhttp://radio/x\n#EXTINF:90,Also short\nC:\\Music\\4.mp3\n";
static const long k_countPlaylistEntries = 5;

struct CountCase {
    const char *name;
    long count;          // the player's answer to the length request
    const char *message; // none: the count is the file's, and it sorts
};

static const CountCase k_countCases[] = {
    {"fewer entries than the count: one more than the file holds", k_countPlaylistEntries + 1,
     texts::endOfFile},
    {"a thousand more", k_countPlaylistEntries + 1000, texts::endOfFile},
    {"more entries than the count: one fewer", k_countPlaylistEntries - 1,
     texts::moreItems},
    {"just one", 1, texts::moreItems},
    {"a negative count", -1, texts::noMemory},
    {"the lowest negative", -2147483647L - 1, texts::noMemory},
    // 32 bytes an entry: 3.2 GB, more than a 32-bit process holds.
    {"a count too large to hold", 100000000, texts::noMemory},
    {"the count the file holds", k_countPlaylistEntries, nullptr},
};

#endif
