// One playlist entry as a small fixed record. Its text stays where it lies
// in the run's copy of the file: the record says where, and how long.
#ifndef PLAYLIST_ITEM_H
#define PLAYLIST_ITEM_H

#include <stddef.h>
#include <stdint.h>

// What the player holds, in characters: a location of 259 (the system's
// path limit less its NUL), a title of 255, a line shorter than 1023.
const size_t k_pathChars = 260;
const size_t k_titleChars = 256;
const size_t k_lineChars = 1024;

// What a Unicode player's load keeps whole of its winamp.m3u8: a line of
// 2045 bytes before its line end, and a stream's location (one that holds
// "://") of 1038 UTF-16 units. Its export writes at most 1039 units of a
// location, so one of 1039 may be one that it cut. Any other location it
// joins with the file's folder within the path limit, or drops.
const size_t k_utf8LineBytes = 2045;
const size_t k_streamLocationUnits = 1038;

// The most bytes one character takes: one in an ANSI file, up to four in a
// UTF-8 one.
const size_t k_maxCharBytes = 4;

// The length an entry gets when its file gave none; the host uses the same.
const int32_t k_unknownLength = -1;

// The record's place in the run's array is its place in the file.
struct PlaylistItem {
    uint32_t fileName;         // where the location line's text starts
    uint32_t title;            // where the title starts, in the info line
    uint16_t fileNameSize;     // bytes of the location
    uint16_t titleSize : 14;   // bytes of the title, once cut
    uint16_t hasInfoLine : 1;  // 0: written back as its location line alone
    uint16_t keepsInfo : 1;    // the info line's text before its comma goes back as read
    int32_t length;            // seconds, from the info line
};

#endif
