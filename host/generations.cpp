/*
 * Holds the table of player generations, oldest first, and finds a row by its name. Each row
 * carries its full set of traits, not just what it adds, so a trait meant to last must be repeated
 * in the later rows.
 */
#include "generations.h"

#include <string.h>

// Each generation does what the one before it does, except where a trait
// or a limit is its own.
static const unsigned k_folders = k_answersSettingsFolder | k_answersPlaylistFolder;
static const unsigned k_unicodeTraits = k_folders | k_answersWideFolders | k_unicodeText | k_playlistEditor |
                                        k_answersReads | k_answersWideReads | k_takesWideLoads;

// A row's place is its PlayerGeneration value, since the lookup below casts the index; a row added
// or moved needs the enum changed alike.
const Generation k_generations[] = {
    {"classic", "before 2.90", 0x2081, k_besideExecutable, 0, k_olderPlayerLimits, k_noUtf8Loads},
    {"settings-folder", "2.90 to 5.10", 0x2095, k_intoSettingsFolder, k_answersSettingsFolder | k_answersReads,
     k_olderPlayerLimits, k_noUtf8Loads},
    {"playlist-folder", "5.11 to 5.2x", 0x5012, k_intoPlaylistFolder, k_folders | k_answersReads,
     k_olderPlayerLimits, k_noUtf8Loads},
    {"unicode", "5.3 to 5.8", 0x5066, k_intoPlaylistFolder, k_unicodeTraits, k_unicodePlayerLimits, k_utf8ByName},
    {"current", "5.9", 0x5092, k_intoPlaylistFolder, k_unicodeTraits | k_markedUtf8 | k_keepsFields |
     k_writesOnlyChanged, k_currentPlayerLimits, k_utf8ByMark},
};

const size_t k_generationCount = sizeof k_generations / sizeof k_generations[0];

bool playerGenerationNamed(const char *name, PlayerGeneration *generation)
{
    // The match is exact, case included; without one, generation is left untouched.
    for (size_t i = 0; i < k_generationCount; i++) {
        if (strcmp(name, k_generations[i].name) == 0) {
            *generation = (PlayerGeneration)i;
            return true;
        }
    }
    return false;
}
