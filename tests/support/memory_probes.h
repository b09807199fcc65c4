// How much memory a run takes: the heaps' bytes in use, and how deep the
// run's thread went into its stack.
#ifndef MEMORY_PROBES_H
#define MEMORY_PROBES_H

#include <stddef.h>
#include <stdint.h>

// Bytes in use in every heap of the process: the C runtime's heap among them.
size_t heapBytesInUse();

// How much of the stack below the caller is painted.
static const size_t k_paintedStack = 256 * 1024;

// The stack below the caller is filled with a pattern; after the run, the
// lowest changed byte shows how deep the thread's stack went. paintStack
// returns the painted area's lowest address.
uintptr_t paintStack();
size_t stackUsedSince(uintptr_t painted);

#endif
