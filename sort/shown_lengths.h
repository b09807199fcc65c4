// Lengths as the playlist shows them, for a file the player's export left
// as it was: the current player does not write its files again for lengths
// it read since (as entries scroll into view), so the file may lack some.
#ifndef SHOWN_LENGTHS_H
#define SHOWN_LENGTHS_H

#include "run_record.h"

// Asks the player's playlist editor what it shows of each of the run's
// entries, once. An entry whose length it shows with a title, and which the
// file gives no length or another, sorts by the shown length and is written
// with an info line of that length and the shown title; every other entry
// stays as the file has it, and so does every entry of a player that does
// not answer.
// Returns the failure's message (no memory for the titles), or NULL.
const char *takeShownLengths(SortRun *run);

#endif
