// The stand-in host's playlist: entries in play order, read from and written
// to extended M3U files by the host's own code, never the plug-in's.
#ifndef HOST_PLAYLIST_H
#define HOST_PLAYLIST_H

#include <stdint.h>

// A player keeps 259 characters of a location and 255 of a title. The
// storage has room for whole lines of the reader's buffer, so that a host
// asked for long entries can hand a plug-in more than it can hold.
static const int k_locationChars = 4096;
static const int k_titleChars = 4096;
static const int k_usualLocationChars = 260;
static const int k_usualTitleChars = 256;
static const int32_t k_noLength = -1;

struct HostEntry {
    char location[k_locationChars];
    char title[k_titleChars];
    int32_t length;  // seconds; k_noLength when unknown
    int hasInfoLine; // the file gave it an #EXTINF line; written back the same way
};

struct HostPlaylist {
    HostEntry *entries;
    uint32_t count;
    uint32_t capacity;
    int longEntries; // keep locations and titles whole instead of cutting them
};

// Empties the list and keeps its storage.
void playlistClear(HostPlaylist *list);
void playlistFree(HostPlaylist *list);
bool playlistAppend(HostPlaylist *list, const HostEntry *entry);

// Appends the file's entries in file order. False when the file cannot be
// opened or memory runs out; the entries read until then stay.
bool playlistAppendFile(HostPlaylist *list, const char *path);

// "#EXTM3U", then per entry its info line (if it had one) and its location,
// each line ending in CR LF, or in LF alone when asked.
bool playlistWriteFile(const HostPlaylist *list, const char *path, bool lineFeedsOnly = false);

// "m:ss", or an empty string for an unknown length.
void formatLength(int32_t seconds, char out[16]);

#endif
