// What the player's own load keeps whole of its playlist file. A run that
// clears the player's list for a file with an entry beyond these would lose
// it: the player splits a longer line, and drops a longer location without
// a word. Portable.
#ifndef ENTRY_LIMITS_H
#define ENTRY_LIMITS_H

#include <stddef.h>
#include <stdint.h>

#include "playlist_item.h"

// The longest line, before its line end, that the load reads whole: 1022
// bytes of a winamp.m3u, 2045 of a winamp.m3u8 (utf8).
size_t longestLine(bool utf8);

// The most of the file that a header and count entries can fill: beyond
// that, only lines that are no entry may follow.
uint64_t playlistTextLimit(uint32_t count, bool utf8);

// Whether the load keeps the location of size bytes at text whole: 259
// bytes of a winamp.m3u; of a winamp.m3u8, 1038 UTF-16 units of one that
// holds "://", 259 of any other (a character of four UTF-8 bytes is two
// units, any other character, or a byte that is part of none, one).
bool locationFits(const char *text, size_t size, bool utf8);

// The bytes of a title's first 255 characters, or all of its size when it
// holds no more: bytes of a winamp.m3u, characters of a winamp.m3u8 (a
// well-formed UTF-8 sequence, or a byte that is part of none).
size_t titleBytes(const char *text, size_t size, bool utf8);

#endif
