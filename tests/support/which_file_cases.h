// Which of the player's two files a run sorts, by the version the player
// gives and by what its export did to each file: one table for the run
// against the recording host (tests/sort) and for the real DLL in the
// stand-in host (tests/e2e), each of which sets a row up its own way.
//
// 0x5030 to 0xFFFF is a Unicode player, whose file is winamp.m3u8;
// 0x1000 to 0x502F one before 5.3, whose file is winamp.m3u (its
// winamp.m3u8 never read); any other answer a host that does not say: a
// changed winamp.m3u8, else a changed winamp.m3u, but an unchanged
// winamp.m3u8 beside a changed winamp.m3u is refused. An unchanged file
// sorts only from 0x5064 to 0xFFFF, only beside a winamp.m3u that the export
// left unchanged too, and only when every location the player answers is
// the file's; every other unchanged file is refused.
#ifndef WHICH_FILE_CASES_H
#define WHICH_FILE_CASES_H

// What the export left of a file: none there, one it did not write (last
// written an hour before), or one it wrote now.
enum ExportedFile { k_noFile, k_unchangedFile, k_writtenFile };

// What the player answers when asked for each entry's location (request
// 214), which a run asks only beside an unchanged winamp.m3u8: nothing (it
// does not know the request), the entries of that file (its list unchanged
// since it wrote it), or other entries.
enum PlayerList { k_listUnknown, k_listOfTheFile, k_otherList };

enum WhichFileOutcome {
    k_sortsUtf8,        // winamp.m3u8, winamp.m3u left as it is
    k_sortsAnsi,        // winamp.m3u, a winamp.m3u8 there never read nor written
    k_refusedNotWritten // "The player did not write its playlist file", both kept
};

struct WhichFileCase {
    const char *name;
    long version; // the answer to the version request
    ExportedFile ansi, utf8;
    PlayerList list;
    WhichFileOutcome outcome;
};

static const WhichFileCase k_whichFileCases[] = {
    // Unicode players: winamp.m3u8, which must be this export's.
    {"5.3, both written", 0x5030, k_writtenFile, k_writtenFile, k_listUnknown, k_sortsUtf8},
    {"5.3, its winamp.m3u8 not written, other entries", 0x5030, k_writtenFile, k_unchangedFile, k_otherList,
     k_refusedNotWritten},
    // Only a missing winamp.m3u8 tells a Unicode player from a host that
    // does not say, which sorts winamp.m3u then.
    {"5.3, no winamp.m3u8", 0x5030, k_writtenFile, k_noFile, k_listUnknown, k_refusedNotWritten},
    {"5.3, its winamp.m3u8 not written, the list's entries", 0x5030, k_writtenFile, k_unchangedFile, k_listOfTheFile,
     k_refusedNotWritten},
    {"5.66, both written", 0x5066, k_writtenFile, k_writtenFile, k_listUnknown, k_sortsUtf8},
    {"5.66, its winamp.m3u8 not written", 0x5066, k_writtenFile, k_unchangedFile, k_listUnknown,
     k_refusedNotWritten},
    {"5.66, its winamp.m3u8 not written, other entries", 0x5066, k_writtenFile, k_unchangedFile, k_otherList,
     k_refusedNotWritten},
    // It writes both files when it writes at all: a winamp.m3u that this
    // export wrote beside an unchanged winamp.m3u8 is a winamp.m3u8 that it
    // could not write, even one that holds the list's entries.
    {"5.66, its winamp.m3u8 not written, the list's entries", 0x5066, k_writtenFile, k_unchangedFile,
     k_listOfTheFile, k_refusedNotWritten},
    {"5.9, its winamp.m3u8 not written, the list's entries", 0x5092, k_writtenFile, k_unchangedFile,
     k_listOfTheFile, k_refusedNotWritten},
    {"5.66, no winamp.m3u8", 0x5066, k_writtenFile, k_noFile, k_listOfTheFile, k_refusedNotWritten},
    {"5.66, nothing written, the list's entries", 0x5066, k_unchangedFile, k_unchangedFile, k_listOfTheFile,
     k_sortsUtf8},
    {"5.9, nothing written, the list's entries", 0x5092, k_unchangedFile, k_unchangedFile, k_listOfTheFile,
     k_sortsUtf8},
    {"5.9, nothing written, other entries", 0x5092, k_unchangedFile, k_unchangedFile, k_otherList,
     k_refusedNotWritten},
    {"5.9, nothing written, the location request unknown", 0x5092, k_unchangedFile, k_unchangedFile, k_listUnknown,
     k_refusedNotWritten},
    {"5.64, nothing written, the list's entries", 0x5064, k_unchangedFile, k_unchangedFile, k_listOfTheFile,
     k_sortsUtf8},
    {"5.63, nothing written, the list's entries", 0x5063, k_unchangedFile, k_unchangedFile, k_listOfTheFile,
     k_refusedNotWritten},
    {"0xFFFF, both written", 0xFFFF, k_writtenFile, k_writtenFile, k_listUnknown, k_sortsUtf8},
    {"0xFFFF, its winamp.m3u8 not written, other entries", 0xFFFF, k_writtenFile, k_unchangedFile, k_otherList,
     k_refusedNotWritten},
    {"0xFFFF, no winamp.m3u8", 0xFFFF, k_writtenFile, k_noFile, k_listUnknown, k_refusedNotWritten},
    {"0xFFFF, nothing written, the list's entries", 0xFFFF, k_unchangedFile, k_unchangedFile, k_listOfTheFile,
     k_sortsUtf8},

    // Players before 5.3: winamp.m3u, whatever winamp.m3u8 is there.
    {"5.2x, the last before Unicode", 0x502F, k_writtenFile, k_writtenFile, k_listUnknown, k_sortsAnsi},
    {"5.2x, an old winamp.m3u8 of other entries", 0x502F, k_writtenFile, k_unchangedFile, k_otherList, k_sortsAnsi},
    {"5.12, an old winamp.m3u8 left by another", 0x5012, k_writtenFile, k_unchangedFile, k_listOfTheFile,
     k_sortsAnsi},
    {"5.12, a fresh winamp.m3u8 is not its own", 0x5012, k_writtenFile, k_writtenFile, k_listUnknown, k_sortsAnsi},
    {"5.12, nothing written", 0x5012, k_unchangedFile, k_noFile, k_listUnknown, k_refusedNotWritten},
    {"2.81, an old winamp.m3u8", 0x2081, k_writtenFile, k_unchangedFile, k_listUnknown, k_sortsAnsi},
    {"2.81, nothing written", 0x2081, k_unchangedFile, k_noFile, k_listUnknown, k_refusedNotWritten},
    {"1.x", 0x1090, k_writtenFile, k_unchangedFile, k_listUnknown, k_sortsAnsi},
    {"1.0, both written", 0x1000, k_writtenFile, k_writtenFile, k_listUnknown, k_sortsAnsi},

    // Hosts that do not say: the changed file; an unchanged winamp.m3u8
    // beside a changed winamp.m3u is refused.
    {"a host that does not say, both written", 1, k_writtenFile, k_writtenFile, k_listUnknown, k_sortsUtf8},
    {"a host that does not say, an old winamp.m3u8", 1, k_writtenFile, k_unchangedFile, k_listOfTheFile,
     k_refusedNotWritten},
    {"a host that does not say, an old winamp.m3u8 of other entries", 1, k_writtenFile, k_unchangedFile, k_otherList,
     k_refusedNotWritten},
    {"a host that does not say, nothing written", 1, k_unchangedFile, k_unchangedFile, k_listOfTheFile,
     k_refusedNotWritten},
    {"a host that does not say, no winamp.m3u8", 1, k_writtenFile, k_noFile, k_listUnknown, k_sortsAnsi},
    {"an answer past 5.x says nothing, both written", 0x10000, k_writtenFile, k_writtenFile, k_listUnknown,
     k_sortsUtf8},
    {"an answer past 5.x says nothing", 0x10000, k_writtenFile, k_unchangedFile, k_listOfTheFile,
     k_refusedNotWritten},
    {"an answer past 5.x says nothing, an old winamp.m3u8 of other entries", 0x10000, k_writtenFile,
     k_unchangedFile, k_otherList, k_refusedNotWritten},
    {"an answer past 5.x says nothing, nothing written", 0x10000, k_unchangedFile, k_unchangedFile, k_listOfTheFile,
     k_refusedNotWritten},
    {"an answer past 5.x says nothing, no winamp.m3u8", 0x10000, k_writtenFile, k_noFile, k_listUnknown,
     k_sortsAnsi},
    {"an answer below 1.0 says nothing", 0x0FFF, k_writtenFile, k_noFile, k_listUnknown, k_sortsAnsi},
    {"an answer below 1.0 says nothing, both written", 0x0FFF, k_writtenFile, k_writtenFile, k_listUnknown,
     k_sortsUtf8},
};

#endif
