// The player's full read of a file for a plug-in (291 from 2.90, 1291 from
// 5.3): the title and length that its playlist would show after its own
// read of the file, answered from a table of files, since the host opens
// no media file. Every name asked is printed, "read: <name>" ("quick read:"
// for a quick check), in the playlist's text.
#ifndef HOST_FILE_INFO_H
#define HOST_FILE_INFO_H

#include <windows.h>

struct ReadSettings {
    // The table: one "location<TAB>length<TAB>title" a line, in UTF-8, the
    // title the rest of the line with \r, \n, \t and \\ escapes; NULL for
    // none. A file not in it reads as a missing one: its file part and -1.
    const char *table;
    int readMs; // each full read takes this long, handling no message
    // At the first full read another program enqueues this playlist file
    // (WM_COPYDATA from a thread of its own, which the player handles when
    // it next takes messages); NULL for none.
    const char *enqueueDuringReads;
};

// A read asked of an empty name (the player would answer the playing file)
// or of none (it would crash): the host says so and ends at once, with
// this status.
static const int k_badReadStatus = 6;

// The settings from here on; NULL for none. False, with the reason on
// standard error, when the table cannot be read.
bool startFileReads(const ReadSettings *settings);

// The answer to 291 (wide false) or 1291 sent to window with record: 0 once
// filled; 1 from a generation that does not know the request, as a player
// answers any request it does not know.
LRESULT fileInfoAnswer(HWND window, WPARAM record, bool wide);

#endif
