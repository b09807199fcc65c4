// Playlists that look like real ones, in the host's export form, with the
// bytes a sort must leave on disk.
#ifndef PLAYLIST_GENERATOR_H
#define PLAYLIST_GENERATOR_H

#include <stdint.h>

#include <string>

struct Playlist {
    uint32_t count;
    std::string exported; // what the host's export writes
    std::string sorted;   // what the run must leave on disk
};

// The same count always makes the same playlist.
Playlist makePlaylist(uint32_t count);

// The same with every location a podcast's stream, its tracking prefixes
// and token as long as the Unicode player's load keeps one whole: 1038
// characters.
Playlist makeLongLocationPlaylist(uint32_t count);

// A list of local files alone, each with a length of its own and a
// location no other entry has: read (each entry with its info line), or
// unread (each a bare location line). Either sorts to the read list's
// sorted bytes once the player's read of each file gives its entry's length
// and title.
Playlist makeFilesPlaylist(uint32_t count, bool read);

#endif
