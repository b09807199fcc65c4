#include "host_answer.h"

// No pointer lies below this: a request the player does not know answers 1.
static const ULONG_PTR k_lowestPointer = 0x10000;

static bool readable(const MEMORY_BASIC_INFORMATION *region)
{
    const DWORD k_readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                             PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    return region->State == MEM_COMMIT && (region->Protect & k_readable) != 0 &&
           (region->Protect & (PAGE_GUARD | PAGE_NOACCESS)) == 0;
}

// Where the readable region that holds address ends; address itself when
// it is not readable.
static ULONG_PTR readableEnd(ULONG_PTR address, ReadableRegion *known)
{
    if (address >= known->start && address < known->end)
        return known->end;
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery((const void *)address, &region, sizeof region) != sizeof region || !readable(&region))
        return address;
    known->start = (ULONG_PTR)region.BaseAddress;
    known->end = known->start + region.RegionSize;
    return known->end;
}

size_t answerTextLength(LRESULT answer, size_t unitSize, size_t limit, ReadableRegion *known)
{
    ULONG_PTR at = (ULONG_PTR)answer;
    if (at < k_lowestPointer)
        return k_unreadableAnswer;
    // Each region is asked once, as the text reaches it: a unit that
    // straddles a region's end needs the next one too. What the system said
    // of a region may no longer hold (the player may have freed memory since
    // an earlier answer): each stretch is read under the system's own guard
    // before the text in it is, only within what the system called readable,
    // so that no guard page is touched.
    const ULONG_PTR last = at + limit * unitSize;
    ULONG_PTR end = at;
    for (size_t units = 0; units < limit; ++units, at += unitSize) {
        while (end - at < unitSize) {
            ULONG_PTR next = readableEnd(end, known);
            ULONG_PTR stretch = (next < last ? next : last) - end;
            if (next == end || IsBadReadPtr((const void *)end, stretch))
                return k_unreadableAnswer;
            end = next;
        }
        bool nul = unitSize == sizeof(WCHAR) ? *(const WCHAR *)at == 0 : *(const char *)at == 0;
        if (nul)
            return units;
    }
    return limit;
}
