// Putting the sorted entries in the place of the player's file: whole or
// not at all, and a copy of them kept when the player does not take them.
#ifndef REWRITE_H
#define REWRITE_H

#include "run_record.h"

// Writes the run's items, in the order of the sort's keys, to a new file
// beside the player's (after the byte order mark where the player's file
// had one), flushes it and puts it in the place of the player's file,
// moving the run's bar through its writing phase. Returns the failure's
// message, or NULL; after a failure the player's file is as it was and the
// new file is gone.
const char *rewritePlaylist(SortRun *run);

// Whether the file at path opens for reading, as the player's load must
// open it.
bool opensForReading(const WCHAR *path);

// Copies the run's file to the first free name in its folder of those
// that the player's own saves never touch, over no file; false when that
// fails. copy receives the copy's full name.
bool keepSortedCopy(const SortRun *run, WCHAR copy[k_pathChars]);

#endif
