// Faults a test can inject into the host's side of the requests; none by
// default. The player's normal behaviour lives elsewhere (export.cpp).
#ifndef HOST_FAULTS_H
#define HOST_FAULTS_H

#include <windows.h>
#include "export.h"
#include "playlist.h"

// Each applies to every file the export writes (both of the Unicode
// player's), except k_exportStaleM3u8.
enum ExportFault {
    k_exportNormal,
    k_exportNoFile,          // leaves no file behind
    k_exportFolder,          // leaves a folder of the file's name
    k_exportLocked,          // writes it, then holds it open sharing nothing
    k_exportReadOnly,        // writes it and marks it read-only
    k_exportNoWriteSharing,  // writes it, then holds it open sharing reading only
    k_exportDiskFull,        // writes it with LF line ends, then fills its disk
    k_exportStale,           // writes nothing new: leaves the playlist's file an hour old
    k_exportStaleM3u8,       // winamp.m3u fresh, winamp.m3u8 an hour old with other entries
    k_exportCutShort,        // its disk fills while it is written, halfway
    k_exportNoLastLineEnd,   // writes it without its last line end
};

struct HostFaults {
    int overridesListLength;  // answer the list length request with listLengthAnswer
    LRESULT listLengthAnswer;
    int overridesCurrent;     // answer the export request with currentAnswer
    LRESULT currentAnswer;
    ExportFault exportFault;
};

extern HostFaults g_faults;

// The fault of a command-line name ("no-file", "locked", ...); false for
// a name that is none.
bool exportFaultNamed(const char *name, ExportFault *fault);

// Before an export: files the last one holds open are let go.
void letGoOfHeldFiles();

// The line ends the fault gives the export's files.
void faultForm(FileForm *form);

// Writes (or does not write) the files the fault's way. False when the
// fault leaves the writing to the export.
bool writeWithFault(const HostPlaylist *list, const ExportFile *files, int count);

// Once the files are written: holds them open, marks them read-only or
// fills their disk, as the fault has it.
void finishFault(const ExportFile *files, int count);

#endif
