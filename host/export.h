// The export request: the player writes its playlist where its generation
// keeps it, in the encodings it knows.
#ifndef HOST_EXPORT_H
#define HOST_EXPORT_H

#include <windows.h>
#include "playlist.h"

struct ExportSettings {
    // After every export, a byte-exact copy of each file it left goes here;
    // NULL for no copies.
    const char *copyFolder;
    // After every export, this file is made and the export waits until
    // another program has removed it (at most k_pauseLimitMs); NULL for no
    // pause.
    const char *pauseFile;
};

static const DWORD k_pauseLimitMs = 20000;

// The settings from here on; NULL for none.
void startExport(const ExportSettings *settings);

// Writes the export's files and answers the current entry's index, as the
// player answers the export request (120).
LRESULT exportPlaylist(const HostPlaylist *list);

#endif
