// Ordering the run's items by length, shortest first, ties in file order.
#ifndef LENGTH_SORT_H
#define LENGTH_SORT_H

#include <stdint.h>
#include "playlist_item.h"

extern uint32_t itemCount;    // items in the current run
extern uint32_t compareCount; // comparisons since the last progress tick

// Negative, zero or positive as a is shorter than, as long as, or longer
// than b. Every itemCount + 1 calls it steps the progress bar once.
int32_t compareByLength(const PlaylistItem *a, const PlaylistItem *b);

// Sorts count items in place with compareByLength. Stable; allocates nothing.
void sortByLength(PlaylistItem *items, uint32_t count);

#endif
