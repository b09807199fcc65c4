#include "length_sort.h"

#include <string.h>

#include "progress.h"

uint32_t itemCount;
uint32_t compareCount;

int32_t compareByLength(const PlaylistItem *a, const PlaylistItem *b)
{
    // The sort passes no context, so the tick count lives in module state.
    if (++compareCount > itemCount) {
        sortTick();
        compareCount = 0;
    }
    return (a->length > b->length) - (a->length < b->length);
}

// Records are 528 bytes: the sort links them by index and moves each record
// at most once, at the end, instead of swapping records at every step.
static const uint32_t k_endOfList = 0xFFFFFFFFu;

// Merges two sorted lists; on ties the earlier list goes first, which keeps
// the order stable.
static uint32_t mergeLists(PlaylistItem *items, uint32_t earlier, uint32_t later)
{
    uint32_t head = k_endOfList;
    uint32_t *tail = &head;
    while (earlier != k_endOfList && later != k_endOfList) {
        if (compareByLength(&items[later], &items[earlier]) < 0) {
            *tail = later;
            tail = &items[later].next;
            later = items[later].next;
        } else {
            *tail = earlier;
            tail = &items[earlier].next;
            earlier = items[earlier].next;
        }
    }
    *tail = earlier != k_endOfList ? earlier : later;
    return head;
}

// Bottom-up merge sort: pending[k] holds a sorted list of 2^k items, all of
// them earlier in the array than those of any lower k.
static uint32_t sortList(PlaylistItem *items, uint32_t count)
{
    uint32_t pending[33];
    for (int k = 0; k < 33; ++k)
        pending[k] = k_endOfList;
    for (uint32_t i = 0; i < count; ++i) {
        items[i].next = k_endOfList;
        uint32_t run = i;
        int k = 0;
        for (; pending[k] != k_endOfList; ++k) {
            run = mergeLists(items, pending[k], run);
            pending[k] = k_endOfList;
        }
        pending[k] = run;
    }
    uint32_t head = k_endOfList;
    for (int k = 0; k < 33; ++k) {
        if (pending[k] != k_endOfList)
            head = head == k_endOfList ? pending[k] : mergeLists(items, pending[k], head);
    }
    return head;
}

// Puts the records in list order in place. A record moved out of the way
// leaves its new index behind in the slot it came to, so the list can still
// find it (MacLaren's rearrangement).
static void arrangeInListOrder(PlaylistItem *items, uint32_t count, uint32_t head)
{
    PlaylistItem spare;
    uint32_t at = head;
    for (uint32_t i = 0; i < count; ++i) {
        while (at < i)
            at = items[at].next;
        uint32_t following = items[at].next;
        if (at != i) {
            memcpy(&spare, &items[i], sizeof spare);
            memcpy(&items[i], &items[at], sizeof spare);
            memcpy(&items[at], &spare, sizeof spare);
            items[i].next = at;
        }
        at = following;
    }
}

void sortByLength(PlaylistItem *items, uint32_t count)
{
    if (count < 2)
        return;
    arrangeInListOrder(items, count, sortList(items, count));
}
