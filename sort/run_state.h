// The state that the dialog, the run and the sort
// share as module state: the dialog sets progressBar as it opens and as it
// starts a run, the run sets the others from its record as it starts
// (startRunState); the sort's comparison (length_sort.cpp), the bar's
// pacing (progress.cpp), the reading of the entries and the dialog's bar
// (progress_bar.cpp) read them. Only one run goes on at a time.
#ifndef RUN_STATE_H
#define RUN_STATE_H

#include <stdint.h>

// The system's window handle type, named without the system's headers so
// that the portable units can share this header.
struct HWND__;

extern uint32_t itemCount;    // items in the current run
extern uint32_t compareCount; // comparisons since the last progress tick
extern HWND__ *progressBar;   // the bar of the run's dialog; set when a dialog opens and when it starts a run

// The start of a run of count items: itemCount is count, and no comparison
// has been made yet.
void startRunState(uint32_t count);

#endif
