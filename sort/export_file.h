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

// The answers to IPC_GETVERSION that name a player, and those of the
// players whose files are UTF-8 and that write them only for a changed list.
const ULONG_PTR k_firstVersion = 0x1000;        // 1.0
const ULONG_PTR k_firstUnicodeVersion = 0x5030; // 5.3
const ULONG_PTR k_firstSavingVersion = 0x5064;  // 5.64
const ULONG_PTR k_lastVersion = 0xFFFF;         // past 5.x a host says nothing

PlayerText playerTextOf(LRESULT version);

// What a file was just before the export.
enum FileSeen { k_fileSeen, k_fileMissing, k_fileUnknown };
struct FileState {
    FileSeen seen;
    FILETIME lastWrite; // when seen
    ULONGLONG size;
};

// Where the player keeps its playlist files, and what each was before the
// export: filled before the export, read after it. Paths are UTF-16 on
// every player: an older one's ANSI names are converted, so that the run
// opens the files its way.
struct PlaylistFolder {
    WCHAR path[k_pathChars]; // ends in a backslash
    FileState ansiBefore, utf8Before;
};

// The file of the run: which one it is, filled as it is chosen, and its
// mark, filled as it is read (run_read.h).
struct RunFile {
    WCHAR path[k_pathChars];
    bool utf8;          // winamp.m3u8
    bool unchanged;     // the export left it as it was: the player's list only once confirmed
    bool byteOrderMark; // it begins with one
};

// Finds the folder of the player's playlist file, by its UTF-16 name on a
// player from 5.3 (version), else by its ANSI one; false when its name
// leaves no room for the longest file name the run puts there, or, for an
// older player, cannot be named in the ANSI code page within the limit.
bool findPlaylistFolder(HWND host, LRESULT version, PlaylistFolder *folder);

// The full name of a file in that folder; every name the run uses fits.
void pathInFolder(const PlaylistFolder *folder, const WCHAR *name, WCHAR path[k_pathChars]);

// The path in the ANSI code page, when every character of it survives the
// conversion and it fits; false otherwise.
bool ansiName(const WCHAR *path, char ansi[k_pathChars]);

// Notes what both of the player's files are before its export.
void noteFilesBeforeExport(PlaylistFolder *folder);

// Chooses the file of the run: one that this export wrote (missing before,
// or its last write or size changed), or, on a player that writes nothing
// for an unchanged list, one that may still be the player's list
// (file->unchanged: players_list.h must then say so). Returns the
// failure's message, or NULL.
const char *chooseRunFile(const PlaylistFolder *folder, LRESULT version, RunFile *file);

#endif
