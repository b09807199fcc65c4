// Ordering the run's items by length, shortest first, ties in file order.
#ifndef LENGTH_SORT_H
#define LENGTH_SORT_H

#include <stdint.h>

#include "playlist_item.h"
#include "progress.h"

// Negative, zero or positive as a is shorter than, as long as, or longer
// than b. Every itemCount + 1 calls (run_state.h) it ticks the bar of the
// run that is sorting.
int32_t compareByLength(const PlaylistItem *a, const PlaylistItem *b);

// The run whose bar compareByLength ticks, from here on (NULL: none). The
// sort passes its comparison the two records alone, so the run is named
// here; orderByLength names its own for as long as it sorts.
void setSortingRun(RunProgress *run);

// The order of a sort: key i holds, in its low 32 bits, the index of the
// item that goes to position i.
inline uint32_t orderedIndex(uint64_t key)
{
    return (uint32_t)key;
}

// Fills keys with the order of count items, shortest first, ties in index
// order; spare is room for count more keys. The records stay where they
// are: they are written out in this order instead of being moved. The
// sort's ticks go to run's bar.
void orderByLength(const PlaylistItem *items, uint32_t count, uint64_t *keys, uint64_t *spare, RunProgress *run);

#endif
