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
    // After every export, the last-write time of each file it wrote is set
    // this many seconds back, as a server whose clock lags leaves it; 0 for
    // the time the write gave.
    int clockLagSeconds;
};

static const DWORD k_pauseLimitMs = 20000;

// How long ago the files of a saved start were written.
static const LONGLONG k_savedAgeSeconds = 3600;

// The settings from here on; NULL for none.
void startExport(const ExportSettings *settings);

// Writes the export's files (the current player: only when its list was
// modified since its last write) and answers the current entry's index, as
// the player answers the export request (120).
LRESULT exportPlaylist(const HostPlaylist *list);

// As a player that exported its list an hour ago and has not changed it
// since: the export's files, without a fault, last written an hour ago, and
// the list not modified. With bare (one flag an entry), the flagged entries
// are written as their location lines alone, as by a player that had not
// read their information yet when it wrote; the list keeps their titles and
// lengths, read since. False when a file could not be written.
bool startSaved(const HostPlaylist *list, const unsigned char *bare = NULL);

#endif
