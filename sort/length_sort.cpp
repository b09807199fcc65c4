#include "length_sort.h"

#include <string.h>

#include "run_state.h"

int32_t compareByLength(const PlaylistItem *a, const PlaylistItem *b)
{
    ++compareCount;
    return (a->length > b->length) - (a->length < b->length);
}

// The comparison sort below holds the bar's record that compareByLength is
// not given: after each comparison it sends the tick due every
// itemCount + 1 of them.
static bool comesBefore(const PlaylistItem *a, const PlaylistItem *b, RunProgress *bar)
{
    bool before = compareByLength(a, b) < 0;
    if (compareCount > itemCount) {
        sortTick(bar);
        compareCount = 0;
    }
    return before;
}

// The sort links records by index in an array of its own and never moves
// one; the order it finds goes out as keys.
static const uint32_t k_endOfList = 0xFFFFFFFFu;

// Merges two sorted lists; on ties the earlier list goes first, which keeps
// the order stable.
static uint32_t mergeLists(const PlaylistItem *items, uint32_t *next, uint32_t earlier, uint32_t later,
                           RunProgress *bar)
{
    uint32_t head = k_endOfList;
    uint32_t *tail = &head;
    while (earlier != k_endOfList && later != k_endOfList) {
        if (comesBefore(&items[later], &items[earlier], bar)) {
            *tail = later;
            tail = &next[later];
            later = next[later];
        } else {
            *tail = earlier;
            tail = &next[earlier];
            earlier = next[earlier];
        }
    }
    *tail = earlier != k_endOfList ? earlier : later;
    return head;
}

// Bottom-up merge sort: pending[k] holds a sorted list of 2^k items, all of
// them earlier in the array than those of any lower k.
static uint32_t sortList(const PlaylistItem *items, uint32_t *next, uint32_t count, RunProgress *bar)
{
    uint32_t pending[33];
    for (int k = 0; k < 33; ++k)
        pending[k] = k_endOfList;
    for (uint32_t i = 0; i < count; ++i) {
        next[i] = k_endOfList;
        uint32_t run = i;
        int k = 0;
        for (; pending[k] != k_endOfList; ++k) {
            run = mergeLists(items, next, pending[k], run, bar);
            pending[k] = k_endOfList;
        }
        pending[k] = run;
    }
    uint32_t head = k_endOfList;
    for (int k = 0; k < 33; ++k) {
        if (pending[k] != k_endOfList)
            head = head == k_endOfList ? pending[k] : mergeLists(items, next, pending[k], head, bar);
    }
    return head;
}

// Small playlists are sorted by comparisons, so that the bar gets the ticks
// of compareByLength one for one; larger ones by their keys alone, where a
// comparison sort would cost many times more than reading the file.

static uint64_t keyOf(int32_t length, uint32_t index)
{
    // The sign bit flipped orders signed lengths as unsigned numbers.
    return ((uint64_t)((uint32_t)length ^ 0x80000000u) << 32) | index;
}

static const int k_digitBits = 11;
static const uint32_t k_digitValues = 1u << k_digitBits;

// A stable counting sort on each 11-bit digit of the length, lowest first;
// a digit that all keys share is skipped.
static void sortKeys(uint64_t *keys, uint64_t *spare, uint32_t count, RunProgress *bar)
{
    static const int k_passes = (32 + k_digitBits - 1) / k_digitBits;
    uint32_t counts[k_passes][k_digitValues];
    memset(counts, 0, sizeof counts);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = (uint32_t)(keys[i] >> 32);
        for (int pass = 0; pass < k_passes; ++pass)
            ++counts[pass][(length >> (pass * k_digitBits)) & (k_digitValues - 1)];
    }
    uint64_t *from = keys, *to = spare;
    for (int pass = 0; pass < k_passes; ++pass) {
        int shift = 32 + pass * k_digitBits;
        uint32_t *slots = counts[pass];
        if (slots[(from[0] >> shift) & (k_digitValues - 1)] == count)
            continue;
        uint32_t start = 0;
        for (uint32_t digit = 0; digit < k_digitValues; ++digit) {
            uint32_t n = slots[digit];
            slots[digit] = start;
            start += n;
        }
        for (uint32_t i = 0; i < count; ++i)
            to[slots[(from[i] >> shift) & (k_digitValues - 1)]++] = from[i];
        uint64_t *sorted = to;
        to = from;
        from = sorted;
        sortTick(bar);
    }
    if (from != keys)
        memcpy(keys, from, count * sizeof *keys);
}

void orderByLength(const PlaylistItem *items, uint64_t *keys, uint64_t *spare, RunProgress *bar)
{
    const uint32_t count = itemCount;
    if (count <= k_stepByStepItems) {
        // The spare keys hold the links, two to a key.
        uint32_t *next = (uint32_t *)spare;
        uint32_t at = count < 2 ? 0 : sortList(items, next, count, bar);
        for (uint32_t i = 0; i < count; ++i) {
            keys[i] = keyOf(items[at].length, at);
            at = next[at];
        }
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
        keys[i] = keyOf(items[i].length, i);
    sortKeys(keys, spare, count, bar);
}
