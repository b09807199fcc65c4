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
static ULONG_PTR readableEnd(ULONG_PTR address)
{
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery((const void *)address, &region, sizeof region) != sizeof region || !readable(&region))
        return address;
    return (ULONG_PTR)region.BaseAddress + region.RegionSize;
}

size_t answerTextLength(LRESULT answer, size_t unitSize, size_t limit)
{
    ULONG_PTR at = (ULONG_PTR)answer;
    if (at < k_lowestPointer)
        return k_unreadableAnswer;
    // The system is asked as the text reaches each region, and again at
    // every answer: the player may have freed memory since the last one. A
    // unit that straddles a region's end needs the next region too.
    ULONG_PTR end = at;
    for (size_t units = 0; units < limit; ++units, at += unitSize) {
        while (end - at < unitSize) {
            ULONG_PTR next = readableEnd(end);
            if (next == end)
                return k_unreadableAnswer;
            end = next;
        }
        bool nul = unitSize == sizeof(WCHAR) ? *(const WCHAR *)at == 0 : *(const char *)at == 0;
        if (nul)
            return units;
    }
    return limit;
}
