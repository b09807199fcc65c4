// The plug-in's one operation: export, read, sort, rewrite and reload the
// host's playlist.
#ifndef SORT_RUN_H
#define SORT_RUN_H

#include <windows.h>

#include "run_state.h"

// Sorts the playlist of the player whose main window is host. Runs to its
// end; failures are shown in message boxes owned by dialog.
void sortPlaylistByLength(HWND dialog, HWND host);

#endif
