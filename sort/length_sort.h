// Ordering the run's items by length, shortest first, ties in file order.
#ifndef LENGTH_SORT_H
#define LENGTH_SORT_H

#include <stdint.h>

#include "playlist_item.h"
#include "progress.h"

// Negative, zero or positive as a is shorter than, as long as, or longer
// than b; counted in compareCount (run_state.h), which the sort turns into
// a tick of its bar every itemCount + 1 calls.
int32_t compareByLength(const PlaylistItem *a, const PlaylistItem *b);

// The order of a sort: key i holds, in its low 32 bits, the index of the
// item that goes to position i.
inline uint32_t orderedIndex(uint64_t key)
{
    return (uint32_t)key;
}

// Fills keys with the order of the run's items (itemCount of them),
// shortest first, ties in index order; spare is room for as many more keys.
// The records stay where they are: they are written out in this order
// instead of being moved. The sort's ticks go to bar, compareCount counting
// on from where the run's start left it.
void orderByLength(const PlaylistItem *items, uint64_t *keys, uint64_t *spare, RunProgress *bar);

#endif
