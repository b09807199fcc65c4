// The files of one export, as the export means to write them, and writing
// one whole: what the export and the faults that spoil it both work on.
#ifndef HOST_EXPORT_FILES_H
#define HOST_EXPORT_FILES_H

#include <windows.h>

struct ExportFile {
    const char *name; // "winamp.m3u" or "winamp.m3u8"
    char path[MAX_PATH];
    char *bytes;      // the whole file, from malloc
    size_t size;
};

static const int k_maxExportFiles = 2;

// bytes become path's whole content. False when the file cannot be made or
// not all of them could be written; it then holds those that were.
bool writeWholeFile(const char *path, const char *bytes, size_t size);

// Sets path's last-write time the seconds before now; false when it cannot.
bool setWrittenAgo(const char *path, LONGLONG seconds);

#endif
