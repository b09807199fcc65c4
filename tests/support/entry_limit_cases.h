// How long an entry may be: what the player's own load keeps whole, and so
// what a run may clear the list for. One table for the reader (tests/sort)
// and for the real DLL in the stand-in host (tests/e2e). A winamp.m3u8
// (a Unicode player's file) keeps a line of 2045 bytes before its line end
// and a location of 259 UTF-16 units, one that holds "://" of 1038 (a
// character of four UTF-8 bytes is two units, any other one); a winamp.m3u
// keeps a line of 1022 bytes and a location of 259.
#ifndef ENTRY_LIMIT_CASES_H
#define ENTRY_LIMIT_CASES_H

#include <string>

#include "title_cut_cases.h"

struct EntryLimitCase {
    const char *name;
    bool utf8;         // read from a winamp.m3u8, else from a winamp.m3u
    std::string lines; // one entry: an info line and its location, each ending in CR LF
    bool kept;         // else "Playlist entry is too long to sort"
};

inline std::string streamOfUnits(size_t units, const std::string &last = "")
{
    const std::string scheme = "https://dts.example.net/";
    size_t lastUnits = last.size() == 4 ? 2 : last.empty() ? 0 : 1;
    return scheme + std::string(units - scheme.size() - lastUnits, 'a') + last;
}

inline std::string entryOf(const std::string &location, const std::string &title = "T")
{
    return "#EXTINF:60," + title + "\r\n" + location + "\r\n";
}

static const std::string k_kanjiUrl = "https://example.org/" + repeatedText(k_sun, 675); // 2045 bytes

static const EntryLimitCase k_entryLimitCases[] = {
    {"a stream of 1038 units", true, entryOf(streamOfUnits(1038)), true},
    {"a stream of 1039 units", true, entryOf(streamOfUnits(1039)), false},
    {"a stream of 1038 units, a four-byte character last", true, entryOf(streamOfUnits(1038, k_face)), true},
    {"a stream of 1039 units, a four-byte character last", true, entryOf(streamOfUnits(1039, k_face)), false},
    {"\"://\" anywhere makes a stream", true, entryOf(std::string(600, 'p') + "://x"), true},
    {"\":/\" does not", true, entryOf(std::string(600, 'p') + ":/x"), false},
    {"a local location of 259 units", true, entryOf("C:\\" + std::string(256, 'p')), true},
    {"a local location of 260 units", true, entryOf("C:\\" + std::string(257, 'p')), false},
    {"259 units, a four-byte character last", true, entryOf("C:\\" + std::string(254, 'p') + k_face), true},
    {"260 units, a four-byte character last", true, entryOf("C:\\" + std::string(255, 'p') + k_face), false},
    {"259 three-byte characters", true, entryOf(repeatedText(k_sun, 259)), true},
    {"200 characters, 60 of them four-byte: 260 units", true,
     entryOf(std::string(140, 'p') + repeatedText(k_face, 60)), false},
    {"a location line of 2045 bytes", true, entryOf(k_kanjiUrl), true},
    {"a location line of 2046 bytes", true, entryOf(k_kanjiUrl + "a"), false},
    {"an info line of 2045 bytes", true, entryOf("a.mp3", std::string(2045 - 11, 't')), true},
    {"an info line of 2046 bytes", true, entryOf("a.mp3", std::string(2046 - 11, 't')), false},
    // An ANSI player keeps bytes, as it always did.
    {"ANSI: a location of 259 bytes", false, entryOf(std::string(259, 'p')), true},
    {"ANSI: a location of 260 bytes", false, entryOf(std::string(260, 'p')), false},
    {"ANSI: a stream of 300 bytes", false, entryOf(streamOfUnits(300)), false},
    {"ANSI: an info line of 1022 bytes", false, entryOf("a.mp3", std::string(1022 - 11, 't')), true},
    {"ANSI: an info line of 1023 bytes", false, entryOf("a.mp3", std::string(1023 - 11, 't')), false},
};

#endif
