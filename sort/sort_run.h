// The plug-in's one operation: export, read, sort, rewrite and reload the
// host's playlist.
#ifndef SORT_RUN_H
#define SORT_RUN_H

#include <windows.h>

#include "run_state.h"

// Sorts the playlist of the player whose main window is host, driving the
// bar in progressBar. Runs to its end; failures are shown in message boxes owned
// by dialog, each only once the input queued for every open dialog is
// discarded. Does nothing while another run is in progress.
void sortPlaylistByLength(HWND dialog, HWND host);

// Whether a run is in progress.
bool sortInProgress();

// The run's dialog was closed: the run ends at the next point where it can
// end with nothing changed, while the player reads files for it, without a
// message. A run past those points goes on to its end. Nothing when no run
// is in progress.
void stopSortRun();

#endif
