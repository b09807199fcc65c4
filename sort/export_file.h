// Finding the file that the player's export wrote: the folder each
// generation of the player keeps it in, and which of its files is this
// export's own.
#ifndef EXPORT_FILE_H
#define EXPORT_FILE_H

#include <windows.h>

#include <stdint.h>

#include "playlist_item.h"

// What the player's answer to IPC_GETVERSION says of its export.
enum PlayerText {
    k_unicodeText, // 5.3 and later: winamp.m3u8 in UTF-8 is its own file
    k_ansiText,    // before 5.3: winamp.m3u alone, in the ANSI code page
    k_unsaidText,  // a host that does not say
};

PlayerText playerTextOf(LRESULT version);

// What a file was just before the export.
enum FileSeen { k_fileSeen, k_fileMissing, k_fileUnknown };
struct FileState {
    FileSeen seen;
    FILETIME lastWrite; // when seen
    ULONGLONG size;
};

// Where the player keeps its playlist file, and which of its files this
// export wrote.
struct PlaylistFiles {
    char folder[k_pathChars]; // ends in a backslash
    char path[k_pathChars];   // the file of the run
    bool utf8;                // the run's file is winamp.m3u8
    bool byteOrderMark;       // the run's file begins with one
    bool unchanged;           // the export left the run's file as it was
    FileState ansiBefore, utf8Before;
};

// The folder of the player's playlist file; false when its name leaves no
// room for the longest file name the run puts there.
bool findPlaylistFolder(HWND host, PlaylistFiles *files);

// The full name of a file in that folder; every name the run uses fits.
void pathInFolder(const PlaylistFiles *files, const char *name, char path[k_pathChars]);

// Notes what both of the player's files are before its export.
void noteFilesBeforeExport(PlaylistFiles *files);

// Opens the file of the run, for reading, once it is sure that this export
// wrote it (a file missing before, or whose last write or size changed), or,
// on a player that writes nothing for an unchanged list, that it may still
// be the player's list (files->unchanged: entriesAreThePlayers must then say
// so). Sets files->path and files->utf8. Returns the failure's message, or
// NULL.
const char *openExported(PlaylistFiles *files, LRESULT version, HANDLE *opened);

// Whether the count entries read into items, their text in text, hold the
// player's list as it stands, location for location.
bool entriesAreThePlayers(HWND host, const PlaylistItem *items, const char *text, uint32_t count);

#endif
