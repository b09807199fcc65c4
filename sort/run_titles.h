// Titles that the run writes and did not read from the file itself: what the
// playlist shows, what the player's own read of a file gives. They go after
// the file's text in the run's block, which grows for them; the records point
// into the block by offset, so it may move.
#ifndef RUN_TITLES_H
#define RUN_TITLES_H

#include <wchar.h>

#include "run_record.h"

// Gives item an info line of length and title: the title written into the
// run's text in the file's encoding (UTF-8 for a winamp.m3u8, else the ANSI
// code page), its CR, LF and tab characters turned into spaces (a line break
// would end the info line and add an entry at the player's load), cut after
// its 255th character as every title is; the line written anew, the file's
// own left behind. False when there is no memory for the title; item is then
// unchanged. An empty title is the caller's to refuse: the player's load
// drops the length of an info line whose title is empty.
bool giveInfoLine(RunMemory *memory, bool utf8, PlaylistItem *item, int32_t length, const wchar_t *title);

// The same for a title already in the ANSI code page (a winamp.m3u's).
bool giveAnsiInfoLine(RunMemory *memory, PlaylistItem *item, int32_t length, const char *title);

// Makes room for bytes of titles more at once, so that a run that brings a
// title for many entries moves the block once; false when there is no
// memory for it, which leaves the block as it was.
bool reserveTitles(RunMemory *memory, size_t bytes);

#endif
