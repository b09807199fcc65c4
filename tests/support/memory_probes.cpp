/*
 * Adds up the busy blocks of the process's heaps, and measures stack depth by painting the area
 * below the caller and later scanning it upwards for the first changed byte.
 */
#include "memory_probes.h"

#include <windows.h>
#include <string.h>

static const unsigned char k_paint = 0xA5;

size_t heapBytesInUse()
{
    HANDLE heaps[256];
    DWORD count = GetProcessHeaps(256, heaps);
    size_t total = 0;
    for (DWORD i = 0; i < count && i < 256; ++i) {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                total += entry.cbData;
        }
        HeapUnlock(heaps[i]);
    }
    return total;
}

__attribute__((noinline)) uintptr_t paintStack()
{
    unsigned char area[k_paintedStack];
    memset(area, k_paint, sizeof area);
    // Makes the compiler assume that the array is read, so that it cannot drop the memset as a
    // dead store.
    asm volatile("" : : "r"(area) : "memory");
    return (uintptr_t)area;
}

size_t stackUsedSince(uintptr_t painted)
{
    const uintptr_t top = painted + k_paintedStack;
    const unsigned char *p = (const unsigned char *)painted;
    // If the lowest changed byte lies 5000 bytes below top, the result is 5000; an untouched area
    // gives 0, and k_paintedStack is the most that can be reported.
    while ((uintptr_t)p < top && *p == k_paint)
        ++p;
    return top - (uintptr_t)p;
}
