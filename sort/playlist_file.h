// Reading and writing the host's extended M3U playlist file.
#ifndef PLAYLIST_FILE_H
#define PLAYLIST_FILE_H

#include <stddef.h>
#include <stdint.h>

#include "entry_limits.h"
#include "playlist_item.h"

enum ReadResult {
    k_readOk,
    k_readEndOfFile, // the file ended before the entry was complete
    k_readTooLong,   // a line the player could not have written
    k_readFailed,    // the file could not be read, short of its end
};

// Fills to with up to size bytes of the file; 0 at its end, or (size_t)-1
// when the file could not be read.
typedef size_t (*ReadBlock)(void *source, char *to, size_t size);
const size_t k_readBlockFailed = (size_t)-1;

// The file is read in chunks of this size, each parsed while it is fresh
// in the cache. The fuzzer makes them small, so that short inputs cross
// chunk ends.
#ifndef ZEMRO_READ_CHUNK_CHARS
#define ZEMRO_READ_CHUNK_CHARS 262144
#endif
const size_t k_readChunkChars = ZEMRO_READ_CHUNK_CHARS;

// The writer copies text sixteen bytes at a time and may read this far
// past the end of the last line: the block the file is read into has this
// much room beyond its capacity.
const size_t k_textSlack = 16;

// Reads a playlist file opened in binary mode the way the runtime's text
// mode would present it (CR LF as LF, a Ctrl-Z byte as the end of the
// file) into one block, and hands out each line where it lies there. The
// records that it fills point into that block.
struct PlaylistReader {
    ReadBlock readBlock;
    void *source;
    bool utf8;        // winamp.m3u8: the Unicode player's limits, in its units
    char *text;       // the file's text as far as it is read
    size_t capacity;  // what text holds
    size_t filled;    // what it holds so far
    size_t at;        // where the next line starts
    bool atEnd;       // nothing of the file follows text
    bool failed;      // a read failed before the end of the file
    bool lineEnded;   // the last line read had its line end
    bool sliding;     // text is a window whose read lines may be dropped
    bool byteOrderMark; // the file begins with UTF-8's
};

// text holds capacity bytes and k_textSlack more. The limits are those of
// an ANSI file until utf8 is set.
void startReading(PlaylistReader *reader, ReadBlock readBlock, void *source, char *text, size_t capacity);

// Reads and discards the header line, whatever it holds, even none; notes
// whether the file begins with the byte order mark.
ReadResult skipPlaylistHeader(PlaylistReader *reader);

// reader->lineEnded then tells whether the last line read, the entry's own
// or, at the end of the file, the one before, had its line end: the player
// ends every line, so a line without is a file cut short.
ReadResult readPlaylistEntry(PlaylistReader *reader, PlaylistItem *item);

// True when nothing but empty lines is left in the file (or it could not be
// read further: reader->failed). Reads on past the block's capacity if the
// file goes on.
bool onlyEmptyLinesLeft(PlaylistReader *reader);

// The text of the file as written: every line ends in CR LF. The mark goes
// before the header where the player's file had it.
inline const char k_byteOrderMark[] = "\xEF\xBB\xBF";
const size_t k_byteOrderMarkChars = sizeof k_byteOrderMark - 1;
inline const char k_playlistHeader[] = "#EXTM3U\r\n";
const size_t k_playlistHeaderChars = sizeof k_playlistHeader - 1;
// An info line's start as the writer puts it; the reader takes any one
// character after the tag for its colon.
inline const char k_infoLineStart[] = "#EXTINF:";
const size_t k_infoLineStartChars = sizeof k_infoLineStart - 1;
// Writes the mark where the file had one, then the header; returns the end
// of what it wrote, at most k_byteOrderMarkChars + k_playlistHeaderChars.
char *formatPlaylistHeader(char *to, bool byteOrderMark);

// The most that formatPlaylistItem writes for one item, and the room past
// it that its sixteen-byte copies may touch: an info line and a location
// line, each as long as the longest line read (an info line with its
// number written anew, at most eleven digits and a cut title, is shorter
// still).
const size_t k_itemTextChars = 2 * (k_utf8LineBytes + 2) + k_textSlack;

// The text of an item's info line between its "#EXTINF:" and its comma, as
// read, for an item that keeps it (keepsInfo): a number, and the fields a
// stream's entry carries after it.
const char *keptInfoText(const PlaylistItem *item, const char *text, size_t *size);

// Writes the item's lines, its text taken from the block it was read
// into, to to, which holds k_itemTextChars; returns the end of what it
// wrote. An info line whose text before its comma the reader kept comes
// back as it was read, up to the title's cut.
char *formatPlaylistItem(char *to, const PlaylistItem *item, const char *text);

#endif
