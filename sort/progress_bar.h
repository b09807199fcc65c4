// The run's progress bar as the dialog shows it: where the pacing's updates
// become the control's messages.
#ifndef PROGRESS_BAR_H
#define PROGRESS_BAR_H

#include "progress.h"

// Sends each update to the dialog's bar (run_state.h) as its PBM_ message,
// on the system's millisecond clock.
extern const ProgressSink k_barSink;

#endif
