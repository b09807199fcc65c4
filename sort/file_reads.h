// The player's own read of the files its list holds unread: an entry added
// without an info line (a dropped folder, a bare line of a loaded playlist)
// has no length until the playlist editor reads it in its own time, and
// the export writes it as a bare location line.
#ifndef FILE_READS_H
#define FILE_READS_H

#include "run_record.h"

// Asks the player to read each entry that the file gives no info line and
// whose location is a file's (not empty, no "://": a stream or a cd track is
// never read), one full read each: from 5.3 in UTF-16, from 2.90 in ANSI,
// before 2.90 not at all. A location that is not absolute is asked joined
// with the playlist file's folder; the file keeps it as written. An entry
// whose read gives a length and a title sorts by that length and is written
// with an info line of both; any other stays as the file has it. Between
// reads the system sees the thread alive, and a close of the run's dialog
// ends the run (k_closedDuringReads); once it was let in, the player's list
// must still be the one read (k_listChanged). Returns the failure's
// message, or NULL.
const char *readUnreadEntries(SortRun *run);

#endif
