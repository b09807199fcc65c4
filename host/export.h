// The export request: the player writes its playlist where its generation
// keeps it, in the encodings it knows.
#ifndef HOST_EXPORT_H
#define HOST_EXPORT_H

#include <windows.h>
#include "playlist.h"

// One file of an export, as the export means to write it.
struct ExportFile {
    const char *name; // "winamp.m3u" or "winamp.m3u8"
    char path[MAX_PATH];
    char *bytes;      // the whole file, from malloc
    size_t size;
};

static const int k_maxExportFiles = 2;

// Where every export also leaves a byte-exact copy of each file it left, or
// NULL for no copies.
extern const char *g_exportCopyFolder;

// Writes the export's files and answers the current entry's index, as the
// player answers IPC_WRITEPLAYLIST.
LRESULT exportPlaylist(const HostPlaylist *list);

// bytes become path's whole content. False when not all of them could be
// written; the file then holds those that were.
bool writeWholeFile(const char *path, const char *bytes, size_t size);

#endif
