// The stand-in host's playlist: entries in play order, read from and written
// to extended M3U files by the host's own code, never the plug-in's.
#ifndef HOST_PLAYLIST_H
#define HOST_PLAYLIST_H

#include <stddef.h>
#include <stdint.h>

// A player keeps 259 characters of a location and 255 of a title; the
// Unicode player counts characters of its UTF-8 text, up to four bytes each,
// the others bytes. The storage has room for whole lines of the reader's
// buffer, so that a host asked for long entries can hand a plug-in more than
// it can hold.
static const int k_locationChars = 4096;
static const int k_titleChars = 4096;
static const int k_usualLocationChars = 260;
static const int k_usualTitleChars = 256;
// A stream's fields ride on its info line, between the length and the comma
// (` tvg-logo="..." group-title="News"`); they are kept to this many bytes.
static const int k_fieldsChars = 1024;
static const int32_t k_noLength = -1;

struct HostEntry {
    char location[k_locationChars];
    char title[k_titleChars];
    int32_t length;  // seconds; k_noLength when unknown
    int hasInfoLine; // the file gave it an #EXTINF line; written back the same way
    char fields[k_fieldsChars]; // as the file gave them, their leading space too; empty for none
};

struct HostPlaylist {
    HostEntry *entries;
    uint32_t count;
    uint32_t capacity;
    uint32_t current; // index of the current entry; 0 in an empty playlist
    int longEntries;  // keep locations and titles whole instead of cutting them
    int utf8Text;     // the text is UTF-8: cuts count characters, never split one
    int keepsFields;  // an info line's fields stay with the entry (else only its length and title)
};

// Turns NUL-terminated text from one encoding into another, into at most
// toSize bytes with the NUL; what does not fit is cut at a character.
typedef void (*TextConversion)(const char *from, char *to, size_t toSize);

// How a playlist file is written: by default CR LF after every line and the
// text as the playlist holds it.
struct FileForm {
    TextConversion convert; // from the playlist's text to the file's, or NULL
    int lineFeedsOnly;      // LF instead of CR LF
    int noLastLineEnd;      // the last line has no line end
    int byteOrderMark;      // the file begins with UTF-8's mark, EF BB BF
};

// The three bytes of UTF-8's byte order mark.
static const char k_byteOrderMark[] = "\xEF\xBB\xBF";

// Empties the list and keeps its storage; no entry is current then.
void playlistClear(HostPlaylist *list);
void playlistFree(HostPlaylist *list);
bool playlistAppend(HostPlaylist *list, const HostEntry *entry);

// Appends the file's entries in file order; convert (or NULL) turns each
// line into the playlist's text; with skipMark, a byte order mark that the
// file begins with is no text of it. The current entry stays. False when
// the file cannot be opened or memory runs out; the entries read until then
// stay.
bool playlistAppendFile(HostPlaylist *list, const char *path, TextConversion convert = NULL, bool skipMark = false);

// The file begins with the byte order mark (false too when it cannot be read).
bool fileBeginsWithMark(const char *path);

// "#EXTM3U" (after the mark, when the form has it), then per entry its info
// line (if it had one: length, fields, comma and title) and its location,
// in a buffer from malloc holding *size bytes; NULL when memory runs out.
char *playlistFormat(const HostPlaylist *list, const FileForm *form, size_t *size);

// The same written to path, as a whole; form NULL for the usual one.
bool playlistWriteFile(const HostPlaylist *list, const char *path, const FileForm *form = NULL);

// "m:ss", or an empty string for an unknown length.
void formatLength(int32_t seconds, char out[16]);

// The length of the longest start of text[0..length) that holds at most
// limitChars characters in at most limitBytes bytes, and ends where a
// character ends. When utf8, a character is a well-formed UTF-8 sequence or
// a byte that is part of none; else a byte.
size_t cutLength(const char *text, size_t length, size_t limitChars, size_t limitBytes, bool utf8);

#endif
