// Faults a test can inject into the host's side of the requests; none by
// default. The player's normal behaviour lives elsewhere.
#ifndef HOST_FAULTS_H
#define HOST_FAULTS_H

#include <windows.h>
#include "playlist.h"

enum ExportFault {
    k_exportNormal,
    k_exportNoFile,          // leaves no winamp.m3u behind
    k_exportFolder,          // leaves a folder named winamp.m3u
    k_exportLocked,          // writes it, then holds it open sharing nothing
    k_exportReadOnly,        // writes it and marks it read-only
    k_exportNoWriteSharing,  // writes it, then holds it open sharing reading only
    k_exportDiskFull,        // writes it with LF line ends, then fills its disk
};

struct HostFaults {
    int overridesListLength;  // answer the list length request with listLengthAnswer
    LRESULT listLengthAnswer;
    ExportFault exportFault;
};

extern HostFaults g_faults;

// The fault of a command-line name ("no-file", "locked", ...); false for
// a name that is none.
bool exportFaultNamed(const char *name, ExportFault *fault);

// The export request's file, written to path with g_faults.exportFault
// applied. A file held open by the previous export is let go first.
bool exportWithFault(const HostPlaylist *list, const char *path);

#endif
