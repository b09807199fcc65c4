// One playlist entry as a fixed-size record; a run holds all of them in one
// block and orders them in place.
#ifndef PLAYLIST_ITEM_H
#define PLAYLIST_ITEM_H

#include <stdint.h>

#define PATH_CHARS 260
#define TITLE_CHARS 256
#define LINE_CHARS 1024

// The length an entry gets when its file gave none; the host uses the same.
#define UNKNOWN_LENGTH (-1)

struct PlaylistItem {
    char fileName[PATH_CHARS]; // the location line
    char title[TITLE_CHARS];   // display title from the info line
    int32_t length;            // seconds, from the info line
    uint32_t next;             // link used while sorting
    uint32_t hasInfoLine;      // 0: written back as its location line alone
};

#endif
