// The player the host stands in for: which generation it is, what it
// answers about itself and where it keeps its files.
#ifndef HOST_PLAYER_H
#define HOST_PLAYER_H

#include <windows.h>
#include "generations.h"
#include "playlist.h"

struct PlayerSettings {
    PlayerGeneration generation;
    // The folder that holds the player's Settings and Playlists folders;
    // NULL for the folder of the host's executable.
    const char *dataFolder;
    // Keep locations and titles whole up to the storage's size, instead of
    // cutting them as a player does.
    int longEntries;
    // Settings and Playlists are named with characters outside every ANSI
    // code page (k_unicodeFolderMark after their names), on a volume
    // without short names: the ANSI answers name no folder.
    int unicodeFolders;
};

// What the Settings and Playlists folders' names end in with unicodeFolders:
// a space, "Музыка" (Cyrillic), a space and a note outside the Basic
// Multilingual Plane, which no ANSI code page holds.
static const wchar_t k_unicodeFolderMark[] = L" \u041C\u0443\u0437\u044B\u043A\u0430 \U0001F3B5";

struct Player {
    PlayerGeneration generation;
    wchar_t settingsFolder[MAX_PATH]; // for 335 and later
    wchar_t playlistFolder[MAX_PATH]; // for 337 and later
    // The list changed since the player last wrote its files: set at start,
    // by a clear and by a load; the current player's export writes only
    // while it is set, and clears it.
    int listModified;
    int longEntries; // its list keeps what it is given whole, and its export writes it so
};

// Until startPlayer, the classic player.
extern Player g_player;

// The list changed (a load, a clear), or the player has written its files
// of it since: the two ways listModified changes after the start.
void markListModified();
void markListWritten();

// The generation's row of k_generations, and whether it has a trait
// (GenerationTrait).
const Generation *playerGeneration();
bool playerHas(unsigned trait);

// Becomes the player the settings describe: its folders are Settings and
// Playlists in their data folder, created when first needed. Sets how list
// keeps its text.
void startPlayer(const PlayerSettings *settings, HostPlaylist *list);

// The folder the export writes into, created if missing; false when its
// name does not fit.
bool exportFolder(wchar_t folder[MAX_PATH]);

// The answer to 335 or 337: a pointer to the folder's name, NUL-terminated
// ANSI as a volume without short names gives it (converted, a look-alike or
// '?' for a character the code page lacks); to 338 or 1335 the same in
// UTF-16 (the Unicode players). In memory the next such request reuses; 1
// when this generation does not know the request, as the player answers any
// request it does not know.
LRESULT folderAnswer(LPARAM request);

// The generation's text is Unicode (5.3 and later): UTF-8 in its playlist,
// winamp.m3u8 beside winamp.m3u in its export.
bool unicodeText();

// The code page of the playlist's text: CP_UTF8 for the Unicode players.
UINT playlistCodePage();

// Appends a playlist file the way this generation reads it: the Unicode
// player reads a .m3u8 file as UTF-8 (skipping a byte order mark) and any
// other as ANSI; the current one reads a file that begins with the mark as
// UTF-8 and any other, whatever its name, as ANSI. The Unicode players join
// a local location with the file's folder and drop what does not fit
// (locations.h). Marks the list modified.
bool loadPlaylistFile(HostPlaylist *list, const wchar_t *path);

// The form of the generation's own playlist file (winamp.m3u8 from 5.3,
// else winamp.m3u), as the export writes it without a fault: the Unicode
// players' at most 1039 units of a location and 399 of a title, cut as the
// player cuts (text_units.h: playerCut).
FileForm ownFileForm();

// The answer to 211: a pointer to the entry's location as NUL-terminated
// ANSI (the Unicode players' '?' where the code page holds no character,
// and for half a character cut at the limit), at most 1039 characters, in
// memory the next such request reuses; 0 for an index outside the list.
LRESULT locationAnswer(const HostPlaylist *list, WPARAM index);

// The answer to 214: a pointer to the entry's location as NUL-terminated
// UTF-16, at most 1039 units (the last may be a lone high surrogate), in
// memory the next such request reuses; 0 for an index outside the list; 1
// before 5.3, where the request is unknown.
LRESULT locationWideAnswer(const HostPlaylist *list, WPARAM index);

#endif
