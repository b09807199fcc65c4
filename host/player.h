// The player the host stands in for: which generation it is, what it
// answers about itself and where it keeps its files.
#ifndef HOST_PLAYER_H
#define HOST_PLAYER_H

#include <windows.h>
#include "playlist.h"

// The player's published requests beyond the plug-in's own four.
#ifndef IPC_GETVERSION
#define IPC_GETVERSION 0
#endif
#ifndef IPC_SETPLAYLISTPOS
#define IPC_SETPLAYLISTPOS 121
#endif
#ifndef IPC_GETLISTPOS
#define IPC_GETLISTPOS 125
#endif
#ifndef IPC_GETINIDIRECTORY
#define IPC_GETINIDIRECTORY 335
#endif
#ifndef IPC_GETM3UDIRECTORY
#define IPC_GETM3UDIRECTORY 337
#endif

// In the order the player grew them.
enum PlayerGeneration {
    k_classicPlayer,        // before 2.90: exports beside its executable
    k_settingsFolderPlayer, // 2.90 to 5.10: exports into its settings folder (335)
    k_playlistFolderPlayer, // 5.11 and later: exports into the folder 337 names
    k_unicodePlayer,        // 5.3 and later: as 5.11, and Unicode text, winamp.m3u8 too
};

struct Player {
    PlayerGeneration generation;
    LRESULT version;                // the answer to IPC_GETVERSION
    char settingsFolder[MAX_PATH];  // for 335 and later
    char playlistFolder[MAX_PATH];  // for 337 and later
};

// Until choosePlayer, the classic player.
extern Player g_player;

// The generation of a command-line name ("classic", "unicode", ...); false
// for a name that is none.
bool playerGenerationNamed(const char *name, PlayerGeneration *generation);

// Becomes that generation. Its folders are Settings and Playlists in the
// current folder, so that a run needs nothing outside it; they are created
// when first needed. Sets how list keeps its text.
void choosePlayer(PlayerGeneration generation, HostPlaylist *list);

// The folder the export writes into, created if missing; false when its
// name does not fit.
bool exportFolder(char folder[MAX_PATH]);

// The answer to 335 or 337: a pointer to the folder's name, NUL-terminated
// ANSI, in memory the next such request reuses; 1 when this generation does
// not know the request, as the player answers any request it does not know.
LRESULT folderAnswer(LPARAM request);

// The code page of the playlist's text: CP_UTF8 for the Unicode player.
UINT playlistCodePage();

// Appends a playlist file the way this generation reads it: the Unicode
// player reads a .m3u8 file as UTF-8 and any other as ANSI.
bool loadPlaylistFile(HostPlaylist *list, const char *path);

#endif
