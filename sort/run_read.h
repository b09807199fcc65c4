// Reading the run's file into its records: the file's text in a block of
// its own, the entries pointing into it, and what the file begins with.
#ifndef RUN_READ_H
#define RUN_READ_H

#include "run_record.h"

// Reads the count entries of the run's file into its records, moving the
// bar through its reading phase; fills the text's block (run->memory) and
// the file's mark (run->file.byteOrderMark). A file that the export left
// unchanged and that is not a whole list of those entries is an older
// export's (k_notWritten). Returns the failure's message, or NULL.
const char *readRunFile(SortRun *run);

#endif
