// Reading a whole export into the run's records, and what the user is told
// when the file is not one the run can sort.
#ifndef READ_ENTRIES_H
#define READ_ENTRIES_H

#include <stdint.h>

#include "playlist_file.h"
#include "progress.h"

// Reads the header and the run's entries (itemCount of them, run_state.h)
// into items, moving the bar through its reading phase, then makes sure
// that no entry follows them. Returns the failure's message
// (run_messages.h), or NULL.
const char *readEntries(PlaylistReader *reader, PlaylistItem *items, RunProgress *bar);

#endif
