// One run of the sort, from the player's entry count to the reload: what
// its steps share, passed to each by pointer.
#ifndef RUN_RECORD_H
#define RUN_RECORD_H

#include <windows.h>

#include <stdint.h>

#include "export_file.h"
#include "playlist_item.h"
#include "progress.h"

// The records and, before them, the sort's keys and their spare room, in
// one block that is asked for before anything is read, so that a count
// too large for memory fails first; then the file's text, in a block of
// its own once the file's size is known.
struct RunMemory {
    uint64_t *keys; // after the sort: its order (length_sort.h)
    uint64_t *spare;
    PlaylistItem *items;
    char *text;      // the records point into it by offset: it may move
    size_t textEnd;  // where the file's text ends in it, and any title the run brings follows (run_titles.h)
    size_t textRoom; // what it holds, the slack of the writer's copies not counted
};

struct SortRun {
    HWND host;
    HWND dialog;     // the dialog the run was started from
    bool stopAsked;  // the dialog was closed: the run ends where it can with nothing changed
    uint32_t count;  // the player's entries, asked once; the run's start shares it (run_state.h)
    LRESULT version; // its answer to IPC_GETVERSION
    LRESULT current; // the entry current at the export, as the export answered
    PlaylistFolder folder;
    RunFile file;
    RunMemory memory;
    RunProgress bar; // the record of the dialog's bar for this run
};

#endif
