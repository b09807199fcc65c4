// The files of one export, as the export means to write them, and writing
// one whole: what the export and the faults that spoil it both work on.
#ifndef HOST_EXPORT_FILES_H
#define HOST_EXPORT_FILES_H

#include <windows.h>

struct ExportFile {
    const wchar_t *name; // "winamp.m3u" or "winamp.m3u8"
    wchar_t path[MAX_PATH];
    char *bytes;      // the whole file, from malloc
    size_t size;
};

static const int k_maxExportFiles = 2;
static const wchar_t k_utf8ExportName[] = L"winamp.m3u8";

// bytes become path's whole content. False when the file cannot be made or
// not all of them could be written; it then holds those that were.
bool writeWholeFile(const wchar_t *path, const char *bytes, size_t size);

// Sets path's last-write time the seconds before now; false when it cannot.
bool setWrittenAgo(const wchar_t *path, LONGLONG seconds);

#endif
