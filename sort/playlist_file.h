// Reading and writing the host's extended M3U playlist file.
#ifndef PLAYLIST_FILE_H
#define PLAYLIST_FILE_H

#include <stdio.h>
#include "playlist_item.h"

enum ReadResult {
    READ_OK,
    READ_END_OF_FILE, // the file ended before the entry was complete
    READ_TOO_LONG,    // a line the item cannot hold whole
};

// Cuts the line at its first CR or LF, whichever comes first.
void trimLineEnd(char *line);

// Leading white space, an optional sign, then decimal digits; a value out of
// the 32-bit range saturates. No digits give 0.
int32_t parseLength(const char *text);

// Reads and discards the header line, whatever it holds, even none.
ReadResult skipPlaylistHeader(FILE *file, char line[LINE_CHARS]);

ReadResult readPlaylistEntry(FILE *file, char line[LINE_CHARS], PlaylistItem *item);

// True when nothing but empty lines is left in the file.
bool onlyEmptyLinesLeft(FILE *file, char line[LINE_CHARS]);

// Each returns false when the file refused the text.
bool writePlaylistHeader(FILE *file);
bool writePlaylistItem(FILE *file, const PlaylistItem *item);

#endif
