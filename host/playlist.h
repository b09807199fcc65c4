// The stand-in host's playlist: entries in play order, read from and written
// to extended M3U files by the host's own code, never the plug-in's.
#ifndef HOST_PLAYLIST_H
#define HOST_PLAYLIST_H

#include <stddef.h>
#include <stdint.h>

#include "text_units.h"

// A player before 5.3 keeps 259 characters of a location and 255 of a
// title, bytes of its text. The storage has room for any location a Unicode
// player keeps, and for whole lines of the older players' reading, so that
// a host asked for long entries can hand a plug-in more than it can hold.
static const int k_locationChars = 4096;
static const int k_titleChars = 4096;
static const int k_usualLocationChars = 260;
static const int k_usualTitleChars = 256;
// The Unicode players read a line this many bytes (5.3 to 5.8) or UTF-16
// units (5.9) at a time, the rest of a longer one as the next line; they
// keep 259 bytes (units) of a title, and their export writes at most 1039
// units of a location (locations.h) and 399 of a title.
static const size_t k_unicodeLineLimit = 2046;
static const size_t k_unicodeTitleLimit = 259;
static const size_t k_exportTitleUnits = 399;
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

// Which player's rules a load follows.
enum EntryLimits {
    k_olderPlayerLimits,   // before 5.3: lines of 4095 bytes, the rest dropped; 259 and 255 kept
    k_unicodePlayerLimits, // 5.3 to 5.8: lines and titles in bytes, locations placed (locations.h)
    k_currentPlayerLimits, // 5.9: lines and titles in UTF-16 units, locations placed; an empty
                           // title loses its length
};

struct HostPlaylist {
    HostEntry *entries;
    uint32_t count;
    uint32_t capacity;
    uint32_t current; // index of the current entry; 0 in an empty playlist
    int longEntries;  // keep locations and titles whole instead of cutting them
    int utf8Text;     // the text is UTF-8: cuts count characters, never split one
    int keepsFields;  // an info line's fields stay with the entry (else only its length and title)
    EntryLimits limits; // unless longEntries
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
    // The most UTF-16 units of the UTF-8 text written of each location and
    // title, cut where a character ends; 0 for all of it.
    size_t locationUnits, titleUnits;
    // One flag an entry: set, the entry is written as its location line
    // alone, as the player writes an entry whose information it has not
    // read yet; NULL for none.
    const unsigned char *bareEntries;
};

// How a playlist file is read: by default its text as the playlist holds it.
struct FileReading {
    TextConversion convert; // from the file's text to the playlist's, or NULL
    int skipMark;           // a byte order mark that the file begins with is no text of it
    // The loaded file's folder, that a Unicode player's limits join a local
    // location with; NULL for none.
    const char *folder;
};

// The three bytes of UTF-8's byte order mark.
static const char k_byteOrderMark[] = "\xEF\xBB\xBF";

// Empties the list and keeps its storage; no entry is current then.
void playlistClear(HostPlaylist *list);
void playlistFree(HostPlaylist *list);
bool playlistAppend(HostPlaylist *list, const HostEntry *entry);

// Appends the file's entries in file order, read as reading says (NULL: the
// usual way) under the list's limits; the entries those drop are not added.
// The current entry stays. False when the file cannot be opened or memory
// runs out; the entries read until then stay.
bool playlistAppendFile(HostPlaylist *list, const char *path, const FileReading *reading = NULL);

// The file begins with the byte order mark (false too when it cannot be read).
bool fileBeginsWithMark(const char *path);

#ifdef _WIN32
// The same for a file named in UTF-16, as the player names its files.
bool playlistAppendFile(HostPlaylist *list, const wchar_t *path, const FileReading *reading = NULL);
bool fileBeginsWithMark(const wchar_t *path);
#endif

// "#EXTM3U" (after the mark, when the form has it), then per entry its info
// line (if it had one: length, fields, comma and title) and its location,
// in a buffer from malloc holding *size bytes; NULL when memory runs out.
char *playlistFormat(const HostPlaylist *list, const FileForm *form, size_t *size);

// The same written to path, as a whole; form NULL for the usual one.
bool playlistWriteFile(const HostPlaylist *list, const char *path, const FileForm *form = NULL);

// "m:ss", or an empty string for an unknown length.
void formatLength(int32_t seconds, char out[16]);

// What the list shows of an entry as its title: its title, else (an entry
// without one) its location.
inline const char *shownTitle(const HostEntry *entry)
{
    return entry->title[0] ? entry->title : entry->location;
}

#endif
