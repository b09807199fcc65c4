// The state the run's units share: set by the run (itemCount) and the
// dialog (progressBar), read by the sort's comparison (length_sort.cpp) and
// by the dialog's bar (progress_bar.cpp). It is module state, not
// arguments, because the sort calls its comparison with the two records
// alone.
#ifndef RUN_STATE_H
#define RUN_STATE_H

#include <stdint.h>

// The system's window handle type, named without the system's headers so
// that the portable units can share this header.
struct HWND__;

extern uint32_t itemCount;    // items in the current run
extern uint32_t compareCount; // comparisons since the last progress tick
extern HWND__ *progressBar;   // the bar of the run's dialog; set when a dialog opens and when it starts a run

#endif
