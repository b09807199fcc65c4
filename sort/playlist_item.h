// One playlist entry as a fixed-size record; a run holds all of them in one
// block and orders them in place.
#ifndef PLAYLIST_ITEM_H
#define PLAYLIST_ITEM_H

#include <stddef.h>
#include <stdint.h>

const size_t k_pathChars = 260;
const size_t k_titleChars = 256;
const size_t k_lineChars = 1024;

// The length an entry gets when its file gave none; the host uses the same.
const int32_t k_unknownLength = -1;

struct PlaylistItem {
    char fileName[k_pathChars]; // the location line
    char title[k_titleChars];   // display title from the info line
    int32_t length;            // seconds, from the info line
    uint32_t next;             // link used while sorting
    uint32_t hasInfoLine;      // 0: written back as its location line alone
};

#endif
