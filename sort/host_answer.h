// The player's pointer answers, read only where they point: a host that
// answers a request with a number that is no pointer (a window that takes
// WM_USER for a message of its own) must not bring the player down.
#ifndef HOST_ANSWER_H
#define HOST_ANSWER_H

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

// What answerTextLength says of an answer that is not readable text.
const size_t k_unreadableAnswer = SIZE_MAX;

// The readable region the last answer of one pass of requests lay in: most
// answers of a pass over the player's list lie in a region asked of the
// system already, whose memory is then only read under the system's guard,
// which costs far less than asking again. Start each pass with {0, 0}.
struct ReadableRegion {
    ULONG_PTR start, end;
};

// The units (unitSize bytes each: 1 for ANSI, 2 for UTF-16) before the NUL
// of the text at answer, looking at no more than limit units: limit when
// none of them is the NUL. k_unreadableAnswer when an answer below the
// lowest pointer, or when any unit looked at lies in memory that is not
// committed and readable: as the system said when the region was first
// asked about, and as a read under the system's own guard finds it at this
// answer (the player may have freed memory since). The text may then be
// read up to that length.
size_t answerTextLength(LRESULT answer, size_t unitSize, size_t limit, ReadableRegion *known);

#endif
