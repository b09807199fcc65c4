// The player's generations that the host stands in for, as one table: what
// each answers, where it keeps its files and how it reads and writes them.
// The host's code, its --help and the tests all read it.
#ifndef HOST_GENERATIONS_H
#define HOST_GENERATIONS_H

#include <windows.h>
#include "playlist.h"

// In the order the player grew them; an index of k_generations.
enum PlayerGeneration {
    k_classicPlayer,
    k_settingsFolderPlayer,
    k_playlistFolderPlayer,
    k_unicodePlayer, // 5.66 where a release matters
    k_currentPlayer,
};

// Where a generation's export writes its files.
enum ExportPlace {
    k_besideExecutable,
    k_intoSettingsFolder, // the folder 335 names
    k_intoPlaylistFolder, // the folder 337 names
};

// How a generation tells which files it loads are UTF-8; any other is ANSI.
enum Utf8Loads {
    k_noUtf8Loads,   // none: its text is ANSI
    k_utf8ByName,    // a .m3u8 file, skipping a byte order mark
    k_utf8ByMark,    // a file that begins with the byte order mark, whatever its name
};

// What a generation does beyond the classic player, as bits of its traits.
enum GenerationTrait {
    k_answersSettingsFolder = 1 << 0, // 335
    k_answersPlaylistFolder = 1 << 1, // 337
    k_answersWideFolders = 1 << 2,    // 338 and 1335: the same two in UTF-16
    // UTF-8 in its playlist, winamp.m3u8 beside winamp.m3u in its export,
    // 214 answered.
    k_unicodeText = 1 << 3,
    k_markedUtf8 = 1 << 4,        // its winamp.m3u8 begins with the byte order mark
    k_keepsFields = 1 << 5,       // an info line's fields between length and comma stay with the entry
    k_writesOnlyChanged = 1 << 6, // its export writes only a list modified since it last wrote it
    k_playlistEditor = 1 << 7,    // 260 names an editor that answers a plug-in in its process
    k_answersReads = 1 << 8,      // the ANSI read of a file (291)
    k_answersWideReads = 1 << 9,  // the UTF-16 read of a file (1291)
    k_takesWideLoads = 1 << 10,   // an enqueue by a UTF-16 name (WM_COPYDATA 1100)
};

struct Generation {
    const char *name;     // its command-line name
    const char *releases; // the player's versions it stands for
    LRESULT version;      // the answer to the version request
    ExportPlace exportsTo;
    unsigned traits;      // GenerationTrait bits
    EntryLimits limits;   // the loader's
    Utf8Loads utf8Loads;
};

extern const Generation k_generations[];
extern const size_t k_generationCount;

// The generation of a command-line name ("classic", "unicode", ...); false
// for a name that is none.
bool playerGenerationNamed(const char *name, PlayerGeneration *generation);

#endif
