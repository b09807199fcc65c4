// Reading and writing the host's extended M3U playlist file.
#ifndef PLAYLIST_FILE_H
#define PLAYLIST_FILE_H

#include <stdio.h>
#include "playlist_item.h"

enum ReadResult {
    k_readOk,
    k_readEndOfFile, // the file ended before the entry was complete
    k_readTooLong,   // a line the item cannot hold whole
    k_readFailed,    // the file could not be read, short of its end
};

// The fuzzer reads in small chunks, so that short inputs cross chunk ends.
#ifndef ZEMRO_READ_CHUNK_CHARS
#define ZEMRO_READ_CHUNK_CHARS 65536
#endif
const size_t k_readChunkChars = ZEMRO_READ_CHUNK_CHARS;

// Fills to with up to size bytes of the file; 0 at its end, or (size_t)-1
// when the file could not be read.
typedef size_t (*ReadBlock)(void *source, char *to, size_t size);
const size_t k_readBlockFailed = (size_t)-1;

// Reads a playlist file opened in binary mode the way the runtime's text
// mode would present it (CR LF as LF, a Ctrl-Z byte as the end of the file),
// in large chunks, and hands out each line where it lies in the chunk.
struct PlaylistReader {
    ReadBlock readBlock;
    void *source;
    bool utf8Titles;         // cut titles at character boundaries of UTF-8
    size_t at, end;          // the unread part of chunk
    bool lastChunk;          // nothing of the file follows chunk
    bool failed;             // a read failed before the end of the file
    bool lineEnded;          // the last line read had its line end
    char chunk[k_readChunkChars];
    char line[k_lineChars];  // a line that crossed the end of a chunk
};

// Titles are cut as 8-bit text until utf8Titles is set.
void startReading(PlaylistReader *reader, ReadBlock readBlock, void *source);
// The same for a stream open in binary mode.
void startReading(PlaylistReader *reader, FILE *file);

// Reads and discards the header line, whatever it holds, even none.
ReadResult skipPlaylistHeader(PlaylistReader *reader);

// reader->lineEnded then tells whether the last line read, the entry's own
// or, at the end of the file, the one before, had its line end: the player
// ends every line, so a line without is a file cut short.
ReadResult readPlaylistEntry(PlaylistReader *reader, PlaylistItem *item);

// True when nothing but empty lines is left in the file (or it could not be
// read further: reader->failed).
bool onlyEmptyLinesLeft(PlaylistReader *reader);

// The text of the file as written: every line ends in CR LF.
extern const char k_playlistHeader[];     // "#EXTM3U" and its line end
const size_t k_playlistHeaderChars = 9;
// The most that formatPlaylistItem writes for one item.
const size_t k_itemTextChars = 8 + 11 + 1 + (k_titleChars - 1) + 2 + (k_pathChars - 1) + 2;

// Writes the item's lines to to, which holds k_itemTextChars; returns the
// end of what it wrote.
char *formatPlaylistItem(char *to, const PlaylistItem *item);

// The same through a stream open in binary mode; false when the stream
// refused the text.
bool writePlaylistHeader(FILE *file);
bool writePlaylistItem(FILE *file, const PlaylistItem *item);

#endif
